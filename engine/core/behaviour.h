#pragma once

#include "engine/core/component.h"
// Component lookups are defined with the scene object; every behaviour uses them.
#include "engine/core/game_object.h"
#include "engine/routines/routine.h"

namespace engine {

class Collider;
struct Collision;

// A component with game logic: the engine calls it every frame, every physics step, on trigger
// contact and on quit, and runs the resumable routines it starts.
class Behaviour : public Component {
public:
  Behaviour* AsBehaviour() final { return this; }

  // Once, just before the first Update after the behaviour is first enabled.
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  // The interface pass, after LateUpdate: immediate-mode drawing and per-frame view settings.
  virtual void OnInterfaceDraw() {}
  virtual void OnApplicationQuit() {}

  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}

  // Runs the routine at once up to its first wait; the rest is resumed by the world each frame
  // after Update. Routines stop when this object is deactivated or destroyed. A routine asked of
  // an inactive object does not start (the handle is then empty).
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  bool started() const { return started_; }

private:
  friend class World;
  static constexpr size_t kNoSlot = static_cast<size_t>(-1);
  bool started_ = false;
  bool startQueued_ = false;
  // Where the world lists this behaviour, so it can be struck off in one step when it goes.
  size_t updateSlot_ = kNoSlot;
  size_t startSlot_ = kNoSlot;
};

}  // namespace engine
