#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/animation/legacy_animation.h"

namespace engine {

namespace {
// Each item knows its place in the list (systemSlot), so neither adding nor removing searches it.
template <class T>
bool Listed(const std::vector<Ref<T>>& list, const T& item) {
  return item.systemSlot < list.size() && list[item.systemSlot].get() == &item;
}
template <class T>
void Add(std::vector<Ref<T>>& list, T& item) {
  if (Listed(list, item)) return;
  item.systemSlot = list.size();
  list.emplace_back(&item);
}
template <class T>
void Remove(std::vector<Ref<T>>& list, T& item) {
  // Compacted at the next step, so a running loop stays valid.
  if (Listed(list, item)) list[item.systemSlot] = nullptr;
  item.systemSlot = SIZE_MAX;
}
template <class T>
void StepAll(std::vector<Ref<T>>& list, float dt) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
  for (size_t i = 0; i < list.size(); ++i) list[i]->systemSlot = i;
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
