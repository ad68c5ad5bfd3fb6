#include "RunShare.h"

#include <cstdio>
#include <cstring>

#include "KVGraphics.h"
#include "LevelOptions.h"
#include "LevelTable.h"
#include "Replay.h"
#include "RunCommand.h"

namespace {

int (*sSet)(const char*);
// Five minutes of a scripted pilot take a few kilobytes; a code longer than this is refused.
enum { kShareMost = 128 * 1024 };
char sCode[kShareMost], sText[kShareMost + 512];
char sMessage[120];

}  // namespace

void RunShareSetClipboard(int (*set)(const char*)) { sSet = set; }

void RunShareLast() {
  const Replay& run = ReplayLast();
  if (run.steps == 0) return;
  // A code's custom level is flown from its start after its tour, as the editor's Fly does not.
  if (run.level == 4 && !LevelDefOf(STATE_LEVEL_CUSTOM)->tour) {
    snprintf(sMessage, sizeof sMessage, "A run flown from the editor is not shared");
    sText[0] = '\0';
    return;
  }
  const RunLevel level = RunLevelPlayed(run);
  if (!MakeRunCode(run, level, sCode, sizeof sCode)) {
    snprintf(sMessage, sizeof sMessage, "The run is too long to share");
    sText[0] = '\0';
    return;
  }
  const bool page = PageAddress()[0] != '\0';
  if (page) snprintf(sText, sizeof sText, "%s#run=%s", PageAddress(), sCode);
  else snprintf(sText, sizeof sText, "%s", sCode);
  const bool copied = sSet && sSet(sText) == 0;
  snprintf(sMessage, sizeof sMessage, "%s%s",
           copied ? "Run code copied to the clipboard" : "Run code below (no clipboard)",
           page ? ", as a link" : "");
}

void RunShareForget() {
  sMessage[0] = sText[0] = '\0';
  RunWatchForget();
}

const char* RunShareMessage() { return sMessage; }
const char* RunShareText() { return sText; }

void RunShareDraw(int font, float x, float y) {
  if (!sMessage[0]) return;
  KVGfxPrint(font, "%s", (int)x - 300, (int)y, 0.44f, 0.89f, 1.0f, sMessage);
  // The code in lines of 110 characters under the message, as many as fit above the screen's
  // own lines; a longer one is whole in the clipboard.
  const size_t perLine = 110, shown = 4, length = strlen(sText);
  for (size_t i = 0; i * perLine < length && i < shown; ++i) {
    const bool cut = i + 1 == shown && (i + 1) * perLine < length;
    KVGfxPrint(font, "%.*s%s", (int)x - 620, (int)(y - 20.0f * (float)(i + 1)), 0.85f, 0.95f,
               1.0f, (int)(cut ? perLine - 40 : perLine), sText + i * perLine,
               cut ? " ... (the whole code is in the clipboard)" : "");
  }
}
