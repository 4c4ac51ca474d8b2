#include "engine/physics/physics_system.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_memory.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// --- records -----------------------------------------------------------------------------------

// What the Bullet objects carry in their user index, so a hit can be traced back to a collider.
enum ObjectKind : int { kQueryObject = 0, kColliderObject = 1, kBodyObject = 2 };

struct PhysicsBodyRecord;

// A collider in the physics world. Static colliders and triggers have a collision object of
// their own; solid colliders of a body are children of the body's compound shape.
struct PhysicsColliderRecord {
  uint64_t id = 0;
  Collider* collider = nullptr;
  const Transform* transform = nullptr;  // the collider's
  PhysicsBodyRecord* body = nullptr;     // the body it moves with, if any
  int childIndex = -1;                // in the body's compound shape
  std::unique_ptr<btTriangleMesh> mesh;
  std::unique_ptr<btCollisionShape> shape;    // sizes and scale baked in
  std::unique_ptr<btCollisionObject> object;  // own collision object, when not a child of a body
  std::unique_ptr<btCollisionObject> idleObject;  // one out of the world, kept to be set up afresh
  const std::type_info* kind = nullptr;           // the collider's type: a spare record's shape suits it
  btTransform centerOffset;                   // `center`, scaled, in the collider's own axes
  // The collider transform's matrix when last read (for a solid collider of a body: relative to
  // the body's object).
  Matrix4 lastMatrix{0.0f};
  int layer = 0;
  bool trigger = false;
  bool movesAsBody = false;
  uint32_t stamp = 0;  // the query that last listed it
  size_t index = 0;    // in Impl::colliders
  // Enabled but not yet built: the shape is made at the next step or query, so fields set right
  // after adding the component still count.
  bool pending = true;
};

struct PhysicsBodyRecord {
  uint64_t id = 0;
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;  // the body's
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<PhysicsColliderRecord*> solids;  // solids[i] is child i of the compound
  std::vector<PhysicsColliderRecord*> triggers;
  Matrix4 lastMatrix{0.0f};
  Vector3 preStepVelocity{0, 0, 0};
  btTransform preStepPose = btTransform::getIdentity();
  // The configuration the Bullet body was last set up with.
  bool kinematic = false;
  bool gravity = true;
  bool freezeRotation = false;
  float mass = 1;
  float drag = 0;
  float angularDrag = 0;
  int layer = 0;
  bool inWorld = false;
  bool dirty = true;  // shape or configuration changed: set the Bullet body up again
  size_t index = 0;   // in Impl::bodies
};

namespace {

constexpr float kMaxQueryDistance = 10000;  // "infinity" for rays and sweeps
constexpr float kTouchDistance = 1e-3f;     // manifold points closer than this count as touching
constexpr int kAllGroups = -1;

btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quaternion FromBt(const btQuaternion& q) { return Quaternion{q.w(), q.x(), q.y(), q.z()}; }
btTransform Pose(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

bool Near(const Matrix4& a, const Matrix4& b) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      if (std::fabs(a[c][r] - b[c][r]) > 1e-5f) return false;
    }
  }
  return true;
}

int ClampLayer(int layer) { return layer < 0 || layer > 31 ? 0 : layer; }

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

bool Alive(const Collider* c) {
  return c && !c->isMarkedForDestroy() && !c->gameObject().isMarkedForDestroy();
}

void ReportContentProblem(const Collider& collider, const char* field, const std::string& what) {
  std::fprintf(stderr, "physics: %s: %s.%s: %s; the collider is left out of the physics world\n",
               collider.gameObject().HierarchyPath().c_str(), collider.TypeName(), field, what.c_str());
}

}  // namespace

// One trigger or collision contact between two colliders, as seen in one step. `a` has the lower
// record id.
struct ContactPair {
  uint64_t idA = 0, idB = 0;
  Ref<Collider> a, b;
  Ref<GameObject> bodyObjectA, bodyObjectB;  // objects holding their bodies (may be the same objects)
  Ref<Rigidbody> bodyA, bodyB;
  Vector3 point{0, 0, 0};
  Vector3 normalOnA{0, 0, 0};  // points from b towards a
  Vector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
  bool trigger = false;
  bool reported = false;  // its enter was delivered, so it is owed an exit
};

enum class ContactEvent { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

struct PhysicsSystem::Impl {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btEmptyShape emptyShape;

  struct PairFilter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return impl->PairWanted(static_cast<const btCollisionObject*>(p0->m_clientObject),
                              static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
  } pairFilter;

  std::vector<std::unique_ptr<PhysicsColliderRecord>> colliders;
  std::vector<std::unique_ptr<PhysicsBodyRecord>> bodies;
  // Records of colliders and bodies taken out of the world (a pooled object put away), kept with
  // their Bullet objects and list capacity: the next ones added are set up in them afresh instead
  // of being allocated, so a pool's objects coming and going allocate nothing once warmed up.
  std::vector<std::unique_ptr<PhysicsColliderRecord>> spareColliders;
  std::vector<std::unique_ptr<PhysicsBodyRecord>> spareBodies;
  uint64_t nextId = 1;
  std::array<uint32_t, 32> layerMatrix;  // bit j of row i: layers i and j collide

  // Reused every step and query, so neither allocates once warmed up.
  std::vector<ContactPair> previous, current;
  std::vector<std::pair<ContactEvent, size_t>> events;  // index into current (exits: previous)
  std::vector<Collider*> scratchColliders;
  std::vector<PhysicsColliderRecord*> scratchRecords;
  std::vector<PhysicsColliderRecord*> pendingColliders;
  btSphereShape querySphere{1};
  btBoxShape queryBox{btVector3(1, 1, 1)};
  btCollisionObject queryObject;
  btCollisionObject childProbe;  // stands for one solid collider of a body in an overlap query
  uint32_t queryStamp = 0;
  float lastStep = 0.02f;

  Impl() {
    layerMatrix.fill(~0u);
    pairFilter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    world.setGravity(btVector3(0, Physics::kGravity, 0));
    queryObject.setUserIndex(kQueryObject);
    childProbe.setUserIndex(kColliderObject);
    queryBox.setMargin(0);
  }

  ~Impl() {
    // Bullet objects go before the records that own their shapes.
    for (auto& b : bodies) {
      if (b->inWorld) world.removeRigidBody(b->body.get());
    }
    for (auto& c : colliders) {
      if (c->object) world.removeCollisionObject(c->object.get());
    }
  }

