#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/render_data/texture.h"
#include "game/common/enums.h"

namespace game {

// One page of the weapon shop's list: the weapon it offers, its picture and description, and its
// price (the label hides once the weapon is owned).
class WeaponSelection : public engine::Behaviour {
  UC_COMPONENT(WeaponSelection, engine::Behaviour)

public:
  WeaponTypes weaponType = WeaponTypes::None;
  engine::AssetRef<engine::Texture> weaponSprite;
  std::string description;
  engine::Ref<engine::GameObject> price;
  int priceInt = 0;  // orbs

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
