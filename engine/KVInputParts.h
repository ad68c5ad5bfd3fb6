// What the parts of the input module share. Not part of the engine's interface: outside the
// module only KVInput.h is seen. KVInput.cpp: the tables, the sample and the game's choices;
// KVInputSDL.cpp: SDL's keys, mouse and game controllers; KVInputTouch.cpp: touch screens.
#pragma once

#include "KVInput.h"

namespace kvinput {

// Keys that went down since the last sample: a tap that begins and ends between two samples
// (a quick click, a phone's tap, any key on a machine slow enough) still counts as a press.
extern unsigned char sPressed[256];
// Keys held by touches, merged into the sample like a pad's.
extern unsigned char sTouchLive[256];
// False once a key, the mouse or a pad button is used after a touch.
extern KVInputDevice sLastDevice;

// A stick or trigger is a position, not a press: its key follows the latest value alone.
void SetPadAxisKey(int pad, int key, bool down);
// The key a pad button holds as the game chose (0 for none); `button` is a KV_PAD_* value.
int PadButtonKey(int button);
// Places the cursor on the aim ring, (x, y) within the unit circle, y down, in a window of
// w x h pixels.
void PlaceAimCursor(float x, float y, int w, int h);

// Touch screens (KVInputTouch.cpp).
void SampleTouches();
void LetGoOfTouches();
void TouchEvent(const void* sdlEvent);
void SetTouchWindowSize(int w, int h);

}  // namespace kvinput
