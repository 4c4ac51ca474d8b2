#pragma once

// What stands behind PhysicsSystem: the Bullet world, the records of colliders and bodies, the
// contacts of the last step and the buffers queries reuse. Its work is split by concept:
//   bullet_world.cpp        setting the world up, tracing Bullet objects back to colliders
//   physics_shapes.cpp      a collider's Bullet shape
//   physics_colliders.cpp   colliders coming, going and moving between bodies
//   physics_bodies.cpp      rigid bodies coming, going and being set up
//   physics_sync.cpp        keeping the Bullet world up with the scene
//   physics_step.cpp        one fixed step
//   physics_contacts.cpp    trigger and collision reports
//   physics_queries.cpp     rays, casts, sweeps and overlaps
// Only the physics sources include this.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_records.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_system.h"

namespace engine {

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
  std::vector<PhysicsBodyRecord*> scratchBodies;
  World* scene = nullptr;  // the world whose objects these are: its list of moves is read
  std::vector<PhysicsColliderRecord*> pendingColliders;
  btSphereShape querySphere{1};
  btBoxShape queryBox{btVector3(1, 1, 1)};
  btCollisionObject queryObject;
  btCollisionObject childProbe;  // stands for one solid collider of a body in an overlap query
  uint32_t queryStamp = 0;
  float lastStep = 0.02f;

  Impl();

  ~Impl();

  // --- tracing Bullet objects back to colliders -----------------------------------------------

  static PhysicsColliderRecord* Resolve(const btCollisionObject* object, int childIndex);

  // The index of the compound child a wrapper belongs to (triangles of a mesh report their own).
  static int ChildIndex(const btCollisionObjectWrapper* w);

  bool LayersCollide(int a, int b) const { return (layerMatrix[static_cast<size_t>(a)] >> b) & 1u; }

  bool PairWanted(const btCollisionObject* o0, const btCollisionObject* o1) const;

  static bool Accepts(const PhysicsColliderRecord* r, int mask, QueryTriggers triggers);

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
  static bool BuildShape(PhysicsColliderRecord& r);

  // The collider's pose relative to its body's object.
  static btTransform ChildPose(const PhysicsColliderRecord& r);

  // --- colliders -----------------------------------------------------------------------------

  // The nearest body above (or on) the collider's object that is in the world, other than `except`.
  static PhysicsBodyRecord* FindBody(const Collider& c, const PhysicsBodyRecord* except);

  void Attach(PhysicsColliderRecord& r, PhysicsBodyRecord* body);

  void Detach(PhysicsColliderRecord& r);

  // A spare record that held a collider of the same type (its shape is remade in place), or any
  // spare one, or a new one; set up as new either way.
  std::unique_ptr<PhysicsColliderRecord> NewColliderRecord(const Collider& c);

  void AddCollider(Collider& c, PhysicsSystem* owner);

  void BuildPending();

  void RemoveCollider(Collider& c);

  // Takes a collider out and puts it back as it now is (trigger flag, layer, moving flag).
  void Reinsert(PhysicsColliderRecord& r);

  // --- bodies --------------------------------------------------------------------------------

  // A spare record (its compound is empty, its Bullet body is built anew in place) or a new one.
  std::unique_ptr<PhysicsBodyRecord> NewBodyRecord();

  void AddBody(Rigidbody& rb, PhysicsSystem* owner);

  void RemoveBody(Rigidbody& rb);

  // Before game code acts on a body (a push, a velocity), settings it changed since the last step
  // take effect, so a body made kinematic a moment ago ignores the push.
  void Refresh(PhysicsBodyRecord& b);

  static bool ConfigurationChanged(const PhysicsBodyRecord& b);

  // Sets the Bullet body up from the component and its colliders, and (re)adds it to the world.
  void SetUp(PhysicsBodyRecord& b);

  // --- keeping up with the scene ----------------------------------------------------------------

  // What a pass over the scene looks at. Before a step: everything, including layers, trigger
  // flags and body settings changed by game code. After a step: the colliders riding on bodies.
  // Before a query: where things stand.
  enum class SyncMode { BeforeStep, AfterStep, Query };
  uint64_t syncedChangeCount = ~uint64_t{0};

  // Reads every transform moved since it was last read. A dynamic body moved by game code jumps
  // there; a kinematic one is swept there by the next step (Bullet gives it the velocity that
  // carries it from where the last step left it, so it pushes what lies in its way).
  void Sync(SyncMode mode);
  // Before a query, with every record built and set up: reads only the transforms on the world's
  // list of moves, in the order a full pass would (bodies, then colliders, each by its place in
  // its list), so Bullet's world ends up exactly as after a full pass.
  void SyncMoved();
  // The body record moved to where its transform now stands, if it moved; true when it did.
  bool SyncBodyPose(PhysicsBodyRecord& b);
  // The own collision object of a collider record moved to where its transform now stands.
  void SyncColliderPose(PhysicsColliderRecord& r);

  void WriteBack();

  // --- contacts ------------------------------------------------------------------------------

  void GatherContacts();

  // Still in the world as the same collider that made the contact.
  static bool InWorld(const Collider* c, uint64_t id) { return Alive(c) && c->record_ && c->record_->id == id; }

  static void CallBehaviours(GameObject& object, ContactEvent event, Collider& other, const Collision* collision);

  // One side of a contact: the behaviours of the collider's object and of its body's object.
  static void Deliver(ContactEvent event, Collider& self, GameObject* bodyObject, Collider& other, const Collision* collision);

  void Dispatch();

  // Bullet's own continuous detection only serves convex body shapes, and ours are compounds. So a
  // body that moved more than half its size in the step (a thrown grenade) is swept from where it
  // was to where it went; if it passed through something solid it is put back just short of it,
  // keeping its velocity, and the next step's contacts stop it there as for any other hit.
  void StopTunnelling();

  void Step(float dt);

  // --- queries -------------------------------------------------------------------------------

  // Bullet callbacks of the queries (bullet_query_callbacks.h).
  struct RayCallback;
  struct SweepCallback;
  struct OverlapCallback;
  struct OverlapCandidates;

  void OverlapSolids(PhysicsBodyRecord& b, OverlapCandidates& candidates);

  static bool Direction(Vector3 direction, float& maxDistance, btVector3& unit);

  static void Fill(RaycastHit& hit, PhysicsColliderRecord* rec, const btVector3& point, const btVector3& normal, float distance);

  int Overlap(const btCollisionShape& shape, const btTransform& pose, Collider** results, int capacity, int mask, QueryTriggers triggers);
};

}  // namespace engine
