/*
 * Builds a dungeon floor from plain objects, restores its doors, markers and portal between
 * builds, and judges the layout the builder leaves in the GameManager. A test loads a CodeFloor or
 * a content floor, makes a LayoutReset before the first build, runs the build, then hands the
 * manager, the bounds and the reset to LayoutProblem, calling the reset before building again. The
 * parts share conventions of child order: the portal's first child, the boss rooms by index and a
 * map cell's markers by direction are found by position, so creation order matters.
 */
#pragma once

// Floors for the dungeon tests: a floor scene built in code with the rooms, the final and boss
// rooms, the portal and the map the builder looks for; a way to put any floor (built in code or
// loaded from content) back as it loaded, so one world serves many builds; and a check of every
// rule a built layout keeps.

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene_fixture.h"
#include "engine/ui/image.h"
#include "game/dungeon/dungeon_grid.h"
#include "game/dungeon/dungeon_map.h"
#include "game/dungeon/room_parts.h"
#include "game/dungeon/sliding_door.h"
#include "game/encounters/area.h"
#include "game/flow/floor_table.h"
#include "game/flow/game_manager.h"

namespace floortest {

using namespace engine;
using game::Area;
using game::DoorPosition;
using game::GameManager;
using game::RoomPlacement;
using game::SlidingDoor;

// LayoutProblem reads the two kinds of maximum differently: mainMax may be reached, while
// branchesMax and branchLengthMax are excluded. With these defaults the final room may be entry 4
// at the latest, and there may be at most 2 branches of at most 2 rooms. The minimums matter there
// just when they exceed the maximum; a layout shorter than they ask for is not reported.
struct ShapeBounds {
  int mainMin = 2, mainMax = 4;
  int branchesMin = 1, branchesMax = 3;
  int branchLengthMin = 1, branchLengthMax = 3;
};

// What a code-built floor holds.
struct FloorPlan {
  int ordinaryRooms = 8;  // besides "StartingRoom"
  int finalRooms = 2;
  int bossRooms = 4;
  bool startingRoom = true;
  bool portal = true;
  bool map = true;
  // Compared with the names of the ordinary rooms, which run from "Room0". The starting, final and
  // boss rooms keep all four doors whatever is written here.
  std::string roomWithoutRightDoor;  // a room missing a door side
  ShapeBounds bounds;
};

// LayoutProblem takes its bounds as an argument instead of reading them back from the manager, so
// give it the same values that were applied here.
inline void ApplyBounds(GameManager& manager, const ShapeBounds& b) {
  manager.desiredMainPathMinLength = b.mainMin;
  manager.desiredMainPathMaxLength = b.mainMax;
  manager.desiredNumberOfMinBranches = b.branchesMin;
  manager.desiredNumberOfMaxBranches = b.branchesMax;
  manager.desiredMinBranchLength = b.branchLengthMin;
  manager.desiredMaxBranchLength = b.branchLengthMax;
}

// A room as the room kit makes one: an encounter with a portal point, and a door per side with its
// panels and arrival point, its blocking wall beside it (not below it, so it stays when the door
// is switched off).
inline GameObject* MakeRoom(World& world, Transform* parent, const std::string& name, Vector3 at,
                            bool withRightDoor = true) {
  GameObject* room = world.CreateObject(name, parent);
  room->transform().SetPosition(at);
  GameObject* encounter = world.CreateObject("Encounter", &room->transform());
  Area* area = encounter->AddComponent<Area>();
  area->isStartingRoom = name == "StartingRoom";
  area->minimumWaves = area->maximumWaves = 0;
  GameObject* point = world.CreateObject("PortalPoint", &room->transform());
  // Set off from the room's centre, so a portal put at the room's own position instead of at this
  // point fails the distance check in LayoutProblem.
  point->transform().SetLocalPosition({0, 0, 3});
  point->transform().SetLocalEulerAngles({0, 45, 0});
  area->portalMovePoint = &point->transform();
  // The index is cast to DoorPosition below, so this order has to follow the enum's numbering;
  // swapping two entries would put doors on sides that contradict their doorPosition.
  const Vector3 sides[4] = {{-8, 0, 0}, {8, 0, 0}, {0, 0, -8}, {0, 0, 8}};  // Front, Back, Left, Right
  for (int s = 0; s < 4; ++s) {
    const auto side = static_cast<DoorPosition>(s);
    if (side == DoorPosition::Right && !withRightDoor) continue;
    GameObject* door = world.CreateObject(EnumName(side) + "Door", &room->transform());
    door->transform().SetLocalPosition(sides[s]);
    auto* sliding = door->AddComponent<SlidingDoor>();
    sliding->doorPosition = side;
    GameObject* arrival = world.CreateObject("Arrival", &door->transform());
    // A world position, worked out from the room's centre and not from the door: a door 8 units
    // out gets its arrival point 5.6 units out, inside the room. Links are stored as pointers to
    // these transforms, so a door needs an arrival point of its own to be told apart from the
    // others.
    arrival->transform().SetPosition(at + sides[s] * 0.7f);
    sliding->teleportArrival = &arrival->transform();
    sliding->door1 = &world.CreateObject("Panel1", &door->transform())->transform();
    sliding->door2 = &world.CreateObject("Panel2", &door->transform())->transform();
    GameObject* wall = world.CreateObject(EnumName(side) + "Wall", &room->transform());
    wall->transform().SetLocalPosition(sides[s]);
    sliding->BlockingWall = wall;
  }
  return room;
}

// The cells go into dungeonCells in grid index order, and a cell's four children stand for the
// directions in kDirectionSteps order. LayoutProblem looks a marker up by that child index, so
// adding another child before the markers would shift them. They start hidden because a shown
// marker counts as a link.
inline void MakeMap(World& world) {
  GameObject* mapObject = world.CreateObject("DungeonMap");
  auto* map = mapObject->AddComponent<game::DungeonMap>();
  map->visitedRoom = Color(0.5f, 0.5f, 0.5f, 1);
  map->currentRoom = Color(1, 1, 0, 1);
  for (int cell = 0; cell < game::kGridCells; ++cell) {
    GameObject* c = world.CreateObject("Cell" + std::to_string(cell), &mapObject->transform());
    c->AddComponent<Image>()->color = Color(0, 0, 0, 1);
    for (int marker = 0; marker < 4; ++marker) {
      GameObject* m = world.CreateObject("Link" + std::to_string(marker), &c->transform());
      m->AddComponent<Image>()->color = Color(0.3f, 0.3f, 0.3f, 1);
      m->SetActive(false);
    }
    map->dungeonCells[static_cast<size_t>(cell)] = c;
  }
}

// Rooms stand in a row 30 units apart, wide enough for doors 8 units from the centre. With the
// default plan the starting room is at x = 0, Room0 to Room7 at 30 to 240, the finals at 270 and
// 300 and the bosses at 330 to 420. The parent objects "FinalRooms" and "BossRooms" are made even
// when the plan asks for no such rooms.
inline void BuildFloor(World& world, const FloorPlan& plan) {
  GameObject* managerObject = world.CreateObject("GameManager");
  ApplyBounds(*managerObject->AddComponent<GameManager>(), plan.bounds);
  GameObject* rooms = world.CreateObject("Rooms");
  float x = 0;
  if (plan.startingRoom) MakeRoom(world, &rooms->transform(), "StartingRoom", {x, 0, 0});
  for (int i = 0; i < plan.ordinaryRooms; ++i) {
    const std::string name = "Room" + std::to_string(i);
    MakeRoom(world, &rooms->transform(), name, {x += 30, 0, 0}, name != plan.roomWithoutRightDoor);
  }
  GameObject* finals = world.CreateObject("FinalRooms");
  for (int i = 0; i < plan.finalRooms; ++i) MakeRoom(world, &finals->transform(), "Final" + std::to_string(i), {x += 30, 0, 0});
  GameObject* bosses = world.CreateObject("BossRooms");
  for (int i = 0; i < plan.bossRooms; ++i) MakeRoom(world, &bosses->transform(), "Boss" + std::to_string(i), {x += 30, 0, 0});
  if (plan.portal) {
    GameObject* portal = world.CreateObject("PortalNormal");
    // Far from the row of rooms at z = 0, so a portal that was moved to a room cannot be mistaken
    // for one left where the scene put it.
    portal->transform().SetPosition({0, 0, -100});
    // This has to be the first child of "PortalNormal": LayoutProblem compares it, not the parent,
    // with the portal a final room's encounter holds.
    world.CreateObject("Portal", &portal->transform())->SetActive(false);
  }
  if (plan.map) MakeMap(world);
}

// A world whose scene "Floor" is a code-built floor.
struct CodeFloor {
  explicit CodeFloor(FloorPlan plan, uint64_t seed = 1) : world(Options(seed, scenes)) {
    // The plan is captured by value so that the scene can be loaded again after the constructor's
    // argument is gone. Registration has to come before LoadSceneNow, which asks for the scene by
    // this name.
    scenes.scenes["Floor"] = [plan](World& w) { BuildFloor(w, plan); };
    world.LoadSceneNow("Floor");
    manager = GameManager::instance();
  }
  static WorldOptions Options(uint64_t seed, engine::testing::CodeScenes& scenes) {
    WorldOptions options;
    options.seed = seed;
    options.scenes = &scenes;
    return options;
  }
  // Declared before the world because the world's options point to it: members are constructed in
  // this order and destroyed in reverse, so the scenes outlive the world that uses them.
  engine::testing::CodeScenes scenes;
  World world;
  GameManager* manager = nullptr;
};

// Every door, encounter and marker of the scene as the scene gave them, so GenerateDungeon can
// run again on the same objects.
class LayoutReset {
public:
  // Make it after the scene has loaded and before the first build, since the portal's place is
  // recorded here and a build on an ordinary floor moves the portal. The portal and the map may be
  // absent; their parts of the reset are then skipped.
  explicit LayoutReset(World& world) : world_(world) {
    world.VisitObjects([&](GameObject& o) {
      if (auto* door = o.GetComponent<SlidingDoor>()) doors_.emplace_back(door);
      if (auto* area = o.GetComponent<Area>()) areas_.emplace_back(area);
      return true;
    });
    bossRooms_ = world.Find("BossRooms");
    if (GameObject* portal = world.Find("PortalNormal")) {
      portal_ = portal;
      portalPosition_ = portal->transform().position();
      portalRotation_ = portal->transform().rotation();
    }
    GameObject* mapObject = world.Find("DungeonMap");
    if (auto* map = mapObject ? mapObject->GetComponent<game::DungeonMap>() : nullptr) {
      for (const Ref<GameObject>& cell : map->dungeonCells) {
        for (Transform* marker : cell->transform().children()) markers_.emplace_back(&marker->gameObject());
      }
    }
  }
  // The portal's position and rotation come back from the recorded values; the rest is set to
  // fixed ones, with doors and walls on, links and placements cleared and markers off. The
  // manager's dungeonLayout is not touched here.
  void operator()() {
    for (const Ref<SlidingDoor>& door : doors_) {
      door->teleportDestination = nullptr;
      door->gameObject().SetActive(true);
      if (door->BlockingWall) door->BlockingWall->SetActive(true);
    }
    for (const Ref<Area>& area : areas_) {
      area->roomPlacement = RoomPlacement{};
      area->portal = nullptr;
    }
    for (const Ref<GameObject>& marker : markers_) marker->SetActive(false);
    if (portal_) portal_->transform().SetPositionAndRotation(portalPosition_, portalRotation_);
  }
  Vector3 portalPosition() const { return portalPosition_; }
  GameObject* portal() const { return portal_.get(); }
  GameObject* bossRooms() const { return bossRooms_.get(); }

private:
  World& world_;
  std::vector<Ref<SlidingDoor>> doors_;
  std::vector<Ref<Area>> areas_;
  std::vector<Ref<GameObject>> markers_;
  Ref<GameObject> portal_;
  Ref<GameObject> bossRooms_;
  Vector3 portalPosition_{0, 0, 0};
  Quaternion portalRotation_{1, 0, 0, 0};
};

// Gives the index into kDirectionSteps whose step leads from one cell to the other, or -1 when no
// single step does. The same index selects the leaving side, the entering side and the map marker,
// so these tables must agree on their order.
inline int DirectionBetween(const RoomPlacement& from, const RoomPlacement& to) {
  for (int d = 0; d < 4; ++d) {
    if (to.x - from.x == game::kDirectionSteps[d].dx && to.y - from.y == game::kDirectionSteps[d].dy) return d;
  }
  return -1;
}

// The flag asks for switched-off doors as well: a finished layout switches its unlinked doors off,
// and LayoutProblem has to look at those too.
inline std::vector<SlidingDoor*> AllDoors(const GameObject& room) {
  std::vector<SlidingDoor*> doors;
  room.GetComponentsInChildren<SlidingDoor>(doors, true);
  return doors;
}

// Every rule a built layout keeps; empty when it keeps them all, else the first broken one.
// `floor` knows where the scene put the portal, which a boss floor leaves there.
inline std::string LayoutProblem(const GameManager& manager, const ShapeBounds& b, const LayoutReset& floor) {
  // The checks run in stages that lean on one another. Once this first loop has passed, later
  // stages use rooms, encounters and cell indices without testing them again, so a new check
  // belongs after the stage that proves what it needs.
  const std::vector<RoomPlacement>& layout = manager.dungeonLayout;
  std::ostringstream why;
  if (layout.empty()) return "the layout is empty";
  std::map<const GameObject*, int> indexOf;
  for (size_t i = 0; i < layout.size(); ++i) {
    const RoomPlacement& p = layout[i];
    if (!p.room) return "entry " + std::to_string(i) + " has no room";
    if (!game::OnGrid(p.x, p.y)) return "entry " + std::to_string(i) + " lies off the grid";
    for (size_t j = 0; j < i; ++j) {
      if (layout[j].x == p.x && layout[j].y == p.y) return "entries " + std::to_string(j) + " and " + std::to_string(i) + " share a cell";
    }
    if (!indexOf.emplace(p.room.get(), static_cast<int>(i)).second) return "a room is placed twice";
    Area* encounter = game::EncounterOf(*p.room);
    if (!encounter || encounter->roomPlacement.room.get() != p.room.get() || encounter->roomPlacement.x != p.x ||
        encounter->roomPlacement.y != p.y) {
      return "entry " + std::to_string(i) + "'s encounter does not hold its placement";
    }
  }
  if (layout[0].room->name() != "StartingRoom") return "the layout does not start with the starting room";

  // Links: from each door of a placed room, to the partner door of a grid neighbour.
  std::vector<std::vector<SlidingDoor*>> doorsOf(layout.size());
  // A door's teleportDestination is the arrival point of its partner, not the partner itself, so
  // this map leads from an arrival point back to the door that owns it and its entry's index.
  std::map<const Transform*, std::pair<const SlidingDoor*, int>> doorArrivingAt;
  for (size_t i = 0; i < layout.size(); ++i) {
    doorsOf[i] = AllDoors(*layout[i].room);
    for (SlidingDoor* door : doorsOf[i]) doorArrivingAt[door->teleportArrival.get()] = {door, static_cast<int>(i)};
  }
  std::vector<std::vector<int>> linked(layout.size());
  for (size_t i = 0; i < layout.size(); ++i) {
    for (SlidingDoor* door : doorsOf[i]) {
      const bool wallOn = door->BlockingWall && door->BlockingWall->activeSelf();
      if (!door->teleportDestination) {
        if (door->gameObject().activeSelf() || !wallOn) return "an unlinked door is not switched off with its wall on";
        continue;
      }
      if (!door->gameObject().activeSelf() || wallOn) return "a linked door is switched off or keeps its wall";
      auto found = doorArrivingAt.find(door->teleportDestination.get());
      if (found == doorArrivingAt.end()) return "a door leads to no door of a placed room";
      const auto [partner, j] = found->second;
      // Both ends must name each other: this door leads to the partner's arrival point and the
      // partner leads to this door's.
      if (partner->teleportDestination != door->teleportArrival) return "a link is one-way";
      const int d = DirectionBetween(layout[i], layout[static_cast<size_t>(j)]);
      if (d < 0) return "a link joins rooms that are not grid neighbours";
      if (door->doorPosition != game::kLeavingSide[d] || partner->doorPosition != game::kEnteringSide[d]) {
        return "a link does not join the doors facing each other";
      }
      if (game::DoorOn(*layout[i].room, door->doorPosition) != door) return "a link uses a door that is not its side's first";
      linked[i].push_back(j);
    }
  }
  // Entries are in the order they were placed, so each one after the first must link to exactly
  // one earlier entry, its parent. That makes the layout a tree with one link fewer than rooms,
  // which rules out loops and doubled links and is what the map count below relies on.
  std::vector<int> parent(layout.size(), -1);
  for (size_t i = 1; i < layout.size(); ++i) {
    for (int j : linked[i]) {
      if (j >= static_cast<int>(i)) continue;
      if (parent[i] >= 0) return "entry " + std::to_string(i) + " is linked to two earlier rooms";
      parent[i] = j;
    }
    if (parent[i] < 0) return "entry " + std::to_string(i) + " grew from no earlier room";
  }

  // The final room ends the main path: the entries before it form a chain from the start.
  const bool boss = game::IsBossFloor(manager.currentFloorIndex);
  GameObject* bossRooms = floor.bossRooms();
  int finalIndex = -1;
  GameObject* portalObject = floor.portal();
  for (size_t i = 0; i < layout.size(); ++i) {
    GameObject* parentObject = layout[i].room->transform().parent() ? &layout[i].room->transform().parent()->gameObject() : nullptr;
    // On an ordinary floor the final room is the one that holds the portal; the other final
    // candidates join the ordinary rooms.
    Area* encounter = game::EncounterOf(*layout[i].room);
    const bool holdsPortal = portalObject && encounter->portal.get() == &portalObject->transform().GetChild(0)->gameObject();
    const bool isFinal = boss ? parentObject == bossRooms : holdsPortal;
    if (!boss && holdsPortal && (!parentObject || parentObject->name() != "FinalRooms")) return "an ordinary room holds the portal";
    if (isFinal) {
      if (finalIndex >= 0) return "two final rooms are placed";
      finalIndex = static_cast<int>(i);
    }
  }
  // Index 0 is refused along with -1, because the starting room cannot also be the final one.
  if (finalIndex < 1) return "no final room ends the main path";
  if (boss) {
    for (const RoomPlacement& p : layout) {
      Transform* parentTransform = p.room->transform().parent();
      if (parentTransform && parentTransform->gameObject().name() == "FinalRooms") return "a final room is placed on a boss floor";
    }
    if (portalObject && math::Distance(portalObject->transform().position(), floor.portalPosition()) > 1e-4f) {
      return "the portal moved on a boss floor";
    }
    // Boss rooms are picked by child order under "BossRooms": floor index 2 takes child 0, 5 takes
    // child 1, 8 takes child 2 and any other boss floor takes child 3. On a code-built floor,
    // index 5 therefore expects "Boss1".
    const size_t expected = manager.currentFloorIndex == 2 ? 0 : manager.currentFloorIndex == 5 ? 1 : manager.currentFloorIndex == 8 ? 2 : 3;
    if (&bossRooms->transform().GetChild(expected)->gameObject() != layout[static_cast<size_t>(finalIndex)].room.get()) {
      return "the boss room is not this floor's";
    }
  }
  // With the final room at entry 3, the parents of entries 1, 2 and 3 must be 0, 1 and 2.
  for (int i = 1; i <= finalIndex; ++i) {
    if (parent[static_cast<size_t>(i)] != i - 1) return "the main path is broken before the final room";
  }
  if (finalIndex > std::max(b.mainMin, b.mainMax)) return "the main path is longer than its bound";
  Area* finalEncounter = game::EncounterOf(*layout[static_cast<size_t>(finalIndex)].room);
  if (!boss && portalObject) {
    if (math::Distance(portalObject->transform().position(), finalEncounter->portalMovePoint->position()) > 1e-4f) {
      return "the portal is not at the final room's portal point";
    }
    if (finalEncounter->portal.get() != &portalObject->transform().GetChild(0)->gameObject()) return "the final room does not hold the portal";
  }

  // Branches: chains that start from a main-path room other than the final one, at most one each.
  std::vector<int> branchesFrom(layout.size(), 0);
  int branchCount = 0;
  int length = 0;
  // An entry either extends the branch of the entry just before it or starts a new one from the
  // main path. With the final room at 3, parents 1, 4 and 2 for entries 4, 5 and 6 mean a branch
  // of two rooms from entry 1 and then a branch of one from entry 2. Entry 4 with parent 3 is
  // refused, as it would grow from the final room.
  for (size_t i = static_cast<size_t>(finalIndex) + 1; i < layout.size(); ++i) {
    const int from = parent[i];
    if (from == static_cast<int>(i) - 1 && from > finalIndex) {
      ++length;
    } else if (from < finalIndex) {
      if (++branchesFrom[static_cast<size_t>(from)] > 1) return "a main-path room starts two branches";
      ++branchCount;
      length = 1;
    } else {
      return "entry " + std::to_string(i) + " grew from the final room or from another branch";
    }
    if (length > std::max(b.branchLengthMin, b.branchLengthMax - 1)) return "a branch is longer than its bound";
  }
  if (branchCount > std::max(b.branchesMin, b.branchesMax - 1)) return "more branches than the bound";

  // The map shows one marker per link, on the cell of the room the link leaves, and no other.
  if (manager.dungeonMap) {
    size_t shown = 0;
    for (const Ref<GameObject>& cell : manager.dungeonMap->dungeonCells) {
      for (Transform* marker : cell->transform().children()) shown += marker->gameObject().activeSelf() ? 1 : 0;
    }
    if (shown != layout.size() - 1) return "the map shows " + std::to_string(shown) + " links for " + std::to_string(layout.size() - 1);
    // The total already equals the number of links, and no two links share both a cell and a
    // direction. Finding a marker for each link therefore also proves that no stray marker is
    // shown.
    for (size_t i = 1; i < layout.size(); ++i) {
      const RoomPlacement& from = layout[static_cast<size_t>(parent[i])];
      const int d = DirectionBetween(from, layout[i]);
      GameObject* cell = manager.dungeonMap->dungeonCells[static_cast<size_t>(game::CellIndex(from.x, from.y))].get();
      if (!cell->transform().GetChild(static_cast<size_t>(d))->gameObject().activeSelf()) return "a link has no map marker";
    }
  }
  return "";
}

}  // namespace floortest
