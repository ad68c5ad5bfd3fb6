// Text and lines: two fonts printing formatted values, and lines drawn at once (a frame, a
// sine wave and a turning star) with colours blended along each line.
#include <Quorvex.h>

#include <cmath>

int main() {
  if (!KVSysInit(nullptr, 1, 800, 600, 0, 60, nullptr)) return 1;
  KVGfxSetBackgroundColor(0.04f, 0.05f, 0.09f);
#ifdef __EMSCRIPTEN__
  // A page has no system fonts: the face is read from the file its page carries.
  const KVGfxFontFile pageFont = {"DejaVu Sans", false, "DejaVuSans.ttf"};
  KVGfxSetFontFiles(&pageFont, 1);
#endif
  // Faces by name, as the system's font configuration knows them; an unknown one falls back.
  const int title = KVGfxCreateFont("DejaVu Sans", 32, true, false);
  const int body = KVGfxCreateFont("DejaVu Sans", 16, false, false);

  float time = 0;
  while (KVSysDoesWindowExist() && !KVInputCheckTriggered(KV_VK_ESCAPE)) {
    KVSysFrameStart();
    KVInputUpdate();
    time += (float)KVFrameRateControllerGetFrameTime();

    // Lines are drawn by the colour program only.
    KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
    KVGfxSetBlendMode(KV_BLEND_ALPHA);
    KVGfxSetPosition(0, 0);
    // A frame just inside the window: window units, the centre at (0, 0), y up.
    const float x0 = -380, x1 = 380, y0 = -280, y1 = 280;
    KVGfxLine(x0, y0, 0, 1, 1, 1, 1, x1, y0, 0, 1, 1, 1, 1);
    KVGfxLine(x1, y0, 0, 1, 1, 1, 1, x1, y1, 0, 1, 1, 1, 1);
    KVGfxLine(x1, y1, 0, 1, 1, 1, 1, x0, y1, 0, 1, 1, 1, 1);
    KVGfxLine(x0, y1, 0, 1, 1, 1, 1, x0, y0, 0, 1, 1, 1, 1);
    // A sine wave from blue to green, in 120 segments.
    for (int i = 0; i < 120; ++i) {
      const float a = -350 + (float)i * 700 / 120, b = a + 700.0f / 120;
      const float t = (float)i / 120;
      KVGfxLine(a, -150 + 60 * std::sin(a * 0.02f + time * 3), 0, 0.2f, 0.5f + 0.5f * t, 1 - t, 1,
                b, -150 + 60 * std::sin(b * 0.02f + time * 3), 0, 0.2f, 0.5f + 0.5f * t, 1 - t, 1);
    }
    // A star of ten points joined in steps of three, turning; each line fades to its end.
    for (int i = 0; i < 10; ++i) {
      const float a = time + (float)i * 0.6283f, b = time + (float)((i + 3) % 10) * 0.6283f;
      KVGfxLine(140 * std::cos(a), 70 + 140 * std::sin(a), 0, 1, 0.8f, 0.3f, 1,
                140 * std::cos(b), 70 + 140 * std::sin(b), 0, 1, 0.3f, 0.5f, 0.2f);
    }

    // Text: a font, the format and its place (the first glyph's baseline at x, y), then the
    // colour and the values the format names.
    KVGfxPrint(title, "Text and lines", -360, 240, 1.0f, 0.9f, 0.5f);
    KVGfxPrint(body, "%d frames, %.1f s", -360, 205, 0.8f, 0.9f, 1.0f,
               (int)KVFrameRateControllerGetFrameCount(), (double)time);
    KVGfxPrint(body, "Escape ends it", -360, -260, 0.6f, 0.6f, 0.7f);
    KVSysFrameEnd();
  }
  KVGfxDestroyFont(body);
  KVGfxDestroyFont(title);
  KVSysExit();
}
