// One fixed step of the physics world.

#include "engine/physics/bullet_query_callbacks.h"
#include "engine/physics/bullet_world.h"

namespace engine {

// Pulls back fast bodies that passed through something during the step, by sweeping a small sphere
// along the path of their centre. Only the position changes; rotation and velocity stay.
void PhysicsSystem::Impl::StopTunnelling() {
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
    // Short moves are skipped: with radius 0.5, anything up to 0.25 in one step.
    if (radius <= 0 || motion.length() <= radius * 0.5f) continue;
    // A probe smaller than the body, so surfaces it already rests against do not count.
    btSphereShape probe(radius * 0.4f);
    SweepCallback hit(static_cast<int>(layerMatrix[static_cast<size_t>(b.layer)]), QueryTriggers::Ignore, &b);
    world.convexSweepTest(&probe, btTransform(btQuaternion::getIdentity(), from),
                          btTransform(btQuaternion::getIdentity(), to), hit);
    if (!hit.hasHit()) continue;
    btTransform stopped = pose;
    // Stops one hundredth of the path before the hit. With a motion of 2 and a hit at 0.51, half
    // the path is kept and the body moves back by 1.
    stopped.setOrigin(pose.getOrigin() - motion * (1.0f - std::max<btScalar>(hit.m_closestHitFraction - 0.01f, 0)));
    b.body->setWorldTransform(stopped);
    b.body->setInterpolationWorldTransform(stopped);
    world.updateSingleAabb(b.body.get());
  }
}

void PhysicsSystem::Impl::Step(float dt) {
  lastStep = dt;
  Sync(SyncMode::BeforeStep);
  // Taken after Sync, so changes made by game code are included. StopTunnelling needs the pose,
  // GatherContacts the velocity.
  for (auto& b : bodies) {
    b->preStepVelocity = FromBt(b->body->getLinearVelocity());
    b->preStepPose = b->body->getWorldTransform();
  }
  // One substep of exactly dt, with no splitting.
  world.stepSimulation(dt, 1, dt);
  StopTunnelling();
  WriteBack();
  Sync(SyncMode::AfterStep);  // triggers riding on bodies follow them
  GatherContacts();
  Dispatch();
}

}  // namespace engine