  // --- tracing Bullet objects back to colliders -----------------------------------------------

  static PhysicsColliderRecord* Resolve(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderObject) return static_cast<PhysicsColliderRecord*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject) return nullptr;
    auto* body = static_cast<PhysicsBodyRecord*>(object->getUserPointer());
    if (body->solids.empty()) return nullptr;
    const size_t i = childIndex >= 0 && static_cast<size_t>(childIndex) < body->solids.size() ? static_cast<size_t>(childIndex) : 0;
    return body->solids[i];
  }

  // The index of the compound child a wrapper belongs to (triangles of a mesh report their own).
  static int ChildIndex(const btCollisionObjectWrapper* w) {
    while (w->m_parent && w->m_parent->getCollisionShape()->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) w = w->m_parent;
    return w->m_parent ? w->m_index : -1;
  }

  bool LayersCollide(int a, int b) const { return (layerMatrix[static_cast<size_t>(a)] >> b) & 1u; }

  bool PairWanted(const btCollisionObject* o0, const btCollisionObject* o1) const {
    struct Info {
      uint64_t body = 0;
      int layer = 0;
      bool moving = false, dynamic = false, trigger = false, solid = true;
    };
    auto describe = [](const btCollisionObject* o) {
      Info info;
      if (o->getUserIndex() == kBodyObject) {
        auto* b = static_cast<const PhysicsBodyRecord*>(o->getUserPointer());
        info.body = b->id;
        info.layer = b->layer;
        info.moving = true;
        info.dynamic = !b->kinematic;
        info.solid = !b->solids.empty();
      } else if (o->getUserIndex() == kColliderObject) {
        auto* c = static_cast<const PhysicsColliderRecord*>(o->getUserPointer());
        info.body = c->body ? c->body->id : 0;
        info.layer = c->layer;
        info.moving = c->body != nullptr || c->movesAsBody;
        info.trigger = c->trigger;
      } else {
        info.solid = false;
      }
      return info;
    };
    const Info a = describe(o0), b = describe(o1);
    if (!a.solid || !b.solid) return false;
    if (a.body && a.body == b.body) return false;
    if (!LayersCollide(a.layer, b.layer)) return false;
    if (a.trigger || b.trigger) return a.moving || b.moving;
    return a.dynamic || b.dynamic;
  }

  static bool Accepts(const PhysicsColliderRecord* r, int mask, QueryTriggers triggers) {
    return r && ((mask >> r->layer) & 1) && !(r->trigger && triggers == QueryTriggers::Ignore) && Alive(r->collider);
  }

  // --- shapes --------------------------------------------------------------------------------

  // Makes `slot` a new T, built in the memory of the shape already there when that is a T too.
  template <class T, class... Args>
  static T& Renew(std::unique_ptr<btCollisionShape>& slot, Args... args) {
    if (const btCollisionShape* existing = slot.get(); existing && typeid(*existing) == typeid(T)) {
      slot->~btCollisionShape();
      return *new (slot.get()) T(args...);
    }
    slot = std::make_unique<T>(args...);
    return static_cast<T&>(*slot);
  }

  // Builds the collider's Bullet shape with the transform's scale baked in. False (with a message
  // naming the collider) when its sizes make no shape.
  static bool BuildShape(PhysicsColliderRecord& r) {
    Collider& c = *r.collider;
    const Vector3 scale = glm::abs(c.transform().lossyScale());
    r.centerOffset = btTransform(btQuaternion::getIdentity(), ToBt(c.center * c.transform().lossyScale()));
    if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
      Renew<btBoxShape>(r.shape, ToBt(glm::abs(box->size) * scale * 0.5f));
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
      if (!(sphere->radius > 0)) {
        ReportContentProblem(c, "radius", "must be above 0, got " + std::to_string(sphere->radius));
        return false;
      }
      Renew<btSphereShape>(r.shape, sphere->radius * std::max({scale.x, scale.y, scale.z}));
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) {
      if (capsule->direction < 0 || capsule->direction > 2) {
        ReportContentProblem(c, "direction", "must be 0 (x), 1 (y) or 2 (z), got " + std::to_string(capsule->direction));
        return false;
      }
      if (!(capsule->radius > 0)) {
        ReportContentProblem(c, "radius", "must be above 0, got " + std::to_string(capsule->radius));
        return false;
      }
      const int axis = capsule->direction;
      const float radius = capsule->radius * MaxAbs(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      const float cylinder = std::max(0.0f, std::fabs(capsule->height) * scale[axis] - 2 * radius);
      if (axis == 0) Renew<btCapsuleShapeX>(r.shape, radius, cylinder);
      if (axis == 1) Renew<btCapsuleShape>(r.shape, radius, cylinder);
      if (axis == 2) Renew<btCapsuleShapeZ>(r.shape, radius, cylinder);
    } else if (auto* meshCollider = dynamic_cast<MeshCollider*>(&c)) {
      const auto& v = meshCollider->vertices;
      const auto& t = meshCollider->triangles;
      if (t.empty() || t.size() % 3 != 0) {
        ReportContentProblem(c, "triangles", "needs three vertex indices per triangle and at least one triangle, got " +
                                                 std::to_string(t.size()) + " indices");
        return false;
      }
      r.shape.reset();  // it may read the old mesh
      r.mesh = std::make_unique<btTriangleMesh>();
      for (size_t i = 0; i < t.size(); i += 3) {
        for (size_t k = 0; k < 3; ++k) {
          if (t[i + k] < 0 || static_cast<size_t>(t[i + k]) >= v.size()) {
            ReportContentProblem(c, "triangles", "index " + std::to_string(t[i + k]) + " at position " +
                                                     std::to_string(i + k) + " is outside the " +
                                                     std::to_string(v.size()) + " vertices");
            r.mesh.reset();
            return false;
          }
        }
        const Vector3 s = c.transform().lossyScale();
        r.mesh->addTriangle(ToBt(v[static_cast<size_t>(t[i])] * s), ToBt(v[static_cast<size_t>(t[i + 1])] * s),
                            ToBt(v[static_cast<size_t>(t[i + 2])] * s), false);
      }
      r.shape = std::make_unique<btBvhTriangleMeshShape>(r.mesh.get(), true);
      r.shape->setMargin(0.01f);
    } else {
      return false;
    }
    return true;
  }

  // The collider's pose relative to its body's object.
  static btTransform ChildPose(const PhysicsColliderRecord& r) {
    const Transform& own = r.collider->transform();
    const Transform& bodyTransform = r.body->rigidbody->transform();
    if (&own == &bodyTransform) return r.centerOffset;
    return Pose(bodyTransform).inverse() * Pose(own) * r.centerOffset;
  }

  // --- colliders -----------------------------------------------------------------------------

  // The nearest body above (or on) the collider's object that is in the world, other than `except`.
  static PhysicsBodyRecord* FindBody(const Collider& c, const PhysicsBodyRecord* except) {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
      Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
      if (rb && rb->record_ && rb->record_ != except) return rb->record_;
    }
    return nullptr;
  }

  void Attach(PhysicsColliderRecord& r, PhysicsBodyRecord* body) {
    r.body = body;
    r.lastMatrix = r.collider->transform().localToWorldMatrix();
    if (body && !r.trigger) {
      r.lastMatrix = glm::inverse(body->rigidbody->transform().localToWorldMatrix()) * r.lastMatrix;
      r.childIndex = static_cast<int>(body->solids.size());
      body->solids.push_back(&r);
      body->compound->addChildShape(ChildPose(r), r.shape.get());
      body->dirty = true;
      return;
    }
    if (r.idleObject) {
      r.idleObject->~btCollisionObject();
      new (r.idleObject.get()) btCollisionObject();
      r.object = std::move(r.idleObject);
    } else {
      r.object = std::make_unique<btCollisionObject>();
    }
    r.object->setCollisionShape(r.shape.get());
    r.object->setUserIndex(kColliderObject);
    r.object->setUserPointer(&r);
    int flags = body || r.movesAsBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.object->setCollisionFlags(flags);
    if (body || r.movesAsBody) r.object->setActivationState(DISABLE_DEACTIVATION);
    r.object->setWorldTransform(Pose(r.collider->transform()) * r.centerOffset);
    world.addCollisionObject(r.object.get(), kAllGroups, kAllGroups);
    if (body) body->triggers.push_back(&r);
  }

  void Detach(PhysicsColliderRecord& r) {
    if (PhysicsBodyRecord* body = r.body) {
      if (r.childIndex >= 0) {
        // The compound moves its last child into the freed slot; the list follows suit.
        const auto i = static_cast<size_t>(r.childIndex);
        body->compound->removeChildShapeByIndex(r.childIndex);
        body->solids[i] = body->solids.back();
        body->solids[i]->childIndex = r.childIndex;
        body->solids.pop_back();
        body->dirty = true;
      } else {
        auto& list = body->triggers;
        list.erase(std::remove(list.begin(), list.end(), &r), list.end());
      }
    }
    if (r.object) {
      world.removeCollisionObject(r.object.get());
      r.idleObject = std::move(r.object);
    }
    r.body = nullptr;
    r.childIndex = -1;
  }

  // A spare record that held a collider of the same type (its shape is remade in place), or any
  // spare one, or a new one; set up as new either way.
  std::unique_ptr<PhysicsColliderRecord> NewColliderRecord(const Collider& c) {
    if (spareColliders.empty()) return std::make_unique<PhysicsColliderRecord>();
    auto suits = std::find_if(spareColliders.rbegin(), spareColliders.rend(),
                              [&](const auto& r) { return *r->kind == typeid(c); });
    if (suits == spareColliders.rend()) suits = spareColliders.rbegin();
    std::unique_ptr<PhysicsColliderRecord> r = std::move(*suits);
    *suits = std::move(spareColliders.back());
    spareColliders.pop_back();
    std::unique_ptr<btTriangleMesh> mesh = std::move(r->mesh);  // a mesh shape may point at it
    std::unique_ptr<btCollisionShape> shape = std::move(r->shape);
    std::unique_ptr<btCollisionObject> idleObject = std::move(r->idleObject);
    *r = PhysicsColliderRecord{};
    r->mesh = std::move(mesh);
    r->shape = std::move(shape);
    r->idleObject = std::move(idleObject);
    return r;
  }

  void AddCollider(Collider& c, PhysicsSystem* owner) {
    std::unique_ptr<PhysicsColliderRecord> r = NewColliderRecord(c);
    r->kind = &typeid(c);
    r->collider = &c;
    r->transform = &c.transform();
    c.transform().AddPhysicsWatcher(1);
    r->id = nextId++;
    r->index = colliders.size();
    c.record_ = r.get();
    c.system_ = owner;
    pendingColliders.push_back(r.get());
    colliders.push_back(std::move(r));
  }

  void BuildPending() {
    for (size_t i = 0; i < pendingColliders.size(); ++i) {
      PhysicsColliderRecord& r = *pendingColliders[i];
      Collider& c = *r.collider;
      r.layer = ClampLayer(c.gameObject().layer());
      r.trigger = c.isTrigger;
      r.movesAsBody = c.movesAsBody;
      if (!BuildShape(r)) {
        RemoveCollider(c);  // takes it off the pending list too
        --i;
        continue;
      }
      r.pending = false;
      Attach(r, FindBody(c, nullptr));
    }
    pendingColliders.clear();
  }

  void RemoveCollider(Collider& c) {
    PhysicsColliderRecord* r = c.record_;
    if (!r) return;
    if (r->pending) pendingColliders.erase(std::remove(pendingColliders.begin(), pendingColliders.end(), r), pendingColliders.end());
    Detach(*r);
    c.transform().AddPhysicsWatcher(-1);
    c.record_ = nullptr;
    c.system_ = nullptr;
    const size_t i = r->index;
    spareColliders.push_back(std::move(colliders[i]));
    if (i + 1 < colliders.size()) {
      colliders[i] = std::move(colliders.back());
      colliders[i]->index = i;
    }
    colliders.pop_back();
  }

  // Takes a collider out and puts it back as it now is (trigger flag, layer, moving flag).
  void Reinsert(PhysicsColliderRecord& r) {
    Detach(r);
    r.layer = ClampLayer(r.collider->gameObject().layer());
    r.trigger = r.collider->isTrigger;
    r.movesAsBody = r.collider->movesAsBody;
    Attach(r, FindBody(*r.collider, nullptr));
  }

  // --- bodies --------------------------------------------------------------------------------

  // A spare record (its compound is empty, its Bullet body is built anew in place) or a new one.
  std::unique_ptr<PhysicsBodyRecord> NewBodyRecord() {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &emptyShape);
    if (spareBodies.empty()) {
      auto b = std::make_unique<PhysicsBodyRecord>();
      b->compound = std::make_unique<btCompoundShape>(false, 0);
      b->body = std::make_unique<btRigidBody>(info);
      return b;
    }
    std::unique_ptr<PhysicsBodyRecord> b = std::move(spareBodies.back());
    spareBodies.pop_back();
    PhysicsBodyRecord spare = std::move(*b);
    *b = PhysicsBodyRecord{};
    b->compound = std::move(spare.compound);
    b->body = std::move(spare.body);
    b->body->~btRigidBody();
    new (b->body.get()) btRigidBody(info);
    b->solids = std::move(spare.solids);
    b->triggers = std::move(spare.triggers);
    b->solids.clear();
    b->triggers.clear();
    return b;
  }

  void AddBody(Rigidbody& rb, PhysicsSystem* owner) {
    std::unique_ptr<PhysicsBodyRecord> b = NewBodyRecord();
    PhysicsBodyRecord& body = *b;
    body.id = nextId++;
    body.rigidbody = &rb;
    body.transform = &rb.transform();
    rb.transform().AddPhysicsWatcher(1);
    body.index = bodies.size();
    body.body->setUserIndex(kBodyObject);
    body.body->setUserPointer(&body);
    body.body->setFlags(body.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.body->setWorldTransform(Pose(rb.transform()));
    body.body->setInterpolationWorldTransform(body.body->getWorldTransform());
    body.body->setLinearVelocity(ToBt(rb.velocity_));
    body.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    body.lastMatrix = rb.transform().localToWorldMatrix();
    body.layer = ClampLayer(rb.gameObject().layer());
    rb.record_ = &body;
    rb.system_ = owner;
    bodies.push_back(std::move(b));
    body.dirty = true;  // set up at the next step or query, when its fields are final
    // Colliders already in the world that now move with this body.
    scratchColliders.clear();
    rb.gameObject().GetComponentsInChildren<Collider>(scratchColliders, false);
    for (Collider* c : scratchColliders) {
      if (c->record_ && !c->record_->pending && FindBody(*c, nullptr) == &body) {
        Detach(*c->record_);
        Attach(*c->record_, &body);
      }
    }
  }

  void RemoveBody(Rigidbody& rb) {
    PhysicsBodyRecord* b = rb.record_;
    if (!b) return;
    rb.velocity_ = FromBt(b->body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
    if (b->inWorld) world.removeRigidBody(b->body.get());
    b->inWorld = false;
    // Its colliders stay in the world: with a body further up, or as static geometry.
    scratchRecords.assign(b->solids.begin(), b->solids.end());
    scratchRecords.insert(scratchRecords.end(), b->triggers.begin(), b->triggers.end());
    for (PhysicsColliderRecord* r : scratchRecords) {
      Detach(*r);
      Attach(*r, FindBody(*r->collider, b));
    }
    rb.transform().AddPhysicsWatcher(-1);
    rb.record_ = nullptr;
    rb.system_ = nullptr;
    const size_t i = b->index;
    spareBodies.push_back(std::move(bodies[i]));
    if (i + 1 < bodies.size()) {
      bodies[i] = std::move(bodies.back());
      bodies[i]->index = i;
    }
    bodies.pop_back();
  }

  // Before game code acts on a body (a push, a velocity), settings it changed since the last step
  // take effect, so a body made kinematic a moment ago ignores the push.
  void Refresh(PhysicsBodyRecord& b) {
    if (!b.dirty && !ConfigurationChanged(b)) return;
    BuildPending();
    SetUp(b);
  }

  static bool ConfigurationChanged(const PhysicsBodyRecord& b) {
    const Rigidbody& rb = *b.rigidbody;
    return b.kinematic != rb.isKinematic || b.gravity != rb.useGravity || b.mass != rb.mass ||
           b.freezeRotation != rb.freezeRotation || b.drag != rb.drag || b.angularDrag != rb.angularDrag ||
           b.layer != ClampLayer(rb.gameObject().layer());
  }

  // Sets the Bullet body up from the component and its colliders, and (re)adds it to the world.
  void SetUp(PhysicsBodyRecord& b) {
    const Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    if (b.inWorld) world.removeRigidBody(&body);
    b.kinematic = rb.isKinematic;
    b.gravity = rb.useGravity;
    b.mass = rb.mass;
    b.freezeRotation = rb.freezeRotation;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.layer = ClampLayer(rb.gameObject().layer());

    const bool hasShape = !b.solids.empty();
    body.setCollisionShape(hasShape ? static_cast<btCollisionShape*>(b.compound.get()) : &emptyShape);
    if (hasShape) b.compound->recalculateLocalAabb();
    const float mass = b.kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
      if (hasShape) {
        b.compound->calculateLocalInertia(mass, inertia);
      } else {
        inertia = btVector3(1, 1, 1) * (0.1f * mass);
      }
    }
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    body.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
    body.setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    world.addRigidBody(&body, kAllGroups, kAllGroups);
    body.setGravity(btVector3(0, b.gravity && !b.kinematic ? Physics::kGravity : 0, 0));
    if (b.kinematic) {
      body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      body.forceActivationState(ACTIVE_TAG);
      body.activate(true);
    }
    b.inWorld = true;
    b.dirty = false;
  }

  // --- keeping up with the scene ----------------------------------------------------------------

  // What a pass over the scene looks at. Before a step: everything, including layers, trigger
  // flags and body settings changed by game code. After a step: the colliders riding on bodies.
  // Before a query: where things stand.
  enum class SyncMode { BeforeStep, AfterStep, Query };
  uint64_t syncedChangeCount = ~uint64_t{0};

  // Reads every transform moved since it was last read. A dynamic body moved by game code jumps
  // there; a kinematic one is swept there by the next step (Bullet gives it the velocity that
  // carries it from where the last step left it, so it pushes what lies in its way).
  void Sync(SyncMode mode) {
    const bool nothingPending = pendingColliders.empty();
    BuildPending();
    // Queries between moves (a volley of casts in one frame) need not re-read every transform.
    if (mode == SyncMode::Query && nothingPending && Transform::physicsChangeCount() == syncedChangeCount &&
        std::none_of(bodies.begin(), bodies.end(), [](const auto& b) { return b->dirty; })) {
      return;
    }
    const bool full = mode == SyncMode::BeforeStep;
    for (size_t i = 0; mode != SyncMode::AfterStep && i < bodies.size(); ++i) {
      PhysicsBodyRecord& b = *bodies[i];
      if (b.dirty || (full && ConfigurationChanged(b))) SetUp(b);
      const Transform& t = *b.transform;
      const Matrix4& m = t.localToWorldMatrix();
      bool moved = false;
      if (m != b.lastMatrix) {
        b.lastMatrix = m;
        b.body->setWorldTransform(Pose(t));
        if (!b.kinematic) {
          b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
          b.body->activate(true);
        }
        moved = true;
      }
      // Solid colliders on objects below the body that moved relative to it.
      for (size_t k = 0; full && k < b.solids.size(); ++k) {
        PhysicsColliderRecord& r = *b.solids[k];
        if (r.transform == &t) continue;
        const Matrix4 relative = glm::inverse(m) * r.transform->localToWorldMatrix();
        if (Near(relative, r.lastMatrix)) continue;
        r.lastMatrix = relative;
        b.compound->updateChildTransform(static_cast<int>(k), ChildPose(r), true);
        moved = true;
      }
      if (moved && b.inWorld) world.updateSingleAabb(b.body.get());
    }
    scratchRecords.clear();
    for (size_t i = 0; i < colliders.size(); ++i) {
      PhysicsColliderRecord& r = *colliders[i];
      if (full) {
        const Collider& c = *r.collider;
        if (r.trigger != c.isTrigger || r.movesAsBody != c.movesAsBody || r.layer != ClampLayer(c.gameObject().layer())) {
          scratchRecords.push_back(&r);
          continue;
        }
      }
      if (!r.object || (mode == SyncMode::AfterStep && !r.body)) continue;
      const Matrix4& m = r.transform->localToWorldMatrix();
      if (m == r.lastMatrix) continue;
      r.lastMatrix = m;
      r.object->setWorldTransform(Pose(*r.transform) * r.centerOffset);
      world.updateSingleAabb(r.object.get());
    }
    for (PhysicsColliderRecord* r : scratchRecords) Reinsert(*r);
    syncedChangeCount = Transform::physicsChangeCount();
  }

  void WriteBack() {
    for (auto& bp : bodies) {
      PhysicsBodyRecord& b = *bp;
      if (b.kinematic || !b.inWorld || !b.body->isActive()) continue;
      const btTransform& pose = b.body->getWorldTransform();
      Transform& t = b.rigidbody->transform();
      t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
      b.lastMatrix = t.localToWorldMatrix();
    }
  }

  // --- contacts ------------------------------------------------------------------------------

  void GatherContacts() {
    current.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const int points = m->getNumContacts();
      int deepest = -1;
      for (int p = 0; p < points; ++p) {
        const float d = m->getContactPoint(p).getDistance();
        if (d <= kTouchDistance && (deepest < 0 || d < m->getContactPoint(deepest).getDistance())) deepest = p;
      }
      if (deepest < 0) continue;
      const btManifoldPoint& pt = m->getContactPoint(deepest);
      PhysicsColliderRecord* ra = Resolve(m->getBody0(), pt.m_index0);
      PhysicsColliderRecord* rb = Resolve(m->getBody1(), pt.m_index1);
      if (!ra || !rb || ra == rb || !Alive(ra->collider) || !Alive(rb->collider)) continue;
      const bool trigger = ra->trigger || rb->trigger;
      auto moving = [](const PhysicsColliderRecord* r) { return r->body != nullptr || r->movesAsBody; };
      auto dynamic = [](const PhysicsColliderRecord* r) { return r->body && !r->body->kinematic; };
      if (trigger ? !(moving(ra) || moving(rb)) : !(dynamic(ra) || dynamic(rb))) continue;
      Vector3 normal = FromBt(pt.m_normalWorldOnB);  // towards body 0
      if (ra->id > rb->id) {
        std::swap(ra, rb);
        normal = -normal;
      }
      ContactPair& c = current.emplace_back();
      c.idA = ra->id;
      c.idB = rb->id;
      c.a = ra->collider;
      c.b = rb->collider;
      if (ra->body) {
        c.bodyA = ra->body->rigidbody;
        c.bodyObjectA = &ra->body->rigidbody->gameObject();
        c.velocityA = ra->body->preStepVelocity;
      }
      if (rb->body) {
        c.bodyB = rb->body->rigidbody;
        c.bodyObjectB = &rb->body->rigidbody->gameObject();
        c.velocityB = rb->body->preStepVelocity;
      }
      c.point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
      c.normalOnA = normal;
      c.trigger = trigger;
    }
    auto byKey = [](const ContactPair& x, const ContactPair& y) {
      return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
    };
    std::sort(current.begin(), current.end(), byKey);
    current.erase(std::unique(current.begin(), current.end(),
                              [](const ContactPair& x, const ContactPair& y) { return x.idA == y.idA && x.idB == y.idB; }),
                  current.end());
    // Compare with the last step's contacts: new ones enter, lasting ones stay, lost ones exit.
    events.clear();
    size_t p = 0;
    for (size_t c = 0; c < current.size(); ++c) {
      while (p < previous.size() && byKey(previous[p], current[c])) {
        if (previous[p].trigger && previous[p].reported) events.emplace_back(ContactEvent::TriggerExit, p);
        ++p;
      }
      const bool lasting = p < previous.size() && previous[p].idA == current[c].idA && previous[p].idB == current[c].idB &&
                           previous[p].trigger == current[c].trigger;
      if (lasting) {
        current[c].reported = previous[p].reported;
        if (current[c].trigger && current[c].reported) events.emplace_back(ContactEvent::TriggerStay, c);
        ++p;
      } else {
        if (p < previous.size() && previous[p].idA == current[c].idA && previous[p].idB == current[c].idB) {
          if (previous[p].trigger && previous[p].reported) events.emplace_back(ContactEvent::TriggerExit, p);
          ++p;
        }
        events.emplace_back(current[c].trigger ? ContactEvent::TriggerEnter : ContactEvent::CollisionEnter, c);
      }
    }
    for (; p < previous.size(); ++p) {
      if (previous[p].trigger && previous[p].reported) events.emplace_back(ContactEvent::TriggerExit, p);
    }
  }

  // Still in the world as the same collider that made the contact.
  static bool InWorld(const Collider* c, uint64_t id) { return Alive(c) && c->record_ && c->record_->id == id; }

  static void CallBehaviours(GameObject& object, ContactEvent event, Collider& other, const Collision* collision) {
    Ref<GameObject> guard(&object);
    for (size_t i = 0; guard && i < object.components().size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(object.components()[i].get());
      if (!b || b->isMarkedForDestroy() || object.isMarkedForDestroy() || !b->isActiveAndEnabled()) continue;
      switch (event) {
        case ContactEvent::TriggerEnter: b->OnTriggerEnter(other); break;
        case ContactEvent::TriggerStay: b->OnTriggerStay(other); break;
        case ContactEvent::TriggerExit: b->OnTriggerExit(other); break;
        case ContactEvent::CollisionEnter: b->OnCollisionEnter(*collision); break;
      }
    }
  }

  // One side of a contact: the behaviours of the collider's object and of its body's object.
  static void Deliver(ContactEvent event, Collider& self, GameObject* bodyObject, Collider& other, const Collision* collision) {
    GameObject& own = self.gameObject();
    CallBehaviours(own, event, other, collision);
    if (bodyObject && bodyObject != &own) CallBehaviours(*bodyObject, event, other, collision);
  }

  void Dispatch() {
    for (const auto& [event, index] : events) {
      ContactPair& c = event == ContactEvent::TriggerExit ? previous[index] : current[index];
      Collider* a = c.a.get();
      Collider* b = c.b.get();
      if (event == ContactEvent::TriggerExit) {
        // The side still here hears of it, unless the other side is gone for good.
        if (!Alive(a) || !Alive(b)) continue;
        if (InWorld(a, c.idA)) Deliver(event, *a, c.bodyObjectA.get(), *b, nullptr);
        if (InWorld(b, c.idB) && Alive(a)) Deliver(event, *b, c.bodyObjectB.get(), *a, nullptr);
        continue;
      }
      if (!InWorld(a, c.idA) || !InWorld(b, c.idB)) continue;
      if (event == ContactEvent::TriggerEnter) c.reported = true;
      if (event == ContactEvent::CollisionEnter) {
        Collision seenByA{b, c.bodyB.get(), &b->gameObject(), c.point, c.normalOnA, c.velocityA - c.velocityB};
        Deliver(event, *a, c.bodyObjectA.get(), *b, &seenByA);
        if (!InWorld(a, c.idA) || !InWorld(b, c.idB)) continue;
        Collision seenByB{a, c.bodyA.get(), &a->gameObject(), c.point, -c.normalOnA, c.velocityB - c.velocityA};
        Deliver(event, *b, c.bodyObjectB.get(), *a, &seenByB);
        continue;
      }
      Deliver(event, *a, c.bodyObjectA.get(), *b, nullptr);
      if (InWorld(a, c.idA) && InWorld(b, c.idB)) Deliver(event, *b, c.bodyObjectB.get(), *a, nullptr);
    }
    std::swap(previous, current);
    current.clear();
  }

  // Bullet's own continuous detection only serves convex body shapes, and ours are compounds. So a
  // body that moved more than half its size in the step (a thrown grenade) is swept from where it
  // was to where it went; if it passed through something solid it is put back just short of it,
  // keeping its velocity, and the next step's contacts stop it there as for any other hit.
  void StopTunnelling() {
    for (auto& bp : bodies) {
      PhysicsBodyRecord& b = *bp;
      if (b.kinematic || !b.inWorld || b.solids.empty() || !b.body->isActive()) continue;
      btVector3 centre;
      btScalar radius = 0;
      b.compound->getBoundingSphere(centre, radius);
      const btTransform& pose = b.body->getWorldTransform();
      const btVector3 from = b.preStepPose * centre;
      const btVector3 to = pose * centre;
      const btVector3 motion = to - from;
      if (radius <= 0 || motion.length() <= radius * 0.5f) continue;
      // A probe smaller than the body, so surfaces it already rests against do not count.
      btSphereShape probe(radius * 0.4f);
      SweepCallback hit(static_cast<int>(layerMatrix[static_cast<size_t>(b.layer)]), QueryTriggers::Ignore, &b);
      world.convexSweepTest(&probe, btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), to), hit);
      if (!hit.hasHit()) continue;
      btTransform stopped = pose;
      stopped.setOrigin(pose.getOrigin() - motion * (1.0f - std::max<btScalar>(hit.m_closestHitFraction - 0.01f, 0)));
      b.body->setWorldTransform(stopped);
      b.body->setInterpolationWorldTransform(stopped);
      world.updateSingleAabb(b.body.get());
    }
  }

  void Step(float dt) {
    lastStep = dt;
    Sync(SyncMode::BeforeStep);
    for (auto& b : bodies) {
      b->preStepVelocity = FromBt(b->body->getLinearVelocity());
      b->preStepPose = b->body->getWorldTransform();
    }
    world.stepSimulation(dt, 1, dt);
    StopTunnelling();
    WriteBack();
    Sync(SyncMode::AfterStep);  // triggers riding on bodies follow them
    GatherContacts();
    Dispatch();
  }

  // --- queries -------------------------------------------------------------------------------

  struct RayCallback : btCollisionWorld::RayResultCallback {
    int mask;
    QueryTriggers triggers;
    PhysicsColliderRecord* best = nullptr;
    btVector3 normal{0, 0, 0};
    RayCallback(int m, QueryTriggers t) : mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return o->getUserIndex() == kBodyObject || (o->getUserIndex() == kColliderObject && Accepts(Resolve(o, -1), mask, triggers));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      PhysicsColliderRecord* rec = Resolve(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
      if (!Accepts(rec, mask, triggers) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      best = rec;
      normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return m_closestHitFraction;
    }
  };

  struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    int mask;
    QueryTriggers triggers;
    const PhysicsBodyRecord* ignoreBody;
    PhysicsColliderRecord* best = nullptr;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
    SweepCallback(int m, QueryTriggers t, const PhysicsBodyRecord* ignore) : mask(m), triggers(t), ignoreBody(ignore) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o->getUserIndex() == kBodyObject) return o->getUserPointer() != ignoreBody;
      if (o->getUserIndex() != kColliderObject) return false;
      const PhysicsColliderRecord* r = Resolve(o, -1);
      return (!ignoreBody || r->body != ignoreBody) && Accepts(r, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      PhysicsColliderRecord* rec = Resolve(r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
      if (!Accepts(rec, mask, triggers) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      best = rec;
      point = r.m_hitPointLocal;
      normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return m_closestHitFraction;
    }
  };

  struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    Impl* impl;
    int mask;
    QueryTriggers triggers;
    Collider** results;
    int capacity;
    int count = 0;
    OverlapCallback(Impl* i, int m, QueryTriggers t, Collider** out, int cap)
        : impl(i), mask(m), triggers(t), results(out), capacity(cap) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (count >= capacity) return false;
      return o->getUserIndex() == kBodyObject || (o->getUserIndex() == kColliderObject && Accepts(Resolve(o, -1), mask, triggers));
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      const btCollisionObjectWrapper* other = w0->getCollisionObject() == &impl->queryObject ? w1 : w0;
      PhysicsColliderRecord* rec = Resolve(other->getCollisionObject(), ChildIndex(other));
      if (!Accepts(rec, mask, triggers) || rec->stamp == impl->queryStamp || count >= capacity) return 0;
      rec->stamp = impl->queryStamp;
      results[count++] = rec->collider;
      return 0;
    }
  };

  // What the broadphase finds near an overlap query, tested as Bullet's own contact test would.
  // That test builds a compound algorithm, which allocates, for every body it meets; here a body's
  // solid colliders are tested one at a time instead, in the compound's order, each through a
  // probe object that stands for that collider alone.
  struct OverlapCandidates : btBroadphaseAabbCallback {
    Impl* impl;
    OverlapCallback& results;
    btVector3 queryMin, queryMax;
    OverlapCandidates(Impl* i, OverlapCallback& r) : impl(i), results(r) {}
    bool process(const btBroadphaseProxy* proxy) override {
      auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (!results.needsCollision(object->getBroadphaseHandle())) return true;
      if (object->getUserIndex() == kBodyObject) {
        impl->OverlapSolids(*static_cast<PhysicsBodyRecord*>(object->getUserPointer()), *this);
      } else {
        impl->world.contactPairTest(&impl->queryObject, object, results);
      }
      return true;
    }
  };

  void OverlapSolids(PhysicsBodyRecord& b, OverlapCandidates& candidates) {
    if (b.body->getCollisionShape() != b.compound.get()) return;  // no solid colliders
    OverlapCallback& results = candidates.results;
    const btTransform& pose = b.body->getWorldTransform();
    for (int i = 0; i < b.compound->getNumChildShapes() && results.count < results.capacity; ++i) {
      PhysicsColliderRecord* r = b.solids[static_cast<size_t>(i)];
      if (!Accepts(r, results.mask, results.triggers)) continue;
      btCollisionShape* shape = b.compound->getChildShape(i);
      const btTransform childPose = pose * b.compound->getChildTransform(i);
      btVector3 childMin, childMax;
      shape->getAabb(childPose, childMin, childMax);
      if (!TestAabbAgainstAabb2(childMin, childMax, candidates.queryMin, candidates.queryMax)) continue;
      childProbe.setCollisionShape(shape);
      childProbe.setWorldTransform(childPose);
      childProbe.setUserPointer(r);
      world.contactPairTest(&queryObject, &childProbe, results);
    }
  }

  static bool Direction(Vector3 direction, float& maxDistance, btVector3& unit) {
    const float length = glm::length(direction);
    if (!(length > 1e-6f) || !(maxDistance > 0)) return false;
    unit = ToBt(direction / length);
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    return true;
  }

  static void Fill(RaycastHit& hit, PhysicsColliderRecord* rec, const btVector3& point, const btVector3& normal, float distance) {
    hit.collider = rec->collider;
    hit.point = FromBt(point);
    hit.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = distance;
  }

  int Overlap(const btCollisionShape& shape, const btTransform& pose, Collider** results, int capacity, int mask,
              QueryTriggers triggers) {
    if (!results || capacity <= 0) return 0;
    Sync(SyncMode::Query);
    ++queryStamp;
    queryObject.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    queryObject.setWorldTransform(pose);
    OverlapCallback callback(this, mask, triggers, results, capacity);
    OverlapCandidates candidates(this, callback);
    shape.getAabb(pose, candidates.queryMin, candidates.queryMax);
    world.getBroadphase()->aabbTest(candidates.queryMin, candidates.queryMax, candidates);
    for (int i = callback.count; i < capacity; ++i) results[i] = nullptr;
    return callback.count;
  }
};

