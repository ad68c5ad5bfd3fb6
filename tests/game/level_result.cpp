// The result screen over a finished level: stars and bonuses, the loss, the wait before input,
// every button by mouse and by key, the Quit dialog, where each button leads, the unlocked
// levels, no pictures, and a window closed on it.
#include <SDL.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "Pause.h"
#include "Result.h"
#include "level_helpers.h"

namespace {

const double kFrame = 1.0 / 60.0;

ObjectInstance* FirstOfType(int type) {
  LevelView v = CurrentLevelView();
  for (int i = 0; i < v.staticSlots; ++i) {
    if (v.staticPool[i].active && v.staticPool[i].pObj->type == type) return &v.staticPool[i];
  }
  for (int i = 0; i < v.dynamicSlots; ++i) {
    if (v.dynamicPool[i].active && v.dynamicPool[i].pObj->type == type) return &v.dynamicPool[i];
  }
  return nullptr;
}

// Flies the ship onto the key card, then onto the pod: the level is won in play.
void WinInPlay() {
  ObjectInstance* ship = CurrentLevelView().player;
  ship->pos = CurrentLevelView().keyCard->pos;
  fd::Frame();
  ASSERT_EQ(hasKeyCard, 1);
  ship->vel = KVVec2{0.0f, 0.0f};
  ship->pos = CurrentLevelView().escapePod->pos;
  fd::Frame();
  ASSERT_EQ(escaped, 1);
}

// The tests draw 1280 x 720 pictures: the shared machine renders them in software.
void Play(int state) {
  shot::UseWindowedMode();
  level::EnterAndPlay(state);
}

void Win(int state = STATE_LEVEL1) {
  Play(state);
  escaped = 1;
  fd::Frame();
}

// The oxygen runs out in a play frame; the screen opens in the next.
void Lose(int state = STATE_LEVEL1) {
  Play(state);
  oxygenUsed = oxygenCapacity + 1.0f;
  fd::Frames(2);
  ASSERT_EQ(outOfOxygen, 1);
}

// Two seconds in a few long frames (a frame runs at most a quarter of a second).
void PassTheWait() { fd::Frames(10, 0.25); }

using level::Click;
using level::PointAt;
using level::RestPointer;

TEST(ResultWin, ThreeStarsLandWithTheirSound14FramesApart) {
  Play(STATE_LEVEL1);
  const int winSounds = AudioGetPlayCount(gSoundWin);
  WinInPlay();
  const KVVec2 ship = CurrentLevelView().player->pos;
  fd::Frame();  // the opening frame: set up and scored
  ResultView v = CurrentResultView();
  ASSERT_TRUE(v.started);
  EXPECT_EQ(v.starCount, 3);
  EXPECT_EQ(AudioGetPlayCount(gSoundWin), winSounds + 1);
  EXPECT_FLOAT_EQ(AudioGetLastVolume(gSoundWin), 0.15f);
  for (int slot : std::initializer_list<int>{0, 1, 2, 3, RESULT_SLOT_REPLAY, RESULT_SLOT_CONTINUE, RESULT_SLOT_QUIT,
                   RESULT_SLOT_TIME_TICK, RESULT_SLOT_ITEMS_TICK}) {
    EXPECT_EQ(v.pool[slot].active, 1) << slot;
  }
  for (int slot : std::initializer_list<int>{4, 5, RESULT_SLOT_TIME_CROSS, RESULT_SLOT_ITEMS_CROSS,
                   RESULT_SLOT_LOSE_REPLAY, RESULT_SLOT_BACKDROP}) {
    EXPECT_EQ(v.pool[slot].active, 0) << slot;
  }
  EXPECT_EQ(v.pool[RESULT_SLOT_FIRST_STAR].active, 0) << "no star before the next frame";

  // Each star's first frame: twice its size, its place from the world origin doubled.
  fd::Frame();
  const ObjectInstance& first = v.pool[RESULT_SLOT_FIRST_STAR];
  EXPECT_EQ(first.active, 1);
  EXPECT_FLOAT_EQ(first.transform.m[0][0], 256.0f);
  EXPECT_FLOAT_EQ(first.transform.m[0][2], (ship.x - 200.0f) * 2.0f);
  EXPECT_FLOAT_EQ(first.transform.m[1][2], (ship.y + 120.0f) * 2.0f);
  EXPECT_EQ(v.pool[RESULT_SLOT_FIRST_STAR + 1].active, 0);

  std::vector<int> landed;
  int sounds = AudioGetPlayCount(gSoundStar);
  for (int frame = 2; frame <= 60; ++frame) {
    if (AudioGetPlayCount(gSoundStar) != sounds) landed.push_back(frame - 1);
    sounds = AudioGetPlayCount(gSoundStar);
    fd::Frame();
  }
  // The opening frame is frame 0; the first star's frames are 1 to 14.
  EXPECT_EQ(landed, (std::vector<int>{14, 28, 42}));
  EXPECT_FLOAT_EQ(AudioGetLastVolume(gSoundStar), 0.15f);
  for (int i = 0; i < 3; ++i) {
    const ObjectInstance& star = v.pool[RESULT_SLOT_FIRST_STAR + i];
    EXPECT_EQ(star.active, 1);
    EXPECT_FLOAT_EQ(star.transform.m[0][0], 128.0f) << "star " << i << " at its size";
    EXPECT_FLOAT_EQ(star.transform.m[0][2], ship.x + star.pos.x);
  }
  level::SaveFrame("result_win.png");
}

struct BonusCase {
  const char* name;
  int state;
  std::function<void()> play;  // what happens in play before the win
  bool timeCross, itemsCross;
};

TEST(ResultWin, BonusesGiveTicksOrCrosses) {
  const BonusCase cases[] = {
      {"low oxygen", STATE_LEVEL1,
       [] {
         oxygenUsed = oxygenCapacity * 0.85f;
         fd::Frame();
         ASSERT_EQ(barBlink, 1);
       },
       true, false},
      {"alert after an injury", STATE_LEVEL1,
       [] {
         ObjectInstance* strip = FirstOfType(TYPE_ELECTRIC_STRIP);
         ASSERT_NE(strip, nullptr);
         CurrentLevelView().player->pos = strip->pos;
         fd::Frame();
         ASSERT_EQ(alertActive, 1);
       },
       true, false},
      {"a tank taken", STATE_LEVEL2,
       [] {
         ObjectInstance* tank = FirstOfType(TYPE_OXYGEN_TANK);
         ASSERT_NE(tank, nullptr);
         CurrentLevelView().player->pos = tank->pos;
         fd::Frame();
         ASSERT_EQ(itemsUsed, 1);
       },
       false, true},
  };
  for (const BonusCase& c : cases) {
    SCOPED_TRACE(c.name);
    Play(c.state);
    c.play();
    escaped = 1;
    fd::Frame();
    const ResultView v = CurrentResultView();
    EXPECT_EQ(v.starCount, 2);
    EXPECT_EQ(v.pool[RESULT_SLOT_TIME_CROSS].active, c.timeCross);
    EXPECT_EQ(v.pool[RESULT_SLOT_TIME_TICK].active, !c.timeCross);
    EXPECT_EQ(v.pool[RESULT_SLOT_ITEMS_CROSS].active, c.itemsCross);
    EXPECT_EQ(v.pool[RESULT_SLOT_ITEMS_TICK].active, !c.itemsCross);
    // Two stars land; the third never shows.
    const int sounds = AudioGetPlayCount(gSoundStar);
    fd::Frames(35);
    EXPECT_EQ(AudioGetPlayCount(gSoundStar), sounds + 2);
    EXPECT_EQ(v.pool[RESULT_SLOT_FIRST_STAR + 2].active, 0);
  }
}

TEST(ResultLoss, StaticFlickersAndFadesInOverTwoSeconds) {
  const int lossSounds = AudioGetPlayCount(gSoundLoseStatic);
  const int unlocked = gLevelsUnlocked;
  Lose();
  ResultView v = CurrentResultView();
  ASSERT_TRUE(v.started);
  EXPECT_EQ(AudioGetPlayCount(gSoundLoseStatic), lossSounds + 1);
  EXPECT_FLOAT_EQ(AudioGetLastVolume(gSoundLoseStatic), 0.15f);
  EXPECT_FLOAT_EQ(AudioGetLastVolume(gSoundLowO2), 0.0f) << "the alarm is silenced";
  for (int slot : std::initializer_list<int>{4, 5, RESULT_SLOT_LOSE_REPLAY, RESULT_SLOT_LOSE_QUIT}) {
    EXPECT_EQ(v.pool[slot].active, 1) << slot;
  }
  for (int slot : std::initializer_list<int>{0, 1, RESULT_SLOT_FIRST_STAR, RESULT_SLOT_REPLAY, RESULT_SLOT_CONTINUE}) {
    EXPECT_EQ(v.pool[slot].active, 0) << slot;
  }
  EXPECT_EQ(gLevelsUnlocked, unlocked);

  // The static and the loss text fade in over the two seconds, then stay.
  fd::Frames(5, 0.25);  // 61 steps
  EXPECT_NEAR(CurrentResultView().fade, 0.5f, 0.03f);
  PassTheWait();
  const float faded = CurrentResultView().fade;
  fd::Frames(3, 0.5);
  EXPECT_EQ(CurrentResultView().fade, faded) << "still fading after two seconds";

  // The static flickers between its two frames (every tenth of a second).
  auto staticPixels = [] {
    level::SaveFrame("result_loss.png");
    std::vector<uint32_t> pixels;
    for (int y = 20; y < 200; y += 7) {
      for (int x = 20; x < 1260; x += 7) pixels.push_back(shot::Pixel(x, y));
    }
    return pixels;
  };
  // It steps on the seventh Update after the last (more than 0.1 s): the next picture's
  // frame runs the seventh step after this one's, wherever the flicker stands.
  const std::vector<uint32_t> before = staticPixels();
  fd::Frames(6, kFrame);
  const std::vector<uint32_t> after = staticPixels();
  int changed = 0, lit = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    changed += before[i] != after[i];
    lit += (before[i] & 0xFFFFFF) != 0;
  }
  EXPECT_GT(lit, (int)before.size() / 4) << "no static drawn";
  EXPECT_GT(changed, (int)before.size() / 10) << "the static does not flicker";
}

