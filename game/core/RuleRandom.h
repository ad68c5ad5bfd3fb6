// The random numbers the level's rules draw (the pictures a layout leaves to chance, the enemy
// ships' blinking): a stream of their own, seeded at each attempt's start and kept in its
// replay. The drawing's randomness (exhaust, sparks, stars) uses KVRand and never touches it.
#pragma once

void RuleRandSeed(unsigned int seed);
int RuleRand();  // 0 to 32767
float RuleRandFloat();  // 0 to 1