// --- PhysicsSystem -----------------------------------------------------------------------------

// The recycler is in place before the first Bullet object is made.
PhysicsSystem::PhysicsSystem() : impl_((UseRecycledPhysicsMemory(), std::make_unique<Impl>())) {}

PhysicsSystem::~PhysicsSystem() {
  // Components that outlive the world's physics (none should) forget it.
  for (auto& c : impl_->colliders) {
    c->collider->record_ = nullptr;
    c->collider->system_ = nullptr;
  }
  for (auto& b : impl_->bodies) {
    b->rigidbody->record_ = nullptr;
    b->rigidbody->system_ = nullptr;
  }
  // A world's worth of blocks goes back to the heap, so the next world is laid out packed.
  impl_.reset();
  ReleaseRecycledPhysicsMemory();
}

PhysicsSystem& PhysicsSystem::Of(World& world) {
  if (auto* s = world.system<PhysicsSystem>()) return *s;
  PhysicsSystem* physics = world.AddSystem(std::make_unique<PhysicsSystem>());
  for (const auto& [a, b] : world.project().ignoredLayerCollisions) physics->IgnoreLayerCollision(a, b, true);
  return *physics;
}

void PhysicsSystem::FixedStep(float dt) {
  if (dt > 0) impl_->Step(dt);
}

