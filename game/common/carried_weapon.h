#pragma once

#include "engine/core/asset.h"
#include "engine/reflect/field_visitor.h"
#include "framework/inventory/item_type.h"

namespace game {

// A weapon the player takes to the next floor: its unit-bank item type and the rounds loaded in it.
struct CarriedWeapon {
  static constexpr const char* kTypeName = "CarriedWeapon";
  engine::AssetRef<fw::ItemType> type;
  int count = 0;

  void Fields(engine::FieldVisitor& v) {
    v.State("type", type);
    v.State("count", count);
  }
};

}  // namespace game
