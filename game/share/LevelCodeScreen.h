// The level of a code before it is flown (STATE_LEVEL_CODE): its maker's clear, FLY, WATCH,
// RACE and BACK. Its six functions are in States.h.
#pragma once

#include "MenuButtons.h"

// What the screen holds right now, for tests.
MenuScreenView LevelCodeView();
