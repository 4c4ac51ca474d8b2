#pragma once

// Item types: assets in content/items/, each named after its file, so the item type of
// the Pistol is content/items/Pistol.json and its name is "Pistol". A weapon's item type is a
// unit bank type: the weapon's bank of loaded units, with its capacity and the kind of loose
// units that reloading takes from the inventory (none: the bank is only refilled by giving it
// units).
//
//   {"type": "UnitBankType", "capacity": 12, "unitType": "PistolRounds"}
//   {"type": "UnitBankType", "capacity": 999, "endless": true}

#include <string>

#include "engine/core/asset.h"

namespace fw {

class ItemType : public engine::Asset {
  UC_ASSET(ItemType, engine::Asset, "items")

public:
  void Fields(engine::FieldVisitor& v) override;
  // The file name without its folders: "Pistol" for "weapons/Pistol".
  std::string name() const;
};

// Loose units (rounds) the inventory counts.
class UnitType : public ItemType {
  UC_ASSET(UnitType, ItemType, "items")

public:
  void Fields(engine::FieldVisitor& v) override;
};

class UnitBankType : public ItemType {
  UC_ASSET(UnitBankType, ItemType, "items")

public:
  int capacity = 10;                    // units the bank holds when full
  engine::AssetRef<UnitType> unitType;  // what reloading takes from the inventory
  // Firing takes nothing from an endless bank: the laser pistol's gauge reads "INF.", and so it is.
  bool endless = false;

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace fw
