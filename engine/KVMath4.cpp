// Quorvex four-component math. Members live here rather than inline so the executable exports them.
#include "KVMath4.h"

#include <cmath>

#include "KVReport.h"

// Value-style arithmetic for four-component vectors, points and 4x4 matrices, and the builders
// that end in a camera's view matrix. Vectors and points differ in w: a default point has w = 1
// and so picks up a matrix's translation, while a direction with w = 0 does not. Compound
// operators reuse the plain ones, which return new values, and the view matrix is assembled from
// the basis, transpose and translation builders. This tolerance is shared by the comparisons and
// by normalising.
static const float kEpsilon = 0.00001f;

// The tolerance is absolute, not relative: 0.000001 and 0.000005 compare equal, while near 1000
// neighbouring floats are already further apart than this, so only identical values match. NaN
// equals nothing.
static bool Near(float a, float b) { return std::fabs(a - b) < kEpsilon; }

// ---- Vector4

Vector4::Vector4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}

Vector4::Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

Vector4 Vector4::operator-() const { return Vector4(-x, -y, -z, -w); }

Vector4 Vector4::operator+(const Vector4& v) const { return Vector4(x + v.x, y + v.y, z + v.z, w + v.w); }

Vector4 Vector4::operator-(const Vector4& v) const { return Vector4(x - v.x, y - v.y, z - v.z, w - v.w); }

Vector4 Vector4::operator*(float s) const { return Vector4(x * s, y * s, z * s, w * s); }

// One reciprocal serves all four components, so the last bit may differ from a direct division. s
// is not checked for zero.
Vector4 Vector4::operator/(float s) const { return *this * (1.0f / s); }

Vector4& Vector4::operator+=(const Vector4& v) { return *this = *this + v; }

Vector4& Vector4::operator-=(const Vector4& v) { return *this = *this - v; }

Vector4& Vector4::operator*=(float s) { return *this = *this * s; }

Vector4& Vector4::operator/=(float s) { return *this = *this / s; }

bool Vector4::operator==(const Vector4& v) const {
  return Near(x, v.x) && Near(y, v.y) && Near(z, v.z) && Near(w, v.w);
}

bool Vector4::operator!=(const Vector4& v) const { return !(*this == v); }

float Vector4::Dot(const Vector4& v) const {
  // The products are summed in double and rounded once at the end, which keeps precision when
  // large terms cancel.
  return (float)((double)x * v.x + (double)y * v.y + (double)z * v.z);
}

// Right-handed: x cross y gives z, and swapping the operands flips the sign. The result's w is 0,
// so it is a direction.
Vector4 Vector4::Cross(const Vector4& v) const {
  return Vector4(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x, 0.0f);
}

float Vector4::Length() const { return (float)std::sqrt((double)LengthSq()); }

// w counts, so a vector's 3D length comes out only when its w is 0: (0, 0, 3, 4) has length 5, not
// 3.
float Vector4::LengthSq() const { return x * x + y * y + z * z + w * w; }

void Vector4::Normalize() {
  float len = Length();
  // Skips the division for a near-zero vector, so callers can't assume the result has unit length.
  if (len > -kEpsilon && len < kEpsilon) return;
  x /= len;
  y /= len;
  z /= len;
  w /= len;
}

void Vector4::Zero() { x = y = z = w = 0.0f; }

static void PrintFour(float x, float y, float z, float w) {
  DebugPrintf("%5.3f, %5.3f, %5.3f, %5.3f\n", x, y, z, w);
}

void Vector4::Print() const { PrintFour(x, y, z, w); }

// ---- Point4

Point4::Point4() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}

Point4::Point4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

// w is negated too, so a point with w = 1 comes back with w = -1.
Point4 Point4::operator-() const { return Point4(-x, -y, -z, -w); }

// w is added as well: the vector needs w = 0 for the point to keep its w of 1.
Point4 Point4::operator+(const Vector4& v) const { return Point4(x + v.x, y + v.y, z + v.z, w + v.w); }

Point4 Point4::operator-(const Vector4& v) const { return Point4(x - v.x, y - v.y, z - v.z, w - v.w); }

// Two points with w = 1 give a vector with w = 0, a pure direction from p to this point.
Vector4 Point4::operator-(const Point4& p) const { return Vector4(x - p.x, y - p.y, z - p.z, w - p.w); }

Point4& Point4::operator+=(const Vector4& v) { return *this = *this + v; }

Point4& Point4::operator-=(const Vector4& v) { return *this = *this - v; }

bool Point4::operator==(const Point4& p) const {
  return Near(x, p.x) && Near(y, p.y) && Near(z, p.z) && Near(w, p.w);
}

bool Point4::operator!=(const Point4& p) const { return !(*this == p); }

void Point4::Zero() { *this = Point4(); }

void Point4::Print() const { PrintFour(x, y, z, w); }

// ---- Matrix4

Matrix4::Matrix4() { Zero(); }

Matrix4::Matrix4(float m00, float m01, float m02, float m03,
                 float m10, float m11, float m12, float m13,
                 float m20, float m21, float m22, float m23,
                 float m30, float m31, float m32, float m33)
    : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}} {}

