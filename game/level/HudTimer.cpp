/*
 * Prints the attempt's time and the key-card split at fixed offsets from the camera, so they stay
 * put on the screen as the view follows the ship. The times and the best attempt are asked of the
 * replay module at each draw; only the font is kept here, from load to unload.
 */
#include "HudTimer.h"

#include <cstdio>

#include "KVGraphics.h"
#include "MenuButtons.h"
#include "Replay.h"
#include "Settings.h"

static MenuText sText = {-1, -1, 24};

void HudTimerLoad() { sText = MenuTextLoad(24); }

void HudTimerUnload() { MenuTextUnload(&sText); }

int HudSplitVerdict(float split, float bestSplit) {
  if (bestSplit < 0.0f) return 0;
  return split <= bestSplit ? 1 : -1;
}

void HudTimerDraw() {
  float seconds, split;
  if (!gShowTimer || MenuTextFont(sText) < 0 || !ReplayTimesNow(&seconds, &split) || seconds <= 0.0f) return;
  float x, y;
  KVGfxGetCamPosition(&x, &y);
  char line[48];
  snprintf(line, sizeof line, "%.2f", seconds);
  KVGfxPrint(MenuTextFont(sText), "%s", (int)x - 30, (int)y + 328, 1.0f, 1.0f, 1.0f, line);
  if (split < 0.0f) return;
  const AttemptSummary best = ReplayBestAttempt();
  // With no known best the -1 gives verdict 0, and the split prints alone, without a difference.
  const float bestSplit = best.known ? best.keySeconds : -1.0f;
  const int verdict = HudSplitVerdict(split, bestSplit);
  if (verdict == 0) {
    snprintf(line, sizeof line, "KEY CARD %.2f", split);
  } else {
    // A split of 12.50 against a best of 13.00 prints -0.50, in green.
    snprintf(line, sizeof line, "KEY CARD %.2f  %+.2f", split, split - bestSplit);
  }
  const float r = verdict < 0 ? 1.0f : verdict > 0 ? 0.35f : 0.9f;
  const float g = verdict > 0 ? 1.0f : verdict < 0 ? 0.35f : 0.9f;
  KVGfxPrint(MenuTextFont(sText), "%s", (int)x - 90, (int)y + 298, r, g, verdict == 0 ? 0.9f : 0.35f, line);
}
