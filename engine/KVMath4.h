// Quorvex four-component math for the 3D camera and shader matrices.
// Matrices are row by row with column vectors (M * v); translation is in the fourth column.
// Equality is tolerant: every component within 0.00001.
#pragma once

struct Vector4 {
  float x, y, z, w;

  Vector4();
  Vector4(const Vector4& v) = default;
  Vector4(float x, float y, float z, float w);
  Vector4& operator=(const Vector4& v) = default;

  Vector4 operator-() const;
  Vector4 operator+(const Vector4& v) const;
  Vector4 operator-(const Vector4& v) const;
  Vector4 operator*(float s) const;
  Vector4 operator/(float s) const;
  Vector4& operator+=(const Vector4& v);
  Vector4& operator-=(const Vector4& v);
  Vector4& operator*=(float s);
  Vector4& operator/=(float s);
  bool operator==(const Vector4& v) const;
  bool operator!=(const Vector4& v) const;

  // 3D: w is ignored.
  float Dot(const Vector4& v) const;
  Vector4 Cross(const Vector4& v) const;
  // All four components count.
  float Length() const;
  float LengthSq() const;
  // Leaves a vector shorter than 0.00001 unchanged.
  void Normalize();
  void Zero();
  void Print() const;
};

struct Point4 {
  float x, y, z, w;

  Point4();   // (0, 0, 0, 1)
  Point4(const Point4& p) = default;
  Point4(float x, float y, float z, float w);
  Point4& operator=(const Point4& p) = default;

  Point4 operator-() const;
  Point4 operator+(const Vector4& v) const;
  Point4 operator-(const Vector4& v) const;
  Vector4 operator-(const Point4& p) const;
  Point4& operator+=(const Vector4& v);
  Point4& operator-=(const Vector4& v);
  bool operator==(const Point4& p) const;
  bool operator!=(const Point4& p) const;

  void Zero();   // (0, 0, 0, 1)
  void Print() const;
};

struct Matrix4 {
  float m[4][4];

  Matrix4();   // all zero
  Matrix4(const Matrix4& other) = default;
  Matrix4(float m00, float m01, float m02, float m03,
          float m10, float m11, float m12, float m13,
          float m20, float m21, float m22, float m23,
          float m30, float m31, float m32, float m33);
  Matrix4& operator=(const Matrix4& other) = default;

  Vector4 operator*(const Vector4& v) const;
  Point4 operator*(const Point4& p) const;
  Matrix4 operator*(const Matrix4& other) const;
  Matrix4& operator*=(const Matrix4& other);
  Matrix4 operator+(const Matrix4& other) const;
  Matrix4 operator-(const Matrix4& other) const;
  Matrix4& operator+=(const Matrix4& other);
  Matrix4& operator-=(const Matrix4& other);
  Matrix4 operator*(float s) const;
  Matrix4 operator/(float s) const;
  Matrix4& operator*=(float s);
  Matrix4& operator/=(float s);
  bool operator==(const Matrix4& other) const;
  bool operator!=(const Matrix4& other) const;

  void Zero();
  void Identity();
  void Print() const;
};

// Builders for the graphics module. result may be the same matrix as m.
void Matrix4Translation(Matrix4* result, const Vector4& t);
// Normalises p, q, r in place and puts them in the first three columns.
void Matrix4FromBasis(Matrix4* result, Vector4* p, Vector4* q, Vector4* r);
void Matrix4Transpose(Matrix4* result, const Matrix4& m);
// View matrix of a camera at eye looking at target; up is normalised but not re-orthogonalised.
void Matrix4LookAt(Matrix4* result, const Point4& eye, const Point4& target, const Vector4& up);
