// The recipes of content/README.md, each followed once as a content author would: a new weapon in
// a mod, and a new room on a new floor in a copy of the content. Each is checked with the
// validator, then met in the real game: the weapon is sold in the hub's shop and arms the next
// run, the room is laid out on a seeded floor.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/settings/settings_store.h"
#include "run_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ProcessResult;
using testing_support::RunProcess;

const std::string kGame = UC_BINARY_DIR "/app/undercroft";
const std::string kValidator = UC_BINARY_DIR "/app/undercroft-validate";

// Makes the parent folders first, because the mod and the data folder start out empty and a stream
// does not create folders. The temporary stream closes at the end of its statement, so a program
// started next reads the complete text.
void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Each test gets a folder of its own. Play runs the game there and loads the state it leaves into
// dump, which At, Component and Find then search. The pointers they return lead into dump, so the
// next Play makes them invalid: look objects up again after each run.
class RecipeTest : public ::testing::Test {
protected:
  void SetUp() override { dir = testing_support::FreshTempDir("uc-recipe-"); }
  void TearDown() override { fs::remove_all(dir); }

  // The game, headless on a data folder of this test's own, leaving its state in `dump`.
  ProcessResult Play(std::vector<std::string> args, const std::string& script = "") {
    const fs::path dumpFile = dir / "dump.json";
    // The fixed seed makes runs repeatable. The data folder is the same for each Play of a test,
    // so what one run stores, such as a bought weapon, is there for the next one.
    args.insert(args.end(), {"--headless", "--seed", "5", "--data-dir", (dir / "data").string(), "--dump-state",
                             dumpFile.string()});
    // Without a script the option is left out altogether, since the game rejects an empty file
    // name.
    if (!script.empty()) {
      WriteFile(dir / "inputs.txt", script);
      args.insert(args.end(), {"--inputs", (dir / "inputs.txt").string()});
    }
    ProcessResult run = RunProcess(kGame, args, {"DISPLAY=", "WAYLAND_DISPLAY="});
    std::ifstream in(dumpFile);
    // With exceptions switched off, a missing or broken dump becomes a discarded value instead of
    // a throw. The file of an earlier Play may also still be there, so tests assert the exit code
    // before they look into dump.
    dump = json::parse(in, nullptr, false);
    return run;
  }
  // The object at a path of names, its first part found anywhere in the dump (depth first).
  const json* At(const std::string& path) const {
    // Without a slash this is npos: the whole path is then the first name, and the loop below does
    // not run.
    const size_t slash = path.find('/');
    const json* object = Find(dump["objects"], path.substr(0, slash));
    // For "Player/MainCamera/Revolver" Find looks up "Player"; the slashes at 6 and 17 then cut
    // out "MainCamera", and the last round takes "Revolver" and sets from to npos, which ends the
    // loop.
    for (size_t from = slash; object && from != std::string::npos;) {
      const size_t next = path.find('/', from + 1);
      const std::string name = path.substr(from + 1, next == std::string::npos ? std::string::npos : next - from - 1);
      const json* child = nullptr;
      // After the first name only direct children count, and the first of equal names wins. When
      // none fits, object becomes null, the loop stops and the caller gets nullptr.
      for (const json& c : (*object)["children"]) {
        if (c["name"] == name) {
          child = &c;
          break;
        }
      }
      object = child;
      from = next;
    }
    return object;
  }
  // Gives the first component of that type, or nullptr when either the object or the component is
  // missing. Tests assert the pointer before using it.
  const json* Component(const std::string& path, const std::string& type) const {
    const json* object = At(path);
    if (!object) return nullptr;
    for (const json& c : (*object)["components"]) {
      if (c["type"] == type) return &c;
    }
    return nullptr;
  }
  // An object is compared before its children, and its whole subtree before its next sibling. With
  // equal names the first in that order wins, even if a later one lies nearer the root.
  static const json* Find(const json& objects, const std::string& name) {
    for (const json& o : objects) {
      if (o["name"] == name) return &o;
      if (const json* below = Find(o["children"], name)) return below;
    }
    return nullptr;
  }

  fs::path dir;
  // Holds the state of the latest Play only.
  json dump;
};