TEST(ResultInput, NothingAnswersDuringTheFirstTwoSeconds) {
  Win();
  fd::Frames(10, 0.18);
  PointAt(0, -280);
  Click();
  fd::Press(KV_VK_RIGHT);
  fd::Press(KV_VK_RETURN);
  EXPECT_EQ(gStateCurrent, STATE_LEVEL1);
  EXPECT_FALSE(CurrentResultView().interactive);
  EXPECT_EQ(CurrentResultView().selectedButton, RESULT_NONE);

  fd::Frames(2, 0.1);
  ASSERT_TRUE(CurrentResultView().interactive);
  RestPointer();
  fd::Press(KV_VK_RETURN);
  EXPECT_EQ(gStateCurrent, STATE_LEVEL1) << "Enter before any arrow does nothing";
  fd::Press(KV_VK_ESCAPE);
  EXPECT_EQ(CurrentPauseView().page, PAUSE_CLOSED) << "no pause over the result";
  EXPECT_FALSE(CurrentResultView().dialogOpen) << "Escape outside the dialog does nothing";
}

TEST(ResultInput, ArrowsWalkTheButtonsWithTheHoverSound) {
  struct Step {
    int key;
    int selected;
    bool sound;
  };
  struct Case {
    bool won;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {true,
       {{KV_VK_LEFT, RESULT_CONTINUE, true}, {KV_VK_LEFT, RESULT_REPLAY, true},
        {KV_VK_LEFT, RESULT_REPLAY, false}, {KV_VK_RIGHT, RESULT_CONTINUE, true},
        {KV_VK_RIGHT, RESULT_QUIT, true}, {KV_VK_RIGHT, RESULT_QUIT, false}}},
      {false,
       {{KV_VK_RIGHT, RESULT_LOSE_QUIT, true}, {KV_VK_RIGHT, RESULT_LOSE_QUIT, true},
        {KV_VK_LEFT, RESULT_LOSE_REPLAY, true}, {KV_VK_LEFT, RESULT_LOSE_REPLAY, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.won ? "win" : "loss");
    if (c.won) Win(); else Lose();
    PassTheWait();
    RestPointer();
    for (const Step& s : c.steps) {
      const int sounds = AudioGetPlayCount(gSoundMouse);
      fd::Press(s.key);
      EXPECT_EQ(CurrentResultView().selectedButton, s.selected);
      EXPECT_EQ(AudioGetPlayCount(gSoundMouse), sounds + (s.sound ? 1 : 0));
    }
    // The selected button is drawn 1.2 times its size.
    const int slot = c.won ? RESULT_SLOT_QUIT : RESULT_SLOT_LOSE_REPLAY;
    const ObjectInstance& b = CurrentResultView().pool[slot];
    EXPECT_FLOAT_EQ(b.transform.m[0][0], b.scale.x * 1.2f);
  }
}

// How to reach a button: by pointer (move there, click) or by keys (arrows, Enter).
enum Way { MOUSE, KEYS };

void Choose(Way way, float x, float y, std::vector<int> arrows) {
  if (way == MOUSE) {
    PointAt(x, y);
    Click();
  } else {
    RestPointer();
    for (int key : arrows) fd::Press(key);
    fd::Press(KV_VK_RETURN);
  }
}

struct ButtonCase {
  const char* name;
  int level;
  bool won;
  float x, y;
  std::vector<int> arrows;
  int next;  // the state reached, or -1: the dialog opens
};

TEST(ResultButtons, EveryButtonByMouseAndByKey) {
  const ButtonCase cases[] = {
      {"Replay", STATE_LEVEL1, true, -450, -280, {KV_VK_LEFT, KV_VK_LEFT}, STATE_LEVEL1},
      {"Continue, level 1", STATE_LEVEL1, true, 0, -280, {KV_VK_RIGHT}, STATE_LEVEL_SELECT},
      {"Continue, level 2", STATE_LEVEL2, true, 0, -280, {KV_VK_LEFT}, STATE_LEVEL_SELECT},
      {"Continue, level 3", STATE_LEVEL3, true, 0, -280, {KV_VK_RIGHT}, STATE_CREDITS},
      {"Quit", STATE_LEVEL1, true, 450, -280, {KV_VK_RIGHT, KV_VK_RIGHT}, -1},
      {"loss Replay", STATE_LEVEL1, false, -200, -280, {KV_VK_LEFT}, STATE_LEVEL1},
      {"loss Quit", STATE_LEVEL2, false, 200, -280, {KV_VK_RIGHT}, -1},
  };
  for (Way way : {MOUSE, KEYS}) {
    for (const ButtonCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (way == MOUSE ? " by mouse" : " by keys"));
      if (c.won) Win(c.level); else Lose(c.level);
      PassTheWait();
      const int restarts = AudioGetPlayCount(gSoundLoseStatic);
      Choose(way, c.x, c.y, c.arrows);
      if (c.next < 0) {
        EXPECT_EQ(gStateCurrent, c.level);
        EXPECT_TRUE(CurrentResultView().dialogOpen);
        for (int slot = RESULT_SLOT_BACKDROP; slot <= RESULT_SLOT_NO; ++slot) {
          EXPECT_EQ(CurrentResultView().pool[slot].active, 1) << slot;
        }
        continue;
      }
      EXPECT_EQ(gStateCurrent, c.next);
      if (c.next == c.level) {
        // Replay: a fresh level, not the result again.
        EXPECT_EQ(CurrentLevelView().introActive, 1) << "the tour plays again";
        EXPECT_FALSE(CurrentResultView().started);
        EXPECT_EQ(outOfOxygen, 0);
        EXPECT_FLOAT_EQ(oxygenUsed, 0.0f);
        EXPECT_EQ(hasKeyCard, 0);
        EXPECT_EQ(escaped, 0);
        EXPECT_EQ(CurrentLevelView().keyCard->active, 1);
        EXPECT_FLOAT_EQ(CurrentLevelView().keyCard->pos.x, LevelDefOf(c.level)->keyCard.x);
        if (!c.won) {
          EXPECT_EQ(AudioGetPlayCount(gSoundLoseStatic), restarts + 1);
          EXPECT_FLOAT_EQ(AudioGetLastVolume(gSoundLoseStatic), 0.0f) << "static silenced";
        }
      }
    }
  }
}

TEST(ResultDialog, YesNoAndEscapeByMouseAndByKey) {
  Lose();
  PassTheWait();
  PointAt(200, -280);
  Click();
  ASSERT_TRUE(CurrentResultView().dialogOpen);
  level::SaveFrame("result_dialog.png");

  // The pointer lights Yes, then No; No by mouse closes the dialog and clears both.
  PointAt(-200, -50);
  EXPECT_EQ(CurrentResultView().dialogSelected, RESULT_YES);
  PointAt(200, -50);
  EXPECT_EQ(CurrentResultView().dialogSelected, RESULT_NO);
  Click();
  EXPECT_FALSE(CurrentResultView().dialogOpen);
  EXPECT_EQ(CurrentResultView().dialogSelected, RESULT_NONE);
  EXPECT_EQ(CurrentResultView().pool[RESULT_SLOT_BACKDROP].active, 0);

  // By keys: Escape closes it but keeps Yes chosen, so Enter after reopening means Yes.
  RestPointer();
  fd::Press(KV_VK_RIGHT);
  fd::Press(KV_VK_RETURN);
  ASSERT_TRUE(CurrentResultView().dialogOpen);
  fd::Press(KV_VK_RETURN);
  EXPECT_TRUE(CurrentResultView().dialogOpen) << "Enter with nothing chosen";
  fd::Press(KV_VK_LEFT);
  EXPECT_EQ(CurrentResultView().dialogSelected, RESULT_YES);
  fd::Press(KV_VK_ESCAPE);
  EXPECT_FALSE(CurrentResultView().dialogOpen);
  EXPECT_EQ(CurrentResultView().selectedButton, RESULT_NONE);
  EXPECT_EQ(gStateCurrent, STATE_LEVEL1);
  fd::Press(KV_VK_RIGHT);
  fd::Press(KV_VK_RETURN);
  fd::Press(KV_VK_RIGHT);
  fd::Press(KV_VK_RETURN);
  EXPECT_EQ(gStateCurrent, STATE_LEVEL1) << "No by key closes";
  EXPECT_FALSE(CurrentResultView().dialogOpen);

  // Yes by key, then by mouse: the main menu.
  fd::Press(KV_VK_RIGHT);
  fd::Press(KV_VK_RETURN);
  fd::Press(KV_VK_LEFT);
  fd::Press(KV_VK_RETURN);
  EXPECT_EQ(gStateCurrent, STATE_MAIN_MENU);
  EXPECT_FLOAT_EQ(AudioGetLastVolume(gSoundLoseStatic), 0.0f) << "static silenced";

  Win();
  PassTheWait();
  PointAt(450, -280);
  Click();
  PointAt(-200, -50);
  Click();
  EXPECT_EQ(gStateCurrent, STATE_MAIN_MENU);
}

TEST(ResultUnlock, WinningNeverLocksALevelAgain) {
  struct Case {
    int level, before, after;
  };
  const Case cases[] = {
      {STATE_LEVEL1, 1, 2}, {STATE_LEVEL1, 3, 3},  // the second one kept progress
      {STATE_LEVEL2, 1, 3}, {STATE_LEVEL2, 2, 3}, {STATE_LEVEL3, 1, 1}, {STATE_LEVEL3, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Play(c.level);
    gLevelsUnlocked = c.before;
    escaped = 1;
    fd::Frame();
    EXPECT_EQ(gLevelsUnlocked, c.after) << "from " << c.before;
  }
  Lose();
  EXPECT_EQ(gLevelsUnlocked, 3) << "a loss changes nothing";
  gLevelsUnlocked = 1;
}

TEST(ResultPointer, StarsFollowThePointerInTheWorldAndHoverSoundsOncePerVisit) {
  Win();
  PassTheWait();
  RestPointer();
  const KVVec2 ship = CurrentLevelView().player->pos;
  const int sounds = AudioGetPlayCount(gSoundMouse);
  PointAt(-450, -280);
  EXPECT_EQ(CurrentResultView().selectedButton, RESULT_REPLAY);
  // The stars are born at the pointer in the world: around the ship, not the origin.
  const Particle* stars = CurrentResultView().stars;
  int near = 0;
  for (int i = 0; i < RESULT_STARS; ++i) {
    if (stars[i].life > 0.0f && std::abs(stars[i].pos.x - (ship.x - 450)) < 10 &&
        std::abs(stars[i].pos.y - (ship.y - 280)) < 10) {
      ++near;
    }
  }
  EXPECT_EQ(near, 2);
  PointAt(-440, -280);
  // Straight from one button onto another: one sound for the visit.
  PointAt(0, -280);
  EXPECT_EQ(CurrentResultView().selectedButton, RESULT_CONTINUE);
  EXPECT_EQ(AudioGetPlayCount(gSoundMouse), sounds + 1);
  PointAt(0, 0);
  EXPECT_EQ(CurrentResultView().selectedButton, RESULT_NONE);
  PointAt(450, -280);
  EXPECT_EQ(AudioGetPlayCount(gSoundMouse), sounds + 2);
}

// Runs the game from an empty folder while the level loads, so no picture is found.
TEST(ResultMissingPictures, TheScreenAndTheOverlayStillWork) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  char pattern[] = "/tmp/farvane_nopictures_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  ASSERT_EQ(chdir(pattern), 0);
  fd::GoToState(STATE_MAIN_MENU);
  level::Enter(STATE_LEVEL1);
  level::SkipTour();

  fd::Press(KV_VK_ESCAPE);
  EXPECT_EQ(CurrentPauseView().page, PAUSE_MAIN_PAGE);
  fd::Frames(2);
  fd::Press(KV_VK_ESCAPE);
  EXPECT_EQ(CurrentPauseView().page, PAUSE_CLOSED);

  escaped = 1;
  fd::Frame();
  PassTheWait();
  PointAt(450, -280);
  Click();
  EXPECT_TRUE(CurrentResultView().dialogOpen);
  PointAt(-200, -50);
  Click();
  EXPECT_EQ(gStateCurrent, STATE_MAIN_MENU);
  EXPECT_EQ(chdir(cwd), 0);
  rmdir(pattern);
}

// Last: it ends the game.
TEST(ResultWindowClose, EndsTheProgram) {
  Win();
  PassTheWait();
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  KVSysUpdate();
  EXPECT_FALSE(fd::Frame());
  EXPECT_EQ(gStateCurrent, STATE_QUIT);
}

}  // namespace
