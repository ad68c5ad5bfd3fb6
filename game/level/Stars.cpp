/*
 * Reads barBlink and itemsUsed afresh, each bool adding one star.
 */
#include "Stars.h"

#include "Contacts.h"
#include "Hud.h"

WinStars WinStarsNow() {
  const bool timeBonus = !barBlink, noItems = !itemsUsed;
  return WinStars{timeBonus, noItems, 1 + timeBonus + noItems};
}
