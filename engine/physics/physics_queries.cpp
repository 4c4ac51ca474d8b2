// Rays, casts, sweeps and overlaps against the physics world.

#include "engine/physics/bullet_query_callbacks.h"
#include "engine/physics/bullet_world.h"

namespace engine {

// Tests a body's solids one at a time, because the world knows only the compound while the query
// must name single colliders. It stops once the results are full.
void PhysicsSystem::Impl::OverlapSolids(PhysicsBodyRecord& b, OverlapCandidates& candidates) {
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
    // A cheap box test that spares the exact test for children far from the query.
    if (!TestAabbAgainstAabb2(childMin, childMax, candidates.queryMin, candidates.queryMax)) continue;
    // A child shape has no collision object of its own, so childProbe takes on its shape, pose and
    // record for the exact test.
    childProbe.setCollisionShape(shape);
    childProbe.setWorldTransform(childPose);
    childProbe.setUserPointer(r);
    world.contactPairTest(&queryObject, &childProbe, results);
  }
}

bool PhysicsSystem::Impl::Direction(Vector3 direction, float& maxDistance, btVector3& unit) {
  const float length = glm::length(direction);
  // Written as negations so that NaN fails as well. A zero direction or distance makes the query
  // find nothing.
  if (!(length > 1e-6f) || !(maxDistance > 0)) return false;
  unit = ToBt(direction / length);
  // The default distance is infinite, and an end point computed from it would not be finite.
  maxDistance = std::min(maxDistance, kMaxQueryDistance);
  return true;
}

void PhysicsSystem::Impl::Fill(RaycastHit& hit, PhysicsColliderRecord* rec, const btVector3& point, const btVector3& normal, float distance) {
  hit.collider = rec->collider;
  hit.point = FromBt(point);
  // A zero normal is passed on as it is, since normalizing it would divide by zero.
  hit.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
  hit.distance = distance;
}

int PhysicsSystem::Impl::Overlap(const btCollisionShape& shape, const btTransform& pose, Collider** results, int capacity, int mask, QueryTriggers triggers) {
  if (!results || capacity <= 0) return 0;
  Sync(SyncMode::Query);
  ++queryStamp;
  queryObject.setCollisionShape(const_cast<btCollisionShape*>(&shape));
  queryObject.setWorldTransform(pose);
  OverlapCallback callback(this, mask, triggers, results, capacity);
  OverlapCandidates candidates(this, callback);
  shape.getAabb(pose, candidates.queryMin, candidates.queryMax);
  // The broadphase hands over objects whose bounds meet the query's box; candidates passes them on
  // for exact testing, and callback collects the colliders.
  world.getBroadphase()->aabbTest(candidates.queryMin, candidates.queryMax, candidates);
  // Unused slots are cleared up to capacity, so no pointer from an earlier query remains in the
  // caller's array.
  for (int i = callback.count; i < capacity; ++i) results[i] = nullptr;
  return callback.count;
}

}  // namespace engine
