// A camera that follows, and particles: a ship flies over a field of markers (the arrow keys
// steer it, or it flies a figure of eight by itself), the camera eases after it, and its
// exhaust is a fixed pool of particles that fade as they age. Nothing is allocated per frame.
#include <Quorvex.h>

#include <cmath>

// A diamond `half` units from its centre to each corner, as two triangles of three vertices.
static KVGfxVertexList* Diamond(float half, uint32_t color) {
  static const float corners[6][2] = {{0, -1}, {1, 0}, {0, 1}, {0, -1}, {0, 1}, {-1, 0}};
  KVGfxMeshStart();
  for (const auto& c : corners) KVGfxVertexAdd(c[0] * half, c[1] * half, color, 0, 0);
  return KVGfxMeshEnd();
}

struct Particle {
  KVVec2 position, velocity;
  float age, life;  // seconds; free while age >= life
};
enum { kParticles = 400 };
static Particle sParticles[kParticles];
static int sNext = 0;  // the oldest slot is reused when the pool is full

static void Emit(const KVVec2& at, const KVVec2& velocity) {
  Particle& p = sParticles[sNext];
  sNext = (sNext + 1) % kParticles;
  p.position = at;
  p.velocity = velocity;
  p.age = 0;
  p.life = 0.6f + 0.6f * KVRandFloat();
}

int main() {
  if (!KVSysInit(nullptr, 1, 800, 600, 0, 60, nullptr)) return 1;
  KVGfxSetBackgroundColor(0.02f, 0.03f, 0.06f);
  KVGfxVertexList* marker = Diamond(5, 0xFF405080);
  KVGfxVertexList* ship = Diamond(18, 0xFFE0F0FF);
  KVGfxVertexList* spark = Diamond(4, 0xFFFFFFFF);
  for (Particle& p : sParticles) p.age = p.life = 0;

  KVVec2 position = {0, 0}, heading = {1, 0};
  KVVec2 camera = {0, 0};
  float time = 0;
  while (KVSysDoesWindowExist() && !KVInputCheckTriggered(KV_VK_ESCAPE)) {
    KVSysFrameStart();
    KVInputUpdate();
    const float dt = (float)KVFrameRateControllerGetFrameTime();
    time += dt;

    // Steering: the keys when held, else the figure of eight.
    KVVec2 velocity;
    const int sx = KVInputCheckCurr(KV_VK_RIGHT) - KVInputCheckCurr(KV_VK_LEFT);
    const int sy = KVInputCheckCurr(KV_VK_UP) - KVInputCheckCurr(KV_VK_DOWN);
    if (sx || sy) {
      KVVec2Set(&velocity, 300.0f * (float)sx, 300.0f * (float)sy);
    } else {
      KVVec2Set(&velocity, 600 * std::cos(time * 0.8f), 400 * std::cos(time * 1.6f));
    }
    KVVec2ScaleAdd(&position, &velocity, &position, dt);
    if (KVVec2SquareLength(&velocity) > 1) KVVec2Normalize(&heading, &velocity);

    // The camera closes a share of its distance every second, whatever the frame rate.
    KVVec2Lerp(&camera, &camera, &position, 1.0f - std::pow(0.05f, dt));
    KVGfxSetCamPosition(camera.x, camera.y);

    // Exhaust: a few particles a frame behind the ship, thrown backwards with some spread.
    for (int i = 0; i < 4; ++i) {
      KVVec2 back, side, v;
      KVVec2Scale(&back, &heading, -(120 + 80 * KVRandFloat()));
      KVVec2Set(&side, -heading.y, heading.x);
      KVVec2ScaleAdd(&v, &side, &back, 60 * (KVRandFloat() - 0.5f));
      KVVec2 at;
      KVVec2ScaleAdd(&at, &heading, &position, -14);
      Emit(at, v);
    }
    for (Particle& p : sParticles) {
      if (p.age >= p.life) continue;
      p.age += dt;
      KVVec2ScaleAdd(&p.position, &p.velocity, &p.position, dt);
    }

    KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
    KVGfxSetBlendMode(KV_BLEND_ALPHA);
    KVGfxSetTintColor(1, 1, 1, 1);
    KVGfxSetTransparency(1);
    // The markers in view only: the window's edges in world units, as the camera sees them.
    const float left = std::floor(KVGfxGetWinMinX() / 80) * 80;
    const float bottom = std::floor(KVGfxGetWinMinY() / 80) * 80;
    for (float y = bottom; y <= KVGfxGetWinMaxY() + 80; y += 80)
      for (float x = left; x <= KVGfxGetWinMaxX() + 80; x += 80) {
        KVGfxSetPosition(x, y);
        KVGfxMeshDraw(marker, KV_MESH_TRIANGLES);
      }
    // Particles are added to what is under them, from yellow to red as they age.
    KVGfxSetBlendMode(KV_BLEND_ADD);
    for (const Particle& p : sParticles) {
      if (p.age >= p.life) continue;
      const float t = p.age / p.life;
      KVGfxSetTintColor(1.0f, 0.9f - 0.7f * t, 0.3f - 0.3f * t, 1);
      KVGfxSetTransparency(1.0f - t);
      KVGfxSetPosition(p.position.x, p.position.y);
      KVGfxMeshDraw(spark, KV_MESH_TRIANGLES);
    }
    KVGfxSetBlendMode(KV_BLEND_ALPHA);
    KVGfxSetTintColor(1, 1, 1, 1);
    KVGfxSetTransparency(1);
    KVGfxSetPosition(position.x, position.y);
    KVGfxMeshDraw(ship, KV_MESH_TRIANGLES);
    KVSysFrameEnd();
  }
  KVGfxMeshFree(spark);
  KVGfxMeshFree(ship);
  KVGfxMeshFree(marker);
  KVSysExit();
}
