// A game controller played by SDL's virtual joystick through the engine's real event pump.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include "KVSystem.h"

// The triggers of a joystick rest at one end of their travel: SDL's mapping turns
// -32768..32767 into the controller's 0..32767.
const Sint16 kTriggerRest = -32768;

struct VirtualPad {
  SDL_Joystick* joystick = nullptr;

  // A mapped pad is a game controller; `mapped` false gives a bare two-axis joystick. Its maker
  // and product (USB ids), when given, tell SDL its kind.
  void Plug(bool mapped = true, Uint16 vendor = 0, Uint16 product = 0) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = mapped ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = mapped ? SDL_CONTROLLER_AXIS_MAX : 2;
    desc.nbuttons = mapped ? SDL_CONTROLLER_BUTTON_MAX : 3;
    desc.vendor_id = vendor;
    desc.product_id = product;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    KVSysUpdate();
  }
  void Unplug() {
    if (!joystick) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    KVSysUpdate();
  }
  SDL_JoystickID Id() const { return SDL_JoystickInstanceID(joystick); }
  void Axis(int axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick, axis, value);
    KVSysUpdate();
  }
  // Both axes of a stick within one pump, as a hand moves them.
  void Stick(int axisX, Sint16 x, int axisY, Sint16 y) {
    SDL_JoystickSetVirtualAxis(joystick, axisX, x);
    SDL_JoystickSetVirtualAxis(joystick, axisY, y);
    KVSysUpdate();
  }
  // Plugged in with its triggers at rest; the test window need not have the focus for it.
  void PlugAtRest() {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    Plug();
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kTriggerRest);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kTriggerRest);
  }
  void Button(int button, bool down) {
    SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    KVSysUpdate();
  }
};
