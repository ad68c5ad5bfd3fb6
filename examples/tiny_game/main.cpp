// A complete tiny game: dodge the falling rocks. It shows the state pattern: each screen is a
// state of six functions (load what it needs once, init each time it is entered, update,
// draw, free, unload), and a small manager runs the current one and switches between them
// at the end of a frame, when one asks.
#include <Quorvex.h>

#include <cmath>

// ---------------------------------------------------------------------------------------------
// The state manager

struct State {
  void (*load)();
  void (*init)();
  void (*update)(float dt);
  void (*draw)();
  void (*free)();
  void (*unload)();
};
enum { kTitle, kPlay, kOver, kQuit };
static int sNext = kTitle;  // a state asks for another by setting this

// Fonts and meshes the screens share, made once.
static int sBig, sSmall;
static KVGfxVertexList* sQuad;  // a unit square around its centre

static void DrawBox(float x, float y, float w, float h, float r, float g, float b) {
  KVMtx33 scale, placed;
  KVMtx33Scale(&scale, w, h);
  KVMtx33TransApply(&placed, &scale, x, y);
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  KVGfxSetTintColor(r, g, b, 1);
  KVGfxSetTransform(&placed);
  KVGfxMeshDraw(sQuad, KV_MESH_TRIANGLES);
  KVGfxSetTintColor(1, 1, 1, 1);  // text is tinted too
}

// ---------------------------------------------------------------------------------------------
// Play: the player's paddle at the bottom, rocks falling faster as time goes on

enum { kRocks = 32 };
struct Rock {
  KVVec2 position;
  float radius, speed;
  bool falling;
};
static Rock sRocks[kRocks];
static KVVec2 sPlayer;
static const float kPlayerW = 70, kPlayerH = 18;
static float sTime, sBest, sUntilNextRock;
static unsigned sSeed = 1;

static void PlayInit() {
  for (Rock& r : sRocks) r.falling = false;
  KVVec2Set(&sPlayer, 0, -250);
  sTime = 0;
  sUntilNextRock = 0;
}

static float Random01() { return (float)(KVRandFrom(&sSeed) % 10000) / 10000.0f; }

static void PlayUpdate(float dt) {
  sTime += dt;
  if (KVInputCheckTriggered(KV_VK_ESCAPE)) sNext = kTitle;
  const float move = 420.0f * dt;
  sPlayer.x += move * (float)(KVInputCheckCurr(KV_VK_RIGHT) - KVInputCheckCurr(KV_VK_LEFT));
  if (sPlayer.x < -400 + kPlayerW / 2) sPlayer.x = -400 + kPlayerW / 2;
  if (sPlayer.x > 400 - kPlayerW / 2) sPlayer.x = 400 - kPlayerW / 2;

  sUntilNextRock -= dt;
  if (sUntilNextRock <= 0) {
    sUntilNextRock = 0.5f / (1.0f + sTime * 0.1f);
    for (Rock& r : sRocks) {
      if (r.falling) continue;
      r = Rock{{-380 + 760 * Random01(), 330}, 10 + 18 * Random01(),
               160 + 120 * Random01() + sTime * 8, true};
      break;
    }
  }
  for (Rock& r : sRocks) {
    if (!r.falling) continue;
    r.position.y -= r.speed * dt;
    if (r.position.y < -330) r.falling = false;
    if (KVTestCircleToRect(&r.position, r.radius, &sPlayer, kPlayerW, kPlayerH)) {
      if (sTime > sBest) sBest = sTime;
      sNext = kOver;
    }
  }
}

static void PlayDraw() {
  KVGfxSetBlendMode(KV_BLEND_ALPHA);
  for (const Rock& r : sRocks)
    if (r.falling) DrawBox(r.position.x, r.position.y, r.radius * 2, r.radius * 2, 0.7f, 0.5f, 0.4f);
  DrawBox(sPlayer.x, sPlayer.y, kPlayerW, kPlayerH, 0.4f, 0.9f, 1.0f);
  KVGfxPrint(sSmall, "%.1f s", -380, 270, 1, 1, 1, (double)sTime);
}

// ---------------------------------------------------------------------------------------------
// Title and game over: a few lines of text; Return goes on, Escape goes back

