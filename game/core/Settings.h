// Settings and progress kept for the whole run: full screen, mute, unlocked levels; saved only
// while the player ticks REMEMBER PROGRESS (level/Progress.h).
// The options screen and the pause overlay change the same two settings through these toggles.
#pragma once

#include "GameObject.h"

extern bool gFullScreen;      // true at start: the start-up enters full screen
extern int gLevelsUnlocked;   // 1 to 3; level n can be played when gLevelsUnlocked >= n
extern bool gGhostShown;      // true at start: the best attempt so far flies beside the player
// False at start. For players sensitive to flashing light: the HUD's alerts hold steady (the
// red border shown without flashing, the low bar a steady red, the hurt ship never blinks).
extern bool gSteadyLights;
// False at start. In flight the attempt's time shows, and the key card's split once it is
// taken, against the best of the same assist.
extern bool gShowTimer;
// The touch controls for every hand: their size (medium at start), and a left-handed layout
// (off at start) that swaps the stick's half of the screen with the aim's, the beam's buttons
// going with the aim.
enum TouchSize { TOUCH_SMALL, TOUCH_MEDIUM, TOUCH_LARGE, TOUCH_SIZES };
extern int gTouchSize;
extern bool gTouchLeftHanded;
// False at start: nothing is written. Ticked, progress and settings are kept in a file.
extern bool gRememberProgress;

// The music's and the effects' volume over the game's own mix, from 0 (off) to VOLUME_STEPS
// (full, at start); each step down halves the level.
enum { VOLUME_STEPS = 5 };
extern int gMusicVolume;
extern int gEffectsVolume;

// Flips gFullScreen and switches the window to match.
void ToggleFullScreen();
// Flips gSoundMuted; the music goes to volume 0 or back to 0.05. Effects follow the flag
// when they start.
void ToggleMute();
// The --windowed option: the game opens in its window instead of full screen.
void StartWindowed();
// Level `level` (1 to 3) and those before it can be played from now on; progress is never
// taken back.
void UnlockLevel(int level);
// The best win at each level this run, for the level select: most stars, then the shortest
// time. No stars: not won yet.
struct BestWinRecord {
  int stars;
  float seconds;
};
void RecordWin(int level, int stars, float seconds);
BestWinRecord BestWin(int level);
// A volume `by` steps up or down, held within 0 to VOLUME_STEPS; with `wrap`, full goes round
// to off (a click or Enter on its row steps up).
void StepVolume(int* volume, int by, bool wrap);
// Each meter shows its volume's frame.
void ShowVolumes(ObjectInstance* musicMeter, ObjectInstance* effectsMeter);
// Both settings' check boxes, each pair at one place: exactly one of a pair shows, the ticked
// one when on. Full screen first follows the window, which a browser leaves on its own.
void ShowSettings(ObjectInstance* fullScreenOff, ObjectInstance* fullScreenOn,
                  ObjectInstance* muteOff, ObjectInstance* muteOn);
