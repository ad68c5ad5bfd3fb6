// Input: the keyboard, the mouse, a game controller and a touch screen all come in as one key
// table and one cursor, sampled once a frame. Squares light while their keys are held (the
// arrow keys, a pad's d-pad or left stick, or the touch stick at the bottom left); the cross
// follows the cursor (the mouse, a pad's right stick, a finger) and fills while the left
// button (or a pad's right trigger, or a tap) holds.
#include <Quorvex.h>

static KVGfxVertexList* Square(float half, uint32_t color) {
  KVGfxMeshStart();
  KVGfxTriAdd(-half, -half, color, 0, 0, half, -half, color, 0, 0, half, half, color, 0, 0);
  KVGfxTriAdd(-half, -half, color, 0, 0, half, half, color, 0, 0, -half, half, color, 0, 0);
  return KVGfxMeshEnd();
}

struct Indicator {
  float x, y;
  unsigned char key, stickKey;  // either lights it
};

int main() {
  if (!KVSysInit(nullptr, 1, 800, 600, 0, 60, nullptr)) return 1;
  KVGfxSetBackgroundColor(0.07f, 0.07f, 0.1f);
  KVInputShowCursor(0);  // the cross stands for it
#ifdef __EMSCRIPTEN__
  // A page has no system fonts: the face is read from the file its page carries.
  const KVGfxFontFile pageFont = {"DejaVu Sans", false, "DejaVuSans.ttf"};
  KVGfxSetFontFiles(&pageFont, 1);
#endif
  const int font = KVGfxCreateFont("DejaVu Sans", 16, false, false);
  KVGfxVertexList* square = Square(30, 0xFFFFFFFF);
  KVGfxVertexList* dot = Square(6, 0xFFFFFFFF);

  // The bottom-left quarter of the window is a floating stick for a finger, the bottom-right
  // a Space key; a finger anywhere else is the mouse. Window units, origin top left.
  const KVTouchRegion regions[] = {
      {0, 300, 400, 600, KV_TOUCH_STICK, 0, 20},
      {400, 300, 800, 600, KV_TOUCH_KEY, KV_VK_SPACE, 0},
  };
  KVInputSetTouchRegions(regions, 2);
  const Indicator arrows[] = {{-250, 140, KV_VK_UP, KV_VK_STICK_UP},
                              {-250, 60, KV_VK_DOWN, KV_VK_STICK_DOWN},
                              {-330, 60, KV_VK_LEFT, KV_VK_STICK_LEFT},
                              {-170, 60, KV_VK_RIGHT, KV_VK_STICK_RIGHT},
                              {0, 100, KV_VK_SPACE, KV_VK_SPACE},
                              {100, 100, KV_VK_RETURN, KV_VK_RETURN}};
  int presses = 0;

  while (KVSysDoesWindowExist() && !KVInputCheckTriggered(KV_VK_ESCAPE)) {
    KVSysFrameStart();
    KVInputUpdate();
    // Triggered: down in this sample and not the last; a tap between two samples counts too.
    if (KVInputCheckTriggered(KV_VK_SPACE) || KVInputCheckTriggered(KV_VK_LBUTTON)) ++presses;

    KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
    KVGfxSetBlendMode(KV_BLEND_ALPHA);
    for (const Indicator& k : arrows) {
      const bool held = KVInputCheckCurr(k.key) || KVInputCheckCurr(k.stickKey);
      KVGfxSetTintColor(held ? 1.0f : 0.25f, held ? 0.8f : 0.25f, held ? 0.2f : 0.3f, 1);
      KVGfxSetPosition(k.x, k.y);
      KVGfxMeshDraw(square, KV_MESH_TRIANGLES);
    }
    // The cursor is in window units from the top left; the picture's are from the centre, up.
    int cx = 0, cy = 0;
    KVInputGetCursorPosition(&cx, &cy);
    const float x = (float)cx - 400, y = 300 - (float)cy;
    KVGfxSetTintColor(1, 1, 1, 1);
    KVGfxSetPosition(0, 0);
    KVGfxLine(x - 20, y, 0, 0.5f, 1, 0.6f, 1, x + 20, y, 0, 0.5f, 1, 0.6f, 1);
    KVGfxLine(x, y - 20, 0, 0.5f, 1, 0.6f, 1, x, y + 20, 0, 0.5f, 1, 0.6f, 1);
    if (KVInputCheckCurr(KV_VK_LBUTTON)) {
      KVGfxSetPosition(x, y);
      KVGfxMeshDraw(dot, KV_MESH_TRIANGLES);
    }
    // Every finger down, where it landed and where it is.
    for (int i = 0; i < KVInputTouchCount(); ++i) {
      const KVTouch* t = KVInputGetTouch(i);
      KVGfxSetPosition(0, 0);
      KVGfxLine(t->startX - 400, 300 - t->startY, 0, 1, 1, 1, 0.4f, t->x - 400, 300 - t->y, 0, 1,
                1, 1, 1);
    }
    KVGfxSetTintColor(1, 1, 1, 1);
    KVGfxPrint(font, "Arrows, Space, Return; cursor at %d, %d", -380, 260, 0.9f, 0.9f, 0.9f, cx, cy);
    KVGfxPrint(font, "%d presses, %d pads unplugged, touch %s", -380, 235, 0.7f, 0.7f, 0.8f,
               presses, KVInputPadsRemoved(), KVInputTouchInUse() ? "in use" : "idle");
    KVSysFrameEnd();
  }
  KVGfxMeshFree(dot);
  KVGfxMeshFree(square);
  KVGfxDestroyFont(font);
  KVSysExit();
}
