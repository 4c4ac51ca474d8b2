// The game manager's dungeon operations pass through to the dungeon builder
// (game/dungeon/dungeon_builder.h), bound to this manager's layout, shape fields, floor and map.

#include "engine/core/world.h"
#include "game/dungeon/dungeon_builder.h"
#include "game/dungeon/dungeon_map.h"
#include "game/flow/floor_table.h"
#include "game/flow/game_manager.h"

namespace game {

namespace {

// Reads the manager's fields afresh for each builder, so a change to the shape fields or the floor
// index reaches the next dungeon call without any cached copy to refresh. The map goes over as a
// bare pointer and the manager keeps hold of it.
DungeonBuilder::Floor FloorOf(const GameManager& manager) {
  DungeonBuilder::Floor floor;
  floor.shape.desiredMainPathMinLength = manager.desiredMainPathMinLength;
  floor.shape.desiredMainPathMaxLength = manager.desiredMainPathMaxLength;
  floor.shape.desiredNumberOfMinBranches = manager.desiredNumberOfMinBranches;
  floor.shape.desiredNumberOfMaxBranches = manager.desiredNumberOfMaxBranches;
  floor.shape.desiredMinBranchLength = manager.desiredMinBranchLength;
  floor.shape.desiredMaxBranchLength = manager.desiredMaxBranchLength;
  floor.index = manager.currentFloorIndex;
  // Index 5, for example, is a boss floor and 6 is not.
  floor.bossFloor = IsBossFloor(manager.currentFloorIndex);
  floor.map = manager.dungeonMap.get();
  return floor;
}

}  // namespace

// Every draw the builders here make comes through this method, so setting scriptedDungeonDraws
// replaces the world's random numbers for all of them. The upper bound is excluded: (0, 3) can
// give 0, 1 or 2.
int GameManager::DungeonDraw(int minInclusive, int maxExclusive) {
  return scriptedDungeonDraws ? scriptedDungeonDraws(minInclusive, maxExclusive)
                              : world()->random().Range(minInclusive, maxExclusive);
}

void GameManager::GenerateDungeon() {
  // The lambda holds this manager's pointer, which is sound because the builder lives only until
  // the method returns.
  DungeonBuilder builder(*world(), dungeonLayout, [this](int lo, int hi) { return DungeonDraw(lo, hi); }, FloorOf(*this));
  builder.Generate();
}

// availableRooms is passed on by reference, so whatever the builder does to the list the caller
// sees.
int GameManager::BuildPath(RoomPlacement previousRoomPlacement, int pathLength,
                           std::vector<engine::Ref<engine::GameObject>>& availableRooms, engine::GameObject* finalRoom) {
  DungeonBuilder builder(*world(), dungeonLayout, [this](int lo, int hi) { return DungeonDraw(lo, hi); }, FloorOf(*this));
  return builder.BuildPath(previousRoomPlacement, pathLength, availableRooms, finalRoom);
}

// Static in the builder: it needs no layout, draws or floor, so none are gathered.
void GameManager::MakeConnection(const RoomPlacement& previousRoom, const RoomPlacement& roomToAdd, int direction) {
  DungeonBuilder::MakeConnection(previousRoom, roomToAdd, direction);
}

void GameManager::MovePortalInto(engine::GameObject& finalRoom) {
  DungeonBuilder builder(*world(), dungeonLayout, [this](int lo, int hi) { return DungeonDraw(lo, hi); }, FloorOf(*this));
  builder.MovePortalInto(finalRoom);
}

}  // namespace game
