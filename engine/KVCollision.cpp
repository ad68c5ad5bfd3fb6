// Quorvex 2D collision tests. Square roots run in double and round to float; everything else
// stays in single precision.
#include "KVCollision.h"

#include <cmath>

static float SqrtD(float x) { return (float)std::sqrt((double)x); }

float KVCalcDistPointToCircle(const KVVec2* point, const KVVec2* centre, float radius) {
  return KVVec2Distance(point, centre) - radius;
}

// A point outside is measured to its clamped, nearest point on the rectangle; a point inside gets
// minus the distance to the nearest side. For a 4 by 2 rectangle, an offset of (5, 1) gives 3 and
// (1.5, 0) gives -min(0.5, 1) = -0.5.
float KVCalcDistPointToRect(const KVVec2* point, const KVVec2* rectCentre, float width, float height) {
  float hx = width * 0.5f;
  float hy = height * 0.5f;
  float dx = point->x - rectCentre->x;
  float dy = point->y - rectCentre->y;
  float adx = std::fabs(dx);
  float ady = std::fabs(dy);

  // Being out on one axis is enough. The other axis then clamps to itself and adds zero, so only
  // corner regions give a diagonal distance.
  if (adx > hx || ady > hy) {
    float ox = dx - KVClamp(dx, -hx, hx);
    float oy = dy - KVClamp(dy, -hy, hy);
    return SqrtD(ox * ox + oy * oy);
  }
  return -KVMin(hx - adx, hy - ady);
}

// Here s is how far along the segment the point projects, and h its squared distance from p0. With
// p0 (0,0), p1 (10,0) and point (3,4), h is 25 and s is 3, which leaves sqrt(25 - 9) = 4.
float KVCalcDistPointToLineSeg(const KVVec2* point, const KVVec2* p0, const KVVec2* p1) {
  KVVec2 ab, ap;
  KVVec2Sub(&ab, p1, p0);
  KVVec2Sub(&ap, point, p0);
  float len = KVVec2Length(&ab);
  float h = KVVec2SquareLength(&ap);

  // A segment this short counts as the single point p0, which also keeps the division below away
  // from zero.
  if (len < 0.00001f) return SqrtD(h);

  float s = KVVec2DotProduct(&ap, &ab) / len;
  if (s <= 0.0f) return SqrtD(h);
  if (s >= len) return KVVec2Distance(point, p1);

  // Rounding can push this slightly below zero for a point on the line, and the square root would
  // then be NaN.
  float perpSq = h - s * s;
  return perpSq <= 0.0f ? 0.0f : SqrtD(perpSq);
}

float KVCalcDistPointToConvexPoly(const KVVec2* point, const KVVec2* vertices, int count) {
  (void)point;
  (void)vertices;
  (void)count;
  return -1.0f;
}

float KVCalcDistCircleToCircle(const KVVec2* centre0, float radius0, const KVVec2* centre1, float radius1) {
  return KVVec2Distance(centre0, centre1) - radius0 - radius1;
}

float KVCalcDistCircleToRect(const KVVec2* centre, float radius, const KVVec2* rectCentre, float width,
                             float height) {
  return KVCalcDistPointToRect(centre, rectCentre, width, height) - radius;
}

// Each axis gives a negative overlap, and the one nearer zero is the shortest way out. Two 4 by 4
// rectangles centred at (0,0) and (3,1) give -1 on x and -3 on y, so the result is -1 with normal
// (-1, 0).
float KVCalcDistRectToRect(const KVVec2* centre0, float width0, float height0, const KVVec2* centre1,
                           float width1, float height1, KVVec2* normal) {
  float dx = centre1->x - centre0->x;
  float dy = centre1->y - centre0->y;
  float adx = std::fabs(dx);
  float ady = std::fabs(dy);
  // This return leaves normal unwritten. Touching edges count as apart here, whereas
  // KVTestRectToRect counts them as overlapping.
  if (adx >= (width0 + width1) * 0.5f || ady >= (height0 + height1) * 0.5f) return 0.0f;

  float result = adx - width0 * 0.5f - width1 * 0.5f;
  KVVec2 n = {dx >= 0.0f ? -1.0f : 1.0f, 0.0f};

  float py = ady - height0 * 0.5f - height1 * 0.5f;
  // The comparison is strict, so equal overlaps keep the x axis.
  if (py > result) {
    result = py;
    KVVec2Set(&n, 0.0f, dy >= 0.0f ? -1.0f : 1.0f);
  }

  if (normal) *normal = n;
  return result;
}

