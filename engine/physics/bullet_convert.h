/*
 * Copies vectors, quaternions and transforms over to Bullet and back, and supplies stateless
 * helpers for comparing matrices, bounding layers and telling whether a collider still counts.
 */
#pragma once

// Conversions between our math types and Bullet's, and the small rules the physics sources share.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"

namespace engine {

inline constexpr float kMaxQueryDistance = 10000;  // "infinity" for rays and sweeps
inline constexpr float kTouchDistance = 1e-3f;     // manifold points closer than this count as touching
inline constexpr int kAllGroups = -1;

inline btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// Bullet's constructor takes w last while our Quaternion is filled w first, so the components
// change places here.
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion{q.w(), q.x(), q.y(), q.z()}; }
// Scale is dropped, as the result is made from rotation and position alone; a shape has to carry
// the scale itself.
inline btTransform Pose(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

inline bool Near(const Matrix4& a, const Matrix4& b) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      if (std::fabs(a[c][r] - b[c][r]) > 1e-5f) return false;
    }
  }
  return true;
}

// A layer out of range becomes 0, not the nearest bound: 40 and -1 both give 0. The result can
// thus serve as a bit position in a 32-bit mask.
inline int ClampLayer(int layer) { return layer < 0 || layer > 31 ? 0 : layer; }

inline float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

inline bool Alive(const Collider* c) {
  return c && !c->isMarkedForDestroy() && !c->gameObject().isMarkedForDestroy();
}

inline void ReportContentProblem(const Collider& collider, const char* field, const std::string& what) {
  std::fprintf(stderr, "physics: %s: %s.%s: %s; the collider is left out of the physics world\n",
               collider.gameObject().HierarchyPath().c_str(), collider.TypeName(), field, what.c_str());
}

}  // namespace engine
