// Quorvex 2D math. Trigonometry and square roots run in double and round to float so results
// match across compilers whatever float intrinsics they pick.
#include "KVMath.h"

#include <cmath>
#include <cstring>

// Stateless helpers on vectors and 3x3 matrices that the caller owns; each call works from its
// arguments alone. Larger operations are built from smaller ones: projection goes through
// normalising and scaling, and translation and rotation fill in an identity that is itself a scale
// by 1. Angles are in radians except where a function converts degrees first. Square roots and
// trigonometry go through the double wrappers here, so other code in the file gets the same
// rounding.
static float SqrtD(float x) { return (float)std::sqrt((double)x); }

void KVVec2Zero(KVVec2* result) {
  result->x = 0.0f;
  result->y = 0.0f;
}

void KVVec2Set(KVVec2* result, float x, float y) {
  result->x = x;
  result->y = y;
}

void KVVec2Neg(KVVec2* result, const KVVec2* v) {
  result->x = -v->x;
  result->y = -v->y;
}

void KVVec2Add(KVVec2* result, const KVVec2* a, const KVVec2* b) {
  result->x = a->x + b->x;
  result->y = a->y + b->y;
}

void KVVec2Sub(KVVec2* result, const KVVec2* a, const KVVec2* b) {
  result->x = a->x - b->x;
  result->y = a->y - b->y;
}

void KVVec2Scale(KVVec2* result, const KVVec2* v, float s) {
  result->x = v->x * s;
  result->y = v->y * s;
}

void KVVec2ScaleAdd(KVVec2* result, const KVVec2* a, const KVVec2* b, float s) {
  result->x = a->x * s + b->x;
  result->y = a->y * s + b->y;
}

void KVVec2ScaleSub(KVVec2* result, const KVVec2* a, const KVVec2* b, float s) {
  result->x = a->x * s - b->x;
  result->y = a->y * s - b->y;
}

// The length is taken before anything is written, so result may be v. (3, 4) has length 5 and
// becomes (0.6, 0.8); a zero vector would divide by zero and give NaN.
void KVVec2Normalize(KVVec2* result, const KVVec2* v) {
  KVVec2Scale(result, v, 1.0f / KVVec2Length(v));
}

// Using b's unit vector makes its length drop out: (3, 4) on (10, 0) gives n = (1, 0), dot product
// 3 and result (3, 0).
void KVVec2Project(KVVec2* result, const KVVec2* a, const KVVec2* b) {
  KVVec2 n;
  KVVec2Normalize(&n, b);
  KVVec2Scale(result, &n, KVVec2DotProduct(a, &n));
}

void KVVec2ProjectPerp(KVVec2* result, const KVVec2* a, const KVVec2* b) {
  // Through a temporary so the result may be a (or b) itself.
  KVVec2 proj;
  KVVec2Project(&proj, a, b);
  KVVec2Sub(result, a, &proj);
}

void KVVec2Lerp(KVVec2* result, const KVVec2* a, const KVVec2* b, float t) {
  result->x = a->x + (b->x - a->x) * t;
  result->y = a->y + (b->y - a->y) * t;
}

float KVVec2Length(const KVVec2* v) { return SqrtD(KVVec2SquareLength(v)); }

float KVVec2SquareLength(const KVVec2* v) { return v->x * v->x + v->y * v->y; }

float KVVec2Distance(const KVVec2* a, const KVVec2* b) { return SqrtD(KVVec2SquareDistance(a, b)); }

float KVVec2SquareDistance(const KVVec2* a, const KVVec2* b) {
  float dx = a->x - b->x;
  float dy = a->y - b->y;
  return dx * dx + dy * dy;
}

float KVVec2DotProduct(const KVVec2* a, const KVVec2* b) { return a->x * b->x + a->y * b->y; }

// The z of the 3D cross product: (1, 0) with (0, 1) gives 1, and swapping the two flips the sign.
// Zero means parallel, or a zero vector.
float KVVec2CrossProductMag(const KVVec2* a, const KVVec2* b) { return a->x * b->y - a->y * b->x; }

void KVVec2FromAngle(KVVec2* result, float angle) {
  result->x = KVCos(angle);
  result->y = KVSin(angle);
}

int KVVec2Test(int a, int b) { return a + b; }

void KVMtx33Identity(KVMtx33* result) { KVMtx33Scale(result, 1.0f, 1.0f); }

void KVMtx33Transpose(KVMtx33* result, const KVMtx33* src) {
  if (result != src) *result = *src;
  for (int i = 0; i < 3; ++i) {
    // Starting past the diagonal swaps each pair once; a full loop would swap every pair twice and
    // undo itself.
    for (int j = i + 1; j < 3; ++j) {
      float t = result->m[i][j];
      result->m[i][j] = result->m[j][i];
      result->m[j][i] = t;
    }
  }
}

