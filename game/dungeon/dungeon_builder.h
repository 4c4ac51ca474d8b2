#pragma once

// The dungeon builder. Every floor scene carries all the rooms it can use, built and standing
// where the scene puts them; a build never moves a room. It decides which rooms take part and how
// they neighbour on a 5 × 5 grid: a random start cell holds the starting room, a main path of
// random length leads from it to the final room (the floor's boss room on floors 2, 5, 8 and 11),
// and a few branches grow from the main path's rooms. Neighbours are linked through one door each,
// facing each other, so walking through a door puts the player in the partner room. Then the
// portal moves into the final room and every doorway either opens (linked) or stays walled.
//
// The order of the random draws fixes the layout for a given random state: the final room (on
// ordinary floors), start x, start y, the main path's length; per placing step the direction
// draws (one per direction tried) and the pool index; the branch count; per branch its length,
// then each candidate draw followed by that candidate's path draws.

#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "game/dungeon/room_placement.h"

namespace engine {
class World;
}

namespace game {

class DungeonMap;

// The shape a floor asks of its layout: the main path's length and the branches' count and length,
// as the engine's integer ranges draw them (main path: both bounds included; branches: upper
// bound excluded).
struct DungeonShape {
  int desiredMainPathMinLength = 0;
  int desiredMainPathMaxLength = 0;
  int desiredNumberOfMinBranches = 0;
  int desiredNumberOfMaxBranches = 0;
  int desiredMinBranchLength = 0;
  int desiredMaxBranchLength = 0;
};

// Lays out one floor of a world. It writes the placements, in the order placed, into the layout
// it is given, so the game manager's layout is the builder's output.
class DungeonBuilder {
public:
  using RoomList = std::vector<engine::Ref<engine::GameObject>>;
  // The integer draws, as the engine's integer range (upper bound excluded).
  using Draws = std::function<int(int minInclusive, int maxExclusive)>;

  struct Floor {
    DungeonShape shape;
    int index = 0;           // the floor's number: which boss room a boss floor ends in
    bool bossFloor = false;  // ends in a boss room, and the portal stays where it is
    DungeonMap* map = nullptr;  // shows each link as it is made, if there is one
  };

  DungeonBuilder(engine::World& world, std::vector<RoomPlacement>& layout, Draws draws, const Floor& floor);

  // Clears the layout and lays the floor out from the scene's rooms: a main path from the
  // starting room to the final (or boss) room, a few branches, every link through one door on each
  // side, the portal moved into the final room, the linked doorways opened and the others closed.
  void Generate();
  // Grows a path of up to `pathLength` rooms from the placement; the last is `finalRoom` when one
  // is given. Returns the rooms placed.
  int BuildPath(RoomPlacement previousRoomPlacement, int pathLength, RoomList& availableRooms,
                engine::GameObject* finalRoom = nullptr);
  // Links the two rooms through the doors that face each other in `direction` (0 to 3).
  static void MakeConnection(const RoomPlacement& previousRoom, const RoomPlacement& roomToAdd, int direction);
  // Moves the floor's portal to the final room's portal point and hands it to that room's encounter.
  void MovePortalInto(engine::GameObject& finalRoom);

private:
  int Draw(int minInclusive, int maxExclusive);

  engine::World& world_;
  std::vector<RoomPlacement>& layout_;
  Draws draws_;
  DungeonShape shape_;
  int floorIndex_ = 0;
  bool bossFloor_ = false;
  DungeonMap* map_ = nullptr;
};

}  // namespace game
