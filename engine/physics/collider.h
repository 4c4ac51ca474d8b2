#pragma once

// Colliders: the shapes physics sees. A collider on an object with a Rigidbody (on itself or an
// ancestor) moves with that body; one without is static geometry, which the navigation mesh is
// built from. Triggers report contacts instead of blocking.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class Rigidbody;
class PhysicsSystem;
struct PhysicsColliderRecord;

class Collider : public Component {
  UC_ABSTRACT_COMPONENT(Collider, Component)

public:
  bool isTrigger = false;
  Vector3 center{0, 0, 0};  // in the object's local axes
  // Set by whoever moves this collider as a body without a Rigidbody (the player's controller):
  // trigger volumes then report it as they report bodies. Read every physics step.
  bool movesAsBody = false;

  ~Collider() override;
  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The body this collider moves with, if any: on its own object or the nearest ancestor.
  Rigidbody* attachedRigidbody() const;
  // World-space axis-aligned bounds.
  void GetBounds(Vector3& min, Vector3& max) const;
  // The collider's surface as world-space triangles, for building the navigation mesh.
  // Wound so that (v1 - v0) x (v2 - v0) points out of the solid.
  virtual void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const = 0;

  // The shape's sizes and the object's scale are read when the physics world first takes the
  // collider in (at the next physics step or query after it is enabled); after changing them
  // later, call this. isTrigger, movesAsBody and the object's layer are picked up by themselves
  // at the next physics step.
  void RefreshShape();
  // Whether the physics world currently holds this collider.
  bool inPhysicsWorld() const { return record_ != nullptr; }

protected:
  // Axis-aligned bounds in the object's local axes (center included).
  virtual void GetLocalBounds(Vector3& min, Vector3& max) const = 0;

private:
  friend class PhysicsSystem;
  PhysicsColliderRecord* record_ = nullptr;  // owned by the world's PhysicsSystem
  PhysicsSystem* system_ = nullptr;
};

class BoxCollider : public Collider {
  UC_COMPONENT(BoxCollider, Collider)

public:
  Vector3 size{1, 1, 1};  // full extents in local units
  void Fields(FieldVisitor& v) override;
  void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

protected:
  void GetLocalBounds(Vector3& min, Vector3& max) const override;
};

class SphereCollider : public Collider {
  UC_COMPONENT(SphereCollider, Collider)

public:
  float radius = 0.5f;
  void Fields(FieldVisitor& v) override;
  void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

protected:
  void GetLocalBounds(Vector3& min, Vector3& max) const override;
};

class CapsuleCollider : public Collider {
  UC_COMPONENT(CapsuleCollider, Collider)

public:
  float radius = 0.5f;
  float height = 2;  // end to end, along `direction`
  int direction = 1; // 0 x, 1 y, 2 z
  void Fields(FieldVisitor& v) override;
  void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

protected:
  void GetLocalBounds(Vector3& min, Vector3& max) const override;
};

// Static geometry as triangles in the object's local axes (floors, ramps, walls of odd shape).
class MeshCollider : public Collider {
  UC_COMPONENT(MeshCollider, Collider)

public:
  std::vector<Vector3> vertices;
  std::vector<int> triangles;  // three indices per triangle
  void Fields(FieldVisitor& v) override;
  void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

protected:
  void GetLocalBounds(Vector3& min, Vector3& max) const override;
};

}  // namespace engine