Vector4 Matrix4::operator*(const Vector4& v) const {
  float r[4];
  for (int i = 0; i < 4; ++i) r[i] = m[i][0] * v.x + m[i][1] * v.y + m[i][2] * v.z + m[i][3] * v.w;
  return Vector4(r[0], r[1], r[2], r[3]);
}

// w is carried through without a perspective divide; after a projection matrix the caller has to
// divide by it.
Point4 Matrix4::operator*(const Point4& p) const {
  Vector4 r = *this * Vector4(p.x, p.y, p.z, p.w);
  return Point4(r.x, r.y, r.z, r.w);
}

Matrix4 Matrix4::operator*(const Matrix4& other) const {
  Matrix4 r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r.m[i][j] = m[i][0] * other.m[0][j] + m[i][1] * other.m[1][j] + m[i][2] * other.m[2][j] +
                  m[i][3] * other.m[3][j];
    }
  }
  return r;
}

// The product is finished in a separate matrix before it is assigned, so m *= m works. other goes
// on the right and therefore applies first.
Matrix4& Matrix4::operator*=(const Matrix4& other) { return *this = *this * other; }

Matrix4 Matrix4::operator+(const Matrix4& other) const {
  Matrix4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m[i][j] + other.m[i][j];
  return r;
}

Matrix4 Matrix4::operator-(const Matrix4& other) const {
  Matrix4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m[i][j] - other.m[i][j];
  return r;
}

Matrix4& Matrix4::operator+=(const Matrix4& other) { return *this = *this + other; }

Matrix4& Matrix4::operator-=(const Matrix4& other) { return *this = *this - other; }

Matrix4 Matrix4::operator*(float s) const {
  Matrix4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m[i][j] * s;
  return r;
}

Matrix4 Matrix4::operator/(float s) const { return *this * (1.0f / s); }

Matrix4& Matrix4::operator*=(float s) { return *this = *this * s; }

Matrix4& Matrix4::operator/=(float s) { return *this = *this / s; }

bool Matrix4::operator==(const Matrix4& other) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!Near(m[i][j], other.m[i][j])) return false;
  return true;
}

bool Matrix4::operator!=(const Matrix4& other) const { return !(*this == other); }

void Matrix4::Zero() {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = 0.0f;
}

void Matrix4::Identity() {
  Zero();
  m[0][0] = m[1][1] = m[2][2] = m[3][3] = 1.0f;
}

void Matrix4::Print() const {
  DebugPrintf("--------------------------\n");
  for (int i = 0; i < 4; ++i) DebugPrintf("%5.3f %5.3f %5.3f %5.3f\n", m[i][0], m[i][1], m[i][2], m[i][3]);
  DebugPrintf("--------------------------\n");
}

// ---- Builders

void Matrix4Translation(Matrix4* result, const Vector4& t) {
  // Supplies the diagonal and the bottom row; t's w is not used.
  result->Identity();
  result->m[0][3] = t.x;
  result->m[1][3] = t.y;
  result->m[2][3] = t.z;
}

void Matrix4FromBasis(Matrix4* result, Vector4* p, Vector4* q, Vector4* r) {
  p->Normalize();
  q->Normalize();
  r->Normalize();
  result->Identity();
  // Only x, y and z are copied, so the bottom row stays 0, 0, 0, 1. w still counted in the
  // normalising above, so the axes should come in with w = 0.
  const Vector4* cols[3] = {p, q, r};
  for (int j = 0; j < 3; ++j) {
    result->m[0][j] = cols[j]->x;
    result->m[1][j] = cols[j]->y;
    result->m[2][j] = cols[j]->z;
  }
}

void Matrix4Transpose(Matrix4* result, const Matrix4& m) {
  // Filled aside because result may be m: writing straight into it would overwrite entries before
  // their mirror is read.
  Matrix4 t;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) t.m[i][j] = m.m[j][i];
  *result = t;
}

void Matrix4LookAt(Matrix4* result, const Point4& eye, const Point4& target, const Vector4& up) {
  // Points from the target back to the eye, so the camera looks along its own negative z. With
  // both w at 1 the difference has w = 0, and eye and target must differ for a usable axis.
  Vector4 z = eye - target;
  z.Normalize();
  Vector4 u = up;
  u.Normalize();
  // up must not be parallel to the view direction: the cross product would be zero, normalising
  // would leave it so, and the matrix would lose its x row.
  Vector4 x = u.Cross(z);
  x.Normalize();

  Matrix4 basis, translation;
  Matrix4FromBasis(&basis, &x, &u, &z);
  // Turns the axis columns into rows, which inverts the rotation as long as the axes are
  // perpendicular.
  Matrix4Transpose(&basis, basis);
  // On the right of the product, so the eye moves to the origin before the rotation. With the eye
  // at (0, 0, 5), the target at the origin and up (0, 1, 0), the axes are the identity and the
  // target lands at z = -5.
  Matrix4Translation(&translation, Vector4(-eye.x, -eye.y, -eye.z, 0.0f));
  *result = basis * translation;
}