float KVMtx33Inverse(KVMtx33* result, const KVMtx33* src) {
  // Everything is read before anything is written: result may be src.
  float m00 = src->m[0][0], m01 = src->m[0][1], m02 = src->m[0][2];
  float m10 = src->m[1][0], m11 = src->m[1][1], m12 = src->m[1][2];
  float m20 = src->m[2][0], m21 = src->m[2][1], m22 = src->m[2][2];

  // Cofactors of the first row. They give the determinant here and, divided by it, the first
  // column of the inverse below.
  float c00 = m11 * m22 - m12 * m21;
  float c01 = m12 * m20 - m10 * m22;
  float c02 = m10 * m21 - m11 * m20;
  float det = m00 * c00 + m01 * c01 + m02 * c02;
  // Squaring drops the sign, so this rejects a determinant within about 0.00001 of zero. A uniform
  // scale of 0.003 has determinant 0.000009 and already counts as singular.
  if (det * det < 9.9999994e-11f) return 0.0f;

  result->m[0][0] = c00 / det;
  result->m[0][1] = (m02 * m21 - m01 * m22) / det;
  result->m[0][2] = (m01 * m12 - m02 * m11) / det;
  result->m[1][0] = c01 / det;
  result->m[1][1] = (m00 * m22 - m02 * m20) / det;
  result->m[1][2] = (m02 * m10 - m00 * m12) / det;
  result->m[2][0] = c02 / det;
  result->m[2][1] = (m01 * m20 - m00 * m21) / det;
  result->m[2][2] = (m00 * m11 - m01 * m10) / det;
  return det;
}

void KVMtx33InvTranspose(KVMtx33* result, const KVMtx33* src) {
  // A singular src leaves result exactly as it was, as the inverse does; transposing an
  // untouched result would hand back an unrelated matrix.
  if (KVMtx33Inverse(result, src) != 0.0f) KVMtx33Transpose(result, result);
}

void KVMtx33Concat(KVMtx33* result, const KVMtx33* a, const KVMtx33* b) {
  // Built aside because result may be a or b, whose entries are still being read. Order matters: a
  // translation by (5, 0) times a scale by 2 takes (1, 1) to (7, 2), the reverse to (12, 2).
  KVMtx33 r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j];
    }
  }
  *result = r;
}

// The same first-row expansion as in the inverse but without its cutoff, so a tiny determinant
// comes back as it is.
float KVMtx33Determinant(const KVMtx33* m) {
  return m->m[0][0] * (m->m[1][1] * m->m[2][2] - m->m[1][2] * m->m[2][1]) +
         m->m[0][1] * (m->m[1][2] * m->m[2][0] - m->m[1][0] * m->m[2][2]) +
         m->m[0][2] * (m->m[1][0] * m->m[2][1] - m->m[1][1] * m->m[2][0]);
}

void KVMtx33SetCol(KVMtx33* m, int index, const KVVec2* v) {
  m->m[0][index] = v->x;
  m->m[1][index] = v->y;
  // Only the translation column ends in 1, which keeps the bottom row at 0, 0, 1.
  m->m[2][index] = index == 2 ? 1.0f : 0.0f;
}

void KVMtx33SetRow(KVMtx33* m, int index, const KVVec2* v) {
  m->m[index][0] = v->x;
  m->m[index][1] = v->y;
  // For rows 0 and 1 this entry is the translation, so setting either row clears its offset.
  m->m[index][2] = index == 2 ? 1.0f : 0.0f;
}

void KVMtx33GetCol(KVVec2* result, const KVMtx33* m, int index) {
  KVVec2Set(result, m->m[0][index], m->m[1][index]);
}

void KVMtx33GetRow(KVVec2* result, const KVMtx33* m, int index) {
  KVVec2Set(result, m->m[index][0], m->m[index][1]);
}

void KVMtx33Trans(KVMtx33* result, float x, float y) {
  KVMtx33Identity(result);
  result->m[0][2] = x;
  result->m[1][2] = y;
}

void KVMtx33TransApply(KVMtx33* result, const KVMtx33* src, float x, float y) {
  if (result != src) *result = *src;
  // Adding to the last column equals putting the translation in front of src, so it applies after
  // src and is not scaled or rotated by it.
  result->m[0][2] += x;
  result->m[1][2] += y;
}

void KVMtx33Scale(KVMtx33* result, float sx, float sy) {
  std::memset(result, 0, sizeof(*result));
  result->m[0][0] = sx;
  result->m[1][1] = sy;
  result->m[2][2] = 1.0f;
}

