/*
 * Keeps everything carried in one list and tells banks, loose units and plain items apart by the
 * dynamic type of their item type. Banks are found by type name, loose units by the identity of
 * the type object. TryGiveItem sorts a gift into one of the three kinds; the other calls change
 * counts in place, so an entry that drops to 0 keeps its position.
 */
#include "framework/inventory/inventory.h"

#include <algorithm>

namespace fw {

// --- one held item -------------------------------------------------------------------------------

void ItemInstance::Fields(engine::FieldVisitor& v) {
  v("itemType", itemType);
  v("id", id, engine::Range(0, 1000000));
  v("count", count, engine::Range(0, 1000000000));
}

// The cast gives null both for an unset item type and for one of another kind, so callers need one
// test.
const UnitBankType* ItemInstance::bankType() const { return dynamic_cast<const UnitBankType*>(itemType.get()); }

int ItemInstance::capacity() const {
  const UnitBankType* bank = bankType();
  return bank ? bank->capacity : 0;
}

std::string ItemInstance::name() const { return itemType ? itemType->name() : std::string(); }

bool ItemInstance::TryGiveUnits(int units) {
  // A bank of 12 holding 10 has room for 2: giving 5 loads 2 and still returns true, without
  // reporting the 3 left over. Room is negative when a bank was given more than its capacity, and
  // such a bank takes nothing.
  const int room = capacity() - count;
  if (units <= 0 || room <= 0) return false;
  count += std::min(units, room);
  return true;
}

bool ItemInstance::TryRemoveUnits(int units) {
  // Checked before the endless case, so an endless bank must also have `units` loaded. Asking for
  // 0 succeeds.
  if (units < 0 || count < units) return false;
  if (const UnitBankType* bank = bankType(); bank && bank->endless) return true;
  count -= units;
  return true;
}

// --- the inventory -------------------------------------------------------------------------------

void Inventory::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("items", items);
}

std::vector<ItemInstance*> Inventory::UnitBanks() {
  std::vector<ItemInstance*> banks;
  for (ItemInstance& item : items) {
    if (item.isUnitBank()) banks.push_back(&item);
  }
  return banks;
}

ItemInstance* Inventory::GetUnitBank(std::string_view typeName) {
  for (ItemInstance& item : items) {
    if (item.isUnitBank() && item.name() == typeName) return &item;
  }
  return nullptr;
}

bool Inventory::HaveItem(std::string_view typeName) const {
  return std::any_of(items.begin(), items.end(),
                     [&](const ItemInstance& item) { return item.itemType && item.name() == typeName; });
}

bool Inventory::TryGiveUnitBank(const engine::AssetRef<ItemType>& type, int units, int id) {
  // The cast also rejects a null type, which keeps type->name() from being reached with one. Two
  // bank types with the same file name in different folders count as the same bank.
  if (!dynamic_cast<const UnitBankType*>(type.get()) || GetUnitBank(type->name())) return false;
  items.push_back({type, id, std::max(units, 0)});
  return true;
}

bool Inventory::TryGiveItem(const engine::AssetRef<ItemType>& type, int id) {
  if (!type) return false;
  if (const auto* bank = dynamic_cast<const UnitBankType*>(type.get())) return TryGiveUnitBank(type, bank->capacity, id);
  // Loose units are merged into one entry per type, so `id` is not kept for them.
  if (dynamic_cast<const UnitType*>(type.get())) return TryGiveUnits(type, 1);
  items.push_back({type, id, 1});
  return true;
}

ItemInstance* Inventory::FindUnits(const ItemType& unitType) {
  for (ItemInstance& item : items) {
    if (item.itemType.get() == &unitType) return &item;
  }
  return nullptr;
}

bool Inventory::TryGiveUnits(const engine::AssetRef<ItemType>& unitType, int units) {
  if (!dynamic_cast<const UnitType*>(unitType.get()) || units <= 0) return false;
  if (ItemInstance* held = FindUnits(*unitType)) {
    held->count += units;
  } else {
    items.push_back({unitType, 0, units});
  }
  return true;
}

int Inventory::TryRemoveUnits(const ItemType& unitType, int units) {
  ItemInstance* held = FindUnits(unitType);
  if (!held || units <= 0) return 0;
  // Asking for 8 with 5 held takes 5 and leaves the entry at 0, ready for TryGiveUnits to refill.
  const int taken = std::min(units, held->count);
  held->count -= taken;
  return taken;
}

int Inventory::GetUnitCount(const ItemType& unitType) const {
  for (const ItemInstance& item : items) {
    if (item.itemType.get() == &unitType) return item.count;
  }
  return 0;
}

}  // namespace fw
