/*
 * Lists the item types' settings for the field visitor and derives an item's name from its asset
 * name.
 */
#include "framework/inventory/item_type.h"

namespace fw {

void ItemType::Fields(engine::FieldVisitor& v) { Asset::Fields(v); }

std::string ItemType::name() const {
  const std::string& full = assetName();
  const size_t slash = full.rfind('/');
  // An asset name without a slash is already the item's name.
  return slash == std::string::npos ? full : full.substr(slash + 1);
}

void UnitType::Fields(engine::FieldVisitor& v) { ItemType::Fields(v); }

void UnitBankType::Fields(engine::FieldVisitor& v) {
  ItemType::Fields(v);
  v("capacity", capacity, engine::Range(0, 1000000));
  v("unitType", unitType);
  v("endless", endless);
}

}  // namespace fw
