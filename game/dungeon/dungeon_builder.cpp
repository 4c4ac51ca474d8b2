/*
 * Lays out one floor by placing rooms that already exist in the scene on grid cells and pairing
 * their doors. Generate gathers the rooms into a pool, picks a final room, and has BuildPath walk
 * the main path from the starting room; further BuildPath calls then grow branches out of that
 * path. The calls share the layout, which decides which cells are taken, and the pool, from which
 * a chosen room is removed so that it cannot be picked twice. Doors are opened or switched off
 * only after the last branch, because a branch may still link a door of a main-path room.
 */
#include "game/dungeon/dungeon_builder.h"

#include <array>
#include <utility>

#include "engine/core/world.h"
#include "game/dungeon/dungeon_grid.h"
#include "game/dungeon/dungeon_map.h"
#include "game/dungeon/room_parts.h"
#include "game/dungeon/sliding_door.h"
#include "game/encounters/area.h"

namespace game {

namespace {

// Accepts a null room and a room without an encounter; both are left alone.
void SetEncounterPlacement(engine::GameObject* room, const RoomPlacement& placement) {
  if (Area* encounter = room ? EncounterOf(*room) : nullptr) encounter->roomPlacement = placement;
}

bool CellTaken(const std::vector<RoomPlacement>& layout, int x, int y) {
  for (const RoomPlacement& placed : layout) {
    if (placed.x == x && placed.y == y) return true;
  }
  return false;
}

// The boss room of each boss floor is that child of "BossRooms".
int BossRoomIndex(int floorIndex) { return floorIndex == 2 ? 0 : floorIndex == 5 ? 1 : floorIndex == 8 ? 2 : 3; }

}  // namespace

DungeonBuilder::DungeonBuilder(engine::World& world, std::vector<RoomPlacement>& layout, Draws draws, const Floor& floor)
    : world_(world), layout_(layout), draws_(std::move(draws)), shape_(floor.shape), floorIndex_(floor.index),
      bossFloor_(floor.bossFloor), map_(floor.map) {}

// The random choices here all go through this one call, so the same draws over the same scene give
// the same floor. Adding, dropping or reordering a draw shifts the choices after it.
int DungeonBuilder::Draw(int minInclusive, int maxExclusive) { return draws_(minInclusive, maxExclusive); }

void DungeonBuilder::Generate() {
  layout_.clear();
  engine::World& w = world_;
  const bool bossFloor = bossFloor_;

  RoomList pool;
  engine::GameObject* startingRoom = nullptr;
  if (engine::GameObject* rooms = FindFloorPart(w, "Rooms")) {
    for (engine::Transform* child : rooms->transform().children()) {
      // A later "StartingRoom" replaces an earlier one, which then takes no part.
      if (child->gameObject().name() == "StartingRoom") {
        startingRoom = &child->gameObject();
      } else {
        pool.emplace_back(&child->gameObject());
      }
    }
  }

  engine::GameObject* finalRoom = nullptr;
  if (bossFloor) {
    engine::GameObject* bossRooms = FindFloorPart(w, "BossRooms");
    // Floors 2, 5 and 8 give children 0, 1 and 2, any other floor gives 3. With only three
    // children, index 3 fails the test below and finalRoom stays null.
    const size_t index = static_cast<size_t>(BossRoomIndex(floorIndex_));
    if (bossRooms && index < bossRooms->transform().childCount()) {
      finalRoom = &bossRooms->transform().GetChild(index)->gameObject();
    }
  } else if (engine::GameObject* finalRooms = FindFloorPart(w, "FinalRooms")) {
    RoomList candidates;
    for (engine::Transform* child : finalRooms->transform().children()) candidates.emplace_back(&child->gameObject());
    const int r = Draw(0, static_cast<int>(candidates.size()));
    // With no candidates the draw has an empty range, so its result is checked before it is used
    // as an index.
    if (r < static_cast<int>(candidates.size())) {
      finalRoom = candidates[static_cast<size_t>(r)].get();
      candidates.erase(candidates.begin() + r);
    }
    // Final rooms that were not chosen serve as ordinary rooms: of three, one ends the path and
    // two join the pool.
    pool.insert(pool.end(), candidates.begin(), candidates.end());
  }

  RoomPlacement start;
  start.room = startingRoom;
  start.x = Draw(0, kGridSide);
  start.y = Draw(0, kGridSide);
  layout_.push_back(start);
  // The + 1 makes the maximum reachable: lengths 6 to 8 draw from 6 up to but not including 9.
  const int mainPathLength = Draw(shape_.desiredMainPathMinLength, shape_.desiredMainPathMaxLength + 1);
  BuildPath(start, mainPathLength, pool, finalRoom);

  // Branches grow only from main-path rooms, each from at most one, never from the final room.
  std::vector<RoomPlacement> candidates(layout_.begin(), layout_.end() - 1);
  // The maximum is exclusive here, as it is for the branch length: 1 and 3 give one or two
  // branches.
  const int branches = Draw(shape_.desiredNumberOfMinBranches, shape_.desiredNumberOfMaxBranches);
  for (int j = 0; j < branches && !candidates.empty(); ++j) {
    const int length = Draw(shape_.desiredMinBranchLength, shape_.desiredMaxBranchLength);
    // Tries start rooms until one yields at least one room. A start room is used up whether or not
    // it worked, so the loop ends even when the pool is empty.
    while (!candidates.empty()) {
      const int pick = Draw(0, static_cast<int>(candidates.size()));
      const RoomPlacement from = candidates[static_cast<size_t>(pick)];
      const int placed = BuildPath(from, length, pool);
      candidates.erase(candidates.begin() + pick);
      if (placed > 0) break;
    }
  }

  // Linked doorways open; the others keep their wall, their door switched off.
  std::vector<SlidingDoor*> doors;
  // A set teleportDestination is the only sign that a doorway is linked.
  for (const RoomPlacement& placement : layout_) {
    if (!placement.room) continue;
    doors.clear();
    DoorsOf(*placement.room, doors);
    for (SlidingDoor* door : doors) {
      if (door->teleportDestination) {
        if (door->BlockingWall) door->BlockingWall->SetActive(false);
      } else {
        door->gameObject().SetActive(false);
      }
    }
  }
}

// Returns how many rooms were added, which may be fewer than pathLength when the pool runs out or
// no neighbouring cell is free. Passing a finalRoom marks the main path.
int DungeonBuilder::BuildPath(RoomPlacement previousRoomPlacement, int pathLength, RoomList& availableRooms,
                              engine::GameObject* finalRoom) {
  SetEncounterPlacement(previousRoomPlacement.room.get(), previousRoomPlacement);
  if (pathLength < 1) return 0;
  RoomPlacement current = previousRoomPlacement;
  int placed = 0;
  int lastDirection = 0;
  for (int step = 0; step < pathLength; ++step) {
    if (availableRooms.empty()) return placed;
    std::array<int, 4> directions = {0, 1, 2, 3};
    int directionsLeft = 4;
    int direction = -1;
    int targetX = 0;
    int targetY = 0;
    while (directionsLeft > 0) {
      const int i = Draw(0, directionsLeft);
      const int d = directions[static_cast<size_t>(i)];
      targetX = current.x + kDirectionSteps[d].dx;
      targetY = current.y + kDirectionSteps[d].dy;
      if (OnGrid(targetX, targetY) && !CellTaken(layout_, targetX, targetY)) {
        direction = d;
        break;
      }
      // Closes the gap so that a failed direction is not drawn again: if index 1 of {0, 1, 2, 3}
      // fails, the array becomes {0, 2, 3, 3} and only the first three entries count.
      for (int k = i; k + 1 < directionsLeft; ++k) directions[static_cast<size_t>(k)] = directions[static_cast<size_t>(k + 1)];
      --directionsLeft;
    }

    if (direction < 0) {
      // Trapped: a branch just ends; the main path ends with the final room in place of the room
      // placed last, which takes no further part.
      if (!finalRoom || layout_.size() < 2) return placed;
      // Both references point into layout_, so nothing may be added to it while they are in use.
      RoomPlacement& last = layout_.back();
      const RoomPlacement& previous = layout_[layout_.size() - 2];
      if (last.room) {
        // Both ends of the old link are cleared before the swap. MakeConnection may decline the
        // new link, and the previous room would otherwise keep leading to the replaced one.
        if (SlidingDoor* door = DoorOn(*last.room, kEnteringSide[lastDirection])) door->teleportDestination = nullptr;
        SetEncounterPlacement(last.room.get(), RoomPlacement{});
      }
      if (previous.room) {
        if (SlidingDoor* door = DoorOn(*previous.room, kLeavingSide[lastDirection])) door->teleportDestination = nullptr;
      }
      // Only the room changes; the cell stays, so lastDirection still describes the link.
      last.room = finalRoom;
      SetEncounterPlacement(finalRoom, last);
      if (!bossFloor_) MovePortalInto(*finalRoom);
      MakeConnection(previous, last, lastDirection);
      return placed;
    }

    RoomPlacement placement;
    const int r = Draw(0, static_cast<int>(availableRooms.size()));
    const bool finalStep = step == pathLength - 1 && finalRoom;
    if (finalStep) {
      placement.room = finalRoom;
      if (!bossFloor_) MovePortalInto(*finalRoom);
    } else {
      placement.room = availableRooms[static_cast<size_t>(r)];
    }
    placement.x = targetX;
    placement.y = targetY;
    SetEncounterPlacement(placement.room.get(), placement);
    layout_.push_back(placement);
    MakeConnection(current, placement, direction);
    if (map_) map_->ShowLink(current.x, current.y, direction);
    // On the final step this drops an ordinary room that was never placed.
    availableRooms.erase(availableRooms.begin() + r);
    lastDirection = direction;
    ++placed;
    current = placement;
  }
  return placed;
}

// Pairs the two facing doors, each leading to the arrival point of the other. Null rooms and
// directions outside 0 to 3 are ignored.
void DungeonBuilder::MakeConnection(const RoomPlacement& previousRoom, const RoomPlacement& roomToAdd, int direction) {
  if (!previousRoom.room || !roomToAdd.room || direction < 0 || direction > 3) return;
  SlidingDoor* leaving = DoorOn(*previousRoom.room, kLeavingSide[direction]);
  SlidingDoor* entering = DoorOn(*roomToAdd.room, kEnteringSide[direction]);
  // A room without the door a link needs gets no link at all, never a one-way one.
  if (!leaving || !entering) return;
  entering->teleportDestination = leaving->teleportArrival;
  leaving->teleportDestination = entering->teleportArrival;
}

void DungeonBuilder::MovePortalInto(engine::GameObject& finalRoom) {
  engine::GameObject* portalObject = FindFloorPart(world_, "PortalNormal");
  Area* encounter = EncounterOf(finalRoom);
  if (!portalObject || !encounter) return;
  if (encounter->portalMovePoint) {
    portalObject->transform().SetPositionAndRotation(encounter->portalMovePoint->position(),
                                                     encounter->portalMovePoint->rotation());
  }
  // The encounter receives the portal's first child, not the moved object itself, and does so even
  // when there is no portalMovePoint and the portal stays where it was.
  if (portalObject->transform().childCount() > 0) encounter->portal = &portalObject->transform().GetChild(0)->gameObject();
}

}  // namespace game
