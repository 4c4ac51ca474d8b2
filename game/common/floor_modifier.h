#pragma once

#include "engine/reflect/field_visitor.h"

namespace game {

// Amounts added to the strength of a floor's enemies; one per floor index, set by the authors.
struct FloorModifier {
  static constexpr const char* kTypeName = "FloorModifier";
  float enemyDamage = 0;
  float enemySpeed = 0;
  float enemyHealth = 0;

  void Fields(engine::FieldVisitor& v) {
    v("enemyDamage", enemyDamage, engine::Range(-100, 1000));
    v("enemySpeed", enemySpeed, engine::Range(-100, 1000));
    v("enemyHealth", enemyHealth, engine::Range(-100, 1000));
  }
};

}  // namespace game
