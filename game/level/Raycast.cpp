// The beam is not built yet.
#include "Raycast.h"

int beamMode = 0;
float beamLength = 1.0f;
float beamWidth = 1.0f;
float beamScroll = 0.0f;
KVMtx33 beamTransform;

void RaycastLoad() {}
void RaycastReset() {
  beamLength = 1.0f;
  beamWidth = 1.0f;
  beamScroll = 0.0f;
}
ObjectInstance* RaycastFindTarget(ObjectInstance*, ObjectInstance*, ObjectInstance*, int) {
  return nullptr;
}
void RaycastUpdate(const ObjectInstance*) {}
void RaycastBeam(ObjectInstance*, ObjectInstance*, ObjectInstance*, int) {}
void RaycastDraw(int) {}
void RaycastUnload() {}
