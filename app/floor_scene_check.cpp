/*
 * Builds the scenes that the floor table plays, each in a world of its own, and reports what would
 * leave a floor unplayable. CheckFloorScenes gathers how each scene is used, and a FloorCheck then
 * goes from the named root objects down to rooms, doors, encounters, portal and map. Most findings
 * do not stop the check, so one pass can list many problems. The room counts are compared with the
 * path length set on the game manager, which is taken from the first scene where it has one.
 */
#include "app/floor_scene_check.h"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/content/content_library.h"
#include "engine/physics/collider.h"
#include "engine/reflect/enum_desc.h"
#include "game/dungeon/dungeon_grid.h"
#include "game/dungeon/dungeon_map.h"
#include "game/dungeon/sliding_door.h"
#include "game/encounters/area.h"
#include "game/encounters/enemy_damage_handler.h"
#include "game/flow/floor_table.h"
#include "game/flow/game_manager.h"
#include "game/flow/portal.h"
#include "game/encounters/boss_fight_initialize.h"
#include "game/flow/scene_names.h"

namespace app {

namespace {

using engine::GameObject;

// The floors a scene is played as.
struct FloorUse {
  // Both can hold for one scene, which then has to pass the ordinary and the boss checks. Boss
  // floors are numbered from 0.
  bool ordinary = false;
  std::vector<int> bossFloors;
};

// A scene built into a world of its own, nothing woken.
struct BuiltScene {
  // The objects belong to `world`, so pointers found in it are good only as long as this
  // BuiltScene lives.
  BuiltScene(engine::ContentLibrary& content, const std::string& name) : world(Options(content)) {
    world.BeginBuild();
    content.BuildScene(name, world, errors);
    world.EndBuild();
  }
  static engine::WorldOptions Options(engine::ContentLibrary& content) {
    engine::WorldOptions options;
    options.seed = 1;
    options.project = content.project();
    return options;
  }
  engine::World world;
  std::vector<engine::ContentError> errors;
};

// Active as the scene loads it: itself and every ancestor switched on.
bool Active(const GameObject& object) {
  // An object that is switched on below a switched-off parent counts as inactive.
  for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
    if (!t->gameObject().activeSelf()) return false;
  }
  return true;
}

// Every active object of the hierarchy, parent before children, as the builder searches it.
void VisitActive(GameObject& object, const std::function<void(GameObject&)>& visit) {
  // A switched-off object hides its whole subtree. Ancestors of the starting object are not looked
  // at, so CheckRoom tests Active before it searches.
  if (!object.activeSelf()) return;
  visit(object);
  for (engine::Transform* child : object.transform().children()) VisitActive(child->gameObject(), visit);
}

template <class T>
T* FirstActive(GameObject& root) {
  // The walk goes on after a hit, but the first component in parent-before-child order is kept.
  T* found = nullptr;
  VisitActive(root, [&](GameObject& o) {
    if (!found) found = o.GetComponent<T>();
  });
  return found;
}

// Null when the world has no manager. The visitor overwrites `found` at each object, so it returns
// false to end the walk as soon as one is there.
game::GameManager* ManagerOf(engine::World& world) {
  game::GameManager* found = nullptr;
  world.VisitObjects([&](GameObject& o) {
    found = o.GetComponent<game::GameManager>();
    return found == nullptr;
  });
  return found;
}

// Keeps references to the world and the problem list, so it must not outlive either. The manager
// may be null, in which case the path length is not checked.
class FloorCheck {
public:
  FloorCheck(engine::World& world, std::string file, FloorUse use, const game::GameManager* manager,
             std::vector<engine::ContentError>& out)
      : world_(world), file_(std::move(file)), use_(std::move(use)), manager_(manager), out_(out) {}

