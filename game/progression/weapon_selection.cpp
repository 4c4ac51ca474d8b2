/*
 * Lists a shop page's fields for the visitor, the base class's first, with priceInt held between 0
 * and kMaxOrbs.
 */
#include "game/progression/weapon_selection.h"

#include "game/flow/saved_progress.h"

namespace game {

void WeaponSelection::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("weaponType", weaponType);
  v("weaponSprite", weaponSprite);
  v("description", description);
  v("price", price);
  v("priceInt", priceInt, engine::Range(0, kMaxOrbs));
}

}  // namespace game