// This is a true distance only because the normal has unit length; it is positive in front of the
// line and negative behind.
float KVStaticPointToStaticLineSegment(const KVVec2* point, const KVLineSegment* segment) {
  return KVVec2DotProduct(&segment->normal, point) - segment->nDotP0;
}

int KVTestPointToCircle(const KVVec2* point, const KVVec2* centre, float radius) {
  return radius >= KVVec2Distance(point, centre) ? 1 : 0;
}

int KVTestPointToRect(const KVVec2* point, const KVVec2* rectCentre, float width, float height) {
  return std::fabs(point->x - rectCentre->x) <= width * 0.5f &&
                 std::fabs(point->y - rectCentre->y) <= height * 0.5f
             ? 1
             : 0;
}

int KVTestCircleToCircle(const KVVec2* centre0, float radius0, const KVVec2* centre1, float radius1) {
  return radius0 + radius1 >= KVVec2Distance(centre0, centre1) ? 1 : 0;
}

// A circle that only touches the rectangle gives 0, unlike the circle-to-circle test. A centre
// inside has a negative distance, so it passes even with radius 0.
int KVTestCircleToRect(const KVVec2* centre, float radius, const KVVec2* rectCentre, float width,
                       float height) {
  return radius > KVCalcDistPointToRect(centre, rectCentre, width, height) ? 1 : 0;
}

int KVTestRectToRect(const KVVec2* centre0, float width0, float height0, const KVVec2* centre1,
                     float width1, float height1) {
  return std::fabs(centre1->x - centre0->x) <= (width0 + width1) * 0.5f &&
                 std::fabs(centre1->y - centre0->y) <= (height0 + height1) * 0.5f
             ? 1
             : 0;
}

// True when pi lies between the perpendiculars through the segment's two ends.
static bool WithinSegmentEnds(const KVVec2* pi, const KVLineSegment* segment) {
  KVVec2 along, rel;
  KVVec2Sub(&along, &segment->p1, &segment->p0);
  KVVec2Sub(&rel, pi, &segment->p0);
  // Each end is tested looking towards the other, and a zero product passes, so a point level with
  // either end still counts as within.
  if (KVVec2DotProduct(&along, &rel) < 0.0f) return false;
  KVVec2Neg(&along, &along);
  KVVec2Sub(&rel, pi, &segment->p1);
  return KVVec2DotProduct(&along, &rel) >= 0.0f;
}

// Shared by the point (radius 0) and circle segment tests; offset is the signed distance from the
// line at which the centre touches it.
static float SweepToSegmentLine(const KVVec2* ps, const KVVec2* pe, float offset,
                                const KVLineSegment* segment, KVVec2* contact) {
  const KVVec2* n = &segment->normal;
  KVVec2 motion;
  KVVec2Sub(&motion, pe, ps);
  float denom = KVVec2DotProduct(n, &motion);
  // Motion parallel to the line never crosses it at one definite time, and the division below
  // would blow up.
  if (std::fabs(denom) < 0.00001f) return -1.0f;

  // Solves n . (ps + t * motion) = n . p0 + offset for t. Falling from y = 5 to y = -5 onto the
  // line y = 0 with normal (0, 1) and offset 1 gives (0 - 5 + 1) / -10 = 0.4, where the centre is
  // at y = 1.
  float t = (KVVec2DotProduct(n, &segment->p0) - KVVec2DotProduct(n, ps) + offset) / denom;
  KVVec2 pi;
  // For a circle this is the position of its centre at contact, not the spot where its rim meets
  // the line, and the check against the ends uses that centre.
  KVVec2ScaleAdd(&pi, &motion, ps, t);
  if (!WithinSegmentEnds(&pi, segment)) return -1.0f;

  *contact = pi;
  return t;
}

