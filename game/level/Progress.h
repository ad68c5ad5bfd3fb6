// Progress kept between runs, only while the player ticks REMEMBER PROGRESS: the unlocked
// levels, the settings (the touch controls' too), the key bindings, the switches and each shipped level's best win (its
// replay, the ghost of later runs), in one versioned text file, progress.txt in the player's
// data folder (SafeFile.h's PlayerDataFolder; in the page the browser's lasting store). Written
// whole through the safe-write helper when one of them changes, deleted when the tick goes.
// Two copies of the game at once each write whole files: the last one to change something wins.
#pragma once

// The file's path; null when there is no data folder.
const char* ProgressPath();
// At start-up: the kept file, when there is one, read and put in place. A damaged or foreign
// file is named in one line and set aside as progress.txt.bad, and the game starts as new; a
// file of a newer version is named, left alone and never written over this run.
void ProgressLoad();
// After anything kept may have changed (once per Update of the screens that change them):
// writes the file when something did, or deletes it when the tick went. Cheap otherwise.
void ProgressKeep();
// True once per run, at the first win while nothing is kept: the result screen says where the
// tick is.
bool ProgressHintDue();
extern const char kProgressHint[];
