/*
 * Keeps one static record, so references from KVScreenGet see later setter calls.
 */
#include "KVScreen.h"

static KVScreen sScreen = {0, 0, 1.0f, 1.0f};

const KVScreen& KVScreenGet() { return sScreen; }

// Leaves the scales as they were.
void KVScreenSetSize(int width, int height) {
  sScreen.width = width;
  sScreen.height = height;
}

void KVScreenSetScale(float x, float y) {
  sScreen.scaleX = x;
  sScreen.scaleY = y;
}
