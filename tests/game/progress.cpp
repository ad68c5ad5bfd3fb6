// Progress kept when the player ticks REMEMBER PROGRESS, and only then: a win, a rebind and the
// ghost read back by a second run of the game (this binary again, in a process of its own); the
// data folder empty while unticked; damaged, foreign and newer files; a kill in mid-write; the
// assist, the timer and a level's two bests kept, and a file of the first format read.
// The result screen's hint is kept as progress_hint.png.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Assist.h"
#include "Controls.h"
#include "Progress.h"
#include "Replay.h"
#include "SafeFile.h"
#include "Settings.h"
#include "level_helpers.h"
#include "menu_helpers.h"

namespace {

// Where the REMEMBER PROGRESS box is on the options screen.
const float kRememberBox[2] = {250.0f, 145.0f};

std::vector<std::string> Listed(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

// A file's inode: a write puts a new one in place.
ino_t Inode(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A three-star win of level 1, its result screen up.
void WinLevelOne() {
  ASSERT_NO_FATAL_FAILURE(level::WinLevelOneFlyingRight());
  fd::Frames(12, 0.25);
}

void TickRemember() {
  menu::Enter(STATE_OPTIONS);
  menu::PointAt(kRememberBox[0], kRememberBox[1]);
  menu::Click();
}

struct Progress : testing::Test {
  std::string data;  // XDG_DATA_HOME
  std::string folder, file;
  void SetUp() override {
    char pattern[] = "/tmp/farvane_progress_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    data = pattern;
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    folder = data + "/farvane";
    file = folder + "/progress.txt";
    ASSERT_EQ(ProgressPath(), file);
    ProgressLoad();  // as a new run starts: nothing left of another test's file
  }
  void TearDown() override {
    gRememberProgress = false;
    ProgressKeep();
    ResetBindings();
    gLevelsUnlocked = 1;
    ASSERT_EQ(system(("rm -rf " + data).c_str()), 0);
  }
};

TEST_F(Progress, UntickedNothingIsWrittenAndTheFirstWinSaysWhereTheTickIs) {
  ASSERT_FALSE(gRememberProgress) << "off by default";
  menu::Enter(STATE_OPTIONS);
  menu::PointAt(250, -75);  // mute, and back
  menu::Click();
  menu::Click();
  ASSERT_TRUE(BindAction(ACTION_UP, 'I'));
  fd::Frame();
  WinLevelOne();
  level::SaveFrame("progress_hint.png");
  EXPECT_FALSE(ProgressHintDue()) << "the result screen of the first win said it already";
  EXPECT_EQ(Listed(data), std::vector<std::string>{}) << "something was written";
}

// The second run: this binary again, with the same data folder.
TEST_F(Progress, DISABLED_SecondRun) {
  setenv("XDG_DATA_HOME", getenv("FARVANE_FIRST_RUN_DATA"), 1);
  ProgressLoad();
  EXPECT_TRUE(gRememberProgress);
  EXPECT_EQ(gLevelsUnlocked, 2);
  EXPECT_EQ(ActionKey(ACTION_UP), 'I');
  EXPECT_EQ(ActionKey(ACTION_LEFT), 'A');
  EXPECT_FALSE(gSteadyLights);
  EXPECT_EQ(gMusicVolume, 3);
  EXPECT_EQ(gTouchSize, TOUCH_LARGE);
  EXPECT_TRUE(gTouchLeftHanded);
  EXPECT_EQ(BestWin(1).stars, 3);
  // The kept best flies as the ghost: off to the right while this ship waits at the start.
  level::EnterAndPlay(STATE_LEVEL1);
  fd::Frames(110);
  KVVec2 ghost;
  float dir;
  ASSERT_TRUE(ReplayGhost(&ghost, &dir));
  EXPECT_GT(ghost.x - CurrentLevelView().player->pos.x, 80.0f);
  EXPECT_EQ(ReplayBestAttempt().stars, 3);
  // The fixture's TearDown cleans this run's own folder, not the first run's.
  setenv("XDG_DATA_HOME", data.c_str(), 1);
}

TEST_F(Progress, TickedAWinARebindAndTheGhostSurviveARestartAndUntickingDeletesTheFile) {
  TickRemember();
  ASSERT_TRUE(gRememberProgress);
  EXPECT_EQ(Listed(folder), std::vector<std::string>{"progress.txt"}) << "written at once";
  const std::string before = Contents(file);
  const ino_t written = Inode(file);
  fd::Frames(5);
  EXPECT_EQ(Inode(file), written) << "written again with nothing changed";

  ASSERT_TRUE(BindAction(ACTION_UP, 'I'));
  StepVolume(&gMusicVolume, -2, false);
  gTouchSize = TOUCH_LARGE;
  gTouchLeftHanded = true;
  menu::Enter(STATE_OPTIONS);
  EXPECT_NE(Contents(file), before);
  WinLevelOne();

  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = '\0';
  const std::string command = "FARVANE_FIRST_RUN_DATA=" + data + " " + self +
                              " --gtest_also_run_disabled_tests"
                              " --gtest_filter=Progress.DISABLED_SecondRun > " + data +
                              "/second.log 2>&1";
  EXPECT_EQ(system(command.c_str()), 0) << Contents(data + "/second.log");
  StepVolume(&gMusicVolume, VOLUME_STEPS, false);
  gTouchSize = TOUCH_MEDIUM;
  gTouchLeftHanded = false;

  // The second run's window took the focus; its loss reaches this window a frame later.
  fd::Frames(3);
  fd::WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  TickRemember();
  ASSERT_FALSE(gRememberProgress);
  EXPECT_EQ(Listed(folder), std::vector<std::string>{}) << "the file stayed after unticking";
}

TEST_F(Progress, ADamagedOrForeignFileIsSetAsideWithOneLineAndTheGameStartsAsNew) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"PNG and other things\n", "is not a Farvane progress file"},
      {"farvane progress 1\nunlocked 9\nend\n", "is damaged"},
      {"farvane progress 1\nunlocked 3\n", "is damaged"},  // cut short
      {"farvane progress 1\nunlocked 3\nkeys 1 2 3\nend\n", "is damaged"},
      {"farvane progress 1\nunlocked 3\nbest 1 0 3 0 0\nreplay 00ff\ntrack \nend\n", "is damaged"},
      {"farvane progress 1\nunlocked 3\nend\nmore\n", "is damaged"},
  };
  ASSERT_TRUE(MakeFolders(folder.c_str()));
  for (const auto& c : cases) {
    Write(file, c.text);
    testing::internal::CaptureStdout();
    ProgressLoad();
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(said, file + " " + c.says + "; it is set aside as " + file +
                        ".bad and the game starts as new\n");
    EXPECT_FALSE(gRememberProgress) << c.text;
    EXPECT_EQ(gLevelsUnlocked, 1) << c.text;
    EXPECT_EQ(Contents(file + ".bad"), c.text);
    EXPECT_FALSE(PathTaken(file.c_str()));
  }
}