  void Run() {
    // The other checks count on the rooms, so a scene without them gets this single problem.
    GameObject* rooms = Root("Rooms");
    if (!rooms) {
      Problem("Rooms", "a floor scene needs an object \"Rooms\" whose children are its rooms");
      return;
    }
    GameObject* start = nullptr;
    int ordinary = 0;
    for (engine::Transform* child : rooms->transform().children()) {
      if (child->gameObject().name() == "StartingRoom") {
        start = &child->gameObject();
      } else {
        // The starting room is not counted, because this number is the pool a main path draws
        // from.
        ++ordinary;
      }
    }
    // The checks go on without a starting room; `start` is then null and each room is checked as
    // an ordinary one.
    if (!start) Problem("Rooms", "no room is named \"StartingRoom\": the floor has nowhere for the player to start");
    for (engine::Transform* child : rooms->transform().children()) {
      GameObject& room = child->gameObject();
      CheckRoom(room, &room == start ? Kind::Start : Kind::Ordinary);
    }

    int finals = 0;
    if (use_.ordinary) {
      GameObject* finalRooms = Root("FinalRooms");
      finals = finalRooms ? static_cast<int>(finalRooms->transform().childCount()) : 0;
      if (finals == 0) Problem("FinalRooms", "an ordinary floor needs an object \"FinalRooms\" with at least one final room");
      if (finalRooms) {
        for (engine::Transform* child : finalRooms->transform().children()) CheckRoom(child->gameObject(), Kind::Final);
      }
      CheckPortal();
      // One final room ends the floor and the others join the pool: 8 ordinary and 3 final rooms
      // give 10. The max keeps a floor without final rooms at 8 instead of 7.
      CheckPool(ordinary + std::max(0, finals - 1), "an ordinary floor");
    }
    if (!use_.bossFloors.empty()) {
      GameObject* bossRooms = Root("BossRooms");
      const size_t count = bossRooms ? bossRooms->transform().childCount() : 0;
      if (count < 4) {
        Problem("BossRooms", "the scene plays boss floors, which take children 0 to 3 of \"BossRooms\" as their final rooms; it has " +
                                 std::to_string(count));
      }
      // Children past the fourth are not used as final rooms and go unchecked. With fewer than
      // four, those present are still checked.
      for (size_t i = 0; i < count && i < 4; ++i) CheckRoom(bossRooms->transform().GetChild(i)->gameObject(), Kind::Boss);
      CheckPool(ordinary, "a boss floor");
    }
    CheckMap();
  }

private:
  enum class Kind { Start, Ordinary, Final, Boss };

  void Problem(const std::string& where, std::string message) { out_.push_back({file_, where, std::move(message)}); }

  // Finds active roots alone, so a switched-off "Rooms" is reported as missing.
  GameObject* Root(const char* name) const {
    for (GameObject* root : world_.activeScene().roots) {
      if (root->name() == name && root->activeSelf()) return root;
    }
    return nullptr;
  }

  // With a desiredMainPathMaxLength of 10, a pool of 10 passes and a pool of 9 is reported.
  void CheckPool(int pool, const char* floorKind) {
    if (!manager_) return;
    const int needed = manager_->desiredMainPathMaxLength;
    if (pool < needed) {
      Problem("Rooms", "too few rooms for the path: " + std::string(floorKind) + " draws its main path from " +
                           std::to_string(pool) + " rooms, but a main path may take " + std::to_string(needed) +
                           " (desiredMainPathMaxLength, counting the room its last step drops)");
    }
  }

  void CheckRoom(GameObject& room, Kind kind) {
    const std::string path = room.HierarchyPath();
    // The searches below see active objects only, so going on would report an encounter and four
    // doors as missing when the room is merely switched off.
    if (!Active(room)) {
      Problem(path, "rooms must be active when the floor loads: the builder finds encounters and doors only among active objects");
      return;
    }
    game::Area* encounter = FirstActive<game::Area>(room);
    if (!encounter) {
      Problem(path, "the room has no encounter (Area): it can neither be placed on the map nor fought");
    } else {
      CheckEncounter(*encounter, kind);
    }
    // Relies on the four DoorPosition values being 0 to 3. If a side has several active doors, the
    // first one found is checked.
    for (int s = 0; s < 4; ++s) {
      const auto side = static_cast<game::DoorPosition>(s);
      game::SlidingDoor* door = nullptr;
      VisitActive(room, [&](GameObject& o) {
        auto* d = o.GetComponent<game::SlidingDoor>();
        if (!door && d && d->doorPosition == side) door = d;
      });
      if (!door) {
        Problem(path, "no door on the " + engine::EnumName(side) + " side: a link through that side would be left out");
      } else {
        CheckDoor(*door);
      }
    }
  }

