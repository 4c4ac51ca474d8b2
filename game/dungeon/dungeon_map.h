#pragma once

#include <array>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "game/dungeon/dungeon_grid.h"
#include "game/dungeon/room_placement.h"

namespace game {

// The dungeon map screen: one cell per grid cell (cell (x, y) at index x × 5 + y), each with an
// image and four link markers as its children, marker i for a link that leaves the cell in
// direction i. The builder switches a marker on for every link; the encounters colour the cells
// as the player goes from room to room.
class DungeonMap : public engine::Behaviour {
  UC_COMPONENT(DungeonMap, engine::Behaviour)

public:
  std::array<engine::Ref<engine::GameObject>, kGridCells> dungeonCells;
  engine::Ref<engine::GameObject> currentActiveCell;  // the cell of the room entered last
  engine::Color visitedRoom = engine::Color(0.5f, 0.5f, 0.5f, 1);
  engine::Color currentRoom = engine::Color::White();

  void Fields(engine::FieldVisitor& v) override;

  // A room was entered: the cell left turns `visitedRoom`, the entered room's cell `currentRoom`.
  void MarkRoomEntered(const RoomPlacement& placement);
  // The markers of the room's cell turn pure green: the links out of a room the player has fought in.
  void MarkLinksGreen(const RoomPlacement& placement);
  // The builder's link from cell (x, y) in `direction`.
  void ShowLink(int x, int y, int direction);

private:
  engine::GameObject* Cell(int x, int y) const;
};

}  // namespace game
