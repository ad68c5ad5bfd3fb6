/*
 * Packs the help a player chose into one small number and back, and steps, merges and describes
 * it. The player's choice in gAssist and the rules' copy in sRules are kept apart. A code given to
 * AssistRulesSet fills the copy, so a replay can run under its own help without touching the
 * choice.
 */
#include "Assist.h"

#include <algorithm>
#include <cstdio>

const Assist kNoAssist = {100, 100, true};
Assist gAssist = kNoAssist;

static const int kOxygenUses[] = {100, 75, 50};
enum { kSpeeds = 6, kOxygenSteps = 3 };

static int OxygenIndex(int use) {
  for (int i = 0; i < kOxygenSteps; ++i)
    if (kOxygenUses[i] == use) return i;
  return 0;
}

int AssistCode(const Assist& a) {
  // Speed 70, oxygen use 75 and harmless strips give (3 * 3 + 1) * 2 + 1 = 21. The clamp keeps a
  // speed outside 50 to 100 from leaving the range of codes.
  const int speed = std::min(kSpeeds - 1, std::max(0, (100 - a.speed) / 10));
  return (speed * kOxygenSteps + OxygenIndex(a.oxygenUse)) * 2 + (a.stripsHurt ? 0 : 1);
}

bool AssistFromCode(int code, Assist* out) {
  if (code < 0 || code >= ASSIST_CODES) return false;
  out->stripsHurt = code % 2 == 0;
  out->oxygenUse = kOxygenUses[code / 2 % kOxygenSteps];
  out->speed = 100 - 10 * (code / 2 / kOxygenSteps);
  return true;
}

bool AssistIsOn(const Assist& a) { return AssistCode(a) != 0; }

Assist AssistMerge(const Assist& a, const Assist& b) {
  return Assist{std::min(a.speed, b.speed), std::min(a.oxygenUse, b.oxygenUse),
                a.stripsHurt && b.stripsHurt};
}

void AssistDescribe(const Assist& a, char* out, int size) {
  int n = 0;
  out[0] = '\0';
  auto add = [&](const char* text) {
    if (n >= size) return;
    // snprintf returns the length it wanted, so n can pass size after a cut; the check above then
    // keeps the next size from going negative.
    n += snprintf(out + n, (size_t)(size - n), "%s%s", n ? ", " : "", text);
  };
  char part[32];
  if (a.speed != 100) {
    snprintf(part, sizeof part, "GAME SPEED %d %%", a.speed);
    add(part);
  }
  if (a.oxygenUse != 100) {
    snprintf(part, sizeof part, "OXYGEN USE %d %%", a.oxygenUse);
    add(part);
  }
  if (!a.stripsHurt) add("STRIPS HARMLESS");
}

void AssistStepSpeed(int by, bool wrap) {
  int speed = gAssist.speed - 10 * by;
  // From 50, a step of 1 gives 40, which wraps to 100; without wrap it is held at 50.
  if (wrap && speed < 50) speed = 100;
  gAssist.speed = std::min(100, std::max(50, speed));
}

void AssistStepOxygenUse(int by, bool wrap) {
  int i = OxygenIndex(gAssist.oxygenUse) + by;
  if (wrap && i >= kOxygenSteps) i = 0;
  gAssist.oxygenUse = kOxygenUses[std::min(kOxygenSteps - 1, std::max(0, i))];
}

void AssistToggleStrips() { gAssist.stripsHurt = !gAssist.stripsHurt; }

static Assist sRules = kNoAssist;

void AssistRulesSet(int code) {
  if (!AssistFromCode(code, &sRules)) sRules = kNoAssist;
}

float AssistOxygenFactor() { return (float)sRules.oxygenUse / 100.0f; }
bool AssistStripsHurt() { return sRules.stripsHurt; }
