// Level 1 as a player starts it: from the main menu by keys, the tour, Space held to skip it,
// W held to fly, and the window closed. Screenshots are kept in the run folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "e2e.h"

namespace {

// Full screen on the 1920 x 1080 test display: window units times 1.5.
const int kCentreX = 960, kCentreY = 540;

void Hold(const char* key, double seconds) {
  e2e::Run(e2e::FocusCommand() + "xdotool keydown " + key);
  e2e::Sleep(seconds);
  e2e::Run(std::string("xdotool keyup ") + key);
}

// Asks the window to close as a window manager's close box does (WM_DELETE_WINDOW); this
// xdotool only knows how to destroy a window outright.
void CloseWindow() {
  const char* script =
      "import ctypes, subprocess\n"
      "x = ctypes.cdll.LoadLibrary('libX11.so.6')\n"
      "x.XOpenDisplay.restype = ctypes.c_void_p\n"
      "x.XInternAtom.restype = ctypes.c_ulong\n"
      "x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]\n"
      "x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,"
      " ctypes.c_void_p]\n"
      "x.XFlush.argtypes = [ctypes.c_void_p]\n"
      "class Message(ctypes.Structure):\n"
      "  _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong),"
      " ('send_event', ctypes.c_int), ('display', ctypes.c_void_p), ('window', ctypes.c_ulong),"
      " ('message_type', ctypes.c_ulong), ('format', ctypes.c_int),"
      " ('data', ctypes.c_long * 5), ('pad', ctypes.c_long * 24)]\n"
      "d = x.XOpenDisplay(None)\n"
      "ids = subprocess.run(['xdotool', 'search', '--name', '^Farvane$'],"
      " capture_output=True, text=True).stdout.split()\n"
      "for w in map(int, ids):\n"
      "  m = Message(type=33, display=d, window=w, format=32)\n"
      "  m.message_type = x.XInternAtom(d, b'WM_PROTOCOLS', 0)\n"
      "  m.data[0] = x.XInternAtom(d, b'WM_DELETE_WINDOW', 0)\n"
      "  x.XSendEvent(d, w, 0, 0, ctypes.byref(m))\n"
      "x.XFlush(d)\n";
  FILE* f = fopen("e2e_level_close.py", "w");
  fputs(script, f);
  fclose(f);
  e2e::Run("python3 e2e_level_close.py");
}

// Pixels that differ between two shots over a screen rectangle, sampled every few pixels.
int Differing(const e2e::Screenshot& a, const e2e::Screenshot& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; y += 3)
    for (int x = x0; x < x1; x += 3) n += a.Pixel(x, y) != b.Pixel(x, y);
  return n;
}

struct Shot : e2e::Screenshot {
  explicit Shot(const std::string& name) {
    EXPECT_TRUE(e2e::Capture("e2e_level_" + name + ".png", this)) << name;
  }
};

TEST(Level, FromTheMenuThroughTheTourToFlightAndTheWindowClosed) {
  e2e::Game game;
  ASSERT_TRUE(e2e::StartAtMainMenu(&game)) << e2e::Output(&game);
  // The pointer rests in the top right corner, off every menu button.
  e2e::Run("xdotool mousemove 1800 45");

  Shot menu("main_menu");
  e2e::Key("Down");  // from nothing to Start
  e2e::Key("Return");
  e2e::Screenshot levels;
  e2e::WaitForScreen("e2e_level_level_select.png", &levels, [&](const e2e::Screenshot& s) {
    return Differing(menu, s, 0, 0, 1920, 1080) > 5000;
  });
  EXPECT_GT(Differing(menu, levels, 0, 0, 1920, 1080), 5000) << "still on the main menu";
  e2e::Key("Return");  // Level 1 is selected on entry
  // Space held through the rest of the overview ends the tour; the view is then the ship's.
  e2e::Screenshot overview, play;
  e2e::PlayPastTheTour(&game, levels, "e2e_level_", &overview, &play);
  ASSERT_TRUE(e2e::Running(&game)) << e2e::Output(&game);
  EXPECT_GT(Differing(levels, overview, 0, 0, 1920, 1080), 5000) << "no level";
  EXPECT_GT(Differing(overview, play, 0, 0, 1920, 1080), 5000) << "still the overview";

  // W held: the ship climbs and keeps coasting; the view follows it, so the background
  // scrolls while the ship stays in the middle. The exhaust fades before the second shot.
  Hold("w", 1.0);
  e2e::Sleep(1.5);
  Shot flying("flying");
  e2e::Sleep(0.5);
  Shot later("flying_later");
  EXPECT_GT(Differing(play, flying, 0, 0, 1920, 400), 200) << "the background did not move";
  EXPECT_GT(Differing(flying, later, 0, 0, 1920, 400), 200) << "the ship does not coast";
  EXPECT_GT(later.Lit(kCentreX - 40, kCentreY - 40, kCentreX + 40, kCentreY + 40), 300)
      << "no ship in the middle";

  // Closing the window ends the program cleanly, whatever state runs.
  CloseWindow();
  EXPECT_EQ(e2e::Wait(&game, 10.0), 0) << game.output;
  EXPECT_EQ(game.output.find("instance"), std::string::npos) << "a level file is missing";
}

}  // namespace
