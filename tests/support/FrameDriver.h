// Drives the real game loop from a test: one frame at a time with a chosen frame time,
// input pushed through the real event pump, pixels read back from the screen.
#pragma once

#include <cstdint>

namespace fd {

// Starts the game as the program does (window, context, sounds, splash state entered).
// Returns false when there is no display. Called once per test binary by GameMain.
bool StartGame();

// One frame of the main loop whose frame time (and so the next gDeltaTime) is `seconds`,
// followed by any state change the frame asked for. Returns false once the game has quit.
bool Frame(double seconds = 1.0 / 60.0);
void Frames(int count, double seconds = 1.0 / 60.0);

// Requests a state as a screen would and runs frames until it has been entered.
void GoToState(int state);

// Input, seen by the next Frame(). Keys and buttons use the engine's virtual-key codes.
void KeyDown(int vk);
void KeyUp(int vk);
void Press(int vk);   // down for one frame, then up (runs two frames)
void MouseMove(int x, int y);   // window units of the 1280 x 720 picture, origin top-left
void MouseMoveWorld(float x, float y);  // world units with the camera at (0, 0)
void MouseMoveScreen(int x, int y);    // screen pixels of the window, as the platform reports them
void ReleaseAll();    // every key and button up
// A window event as a window manager sends it (SDL_WINDOWEVENT_FOCUS_LOST, _MINIMIZED, ...),
// through the real pump.
void WindowEvent(int event);
// A finger of a touch screen, by id, at window units of the 1280 x 720 picture, origin top left.
void TouchDown(int finger, float x, float y);
void TouchMove(int finger, float x, float y);
void TouchUp(int finger, float x, float y);

// A pixel of the last presented frame, window units of the 1280 x 720 picture,
// origin top-left: 0xAARRGGBB.
uint32_t Pixel(int x, int y);
uint8_t Red(uint32_t c);
uint8_t Green(uint32_t c);
uint8_t Blue(uint32_t c);

}  // namespace fd