TEST_F(Progress, ANewerGamesFileIsLeftAloneAndNeverWritten) {
  ASSERT_TRUE(MakeFolders(folder.c_str()));
  // The file format is 2 now: a 3 is of a game newer than this one.
  const std::string newer = "farvane progress 3\nsomething new\nend\n";
  Write(file, newer);
  testing::internal::CaptureStdout();
  ProgressLoad();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            file + " is from a newer Farvane: it is left as it is, and nothing is kept this run\n");
  TickRemember();
  TickRemember();
  EXPECT_EQ(Contents(file), newer);
  EXPECT_EQ(Listed(folder), std::vector<std::string>{"progress.txt"});
}

TEST_F(Progress, AKillWhileWritingLeavesAReadableFile) {
  gRememberProgress = true;
  ProgressKeep();
  ASSERT_TRUE(PathTaken(file.c_str()));
  // A copy of the game writing as fast as it can, killed at some moment of it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    for (int i = 0;; ++i) {
      StepVolume(&gMusicVolume, i % 2 ? 1 : -1, false);
      ProgressKeep();
    }
  }
  usleep(200 * 1000);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  gRememberProgress = false;
  testing::internal::CaptureStdout();
  ProgressLoad();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the file was not whole";
  EXPECT_TRUE(gRememberProgress);
  for (const std::string& name : Listed(folder))
    EXPECT_TRUE(name == "progress.txt" || name[0] == '.') << name;
}

TEST_F(Progress, TheAssistTheTimerAndBothBestsOfALevelAreKeptAndAFormatOneFileStillReads) {
  TickRemember();
  ASSERT_TRUE(gRememberProgress);
  WinLevelOne();
  const Assist help{100, 75, true};
  gAssist = help;
  WinLevelOne();
  gShowTimer = true;
  menu::Enter(STATE_OPTIONS);
  const std::string text = Contents(file);
  EXPECT_NE(text.find("farvane progress 2\n"), std::string::npos) << text.substr(0, 200);
  EXPECT_NE(text.find("\nassist " + std::to_string(AssistCode(help)) + "\n"), std::string::npos);
  EXPECT_NE(text.find("\nshowtimer 1\n"), std::string::npos);
  size_t bests = 0;
  for (size_t at = text.find("\nbest 1 "); at != std::string::npos; at = text.find("\nbest 1 ", at + 1))
    ++bests;
  EXPECT_EQ(bests, 2u) << "level 1's unassisted and assisted bests";

  // Read back over other choices: the file's own come back, the assisted best in its kind.
  gAssist = Assist{100, 100, true};
  gShowTimer = false;
  ProgressLoad();
  EXPECT_EQ(AssistCode(gAssist), AssistCode(help));
  EXPECT_TRUE(gShowTimer);
  int firstPlay = 0;
  AttemptSummary summary{};
  const Replay* assisted = ReplayBestKept(0, 1, &firstPlay, &summary);
  ASSERT_NE(assisted, nullptr);
  EXPECT_EQ(assisted->assist, AssistCode(help));
  EXPECT_EQ(summary.stars, 3);
  ASSERT_NE(ReplayBestKept(0, 0, &firstPlay, &summary), nullptr);
  gAssist = Assist{100, 100, true};
  gShowTimer = false;

  // A file the game wrote before the assist was kept reads as it is.
  Write(file, "farvane progress 1\nunlocked 2\nshowghost 0\nend\n");
  testing::internal::CaptureStdout();
  ProgressLoad();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(gLevelsUnlocked, 2);
  EXPECT_FALSE(gGhostShown);
  EXPECT_EQ(AssistCode(gAssist), 0);
  EXPECT_EQ(Listed(folder), std::vector<std::string>{"progress.txt"});
  gGhostShown = true;
}

}  // namespace
