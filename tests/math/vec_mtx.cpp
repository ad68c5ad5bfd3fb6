// 2D vectors, 3x3 matrices and scalar helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "KVMath.h"

namespace {

// Checks the 2D vector, 3x3 matrix and scalar helpers, largely against values worked out by hand.
// The vector and matrix functions write their result through the first pointer, and many tests
// pass an input there as well, because callers may do so and the old values must be read before
// they are overwritten. Matrices act on column vectors with the translation in the third column;
// the SR variants leave it out. kA and kB are copied before an in-place call.
const float kPi = 3.14159265358979f;

// Takes the entries row by row, as a matrix is written on paper, so m[i][j] is row i, column j.
KVMtx33 Mtx(float a, float b, float c, float d, float e, float f, float g, float h, float i) {
  return KVMtx33{{{a, b, c}, {d, e, f}, {g, h, i}}};
}

void ExpectMtxNear(const KVMtx33& expected, const KVMtx33& actual, float tol = 1e-5f) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(expected.m[i][j], actual.m[i][j], tol) << "entry [" << i << "][" << j << "]";
}

void ExpectVecNear(float x, float y, const KVVec2& v, float tol = 1e-5f) {
  EXPECT_NEAR(x, v.x, tol);
  EXPECT_NEAR(y, v.y, tol);
}

// Two matrices whose products differ with the order, so a swapped or half-overwritten
// product shows.
const KVMtx33 kA = Mtx(1, 2, 3, 4, 5, 6, 7, 8, 10);
// The top left entry tells the orders apart: kA * kB gives 1*2 + 2*1 + 3*0 = 4, while kB * kA
// gives 2*1 + 0*4 + 1*7 = 9.
const KVMtx33 kB = Mtx(2, 0, 1, 1, 3, 0, 0, 1, 1);
// kA * kB worked by hand.
const KVMtx33 kAB = Mtx(4, 9, 4, 13, 21, 10, 22, 34, 17);

}  // namespace

TEST(Vec2, NegFlipsSignBitsIncludingZero) {
  KVVec2 v = {0.0f, -3.0f}, r;
  KVVec2Neg(&r, &v);
  // Only the sign bit shows this, since -0 compares equal to 0.
  EXPECT_TRUE(std::signbit(r.x));
  EXPECT_EQ(3.0f, r.y);
}

TEST(Vec2, ArithmeticKeepsOperandOrder) {
  KVVec2 a = {1, 2}, b = {10, 20}, r;
  KVVec2Add(&r, &a, &b);
  ExpectVecNear(11, 22, r);
  KVVec2Sub(&r, &a, &b);
  ExpectVecNear(-9, -18, r);
  KVVec2Scale(&r, &a, 3);
  ExpectVecNear(3, 6, r);
  KVVec2ScaleAdd(&r, &a, &b, 3);  // a * s + b
  ExpectVecNear(13, 26, r);
  KVVec2ScaleSub(&r, &a, &b, 3);  // a * s - b
  ExpectVecNear(-7, -14, r);
  KVVec2Lerp(&r, &a, &b, 0.5f);
  ExpectVecNear(5.5f, 11, r);
  KVVec2Lerp(&r, &a, &b, 2.0f);  // not clamped
  // The result is a + t * (b - a), so t = 2 goes past b: 1 + 2*9 = 19.
  ExpectVecNear(19, 38, r);
  KVVec2Lerp(&r, &a, &b, -1.0f);
  ExpectVecNear(-8, -16, r);

  // Results may overwrite an input.
  KVVec2ScaleAdd(&a, &a, &b, 2);
  ExpectVecNear(12, 24, a);
}

