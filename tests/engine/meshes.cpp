// Building meshes from the pending vertex list, their GPU buffers, and drawing them.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "GfxTest.h"

using namespace gfxtest;

namespace {

// Reads floats back from the start of a GPU buffer. The vector starts at zero and is sized before
// the read, so the buffer must hold at least that many floats. A count of 0 skips the GL read and
// returns an empty vector. Afterwards no array buffer is bound, whatever was bound before.
std::vector<float> BufferContents(GLuint buffer, int floats) {
  std::vector<float> data((size_t)floats);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (floats > 0) glGetBufferSubData(GL_ARRAY_BUFFER, 0, floats * sizeof(float), data.data());
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return data;
}

GLint BufferSize(GLuint buffer) {
  // Starts at -1 so that a query that fails cannot pass for an empty buffer, whose size is 0.
  GLint size = -1;
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return size;
}

class MeshTest : public GfxTest {};

// A packed colour and the floats it must unpack to. Alpha sits in the top byte, then red, green
// and blue, each divided by 255: 0x80FF0000 gives alpha 128 / 255 and red 1.
struct UnpackCase {
  uint32_t color;
  float r, g, b, a;
};

TEST_F(MeshTest, BuffersHoldPositionsUnpackedColoursAndCoordinatesInOrder) {
  const UnpackCase cases[] = {
      {0xFFFFFFFFu, 1, 1, 1, 1},
      {0x80FF0000u, 1, 0, 0, 128 / 255.0f},
      {0x00000000u, 0, 0, 0, 0},
      {0x12345678u, 0x34 / 255.0f, 0x56 / 255.0f, 0x78 / 255.0f, 0x12 / 255.0f},
  };
  // One triangle per colour, through both ways of adding vertices.
  float x = 0.0f;
  for (const UnpackCase& c : cases) {
    // Vertex k of triangle t lands at x = 10t + 2k, y = 1 + 2k, so a vertex stored out of order
    // shows by its position. Triangle 2, vertex 1 is at (22, 3).
    KVGfxTriAdd(x, 1, c.color, 0.1f, 0.2f, x + 2, 3, c.color, 0.3f, 0.4f, x + 4, 5, c.color, 0.5f,
                0.6f);
    x += 10.0f;
  }
  // The lone vertex brings the count to 13, which is no multiple of three, so the mesh must keep a
  // vertex that completes no triangle.
  KVGfxVertexAdd(-7.5f, 8.25f, 0xFF0000FFu, 0.75f, 1.5f);
  const int count = 4 * 3 + 1;
  ASSERT_EQ(KVGfxGetPendingVertexCount(), count);

  KVGfxVertexList* mesh = KVGfxMeshEnd();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertexCount, (uint32_t)count);
  EXPECT_EQ(KVGfxGetPendingVertexCount(), 0);
  // A vertex takes three floats of position, four of colour and two of coordinates, in separate
  // buffers. With 13 vertices that makes 156, 208 and 104 bytes.
  EXPECT_EQ(BufferSize(mesh->buffers[0]), (GLint)(count * 3 * sizeof(float)));
  EXPECT_EQ(BufferSize(mesh->buffers[1]), (GLint)(count * 4 * sizeof(float)));
  EXPECT_EQ(BufferSize(mesh->buffers[2]), (GLint)(count * 2 * sizeof(float)));

  const std::vector<float> positions = BufferContents(mesh->buffers[0], count * 3);
  const std::vector<float> colors = BufferContents(mesh->buffers[1], count * 4);
  const std::vector<float> coordinates = BufferContents(mesh->buffers[2], count * 2);
  for (int t = 0; t < 4; ++t) {
    const UnpackCase& c = cases[t];
    for (int k = 0; k < 3; ++k) {
      const int v = t * 3 + k;
      SCOPED_TRACE(testing::Message() << "vertex " << v << " colour " << std::hex << c.color);
      // Positions are small whole numbers, exact in a float, so they are compared exactly. Colours
      // and coordinates below come from divisions and sums that may round differently from the
      // stored values, hence the tolerant comparison.
      EXPECT_EQ(positions[v * 3 + 0], t * 10.0f + k * 2.0f);
      EXPECT_EQ(positions[v * 3 + 1], 1.0f + k * 2.0f);
      EXPECT_EQ(positions[v * 3 + 2], 0.0f);
      EXPECT_FLOAT_EQ(colors[v * 4 + 0], c.r);
      EXPECT_FLOAT_EQ(colors[v * 4 + 1], c.g);
      EXPECT_FLOAT_EQ(colors[v * 4 + 2], c.b);
      EXPECT_FLOAT_EQ(colors[v * 4 + 3], c.a);
      EXPECT_FLOAT_EQ(coordinates[v * 2 + 0], 0.1f + k * 0.2f);
      EXPECT_FLOAT_EQ(coordinates[v * 2 + 1], 0.2f + k * 0.2f);
    }
  }
  const int last = count - 1;
  EXPECT_EQ(positions[last * 3 + 0], -7.5f);
  EXPECT_EQ(positions[last * 3 + 1], 8.25f);
  EXPECT_EQ(positions[last * 3 + 2], 0.0f);
  EXPECT_EQ(colors[last * 4 + 2], 1.0f);
  EXPECT_EQ(colors[last * 4 + 0], 0.0f);
  EXPECT_EQ(coordinates[last * 2 + 0], 0.75f);
  EXPECT_EQ(coordinates[last * 2 + 1], 1.5f);
  KVGfxMeshFree(mesh);
}