float KVAnimatedPointToStaticLineSegment(const KVVec2* ps, const KVVec2* pe, const KVLineSegment* segment,
                                         KVVec2* contact) {
  float ds = KVVec2DotProduct(&segment->normal, ps);
  float de = KVVec2DotProduct(&segment->normal, pe);
  float d = segment->nDotP0;
  // Both ends strictly on one side means no crossing. An end lying exactly on the line is let
  // through.
  if ((ds < d && de < d) || (ds > d && de > d)) return -1.0f;

  return SweepToSegmentLine(ps, pe, 0.0f, segment, contact);
}

float KVAnimatedCircleToStaticLineSegment(const KVVec2* ps, const KVVec2* pe, float radius,
                                          const KVLineSegment* segment, KVVec2* contact) {
  float ds = KVStaticPointToStaticLineSegment(ps, segment);
  float de = KVStaticPointToStaticLineSegment(pe, segment);
  // The same rejection as for a point, with the line widened to a band one radius deep on each
  // side.
  if ((ds < -radius && de < -radius) || (ds > radius && de > radius)) return -1.0f;

  // The circle meets the line on the side it starts from, so the offset takes that sign; a centre
  // starting on the line counts as in front.
  float side = ds < 0.0f ? -1.0f : 1.0f;
  return SweepToSegmentLine(ps, pe, side * radius, segment, contact);
}

// The motion left after the contact, mirrored about the segment's line.
static void ReflectRemainder(const KVVec2* pe, const KVVec2* contact, const KVLineSegment* segment,
                             KVVec2* reflection) {
  KVVec2 v;
  KVVec2Sub(&v, pe, contact);
  KVVec2 nScaled;
  // Subtracting twice the normal part flips it and keeps the part along the line, which needs a
  // unit normal. With v (3, -4) and normal (0, 1) the dot product is -4, so (0, -8) is taken away
  // and (3, 4) remains.
  KVVec2Scale(&nScaled, &segment->normal, 2.0f * KVVec2DotProduct(&v, &segment->normal));
  KVVec2Sub(reflection, &v, &nScaled);
}

float KVReflectAnimatedPointOnStaticLineSegment(const KVVec2* ps, const KVVec2* pe,
                                                const KVLineSegment* segment, KVVec2* contact,
                                                KVVec2* reflection) {
  float t = KVAnimatedPointToStaticLineSegment(ps, pe, segment, contact);
  if (t > 0.0f) ReflectRemainder(pe, contact, segment, reflection);
  return t;
}

float KVReflectAnimatedCircleOnStaticLineSegment(const KVVec2* ps, const KVVec2* pe, float radius,
                                                 const KVLineSegment* segment, KVVec2* contact,
                                                 KVVec2* reflection) {
  float t = KVAnimatedCircleToStaticLineSegment(ps, pe, radius, segment, contact);
  if (t > 0.0f) ReflectRemainder(pe, contact, segment, reflection);
  return t;
}

float KVAnimatedPointToStaticCircle(const KVVec2* ps, const KVVec2* pe, const KVVec2* centre, float radius,
                                    KVVec2* contact) {
  KVVec2 motion;
  KVVec2Sub(&motion, pe, ps);
  float len = KVVec2Length(&motion);
  // A motion too short to have a direction enters nothing; dividing by it would only spread NaNs.
  if (len < 0.00001f) return -1.0f;

  KVVec2 u, toCentre;
  KVVec2Set(&u, motion.x / len, motion.y / len);
  KVVec2Sub(&toCentre, centre, ps);
  // Here m is the distance along the motion to the point closest to the centre; it is negative
  // when the centre lies behind the start.
  float m = KVVec2DotProduct(&toCentre, &u);
  float d2 = KVVec2SquareLength(&toCentre);
  float r2 = radius * radius;

  // Starting inside and heading away from the centre is leaving the circle, not entering it.
  if (m < 0.0f && d2 < r2) return -1.0f;
  // The squared distance by which the motion's line misses the centre. Rejecting values above r2
  // also keeps the square root below from going negative.
  float q = d2 - m * m;
  if (q > r2) return -1.0f;

  // Stepping back half the chord from the closest point picks the first of the two crossings. From
  // (0,0) to (10,0) with centre (6,3) and radius 5, m is 6 and q is 9, so t = (6 - 4) / 10 = 0.2
  // and the contact is (2,0).
  float t = (m - SqrtD(r2 - q)) / len;
  KVVec2ScaleAdd(contact, &motion, ps, t);

  KVVec2 back, pastEnd;
  KVVec2Sub(&back, ps, pe);
  KVVec2Sub(&pastEnd, contact, pe);
  // A negative product means the crossing lies beyond pe, so the motion stops short of the circle.
  if (KVVec2DotProduct(&back, &pastEnd) < 0.0f) return -1.0f;
  return t;
}

