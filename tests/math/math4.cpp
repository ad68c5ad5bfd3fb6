// Vector4, Point4, Matrix4 and the view-matrix builders.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "KVMath4.h"

namespace {

// Checks the four-component vector, point and matrix types and the view-matrix builders, mainly
// against values worked out by hand. The helpers compare one component or entry at a time with an
// absolute tolerance, so a failure shows which one is off. Matrices multiply column vectors and
// hold the translation in the last column; a w of 1 lets it act and a w of 0 shuts it out. Tests
// that modify a matrix work on copies of the shared constants.
void ExpectV4(float x, float y, float z, float w, const Vector4& v, float tol = 1e-5f) {
  EXPECT_NEAR(x, v.x, tol);
  EXPECT_NEAR(y, v.y, tol);
  EXPECT_NEAR(z, v.z, tol);
  EXPECT_NEAR(w, v.w, tol);
}

void ExpectP4(float x, float y, float z, float w, const Point4& p, float tol = 1e-5f) {
  ExpectV4(x, y, z, w, Vector4(p.x, p.y, p.z, p.w), tol);
}

void ExpectM4(const Matrix4& expected, const Matrix4& actual, float tol = 1e-5f) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(expected.m[i][j], actual.m[i][j], tol) << "entry [" << i << "][" << j << "]";
}

// Translation by (5, 6, 7).
const Matrix4 kTrans(1, 0, 0, 5,
                     0, 1, 0, 6,
                     0, 0, 1, 7,
                     0, 0, 0, 1);
// A non-symmetric matrix so transposes and product orders show.
const Matrix4 kA(1, 2, 3, 4,
                 5, 6, 7, 8,
                 9, 10, 11, 12,
                 13, 14, 15, 16);

