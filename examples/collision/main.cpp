// 2D collision: a circle swept along a path meets a wall and a round post. The engine's swept
// tests give the time of contact along the path (0 at its start, 1 at its end, -1 for none)
// and the path's reflection; the circle is drawn where it first touches, and the bounce after.
// The path turns slowly; the mouse's left button holds it still.
#include <Quorvex.h>

#include <cmath>

static void Circle(const KVVec2& c, float radius, float r, float g, float b) {
  for (int i = 0; i < 48; ++i) {
    const float a0 = (float)i * 6.2832f / 48, a1 = (float)(i + 1) * 6.2832f / 48;
    KVGfxLine(c.x + radius * std::cos(a0), c.y + radius * std::sin(a0), 0, r, g, b, 1,
              c.x + radius * std::cos(a1), c.y + radius * std::sin(a1), 0, r, g, b, 1);
  }
}

static void Line(const KVVec2& a, const KVVec2& b, float r, float g, float bl, float alpha) {
  KVGfxLine(a.x, a.y, 0, r, g, bl, alpha, b.x, b.y, 0, r, g, bl, alpha);
}

int main() {
  if (!KVSysInit(nullptr, 1, 800, 600, 0, 60, nullptr)) return 1;
  KVGfxSetBackgroundColor(0.06f, 0.06f, 0.08f);
#ifdef __EMSCRIPTEN__
  // A page has no system fonts: the face is read from the file its page carries.
  const KVGfxFontFile pageFont = {"DejaVu Sans", false, "DejaVuSans.ttf"};
  KVGfxSetFontFiles(&pageFont, 1);
#endif
  const int font = KVGfxCreateFont("DejaVu Sans", 16, false, false);

  // The wall: its two ends and its unit normal (the side the circle comes from).
  KVLineSegment wall;
  KVVec2Set(&wall.p0, 150, -250);
  KVVec2Set(&wall.p1, 250, 250);
  KVVec2 along;
  KVVec2Sub(&along, &wall.p1, &wall.p0);
  KVVec2Set(&wall.normal, -along.y, along.x);
  KVVec2Normalize(&wall.normal, &wall.normal);
  wall.nDotP0 = KVVec2DotProduct(&wall.normal, &wall.p0);
  KVVec2 post;
  KVVec2Set(&post, -80, 150);
  const float postRadius = 50, radius = 24;

  float angle = -0.2f;
  while (KVSysDoesWindowExist() && !KVInputCheckTriggered(KV_VK_ESCAPE)) {
    KVSysFrameStart();
    KVInputUpdate();
    if (!KVInputCheckCurr(KV_VK_LBUTTON)) angle += 0.4f * (float)KVFrameRateControllerGetFrameTime();
    // The path: 700 units from the left, aimed by the angle.
    KVVec2 start, end, dir;
    KVVec2Set(&start, -330, -150);
    KVVec2FromAngle(&dir, 0.35f + 0.45f * std::sin(angle));
    KVVec2ScaleAdd(&end, &dir, &start, 700);

    // The first of the two contacts along the path.
    KVVec2 wallHit, wallBounce, postHit, postBounce;
    const float tWall = KVReflectAnimatedCircleOnStaticLineSegment(&start, &end, radius, &wall,
                                                                   &wallHit, &wallBounce);
    const float tPost = KVReflectAnimatedCircleOnStaticCircle(&start, &end, radius, &post,
                                                              postRadius, &postHit, &postBounce);
    const bool wallFirst = tWall >= 0 && (tPost < 0 || tWall <= tPost);
    const float t = wallFirst ? tWall : tPost;
    const KVVec2& hit = wallFirst ? wallHit : postHit;
    const KVVec2& bounce = wallFirst ? wallBounce : postBounce;

    KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
    KVGfxSetBlendMode(KV_BLEND_ALPHA);
    KVGfxSetPosition(0, 0);
    Line(wall.p0, wall.p1, 0.9f, 0.9f, 0.9f, 1);
    Circle(post, postRadius, 0.9f, 0.9f, 0.9f);
    Circle(start, radius, 0.4f, 0.6f, 1.0f);
    if (t >= 0) {
      Line(start, hit, 0.4f, 0.6f, 1.0f, 0.6f);
      Circle(hit, radius, 1.0f, 0.5f, 0.2f);  // where it first touches
      Line(hit, bounce, 1.0f, 0.5f, 0.2f, 0.6f);
      Circle(bounce, radius, 1.0f, 0.8f, 0.3f);  // where the rest of the motion takes it
    } else {
      Line(start, end, 0.4f, 0.6f, 1.0f, 0.6f);
      Circle(end, radius, 0.4f, 0.6f, 1.0f);
    }
    KVGfxPrint(font, "contact at t = %.3f (%s)", -380, 270, 0.9f, 0.9f, 0.9f, (double)t,
               t < 0 ? "none" : wallFirst ? "wall" : "post");
    KVSysFrameEnd();
  }
  KVGfxDestroyFont(font);
  KVSysExit();
}