void PhysicsSystem::Sync() { impl_->Sync(Impl::SyncMode::BeforeStep); }

void PhysicsSystem::AddCollider(Collider& collider) {
  if (!collider.record_) impl_->AddCollider(collider, this);
}
void PhysicsSystem::RemoveCollider(Collider& collider) { impl_->RemoveCollider(collider); }
void PhysicsSystem::AddBody(Rigidbody& body) {
  if (!body.record_) impl_->AddBody(body, this);
}
void PhysicsSystem::RemoveBody(Rigidbody& body) { impl_->RemoveBody(body); }

Vector3 PhysicsSystem::Velocity(const Rigidbody& body) const {
  return body.record_ ? FromBt(body.record_->body->getLinearVelocity()) : body.velocity_;
}

void PhysicsSystem::SetVelocity(Rigidbody& body, Vector3 velocity) {
  if (!body.record_) return;
  impl_->Refresh(*body.record_);
  body.record_->body->setLinearVelocity(ToBt(velocity));
  if (!body.record_->kinematic) body.record_->body->activate(true);
}

Vector3 PhysicsSystem::AngularVelocity(const Rigidbody& body) const {
  return body.record_ ? FromBt(body.record_->body->getAngularVelocity()) : body.angularVelocity_;
}

void PhysicsSystem::SetAngularVelocity(Rigidbody& body, Vector3 velocity) {
  if (!body.record_) return;
  impl_->Refresh(*body.record_);
  body.record_->body->setAngularVelocity(ToBt(velocity));
  if (!body.record_->kinematic) body.record_->body->activate(true);
}