// Runs the callable with standard output redirected and returns what it printed. GoogleTest allows
// one such capture at a time, so the callable must not start its own.
template <typename F>
std::string Captured(F print) {
  testing::internal::CaptureStdout();
  print();
  return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(Vector4, DefaultsAndZero) {
  ExpectV4(0, 0, 0, 0, Vector4());
  ExpectP4(0, 0, 0, 1, Point4());
  Vector4 v(1, 2, 3, 4);
  v.Zero();
  ExpectV4(0, 0, 0, 0, v);
  Point4 p(1, 2, 3, 4);
  // Zero on a point gives the origin, so w goes back to 1, where a vector's w becomes 0.
  p.Zero();
  ExpectP4(0, 0, 0, 1, p);
  Matrix4 m = kA;
  m.Zero();
  ExpectM4(Matrix4(), m);
  // The comparison above would also pass if Zero and the default constructor left the same wrong
  // entries, so the defaults are held against a literal 0 too.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(0.0f, Matrix4().m[i][j]);
}

TEST(Vector4, ArithmeticCoversAllFourComponents) {
  Vector4 a(1, 2, 3, 4), b(10, 20, 30, 40);
  ExpectV4(11, 22, 33, 44, a + b);
  ExpectV4(-9, -18, -27, -36, a - b);
  ExpectV4(2, 4, 6, 8, a * 2);
  ExpectV4(0.5f, 1, 1.5f, 2, a / 2);
  Vector4 n = -Vector4(0, 1, -2, 3);
  ExpectV4(0, -1, 2, -3, n);
  // Negative zero equals zero, so the comparison above cannot tell whether the sign of x was
  // flipped.
  EXPECT_TRUE(std::signbit(n.x));

  Vector4 c = a;
  // Comparing addresses shows that the operator returns the object itself and not a copy.
  EXPECT_EQ(&c, &(c += b));
  ExpectV4(11, 22, 33, 44, c);
  c -= a;
  ExpectV4(10, 20, 30, 40, c);
  c *= 0.5f;
  ExpectV4(5, 10, 15, 20, c);
  c /= 5;
  ExpectV4(1, 2, 3, 4, c);
}

TEST(Vector4, DotCrossLength) {
  Vector4 ones(1, 1, 1, 1);
  EXPECT_FLOAT_EQ(3, ones.Dot(ones));  // w does not count
  EXPECT_FLOAT_EQ(2, ones.Length());   // w counts
  EXPECT_FLOAT_EQ(4, ones.LengthSq());
  EXPECT_FLOAT_EQ(5, Vector4(3, 4, 0, 0).Length());

  // The w values 7 and 9 must not leak into the product, whose w is 0.
  ExpectV4(0, 0, 1, 0, Vector4(1, 0, 0, 7).Cross(Vector4(0, 1, 0, 9)));
  ExpectV4(0, 0, -1, 0, Vector4(0, 1, 0, 0).Cross(Vector4(1, 0, 0, 0)));
  ExpectV4(-3, 6, -3, 0, Vector4(1, 2, 3, 0).Cross(Vector4(4, 5, 6, 0)));
}

TEST(Vector4, Normalize) {
  struct Case {
    Vector4 in, out;
  } cases[] = {
      {Vector4(0, 0, 5, 0), Vector4(0, 0, 1, 0)},
      {Vector4(0, 0, 0, -2), Vector4(0, 0, 0, -1)},
      {Vector4(1, 1, 1, 1), Vector4(0.5f, 0.5f, 0.5f, 0.5f)},
      {Vector4(0.000001f, 0, 0, 0), Vector4(0.000001f, 0, 0, 0)},  // too short: unchanged
      {Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    Vector4 v = c.in;
    v.Normalize();
    // An exact comparison, so the vector that is too short to normalise must come back with the
    // same x.
    EXPECT_EQ(c.out.x, v.x);
    EXPECT_FLOAT_EQ(c.out.y, v.y);
    EXPECT_FLOAT_EQ(c.out.z, v.z);
    EXPECT_FLOAT_EQ(c.out.w, v.w);
  }
}

TEST(Point4, PointAndVectorArithmetic) {
  Point4 a(1, 2, 3, 1), b(1, 1, 1, 1);
  Vector4 d = a - b;
  // The w components cancel, 1 - 1 = 0, so the difference of two points is a direction that
  // translations leave alone.
  ExpectV4(0, 1, 2, 0, d);
  Vector4 v(1, 1, 1, 0);
  ExpectP4(2, 3, 4, 1, a + v);
  ExpectP4(0, 1, 2, 1, a - v);
  ExpectP4(-1, -2, -3, -1, -a);

  Point4 p = b;
  EXPECT_EQ(&p, &(p += v));
  ExpectP4(2, 2, 2, 1, p);
  p -= Vector4(2, 2, 2, 0);
  ExpectP4(0, 0, 0, 1, p);
}

TEST(Equality, TolerantPerComponent) {
  // Half and twice the tolerance of 0.00001, one step on either side of the limit.
  const float inside = 0.5f * 0.00001f, outside = 2.0f * 0.00001f;
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    // Floats near 300 are about 3.05e-5 apart. Adding the inside step there rounds back to 300,
    // while subtracting the outside step lands one whole spacing away, still beyond the tolerance.
    float base[4] = {1, -2, 300, 0};
    float in[4] = {1, -2, 300, 0}, out[4] = {1, -2, 300, 0};
    in[k] += inside;
    out[k] -= outside;
    Vector4 vb(base[0], base[1], base[2], base[3]);
    Vector4 vi(in[0], in[1], in[2], in[3]);
    Vector4 vo(out[0], out[1], out[2], out[3]);
    EXPECT_TRUE(vb == vi);
    EXPECT_FALSE(vb != vi);
    EXPECT_FALSE(vb == vo);
    EXPECT_TRUE(vb != vo);
    Point4 pb(base[0], base[1], base[2], base[3]);
    Point4 pi(in[0], in[1], in[2], in[3]);
    Point4 po(out[0], out[1], out[2], out[3]);
    EXPECT_TRUE(pb == pi);
    EXPECT_FALSE(pb != pi);
    EXPECT_FALSE(pb == po);
    EXPECT_TRUE(pb != po);
  }
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      SCOPED_TRACE(testing::Message() << "entry [" << i << "][" << j << "]");
      Matrix4 in = kA, out = kA;
      in.m[i][j] -= inside;
      out.m[i][j] += outside;
      EXPECT_TRUE(kA == in);
      EXPECT_FALSE(kA != in);
      EXPECT_FALSE(kA == out);
      EXPECT_TRUE(kA != out);
    }
  }
}

TEST(Matrix4, TransformsPointsAndVectors) {
  ExpectP4(6, 7, 8, 1, kTrans * Point4(1, 1, 1, 1));
  ExpectV4(1, 1, 1, 0, kTrans * Vector4(1, 1, 1, 0));
  // Row i dotted with all four components, w included.
  ExpectV4(30, 70, 110, 150, kA * Vector4(1, 2, 3, 4));
  // The point's w comes out as 150 and stays so: the product does not divide by w.
  ExpectP4(30, 70, 110, 150, kA * Point4(1, 2, 3, 4));
}

