#pragma once

#include "engine/core/game_object.h"
#include "engine/reflect/field_visitor.h"

namespace game {

// One room placed on the floor's 5 × 5 grid. Only the dungeon builder makes placements; a room
// whose encounter holds a placement with no room has none.
struct RoomPlacement {
  static constexpr const char* kTypeName = "RoomPlacement";
  engine::Ref<engine::GameObject> room;
  int x = 0;
  int y = 0;

  explicit operator bool() const { return static_cast<bool>(room); }

  void Fields(engine::FieldVisitor& v) {
    v.State("room", room);
    v.State("x", x);
    v.State("y", y);
  }
};

}  // namespace game