  void CheckDoor(game::SlidingDoor& door) {
    const std::string path = door.gameObject().HierarchyPath() + "/SlidingDoor";
    // With both panels missing, door1 is the one named.
    if (!door.door1 || !door.door2) Problem(path + (door.door1 ? ".door2" : ".door1"), "the door has no panel there");
    if (!door.BlockingWall) {
      Problem(path + ".BlockingWall", "not set: an unlinked doorway would stand open");
    } else if (door.BlockingWall->transform().IsChildOf(door.transform())) {
      Problem(path + ".BlockingWall", "lies below the door, so switching an unlinked door off would take its wall too");
    }
    if (!door.teleportArrival) {
      Problem(path + ".teleportArrival", "not set: a player coming in through this door has nowhere to arrive");
      // The trigger test below needs the arrival point.
      return;
    }
    // The point is compared with the lo and hi corners of each trigger collider, edges included:
    // with x from -1 to 1, an arrival at exactly 1 is inside on that axis. Colliders that are not
    // triggers do not matter here.
    const engine::Vector3 arrival = door.teleportArrival->position();
    std::vector<engine::Collider*> volumes;
    door.gameObject().GetComponents<engine::Collider>(volumes);
    for (engine::Collider* volume : volumes) {
      if (!volume->isTrigger) continue;
      engine::Vector3 lo, hi;
      volume->GetBounds(lo, hi);
      if (arrival.x >= lo.x && arrival.x <= hi.x && arrival.y >= lo.y && arrival.y <= hi.y && arrival.z >= lo.z &&
          arrival.z <= hi.z) {
        Problem(path + ".teleportArrival", "lies inside the door's own trigger volume: an arriving player would be sent straight back");
      }
    }
  }

