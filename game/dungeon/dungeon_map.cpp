/*
 * Finds map cells by grid position and paints them as the player moves. The cell painted last as
 * current is kept in currentActiveCell, so that the next entry can repaint it as visited. A
 * position off the grid gives no cell, and the methods here accept that.
 */
#include "game/dungeon/dungeon_map.h"

#include "engine/ui/image.h"

namespace game {

namespace {
void Colour(engine::GameObject* object, engine::Color colour) {
  if (auto* image = object ? object->GetComponent<engine::Image>() : nullptr) image->SetColor(colour);
}
}  // namespace

void DungeonMap::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("dungeonCells", dungeonCells);
  v.State("currentActiveCell", currentActiveCell);
  v("visitedRoom", visitedRoom);
  v("currentRoom", currentRoom);
}

engine::GameObject* DungeonMap::Cell(int x, int y) const {
  return OnGrid(x, y) ? dungeonCells[static_cast<size_t>(CellIndex(x, y))].get() : nullptr;
}

void DungeonMap::MarkRoomEntered(const RoomPlacement& placement) {
  // The old cell is painted first, so entering the same room again still ends with currentRoom on
  // its cell.
  if (currentActiveCell) Colour(currentActiveCell.get(), visitedRoom);
  currentActiveCell.Reset(Cell(placement.x, placement.y));
  Colour(currentActiveCell.get(), currentRoom);
}

void DungeonMap::MarkLinksGreen(const RoomPlacement& placement) {
  engine::GameObject* cell = Cell(placement.x, placement.y);
  if (!cell) return;
  for (engine::Transform* marker : cell->transform().children()) Colour(&marker->gameObject(), engine::Color(0, 1, 0, 1));
}

void DungeonMap::ShowLink(int x, int y, int direction) {
  engine::GameObject* cell = Cell(x, y);
  // The direction doubles as a child index, so it must lie below the cell's child count.
  if (!cell || direction < 0 || static_cast<size_t>(direction) >= cell->transform().childCount()) return;
  cell->transform().GetChild(static_cast<size_t>(direction))->gameObject().SetActive(true);
}

}  // namespace game
