// The stars of a win: one for escaping, one for a time bonus (the oxygen bar never blinked),
// one for using no item. The result screen shows them and the best run is ranked by them.
#pragma once

struct WinStars {
  bool timeBonus;
  bool noItems;
  int count;  // 1 to 3
};
// As the attempt stands now.
WinStars WinStarsNow();