TEST_F(MeshTest, OnlyMeshEndAndResetEmptyThePendingList) {
  KVGfxMeshStart();
  KVGfxVertexAdd(0, 0, 0, 0, 0);
  // A second start with a vertex pending must keep it: starting a mesh does not clear the list, so
  // leftovers go into the next mesh unless a reset or an end comes first.
  KVGfxMeshStart();
  EXPECT_EQ(KVGfxGetPendingVertexCount(), 1);
  KVGfxReset();
  EXPECT_EQ(KVGfxGetPendingVertexCount(), 0);

  // Two meshes in a row share nothing: the second starts from an empty list.
  KVGfxVertexList* first = UnitQuad(0xFFFFFFFFu);
  // The first vertex has x = 7, a value the unit quad does not use. Had the quad's six vertices
  // stayed pending, the second mesh would count nine and begin with one of theirs.
  KVGfxTriAdd(7, 7, 0, 0, 0, 8, 8, 0, 0, 0, 9, 9, 0, 0, 0);
  KVGfxVertexList* second = KVGfxMeshEnd();
  EXPECT_EQ(first->vertexCount, 6u);
  EXPECT_EQ(second->vertexCount, 3u);
  EXPECT_EQ(BufferContents(second->buffers[0], 1)[0], 7.0f);
  KVGfxMeshFree(first);
  KVGfxMeshFree(second);
}

TEST_F(MeshTest, EmptyMeshHasNoVerticesAndDrawsNothing) {
  KVGfxVertexList* mesh = KVGfxMeshEnd();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertexCount, 0u);
  // An empty mesh still owns three real buffer names, so drawing and freeing it need no special
  // case in the caller.
  for (int i = 0; i < 3; ++i) EXPECT_NE(mesh->buffers[i], 0u) << i;
  for (int mode : {KV_RENDER_MODE_COLOR, KV_RENDER_MODE_TEXTURE}) {
    KVGfxSetRenderMode(mode);
    DrawScaled(mesh, 0, 0, 100, 100);
  }
  EXPECT_EQ(LitPixels(0, 0, 1280, 720), 0);
  KVGfxMeshFree(mesh);
}

// One attempt to add to a list that already holds a given number of vertices, and the count
// expected afterwards. A refused addition leaves the count as it was.
struct CapacityCase {
  const char* name;
  int before;     // vertices already pending
  bool triangle;  // add a triangle, else one vertex
  int after;
};

