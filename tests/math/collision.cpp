// Distances, overlap tests and swept (animated) contact tests.
#include <gtest/gtest.h>

#include <cmath>

#include "KVCollision.h"

namespace {

// Checks 2D distances, overlaps, swept contacts and impulses against results worked out by hand.
// The tests are largely tables: a row holds inputs and expected values, and a loop runs the
// functions on it under a message that identifies the row. Rectangles are given by centre, full
// width and full height. Where it matters whether an out parameter is written, it is preset to
// kUntouched before the call, so a row can demand that it is left alone. A sweep and its
// reflecting counterpart run on the same row and must agree on time and contact.
const KVVec2 kOrigin = {0, 0};
// No contact, normal or reflection expected in the tables lies near (99, 99), so finding this
// value after a call shows that the out parameter was not written.
const KVVec2 kUntouched = {99, 99};

void ExpectVecNear(const KVVec2& expected, const KVVec2& actual, float tol = 1e-5f) {
  EXPECT_NEAR(expected.x, actual.x, tol);
  EXPECT_NEAR(expected.y, actual.y, tol);
}

// The last member is the dot product of the normal and p0, the line's offset from the origin along
// its normal. The normal has to be perpendicular to the segment and of unit length, or signed
// distances come out scaled; nothing here checks that.
KVLineSegment Segment(KVVec2 p0, KVVec2 p1, KVVec2 normal) {
  KVLineSegment s = {p0, p1, normal, normal.x * p0.x + normal.y * p0.y};
  return s;
}

// The floor segment from (-1, 0) to (1, 0), front side up.
const KVLineSegment kFloor = Segment({-1, 0}, {1, 0}, {0, 1});

}  // namespace

TEST(Distance, PointToRect) {
  struct Case {
    KVVec2 p;
    // The distance is signed: negative inside, zero on the border, positive outside. For (5, 0)
    // and a 4 by 4 rectangle the side is at x = 2, which leaves 3; from the centre the nearest
    // side is 2 away, hence -2.
    float w, h, dist;
  } cases[] = {
      {{5, 0}, 4, 4, 3},
      {{0, 0}, 4, 4, -2},
      {{2, 0}, 4, 4, 0},               // on the border
      {{4, 5}, 4, 4, std::sqrt(13.0f)},  // beyond a corner: distance to the corner
      {{-4, -1}, 4, 4, 2},
      {{1, 0.5f}, 4, 4, -1},           // inside, nearer the side edge
      {{0, 0}, 4, 2, -1},              // inside a flat rectangle: the near edge is the top
      {{0, 1.5f}, 4, 2, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.p.x << ", " << c.p.y << ") " << c.w << "x" << c.h);
    EXPECT_NEAR(c.dist, KVCalcDistPointToRect(&c.p, &kOrigin, c.w, c.h), 1e-5f);
    // A circle is nearer than its centre by its radius, so the same rows serve: the first expects
    // 3 - 0.25 = 2.75.
    EXPECT_NEAR(c.dist - 0.25f, KVCalcDistCircleToRect(&c.p, 0.25f, &kOrigin, c.w, c.h), 1e-5f);
  }
  // With the centre off the origin, a function that ignored it would fail: the x offset is 5, less
  // the half width 2, which leaves 3.
  KVVec2 centre = {10, -10}, p = {15, -10};
  EXPECT_FLOAT_EQ(3, KVCalcDistPointToRect(&p, &centre, 4, 4));
}

TEST(Distance, PointToLineSegment) {
  struct Case {
    KVVec2 p, a, b;
    // This is the distance to the nearest point of the segment, ends included. For (-4, 4) that
    // point is the end (-1, 0), so the offset (-3, 4) gives 5.
    float dist;
  } cases[] = {
      {{0, 1}, {-1, 0}, {1, 0}, 1},
      {{3, 0}, {-1, 0}, {1, 0}, 2},   // past the second end
      {{-4, 4}, {-1, 0}, {1, 0}, 5},  // before the first end
      {{0.5f, 0}, {-1, 0}, {1, 0}, 0},
      {{0, 2}, {-1, -1}, {1, 1}, std::sqrt(2.0f)},
      {{3, 4}, {0, 0}, {0, 0}, 5},    // degenerate segment: a point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.p.x << ", " << c.p.y << ")");
    EXPECT_NEAR(c.dist, KVCalcDistPointToLineSeg(&c.p, &c.a, &c.b), 1e-5f);
    // Swapping the ends must not matter. It also makes a row that runs past one end in the first
    // call run past the other end here.
    EXPECT_NEAR(c.dist, KVCalcDistPointToLineSeg(&c.p, &c.b, &c.a), 1e-5f);
  }
}

