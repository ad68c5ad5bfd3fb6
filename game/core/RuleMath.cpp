#include "RuleMath.h"

#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;
// pi / 2 in two parts, the first exact in 33 bits, so that x - k * pi / 2 loses nothing for
// the angles a level meets.
const double kHalfPiHigh = 1.57079632673412561417;
const double kHalfPiLow = 6.07710050650619224932e-11;

// Taylor series on |r| <= pi / 4, to well below a float's last bit.
double SinNear(double r) {
  const double r2 = r * r;
  double term = r, sum = r;
  for (int n = 1; n <= 9; ++n) {
    term *= -r2 / (double)((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

double CosNear(double r) {
  const double r2 = r * r;
  double term = 1.0, sum = 1.0;
  for (int n = 1; n <= 9; ++n) {
    term *= -r2 / (double)((2 * n - 1) * (2 * n));
    sum += term;
  }
  return sum;
}

// sin or cos by quadrant: x = k * pi / 2 + r.
double SinOrCos(double x, int shift) {
  const double k = std::floor(x * (2.0 / kPi) + 0.5);
  const double r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
  const int quadrant = (int)(((long long)k + shift) & 3);
  switch (quadrant) {
    case 0: return SinNear(r);
    case 1: return CosNear(r);
    case 2: return -SinNear(r);
    default: return -CosNear(r);
  }
}

// atan on 0 <= t <= 1: above tan(pi / 8) through atan(t) = pi / 4 + atan((t - 1) / (t + 1)),
// then its series, whose terms fall by at least 0.17 each.
double AtanUnit(double t) {
  double base = 0.0;
  if (t > 0.41421356237309503) {
    base = kPi / 4.0;
    t = (t - 1.0) / (t + 1.0);
  }
  const double t2 = t * t;
  double power = t, sum = 0.0;
  for (int n = 0; n < 24; ++n) {
    sum += (n % 2 ? -power : power) / (double)(2 * n + 1);
    power *= t2;
  }
  return base + sum;
}

}  // namespace

float RuleSin(float x) { return (float)SinOrCos((double)x, 0); }
float RuleCos(float x) { return (float)SinOrCos((double)x, 1); }

float RuleAtan2(float y, float x) {
  const double ay = std::fabs((double)y), ax = std::fabs((double)x);
  if (ay == 0.0 && ax == 0.0) return 0.0f;
  // The angle from the nearer axis, within 45 degrees.
  double a = ay <= ax ? AtanUnit(ay / ax) : kPi / 2.0 - AtanUnit(ax / ay);
  if (x < 0.0f) a = kPi - a;
  return (float)(y < 0.0f ? -a : a);
}