// "Add a weapon": a bolt caster takes the Revolver's place. Its files stand at the paths of the
// Revolver's own, so the player, the tables, the shop page and the pickup all name it already.
void WriteBoltCasterMod(const fs::path& mod) {
  auto write = [&](const std::string& file, const std::string& text) { WriteFile(mod / file, text); };
  // The file path and the name "Revolver" must stay as they are, for they are what ties the new
  // weapon to the existing references. The muzzle flash is given as a path to the child of that
  // name further down, so the two have to be renamed together.
  write("templates/player/weapons/revolver.json", R"({
  "name": "Revolver",
  "position": [0.2, -0.15, 0.42],
  "components": [
    {"type": "Weapon", "positionOffset": [0.2, -0.15, 0.42]},
    {
      "type": "WeaponShooter",
      "firingRate": 0.9,
      "tapFiringRate": 0.6,
      "projectileTemplate": {"template": "projectiles/caster_bolt"},
      "projectileCount": 1,
      "muzzleFlash": "./RevolverMuzzleFlash",
      "fireSound": "weapons/revolver_shot"
    },
    {"type": "WeaponReloader", "reloadDuration": 1.8, "reloadSound": "weapons/reload_click"},
    {"type": "UltraSpeedModifier"},
    {"type": "MuzzleFlashFix"}
  ],
  "children": [
    {
      "name": "Model",
      "children": [
        {"name": "Stock", "scale": [0.04, 0.04, 0.3],
         "components": [{"type": "MeshFilter", "primitive": "box"}, {"type": "MeshRenderer", "material": "weapons/wood", "castShadows": false}]},
        {"name": "Limbs", "position": [0, 0, 0.14], "scale": [0.32, 0.02, 0.02],
         "components": [{"type": "MeshFilter", "primitive": "box"}, {"type": "MeshRenderer", "material": "weapons/steel", "castShadows": false}]}
      ]
    },
    {"name": "RevolverTransform", "position": [0, 0, 0.16]},
    {
      "name": "RevolverMuzzleFlash",
      "position": [0, 0, 0.16],
      "active": false,
      "scale": [0.05, 0.05, 0.05],
      "components": [
        {"type": "MuzzleFlash"},
        {"type": "MeshFilter", "primitive": "sphere"},
        {"type": "MeshRenderer", "material": "weapons/muzzle_flash", "castShadows": false}
      ]
    }
  ]
})");
  // The damage of 55 is what the test later looks for as "Damage 55" on the shop page.
  write("templates/projectiles/caster_bolt.json",
        R"({"name": "CasterBolt", "components": [{"type": "EffectBullet", "damage": 55, "range": 80, "force": 4}]})");
  // The capacity of 5 comes back twice in the test: as "Rounds 5" in the shop, and as the full
  // bank that firing must reduce. Its unit type is the item written next.
  write("items/Revolver.json", R"({"type": "UnitBankType", "capacity": 5, "unitType": "CasterBolts"})");
  write("items/CasterBolts.json", R"({"type": "UnitType"})");
  write("pictures/weapons/revolver.json", R"({
  "type": "Texture", "width": 192, "height": 96, "recipe": "Solid", "colorA": [0, 0, 0, 0],
  "shapes": [
    {"kind": "Rect", "min": [0.1, 0.45], "max": [0.9, 0.55], "color": [0.6, 0.36, 0.18, 1]},
    {"kind": "Rect", "min": [0.7, 0.1], "max": [0.75, 0.9], "color": [0.66, 0.68, 0.72, 1]}
  ]
})");
}

