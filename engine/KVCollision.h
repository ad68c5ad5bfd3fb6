// Quorvex 2D collision: signed distances (negative when overlapping), overlap tests (1 or 0)
// and swept tests returning the contact time t in the motion Ps -> Pe, or -1 for no contact.
// Rectangles are axis-aligned, given by centre and full width and height.
#pragma once

#include "KVMath.h"

// Filled by the caller: normal must be unit length, nDotP0 = normal . p0. Front is the normal's side.
struct KVLineSegment {
  KVVec2 p0, p1, normal;
  float nDotP0;
};

float KVCalcDistPointToCircle(const KVVec2* point, const KVVec2* centre, float radius);
float KVCalcDistPointToRect(const KVVec2* point, const KVVec2* rectCentre, float width, float height);
float KVCalcDistPointToLineSeg(const KVVec2* point, const KVVec2* p0, const KVVec2* p1);
// Not computed: always -1.
float KVCalcDistPointToConvexPoly(const KVVec2* point, const KVVec2* vertices, int count);
float KVCalcDistCircleToCircle(const KVVec2* centre0, float radius0, const KVVec2* centre1, float radius1);
float KVCalcDistCircleToRect(const KVVec2* centre, float radius, const KVVec2* rectCentre, float width,
                             float height);
// 0 when apart or only touching; otherwise the negative penetration on the axis of least overlap,
// with the normal (if not null) pointing from rectangle 1 towards rectangle 0.
float KVCalcDistRectToRect(const KVVec2* centre0, float width0, float height0, const KVVec2* centre1,
                           float width1, float height1, KVVec2* normal);
float KVStaticPointToStaticLineSegment(const KVVec2* point, const KVLineSegment* segment);

int KVTestPointToCircle(const KVVec2* point, const KVVec2* centre, float radius);
int KVTestPointToRect(const KVVec2* point, const KVVec2* rectCentre, float width, float height);
int KVTestCircleToCircle(const KVVec2* centre0, float radius0, const KVVec2* centre1, float radius1);
int KVTestCircleToRect(const KVVec2* centre, float radius, const KVVec2* rectCentre, float width,
                       float height);
int KVTestRectToRect(const KVVec2* centre0, float width0, float height0, const KVVec2* centre1,
                     float width1, float height1);

// Out parameters are written only on contact; reflections only when t > 0.
float KVAnimatedPointToStaticLineSegment(const KVVec2* ps, const KVVec2* pe, const KVLineSegment* segment,
                                         KVVec2* contact);
float KVAnimatedCircleToStaticLineSegment(const KVVec2* ps, const KVVec2* pe, float radius,
                                          const KVLineSegment* segment, KVVec2* contact);
float KVReflectAnimatedPointOnStaticLineSegment(const KVVec2* ps, const KVVec2* pe,
                                                const KVLineSegment* segment, KVVec2* contact,
                                                KVVec2* reflection);
float KVReflectAnimatedCircleOnStaticLineSegment(const KVVec2* ps, const KVVec2* pe, float radius,
                                                 const KVLineSegment* segment, KVVec2* contact,
                                                 KVVec2* reflection);
// ps must differ from pe.
float KVAnimatedPointToStaticCircle(const KVVec2* ps, const KVVec2* pe, const KVVec2* centre, float radius,
                                    KVVec2* contact);
float KVAnimatedCircleToStaticCircle(const KVVec2* ps, const KVVec2* pe, float radius0, const KVVec2* centre,
                                     float radius1, KVVec2* contact);
float KVReflectAnimatedPointOnStaticCircle(const KVVec2* ps, const KVVec2* pe, const KVVec2* centre,
                                           float radius, KVVec2* contact, KVVec2* reflection);
float KVReflectAnimatedCircleOnStaticCircle(const KVVec2* ps, const KVVec2* pe, float radius0,
                                            const KVVec2* centre, float radius1, KVVec2* contact,
                                            KVVec2* reflection);

// The changes of speed of two bodies meeting along a unit normal: `closing` is b's speed along
// it relative to a (negative while they approach), `restitution` how much of it comes back.
// a changes by -*dvA along the normal, b by +*dvB. Always finite: a mass that is not a positive
// number with a finite inverse counts as immovable, and a result that would not be a finite
// number is no change.
void KVCalcImpulse(float closing, float restitution, float massA, float massB, float* dvA,
                   float* dvB);
