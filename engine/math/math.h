#pragma once

// Engine math: vectors, rotations and scalar helpers over GLM.
//
// Conventions (design.md, section 3): y is up, z is forward, x is right (a left-handed frame).
// Angles at this interface are degrees unless a name says radians. A positive rotation about an
// axis is clockwise when seen looking along the axis from its tip toward the origin, so turning
// forward by +90 degrees about up gives right, and +90 degrees about right turns forward to point
// down. An Euler rotation (x, y, z) applies z first, then x, then y: q = Y * X * Z.
//
// Quaternions are glm::quat: construct them as Quaternion{w, x, y, z}; apply one to a vector with
// `q * v`; combine with `a * b` (b is applied first). The functions below accept quaternions that
// are not exactly unit length and return unit quaternions.

#include <string>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/color.h"

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = static_cast<float>(3.14159265358979323846 / 180.0);  // 0.017453292
constexpr float kRad2Deg = static_cast<float>(180.0 / 3.14159265358979323846);  // 57.29578

inline constexpr Vector3 kUp{0, 1, 0};
inline constexpr Vector3 kForward{0, 0, 1};
inline constexpr Vector3 kRight{1, 0, 0};
inline constexpr Quaternion kIdentity{1, 0, 0, 0};

// --- vectors -----------------------------------------------------------------------------------

// The unit vector along v; the zero vector when |v| < 1e-5.
Vector3 Normalized(Vector3 v);
float Magnitude(Vector3 v);
float SqrMagnitude(Vector3 v);
float Distance(Vector3 a, Vector3 b);

// Unsigned angle between the two directions, in degrees, 0..180. 0 when either vector is (near)
// zero (|from| * |to| < 1e-15).
float Angle(Vector3 from, Vector3 to);
// Angle(from, to), negative when the turn from `from` to `to` is anticlockwise about `axis`
// (seen from the axis tip): SignedAngle(kForward, kRight, kUp) is +90.
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);

// Turns `current` toward `target` along the great circle by at most maxRadiansDelta radians, and
// moves its length toward |target| by at most maxMagnitudeDelta (0 keeps the length). Never
// overshoots the target direction. Opposite vectors turn about some perpendicular axis (about up
// when that is perpendicular). A negative angle turns away until the vectors are opposite. When
// either vector is (near) zero this is MoveTowards(current, target, maxMagnitudeDelta).
Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta);
// Moves in a straight line by at most maxDistanceDelta; returns target exactly when within reach.
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
float MoveTowards(float current, float target, float maxDelta);

// `point` turned by `degrees` about the line through `pivot` along `axis`.
Vector3 RotateAround(Vector3 point, Vector3 pivot, Vector3 axis, float degrees);

// --- rotations ---------------------------------------------------------------------------------

// Rotation from Euler degrees: z (roll) first, then x (pitch, positive looks down), then y (yaw).
Quaternion Euler(float x, float y, float z);
Quaternion Euler(Vector3 degrees);
// Euler degrees of q, each in [0, 360), such that Euler(EulerAngles(q)) == q. The pitch comes back
// in [0, 90] or [270, 360). At a pitch of +-90 (gimbal lock) the roll is 0 and the yaw carries
// the whole turn.
Vector3 EulerAngles(Quaternion q);
// Rotation of `degrees` about `axis` (need not be unit length; identity for a zero axis).
Quaternion AngleAxis(float degrees, Vector3 axis);
// The rotation that takes local +z to `forward` and local +y as close to `up` as possible.
// Identity for a zero forward; when forward is parallel to up (or up is zero) it is
// FromToRotation(kForward, forward), still a valid rotation.
Quaternion LookRotation(Vector3 forward, Vector3 up = kUp);
// The shortest rotation that takes direction `from` to direction `to` (a half turn about some
// perpendicular when they are opposite; identity when either is zero).
Quaternion FromToRotation(Vector3 from, Vector3 to);
// Turns `from` toward `to` by at most maxDegreesDelta degrees; returns `to` when within reach.
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
// Angle in degrees, 0..180, of the rotation that takes a to b.
float Angle(Quaternion a, Quaternion b);
// Spherical interpolation along the shorter arc; t clamped to 0..1.
Quaternion Slerp(Quaternion a, Quaternion b, float t);

// --- scalars -----------------------------------------------------------------------------------

// Linear interpolation with t clamped to 0..1.
float Lerp(float a, float b, float t);
Vector3 Lerp(Vector3 a, Vector3 b, float t);
Color Lerp(Color a, Color b, float t);
// Where v lies between a and b, clamped to 0..1; 0 when a == b.
float InverseLerp(float a, float b, float v);
float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);

// Mixed argument types (Clamp(health, 0, 100), Clamp(i, 0, list.size())): the float form when any
// argument is floating point, the int form otherwise.
template <class V, class L, class H>
  requires std::is_arithmetic_v<V> && std::is_arithmetic_v<L> && std::is_arithmetic_v<H>
auto Clamp(V v, L lo, H hi) {
  if constexpr (std::is_floating_point_v<V> || std::is_floating_point_v<L> || std::is_floating_point_v<H>) {
    return Clamp(static_cast<float>(v), static_cast<float>(lo), static_cast<float>(hi));
  } else {
    return Clamp(static_cast<int>(v), static_cast<int>(lo), static_cast<int>(hi));
  }
}

// Translation * rotation * scale: scales first, then rotates, then moves.
Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);

// --- comparison and printing ---------------------------------------------------------------------

// The engine's vector equality: squared distance below 1e-10.
bool ApproximatelyEqual(Vector3 a, Vector3 b);
bool ApproximatelyEqual(Vector2 a, Vector2 b);
// Equal within a relative tolerance of 1e-6 (and a tiny absolute one near zero).
bool Approximately(float a, float b);

// Shortest decimal of at most 7 significant digits that reads back as the same float, else the
// value rounded to 7 significant digits; no trailing zeros; no exponent for 1e-5 <= |value| < 1e15.
// 0.5 -> "0.5", 2 -> "2", 12 * 1.2f -> "14.4", -3 -> "-3", 100000 -> "100000". -0 prints as "0";
// NaN as "NaN", infinities as "Infinity" / "-Infinity".
std::string FormatFloat(float value);

}  // namespace math
}  // namespace engine
