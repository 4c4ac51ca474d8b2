/*
 * Decides which objects a Bullet query looks at and turns its raw hits into collider records.
 * Bullet asks needsCollision about a whole object first, then reports hits to addSingleResult,
 * which finds the exact collider through Resolve and applies Accepts to it. The ray and sweep
 * callbacks narrow m_closestHitFraction as they go, while the overlap callback fills the caller's
 * array and marks records with the query's stamp. OverlapCandidates feeds that overlap callback
 * from the broadphase.
 */
#pragma once

// The Bullet callbacks behind the physics queries: each keeps the nearest (or every) collider the
// query accepts, by layer mask and trigger rule.

#include "engine/physics/bullet_world.h"

namespace engine {

struct PhysicsSystem::Impl::RayCallback : btCollisionWorld::RayResultCallback {
  int mask;
  QueryTriggers triggers;
  PhysicsColliderRecord* best = nullptr;
  btVector3 normal{0, 0, 0};
  RayCallback(int m, QueryTriggers t) : mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // A body passes unexamined because its colliders can differ in layer; addSingleResult judges
    // the one that was hit. An object with its own collider is judged at once.
    return o->getUserIndex() == kBodyObject || (o->getUserIndex() == kColliderObject && Accepts(Resolve(o, -1), mask, triggers));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    PhysicsColliderRecord* rec = Resolve(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    // Returning the old fraction leaves the search as it was. With hits at 0.6, 0.3 and 0.5 in
    // that order, 0.6 is taken, 0.3 replaces it and 0.5 is refused; of equal hits the first stays.
    if (!Accepts(rec, mask, triggers) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    best = rec;
    // Only the basis is applied to a local normal, since a direction must not be shifted by the
    // object's position.
    normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return m_closestHitFraction;
  }
};

struct PhysicsSystem::Impl::SweepCallback : btCollisionWorld::ConvexResultCallback {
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
    // The null test matters: a static collider has a null body, so comparing it with a null
    // ignoreBody would refuse all static geometry. With a body given, triggers riding on it are
    // skipped too.
    return (!ignoreBody || r->body != ignoreBody) && Accepts(r, mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    PhysicsColliderRecord* rec = Resolve(r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    if (!Accepts(rec, mask, triggers) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    best = rec;
    // Bullet gives this point in world space despite its name, so unlike the normal it needs no
    // conversion.
    point = r.m_hitPointLocal;
    normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return m_closestHitFraction;
  }
};

struct PhysicsSystem::Impl::OverlapCallback : btCollisionWorld::ContactResultCallback {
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
    // Once the array is full, further objects are refused before any exact test is spent on them.
    if (count >= capacity) return false;
    return o->getUserIndex() == kBodyObject || (o->getUserIndex() == kColliderObject && Accepts(Resolve(o, -1), mask, triggers));
  }
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // The query object may stand on either side of the pair, so the hit is whichever side is not
    // it.
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == &impl->queryObject ? w1 : w0;
    PhysicsColliderRecord* rec = Resolve(other->getCollisionObject(), ChildIndex(other));
    // One collider can yield several contact points; the stamp lets only the first list it. This
    // relies on queryStamp differing from that of earlier queries. The capacity is checked again
    // because a single object can report more than one collider.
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
struct PhysicsSystem::Impl::OverlapCandidates : btBroadphaseAabbCallback {
  Impl* impl;
  OverlapCallback& results;
  btVector3 queryMin, queryMax;
  OverlapCandidates(Impl* i, OverlapCallback& r) : impl(i), results(r) {}
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    // contactPairTest does not consult needsCollision itself, so the filter has to run here.
    if (!results.needsCollision(object->getBroadphaseHandle())) return true;
    if (object->getUserIndex() == kBodyObject) {
      impl->OverlapSolids(*static_cast<PhysicsBodyRecord*>(object->getUserPointer()), *this);
    } else {
      impl->world.contactPairTest(&impl->queryObject, object, results);
    }
    return true;
  }
};

}  // namespace engine