TEST_F(MeshTest, AFullListRefusesVerticesAndKeepsItsOwn) {
  const int capacity = KV_PENDING_VERTEX_CAPACITY;
  const CapacityCase cases[] = {
      {"last vertex fits", capacity - 1, false, capacity},
      {"vertex beyond", capacity, false, capacity},
      {"last triangle fits", capacity - 3, true, capacity},
      {"triangle straddling the end is refused whole", capacity - 2, true, capacity - 2},
      {"triangle beyond", capacity, true, capacity},
  };
  for (const CapacityCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Adding past the end does not empty the list, so without this reset the vertices of one case
    // would count towards the next.
    KVGfxReset();
    for (int i = 0; i < c.before; ++i) KVGfxVertexAdd((float)i, 0, 0xFFFFFFFFu, 0, 0);
    if (c.triangle) {
      // A triangle needs three free places. With two left it is refused as a whole and the count
      // stays at capacity - 2, which keeps later triangles aligned in threes.
      KVGfxTriAdd(-1, -1, 0, 0, 0, -2, -2, 0, 0, 0, -3, -3, 0, 0, 0);
    } else {
      KVGfxVertexAdd(-1, -1, 0, 0, 0);
    }
    EXPECT_EQ(KVGfxGetPendingVertexCount(), c.after);
  }

  // A full list still makes a whole, intact mesh.
  KVGfxReset();
  // Each x is the vertex's index, and ten vertices too many are offered. If one of them had
  // overwritten an entry, the first or last x checked below could differ from its index.
  for (int i = 0; i < capacity + 10; ++i) KVGfxVertexAdd((float)i, 1, 0xFFFFFFFFu, 0, 0);
  KVGfxVertexList* mesh = KVGfxMeshEnd();
  EXPECT_EQ(mesh->vertexCount, (uint32_t)capacity);
  const std::vector<float> positions = BufferContents(mesh->buffers[0], capacity * 3);
  EXPECT_EQ(positions[0], 0.0f);
  EXPECT_EQ(positions[(capacity - 1) * 3], (float)(capacity - 1));
  KVGfxMeshFree(mesh);
}

TEST_F(MeshTest, InvalidDrawModeIsReportedAndDrawsNothing) {
  KVGfxVertexList* quad = UnitQuad(0xFFFFFFFFu);
  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  // The mode is reported as an unsigned number: the last one must read 4294967295, not -1. Output
  // is captured anew for each mode, so one message per draw is expected.
  for (unsigned int mode : {4u, 17u, 0xFFFFFFFFu}) {
    testing::internal::CaptureStdout();
    DrawScaled(quad, 0, 0, 100, 100, mode);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Mesh Draw Mode " + std::to_string(mode) + " is invalid!\n");
  }
  EXPECT_EQ(LitPixels(0, 0, 1280, 720), 0);
  KVGfxMeshFree(quad);
}

TEST_F(MeshTest, DrawingWithoutAProgramDrawsNothingAndLeavesNoError) {
  KVGfxVertexList* quad = UnitQuad(0xFFFFFFFFu);
  // Without this precondition the test would prove nothing, since a program left active could draw
  // the quad.
  ASSERT_EQ(KVGfxGetRenderMode(), KV_RENDER_MODE_NONE);
  DrawScaled(quad, 0, 0, 100, 100);
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
  EXPECT_EQ(LitPixels(0, 0, 1280, 720), 0);
  KVGfxMeshFree(quad);
}

TEST_F(MeshTest, ColourProgramUsesVertexColoursTextureProgramItsCoordinates) {
  // Left half red vertices, right half green; the texture is blue on the left, white on the right.
  const uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u;
  // Scaled to 200 x 100, the quad covers columns 540 to 739. Colour runs from red to green across
  // it, so the probe at column 542 is about 1% along: red near 252, green near 3. The limits of
  // 240 and 15 leave room for rounding.
  KVGfxTriAdd(-0.5f, 0.5f, red, 0, 0, -0.5f, -0.5f, red, 0, 1, 0.5f, -0.5f, green, 1, 1);
  KVGfxTriAdd(-0.5f, 0.5f, red, 0, 0, 0.5f, -0.5f, green, 1, 1, 0.5f, 0.5f, green, 1, 0);
  KVGfxVertexList* quad = KVGfxMeshEnd();
  const unsigned char pixels[] = {0, 0, 255, 255, 255, 255, 255, 255};
  KVGfxTexture* texture = KVGfxTextureLoadFromMemory(pixels, 2, 1);

  KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
  DrawScaled(quad, 0, 0, 200, 100);
  const Rgb colourLeft = Pixel(542, 360), colourRight = Pixel(737, 360);
  EXPECT_GT(colourLeft.r, 240);
  EXPECT_LT(colourLeft.g, 15);
  EXPECT_GT(colourRight.g, 240);
  EXPECT_LT(colourRight.r, 15);

  KVGfxStart();
  KVGfxSetRenderMode(KV_RENDER_MODE_TEXTURE);
  KVGfxTextureSet(texture, 0, 0);
  DrawScaled(quad, 0, 0, 200, 100);
  // The vertices are red and green at these two probes, so a texture program that multiplied by
  // vertex colour would give black and green here instead of blue and white.
  EXPECT_TRUE(Near(Pixel(542, 360), {0, 0, 255})) << Pixel(542, 360);
  EXPECT_TRUE(Near(Pixel(737, 360), {255, 255, 255})) << Pixel(737, 360);

  KVGfxTextureUnload(texture);
  KVGfxMeshFree(quad);
}

