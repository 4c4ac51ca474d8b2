/*
 * Pins down the conventions and edge cases of the math functions: a left-handed frame with y up
 * and z forward, Euler angles in degrees applied z, x, y, and defined results for zero, parallel
 * and opposite vectors. Computed vectors and rotations go through the tolerant helpers Near and
 * SameRotation, while EXPECT_EQ marks results that must be exact, such as a move that reaches its
 * target. Later sections cover scalars, matrices, float formatting and colours.
 */
#include "engine/math/math.h"

#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

using namespace math;

// Bounds the distance between two points, not each component. Near 1.0 it is about 84 float steps.
constexpr float kTol = 1e-5f;

// Seven significant digits need at most 13 characters, as in "-1.234567e-38", so three numbers and
// the punctuation fit in the buffer.
std::string Str(Vector3 v) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%.7g, %.7g, %.7g)", v.x, v.y, v.z);
  return buffer;
}

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = kTol) {
  // Written as "<=" for success so that a NaN distance, for which every comparison is false,
  // counts as a failure.
  if (Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Str(actual) << " is not within " << tolerance << " of "
                                       << Str(expected);
}

// Same rotation (q and -q are the same rotation).
::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float toleranceDegrees = 1e-3f) {
  float angle = Angle(a, b);
  if (angle <= toleranceDegrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

// Difference of two angles in degrees, modulo 360, in [0, 180].
float AngleDiff(float a, float b) {
  // For 359.9995 and 0 the remainder 359.9995 is above 180 and folds to about 0.0005; for -30 and
  // 330 the difference of 360 reduces to 0.
  float d = std::fmod(std::abs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

// --- conventions ---------------------------------------------------------------------------------

TEST(MathConventions, AxesAndConstants) {
  EXPECT_EQ(kUp, Vector3(0, 1, 0));
  EXPECT_EQ(kForward, Vector3(0, 0, 1));
  EXPECT_EQ(kRight, Vector3(1, 0, 0));
  EXPECT_NEAR(kDeg2Rad, 0.017453292f, 1e-9f);
  EXPECT_NEAR(kRad2Deg * kDeg2Rad, 1.0f, 1e-6f);
}

TEST(MathConventions, YawOfNinetyTurnsForwardToRight) {
  // Positive yaw is clockwise seen from above: +z goes to +x, and +x goes on to -z.
  EXPECT_TRUE(Near(AngleAxis(90, kUp) * kForward, kRight));
  EXPECT_TRUE(Near(Euler(0, 90, 0) * kForward, kRight));
  EXPECT_TRUE(Near(AngleAxis(-90, kUp) * kForward, -kRight));
  EXPECT_TRUE(Near(AngleAxis(90, kUp) * kRight, -kForward));
}

TEST(MathConventions, PitchOfNinetyTurnsForwardDown) {
  // Positive pitch looks down, so raising the view takes a negative angle.
  EXPECT_TRUE(Near(Euler(90, 0, 0) * kForward, Vector3(0, -1, 0)));
  EXPECT_TRUE(Near(Euler(-90, 0, 0) * kForward, kUp));
  EXPECT_TRUE(Near(AngleAxis(90, kRight) * kForward, Vector3(0, -1, 0)));
}

TEST(MathConventions, RollOfNinetyTurnsUpToLeft) {
  EXPECT_TRUE(Near(Euler(0, 0, 90) * kUp, -kRight));
  EXPECT_TRUE(Near(Euler(0, 0, 90) * kRight, kUp));
}

TEST(MathConventions, EulerAppliesZThenXThenY) {
  // The last sample has a part on each axis, so a wrong order shows up in it even where a single
  // axis would hide it.
  const Vector3 samples[] = {kForward, kUp, kRight, Vector3(0.3f, -0.5f, 0.8f)};
  for (Vector3 v : samples) {
    // Reads from the inside out: 70 about z, then 25 about x, then 40 about y. Euler takes the
    // same angles in x, y, z order.
    Vector3 stepwise = AngleAxis(40, kUp) * (AngleAxis(25, kRight) * (AngleAxis(70, kForward) * v));
    EXPECT_TRUE(Near(Euler(25, 40, 70) * v, stepwise));
    EXPECT_TRUE(Near(Euler(Vector3(25, 40, 70)) * v, stepwise));
  }
}

TEST(MathConventions, LookRotationMapsForward) {
  EXPECT_TRUE(Near(LookRotation(kRight) * kForward, kRight));
  EXPECT_TRUE(SameRotation(LookRotation(kRight), AngleAxis(90, kUp)));
  EXPECT_TRUE(SameRotation(LookRotation(kForward), kIdentity));
  EXPECT_TRUE(Near(LookRotation(-kForward) * kForward, -kForward));
  // A half turn about the right axis would also map forward to -forward, but upside down; this
  // check rules it out.
  EXPECT_TRUE(Near(LookRotation(-kForward) * kUp, kUp));
}

TEST(MathConventions, SignedAngleIsPositiveClockwiseFromAbove) {
  EXPECT_NEAR(SignedAngle(kForward, kRight, kUp), 90.0f, 1e-4f);
  EXPECT_NEAR(SignedAngle(kForward, -kRight, kUp), -90.0f, 1e-4f);
  // Swapping the two vectors flips the sign; compare the first line.
  EXPECT_NEAR(SignedAngle(kRight, kForward, kUp), -90.0f, 1e-4f);
}

// --- vectors -------------------------------------------------------------------------------------

TEST(MathVectors, NormalizedMagnitudeDistance) {
  EXPECT_TRUE(Near(Normalized(Vector3(3, 0, 4)), Vector3(0.6f, 0, 0.8f)));
  EXPECT_EQ(Normalized(Vector3(0)), Vector3(0));
  // A length of 5e-6 counts as zero while 2e-5 below is still scaled to 1, so the cut-off lies
  // between them.
  EXPECT_EQ(Normalized(Vector3(5e-6f, 0, 0)), Vector3(0));
  EXPECT_TRUE(Near(Normalized(Vector3(2e-5f, 0, 0)), kRight));
  EXPECT_FLOAT_EQ(Magnitude(Vector3(3, 0, 4)), 5.0f);
  EXPECT_FLOAT_EQ(SqrMagnitude(Vector3(3, 0, 4)), 25.0f);
  EXPECT_FLOAT_EQ(Distance(Vector3(1, 1, 1), Vector3(4, 5, 1)), 5.0f);
}

TEST(MathVectors, AngleIsUnsignedInDegrees) {
  EXPECT_NEAR(Angle(kForward, kRight), 90.0f, 1e-4f);
  EXPECT_NEAR(Angle(kRight, kForward), 90.0f, 1e-4f);
  EXPECT_NEAR(Angle(kForward, -kRight), 90.0f, 1e-4f);
  EXPECT_NEAR(Angle(kForward, -kForward), 180.0f, 1e-4f);
  EXPECT_NEAR(Angle(kForward, kForward * 7.0f), 0.0f, 1e-4f);
  EXPECT_NEAR(Angle(Vector3(1, 0, 1), kForward * 0.1f), 45.0f, 1e-4f);
  // Rounding can push the cosine of opposite vectors just past -1, where acos would give NaN.
  EXPECT_NEAR(Angle(Vector3(1, 0, 1), Vector3(-1, 0, -1)), 180.0f, 1e-4f);
  // Small angles come out accurately (no acos precision loss).
  EXPECT_NEAR(Angle(kForward, Vector3(std::sin(0.01f * kDeg2Rad), 0, std::cos(0.01f * kDeg2Rad))), 0.01f, 1e-4f);
}

TEST(MathVectors, AngleWithZeroVectorIsZero) {
  // A zero vector has no direction, and dividing by its length would give NaN; the result must be
  // exactly 0.
  EXPECT_EQ(Angle(Vector3(0), kForward), 0.0f);
  EXPECT_EQ(Angle(kForward, Vector3(0)), 0.0f);
  EXPECT_EQ(Angle(Vector3(0), Vector3(0)), 0.0f);
  EXPECT_EQ(SignedAngle(Vector3(0), kForward, kUp), 0.0f);
}

TEST(MathVectors, MoveTowardsNeverOvershoots) {
  Vector3 from(0, 0, 0), to(10, 0, 0);
  EXPECT_TRUE(Near(MoveTowards(from, to, 3), Vector3(3, 0, 0)));
  // A step as long as the distance gives the target itself, not a point close to it.
  EXPECT_EQ(MoveTowards(from, to, 10), to);
  EXPECT_EQ(MoveTowards(from, to, 1000), to);
  EXPECT_EQ(MoveTowards(to, to, 1), to);
  EXPECT_EQ(MoveTowards(from, to, 0), from);

  Vector3 p(1, 2, 3), target(-4, 6, 0.5f);
  // The distance is about 6.87, so steps of 0.7 arrive on the tenth; the limit of 100 only ends
  // the loop if the point fails to arrive.
  for (int i = 0; i < 100 && p != target; ++i) {
    float before = Distance(p, target);
    p = MoveTowards(p, target, 0.7f);
    EXPECT_LE(Distance(p, target), before);
  }
  // Exact equality matters to callers that loop until the position equals the target.
  EXPECT_EQ(p, target);
}

TEST(MathVectors, MoveTowardsFloat) {
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  // The step is a positive amount in either direction: 10 goes down to 7.
  EXPECT_FLOAT_EQ(MoveTowards(10.0f, 0.0f, 3.0f), 7.0f);
  // Only 1 is left, so a step of 3 stops at the target from below, and likewise from above in the
  // next line.
  EXPECT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  EXPECT_EQ(MoveTowards(11.0f, 10.0f, 3.0f), 10.0f);
  EXPECT_EQ(MoveTowards(10.0f, 10.0f, 0.0f), 10.0f);
}

TEST(MathVectors, RotateTowardsLimitsTheAnglePerStep) {
  Vector3 current = kForward;
  const Vector3 target = kRight;
  // RotateTowards for vectors takes its step in radians, while Angle returns degrees.
  const float step = 10.0f * kDeg2Rad;
  float previous = Angle(current, target);
  int steps = 0;
  // The count ends the loop if the turn stalls; the check on steps below then fails.
  while (Angle(current, target) > 1e-4f && steps < 20) {
    Vector3 next = RotateTowards(current, target, step, 0);
    EXPECT_LE(Angle(current, next), 10.0f + 1e-3f);
    float now = Angle(next, target);
    // Strictly less: a step that stands still or turns the wrong way fails here.
    EXPECT_LT(now, previous);
    EXPECT_NEAR(Magnitude(next), 1.0f, 1e-5f);  // length kept with a magnitude delta of 0
    previous = now;
    current = next;
    ++steps;
  }
  EXPECT_GE(steps, 9);  // 90 degrees in steps of 10 (a tenth step may mop up rounding)
  EXPECT_LE(steps, 10);
  EXPECT_TRUE(Near(current, target));
  // Turns stay in the plane of the two vectors.
  EXPECT_NEAR(RotateTowards(kForward, kRight, 30 * kDeg2Rad, 0).y, 0.0f, 1e-6f);
  EXPECT_TRUE(Near(RotateTowards(kForward, kRight, 30 * kDeg2Rad, 0), Euler(0, 30, 0) * kForward));
}

TEST(MathVectors, RotateTowardsDoesNotOvershoot) {
  // 3 radians is about 172 degrees, more than the 90 that separate the vectors.
  EXPECT_TRUE(Near(RotateTowards(kForward, kRight, 3.0f, 0), kRight));
  // The target has length 1.41, but a magnitude delta of 0 keeps length 1, so the result is the
  // target's direction only.
  EXPECT_TRUE(Near(RotateTowards(kForward, Vector3(1, 0, 1), 100.0f, 0), Normalized(Vector3(1, 0, 1))));
  EXPECT_EQ(RotateTowards(kForward, kForward, 1.0f, 0), kForward);
}

TEST(MathVectors, RotateTowardsKeepsOrChangesLength) {
  Vector3 current(0, 0, 5);
  Vector3 turned = RotateTowards(current, Vector3(2, 0, 0), 45 * kDeg2Rad, 0);
  EXPECT_NEAR(Magnitude(turned), 5.0f, 1e-5f);
  // Halfway between z and x at length 5 gives about 3.54 on both axes; the target's length of 2
  // plays no part.
  EXPECT_TRUE(Near(turned, Vector3(5 * std::sqrt(0.5f), 0, 5 * std::sqrt(0.5f))));

  // Angle and length have separate limits: with no turn allowed the vector keeps pointing along z
  // and grows from 1 to 1.5.
  Vector3 grown = RotateTowards(Vector3(0, 0, 1), Vector3(3, 0, 0), 0, 0.5f);
  EXPECT_TRUE(Near(grown, Vector3(0, 0, 1.5f)));
  // The length moves toward the target length without passing it.
  EXPECT_TRUE(Near(RotateTowards(Vector3(0, 0, 1), Vector3(3, 0, 0), 0, 10), Vector3(0, 0, 3)));
  // Reaching both the direction and the length gives the target itself.
  EXPECT_EQ(RotateTowards(Vector3(0, 0, 1), Vector3(3, 0, 0), 10, 10), Vector3(3, 0, 0));
}

TEST(MathVectors, RotateTowardsHandlesOppositeVectors) {
  // Opposite vectors span no plane and their cross product is zero, so the turning axis has to be
  // chosen.
  Vector3 turned = RotateTowards(kForward, -kForward, 90 * kDeg2Rad, 0);
  EXPECT_NEAR(Magnitude(turned), 1.0f, 1e-5f);
  EXPECT_NEAR(Angle(kForward, turned), 90.0f, 1e-3f);
  EXPECT_NEAR(Angle(turned, -kForward), 90.0f, 1e-3f);
  EXPECT_NEAR(turned.y, 0.0f, 1e-6f);  // a horizontal half turn goes about up
  // A second quarter turn must complete the half turn, so the first one did not lead off course.
  Vector3 finished = RotateTowards(turned, -kForward, 90 * kDeg2Rad, 0);
  EXPECT_TRUE(Near(finished, -kForward));

  // Vertical opposites still turn about some perpendicular.
  Vector3 fromUp = RotateTowards(kUp * 2.0f, -kUp, 60 * kDeg2Rad, 0);
  // Up cannot serve as the axis here, being parallel to both vectors.
  EXPECT_NEAR(Angle(kUp, fromUp), 60.0f, 1e-3f);
  // The start's length of 2 is kept, though the target's is 1.
  EXPECT_NEAR(Magnitude(fromUp), 2.0f, 1e-5f);
}

TEST(MathVectors, RotateTowardsWithZeroVectorMovesInALine) {
  // There is no angle to turn through, so only the magnitude delta counts: 0 moves to 1 along z,
  // and below 4 moves to 3.
  EXPECT_TRUE(Near(RotateTowards(Vector3(0), Vector3(0, 0, 4), 1.0f, 1.0f), Vector3(0, 0, 1)));
  EXPECT_TRUE(Near(RotateTowards(Vector3(0, 0, 4), Vector3(0), 1.0f, 1.0f), Vector3(0, 0, 3)));
}

TEST(MathVectors, RotateAroundAPivot) {
  // The offset from the pivot is (0, 0, 1); a yaw of 90 makes it (1, 0, 0), and adding the pivot
  // gives (2, 0, 0).
  EXPECT_TRUE(Near(RotateAround(Vector3(1, 0, 1), Vector3(1, 0, 0), kUp, 90), Vector3(2, 0, 0)));
  EXPECT_TRUE(Near(RotateAround(Vector3(5, 5, 5), Vector3(5, 5, 5), kRight, 37), Vector3(5, 5, 5)));
}

// --- rotations -----------------------------------------------------------------------------------

TEST(MathRotations, EulerAnglesRoundTrip) {
  // Pitches stay within 89 degrees of level, where each rotation has one triple modulo 360 and can
  // be compared angle by angle.
  const Vector3 table[] = {
      {0, 0, 0},       {30, 0, 0},     {0, 45, 0},      {0, 0, 60},    {-30, 0, 0},     {10, 20, 30},
      {-45, 135, -60}, {89, 10, 20},   {-89, 200, 300}, {60, -170, 5}, {15, 359, 180},  {1, 2, 3},
      {-80, -80, -80}, {45, 90, 135},  {0, 180, 0},     {0, 0, 180},   {20, 270, 90},   {-10, 0.5f, 0},
  };
  for (Vector3 e : table) {
    SCOPED_TRACE(Str(e));
    Vector3 back = EulerAngles(Euler(e));
    // Compared modulo 360 because the result is given from 0 up: a pitch of -30 comes back as 330.
    EXPECT_LT(AngleDiff(back.x, e.x), 1e-3f);
    EXPECT_LT(AngleDiff(back.y, e.y), 1e-3f);
    EXPECT_LT(AngleDiff(back.z, e.z), 1e-3f);
    for (float c : {back.x, back.y, back.z}) {
      EXPECT_GE(c, 0.0f);
      // Strict on purpose: adding 360 to a tiny negative angle rounds to exactly 360 in float,
      // which must come out as 0 instead.
      EXPECT_LT(c, 360.0f);
    }
  }
}

TEST(MathRotations, EulerAnglesRangeAndExactValues) {
  Vector3 e = EulerAngles(Euler(-30, -90, 0));
  EXPECT_NEAR(e.x, 330.0f, 1e-3f);
  EXPECT_NEAR(e.y, 270.0f, 1e-3f);
  EXPECT_NEAR(e.z, 0.0f, 1e-3f);
  EXPECT_EQ(EulerAngles(kIdentity), Vector3(0, 0, 0));
}

TEST(MathRotations, EulerAnglesAtGimbalLock) {
  // At a pitch of 90 or -90, yaw and roll turn about the same line, so many pairs give one
  // rotation. The test therefore compares rebuilt rotations, not yaw and roll.
  for (float pitch : {90.0f, -90.0f}) {
    for (Vector3 e : {Vector3(pitch, 30, 0), Vector3(pitch, 0, 40), Vector3(pitch, 120, 70)}) {
      SCOPED_TRACE(Str(e));
      Quaternion q = Euler(e);
      Vector3 back = EulerAngles(q);
      // Rounding can put the sine of the pitch slightly above 1, where asin would give NaN.
      EXPECT_TRUE(std::isfinite(back.x) && std::isfinite(back.y) && std::isfinite(back.z));
      // Looser than elsewhere: the sine is flat near 90 degrees, so an error of one float step
      // there already shifts the angle by about 0.02 degrees or less.
      EXPECT_LT(AngleDiff(back.x, pitch), 1e-2f);
      EXPECT_TRUE(SameRotation(Euler(back), q, 1e-2f));
    }
  }
  // With no roll the yaw is kept as it is.
  Vector3 back = EulerAngles(Euler(90, 30, 0));
  EXPECT_NEAR(back.y, 30.0f, 1e-2f);
  EXPECT_NEAR(AngleDiff(back.z, 0), 0.0f, 1e-2f);
}

TEST(MathRotations, EulerAnglesOfAnyRotationRebuildsIt) {
  // Any rotation, including pitches beyond 90 (which come back as a different triple).
  const Vector3 table[] = {{120, 30, 40}, {200, 10, 350}, {-100, 45, 45}, {179, 179, 179}, {89.99f, 10, 50}};
  // For example (120, 30, 40) is the same rotation as (60, 210, 220), so only the rebuilt rotation
  // can be compared.
  for (Vector3 e : table) {
    SCOPED_TRACE(Str(e));
    Quaternion q = Euler(e);
    EXPECT_TRUE(SameRotation(Euler(EulerAngles(q)), q, 5e-3f));
  }
}

TEST(MathRotations, AngleAxis) {
  EXPECT_TRUE(Near(AngleAxis(90, Vector3(0, 5, 0)) * kForward, kRight));  // axis need not be unit
  // A zero axis gives no direction to turn about and yields no rotation.
  EXPECT_TRUE(SameRotation(AngleAxis(33, Vector3(0)), kIdentity));
  // The angle from identity is the angle of the turn, whatever the axis and its length.
  EXPECT_NEAR(Angle(kIdentity, AngleAxis(73, Vector3(1, 2, 3))), 73.0f, 1e-3f);
}

// Checks that q is a proper rotation that looks along forward, by turning the three axes and
// testing lengths, right angles and handedness. Neither vector need be of unit length, but forward
// must not be zero. If up is zero or parallel to forward, the checks against up are skipped, since
// they would have no defined answer.
void ExpectOrthonormalLook(Quaternion q, Vector3 forward, Vector3 up) {
  Vector3 f = q * kForward, u = q * kUp, r = q * kRight;
  EXPECT_NEAR(Magnitude(f), 1.0f, 1e-5f);
  EXPECT_NEAR(Magnitude(u), 1.0f, 1e-5f);
  EXPECT_NEAR(Magnitude(r), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(f, u), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(f, r), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(u, r), 0.0f, 1e-5f);
  EXPECT_TRUE(Near(glm::cross(u, f), r));  // a proper rotation of the left-handed frame
  EXPECT_TRUE(Near(f, Normalized(forward)));
  // Local up lies in the plane of forward and the asked-for up, on the up side.
  if (Magnitude(glm::cross(up, forward)) > 1e-3f) {
    // Right must be perpendicular to the wanted up, which removes any roll; the next line rules
    // out the upside-down solution.
    EXPECT_NEAR(glm::dot(r, Normalized(up)), 0.0f, 1e-5f);
    EXPECT_GT(glm::dot(u, Normalized(up)), 0.0f);
  }
}

TEST(MathRotations, LookRotationBasisIsOrthonormal) {
  // The nearly vertical (0, -1, 0.01) still gives a cross product of length 0.01 with up, above
  // the helper's limit, so its up direction is checked too.
  const Vector3 forwards[] = {kForward, kRight, -kForward, Vector3(1, 1, 1), Vector3(-3, 0.5f, 2),
                              Vector3(0, -1, 0.01f), Vector3(0.2f, 0.9f, -0.1f)};
  const Vector3 ups[] = {kUp, Vector3(0, 2, 0), Vector3(1, 1, 0), kForward};
  for (Vector3 f : forwards) {
    for (Vector3 u : ups) {
      SCOPED_TRACE(Str(f) + " up " + Str(u));
      ExpectOrthonormalLook(LookRotation(f, u), f, u);
    }
  }
  EXPECT_TRUE(Near(LookRotation(Vector3(1, 0, 1)) * kUp, kUp));
}

TEST(MathRotations, LookRotationWithForwardParallelToUp) {
  // Covers equal, opposite and longer parallel vectors, and an up of zero; in each case some other
  // up has to be chosen.
  const Vector3 cases[][2] = {{kUp, kUp}, {-kUp, kUp}, {Vector3(0, 3, 0), kUp}, {kForward, kForward},
                              {kRight, -kRight}, {kForward, Vector3(0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Str(c[0]) + " up " + Str(c[1]));
    Quaternion q = LookRotation(c[0], c[1]);
    EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
    // A quaternion that is not of unit length would scale what it turns.
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    ExpectOrthonormalLook(q, c[0], c[1]);
  }
}

TEST(MathRotations, LookRotationOfZeroForwardIsIdentity) {
  Quaternion q = LookRotation(Vector3(0));
  EXPECT_EQ(q, kIdentity);
}

TEST(MathRotations, FromToRotation) {
  EXPECT_TRUE(Near(FromToRotation(kForward, kRight) * kForward, kRight));
  // Neither vector is of unit length: only directions are mapped, so both sides are normalized.
  EXPECT_TRUE(Near(FromToRotation(Vector3(1, 2, 3), Vector3(-2, 0.5f, 1)) * Normalized(Vector3(1, 2, 3)),
                   Normalized(Vector3(-2, 0.5f, 1))));
  EXPECT_TRUE(SameRotation(FromToRotation(kUp, kUp * 4.0f), kIdentity));
  // Any perpendicular axis would do for a half turn, so the test fixes the result and the angle
  // but not the axis.
  Quaternion half = FromToRotation(kForward, -kForward);
  EXPECT_TRUE(Near(half * kForward, -kForward));
  EXPECT_NEAR(Angle(kIdentity, half), 180.0f, 1e-3f);
  EXPECT_TRUE(SameRotation(FromToRotation(Vector3(0), kUp), kIdentity));
}

TEST(MathRotations, QuaternionAngleAndRotateTowards) {
  Quaternion a = kIdentity, b = Euler(0, 90, 0);
  EXPECT_NEAR(Angle(a, b), 90.0f, 1e-3f);
  EXPECT_NEAR(Angle(b, a), 90.0f, 1e-3f);
  EXPECT_NEAR(Angle(a, -b), 90.0f, 1e-3f);  // -q is the same rotation
  EXPECT_NEAR(Angle(a, a), 0.0f, 1e-6f);

  // Unlike the vector form, this one takes its step in degrees.
  Quaternion step = RotateTowards(a, b, 30);
  EXPECT_NEAR(Angle(a, step), 30.0f, 1e-3f);
  EXPECT_TRUE(Near(step * kForward, Euler(0, 30, 0) * kForward));
  // Once the step covers the whole 90 degrees the target comes back exactly, as with the vector
  // form.
  EXPECT_EQ(RotateTowards(a, b, 90), b);
  EXPECT_EQ(RotateTowards(a, b, 500), b);
  EXPECT_TRUE(SameRotation(RotateTowards(a, b, 0), a));
}

TEST(MathRotations, Slerp) {
  Quaternion a = kIdentity, b = Euler(0, 120, 0);
  // A quarter of 120 degrees is 30.
  EXPECT_TRUE(SameRotation(Slerp(a, b, 0.25f), Euler(0, 30, 0)));
  // The fraction is clamped to 0 through 1: -1 gives the start and 2 gives the end, with no
  // turning beyond them.
  EXPECT_TRUE(SameRotation(Slerp(a, b, -1), a));
  EXPECT_TRUE(SameRotation(Slerp(a, b, 2), b));
  // Blending straight to -b would go the other way round, through 240 degrees; the sign must be
  // flipped first to get 60.
  EXPECT_TRUE(SameRotation(Slerp(a, -b, 0.5f), Euler(0, 60, 0)));  // the shorter arc
}

// --- scalars -------------------------------------------------------------------------------------

TEST(MathScalars, LerpIsClamped) {
  EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 0.5f), 3.0f);
  EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 3.0f), 4.0f);
  EXPECT_TRUE(Near(Lerp(Vector3(0), Vector3(2, 4, 6), 0.5f), Vector3(1, 2, 3)));
  EXPECT_TRUE(Near(Lerp(Vector3(0), Vector3(2, 4, 6), 7), Vector3(2, 4, 6)));
  Color c = Lerp(Color::Black(), Color::White(), 0.5f);
  EXPECT_FLOAT_EQ(c.r, 0.5f);
  // Both colours are opaque, so alpha stays at 1 while the other channels reach 0.5.
  EXPECT_FLOAT_EQ(c.a, 1.0f);
  // Clamped ends must equal the inputs exactly, alpha included.
  EXPECT_EQ(Lerp(Color::Red(), Color::Clear(), -2), Color::Red());
  EXPECT_EQ(Lerp(Color::Red(), Color::Clear(), 2), Color::Clear());
}

TEST(MathScalars, InverseLerpAndClamp) {
  EXPECT_FLOAT_EQ(InverseLerp(2, 4, 3), 0.5f);
  EXPECT_FLOAT_EQ(InverseLerp(2, 4, 10), 1.0f);
  EXPECT_FLOAT_EQ(InverseLerp(2, 4, -10), 0.0f);
  // The range may run downwards: (3.5 - 4) / (2 - 4) = 0.25.
  EXPECT_FLOAT_EQ(InverseLerp(4, 2, 3.5f), 0.25f);
  // An empty range would divide 0 by 0; it gives 0 instead.
  EXPECT_EQ(InverseLerp(3, 3, 3), 0.0f);
  EXPECT_EQ(Clamp(5.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(Clamp(-5.0f, 0.0f, 1.0f), 0.0f);
  EXPECT_EQ(Clamp(0.25f, 0.0f, 1.0f), 0.25f);
  EXPECT_EQ(Clamp(7, 0, 5), 5);
  EXPECT_EQ(Clamp(-7, 0, 5), 0);
  EXPECT_EQ(Clamp(3, 0, 5), 3);
  EXPECT_EQ(Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Clamp01(-0.5f), 0.0f);
  // Mixed argument types pick the float form when any is floating point.
  float health = 120.5f;
  EXPECT_EQ(Clamp(health, 0, 100), 100.0f);
  EXPECT_EQ(Clamp(0.5, 0, 1), 0.5f);
  // An unsigned value with int bounds is limited to 4 as well.
  EXPECT_EQ(Clamp(size_t{9}, 0, 4), 4);
}

TEST(MathScalars, TRS) {
  // Scale, turn and move each change the point, so applying them in another order would give a
  // different result.
  Matrix4 m = TRS(Vector3(1, 2, 3), Euler(0, 90, 0), Vector3(2, 2, 2));
  Vector4 p = m * Vector4(0, 0, 1, 1);  // scaled to (0,0,2), turned to (2,0,0), moved
  EXPECT_TRUE(Near(Vector3(p), Vector3(3, 2, 3)));
  EXPECT_FLOAT_EQ(p.w, 1.0f);
  // The first index is the column, as in GLM; for an identity both ways round look alike.
  Matrix4 identity = TRS(Vector3(0), kIdentity, Vector3(1));
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_FLOAT_EQ(identity[c][r], c == r ? 1.0f : 0.0f);
}

// --- comparison and printing ---------------------------------------------------------------------

TEST(MathCompare, ApproximatelyEqualUsesSquaredDistanceBelow1e10) {
  EXPECT_TRUE(ApproximatelyEqual(Vector3(1, 2, 3), Vector3(1, 2, 3)));
  // 5e-6 squared is 2.5e-11, below the limit of 1e-10; 2e-5 squared in the next line is 4e-10,
  // above it.
  EXPECT_TRUE(ApproximatelyEqual(Vector3(1, 2, 3), Vector3(1 + 5e-6f, 2, 3)));
  EXPECT_FALSE(ApproximatelyEqual(Vector3(1, 2, 3), Vector3(1 + 2e-5f, 2, 3)));
  EXPECT_TRUE(ApproximatelyEqual(Vector2(1, 1), Vector2(1, 1)));
  EXPECT_TRUE(ApproximatelyEqual(Vector2(1, 1), Vector2(1, 1 + 5e-6f)));
  EXPECT_FALSE(ApproximatelyEqual(Vector2(1, 1), Vector2(1.1f, 1)));
}

TEST(MathCompare, Approximately) {
  EXPECT_TRUE(Approximately(1.0f, 1.0f));
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
  // The tolerance grows with the values: these differ by about 1.2e-4 and still match, while 0 and
  // 1e-6 below do not.
  EXPECT_TRUE(Approximately(1000.0f, 1000.0001f));
  EXPECT_FALSE(Approximately(1.0f, 1.001f));
  EXPECT_TRUE(Approximately(0.0f, 0.0f));
  EXPECT_FALSE(Approximately(0.0f, 1e-6f));
  // In float the sum may land a step away from 0.3, which plain equality could reject.
  EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
}

TEST(MathFormat, FloatTable) {
  struct Case {
    float value;
    const char* text;
  };
  // Values are rounded to seven significant digits and trailing zeros are dropped, so 12 * 1.2f
  // prints as 14.4. Larger whole numbers are filled up with zeros: 16777216 becomes 16777220.
  // Negative zero loses its sign, and only very small or very large values use an exponent.
  const Case table[] = {
      {0.5f, "0.5"},       {2.0f, "2"},           {12 * 1.2f, "14.4"},  {12.0f, "12"},
      {7.2f, "7.2"},       {-3.0f, "-3"},         {100000.0f, "100000"}, {0.0f, "0"},
      {-0.0f, "0"},        {1.0f, "1"},           {0.1f, "0.1"},        {1.0f / 3.0f, "0.3333333"},
      {2.0f / 3.0f, "0.6666667"}, {123.456f, "123.456"}, {-0.25f, "-0.25"}, {1e6f, "1000000"},
      {16777216.0f, "16777220"}, {0.001f, "0.001"}, {0.00001f, "0.00001"}, {3.14159265f, "3.141593"},
      {1.5e-7f, "1.5e-07"}, {1e20f, "1e+20"},     {10.0f, "10"},        {99.99f, "99.99"},
      {0.1f + 0.2f, "0.3"}, {1234567.0f, "1234567"}, {12345678.0f, "12345680"}, {-14.4f, "-14.4"},
  };
  for (const Case& c : table) {
    EXPECT_EQ(FormatFloat(c.value), c.text) << "for " << static_cast<double>(c.value);
  }
  // Spelled out in words, unlike the "nan" and "inf" that printf gives.
  EXPECT_EQ(FormatFloat(std::nanf("")), "NaN");
  EXPECT_EQ(FormatFloat(INFINITY), "Infinity");
  EXPECT_EQ(FormatFloat(-INFINITY), "-Infinity");
}

TEST(MathFormat, ShortFormsReadBackAsTheSameFloat) {
  // Every value printed with fewer than 7 digits reads back exactly.
  const float values[] = {0.5f, 7.2f, 14.4f, 0.1f, 123.456f, 99.99f, 3.5f, 0.75f, 1e-3f, 42.42f};
  // Values that need all seven digits are left out, as they may not survive: 1/3 prints as
  // 0.3333333, which reads back as the neighbouring float.
  for (float v : values) {
    std::string text = FormatFloat(v);
    EXPECT_EQ(std::stof(text), v) << text;
  }
}

TEST(MathColor, MakersAndEquality) {
  // The default colour is opaque black, not transparent, and three arguments also mean an alpha of
  // 1.
  EXPECT_EQ(Color(), Color(0, 0, 0, 1));
  EXPECT_EQ(Color(0.5f, 0.25f, 1), Color(0.5f, 0.25f, 1, 1));
  EXPECT_EQ(Color::White(), Color(1, 1, 1, 1));
  EXPECT_EQ(Color::Black(), Color(0, 0, 0, 1));
  EXPECT_EQ(Color::Red(), Color(1, 0, 0, 1));
  EXPECT_EQ(Color::Green(), Color(0, 1, 0, 1));
  EXPECT_EQ(Color::Blue(), Color(0, 0, 1, 1));
  // Differs from Black in alpha alone, so equality has to compare that channel too.
  EXPECT_EQ(Color::Clear(), Color(0, 0, 0, 0));
  EXPECT_FALSE(Color::Red() == Color::Blue());
  // Checked while compiling, so White must stay usable in constant expressions.
  static_assert(Color::White().g == 1.0f);
}

}  // namespace
}  // namespace engine