TEST(Distance, CirclesAndSignedLineDistance) {
  // The centres are 5 apart, and the radii are subtracted from that: 5 - 1 = 4, 5 - 1 - 2 = 2, and
  // 5 - 4 - 2 = -1 for overlapping circles.
  KVVec2 a = {3, 4}, b = {0, 0};
  EXPECT_FLOAT_EQ(4, KVCalcDistPointToCircle(&a, &b, 1));
  EXPECT_FLOAT_EQ(-1, KVCalcDistPointToCircle(&b, &b, 1));
  EXPECT_FLOAT_EQ(2, KVCalcDistCircleToCircle(&a, 1, &b, 2));
  EXPECT_FLOAT_EQ(-1, KVCalcDistCircleToCircle(&a, 4, &b, 2));

  // The line is y = x with its unit normal to the upper left, so (0, 2) has distance 2 * 0.7071 =
  // 1.414 in front and (2, 0) the same behind, with a minus sign.
  KVLineSegment diag = Segment({1, 1}, {3, 3}, {-std::sqrt(0.5f), std::sqrt(0.5f)});
  KVVec2 front = {0, 2}, back = {2, 0}, on = {5, 5};
  EXPECT_NEAR(std::sqrt(2.0f), KVStaticPointToStaticLineSegment(&front, &diag), 1e-5f);
  EXPECT_NEAR(-std::sqrt(2.0f), KVStaticPointToStaticLineSegment(&back, &diag), 1e-5f);
  EXPECT_NEAR(0, KVStaticPointToStaticLineSegment(&on, &diag), 1e-5f);  // the line, not the segment
}

