#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/animation/legacy_animation.h"

namespace engine {

namespace {
template <class T>
void Add(std::vector<Ref<T>>& list, T& item) {
  for (const Ref<T>& r : list) {
    if (r.get() == &item) return;
  }
  list.emplace_back(&item);
}
template <class T>
void Remove(std::vector<Ref<T>>& list, T& item) {
  for (Ref<T>& r : list) {
    if (r.get() == &item) r = nullptr;  // compacted at the next step, so a running loop stays valid
  }
}
template <class T>
void StepAll(std::vector<Ref<T>>& list, float dt) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
  // By index: an event may enable another animator, which joins the list during the loop.
  for (size_t i = 0; i < list.size(); ++i) {
    if (T* item = list[i].get(); item && item->isActiveAndEnabled()) item->Step(dt);
  }
}
}  // namespace

AnimationSystem& AnimationSystem::Of(World& world) {
  if (auto* existing = world.system<AnimationSystem>()) return *existing;
  return *world.AddSystem(std::make_unique<AnimationSystem>());
}

void AnimationSystem::Register(Animator& animator) { Add(animators_, animator); }
void AnimationSystem::Unregister(Animator& animator) { Remove(animators_, animator); }
void AnimationSystem::Register(LegacyAnimation& animation) { Add(legacy_, animation); }
void AnimationSystem::Unregister(LegacyAnimation& animation) { Remove(legacy_, animation); }

void AnimationSystem::FrameStep(float dt) {
  StepAll(animators_, dt);
  StepAll(legacy_, dt);
}

}  // namespace engine
