#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace engine {

class Animator;
class LegacyAnimation;

// Advances every enabled animator and legacy animation of a world once a frame, after Update, by
// the frame's game time.
class AnimationSystem final : public WorldSystem {
public:
  static AnimationSystem& Of(World& world);

  void Register(Animator& animator);
  void Unregister(Animator& animator);
  void Register(LegacyAnimation& animation);
  void Unregister(LegacyAnimation& animation);

  void FrameStep(float dt) override;
  FramePart framePart() const override { return FramePart::Animation; }

private:
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<LegacyAnimation>> legacy_;
};

}  // namespace engine