float KVAnimatedCircleToStaticCircle(const KVVec2* ps, const KVVec2* pe, float radius0, const KVVec2* centre,
                                     float radius1, KVVec2* contact) {
  // Growing the still circle by the moving one's radius reduces this to the point test, so contact
  // is the moving centre when the rims meet.
  return KVAnimatedPointToStaticCircle(ps, pe, centre, radius0 + radius1, contact);
}

float KVReflectAnimatedPointOnStaticCircle(const KVVec2* ps, const KVVec2* pe, const KVVec2* centre,
                                           float radius, KVVec2* contact, KVVec2* reflection) {
  float t = KVAnimatedPointToStaticCircle(ps, pe, centre, radius, contact);
  if (t > 0.0f) {
    // The travelled part, mirrored about the tangent at the contact.
    KVVec2 w, a, wScaled;
    KVVec2Sub(&w, contact, centre);
    KVVec2Normalize(&w, &w);
    KVVec2Sub(&a, contact, ps);
    KVVec2Scale(&wScaled, &w, 2.0f * KVVec2DotProduct(&a, &w));
    // Unlike the segment versions, the result is as long as the path from ps to the contact, not
    // the motion left over. Arriving by (2,0) where w is (-1,0) gives (-2,0).
    KVVec2Sub(reflection, &a, &wScaled);
  }
  return t;
}

float KVReflectAnimatedCircleOnStaticCircle(const KVVec2* ps, const KVVec2* pe, float radius0,
                                            const KVVec2* centre, float radius1, KVVec2* contact,
                                            KVVec2* reflection) {
  return KVReflectAnimatedPointOnStaticCircle(ps, pe, centre, radius0 + radius1, contact, reflection);
}

static float InverseMass(float mass) {
  const float inverse = 1.0f / mass;
  // Zero, negative and NaN masses fail the first test, and a mass so tiny that its inverse
  // overflows fails the second. An infinite mass gives an inverse of 0 by itself.
  return mass > 0.0f && std::isfinite(inverse) ? inverse : 0.0f;
}

void KVCalcImpulse(float closing, float restitution, float massA, float massB, float* dvA,
                   float* dvB) {
  *dvA = 0.0f;
  *dvB = 0.0f;
  const float inverseA = InverseMass(massA), inverseB = InverseMass(massB);
  if (inverseA + inverseB <= 0.0f) return;  // two immovable bodies
  // With closing -10, restitution 0.5 and masses 1 and 2, j is 15 / 1.5 = 10, so a changes by 10
  // and b by 5. The relative speed goes from -10 to 5, half of it returned.
  const float j = -(1.0f + restitution) * closing / (inverseB + inverseA);
  // Divided by the mass, as ever, so that ordinary masses give the same numbers as before.
  const float a = inverseA > 0.0f ? j / massA : 0.0f;
  const float b = inverseB > 0.0f ? j / massB : 0.0f;
  // One overflowing result drops both, so a body never gets a change without its partner's; the
  // zeros stored at the top stand.
  if (!std::isfinite(a) || !std::isfinite(b)) return;
  *dvA = a;
  *dvB = b;
}
