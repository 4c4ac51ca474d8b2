/*
 * Keeps each object's local pose and its place in the hierarchy, and derives world values from
 * them. Setters in world space first convert into the parent's space, so only local values are
 * stored. Apart from the unmarked one, pose setters end in MarkDirty, which flags the whole
 * subtree; localToWorldMatrix then rebuilds a flagged matrix when it is next read. Moves of
 * transforms the physics world watches are also put on a list in their World.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

// The world's list holds plain pointers, so a listed transform has to leave it before it goes.
Transform::~Transform() { UnlistPhysicsMove(); }

void Transform::Fields(FieldVisitor& v) {
  // Visitors may write these directly (load, clone), so the cached world matrix is dropped.
  v("localPosition", localPosition_, Range(-100000, 100000));
  v("localRotation", localRotation_);
  v("localScale", localScale_, Range(-10000, 10000));
  worldDirty_ = true;
  ++changeCount_;
  // A visitor may read or write and this method can't tell which, so each visit counts as a move,
  // for physics too, whether or not the transform is watched.
  ++physicsChangeCount_;
  ListPhysicsMove();
}

void Transform::AddPhysicsWatcher(int delta) {
  physicsWatchers_ += delta;
  // Nothing of the physics world is left here to read.
  if (physicsWatchers_ <= 0) UnlistPhysicsMove();
}

void Transform::ListPhysicsMove() {
  // The flag keeps the list free of duplicates; UnlistPhysicsMove erases a single entry.
  if (physicsWatchers_ <= 0 || physicsMoveListed_) return;
  World* w = world();
  if (!w) return;
  physicsMoveListed_ = true;
  w->physicsMoves_.push_back(this);
}

void Transform::UnlistPhysicsMove() {
  if (!physicsMoveListed_) return;
  physicsMoveListed_ = false;
  if (World* w = world()) {
    auto& moves = w->physicsMoves_;
    // Erasing requires that the entry is found, so flag and list must agree: code that empties the
    // list has to clear physicsMoveListed_ as well.
    moves.erase(std::find(moves.begin(), moves.end(), this));
  }
}

// A move invalidates the cached world matrix of the whole subtree below.
void Transform::MarkDirty() {
  ++changeCount_;
  if (physicsWatchers_ > 0) {
    ++physicsChangeCount_;
    ListPhysicsMove();
  }
  hasChanged = true;
  worldDirty_ = true;
  // Goes down even into children that are already dirty, since hasChanged may have been cleared
  // since the last move. Moving a parent with two leaf children raises changeCount_ by 3.
  for (Transform* child : children_) child->MarkDirty();
}

void Transform::SetLocalPosition(Vector3 position) {
  localPosition_ = position;
  MarkDirty();
}

void Transform::SetLocalRotation(Quaternion rotation) {
  localRotation_ = glm::normalize(rotation);
  MarkDirty();
}

void Transform::SetLocalScale(Vector3 scale) {
  localScale_ = scale;
  MarkDirty();
}

// worldDirty_ stays as it was, so world values read before MarkHierarchyMoved may still come from
// the old pose.
void Transform::SetLocalPoseUnmarked(Vector3 position, Quaternion rotation, Vector3 scale) {
  localPosition_ = position;
  localRotation_ = glm::normalize(rotation);
  localScale_ = scale;
}

Vector3 Transform::localEulerAngles() const { return math::EulerAngles(localRotation_); }

void Transform::SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(math::Euler(degrees)); }

// A clean transform returns its cache without looking at its ancestors, which works only because
// MarkDirty flags every descendant of what moved. A dirty one asks its parent first, so dirty
// ancestors are rebuilt from the top down.
const Matrix4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    Matrix4 local = math::TRS(localPosition_, localRotation_, localScale_);
    localToWorld_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return localToWorld_;
}

// Inverted anew at each call, so keep the result when converting many points. Needs a non-zero
// scale on every axis up the chain.
Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

// Composed from the local rotations rather than taken from the matrix, so scale does not disturb
// it.
Quaternion Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

namespace {
// The local values that put a child of `parent` (none for a root) at a world position or rotation.
Vector3 LocalPositionUnder(const Transform* parent, Vector3 position) {
  return parent ? Vector3(parent->worldToLocalMatrix() * Vector4(position, 1.0f)) : position;
}
// World is parent * local, so local is inverse(parent) * world.
Quaternion LocalRotationUnder(const Transform* parent, Quaternion rotation) {
  return parent ? glm::normalize(glm::inverse(parent->rotation()) * rotation) : glm::normalize(rotation);
}
}  // namespace

void Transform::SetPosition(Vector3 position) {
  localPosition_ = LocalPositionUnder(parent_, position);
  MarkDirty();
}

void Transform::SetRotation(Quaternion rotation) {
  localRotation_ = LocalRotationUnder(parent_, rotation);
  MarkDirty();
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  // Both read only the parent's place, never this one's, so the subtree is marked moved once.
  localRotation_ = LocalRotationUnder(parent_, rotation);
  localPosition_ = LocalPositionUnder(parent_, position);
  MarkDirty();
}

Vector3 Transform::eulerAngles() const { return math::EulerAngles(rotation()); }

void Transform::SetEulerAngles(Vector3 degrees) { SetRotation(math::Euler(degrees)); }

// Multiplies axis by axis and ignores rotations between the levels: a local scale of 3 under a
// parent of 2 gives 6.
Vector3 Transform::lossyScale() const {
  Vector3 scale = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) scale *= p->localScale_;
  return scale;
}

Vector3 Transform::forward() const { return rotation() * math::kForward; }
Vector3 Transform::right() const { return rotation() * math::kRight; }
Vector3 Transform::up() const { return rotation() * math::kUp; }

void Transform::SetForward(Vector3 direction) { SetRotation(math::LookRotation(direction, math::kUp)); }

Vector3 Transform::TransformPoint(Vector3 point) const {
  return Vector3(localToWorldMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
  return Vector3(worldToLocalMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::TransformDirection(Vector3 direction) const { return rotation() * direction; }

Vector3 Transform::InverseTransformDirection(Vector3 direction) const {
  return glm::inverse(rotation()) * direction;
}

// A w of 0 leaves out the translation that TransformPoint applies with its w of 1.
Vector3 Transform::TransformVector(Vector3 vector) const {
  return Vector3(localToWorldMatrix() * Vector4(vector, 0.0f));
}

// In Self space the offset is turned but not scaled: one unit forward is one world unit at any
// scale.
void Transform::Translate(Vector3 offset, Space space) {
  SetPosition(position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
  Quaternion turn = math::Euler(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes, on the left (below) about the
    // world's.
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * math::AngleAxis(degrees, axis));
  } else {
    SetRotation(math::AngleAxis(degrees, axis) * rotation());
  }
}

// Swings the position around the point and turns the object by the same amount. A half turn about
// an axis square to the offset d takes it from point + d to point - d.
void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion turn = math::AngleAxis(degrees, axis);
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 direction = worldPoint - position();
  // Closer than about 1e-6 units there is no direction to face, so the rotation is kept.
  if (math::SqrMagnitude(direction) < 1e-12f) return;
  SetRotation(math::LookRotation(direction, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A transform never becomes its own ancestor.
  for (Transform* p = parent; p; p = p->parent_) {
    if (p == this) return;
  }
  // Read before relinking, as these values depend on the old parent.
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();

  GameObject& self = gameObject();
  World* w = self.world();
  // Within a world an object is either in its parent's children or among the world's roots, so it
  // leaves the one before joining the other.
  if (parent_) {
    parent_->DetachChild(this);
  } else if (w) {
    w->RemoveRoot(self);
  }
  parent_ = parent;
  if (parent_) {
    parent_->AttachChild(this, parent_->children_.size());
  } else if (w) {
    // An object that loses its parent joins the active scene, whichever scene it was in before.
    w->AddRoot(self, const_cast<Scene&>(w->activeScene()));
  }

  if (worldPositionStays) {
    SetRotation(worldRotation);
    SetPosition(worldPosition);
    Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1, 1, 1);
    // Divides the new parent's scale out: a world scale of 6 under a parent of 2 becomes 3. On an
    // axis where the parent's scale is 0, the world scale is taken as it is.
    localScale_ = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                          parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                          parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
  }
  // Needed in both cases: localScale_ was written directly above, and with kept local values the
  // new parent alone changes the world matrix.
  MarkDirty();

  // A root counts as having an active parent, so only its own flag decides.
  bool parentActive = parent_ ? parent_->gameObject().activeInHierarchy() : true;
  bool nowActive = parentActive && self.activeSelf();
  if (nowActive != self.activeInHierarchy()) self.SetActiveInHierarchy(nowActive);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// "Arm/Hand" takes the first child named Arm, then its first child named Hand. There is no going
// back: if only a second Arm has a Hand, the result is null. An empty name also gives null.
Transform* Transform::Find(std::string_view name) const {
  const Transform* current = this;
  while (!name.empty()) {
    size_t slash = name.find('/');
    std::string_view part = name.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->gameObject().name() == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    // Has to stop here: npos + 1 wraps to 0, which would leave the last part in place to be
    // searched for again one level down.
    if (slash == std::string_view::npos) break;
    name.remove_prefix(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

// 0 for any root, whatever its place among the roots.
size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<size_t>(it - parent_->children_.begin());
}

// Edits only the list; the caller sets the child's parent_. An index past the end appends.
void Transform::AttachChild(Transform* child, size_t index) {
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())), child);
}

// The child must be in the list. The order of the remaining siblings is kept.
void Transform::DetachChild(Transform* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  assert(it != children_.end());
  children_.erase(it);
}

}  // namespace engine
