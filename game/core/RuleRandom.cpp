/*
 * Wraps one private generator state, which seeding replaces and both draws share.
 */
#include "RuleRandom.h"

#include "KVFrameRateController.h"

static unsigned int sState = 1;

void RuleRandSeed(unsigned int seed) { sState = seed; }
int RuleRand() { return KVRandFrom(&sState); }
float RuleRandFloat() { return (float)((double)RuleRand() / 32767.0); }
