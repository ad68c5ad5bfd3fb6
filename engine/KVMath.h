// Quorvex 2D math: vectors, 3x3 affine matrices (column vectors, M * (x, y, 1)) and scalar helpers.
// Results are written through the first argument and may alias an input unless noted.
#pragma once

struct KVVec2 {
  float x, y;
};

// Row by row; translation lives in m[0][2], m[1][2].
struct KVMtx33 {
  float m[3][3];
};

void  KVVec2Zero(KVVec2* result);
void  KVVec2Set(KVVec2* result, float x, float y);
void  KVVec2Neg(KVVec2* result, const KVVec2* v);
void  KVVec2Add(KVVec2* result, const KVVec2* a, const KVVec2* b);
void  KVVec2Sub(KVVec2* result, const KVVec2* a, const KVVec2* b);
void  KVVec2Scale(KVVec2* result, const KVVec2* v, float s);
// a * s + b
void  KVVec2ScaleAdd(KVVec2* result, const KVVec2* a, const KVVec2* b, float s);
// a * s - b
void  KVVec2ScaleSub(KVVec2* result, const KVVec2* a, const KVVec2* b, float s);
// v must not be the zero vector.
void  KVVec2Normalize(KVVec2* result, const KVVec2* v);
// b must not be the zero vector.
void  KVVec2Project(KVVec2* result, const KVVec2* a, const KVVec2* b);
// a minus its projection on b.
void  KVVec2ProjectPerp(KVVec2* result, const KVVec2* a, const KVVec2* b);
void  KVVec2Lerp(KVVec2* result, const KVVec2* a, const KVVec2* b, float t);
float KVVec2Length(const KVVec2* v);
float KVVec2SquareLength(const KVVec2* v);
float KVVec2Distance(const KVVec2* a, const KVVec2* b);
float KVVec2SquareDistance(const KVVec2* a, const KVVec2* b);
float KVVec2DotProduct(const KVVec2* a, const KVVec2* b);
float KVVec2CrossProductMag(const KVVec2* a, const KVVec2* b);
void  KVVec2FromAngle(KVVec2* result, float angle);
int   KVVec2Test(int a, int b);

void  KVMtx33Identity(KVMtx33* result);
void  KVMtx33Transpose(KVMtx33* result, const KVMtx33* src);
// Returns the determinant; returns 0 and leaves result untouched when src is singular.
float KVMtx33Inverse(KVMtx33* result, const KVMtx33* src);
// For a singular src the result is left as it was.
void  KVMtx33InvTranspose(KVMtx33* result, const KVMtx33* src);
// a * b (b applies first).
void  KVMtx33Concat(KVMtx33* result, const KVMtx33* a, const KVMtx33* b);
float KVMtx33Determinant(const KVMtx33* m);
void  KVMtx33SetCol(KVMtx33* m, int index, const KVVec2* v);
void  KVMtx33SetRow(KVMtx33* m, int index, const KVVec2* v);
void  KVMtx33GetCol(KVVec2* result, const KVMtx33* m, int index);
void  KVMtx33GetRow(KVVec2* result, const KVMtx33* m, int index);
void  KVMtx33Trans(KVMtx33* result, float x, float y);
void  KVMtx33TransApply(KVMtx33* result, const KVMtx33* src, float x, float y);
void  KVMtx33Scale(KVMtx33* result, float sx, float sy);
void  KVMtx33ScaleApply(KVMtx33* result, const KVMtx33* src, float sx, float sy);
void  KVMtx33Rot(KVMtx33* result, float angle);
void  KVMtx33RotDeg(KVMtx33* result, float degrees);
// v as a point: translation applies.
void  KVMtx33MultVec(KVVec2* result, const KVMtx33* m, const KVVec2* v);
void  KVMtx33MultVecArray(KVVec2* result, const KVMtx33* m, const KVVec2* src, int count);
// v as a direction: only the scale-rotation block applies.
void  KVMtx33MultVecSR(KVVec2* result, const KVMtx33* m, const KVVec2* v);
void  KVMtx33MultVecArraySR(KVVec2* result, const KVMtx33* m, const KVVec2* src, int count);
void  KVMtx33Orthogonalize(KVMtx33* m);

float        KVDegToRad(float x);
float        KVRadToDeg(float x);
float        KVSin(float x);
float        KVCos(float x);
float        KVTan(float x);
float        KVASin(float x);
float        KVACos(float x);
float        KVATan(float x);
int          KVIsPowOf2(int x);
unsigned int KVNextPowOf2(unsigned int n);
unsigned int KVLogBase2(unsigned int n);
float        KVClamp(float x, float lo, float hi);
// One wrap step, not a modulo.
float        KVWrap(float x, float lo, float hi);
float        KVMin(float a, float b);
float        KVMax(float a, float b);
int          KVInRange(float x, float lo, float hi);