static void TitleUpdate(float) {
  if (KVInputCheckTriggered(KV_VK_RETURN)) sNext = kPlay;
  if (KVInputCheckTriggered(KV_VK_ESCAPE)) sNext = kQuit;
}

static void TitleDraw() {
  DrawBox(0, -250, kPlayerW, kPlayerH, 0.4f, 0.9f, 1.0f);
  DrawBox(-260, 160, 30, 30, 0.7f, 0.5f, 0.4f);
  DrawBox(150, -40, 44, 44, 0.7f, 0.5f, 0.4f);
  KVGfxPrint(sBig, "ROCKFALL", -120, 120, 1.0f, 0.85f, 0.4f);
  KVGfxPrint(sSmall, "Left and Right dodge the rocks", -140, 40, 0.9f, 0.9f, 0.9f);
  KVGfxPrint(sSmall, "Return to play, Escape to quit", -140, 10, 0.7f, 0.7f, 0.8f);
  if (sBest > 0) KVGfxPrint(sSmall, "Best: %.1f s", -140, -20, 0.6f, 1.0f, 0.6f, (double)sBest);
}

static void OverUpdate(float) {
  if (KVInputCheckTriggered(KV_VK_RETURN)) sNext = kPlay;
  if (KVInputCheckTriggered(KV_VK_ESCAPE)) sNext = kTitle;
}

static void OverDraw() {
  PlayDraw();  // the moment it ended, under the message
  KVGfxPrint(sBig, "HIT!", -50, 40, 1.0f, 0.4f, 0.3f);
  KVGfxPrint(sSmall, "%.1f s (best %.1f s); Return plays again", -170, 0, 1, 1, 1,
             (double)sTime, (double)sBest);
}

static void Nothing() {}

static const State kStates[] = {
    {Nothing, Nothing, TitleUpdate, TitleDraw, Nothing, Nothing},
    {Nothing, PlayInit, PlayUpdate, PlayDraw, Nothing, Nothing},
    {Nothing, Nothing, OverUpdate, OverDraw, Nothing, Nothing},
};

// ---------------------------------------------------------------------------------------------

int main() {
  if (!KVSysInit(nullptr, 1, 800, 600, 0, 60, nullptr)) return 1;
  KVSysSetWindowTitle("Rockfall");
  KVGfxSetBackgroundColor(0.05f, 0.05f, 0.09f);
#ifdef __EMSCRIPTEN__
  // A page has no system fonts: the face is read from the file its page carries.
  const KVGfxFontFile pageFont = {"DejaVu Sans", false, "DejaVuSans.ttf"};
  KVGfxSetFontFiles(&pageFont, 1);
#endif
  sBig = KVGfxCreateFont("DejaVu Sans", 40, true, false);
  sSmall = KVGfxCreateFont("DejaVu Sans", 18, false, false);
  KVGfxMeshStart();
  KVGfxTriAdd(-0.5f, -0.5f, 0xFFFFFFFF, 0, 0, 0.5f, -0.5f, 0xFFFFFFFF, 0, 0, 0.5f, 0.5f,
              0xFFFFFFFF, 0, 0);
  KVGfxTriAdd(-0.5f, -0.5f, 0xFFFFFFFF, 0, 0, 0.5f, 0.5f, 0xFFFFFFFF, 0, 0, -0.5f, 0.5f,
              0xFFFFFFFF, 0, 0);
  sQuad = KVGfxMeshEnd();

  int current = sNext;
  kStates[current].load();
  kStates[current].init();
  while (KVSysDoesWindowExist() && current != kQuit) {
    KVSysFrameStart();
    KVInputUpdate();
    // A frame held up (a window dragged) counts as a short one, so nothing jumps.
    const float dt = std::fmin((float)KVFrameRateControllerGetFrameTime(), 0.05f);
    kStates[current].update(dt);
    kStates[current].draw();
    KVSysFrameEnd();
    if (sNext != current) {
      kStates[current].free();
      kStates[current].unload();
      current = sNext;
      if (current == kQuit) break;
      kStates[current].load();
      kStates[current].init();
    }
  }
  KVGfxMeshFree(sQuad);
  KVGfxDestroyFont(sSmall);
  KVGfxDestroyFont(sBig);
  KVSysExit();
}
