// Trigger and collision contacts: gathered after a step, compared with the last step's, reported to behaviours.

#include "engine/core/behaviour.h"
#include "engine/physics/bullet_world.h"

namespace engine {

// Turns Bullet's manifolds into one ContactPair per pair of touching colliders, sorted by id, then
// walks them beside the last step's list to fill events. Nothing is called here; Dispatch does
// that afterwards.
void PhysicsSystem::Impl::GatherContacts() {
  current.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    int deepest = -1;
    for (int p = 0; p < points; ++p) {
      const float d = m->getContactPoint(p).getDistance();
      // The smallest distance wins, and negative values mean overlap. Of points at 0.005 and
      // -0.02, the second is taken if both are within kTouchDistance.
      if (d <= kTouchDistance && (deepest < 0 || d < m->getContactPoint(deepest).getDistance())) deepest = p;
    }
    // A manifold can exist merely because bounding boxes overlap, so one without a close enough
    // point is no contact.
    if (deepest < 0) continue;
    const btManifoldPoint& pt = m->getContactPoint(deepest);
    PhysicsColliderRecord* ra = Resolve(m->getBody0(), pt.m_index0);
    PhysicsColliderRecord* rb = Resolve(m->getBody1(), pt.m_index1);
    if (!ra || !rb || ra == rb || !Alive(ra->collider) || !Alive(rb->collider)) continue;
    const bool trigger = ra->trigger || rb->trigger;
    auto moving = [](const PhysicsColliderRecord* r) { return r->body != nullptr || r->movesAsBody; };
    auto dynamic = [](const PhysicsColliderRecord* r) { return r->body && !r->body->kinematic; };
    // A trigger pair needs one side that moves, kinematic included; a collision needs one dynamic
    // body. So a kinematic platform sets off a static trigger but reports no collision with a
    // static wall.
    if (trigger ? !(moving(ra) || moving(rb)) : !(dynamic(ra) || dynamic(rb))) continue;
    Vector3 normal = FromBt(pt.m_normalWorldOnB);  // towards body 0
    // Bullet may list a pair either way round. Putting the lower id first gives it the same key
    // each step, and the normal is turned with it so that it still points towards a.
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
      // The velocity from before the step, since by now the solver has already changed the current
      // one through this contact.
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
  // One pair may have several manifolds, for instance between compounds. Sorting brings them
  // together for unique, and the walk below needs both lists in this order.
  std::sort(current.begin(), current.end(), byKey);
  current.erase(std::unique(current.begin(), current.end(),
                            [](const ContactPair& x, const ContactPair& y) { return x.idA == y.idA && x.idB == y.idB; }),
                current.end());
  // Compare with the last step's contacts: new ones enter, lasting ones stay, lost ones exit.
  events.clear();
  // With previous (1,2), (1,5) and current (1,2), (2,3), all triggers already reported: (1,2)
  // stays, (1,5) sorts before (2,3) and exits, then (2,3) enters.
  size_t p = 0;
  for (size_t c = 0; c < current.size(); ++c) {
    while (p < previous.size() && byKey(previous[p], current[c])) {
      // An exit is due only where the enter was reported. Ended collisions raise no event.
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
      // Same pair, but its trigger flag changed: the old contact is closed and the new one enters
      // afresh.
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

void PhysicsSystem::Impl::CallBehaviours(GameObject& object, ContactEvent event, Collider& other, const Collision* collision) {
  Ref<GameObject> guard(&object);
  // Callbacks may add or remove components or destroy the object, so the guard and the size are
  // checked on each pass, and no iterator is held.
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

// Tells the collider's own object first, then the body's object if that is a different one, so no
// behaviour hears the same event twice.
void PhysicsSystem::Impl::Deliver(ContactEvent event, Collider& self, GameObject* bodyObject, Collider& other, const Collision* collision) {
  GameObject& own = self.gameObject();
  CallBehaviours(own, event, other, collision);
  if (bodyObject && bodyObject != &own) CallBehaviours(*bodyObject, event, other, collision);
}

void PhysicsSystem::Impl::Dispatch() {
  for (const auto& [event, index] : events) {
    // Exit events index the previous list, all others the current one, so the lists may be swapped
    // only after the loop.
    ContactPair& c = event == ContactEvent::TriggerExit ? previous[index] : current[index];
    Collider* a = c.a.get();
    Collider* b = c.b.get();
    if (event == ContactEvent::TriggerExit) {
      // The side still here hears of it, unless the other side is gone for good.
      if (!Alive(a) || !Alive(b)) continue;
      if (InWorld(a, c.idA)) Deliver(event, *a, c.bodyObjectA.get(), *b, nullptr);
      // The first delivery may have destroyed a, which would be handed over here, so it is checked
      // again.
      if (InWorld(b, c.idB) && Alive(a)) Deliver(event, *b, c.bodyObjectB.get(), *a, nullptr);
      continue;
    }
    // An earlier callback may have taken either side out. The pair then stays unreported and later
    // gets neither stay nor exit. Ids are checked too, as a collider that left and came back has a
    // new one.
    if (!InWorld(a, c.idA) || !InWorld(b, c.idB)) continue;
    if (event == ContactEvent::TriggerEnter) c.reported = true;
    if (event == ContactEvent::CollisionEnter) {
      Collision seenByA{b, c.bodyB.get(), &b->gameObject(), c.point, c.normalOnA, c.velocityA - c.velocityB};
      Deliver(event, *a, c.bodyObjectA.get(), *b, &seenByA);
      if (!InWorld(a, c.idA) || !InWorld(b, c.idB)) continue;
      // The same contact from the other side, with normal and relative velocity reversed: if A
      // fell at -3 onto a resting B, A is told -3 and B 3.
      Collision seenByB{a, c.bodyA.get(), &a->gameObject(), c.point, -c.normalOnA, c.velocityB - c.velocityA};
      Deliver(event, *b, c.bodyObjectB.get(), *a, &seenByB);
      continue;
    }
    Deliver(event, *a, c.bodyObjectA.get(), *b, nullptr);
    if (InWorld(a, c.idA) && InWorld(b, c.idB)) Deliver(event, *b, c.bodyObjectB.get(), *a, nullptr);
  }
  // This step's pairs, with their reported flags, become the ones the next step compares against.
  std::swap(previous, current);
  current.clear();
}

}  // namespace engine
