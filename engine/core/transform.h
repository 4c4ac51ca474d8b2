#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

enum class Space { World, Self };

// Where a scene object stands: its local position, rotation and scale relative to its parent, and
// the hierarchy itself (parent, children in order). World values are derived and cached.
class Transform final : public Component {
  UC_COMPONENT(Transform, Component)

public:
  ~Transform() override;
  void Fields(FieldVisitor& v) override;

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalPosition(Vector3 position);
  void SetLocalRotation(Quaternion rotation);
  void SetLocalScale(Vector3 scale);
  // Sets the local pose without marking anything moved: for a copy being filled in, object by
  // object, which then marks its whole hierarchy moved once (MarkHierarchyMoved) instead of each
  // object marking its subtree three times over.
  void SetLocalPoseUnmarked(Vector3 position, Quaternion rotation, Vector3 scale);
  void MarkHierarchyMoved() { MarkDirty(); }
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(Vector3 degrees);

  Vector3 position() const;
  Quaternion rotation() const;
  void SetPosition(Vector3 position);
  void SetRotation(Quaternion rotation);
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);
  Vector3 eulerAngles() const;
  void SetEulerAngles(Vector3 degrees);
  Vector3 lossyScale() const;

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;
  // Turns the object so that its forward axis points along `direction` (world up kept).
  void SetForward(Vector3 direction);

  const Matrix4& localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;
  Vector3 TransformPoint(Vector3 point) const;
  Vector3 InverseTransformPoint(Vector3 point) const;
  Vector3 TransformDirection(Vector3 direction) const;         // rotation only
  Vector3 InverseTransformDirection(Vector3 direction) const;
  Vector3 TransformVector(Vector3 vector) const;               // rotation and scale

  void Translate(Vector3 offset, Space space = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
  void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 worldPoint, Vector3 worldUp = math::kUp);
  void LookAt(const Transform& target, Vector3 worldUp = math::kUp) { LookAt(target.position(), worldUp); }

  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the object keeps its world position, rotation and scale.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t index) const { return children_.at(index); }
  const std::vector<Transform*>& children() const { return children_; }
  // Room for `count` children in all, for a builder that knows how many are coming.
  void ReserveChildren(size_t count) { children_.reserve(count); }
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view name) const;
  bool IsChildOf(const Transform& ancestor) const;
  size_t GetSiblingIndex() const;

  // Set whenever this transform or one of its ancestors moves; cleared by whoever watches it.
  bool hasChanged = false;
  // Counts every move of any transform, so a watcher can tell at a glance that nothing moved.
  static uint64_t changeCount() { return changeCount_; }
  // Counts the moves that reach a transform the physics world holds a collider or body on (the
  // transform itself or an ancestor moved), so a volley of queries between flying projectiles, which
  // have no collider, need not bring the physics world up to date before each one.
  static uint64_t physicsChangeCount() { return physicsChangeCount_; }
  // Engine use: the physics world counts the records it keeps on this transform. While it keeps
  // any, a move of the transform (or of an ancestor) puts it once on its world's list of physics
  // moves (World::physicsMoves), so the physics world reads only what moved.
  void AddPhysicsWatcher(int delta);
  // True while the physics world keeps a record of a body or collider on this object.
  bool watchedByPhysics() const { return physicsWatchers_ > 0; }

private:
  friend class ClonePool;
  friend class GameObject;
  friend class World;

  void MarkDirty();
  // On the world's list of physics moves, once, when the physics world keeps records here.
  void ListPhysicsMove();
  void UnlistPhysicsMove();
  void AttachChild(Transform* child, size_t index);
  void DetachChild(Transform* child);

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Matrix4 localToWorld_{1.0f};
  mutable bool worldDirty_ = true;
  int physicsWatchers_ = 0;
  bool physicsMoveListed_ = false;
  inline static uint64_t changeCount_ = 0;
  inline static uint64_t physicsChangeCount_ = 0;
};

}  // namespace engine
