/*
 * Registers DisableObject by name as an operation, which switches off the component's own object.
 */
#include "game/effects/disabler.h"

#include "engine/core/game_object.h"

namespace game {

void Disabler::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Op<&Disabler::DisableObject>("DisableObject");
}

void Disabler::DisableObject() { gameObject().SetActive(false); }

}  // namespace game
