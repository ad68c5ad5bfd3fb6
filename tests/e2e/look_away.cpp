// Looking away in flight: into level 1 past the tour, then another program's window takes the
// keyboard focus, as a click on it or Alt+Tab gives it, and the game shows its pause overlay.
// Back in the game, Escape resumes. Full screen on the 1920 x 1080 test display; the
// screenshots stay in the run folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "e2e.h"

namespace {


struct Shot : e2e::Screenshot {
  Shot() = default;
  template <typename Seen>
  Shot(const std::string& name, Seen seen) {
    e2e::WaitForScreen("e2e_look_away_" + name + ".png", this,
                       [&](const e2e::Screenshot&) { return seen(*this); });
  }
};

// Another X client with a window of its own in the screen's bottom-right corner, away from
// everything the test looks at.
struct OtherWindow {
  pid_t pid = -1;
  std::string id;
  bool Open() {
    pid = fork();
    if (pid == 0) {
      execlp("xmessage", "xmessage", "-title", "elsewhere", "-geometry", "-0-0",
             "another program", (char*)nullptr);
      _exit(127);
    }
    if (pid < 0) return false;
    // By its title: an Xt program does not name its process on its window.
    FILE* found = popen("timeout 30 xdotool search --sync --onlyvisible --name '^elsewhere$' "
                        "2>/dev/null", "r");
    char line[64] = {0};
    const bool any = found && fgets(line, sizeof line, found) != nullptr;
    if (found) pclose(found);
    id = std::to_string(strtoul(line, nullptr, 10));
    return any;
  }
  ~OtherWindow() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

TEST(LookAway, AnotherWindowTakingTheFocusPausesFlight) {
  e2e::Game game;
  // The pointer rests in a corner, over no button, so the keys drive the menus.
  ASSERT_TRUE(e2e::StartAtMainMenu(&game, 1900, 20)) << e2e::Output(&game);
  e2e::Key("Down");  // Start
  e2e::Sleep(0.5);
  e2e::Key("Return");  // level select
  Shot levels("level_select", [](const Shot&) { return true; });
  e2e::Key("Return");  // level 1
  Shot overview, play;
  e2e::PlayPastTheTour(&game, levels, "e2e_look_away_", &overview, &play);
  ASSERT_TRUE(e2e::Running(&game)) << e2e::Output(&game);
  ASSERT_EQ(play.width, 1920);
  ASSERT_FALSE(e2e::PauseOverlayOver(play, play));

  OtherWindow other;
  ASSERT_TRUE(other.Open()) << "xmessage did not open a window";
  ASSERT_EQ(e2e::Run("xdotool windowfocus --sync " + other.id), 0);
  Shot away("away",
            [&](const Shot& s) { return !e2e::Running(&game) || e2e::PauseOverlayOver(s, play); });
  EXPECT_TRUE(e2e::PauseOverlayOver(away, play))
      << "no pause overlay while another window has the focus";

  // Back in the game (Key gives it the focus again), Escape resumes.
  e2e::Key("Escape");
  Shot resumed("resumed", [&](const Shot& s) {
    return !e2e::Running(&game) || s.LitAt(-500, 0, 200, 400) > away.LitAt(-500, 0, 200, 400);
  });
  EXPECT_GT(resumed.LitAt(-500, 0, 200, 400), away.LitAt(-500, 0, 200, 400))
      << "the level is still dark";
  ASSERT_TRUE(e2e::Running(&game)) << e2e::Output(&game);
  e2e::Wait(&game, 0.0);
}

}  // namespace