void PhysicsSystem::AddForce(Rigidbody& body, Vector3 worldForce, ForceMode mode) {
  PhysicsBodyRecord* b = body.record_;
  if (!b) return;
  impl_->Refresh(*b);
  if (b->kinematic) return;
  btRigidBody& rb = *b->body;
  const float mass = std::max(body.mass, 1e-4f);
  switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(ToBt(worldForce)); break;
    case ForceMode::Acceleration: rb.applyCentralForce(ToBt(worldForce * mass)); break;
    case ForceMode::Impulse: rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(worldForce / mass)); break;
    case ForceMode::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(worldForce)); break;
  }
  rb.activate(true);
}

bool PhysicsSystem::IsSleeping(const Rigidbody& body) const {
  return body.record_ && body.record_->inWorld && body.record_->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsSystem::WakeUp(Rigidbody& body) {
  if (body.record_ && !body.record_->kinematic) body.record_->body->activate(true);
}

bool PhysicsSystem::SweepTest(Rigidbody& body, Vector3 direction, RaycastHit& hit, float maxDistance, QueryTriggers triggers) {
  hit = RaycastHit{};
  PhysicsBodyRecord* b = body.record_;
  btVector3 unit;
  if (!b || !Impl::Direction(direction, maxDistance, unit)) return false;
  impl_->Sync(Impl::SyncMode::Query);
  impl_->Refresh(*b);
  const int mask = ProjectSettings::kDefaultRaycastMask & static_cast<int>(impl_->layerMatrix[static_cast<size_t>(b->layer)]);
  const btTransform bodyPose = b->body->getWorldTransform();
  Impl::SweepCallback best(mask, triggers, b);
  float bestDistance = 0;
  for (int i = 0; i < b->compound->getNumChildShapes(); ++i) {
    const btCollisionShape* shape = b->compound->getChildShape(i);
    if (!shape->isConvex()) continue;
    const btTransform from = bodyPose * b->compound->getChildTransform(i);
    btTransform to = from;
    to.setOrigin(from.getOrigin() + unit * maxDistance);
    Impl::SweepCallback callback(mask, triggers, b);
    impl_->world.convexSweepTest(static_cast<const btConvexShape*>(shape), from, to, callback);
    if (callback.best && (!best.best || callback.m_closestHitFraction * maxDistance < bestDistance)) {
      best.best = callback.best;
      best.point = callback.point;
      best.normal = callback.normal;
      bestDistance = callback.m_closestHitFraction * maxDistance;
    }
  }
  if (!best.best) return false;
  Impl::Fill(hit, best.best, best.point, best.normal, bestDistance);
  return true;
}

bool PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                            QueryTriggers triggers) {
  hit = RaycastHit{};
  btVector3 unit;
  if (!Impl::Direction(direction, maxDistance, unit)) return false;
  impl_->Sync(Impl::SyncMode::Query);
  const btVector3 from = ToBt(origin), to = from + unit * maxDistance;
  Impl::RayCallback callback(layerMask, triggers);
  impl_->world.rayTest(from, to, callback);
  if (!callback.best) return false;
  const float fraction = callback.m_closestHitFraction;
  Impl::Fill(hit, callback.best, from.lerp(to, fraction), callback.normal, fraction * maxDistance);
  return true;
}

