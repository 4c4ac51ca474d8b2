#pragma once

namespace engine {

class TypeRegistry;

// Animator and LegacyAnimation; the AnimationClip and AnimatorController assets.
void RegisterAnimationTypes(TypeRegistry& registry);

}  // namespace engine