  void CheckEncounter(game::Area& area, Kind kind) {
    const std::string path = area.gameObject().HierarchyPath() + "/Area";
    // The starting room has no fight, so its waves, groups and portal are not looked at.
    if (kind == Kind::Start) {
      if (!area.isStartingRoom) Problem(path + ".isStartingRoom", "the starting room's encounter must not fight: set isStartingRoom");
      return;
    }
    // A boss fight is an Area too, but has its own set of required fields. It must be picked out
    // before the wave checks, which would report its missing enemy groups.
    if (auto* fight = dynamic_cast<game::BossFightInitialize*>(&area)) {
      CheckBossFight(*fight, kind);
      return;
    }
    // An ordinary floor moves its one shared portal into the final room, so that room needs a
    // target point; a boss room brings its own portal instead.
    if (kind == Kind::Final && !area.portalMovePoint) {
      Problem(path + ".portalMovePoint", "not set: a final room needs the point where the portal is put");
    }
    if (kind == Kind::Boss && !area.portal) {
      Problem(path + ".portal", "not set: a boss room opens its exit by switching on its own portal when its fight is won");
    }
    // Reported when the maximum leaves no room above a minimum below 1. A minimum and maximum of 0
    // and 0 is a problem; 1 and 1 passes, and so does 0 and 3.
    if (area.maximumWaves <= area.minimumWaves && area.minimumWaves < 1) {
      Problem(path + ".minimumWaves", "the encounter draws no wave (minimumWaves " + std::to_string(area.minimumWaves) +
                                          ", maximumWaves " + std::to_string(area.maximumWaves) + ")");
    }
    if (area.enemyGroupsForSpawn.empty()) {
      Problem(path + ".enemyGroupsForSpawn", "an empty enemy set: the encounter has no enemy group to draw its waves from");
    }
    for (size_t g = 0; g < area.enemyGroupsForSpawn.size(); ++g) {
      const game::EnemyGroupForSpawn& group = area.enemyGroupsForSpawn[g];
      // The indexes lead the reader to the exact entry, as in
      // ".enemyGroupsForSpawn[1].enemies[0].weight", counted from 0.
      const std::string at = path + ".enemyGroupsForSpawn[" + std::to_string(g) + "]";
      if (group.enemies.empty()) Problem(at + ".enemies", "an empty enemy set: the group names no enemy");
      for (size_t e = 0; e < group.enemies.size(); ++e) {
        const game::EnemyForSpawn& spawn = group.enemies[e];
        const std::string enemyAt = at + ".enemies[" + std::to_string(e) + "]";
        if (spawn.weight < 1) Problem(enemyAt + ".weight", "must be at least 1, or the enemy can never be drawn");
        // The null test comes first because the next one reads through the reference. The handler
        // has to be on the template's root; one on a child does not count.
        if (!spawn.enemy) {
          Problem(enemyAt + ".enemy", "names no enemy template");
        } else if (!spawn.enemy->GetComponent<game::EnemyDamageHandler>()) {
          Problem(enemyAt + ".enemy", "\"" + spawn.enemy->name() +
                                          "\" has no EnemyDamageHandler on its root: it could never die and end its wave");
        }
      }
      if (group.minimumEnemiesToSpawn < 1) {
        Problem(at + ".minimumEnemiesToSpawn", "must be at least 1, or a wave may come with nobody in it");
      }
      // maximumEnemiesToSpawn is exclusive: a value of 5 sends at most 4 enemies, so 4 spawn
      // points pass and 3 are reported. The cast to int matters for a maximum of 0, where the
      // right side is -1 and an unsigned comparison would turn it into a huge number.
      if (static_cast<int>(group.spawnPoints.size()) < group.maximumEnemiesToSpawn - 1) {
        Problem(at + ".spawnPoints", "the group may send " + std::to_string(group.maximumEnemiesToSpawn - 1) +
                                         " enemies but has " + std::to_string(group.spawnPoints.size()) + " spawn points");
      }
      // An empty entry still counts towards the size tested above, so each one is looked at by
      // itself.
      for (size_t p = 0; p < group.spawnPoints.size(); ++p) {
        if (!group.spawnPoints[p]) Problem(at + ".spawnPoints[" + std::to_string(p) + "]", "names no object");
      }
    }
  }

  // A boss room's fight draws no waves: it brings in its boss and, once the boss is beaten, its own
  // exit portal, and stores the beaten-boss key the rest of the game reads.
  void CheckBossFight(game::BossFightInitialize& fight, Kind kind) {
    const std::string path = fight.gameObject().HierarchyPath() + "/BossFightInitialize";
    // The fight's own fields are checked even when it stands in the wrong room.
    if (kind != Kind::Boss) Problem(path, "a boss fight stands in a room that is not one of \"BossRooms\"");
    if (!fight.boss) {
      Problem(path + ".boss", "names no boss template");
    } else if (!fight.boss->GetComponent<game::EnemyDamageHandler>()) {
      Problem(path + ".boss", "\"" + fight.boss->name() + "\" has no EnemyDamageHandler on its root: the fight could never end");
    }
    if (!fight.bossPortal) Problem(path + ".bossPortal", "names no portal template: a beaten boss would leave no way on");
    if (!fight.spawnPoint) Problem(path + ".spawnPoint", "not set: the boss and the portal need the point where they appear");
    // The match is exact, including case. A new beaten-boss key has to be added here as well, or
    // its fight is reported.
    static const char* const kKeys[] = {"FirstBossBeaten", "SecondBossBeaten", "ThirdBossBeaten", "FourthBossBeaten"};
    if (std::find(std::begin(kKeys), std::end(kKeys), fight.bossSaveKey) == std::end(kKeys)) {
      Problem(path + ".bossSaveKey", "\"" + fight.bossSaveKey + "\" is none of the four beaten-boss keys the game reads");
    }
  }