bool PhysicsSystem::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                               int layerMask, QueryTriggers triggers) {
  if (!(radius > 0)) return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
  hit = RaycastHit{};
  btVector3 unit;
  if (!Impl::Direction(direction, maxDistance, unit)) return false;
  impl_->Sync(Impl::SyncMode::Query);
  impl_->querySphere.setUnscaledRadius(radius);
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin) + unit * maxDistance);
  Impl::SweepCallback callback(layerMask, triggers, nullptr);
  impl_->world.convexSweepTest(&impl_->querySphere, from, to, callback);
  if (!callback.best) return false;
  Impl::Fill(hit, callback.best, callback.point, callback.normal, callback.m_closestHitFraction * maxDistance);
  return true;
}

int PhysicsSystem::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, Collider** results,
                              int capacity, int layerMask, QueryTriggers triggers) {
  impl_->queryBox.setLocalScaling(ToBt(glm::max(glm::abs(halfExtents), Vector3(1e-4f))));
  return impl_->Overlap(impl_->queryBox, btTransform(ToBt(glm::normalize(orientation)), ToBt(center)), results, capacity,
                        layerMask, triggers);
}

int PhysicsSystem::OverlapSphere(Vector3 center, float radius, Collider** results, int capacity, int layerMask,
                                 QueryTriggers triggers) {
  impl_->querySphere.setUnscaledRadius(std::max(radius, 1e-4f));
  return impl_->Overlap(impl_->querySphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), results, capacity,
                        layerMask, triggers);
}

