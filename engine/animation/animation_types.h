#pragma once

namespace engine {

class TypeRegistry;

// Animator and LegacyAnimation; the AnimationClip, AnimatorController and AnimatorOverrideController
// assets.
void RegisterAnimationTypes(TypeRegistry& registry);

}  // namespace engine
