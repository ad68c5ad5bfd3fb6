// The flight of the day: a level made from a date (UTC) by composing hand-made pieces, each
// teaching one thing the shipped levels teach (a corridor of strips, crates that drift, a
// tank off the way, a gap in a wall, a pair of enemy ships, a field of rocks, a lane a cannon
// covers), placed by the rules' random numbers seeded with the date. A date's flight stays
// the same level once it has been offered: a piece added later appears only from its own
// first date on, so that runs of earlier days still verify. A candidate that fails the editor's checks is
// followed by the next seed of the same date. Only + - * / on floats: the same level to the
// bit on every target.
#pragma once

#include "CustomLevel.h"

// Dates are yyyymmdd numbers.
int DailyToday();  // by the clock, in UTC
// "YYYY-MM-DD" as a date; false when it is none.
bool DailyParseDate(const char* text, int* date);
bool DailyValidDate(int date);
int DailyNextDate(int date);
// "YYYY-MM-DD" into `text` (11 bytes).
void DailyDateText(int date, char* text);

// The way the pieces leave open, from the start through the key card to the pod: what the
// checks measure, and a pilot can follow.
enum { DAILY_WAY_MOST = 32 };
struct DailyWaypoint {
  float x, y, radius;
};
struct DailyFlight {
  int date;
  int seed;     // the candidates tried before this one, from 0
  int pieces;
  int kinds[8];  // DailyPiece of each, in order
  CustomLevel level;
  DailyWaypoint way[DAILY_WAY_MOST];
  int wayCount;
  float routeSeconds;  // the checks' estimate
};
enum DailyPiece {
  DAILY_STRIPS, DAILY_CRATES, DAILY_TANK, DAILY_GATE, DAILY_ENEMIES, DAILY_ROCKS,
  DAILY_CANNON,  // from DAILY_CANNON_FROM on
  DAILY_PIECES
};
enum { DAILY_CANNON_FROM = 20270106 };

// The flight of `date`; false only when no seed of the date makes a level that passes.
bool DailyFlightMake(int date, DailyFlight* flight);
