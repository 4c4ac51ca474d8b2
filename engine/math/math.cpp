#include "engine/math/math.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

namespace engine::math {

namespace {

// Rotations are worked out in double and rounded once at the end, so that round trips
// (Euler -> EulerAngles, LookRotation -> forward) stay well inside float precision.
using DVec3 = glm::dvec3;
using DQuat = glm::dquat;

constexpr double kPiD = 3.14159265358979323846;
constexpr double kDeg2RadD = kPiD / 180.0;
constexpr double kRad2DegD = 180.0 / kPiD;
constexpr double kMinMagnitude = 1e-5;  // below this a vector has no direction

DQuat ToDouble(Quaternion q) {
  DQuat d(q.w, q.x, q.y, q.z);
  double len = std::sqrt(d.w * d.w + d.x * d.x + d.y * d.y + d.z * d.z);
  if (!(len > 0.0)) return DQuat(1, 0, 0, 0);
  return DQuat(d.w / len, d.x / len, d.y / len, d.z / len);
}

Quaternion ToFloat(DQuat q) {
  double len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  if (!(len > 0.0)) return kIdentity;
  return Quaternion(static_cast<float>(q.w / len), static_cast<float>(q.x / len),
                    static_cast<float>(q.y / len), static_cast<float>(q.z / len));
}

DQuat AxisAngleD(DVec3 unitAxis, double radians) {
  double s = std::sin(radians * 0.5);
  return DQuat(std::cos(radians * 0.5), unitAxis.x * s, unitAxis.y * s, unitAxis.z * s);
}

// Angle in radians between two unit vectors, accurate near 0 and near pi.
double AngleBetweenUnit(DVec3 a, DVec3 b) {
  return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b));
}

// Some unit vector perpendicular to the unit vector a: horizontal when a is not near vertical,
// so a half turn of a horizontal direction goes about up.
DVec3 AnyPerpendicular(DVec3 a) {
  DVec3 p = std::abs(a.y) < 0.9 ? glm::cross(a, DVec3(0, 1, 0)) : glm::cross(a, DVec3(1, 0, 0));
  return glm::normalize(p);
}

double MoveTowardsD(double current, double target, double maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// Degrees in [0, 360), never -0 and never 360 after rounding to float.
float WrapDegrees(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0) wrapped += 360.0;
  float result = static_cast<float>(wrapped);
  if (result >= 360.0f || result == 0.0f) result = 0.0f;
  return result;
}

DQuat FromToD(DVec3 from, DVec3 to) {
  double fl = glm::length(from), tl = glm::length(to);
  if (fl < kMinMagnitude || tl < kMinMagnitude) return DQuat(1, 0, 0, 0);
  DVec3 a = from / fl, b = to / tl;
  double d = glm::dot(a, b);
  DVec3 c = glm::cross(a, b);
  if (d < 0 && glm::length(c) < 1e-9) {
    DVec3 axis = AnyPerpendicular(a);
    return DQuat(0, axis.x, axis.y, axis.z);
  }
  // The half-way quaternion: (1 + cos, sin * axis), normalised.
  DQuat q(1 + d, c.x, c.y, c.z);
  double len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  return DQuat(q.w / len, q.x / len, q.y / len, q.z / len);
}