struct PrimitiveCase {
  unsigned int mode;
  // Whether each probe is lit: 1 yes, 0 no, -1 either (fill rules decide pixels on an edge).
  int firstEdge, secondEdge, inside, corner;
};

TEST_F(MeshTest, DrawModesPickThePrimitive) {
  // A right triangle through pixel centres: corner at (-100.5, -100.5), legs along +x and +y.
  // The first edge runs along the bottom, the second is the hypotenuse x + y = -1.
  KVGfxVertexAdd(-100.5f, -100.5f, 0xFFFFFFFFu, 0, 0);
  // A world point (x, y) falls at window (640 + x, 360 - y). The corner therefore lands at (539.5,
  // 460.5), the centre of pixel (539, 460), and the edges pass through the centres of the pixels
  // probed below.
  KVGfxVertexAdd(99.5f, -100.5f, 0xFFFFFFFFu, 0, 0);
  KVGfxVertexAdd(-100.5f, 99.5f, 0xFFFFFFFFu, 0, 0);
  KVGfxVertexList* mesh = KVGfxMeshEnd();
  // Three vertices make one whole pair for lines, so the third is ignored and the first edge alone
  // is drawn. A line strip adds the hypotenuse but does not close back to the corner.
  const PrimitiveCase cases[] = {
      {KV_MESH_POINTS, 0, 0, 0, 1},
      {KV_MESH_LINES, 1, 0, 0, 1},
      {KV_MESH_LINE_STRIP, 1, 1, 0, 1},
      {KV_MESH_TRIANGLES, -1, -1, 1, -1},
  };
  struct Probe {
    const char* name;
    int x, y;
    // Points to the field of PrimitiveCase that holds this probe's expectation, so one loop can
    // check the four probes against any mode.
    int PrimitiveCase::*expected;
  };
  const Probe probes[] = {
      {"bottom edge", 640, 460, &PrimitiveCase::firstEdge},
      {"hypotenuse", 639, 360, &PrimitiveCase::secondEdge},
      {"inside", 590, 410, &PrimitiveCase::inside},
      {"corner vertex", 539, 460, &PrimitiveCase::corner},
  };
  for (const PrimitiveCase& c : cases) {
    SCOPED_TRACE(c.mode);
    KVGfxStart();
    // Going through no mode first makes the next call a real change of mode; from the second round
    // on it would otherwise repeat the mode already set.
    KVGfxSetRenderMode(KV_RENDER_MODE_NONE);
    KVGfxSetRenderMode(KV_RENDER_MODE_COLOR);
    KVGfxSetPosition(0, 0);
    KVGfxMeshDraw(mesh, c.mode);
    for (const Probe& p : probes) {
      const int expected = c.*p.expected;
      if (expected >= 0) {
        EXPECT_EQ(Pixel(p.x, p.y).r > 128, expected == 1) << p.name;
      }
    }
  }
  KVGfxMeshFree(mesh);
}

TEST_F(MeshTest, FreeDeletesTheBuffers) {
  KVGfxVertexList* mesh = UnitQuad(0xFFFFFFFFu);
  // The names are copied first because the mesh record must not be read once it has been freed.
  const GLuint buffers[3] = {mesh->buffers[0], mesh->buffers[1], mesh->buffers[2]};
  for (GLuint b : buffers) EXPECT_TRUE(glIsBuffer(b));
  KVGfxMeshFree(mesh);
  for (GLuint b : buffers) EXPECT_FALSE(glIsBuffer(b));
  KVGfxMeshFree(nullptr);

  // The record lives on the stack and the initializer gives it an array of three zero names. The
  // array is released with free directly, as there is no heap record to release with it.
  KVGfxVertexList record = {nullptr, 5};
  KVGfxTriListInitialize(&record);
  ASSERT_NE(record.buffers, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(record.buffers[i], 0u);
  free(record.buffers);
}

}  // namespace

// Drawing around or within a box leaves out pixels only where the caller says the picture is
// clear. Here it is not clear anywhere, so the pixels left out show black: the quad, 200 x 200
// at the window's centre, is probed left, right, top, bottom and at its centre.
struct LeaveOutCase {
  const char* name;
  bool around;  // KVGfxMeshDrawAround, else KVGfxMeshDrawWithin
  // In the quad's own units, where it spans -0.5 to 0.5. At a scale of 200, the box from -0.25 to
  // 0.25 covers window columns and rows within 50 pixels of the centre.
  float minX, minY, maxX, maxY;
  float turn;  // radians
  bool reference;
  int blend;
  int lit[5];  // left, right, top, bottom, centre: 1 lit, 0 black, -1 either
};

