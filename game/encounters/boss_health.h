#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render_data/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

namespace game {

class EnemyDamageHandler;

// The boss health bar on the HUD object "BossHealth": the boss room shows it when the fight starts,
// with the boss's picture beside the bar, and from then on the bar follows the boss's health.
class BossHealth : public engine::Behaviour {
  UC_COMPONENT(BossHealth, engine::Behaviour)

public:
  engine::Ref<engine::Slider> healthSlider;
  engine::Ref<EnemyDamageHandler> health;  // the boss, set by its room
  engine::Ref<engine::Image> currentbossImage;
  std::vector<engine::AssetRef<engine::Texture>> bossImage;  // one picture per boss

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;
};

}  // namespace game