  void CheckPortal() {
    GameObject* portal = Root("PortalNormal");
    if (!portal) {
      Problem("PortalNormal", "an ordinary floor needs the portal \"PortalNormal\" that the builder moves into its final room");
      return;
    }
    // The child count is tested first, so GetChild(0) is not asked for a child that does not
    // exist. The Portal must be on that first child, not on "PortalNormal" itself.
    if (portal->transform().childCount() == 0 || !portal->transform().GetChild(0)->gameObject().GetComponent<game::Portal>()) {
      Problem("PortalNormal", "child 0 must be the portal (with its Portal) that the final room switches on when cleared");
    }
  }

  void CheckMap() {
    GameObject* mapObject = nullptr;
    // The map may sit anywhere in the scene, unlike the roots above, but it and all its ancestors
    // must be switched on.
    world_.VisitObjects([&](GameObject& o) {
      if (o.name() == "DungeonMap" && Active(o)) mapObject = &o;
      return mapObject == nullptr;
    });
    auto* map = mapObject ? mapObject->GetComponent<game::DungeonMap>() : nullptr;
    if (!map) {
      Problem("DungeonMap", "the floor has no active object \"DungeonMap\" with the map");
      return;
    }
    const std::string path = mapObject->HierarchyPath() + "/DungeonMap.dungeonCells";
    // Each grid cell is checked, so one map can give many problems. A cell may have more than four
    // children.
    for (int i = 0; i < game::kGridCells; ++i) {
      const engine::Ref<GameObject>& cell = map->dungeonCells[static_cast<size_t>(i)];
      if (!cell) {
        Problem(path + "[" + std::to_string(i) + "]", "names no cell");
      } else if (cell->transform().childCount() < 4) {
        Problem(path + "[" + std::to_string(i) + "]", "a cell needs four link markers as its children");
      }
    }
  }

  engine::World& world_;
  std::string file_;
  FloorUse use_;
  const game::GameManager* manager_;
  std::vector<engine::ContentError>& out_;
};

}  // namespace

std::vector<engine::ContentError> CheckFloorScenes(engine::ContentLibrary& content) {
  std::vector<engine::ContentError> problems;
  std::map<std::string, FloorUse> uses;
  // Floors count from 0 to 11. Floors that share a scene name fall into one FloorUse, so that
  // scene is built and checked once for all of them.
  for (int floor = 0; floor < 12; ++floor) {
    FloorUse& use = uses[game::FloorSceneName(floor)];
    if (game::IsBossFloor(floor)) {
      use.bossFloors.push_back(floor);
    } else {
      use.ordinary = true;
    }
  }
  // The demo scene is added only where the content has it, so its absence is no problem, unlike
  // that of a scene from the floor table.
  if (content.HasScene(game::kSpawnRoomDemo)) uses[game::kSpawnRoomDemo].ordinary = true;

  // Content without any floor (a test's small hub) has no floors to check.
  bool anyFloor = false;
  for (const auto& [scene, use] : uses) anyFloor = anyFloor || content.HasScene(scene);
  if (!anyFloor) return problems;

  // The game manager the game keeps is the first scene's; a floor started on its own keeps its own.
  BuiltScene first(content, content.project().firstScene);
  // `kept` points into the first scene's world, which therefore has to live until the loop below
  // is done.
  const game::GameManager* kept = ManagerOf(first.world);
  for (const auto& [scene, use] : uses) {
    if (!content.HasScene(scene)) {
      // The root's own folder name is put before the file, so a root ending in "content" is shown
      // as "content/project.json" without the path above it.
      problems.push_back({(content.root().filename() / "project.json").string(), "scenes",
                          "the floor table plays a scene named \"" + scene + "\", which is not listed"});
      continue;
    }
    BuiltScene built(content, scene);
    if (!built.errors.empty()) continue;  // the loader has reported those already
    const game::GameManager* manager = kept ? kept : ManagerOf(built.world);
    FloorCheck(built.world, content.SceneFile(scene), use, manager, problems).Run();
  }
  return problems;
}

}  // namespace app
