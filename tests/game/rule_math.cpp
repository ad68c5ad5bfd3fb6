// The rules' own trigonometry: within a float's last bit of the C library's, over every
// angle a level meets, with the quadrants and axes right.
#include <gtest/gtest.h>

#include <cmath>

#include "RuleMath.h"

namespace {

// Units in the last place between two floats of the same sign.
int Ulps(float a, float b) {
  if (a == b) return 0;
  return (int)std::fabs((double)(a - b) / (double)std::nextafter(std::fabs(b), INFINITY) *
                        (1 << 23)) + 1;
}

TEST(RuleMath, SineAndCosineFollowTheLibraryToTheLastBits) {
  int worst = 0;
  for (int i = -200000; i <= 200000; ++i) {
    const float x = (float)i * 0.0003f;  // -60 to 60 radians
    const float s = RuleSin(x), c = RuleCos(x);
    const float ls = (float)std::sin((double)x), lc = (float)std::cos((double)x);
    ASSERT_NEAR(s, ls, 1.2e-7f) << x;
    ASSERT_NEAR(c, lc, 1.2e-7f) << x;
    if (std::fabs(ls) > 0.01f) worst = std::max(worst, Ulps(s, ls));
  }
  EXPECT_LE(worst, 2);
  EXPECT_EQ(RuleSin(0.0f), 0.0f);
  EXPECT_EQ(RuleCos(0.0f), 1.0f);
}

TEST(RuleMath, TheAngleOfAPointIsTheLibrarysInEveryQuadrant) {
  struct Case {
    float y, x;
  };
  const Case axes[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {-1, -1}, {3, -4}, {-4, 3}};
  for (const Case& c : axes) {
    EXPECT_NEAR(RuleAtan2(c.y, c.x), std::atan2(c.y, c.x), 2.5e-7f) << c.y << ", " << c.x;
  }
  EXPECT_EQ(RuleAtan2(0.0f, 0.0f), 0.0f);
  for (int i = 0; i < 100000; ++i) {
    const float a = (float)i * 0.0000628f - 3.1415f, r = 1.0f + (float)(i % 977);
    const float y = r * std::sin(a), x = r * std::cos(a);
    ASSERT_NEAR(RuleAtan2(y, x), (float)std::atan2((double)y, (double)x), 2.5e-7f) << y << ", " << x;
  }
}

}  // namespace