TEST(Matrix4, ProductsAndEntryWiseOperators) {
  Matrix4 i;
  i.Identity();
  ExpectM4(kA, kA * i);
  ExpectM4(kA, i * kA);

  // kA * kTrans keeps kA's first three columns and adds kA's rows dotted with (5, 6, 7, 1).
  Matrix4 expected(1, 2, 3, 42, 5, 6, 7, 118, 9, 10, 11, 194, 13, 14, 15, 270);
  // The top right entry is 1*5 + 2*6 + 3*7 + 4*1 = 42.
  ExpectM4(expected, kA * kTrans);
  Matrix4 m = kA;
  EXPECT_EQ(&m, &(m *= kTrans));
  ExpectM4(expected, m);

  // Squaring in place reads the old entries throughout.
  Matrix4 sq = kA * kA;
  m = kA;
  m *= m;
  ExpectM4(sq, m);
  EXPECT_FLOAT_EQ(90, sq.m[0][0]);
  EXPECT_FLOAT_EQ(600, sq.m[3][3]);

  ExpectM4(kA * 2, kA + kA);
  ExpectM4(Matrix4(), kA - kA);
  ExpectM4(kA * 0.5f, kA / 2);
  EXPECT_FLOAT_EQ(32, (kA * 2).m[3][3]);
  // The steps cancel out: A + A - A/2 is 1.5A, doubled it is 3A, and divided by 3 it is A again.
  m = kA;
  m += kA;
  m -= kA * 0.5f;
  m *= 2;
  m /= 3;
  ExpectM4(kA, m);
}

TEST(Matrix4, Builders) {
  Matrix4 t;
  // The 99 in w must be ignored; the corner entry of a translation stays 1.
  Matrix4Translation(&t, Vector4(5, 6, 7, 99));
  ExpectM4(kTrans, t);

  Matrix4 tr;
  Matrix4Transpose(&tr, kA);
  EXPECT_EQ(kA.m[0][3], tr.m[3][0]);
  EXPECT_EQ(kA.m[2][1], tr.m[1][2]);
  Matrix4 m = kA;
  // Source and result are the same matrix, so an entry must not be overwritten before its mirror
  // image has been read.
  Matrix4Transpose(&m, m);
  ExpectM4(tr, m);

  Vector4 p(2, 0, 0, 0), q(0, 0, 3, 0), r(0, -4, 0, 0);
  Matrix4 b;
  Matrix4FromBasis(&b, &p, &q, &r);
  ExpectV4(1, 0, 0, 0, p);  // normalised in place
  ExpectV4(0, 0, 1, 0, q);
  ExpectV4(0, -1, 0, 0, r);
  // The normalised vectors become the first three columns in the order p, q, r, and the last row
  // and column are those of the identity.
  ExpectM4(Matrix4(1, 0, 0, 0,
                   0, 0, -1, 0,
                   0, 1, 0, 0,
                   0, 0, 0, 1), b);
}

TEST(Matrix4, LookAt) {
  Matrix4 view;
  Matrix4LookAt(&view, Point4(100, 50, 60, 1), Point4(100, 50, 0, 1), Vector4(0, 1, 0, 0));
  // The target ends up 60 units down the negative z axis, the direction the camera faces in view
  // space. No rotation is needed here, so the view is a plain translation.
  ExpectP4(0, 0, -60, 1, view * Point4(100, 50, 0, 1));
  Matrix4 expected;
  Matrix4Translation(&expected, Vector4(-100, -50, -60, 0));
  ExpectM4(expected, view);

  // Looking down -x from (10, 0, 0): the camera's right is world -z, its up world y.
  Matrix4LookAt(&view, Point4(10, 0, 0, 1), Point4(0, 0, 0, 1), Vector4(0, 2, 0, 0));
  ExpectP4(0, 0, 0, 1, view * Point4(10, 0, 0, 1));
  ExpectP4(0, 0, -10, 1, view * Point4(0, 0, 0, 1));
  ExpectP4(5, 0, 0, 1, view * Point4(10, 0, -5, 1));
  // The up vector passed in has length 2, yet a height of 3 stays 3, so it must be normalised
  // before use.
  ExpectP4(0, 3, -10, 1, view * Point4(0, 3, 0, 1));
}

TEST(Print, Formats) {
  EXPECT_EQ("0.000, 0.000, 0.000, 1.000\n", Captured([] { Point4().Print(); }));
  EXPECT_EQ("0.000, 0.000, 0.000, 0.000\n", Captured([] { Vector4().Print(); }));
  // Three decimals, rounded: 12.3456 prints as 12.346.
  EXPECT_EQ("-1.500, 12.346, 0.250, 100.000\n", Captured([] { Vector4(-1.5f, 12.3456f, 0.25f, 100).Print(); }));

  Matrix4 i;
  i.Identity();
  const std::string dashes = "--------------------------\n";
  EXPECT_EQ(dashes +
                "1.000 0.000 0.000 0.000\n"
                "0.000 1.000 0.000 0.000\n"
                "0.000 0.000 1.000 0.000\n"
                "0.000 0.000 0.000 1.000\n" +
                dashes,
            Captured([&] { i.Print(); }));
}