TEST(Distance, ConvexPolyIsNotComputed) {
  KVVec2 p = {0, 0};
  KVVec2 square[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  EXPECT_EQ(-1.0f, KVCalcDistPointToConvexPoly(&p, square, 4));
  EXPECT_EQ(-1.0f, KVCalcDistPointToConvexPoly(nullptr, nullptr, 0));
}

// Both rectangles in the table are 2 by 2, so the overlap on an axis is 2 less the centre offset.
// The result is the smaller overlap, negated, and the normal lies on that axis, pointing the way
// the first rectangle must move. For (1.5, 0.5) the overlaps are 0.5 on x and 1.5 on y, giving
// -0.5 and (-1, 0).
TEST(Distance, RectToRectPenetrationAndNormal) {
  struct Case {
    const char* name;
    KVVec2 c1;
    float dist;
    KVVec2 normal;  // kUntouched when no overlap
  } cases[] = {
      {"x axis, second to the right", {1.5f, 0.5f}, -0.5f, {-1, 0}},
      {"x axis, second to the left", {-1.5f, 0.2f}, -0.5f, {1, 0}},
      {"y axis, second above", {0.5f, 1.5f}, -0.5f, {0, -1}},
      {"y axis, second below", {-0.2f, -1.75f}, -0.25f, {0, 1}},
      {"tie goes to x", {1.5f, 1.5f}, -0.5f, {-1, 0}},
      {"concentric", {0, 0}, -2, {-1, 0}},
      {"apart", {3, 0}, 0, kUntouched},
      {"touching is not overlap", {2, 0}, 0, kUntouched},
      {"apart on y only", {0.5f, -2.5f}, 0, kUntouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each row; otherwise a normal from an earlier overlapping row would still be
    // there when a separated row expects no write.
    KVVec2 normal = kUntouched;
    EXPECT_NEAR(c.dist, KVCalcDistRectToRect(&kOrigin, 2, 2, &c.c1, 2, 2, &normal), 1e-6f);
    ExpectVecNear(c.normal, normal);
    // The normal is optional: passing null must not change the distance.
    EXPECT_NEAR(c.dist, KVCalcDistRectToRect(&kOrigin, 2, 2, &c.c1, 2, 2, nullptr), 1e-6f);
  }

  // Moving the first rectangle by -result along the normal separates them.
  KVVec2 c0 = {0, 0}, c1 = {1.2f, 3}, n;
  // The overlap is 2 + 0.5 - 1.2 = 1.3 on x and 1 + 3 - 3 = 1 on y, so y wins: d is -1 and n is
  // (0, -1).
  float d = KVCalcDistRectToRect(&c0, 4, 2, &c1, 1, 6, &n);
  // This has to stop the test on failure, because without an overlap n is not written and the next
  // line would read it unset.
  ASSERT_LT(d, 0);
  KVVec2 moved = {c0.x - d * n.x, c0.y - d * n.y};
  // The first rectangle is now at (0, -1), with centres 4 apart on y and half heights adding up to
  // 4. They just touch, which counts as no overlap.
  EXPECT_EQ(0, KVCalcDistRectToRect(&moved, 4, 2, &c1, 1, 6, nullptr));
}

TEST(Overlap, BooleanTests) {
  KVVec2 o = {0, 0};
  struct Case {
    const char* name;
    // The function is called while the table is being initialised, so result already holds the
    // answer and the loop merely compares.
    int result, expected;
  };
  KVVec2 p1 = {1, 0}, p2 = {1.01f, 0}, p3 = {2, 0}, p4 = {2.1f, 0};
  // Rectangles 10 high touch when their centres are 10 apart on y. That counts as a hit in
  // KVTestRectToRect, although KVCalcDistRectToRect reports 0 for touching.
  KVVec2 r9 = {0, 9}, r10 = {0, 10}, r101 = {0, 10.1f}, r21 = {2.1f, 0};
  // Against a half width of 2, a unit circle at x = 3 reaches exactly to the side and misses,
  // while at 2.9 it reaches x = 1.9 and hits.
  KVVec2 c3 = {3, 0}, c29 = {2.9f, 0}, c04 = {0.4f, 0.3f};
  Case cases[] = {
      {"point on circle border", KVTestPointToCircle(&p1, &o, 1), 1},
      {"point outside circle", KVTestPointToCircle(&p2, &o, 1), 0},
      {"point on rect border", KVTestPointToRect(&p1, &o, 2, 6), 1},
      {"point outside rect", KVTestPointToRect(&p2, &o, 2, 6), 0},
      {"unit circles 2 apart touch", KVTestCircleToCircle(&o, 1, &p3, 1), 1},
      {"unit circles 2.1 apart", KVTestCircleToCircle(&o, 1, &p4, 1), 0},
      {"circle touching rect does not count", KVTestCircleToRect(&c3, 1, &o, 4, 4), 0},
      {"circle reaching into rect", KVTestCircleToRect(&c29, 1, &o, 4, 4), 1},
      {"circle centred inside rect", KVTestCircleToRect(&c04, 0.1f, &o, 4, 4), 1},
      {"tall rects overlapping", KVTestRectToRect(&o, 2, 10, &r9, 2, 10), 1},
      {"tall rects touching", KVTestRectToRect(&o, 2, 10, &r10, 2, 10), 1},
      {"tall rects apart on y", KVTestRectToRect(&o, 2, 10, &r101, 2, 10), 0},
      {"rects apart on x", KVTestRectToRect(&o, 2, 10, &r21, 2, 10), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.result) << c.name;
}

// Point and circle sweeps against a segment, with their reflections. kUntouched marks an out
// parameter that must not be written.
TEST(Animated, AgainstLineSegment) {
  // A unit circle falling from y = 3 to y = -3 touches the floor with its centre at y = 1, after 2
  // of 6 units.
  const float third = 1.0f / 3.0f;
  const float h = std::sqrt(0.5f);
  const KVLineSegment diag = Segment({-2, -2}, {2, 2}, {-h, h});
  struct Case {
    const char* name;
    const KVLineSegment* seg;
    float radius;  // < 0: a point
    KVVec2 ps, pe;
    // The time is the fraction of the path from ps to pe: going from y = -1 to y = 3, the floor is
    // met after 1 of 4 units, 0.25. A negative value means no hit on the path, and it need not be
    // -1: the overlapping circle would have touched 0.5 before the start of a 3.5 path, giving
    // -1/7.
    float t;
    // For a circle the contact is the position of its centre at first touch, not the touching
    // point. The reflection is a vector, not a position: the motion left after the contact,
    // mirrored. The point landing on the end (1, 0) has (0, -1) left and gets (0, 1).
    KVVec2 contact, reflection;
  } cases[] = {
      {"point straight down", &kFloor, -1, {0, 1}, {0, -1}, 0.5f, {0, 0}, {0, 1}},
      {"point from behind", &kFloor, -1, {0, -1}, {0, 3}, 0.25f, {0, 0}, {0, -3}},
      {"point slanted", &kFloor, -1, {-0.5f, 2}, {0.5f, -2}, 0.5f, {0, 0}, {0.5f, 2}},
      {"point on an end", &kFloor, -1, {1, 1}, {1, -1}, 0.5f, {1, 0}, {0, 1}},
      {"point past the end", &kFloor, -1, {5, 1}, {5, -1}, -1, kUntouched, kUntouched},
      {"point stops short", &kFloor, -1, {0, 1}, {0, 0.5f}, -1, kUntouched, kUntouched},
      {"point along the line", &kFloor, -1, {-2, 0}, {2, 0}, -1, kUntouched, kUntouched},
      {"point across a diagonal", &diag, -1, {-1, 0}, {1, 0}, 0.5f, {0, 0}, {0, 1}},
      {"circle from the front", &kFloor, 1, {0, 3}, {0, -3}, third, {0, 1}, {0, 4}},
      {"circle from behind", &kFloor, 1, {0, -3}, {0, 3}, third, {0, -1}, {0, -4}},
      {"circle already overlapping", &kFloor, 1, {0, 0.5f}, {0, -3}, -1.0f / 7.0f, {0, 1}, kUntouched},
      {"circle wholly in front", &kFloor, 1, {0, 3}, {0, 1.5f}, -1, kUntouched, kUntouched},
      {"circle wholly behind", &kFloor, 1, {0, -3}, {0, -1.5f}, -1, kUntouched, kUntouched},
      {"circle beside the end", &kFloor, 1, {3, 3}, {3, -3}, -1, kUntouched, kUntouched},
      {"circle parallel inside reach", &kFloor, 1, {-1, 0.5f}, {1, 0.5f}, -1, kUntouched, kUntouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh markers for each row and separate contacts for the two functions, so a missing or
    // unwanted write by either one shows.
    KVVec2 contact = kUntouched, reflContact = kUntouched, reflection = kUntouched;
    float t, tr;
    if (c.radius < 0) {
      t = KVAnimatedPointToStaticLineSegment(&c.ps, &c.pe, c.seg, &contact);
      tr = KVReflectAnimatedPointOnStaticLineSegment(&c.ps, &c.pe, c.seg, &reflContact, &reflection);
    } else {
      t = KVAnimatedCircleToStaticLineSegment(&c.ps, &c.pe, c.radius, c.seg, &contact);
      tr = KVReflectAnimatedCircleOnStaticLineSegment(&c.ps, &c.pe, c.radius, c.seg, &reflContact,
                                                      &reflection);
    }
    EXPECT_NEAR(c.t, t, 1e-6f);
    EXPECT_NEAR(c.t, tr, 1e-6f);
    ExpectVecNear(c.contact, contact);
    ExpectVecNear(c.contact, reflContact);
    ExpectVecNear(c.reflection, reflection);
  }
}

TEST(Animated, AgainstCircle) {
  const float third = 1.0f / 3.0f;
  struct Case {
    const char* name;
    float radius0;  // < 0: a point
    KVVec2 ps, pe;
    // Again a fraction of the path, negative when there is no hit. Starting at (3, 0) and moving 2
    // to the right, the entry point (-1, 0) lies 4 back, giving -2, so a caller must test the sign
    // rather than compare with -1.
    float t;
    // Unlike the segment sweeps, the vector mirrored here is the part already travelled from ps to
    // the contact: head on, (2, 0) becomes (-2, 0).
    KVVec2 contact, reflection;
  } cases[] = {
      {"point head on", -1, {-3, 0}, {3, 0}, third, {-1, 0}, {-2, 0}},
      // The travelled part (length 2.2) mirrored about the tangent at (-0.8, 0.6).
      {"point glancing", -1, {-3, 0.6f}, {3, 0.6f}, 2.2f / 6.0f, {-0.8f, 0.6f}, {-0.616f, 2.112f}},
      {"point misses", -1, {-3, 2}, {3, 2}, -1, kUntouched, kUntouched},
      {"point leaves from inside", -1, {0.5f, 0}, {3, 0}, -1, kUntouched, kUntouched},
      {"point inside heads in", -1, {0.5f, 0}, {-3, 0}, -0.5f / 3.5f, {1, 0}, kUntouched},
      {"circle behind the start", -1, {3, 0}, {5, 0}, -2, {-1, 0}, kUntouched},
      // The contact lies past Pe: no contact, though the contact point is already written.
      {"point stops short", -1, {-3, 0}, {-2, 0}, -1, {-1, 0}, kUntouched},
      {"no motion", -1, {-3, 0}, {-3, 0}, -1, kUntouched, kUntouched},
      {"circle head on", 0.5f, {-3, 0}, {3, 0}, third, {-1, 0}, {-2, 0}},
      {"circle misses", 0.5f, {-3, 1.1f}, {3, 1.1f}, -1, kUntouched, kUntouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KVVec2 contact = kUntouched, reflContact = kUntouched, reflection = kUntouched;
    float t, tr;
    if (c.radius0 < 0) {
      t = KVAnimatedPointToStaticCircle(&c.ps, &c.pe, &kOrigin, 1, &contact);
      tr = KVReflectAnimatedPointOnStaticCircle(&c.ps, &c.pe, &kOrigin, 1, &reflContact, &reflection);
    } else {
      // The two radii add up to 1 in each row, so a moving circle meets the same boundary as a
      // point against the unit circle and the expected numbers carry over.
      t = KVAnimatedCircleToStaticCircle(&c.ps, &c.pe, c.radius0, &kOrigin, 1 - c.radius0, &contact);
      tr = KVReflectAnimatedCircleOnStaticCircle(&c.ps, &c.pe, c.radius0, &kOrigin, 1 - c.radius0,
                                                 &reflContact, &reflection);
    }
    EXPECT_NEAR(c.t, t, 1e-5f);
    EXPECT_NEAR(c.t, tr, 1e-5f);
    ExpectVecNear(c.contact, contact);
    ExpectVecNear(c.contact, reflContact);
    ExpectVecNear(c.reflection, reflection);
  }
}

// Two bodies meeting: the impulse shares the closing speed by mass, and whatever the masses or
// the speed, no change of speed is other than a finite number.
TEST(Impulse, SharesBySizeAndIsAlwaysFinite) {
  float dvA, dvB;
  // Equal masses, fully elastic: they swap their speeds along the normal.
  KVCalcImpulse(-4.0f, 1.0f, 2.0f, 2.0f, &dvA, &dvB);
  EXPECT_FLOAT_EQ(dvA, 4.0f);
  EXPECT_FLOAT_EQ(dvB, 4.0f);
  // Momentum is kept: a (mass 1) takes three times b's (mass 3) change.
  KVCalcImpulse(-2.0f, 0.5f, 1.0f, 3.0f, &dvA, &dvB);
  EXPECT_FLOAT_EQ(dvA * 1.0f, dvB * 3.0f);
  // The total change is the closing speed times one plus the restitution: 2 * 1.5 = 3, split into
  // 2.25 for a and 0.75 for b.
  EXPECT_FLOAT_EQ(dvA + dvB, 3.0f);

  const float inf = INFINITY, nan = NAN;
  const float masses[] = {6.4f, 15.0f, 1e-30f, 1e30f, 1e-45f, 0.0f, -1.0f, inf, nan};
  // With restitution 1 the closing speed is doubled, and 6e38 is beyond the largest float, about
  // 3.4e38, so a plain product would overflow.
  const float speeds[] = {-1.0f, -3e38f, -inf, nan};
  for (float ma : masses) {
    for (float mb : masses) {
      for (float closing : speeds) {
        SCOPED_TRACE(testing::Message() << ma << ", " << mb << ", " << closing);
        KVCalcImpulse(closing, 1.0f, ma, mb, &dvA, &dvB);
        EXPECT_TRUE(std::isfinite(dvA)) << dvA;
        EXPECT_TRUE(std::isfinite(dvB)) << dvB;
      }
    }
  }
  // A body of infinite mass does not move; the other bounces back off it.
  KVCalcImpulse(-1.0f, 1.0f, inf, 5.0f, &dvA, &dvB);
  EXPECT_EQ(dvA, 0.0f);
  // The finite body takes the whole change, 1 * (1 + 1) = 2.
  EXPECT_FLOAT_EQ(dvB, 2.0f);
}