TEST(Vec2, LengthsDistancesAndProducts) {
  KVVec2 a = {3, 4}, b = {0, 0}, x = {1, 0}, y = {0, 1};
  EXPECT_FLOAT_EQ(5, KVVec2Length(&a));
  EXPECT_FLOAT_EQ(25, KVVec2SquareLength(&a));
  EXPECT_FLOAT_EQ(5, KVVec2Distance(&a, &b));
  EXPECT_FLOAT_EQ(25, KVVec2SquareDistance(&b, &a));
  EXPECT_FLOAT_EQ(3, KVVec2DotProduct(&a, &x));
  EXPECT_FLOAT_EQ(1, KVVec2CrossProductMag(&x, &y));
  // The magnitude is signed: it is positive when the second vector lies counter-clockwise from the
  // first, and swapping them flips it.
  EXPECT_FLOAT_EQ(-1, KVVec2CrossProductMag(&y, &x));
  EXPECT_EQ(7, KVVec2Test(3, 4));
}

TEST(Vec2, NormalizeAndFromAngle) {
  KVVec2 v = {3, -4}, r;
  KVVec2Normalize(&r, &v);
  ExpectVecNear(0.6f, -0.8f, r);
  KVVec2Normalize(&v, &v);
  ExpectVecNear(0.6f, -0.8f, v);

  KVVec2FromAngle(&r, kPi / 2);
  ExpectVecNear(0, 1, r);
  KVVec2FromAngle(&r, kPi);
  ExpectVecNear(-1, 0, r);
}

TEST(Vec2, ProjectAndPerpendicular) {
  KVVec2 a = {3, 4}, b = {1, 0}, longB = {0, -7}, r;
  KVVec2Project(&r, &a, &b);
  ExpectVecNear(3, 0, r);
  KVVec2Project(&r, &a, &longB);  // only the direction of b counts
  // The dot product is -28 and the squared length of b is 49, so b is scaled by -4/7, which gives
  // (0, 4).
  ExpectVecNear(0, 4, r);
  KVVec2ProjectPerp(&r, &a, &b);
  ExpectVecNear(0, 4, r);

  // Writing the perpendicular over a itself still subtracts the projection of the original a.
  KVVec2ProjectPerp(&a, &a, &b);
  ExpectVecNear(0, 4, a);
  KVVec2 c = {3, 4}, d = {1, 1};
  // Here the result overwrites b instead. The projection of (3, 4) on (1, 1) is (3.5, 3.5), and
  // what remains is (-0.5, 0.5).
  KVVec2ProjectPerp(&d, &c, &d);
  ExpectVecNear(-0.5f, 0.5f, d);
}

TEST(Mtx33, ConcatIsAThenBAndSurvivesAliasing) {
  KVMtx33 r;
  // The result is the product a * b, so on a column vector b's transform takes effect first and
  // a's second.
  KVMtx33Concat(&r, &kA, &kB);
  ExpectMtxNear(kAB, r);

  KVMtx33 m = kA;
  // The destination is in turn the left operand, the right operand and both. Writing entries
  // straight into it would spoil values that later entries still need.
  KVMtx33Concat(&m, &m, &kB);
  ExpectMtxNear(kAB, m);

  m = kB;
  KVMtx33Concat(&m, &kA, &m);
  ExpectMtxNear(kAB, m);

  m = kA;
  KVMtx33 a2;
  KVMtx33Concat(&a2, &kA, &kA);
  KVMtx33Concat(&m, &m, &m);
  ExpectMtxNear(a2, m);
}

TEST(Mtx33, TransposeInPlaceAndCopy) {
  KVMtx33 expected = Mtx(1, 4, 7, 2, 5, 8, 3, 6, 10);
  KVMtx33 r;
  KVMtx33Transpose(&r, &kA);
  ExpectMtxNear(expected, r);
  KVMtx33 m = kA;
  KVMtx33Transpose(&m, &m);
  ExpectMtxNear(expected, m);
}