// Three steps build on each other: the validator accepts the mod, a first game buys the weapon,
// and a second game on the same data folder starts with it. Both games are given the mod.
TEST_F(RecipeTest, ANewWeaponInAModIsSoldInTheShopAndArmsTheNextRun) {
  const fs::path mod = dir / "bolt_caster";
  WriteBoltCasterMod(mod);
  const ProcessResult check = RunProcess(kValidator, {"--mod", mod.string()});
  ASSERT_EQ(check.exitCode, 0) << check.output;
  EXPECT_NE(check.out.find("content OK"), std::string::npos) << check.out;
  // The output of both streams is searched, because a warning need not change the exit code or the
  // "content OK" line.
  EXPECT_EQ(check.output.find("warning"), std::string::npos) << check.output;

  // A stored game with the orbs to pay, then content/README.md's clicks through the hub: past the
  // upgrade shop, three pages on to the Revolver's, buy it into the fifth slot.
  {
    // The braces end the store's lifetime before the game, a separate process, opens the same
    // file.
    auto stored = engine::SettingsStore::Open(dir / "data" / "settings.db");
    stored->SetInt("GameLaunchedFirstTime", 1);
    stored->SetInt("TotalOrbsGathered", 500);
    // Stops here if the orbs were not stored, as the purchase below depends on them.
    ASSERT_TRUE(stored->Commit());
  }
  const ProcessResult shop = Play({"--frames", "260", "--mod", mod.string()},
                                  "5 click MainMenu/PolicyMenu/Accept\n"
                                  "10 click MainMenu/ButtonGroup/CONTINUE\n"
                                  "150 click UpgradeShop/MainUpgradeShop/Done\n"
                                  "180 click WeaponShop/WeaponMenu/Next\n"
                                  "181 click WeaponShop/WeaponMenu/Next\n"
                                  "182 click WeaponShop/WeaponMenu/Next\n"
                                  "190 click WeaponShop/WeaponMenu/Main\n"
                                  "200 click WeaponShop/BuyConfirmation/Yes\n"
                                  "210 click WeaponShop/EquipMenu/Slot5\n");
  ASSERT_EQ(shop.exitCode, 0) << shop.output;
  // The exit code is checked on its own above; this looks for complaints about single clicks,
  // which would otherwise show up only as a puzzling failure further down.
  EXPECT_EQ(shop.err.find("click"), std::string::npos) << "every click reached its button: " << shop.err;
  const json* description = Component("WeaponShop/WeaponMenu/Details/Description", "Text");
  ASSERT_NE(description, nullptr);
  // Copies the text out of dump, so it does not depend on the pointer.
  const std::string text = (*description)["text"];
  EXPECT_NE(text.find("Damage 55"), std::string::npos) << "the page states the new weapon's bolt: " << text;
  EXPECT_NE(text.find("Rounds 5"), std::string::npos) << "and its bank: " << text;
  {
    // Opened anew to read what the finished game left on disk. The fallback of -1 keeps a missing
    // key apart from a stored 0.
    auto stored = engine::SettingsStore::Open(dir / "data" / "settings.db");
    EXPECT_EQ(stored->GetInt("Revolver", -1), 1) << "bought under its kind's name";
    // Stored slots count from zero: the button clicked was Slot5, the key is Weapon4.
    EXPECT_EQ(stored->GetInt("Weapon4", -1), 3) << "and put in the loadout's last slot";
  }

  // The next run starts armed with it, and it fires its own bolts.
  const ProcessResult floor = Play({"--frames", "150", "--scene", "Floor", "--mod", mod.string()},
                                   "60 press Attack\n"
                                   "140 release Attack\n");
  ASSERT_EQ(floor.exitCode, 0) << floor.output;
  // Searches the dump of the second game; the description pointer from the shop run is no longer
  // valid.
  const json* inHand = At("Player/MainCamera/Revolver");
  ASSERT_NE(inHand, nullptr);
  EXPECT_TRUE((*inHand)["active"].get<bool>()) << "the weapon of the last slot is in hand";
  EXPECT_NE(At("Player/MainCamera/Revolver/Model/Limbs"), nullptr) << "with the new weapon's model";
  const json* inventory = Component("Player", "Inventory");
  ASSERT_NE(inventory, nullptr);
  // Stays -1 when the inventory has no Revolver entry, so the lower bound below fails in that case
  // instead of passing as an empty bank.
  int bolts = -1;
  for (const json& item : (*inventory)["items"]) {
    if (item["itemType"] == "Revolver") bolts = item["count"];
  }
  EXPECT_GE(bolts, 0) << "armed with the weapon's bank";
  // A count of 5 would mean that no shot was fired; 0 to 4 pass, so the test does not depend on
  // the exact firing rate.
  EXPECT_LT(bolts, 5) << "holding fire spends bolts of the bank of 5";
}

// "Add a room": an ossuary on the small room's base, with its props and its own fight.
const char* const kOssuary = R"({
  "template": "rooms/small_room",
  "name": "Ossuary",
  "children": [
    {"name": "BonePileWest", "layer": "Ground", "position": [-3.5, 0.4, 0], "scale": [1.2, 0.8, 2.4],
     "components": [{"type": "MeshFilter", "primitive": "box"}, {"type": "MeshRenderer", "material": "bone"}, {"type": "BoxCollider"}]},
    {"name": "BonePileEast", "layer": "Ground", "position": [3.5, 0.4, 0], "scale": [1.2, 0.8, 2.4],
     "components": [{"type": "MeshFilter", "primitive": "box"}, {"type": "MeshRenderer", "material": "bone"}, {"type": "BoxCollider"}]}
  ],
  "overrides": {
    "Encounter": {
      "Area": {
        "minimumWaves": 1,
        "maximumWaves": 3,
        "enemyGroupsForSpawn": [
          {
            "enemies": [{"enemy": {"template": "enemies/ghoul"}, "weight": 2}, {"enemy": {"template": "enemies/imp"}, "weight": 1}],
            "spawnPoints": ["../SpawnPoints/NorthWest", "../SpawnPoints/NorthEast", "../SpawnPoints/SouthWest", "../SpawnPoints/SouthEast"],
            "minimumEnemiesToSpawn": 1,
            "maximumEnemiesToSpawn": 3
          }
        ]
      }
    }
  }
})";

