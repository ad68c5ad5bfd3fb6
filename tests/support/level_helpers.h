// What the level tests share: entering a level with or without its tour, flying by keys and
// pointer through the real pump, and keeping a picture of a frame for a person to look at.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>

#include "Audio.h"
#include "Contacts.h"
#include "FrameDriver.h"
#include "GameState.h"
#include "Hud.h"
#include "KVGraphics.h"
#include "KVInput.h"
#include "KVSystem.h"
#include "Level.h"
#include "Pause.h"
#include "PictureCheck.h"
#include "Pointer.h"
#include "Settings.h"
#include "States.h"

namespace level {

// Enters the level from scratch (Load and Init, or Free and Init when it runs already).
// Nothing is held and the pointer rests right of the window's centre.
inline void Enter(int state) {
  fd::ReleaseAll();
  if (gStateCurrent == state) {
    gStateNext = STATE_RESTART;
    fd::Frame();
  } else {
    fd::GoToState(state);
  }
  fd::MouseMove(1000, 360);
}

// Holds Space through the tour until play begins: frames of `overview` seconds while the
// view is zoomed out, then of `seconds`, which the first play frame then has too.
inline void HoldSpaceThroughTour(double overview, double seconds) {
  fd::KeyDown(KV_VK_SPACE);
  for (int i = 0; i < 400 && CurrentLevelView().introActive; ++i) {
    fd::Frame(CurrentLevelView().tourMatrix.m[0][0] != 1.0f ? overview : seconds);
  }
  fd::KeyUp(KV_VK_SPACE);
}

// Every tour frame `seconds` long. A long frame time gets there in a few frames; the first
// play frame then has that frame time.
inline void SkipTour(double seconds) { HoldSpaceThroughTour(seconds, seconds); }

// For a test that does not study the tour: the overview, which runs three seconds whatever
// is pressed, passes in a dozen frames; the first play frame is a normal 1/60 s.
inline void SkipTour() { HoldSpaceThroughTour(0.25, 1.0 / 60.0); }

inline void EnterAndPlay(int state, double seconds) {
  Enter(state);
  SkipTour(seconds);
}

inline void EnterAndPlay(int state) {
  Enter(state);
  SkipTour();
}

// From play, a page of the pause by its keys: Escape, `downs` rows down the main page, Enter.
inline void OpenPausePage(int downs, PausePage page) {
  fd::Press(KV_VK_ESCAPE);
  for (int i = 0; i < downs; ++i) fd::Press(KV_VK_DOWN);
  fd::Press(KV_VK_RETURN);
  ASSERT_EQ(CurrentPauseView().page, page);
}
inline void OpenPauseHelp() { OpenPausePage(2, PAUSE_HELP_PAGE); }
inline void OpenPauseOptions() { OpenPausePage(3, PAUSE_OPTIONS_PAGE); }

// Points at a world position relative to the ship (the camera follows it).
inline void AimAt(float dx, float dy) {
  fd::MouseMove((int)(640.0f + dx), (int)(360.0f - dy));
}

// Points at an offset from the camera (the ship; an overlay's buttons), then one frame.
inline void PointAt(float x, float y) {
  AimAt(x, y);
  fd::Frame();
}

inline void Click() { fd::Press(KV_VK_LBUTTON); }

// Moves the pointer off every button and lets it rest, so the next frames are key frames.
inline void RestPointer() {
  PointAt(600, 330);
  fd::Frame();
}

// Puts the ship somewhere and its box with it, as the next contact test will see it.
inline void PlaceAt(ObjectInstance* o, float x, float y) {
  o->pos = KVVec2{x, y};
  UpdateInstanceBounds(o, 1);
  UpdateInstanceTransform(o);
}

// Leaves only the player, the key card and the escape pod, so a test's own objects meet
// nothing of the level's layout.
inline void ClearLayout() {
  const LevelView v = CurrentLevelView();
  for (int i = 2; i < v.staticSlots; ++i) v.staticPool[i].active = 0;
  for (int i = 1; i < v.dynamicSlots; ++i) v.dynamicPool[i].active = 0;
}

// A level object of the test's own, made as a level file record would make it.
inline ObjectInstance* Add(int type, float w, float h, float x, float y, bool movable = false) {
  const LevelView v = CurrentLevelView();
  const KVVec2 size = {w, h}, pos = {x, y};
  const bool strip = type == TYPE_ELECTRIC_STRIP;
  ObjectInstance* o = CreateInstance(
      type, &size, &pos, nullptr, 0.0f, v.archetypes, movable ? v.dynamicPool : v.staticPool,
      movable ? v.dynamicSlots : v.staticSlots, strip ? 0.0f : 1.0f, strip ? 1.0f : 0.5f,
      strip ? 4.0f : 1.0f);
  if (o) UpdateInstanceBounds(o, 1);
  return o;
}

// Puts a file of the test's own in place of a level file in the run folder, or takes the file
// away (null text), until the end of the scope.
struct SwappedFile {
  std::string path, kept;
  SwappedFile(const std::string& file, const char* text) : path(file), kept(file + ".kept") {
    // A run that crashed inside the scope left the real file aside: bring it back first.
    if (FILE* left = std::fopen(kept.c_str(), "r")) {
      std::fclose(left);
      std::rename(kept.c_str(), path.c_str());
    }
    EXPECT_EQ(std::rename(path.c_str(), kept.c_str()), 0) << path;
    if (!text) return;
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(text, f);
    std::fclose(f);
  }
  ~SwappedFile() {
    std::remove(path.c_str());
    std::rename(kept.c_str(), path.c_str());
  }
};

// A three-star win of level 1: flown right for two seconds, then onto the key card and the pod.
// The result screen opens on the next frame.
inline void WinLevelOneFlyingRight() {
  EnterAndPlay(STATE_LEVEL1);
  AimAt(200, 0);
  fd::KeyDown('D');
  fd::Frames(120);
  fd::ReleaseAll();
  ObjectInstance* ship = CurrentLevelView().player;
  ship->pos = CurrentLevelView().keyCard->pos;
  fd::Frame();
  ship->vel = KVVec2{0.0f, 0.0f};
  ship->pos = CurrentLevelView().escapePod->pos;
  fd::Frame();
  ASSERT_EQ(escaped, 1);
}

// Writes the picture of the next frame to `file` in the run folder, for a person to look at.
inline void SaveFrame(const std::string& file) {
  shot::CaptureStateDraw();
  fd::Frame();
  StateDraw = shot::WrappedDraw();
  const shot::Frame& f = shot::Last();
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = (png_uint_32)f.width;
  image.height = (png_uint_32)f.height;
  image.format = PNG_FORMAT_RGBA;
  // Rows come bottom to top from GL: a negative stride writes them top to bottom.
  png_image_write_to_file(&image, file.c_str(), 0, f.rgba.data(), -(png_int_32)f.width * 4,
                          nullptr);
}

}  // namespace level