TEST(Mtx33, BuildersAndApply) {
  KVMtx33 r;
  KVMtx33Identity(&r);
  ExpectMtxNear(Mtx(1, 0, 0, 0, 1, 0, 0, 0, 1), r);
  KVMtx33Trans(&r, 2, 3);
  ExpectMtxNear(Mtx(1, 0, 2, 0, 1, 3, 0, 0, 1), r);
  KVMtx33Scale(&r, 2, 3);
  ExpectMtxNear(Mtx(2, 0, 0, 0, 3, 0, 0, 0, 1), r);

  // TransApply touches the translation only, in place or into a copy.
  KVMtx33 m = kB;
  KVMtx33TransApply(&m, &m, 2, 3);
  // Just 2 and 3 are added to the third column. A full product with a translation matrix would
  // also change the second column, as kB's bottom row is (0, 1, 1).
  ExpectMtxNear(Mtx(2, 0, 3, 1, 3, 3, 0, 1, 1), m);
  KVMtx33TransApply(&r, &kB, 2, 3);
  ExpectMtxNear(Mtx(2, 0, 3, 1, 3, 3, 0, 1, 1), r);

  // ScaleApply is diag(sx, sy, 1) * src.
  KVMtx33 scale, expected;
  KVMtx33Scale(&scale, 2, -1);
  KVMtx33Concat(&expected, &scale, &kA);
  m = kA;
  // Whole rows are scaled, the third column included: row 0 becomes (2, 4, 6) and row 1 (-4, -5,
  // -6).
  KVMtx33ScaleApply(&m, &m, 2, -1);
  ExpectMtxNear(expected, m);
}

TEST(Mtx33, RotationAndTransformingVectors) {
  KVMtx33 rot, rotDeg;
  KVMtx33Rot(&rot, kPi / 2);
  KVMtx33RotDeg(&rotDeg, 90);
  ExpectMtxNear(rot, rotDeg, 1e-6f);
  ExpectMtxNear(Mtx(0, -1, 0, 1, 0, 0, 0, 0, 1), rot, 1e-6f);

  KVMtx33 trans, m;
  KVMtx33Trans(&trans, 5, 0);
  // The rotation acts first: (1, 0) turns to (0, 1) and then moves to (5, 1). The other order
  // would turn the translation as well.
  KVMtx33Concat(&m, &trans, &rot);
  KVVec2 p = {1, 0}, r;
  KVMtx33MultVec(&r, &m, &p);
  ExpectVecNear(5, 1, r);
  KVMtx33MultVecSR(&r, &m, &p);  // a direction ignores the translation
  ExpectVecNear(0, 1, r);

  KVVec2 pts[3] = {{1, 0}, {0, 1}, {2, 2}};
  KVVec2 out[3];
  KVMtx33MultVecArray(out, &m, pts, 3);
  ExpectVecNear(5, 1, out[0]);
  ExpectVecNear(4, 0, out[1]);
  ExpectVecNear(3, 2, out[2]);
  // Input and output are the same array, so both components of a vector must be read before its x
  // is replaced.
  KVMtx33MultVecArraySR(pts, &m, pts, 3);  // in place
  ExpectVecNear(0, 1, pts[0]);
  ExpectVecNear(-1, 0, pts[1]);
  ExpectVecNear(-2, 2, pts[2]);
}

TEST(Mtx33, RowsAndColumns) {
  KVMtx33 m = kA;
  KVVec2 v = {4, 5}, r;
  // The vector supplies two entries and the third is filled in: 1 for column 2, 0 for the others.
  // An affine matrix thus keeps its bottom row (0, 0, 1). SetRow fills its third entry by the same
  // rule.
  KVMtx33SetCol(&m, 2, &v);
  ExpectMtxNear(Mtx(1, 2, 4, 4, 5, 5, 7, 8, 1), m);
  KVMtx33SetCol(&m, 0, &v);
  ExpectMtxNear(Mtx(4, 2, 4, 5, 5, 5, 0, 8, 1), m);

  m = kA;
  KVVec2 w = {1, 2};
  KVMtx33SetRow(&m, 0, &w);
  ExpectMtxNear(Mtx(1, 2, 0, 4, 5, 6, 7, 8, 10), m);
  KVMtx33SetRow(&m, 2, &w);
  ExpectMtxNear(Mtx(1, 2, 0, 4, 5, 6, 1, 2, 1), m);

  // The third entry, 8 here, is dropped, as a KVVec2 has no room for it.
  KVMtx33GetCol(&r, &kA, 1);
  ExpectVecNear(2, 5, r);
  KVMtx33GetRow(&r, &kA, 1);
  ExpectVecNear(4, 5, r);
}