// "Add a floor": a floor of crypts, shrines and the ossuary, standing for "Floor 2".
const char* const kCatacombs = R"({
  "objects": [
    {"template": "flow/game_manager"},
    {
      "name": "Rooms",
      "children": [
        {"template": "rooms/starting_room", "name": "StartingRoom", "position": [0, 0, 0]},
        {"template": "rooms/ossuary", "name": "Ossuary", "position": [24, 0, 0]},
        {"template": "rooms/crypt", "name": "Crypt", "position": [48, 0, 0]},
        {"template": "rooms/small_crypt", "name": "SmallCrypt", "position": [72, 0, 0]},
        {"template": "rooms/shrine", "name": "Shrine", "position": [0, 0, 24]},
        {"template": "rooms/small_shrine", "name": "SmallShrine", "position": [24, 0, 24]},
        {"template": "rooms/small_hall", "name": "SmallHall", "position": [48, 0, 24]}
      ]
    },
    {
      "name": "FinalRooms",
      "children": [
        {"template": "rooms/final_crypt", "name": "Final1", "position": [72, 0, 24]},
        {"template": "rooms/final_hall", "name": "Final2", "position": [0, 0, 48]}
      ]
    },
    {"template": "flow/portal_normal", "position": [0, 0, -100]},
    {"template": "player/player", "position": [0, 1, -3]},
    {"template": "ui/touch_rig"},
    {"template": "ui/hud"},
    {"template": "ui/dungeon_map"},
    {"template": "ui/floor_announcement"}
  ]
})";

// Works on a full copy of the content, because the recipe edits project.json itself. The validator
// and the game are both pointed at that copy.
TEST_F(RecipeTest, ANewRoomOnANewFloorIsCheckedAndLaidOutByASeededFloor) {
  const fs::path content = dir / "content";
  fs::copy(UC_CONTENT_DIR, content, fs::copy_options::recursive);
  WriteFile(content / "templates/rooms/ossuary.json", kOssuary);
  // The scene names "rooms/ossuary", which resolves to the template file written just before.
  WriteFile(content / "scenes/catacombs.json", kCatacombs);
  json project;
  {
    // The inner block closes the file before it is written again below. A failed parse gives a
    // discarded value, which the is_object check stops before anything is assigned to it.
    std::ifstream in(content / "project.json");
    project = json::parse(in, nullptr, false);
  }
  ASSERT_TRUE(project.is_object());
  // Points the existing scene name at the new file and leaves the other scenes alone, so the game
  // can be started on it by the name "Floor 2".
  project["scenes"]["Floor 2"] = "scenes/catacombs.json";
  WriteFile(content / "project.json", project.dump(2));

  const ProcessResult check = RunProcess(kValidator, {"--content", content.string()});
  ASSERT_EQ(check.exitCode, 0) << check.output;
  EXPECT_NE(check.out.find("content OK"), std::string::npos) << check.out;
  EXPECT_EQ(check.output.find("warning"), std::string::npos) << "the floor keeps every rule of a floor\n" << check.output;

  const ProcessResult run = Play({"--frames", "5", "--scene", "Floor 2", "--content", content.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The first argument is the object's name and the second the component's type; here they happen
  // to be equal.
  const json* manager = Component("GameManager", "GameManager");
  ASSERT_NE(manager, nullptr);
  std::set<std::string> laidOut;
  // A set is enough, since the checks ask only which rooms occur, not where or how often.
  for (const json& placement : (*manager)["dungeonLayout"]) laidOut.insert(placement["room"].get<std::string>());
  // Whether the ossuary is drawn depends on the seed that Play fixes. A change to the seed, the
  // room list or the layout code can therefore fail this line although the recipe still works.
  EXPECT_TRUE(laidOut.count("Rooms/Ossuary")) << "the seeded floor uses the new room";
  std::set<std::string> floorsRooms;
  const json floor = json::parse(kCatacombs);
  for (const json& root : floor["objects"]) {
    // Objects that are only template references, such as the HUD, have no children here, so the
    // empty default skips them. They have no name either, which is why the root's name is read
    // only inside this loop.
    for (const json& room : root.value("children", json::array())) {
      // Builds names in the form the layout uses, for example "Rooms/Ossuary" or
      // "FinalRooms/Final1".
      floorsRooms.insert(root["name"].get<std::string>() + "/" + room["name"].get<std::string>());
    }
  }
  // The reverse check: a laid-out room that is missing from the new scene would show that the game
  // had loaded some other floor under this name.
  for (const std::string& room : laidOut) EXPECT_TRUE(floorsRooms.count(room)) << room << " is not a room of the new floor";
}

}  // namespace