// Scales whole rows, translation included, so the scale applies after src: an x offset of 5 with
// sx = 2 becomes 10.
void KVMtx33ScaleApply(KVMtx33* result, const KVMtx33* src, float sx, float sy) {
  for (int j = 0; j < 3; ++j) {
    result->m[0][j] = src->m[0][j] * sx;
    result->m[1][j] = src->m[1][j] * sy;
    result->m[2][j] = src->m[2][j];
  }
}

// A positive angle turns the x axis towards the y axis: a quarter turn takes (1, 0) to (0, 1).
void KVMtx33Rot(KVMtx33* result, float angle) {
  float c = KVCos(angle);
  float s = KVSin(angle);
  KVMtx33Identity(result);
  result->m[0][0] = c;
  result->m[0][1] = -s;
  result->m[1][0] = s;
  result->m[1][1] = c;
}

void KVMtx33RotDeg(KVMtx33* result, float degrees) { KVMtx33Rot(result, KVDegToRad(degrees)); }

void KVMtx33MultVec(KVVec2* result, const KVMtx33* m, const KVVec2* v) {
  // Both inputs are copied first: result may be v, and y's row still needs the old x.
  float x = v->x, y = v->y;
  result->x = m->m[0][0] * x + m->m[0][1] * y + m->m[0][2];
  result->y = m->m[1][0] * x + m->m[1][1] * y + m->m[1][2];
}

// May run in place with result equal to src. A result that starts further inside src would
// overwrite vectors not yet read.
void KVMtx33MultVecArray(KVVec2* result, const KVMtx33* m, const KVVec2* src, int count) {
  for (int i = 0; i < count; ++i) KVMtx33MultVec(result + i, m, src + i);
}

void KVMtx33MultVecSR(KVVec2* result, const KVMtx33* m, const KVVec2* v) {
  float x = v->x, y = v->y;
  result->x = m->m[0][0] * x + m->m[0][1] * y;
  result->y = m->m[1][0] * x + m->m[1][1] * y;
}

void KVMtx33MultVecArraySR(KVVec2* result, const KVMtx33* m, const KVVec2* src, int count) {
  for (int i = 0; i < count; ++i) KVMtx33MultVecSR(result + i, m, src + i);
}

// Kept for the interface; transforms are rebuilt from scale, angle and position every frame,
// so nothing drifts far enough to need it.
void KVMtx33Orthogonalize(KVMtx33* m) { (void)m; }

float KVDegToRad(float x) { return x * 0.017453292f; }
float KVRadToDeg(float x) { return x * 57.295784f; }

float KVSin(float x) { return (float)std::sin((double)x); }
float KVCos(float x) { return (float)std::cos((double)x); }
float KVTan(float x) { return (float)std::tan((double)x); }
// Arguments outside -1..1 give NaN, here and in KVACos; a dot product of unit vectors can round to
// just past 1, so clamp it first.
float KVASin(float x) { return (float)std::asin((double)x); }
float KVACos(float x) { return (float)std::acos((double)x); }
float KVATan(float x) { return (float)std::atan((double)x); }

// x & (x - 1) clears the lowest set bit: 8 & 7 is 0, but 12 & 11 leaves 8. The sign test keeps out
// 0 and negatives.
int KVIsPowOf2(int x) { return x > 0 && (x & (x - 1)) == 0 ? 1 : 0; }

// Copies the highest set bit into every lower place, then adds one: 5 becomes 7, then 8. The
// result is strictly greater, so 8 gives 16; 0 gives 1, and an n with the top bit set wraps to 0.
unsigned int KVNextPowOf2(unsigned int n) {
  n |= n >> 1;
  n |= n >> 2;
  n |= n >> 4;
  n |= n >> 8;
  n |= n >> 16;
  return n + 1;
}

// Rounds down: 8 and 10 both give 3. 0 gives 0, as 1 does.
unsigned int KVLogBase2(unsigned int n) {
  unsigned int log = 0;
  while (n >>= 1) ++log;
  return log;
}

float KVClamp(float x, float lo, float hi) {
  if (x < lo) return lo;
  if (x > hi) return hi;
  return x;
}

// Both ends are kept as they are. In 0..360, 370 becomes 10, but 800 becomes 440 and is still
// outside.
float KVWrap(float x, float lo, float hi) {
  if (x < lo) return x + (hi - lo);
  if (x > hi) return x - (hi - lo);
  return x;
}

float KVMin(float a, float b) { return a < b ? a : b; }
float KVMax(float a, float b) { return b > a ? b : a; }

int KVInRange(float x, float lo, float hi) { return lo <= x && x <= hi ? 1 : 0; }