TEST(Mtx33, InverseAndDeterminant) {
  KVMtx33 r;
  KVMtx33 diag = Mtx(2, 0, 0, 0, 4, 0, 0, 0, 1);
  // The inverse goes to the first argument and the determinant of the source is returned, here 2 *
  // 4 * 1 = 8.
  EXPECT_FLOAT_EQ(8, KVMtx33Inverse(&r, &diag));
  ExpectMtxNear(Mtx(0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 1), r);

  EXPECT_FLOAT_EQ(-3, KVMtx33Determinant(&kA));
  KVMtx33 m = kA;
  EXPECT_FLOAT_EQ(-3, KVMtx33Inverse(&m, &m));  // in place
  KVMtx33 product, identity;
  KVMtx33Identity(&identity);
  KVMtx33Concat(&product, &m, &kA);
  ExpectMtxNear(identity, product, 1e-5f);

  // An affine transform: the inverse undoes it on a point.
  KVMtx33 rot, xf, inv;
  KVMtx33Rot(&rot, 0.7f);
  KVMtx33ScaleApply(&xf, &rot, 3, 0.5f);
  // The finished transform rotates, then scales, then translates, so the inverse has to undo the
  // three in reverse order.
  KVMtx33TransApply(&xf, &xf, -20, 7);
  KVMtx33Inverse(&inv, &xf);
  KVVec2 p = {1.5f, -2}, q;
  KVMtx33MultVec(&q, &xf, &p);
  KVMtx33MultVec(&q, &inv, &q);
  ExpectVecNear(1.5f, -2, q, 1e-4f);
}

