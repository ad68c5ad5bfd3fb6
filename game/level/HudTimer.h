// The timer for those who race (while gShowTimer): in flight the attempt's time after the tour,
// as the result screen counts it, and once the key card is taken its split, green when ahead of
// the best win of the same assist, red when behind.
#pragma once

void HudTimerLoad();
void HudTimerDraw();
void HudTimerUnload();
// The split's colour against the best's: 1 ahead (or level), -1 behind, 0 no best to race.
int HudSplitVerdict(float split, float bestSplit);
