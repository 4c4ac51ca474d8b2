#pragma once

// What the player carries, in the order it was given: unit banks (a weapon and the units loaded
// in it), loose units and plain items. `items` is content (what the player starts with) and
// changes as the game runs. A unit bank type is held at most once.

#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "framework/inventory/item_type.h"

namespace fw {

struct ItemInstance {
  static constexpr const char* kTypeName = "ItemInstance";

  engine::AssetRef<ItemType> itemType;
  int id = 0;
  int count = 1;  // a unit bank: units loaded; loose units: how many; a plain item: 1

  void Fields(engine::FieldVisitor& v);

  const UnitBankType* bankType() const;
  bool isUnitBank() const { return bankType() != nullptr; }
  int capacity() const;  // a bank's capacity; 0 for anything else
  std::string name() const;
  // The add-units operation of a bank: fills up to the capacity at most. False (and nothing
  // added) when the bank is full or `units` is not positive.
  bool TryGiveUnits(int units);
  // Takes `units` out of the bank; false (and nothing taken) when fewer are loaded. An endless
  // bank gives them and keeps its count.
  bool TryRemoveUnits(int units);
};

class Inventory : public engine::Behaviour {
  UC_COMPONENT(Inventory, engine::Behaviour)

public:
  std::vector<ItemInstance> items;

  void Fields(engine::FieldVisitor& v) override;

  // The unit banks, in inventory order. The pointers hold until the inventory changes.
  std::vector<ItemInstance*> UnitBanks();
  ItemInstance* GetUnitBank(std::string_view typeName);
  // Whether an item of that type name (a bank, units or a plain item) is held.
  bool HaveItem(std::string_view typeName) const;

  // A new bank holding `units` (below 0 counts as 0; not capped by the capacity). False when
  // `type` is not a unit bank type or a bank of it is held already.
  bool TryGiveUnitBank(const engine::AssetRef<ItemType>& type, int units, int id = 0);
  // One item: a full bank for a unit bank type, one unit for a unit type, else a plain item.
  bool TryGiveItem(const engine::AssetRef<ItemType>& type, int id = 0);
  bool TryGiveUnits(const engine::AssetRef<ItemType>& unitType, int units);
  // Takes up to `units` loose units of that type; returns how many were taken.
  int TryRemoveUnits(const ItemType& unitType, int units);
  int GetUnitCount(const ItemType& unitType) const;
  void Clear() { items.clear(); }

private:
  ItemInstance* FindUnits(const ItemType& unitType);
};

}  // namespace fw