TEST(Mtx33, SingularInverseLeavesResultAlone) {
  struct Case {
    const char* name;
    KVMtx33 src;
    // The limit for a determinant to count as zero lies between 5e-6 and 2e-5. The rank two row
    // has a second row that is twice the first.
    bool singular;
  } cases[] = {
      {"zero row", Mtx(0, 0, 0, 0, 1, 0, 0, 0, 1), true},
      {"rank two", Mtx(1, 2, 3, 2, 4, 6, 0, 0, 1), true},
      {"det 5e-6", Mtx(0.000005f, 0, 0, 0, 1, 0, 0, 0, 1), true},
      {"det 2e-5", Mtx(0.00002f, 0, 0, 0, 1, 0, 0, 0, 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from known contents, so the byte comparison below can show that a singular source
    // leaves the result unwritten. The returned 0 is the sign of failure.
    KVMtx33 r = kB;
    float det = KVMtx33Inverse(&r, &c.src);
    if (c.singular) {
      EXPECT_EQ(0.0f, det);
      EXPECT_EQ(0, std::memcmp(&r, &kB, sizeof r));
    } else {
      EXPECT_NE(0.0f, det);
      // The expected entry is 1 / 0.00002 = 50000, so a tolerance of 1 is tight in relative terms.
      EXPECT_NEAR(1.0f / c.src.m[0][0], r.m[0][0], 1.0f);
    }
  }
}

TEST(Mtx33, InvTransposeIsTransposeOfInverse) {
  KVMtx33 xf, inv, expected, r;
  KVMtx33Rot(&xf, 0.3f);
  KVMtx33ScaleApply(&xf, &xf, 2, 5);
  KVMtx33TransApply(&xf, &xf, 4, -1);
  KVMtx33Inverse(&inv, &xf);
  KVMtx33Transpose(&expected, &inv);
  KVMtx33InvTranspose(&r, &xf);
  ExpectMtxNear(expected, r);
  KVMtx33InvTranspose(&xf, &xf);
  ExpectMtxNear(expected, xf);

  // Singular: the caller's matrix comes back as it was, not transposed.
  KVMtx33 singular = Mtx(0, 0, 0, 0, 1, 0, 0, 0, 1);
  // kA is not symmetric, so transposing the old contents after a failed inverse would change the
  // bytes and be noticed.
  r = kA;
  KVMtx33InvTranspose(&r, &singular);
  EXPECT_EQ(0, std::memcmp(&r, &kA, sizeof r));
}

TEST(Scalar, PowersOfTwo) {
  struct Case {
    // next is the smallest power of two above n, even when n is one itself: 8 gives 16. From
    // 0x80000000 on it no longer fits in 32 bits and is 0. log is rounded down, so 1023 gives 9,
    // and 0 gives 0.
    unsigned int n, next, log;
    int isPow;
  } cases[] = {
      {0, 1, 0, 0},           {1, 2, 0, 1},          {2, 4, 1, 1},
      {3, 4, 1, 0},           {5, 8, 2, 0},          {6, 8, 2, 0},
      {8, 16, 3, 1},          {1023, 1024, 9, 0},    {1024, 2048, 10, 1},
      {0x40000000u, 0x80000000u, 30, 1}, {0x7fffffffu, 0x80000000u, 30, 0},
      {0x80000000u, 0, 31, -1}, {0xffffffffu, 0, 31, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(c.next, KVNextPowOf2(c.n));
    EXPECT_EQ(c.log, KVLogBase2(c.n));
    // An isPow of -1 marks values too large for the int parameter, for which no answer is checked.
    if (c.isPow >= 0) {
      EXPECT_EQ(c.isPow, KVIsPowOf2((int)c.n));
    }
  }
  EXPECT_EQ(0, KVIsPowOf2(-4));
  // The lowest int has a single bit set, so a bare bit test would take it for a power of two. It
  // is written as a subtraction because 2147483648 does not fit in an int.
  EXPECT_EQ(0, KVIsPowOf2(-2147483647 - 1));
}

TEST(Scalar, ClampWrapMinMaxRange) {
  struct Case {
    // wrap adds the range hi - lo once when x is below lo and subtracts it once when x is above
    // hi: -1 in [0, 10] becomes 9, and 730 in [0, 360] becomes 370, still outside. With crossed
    // bounds, 5 is below lo = 10 and gets 0 - 10 added, giving -5.
    float x, lo, hi, clamp, wrap;
    int inRange;
  } cases[] = {
      {5, 0, 10, 5, 5, 1},
      {0, 0, 10, 0, 0, 1},        // bounds are inside
      {10, 0, 10, 10, 10, 1},
      {-1, 0, 10, 0, 9, 0},
      {12, 0, 10, 10, 2, 0},
      {370, 0, 360, 360, 10, 0},
      {730, 0, 360, 360, 370, 0},  // one wrap step only
      {5, 10, 0, 10, -5, 0},       // lo tested first when the bounds are crossed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " in [" << c.lo << ", " << c.hi << "]");
    EXPECT_FLOAT_EQ(c.clamp, KVClamp(c.x, c.lo, c.hi));
    EXPECT_FLOAT_EQ(c.wrap, KVWrap(c.x, c.lo, c.hi));
    EXPECT_EQ(c.inRange, KVInRange(c.x, c.lo, c.hi));
  }
  EXPECT_EQ(1.0f, KVMin(1, 2));
  EXPECT_EQ(1.0f, KVMin(2, 1));
  EXPECT_EQ(2.0f, KVMax(1, 2));
  EXPECT_EQ(2.0f, KVMax(2, 1));
}

TEST(Scalar, AnglesAndTrigonometry) {
  EXPECT_FLOAT_EQ(kPi, KVDegToRad(180));
  EXPECT_FLOAT_EQ(90, KVRadToDeg(kPi / 2));
  // The trigonometric helpers take and return radians: kPi / 6 is 30 degrees, whose sine is 0.5.
  EXPECT_NEAR(0.5f, KVSin(kPi / 6), 1e-6f);
  EXPECT_NEAR(0.5f, KVCos(kPi / 3), 1e-6f);
  EXPECT_NEAR(1.0f, KVTan(kPi / 4), 1e-6f);
  EXPECT_NEAR(kPi / 6, KVASin(0.5f), 1e-6f);
  EXPECT_NEAR(kPi / 3, KVACos(0.5f), 1e-6f);
  EXPECT_NEAR(kPi / 4, KVATan(1.0f), 1e-6f);
  // Rounded from double: the float sine of pi is the small residue, not 0 or garbage.
  EXPECT_NEAR(-8.742278e-8f, KVSin(kPi), 1e-12f);
}
