// The window's size as the program asked for it and the picture's stretch over the window
// (screen size / window size while full screen, or the window manager's size over the asked
// one; 1 otherwise), kept in one place: the system module sets them, graphics and input read.
#pragma once

struct KVScreen {
  int width, height;     // window units, as given to KVSysInit
  float scaleX, scaleY;  // window pixels per window unit
};

const KVScreen& KVScreenGet();
void KVScreenSetSize(int width, int height);
void KVScreenSetScale(float x, float y);