TEST_F(MeshTest, DrawingAroundOrWithinABoxLeavesOutOnlyWhatItMay) {
  const LeaveOutCase cases[] = {
      {"around the middle", true, -0.25f, -0.25f, 0.25f, 0.25f, 0.0f, false, KV_BLEND_ALPHA,
       {1, 1, 1, 1, 0}},
      {"around, turned: drawn whole", true, -0.25f, -0.25f, 0.25f, 0.25f, 0.3f, false,
       KV_BLEND_ALPHA, {1, 1, 1, 1, 1}},
      {"around, reference path: drawn whole", true, -0.25f, -0.25f, 0.25f, 0.25f, 0.0f, true,
       KV_BLEND_ALPHA, {1, 1, 1, 1, 1}},
      {"around, unblended: drawn whole", true, -0.25f, -0.25f, 0.25f, 0.25f, 0.0f, false,
       KV_BLEND_NONE, {1, 1, 1, 1, 1}},
      {"within the right half", false, 0.0f, -0.5f, 0.5f, 0.5f, 0.0f, false, KV_BLEND_ALPHA,
       {0, 1, -1, -1, -1}},
      {"within the right half, turned a quarter", false, 0.0f, -0.5f, 0.5f, 0.5f, 1.5707964f,
       false, KV_BLEND_ALPHA, {-1, -1, 1, 0, -1}},
      {"within a box beyond the window", false, 5.0f, -0.5f, 6.0f, 0.5f, 0.0f, false,
       KV_BLEND_ALPHA, {0, 0, 0, 0, 0}},
      {"within, reference path: drawn whole", false, 0.0f, -0.5f, 0.5f, 0.5f, 0.0f, true,
       KV_BLEND_ALPHA, {1, 1, 1, 1, 1}},
  };
  KVGfxVertexList* quad = UnitQuad(0xFFFFFFFFu);
  // White, not opaque: blended wherever it is drawn.
  const unsigned char pixels[] = {255, 255, 255, 200, 255, 255, 255, 200,
                                  255, 255, 255, 200, 255, 255, 255, 200};
  KVGfxTexture* texture = KVGfxTextureLoadFromMemory(pixels, 2, 2);
  // The outer four probes lie five pixels inside the quad's edges, well clear of the middle box,
  // which reaches 50 of the quad's 100 pixels from the centre.
  const int probes[5][2] = {{545, 360}, {735, 360}, {640, 265}, {640, 455}, {640, 360}};
  for (const LeaveOutCase& c : cases) {
    SCOPED_TRACE(c.name);
    KVGfxSetReferencePath(c.reference);
    KVGfxStart();
    KVGfxSetRenderMode(KV_RENDER_MODE_TEXTURE);
    KVGfxSetBlendMode(c.blend);
    KVGfxTextureSet(texture, 0, 0);
    // Scale and turn in one matrix. A quarter turn sends (x, y) to (-200y, 200x), so the right
    // half of the quad becomes the top half of the picture; left, right and centre then lie on the
    // cut and are not checked.
    const float cs = cosf(c.turn) * 200.0f, sn = sinf(c.turn) * 200.0f;
    const KVMtx33 m = {{{cs, -sn, 0.0f}, {sn, cs, 0.0f}, {0.0f, 0.0f, 1.0f}}};
    KVGfxSetTransform(&m);
    if (c.around) KVGfxMeshDrawAround(quad, KV_MESH_TRIANGLES, c.minX, c.minY, c.maxX, c.maxY);
    else KVGfxMeshDrawWithin(quad, KV_MESH_TRIANGLES, c.minX, c.minY, c.maxX, c.maxY);
    for (int i = 0; i < 5; ++i) {
      if (c.lit[i] < 0) continue;
      const Rgb p = Pixel(probes[i][0], probes[i][1]);
      // White at alpha 200 blends over black to about 200 and stays 255 unblended, so 100
      // separates both from a pixel left out.
      EXPECT_EQ(p.r > 100, c.lit[i] == 1) << "probe " << i << ": " << p;
    }
    // A scissor box left enabled would also clip later draws and clears.
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  }
  KVGfxSetReferencePath(0);
  KVGfxSetBlendMode(KV_BLEND_NONE);
  KVGfxTextureUnload(texture);
  KVGfxMeshFree(quad);
}
