// Quorvex input: two 256-entry key tables (keys and mouse buttons) and the cursor, sampled once a frame.
#pragma once

enum {
  KV_VK_LBUTTON = 1, KV_VK_RBUTTON = 2, KV_VK_MBUTTON = 4,
  KV_VK_BACK = 8, KV_VK_TAB = 9, KV_VK_RETURN = 13, KV_VK_SHIFT = 16, KV_VK_CONTROL = 17,
  KV_VK_MENU = 18, KV_VK_ESCAPE = 27, KV_VK_SPACE = 32,
  KV_VK_LEFT = 37, KV_VK_UP = 38, KV_VK_RIGHT = 39, KV_VK_DOWN = 40, KV_VK_F1 = 112,
  // A left stick's four directions (a pad's, or a touch screen's floating stick): keys of their
  // own, so a game can bind the keyboard freely and still read every stick.
  KV_VK_STICK_LEFT = 0x88, KV_VK_STICK_UP = 0x89, KV_VK_STICK_RIGHT = 0x8A, KV_VK_STICK_DOWN = 0x8B
};

int  KVInputInit();
void KVInputReset();
void KVInputUpdate();
// The same sample again, for a further game step within one frame: every key stays as it was,
// none is triggered or released, and the cursor has not moved.
void KVInputRepeatSample();
void KVInputExit();
int  KVInputCheckCurr(unsigned char key);
int  KVInputCheckPrev(unsigned char key);
int  KVInputCheckTriggered(unsigned char key);
int  KVInputCheckReleased(unsigned char key);
void KVInputGetCursorPosition(int* x, int* y);
void KVInputGetCursorPositionDelta(int* dx, int* dy);
int  KVInputShowCursor(int show);

// A game controller's buttons, numbered as SDL numbers them; the two triggers count as buttons.
enum {
  KV_PAD_A, KV_PAD_B, KV_PAD_X, KV_PAD_Y, KV_PAD_BACK, KV_PAD_GUIDE, KV_PAD_START,
  KV_PAD_LEFT_STICK, KV_PAD_RIGHT_STICK, KV_PAD_LEFT_SHOULDER, KV_PAD_RIGHT_SHOULDER,
  KV_PAD_DPAD_UP, KV_PAD_DPAD_DOWN, KV_PAD_DPAD_LEFT, KV_PAD_DPAD_RIGHT,
  KV_PAD_LEFT_TRIGGER, KV_PAD_RIGHT_TRIGGER, KV_PAD_BUTTON_COUNT
};
// The key each pad button holds (0 for none), copied; set it at start. Until a game sets its
// own: A Return, B Escape, X Space, Start Escape, the pad's arrows the arrow keys, the right
// trigger the left mouse button and the left trigger the right one.
void KVInputSetPadButtonKeys(const unsigned char keys[KV_PAD_BUTTON_COUNT]);
// Where a pad's right stick and a KV_TOUCH_AIM finger place the cursor: around the point
// (centreX, centreY), fractions of the window's width and height, at most `radius` times the
// window's height away. Until a game sets its own: the window's centre and 0.35; a radius of 0
// leaves the cursor to the mouse alone.
void KVInputSetAimRing(float centreX, float centreY, float radius);

// Fed by the system module's event pump; the tables change only at KVInputUpdate.
// One SDL_Event* from the pump: keys, mouse buttons, the cursor and game controllers are
// translated here; other events are left to the system module.
void KVInputPlatformEvent(const void* event);
// After the pump: a right stick that moved places the cursor on the aim ring in the window of
// that size (window pixels).
void KVInputPlatformAim(int windowWidth, int windowHeight);
// At exit: every game controller closed.
void KVInputPlatformClosePads();
void KVInputPlatformSetKey(int key, bool down);
void KVInputPlatformSetCursor(int x, int y);
// Clears the keyboard's and every game controller's keys.
void KVInputPlatformClearKeys();

// Each game controller holds keys in a table of its own, merged with the keyboard's at
// KVInputUpdate: a pad letting go of a key never releases one the keyboard still holds.
enum { KV_INPUT_MAX_PADS = 4 };
void KVInputPlatformSetPadKey(int pad, int key, bool down);
void KVInputPlatformClearPad(int pad);
// How many game controllers have been unplugged since the program started: a game that sees
// the count change knows a player lost a pad.
int KVInputPadsRemoved();

// Touch screens. Each finger is one touch, in window units like the cursor (origin top left).
// The game lays out regions; a finger takes the role of the first region it lands in and keeps
// it until it lifts, however it moves:
// - KV_TOUCH_KEY holds `key` while the finger stays inside the region (sliding off lets go,
//   and the finger does nothing more);
// - KV_TOUCH_STICK is a floating stick centred where the finger landed: beyond `deadZone` along
//   an axis it holds that side's KV_VK_STICK_* key, as a pad's left stick does;
// - KV_TOUCH_AIM places the cursor on the aim ring (KVInputSetAimRing) along the finger's drag
//   from where it landed, once past `deadZone`, as a pad's right stick does; the cursor stays
//   when it lifts.
// A region has one finger at a time: another finger landing on it does nothing. A finger
// outside every region is the mouse (cursor and left button), when no other finger is.
// Keys held by touches sit in a table of their own, merged like a pad's.
enum { KV_INPUT_MAX_TOUCHES = 8, KV_INPUT_MAX_TOUCH_REGIONS = 8 };
enum KVTouchRole { KV_TOUCH_NONE, KV_TOUCH_MOUSE, KV_TOUCH_KEY, KV_TOUCH_STICK, KV_TOUCH_AIM };
struct KVTouchRegion {
  float left, top, right, bottom;
  int role;
  int key;         // KV_TOUCH_KEY's key
  float deadZone;  // KV_TOUCH_STICK's and KV_TOUCH_AIM's
};
struct KVTouch {
  int role;      // KV_TOUCH_NONE for an ignored finger (or one slid off its key)
  int region;    // the region it landed in, -1 when none
  float startX, startY;  // where it landed
  float x, y;            // where it is
  bool lifted;           // it lifted before this sample
};
// The regions, copied (at most KV_INPUT_MAX_TOUCH_REGIONS); fingers already down keep theirs.
void KVInputSetTouchRegions(const KVTouchRegion* regions, int count);
// The fingers of the last sample, lifted ones included once.
int KVInputTouchCount();
const KVTouch* KVInputGetTouch(int index);
// True from a finger landing until the next key, mouse use or pad button: whether to show
// touch controls.
bool KVInputTouchInUse();

// The device the player used last, for prompts that show the hand in use: the keyboard and
// mouse (at start), a pad (a button, or a stick or trigger past its dead zone), or touch.
enum KVInputDevice { KV_DEVICE_KEYBOARD, KV_DEVICE_PAD, KV_DEVICE_TOUCH };
KVInputDevice KVInputLastDevice();
// The layout of the pad used last, as the platform reports its kind: Xbox's A B X Y, the
// PlayStation's cross circle square triangle, Nintendo's B A Y X in the same places; any other
// (or none yet, or a browser's pad) is KV_PADKIND_OTHER, labelled as Xbox's.
enum KVPadKind { KV_PADKIND_OTHER, KV_PADKIND_XBOX, KV_PADKIND_PLAYSTATION, KV_PADKIND_NINTENDO };
KVPadKind KVInputPadKind();
