// A window with a square the arrow keys move; Escape or the close box ends it.
#include <Quorvex.h>

int main() {
  if (!KVSysInit(nullptr, 1, 800, 600, 0, 60, nullptr)) return 1;
  KVGfxSetBackgroundColor(0.05f, 0.06f, 0.12f);
  KVGfxMeshStart();  // 120 x 120 around its centre, orange below and blue above
  KVGfxTriAdd(-60, -60, 0xFFFF8020, 0, 0, 60, -60, 0xFFFF8020, 0, 0, 60, 60, 0xFF2090FF, 0, 0);
  KVGfxTriAdd(-60, -60, 0xFFFF8020, 0, 0, 60, 60, 0xFF2090FF, 0, 0, -60, 60, 0xFF2090FF, 0, 0);
  KVGfxVertexList* square = KVGfxMeshEnd();
  float x = 0, y = 0;  // window units, its centre at (0, 0), y up
  while (KVSysDoesWindowExist() && !KVInputCheckTriggered(KV_VK_ESCAPE)) {
    KVSysFrameStart();
    KVInputUpdate();
    x += 5 * (KVInputCheckCurr(KV_VK_RIGHT) - KVInputCheckCurr(KV_VK_LEFT));
    y += 5 * (KVInputCheckCurr(KV_VK_UP) - KVInputCheckCurr(KV_VK_DOWN));
    KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
    KVGfxSetPosition(x, y);
    KVGfxMeshDraw(square, KV_MESH_TRIANGLES);
    KVSysFrameEnd();
  }
  KVGfxMeshFree(square);
  KVSysExit();
}