void PhysicsSystem::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
  auto set = [&](int row, int column) {
    uint32_t& bits = impl_->layerMatrix[static_cast<size_t>(row)];
    bits = ignore ? bits & ~(1u << column) : bits | (1u << column);
  };
  set(layer1, layer2);
  set(layer2, layer1);
  // Pairs already found were let through by the old matrix: find them all again.
  auto* cache = impl_->world.getBroadphase()->getOverlappingPairCache();
  for (auto& b : impl_->bodies) {
    if (b->inWorld) cache->cleanProxyFromPairs(b->body->getBroadphaseHandle(), &impl_->dispatcher);
  }
  for (auto& c : impl_->colliders) {
    if (c->object) {
      impl_->world.removeCollisionObject(c->object.get());
      impl_->world.addCollisionObject(c->object.get(), kAllGroups, kAllGroups);
    }
  }
  for (auto& b : impl_->bodies) {
    if (b->inWorld) impl_->SetUp(*b);
  }
}

bool PhysicsSystem::GetIgnoreLayerCollision(int layer1, int layer2) const {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return !impl_->LayersCollide(layer1, layer2);
}

int PhysicsSystem::CollisionMask(int layer) const {
  if (layer < 0 || layer > 31) return 0;
  return static_cast<int>(impl_->layerMatrix[static_cast<size_t>(layer)]);
}

int PhysicsSystem::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsSystem::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

}  // namespace engine
