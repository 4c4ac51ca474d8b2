/*
 * Breaks a copy of the shipped content in one way at a time and checks that the problem is
 * reported twice: by the validator as an error, and by the game as a warning while it still plays
 * the floor. A table of cases drives one loop, which makes a new copy, applies the case's edit,
 * runs the validator and then, unless the case says otherwise, the game. Both programs must use
 * the same wording, so one expected text serves both checks.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "run_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ProcessResult;
using testing_support::RunProcess;

const std::string kValidator = UC_BINARY_DIR "/app/undercroft-validate";
const std::string kGame = UC_BINARY_DIR "/app/undercroft";

// Malformed JSON throws here, which fails the test at once instead of editing half a scene.
json Read(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

// Creates the parent directories first, so a case can also add a file in a place of its own. The
// stream closes before the function returns, so the next program reads the whole file.
void Write(const fs::path& file, const json& value) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << value.dump(2);
}

// Finds a direct child of a top-level object and returns a reference into the scene, so the
// caller's edit lands in the JSON it later writes back. When nothing matches, the test is marked
// as failed and a static null value is returned, so there is still something to refer to.
json& Child(json& scene, const std::string& root, const std::string& name) {
  for (json& object : scene["objects"]) {
    if (object.value("name", "") != root) continue;
    for (json& child : object["children"]) {
      if (child.value("name", "") == name) return child;
    }
  }
  ADD_FAILURE() << "no " << root << "/" << name;
  static json none;
  return none;
}

// A copy of the shipped content broken in one way: the validator names the problem with file and
// object path before the game runs, and the game builds the floor anyway and plays it.
TEST(FloorCheck, BrokenFloorsAreNamedBeforeTheGameRunsAndStillPlay) {
  struct Case {
    const char* what;
    const char* scene;  // the floor scene the game is started in
    std::function<void(const fs::path& content)> breakIt;
    const char* expected;
    bool plays = true;  // a broken asset is the loader's error, and the game refuses the content
  };
  // The expected texts start at "content/", the name of the copied directory, and lead to the
  // object or field at fault.
  const Case cases[] = {
      {"no starting room", "Floor",
       [](const fs::path& c) {
         json scene = Read(c / "scenes/floor.json");
         for (json& object : scene["objects"]) {
           // Removes the first child of Rooms; the expected message confirms that it was the
           // starting room.
           if (object.value("name", "") == "Rooms") object["children"].erase(0);
         }
         Write(c / "scenes/floor.json", scene);
       },
       "content/scenes/floor.json: Rooms: no room is named \"StartingRoom\""},
      {"too few rooms for the path", "Floor 2",
       [](const fs::path& c) {
         json scene = Read(c / "scenes/floor_2.json");
         for (json& object : scene["objects"]) {
           if (object.value("name", "") != "Rooms") continue;
           json& rooms = object["children"];
           rooms.erase(rooms.begin() + 3, rooms.end());
         }
         Write(c / "scenes/floor_2.json", scene);
       },
       "content/scenes/floor_2.json: Rooms: too few rooms for the path: an ordinary floor draws its main path from 4 rooms, "
       "but a main path may take 6"},
      {"a room missing a door side", "Floor",
       [](const fs::path& c) {
         json scene = Read(c / "scenes/floor.json");
         // The door object stays in place but now claims the left side, so nothing in the room
         // answers for the right.
         Child(scene, "Rooms", "Shrine")["overrides"]["RightSide/Door"]["SlidingDoor"]["doorPosition"] = "Left";
         Write(c / "scenes/floor.json", scene);
       },
       "content/scenes/floor.json: Rooms/Shrine: no door on the Right side"},
      {"a room without its encounter", "Floor",
       [](const fs::path& c) {
         json scene = Read(c / "scenes/floor.json");
         // The encounter is switched off, not deleted: an inactive one counts as missing.
         Child(scene, "Rooms", "Crypt1")["overrides"]["Encounter"]["active"] = false;
         Write(c / "scenes/floor.json", scene);
       },
       "content/scenes/floor.json: Rooms/Crypt1: the room has no encounter (Area)"},
      {"no portal", "Floor 2",
       [](const fs::path& c) {
         json scene = Read(c / "scenes/floor_2.json");
         json& objects = scene["objects"];
         for (size_t i = 0; i < objects.size(); ++i) {
           if (objects[i].value("template", "") == "flow/portal_normal") objects.erase(i);
         }
         Write(c / "scenes/floor_2.json", scene);
       },
       "content/scenes/floor_2.json: PortalNormal: an ordinary floor needs the portal \"PortalNormal\""},
      {"an empty enemy set", "Floor",
       [](const fs::path& c) {
         json scene = Read(c / "scenes/floor.json");
         // The encounter stays active here and just its list is emptied, which is a different
         // problem from a room without one.
         Child(scene, "Rooms", "SmallHall")["overrides"]["Encounter"]["Area"]["enemyGroupsForSpawn"] = json::array();
         Write(c / "scenes/floor.json", scene);
       },
       "content/scenes/floor.json: Rooms/SmallHall/Encounter/Area.enemyGroupsForSpawn: an empty enemy set"},
      {"an empty enemy set asset", "Floor",
       [](const fs::path& c) { Write(c / "data/enemies/zz_none.json", json{{"type", "EnemySet"}, {"enemySet", json::array()}}); },
       "content/data/enemies/zz_none.json: enemySet: the set names no enemy", false},
  };
  const fs::path base = testing_support::FreshTempDir("uc_floor_check_");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting again from a whole copy keeps the cases from adding up, which the single-error
    // check below depends on. It also clears the data directory of the previous case.
    fs::remove_all(base);
    fs::create_directories(base);
    fs::copy(UC_CONTENT_DIR, base / "content", fs::copy_options::recursive);
    c.breakIt(base / "content");

    ProcessResult check = RunProcess(kValidator, {"--content", (base / "content").string()});
    EXPECT_EQ(check.exitCode, 1) << check.output;
    EXPECT_NE(check.output.find(c.expected), std::string::npos) << check.output;
    // The exact count catches an edit that causes a second complaint as well as the intended one.
    EXPECT_NE(check.output.find("content has 1 error"), std::string::npos) << "only the one problem is named: " << check.output;

    // The asset case ends here, since the game does not play content whose assets fail to load.
    if (!c.plays) continue;
    // Starting directly in the broken scene avoids the way through the hub, and the fixed seed
    // makes a failure repeatable.
    ProcessResult play = RunProcess(kGame, {"--headless", "--content", (base / "content").string(), "--scene", c.scene,
                                            "--frames", "240", "--seed", "5", "--data-dir", (base / "data").string()},
                                    {"DISPLAY=", "WAYLAND_DISPLAY="});
    EXPECT_EQ(play.exitCode, 0) << play.output;
    EXPECT_NE(play.output.find("ran 240 frames"), std::string::npos) << play.output;
    // Joining the prefix to the expected text checks that the game reports the same problem, word
    // for word, as a warning on its error output.
    EXPECT_NE(play.err.find(std::string("undercroft: warning: ") + c.expected), std::string::npos)
        << "the game says what the floor leaves out: " << play.err;
  }
  fs::remove_all(base);
}

}  // namespace
