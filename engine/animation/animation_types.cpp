/*
 * Passes the animation components and assets to the given registry, each by its own call, so a new
 * animation type needs a line here to be registered along with the others.
 */
#include "engine/animation/animation_types.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_override_controller.h"
#include "engine/animation/legacy_animation.h"
#include "engine/core/type_registry.h"

namespace engine {

void RegisterAnimationTypes(TypeRegistry& registry) {
  registry.AddComponent<Animator>();
  registry.AddComponent<LegacyAnimation>();
  registry.AddAsset<AnimationClip>();
  registry.AddAsset<AnimatorController>();
  registry.AddAsset<AnimatorOverrideController>();
}

}  // namespace engine