DQuat SlerpD(DQuat a, DQuat b, double t) {
  double cosTheta = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
  if (cosTheta < 0) {
    b = DQuat(-b.w, -b.x, -b.y, -b.z);
    cosTheta = -cosTheta;
  }
  double wa, wb;
  if (cosTheta > 1.0 - 1e-12) {
    wa = 1 - t;
    wb = t;
  } else {
    double theta = std::acos(std::min(cosTheta, 1.0));
    double sinTheta = std::sin(theta);
    wa = std::sin((1 - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  return DQuat(wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z);
}

}  // namespace

// --- vectors -----------------------------------------------------------------------------------

Vector3 Normalized(Vector3 v) {
  float m = Magnitude(v);
  if (m < static_cast<float>(kMinMagnitude)) return Vector3(0);
  return v / m;
}

float Magnitude(Vector3 v) { return std::sqrt(SqrMagnitude(v)); }

float SqrMagnitude(Vector3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

float Distance(Vector3 a, Vector3 b) { return Magnitude(a - b); }

float Angle(Vector3 from, Vector3 to) {
  DVec3 a(from), b(to);
  double denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (denominator < 1e-15) return 0.0f;
  return static_cast<float>(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)) * kRad2DegD);
}

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float unsignedAngle = Angle(from, to);
  double side = glm::dot(DVec3(axis), glm::cross(DVec3(from), DVec3(to)));
  return side < 0 ? -unsignedAngle : unsignedAngle;
}

Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta) {
  DVec3 c(current), t(target);
  double currentMag = glm::length(c), targetMag = glm::length(t);
  if (currentMag < kMinMagnitude || targetMag < kMinMagnitude) {
    return MoveTowards(current, target, maxMagnitudeDelta);
  }
  DVec3 a = c / currentMag, b = t / targetMag;
  double angle = AngleBetweenUnit(a, b);
  double newMag = std::max(0.0, MoveTowardsD(currentMag, targetMag, maxMagnitudeDelta));

  double step = maxRadiansDelta;
  if (step >= angle) {
    if (static_cast<float>(newMag) == static_cast<float>(targetMag)) return target;
    return Vector3(b * newMag);
  }
  step = std::max(step, -(kPiD - angle));  // turning away stops at the opposite direction

  // Unit direction in the plane of a and b, perpendicular to a, pointing toward b.
  DVec3 perp = b - a * glm::dot(a, b);
  double perpLen = glm::length(perp);
  perp = perpLen < 1e-10 ? AnyPerpendicular(a) : perp / perpLen;
  DVec3 direction = a * std::cos(step) + perp * std::sin(step);
  return Vector3(glm::normalize(direction) * newMag);
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  Vector3 toTarget = target - current;
  float sqrDistance = SqrMagnitude(toTarget);
  if (sqrDistance == 0.0f || (maxDistanceDelta >= 0 && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  float distance = std::sqrt(sqrDistance);
  return current + toTarget / distance * maxDistanceDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vector3 RotateAround(Vector3 point, Vector3 pivot, Vector3 axis, float degrees) {
  return pivot + AngleAxis(degrees, axis) * (point - pivot);
}

// --- rotations ---------------------------------------------------------------------------------

Quaternion Euler(float x, float y, float z) {
  DQuat qx = AxisAngleD(DVec3(1, 0, 0), x * kDeg2RadD);
  DQuat qy = AxisAngleD(DVec3(0, 1, 0), y * kDeg2RadD);
  DQuat qz = AxisAngleD(DVec3(0, 0, 1), z * kDeg2RadD);
  return ToFloat(qy * qx * qz);
}

Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vector3 EulerAngles(Quaternion rotation) {
  DQuat q = ToDouble(rotation);
  double w = q.w, x = q.x, y = q.y, z = q.z;
  // Rows of the rotation matrix R = Ry(b) * Rx(a) * Rz(c):
  //   R00 = cb cc + sb sa sc   R01 = sb sa cc - cb sc   R02 = sb ca
  //   R10 = ca sc              R11 = ca cc              R12 = -sa
  //   R20 = cb sa sc - sb cc   R21 = sb sc + cb sa cc   R22 = cb ca
  double r00 = 1 - 2 * (y * y + z * z), r01 = 2 * (x * y - w * z), r02 = 2 * (x * z + w * y);
  double r10 = 2 * (x * y + w * z), r11 = 1 - 2 * (x * x + z * z), r12 = 2 * (y * z - w * x);
  double r22 = 1 - 2 * (x * x + y * y);

  double sa = std::clamp(-r12, -1.0, 1.0);
  double ca = std::sqrt(r10 * r10 + r11 * r11);
  double pitch = std::atan2(sa, ca);
  double yaw, roll;
  if (ca > 1e-3) {
    yaw = std::atan2(r02, r22);
    roll = std::atan2(r10, r11);
  } else {
    // Near gimbal lock the yaw and the roll turn about nearly the same axis and the ca-scaled
    // entries are mostly rounding noise. Take the roll from them only while they still carry
    // signal (0 at the lock itself), then solve the first row for the yaw that matches it:
    //   cb = cc R00 - sc R01,  sb = (sc R00 + cc R01) / sa.
    roll = ca > 1e-6 ? std::atan2(r10, r11) : 0.0;
    double sc = std::sin(roll), cc = std::cos(roll);
    yaw = std::atan2((sc * r00 + cc * r01) / sa, cc * r00 - sc * r01);
  }
  return Vector3(WrapDegrees(pitch * kRad2DegD), WrapDegrees(yaw * kRad2DegD), WrapDegrees(roll * kRad2DegD));
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
  DVec3 a(axis);
  double len = glm::length(a);
  if (len < 1e-12) return kIdentity;
  return ToFloat(AxisAngleD(a / len, degrees * kDeg2RadD));
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
  DVec3 f(forward), u(up);
  double fl = glm::length(f);
  if (fl < kMinMagnitude) return kIdentity;
  f /= fl;
  double ul = glm::length(u);
  DVec3 r = ul < kMinMagnitude ? DVec3(0) : glm::cross(u / ul, f);
  double rl = glm::length(r);
  if (rl < 1e-6) return ToFloat(FromToD(DVec3(0, 0, 1), f));
  r /= rl;
  DVec3 trueUp = glm::cross(f, r);
  glm::dmat3 basis(r, trueUp, f);  // columns: where local x, y and z go
  return ToFloat(glm::quat_cast(basis));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) { return ToFloat(FromToD(DVec3(from), DVec3(to))); }

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  double t = static_cast<double>(maxDegreesDelta) / angle;
  if (t >= 1.0) return to;
  return ToFloat(SlerpD(ToDouble(from), ToDouble(to), t));
}

float Angle(Quaternion a, Quaternion b) {
  DQuat relative = glm::conjugate(ToDouble(a)) * ToDouble(b);
  double vectorLen = std::sqrt(relative.x * relative.x + relative.y * relative.y + relative.z * relative.z);
  return static_cast<float>(2.0 * std::atan2(vectorLen, std::abs(relative.w)) * kRad2DegD);
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
  return ToFloat(SlerpD(ToDouble(a), ToDouble(b), Clamp01(t)));
}

// --- scalars -----------------------------------------------------------------------------------

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Clamp01(t); }

Color Lerp(Color a, Color b, float t) {
  t = Clamp01(t);
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return Clamp01((v - a) / (b - a));
}

float Clamp(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

int Clamp(int v, int lo, int hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  Matrix4 m = glm::mat4_cast(ToFloat(ToDouble(rotation)));
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vector4(position, 1.0f);
  return m;
}

// --- comparison and printing ---------------------------------------------------------------------

bool ApproximatelyEqual(Vector3 a, Vector3 b) { return SqrMagnitude(a - b) < 1e-10f; }

bool ApproximatelyEqual(Vector2 a, Vector2 b) {
  Vector2 d = a - b;
  return d.x * d.x + d.y * d.y < 1e-10f;
}

bool Approximately(float a, float b) {
  float tolerance = std::max(1e-6f * std::max(std::abs(a), std::abs(b)),
                             std::numeric_limits<float>::denorm_min() * 8);
  return std::abs(b - a) < tolerance;
}

std::string FormatFloat(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0.0f) return "0";

  // Fewest significant digits (1..7) whose decimal reads back as the same float; 7 otherwise.
  // std::to_chars / from_chars ignore the C locale, so a decimal comma never sneaks in.
  char buffer[48];
  char* end = buffer;
  for (int digits = 1; digits <= 7; ++digits) {
    end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits - 1).ptr;
    float readBack = 0.0f;
    auto parsed = std::from_chars(buffer, end, readBack);
    if (parsed.ec == std::errc() && readBack == value) break;
  }

  // Split "-d.ddde+XX" into sign, digit string and decimal exponent.
  std::string_view text(buffer, static_cast<size_t>(end - buffer));
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  size_t e = text.find('e');
  std::string digits;
  for (char ch : text.substr(0, e)) {
    if (ch != '.') digits += ch;
  }
  int exponent = 0;
  std::string_view exponentText = text.substr(e + 1);
  if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  int count = static_cast<int>(digits.size());
  if (exponent >= -5 && exponent < 15) {
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<size_t>(-exponent - 1), '0');
      out += digits;
    } else if (count <= exponent + 1) {
      out += digits;
      out.append(static_cast<size_t>(exponent + 1 - count), '0');
    } else {
      out.append(digits, 0, static_cast<size_t>(exponent + 1));
      out += '.';
      out.append(digits, static_cast<size_t>(exponent + 1));
    }
  } else {
    out += digits.front();
    if (count > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += exponent < 0 ? "e-" : "e+";
    int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  }
  return out;
}

}  // namespace engine::math
