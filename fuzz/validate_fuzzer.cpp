// The bytes are a template in a small content folder (the game's layers and tags, two of its
// animation controllers with their clips, and its props' templates, whose materials are missing),
// placed twice by its only scene; the whole check the validator and the game run is made over it, suggestions of
// nearest names included. The folder is kept small because every run checks all of it.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <vector>

#include "app/content_check.h"
#include "engine/content/content_library.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path content = [] {
    fuzz::RegisterTypes();
    const std::filesystem::path folder = fuzz::ScratchFolder("validate") / "content";
    // One enemy's controller (built on the shared one) and clips and the chamber's, so a fuzzed
    // animator has events to call and parts to move; the whole animation folder would take most of
    // each run.
    fuzz::CopyGameContent(folder, {"templates/props", "animation/enemies/enemy.json", "animation/enemies/imp.json",
                                   "animation/enemies/idle.json", "animation/enemies/run_heavy.json",
                                   "animation/enemies/run_quick.json", "animation/enemies/die.json",
                                   "animation/enemies/hit.json", "animation/enemies/melee_heavy.json",
                                   "animation/enemies/melee_quick.json", "animation/enemies/ranged_cast.json",
                                   "animation/enemies/imp_ranged.json", "animation/enemies/leap.json",
                                   "animation/resurrection_chamber.json", "animation/chamber_rise.json",
                                   "animation/chamber_open.json"});
    // The game's layers and tags, and one scene: the floor scenes are the scene fuzzer's.
    std::ofstream(folder / "project.json")
        << R"({"layers": {"8": "Ground", "9": "Enemy", "10": "Player", "11": "Pickup", "12": "Projectile", "13": "Debris",)"
        << R"( "14": "PlayerTrigger"}, "tags": ["Enemy", "Pickup"], "firstScene": "SpawnRoom",)"
        << R"( "scenes": {"SpawnRoom": "scenes/spawn_room.json"}})";
    std::filesystem::create_directories(folder / "scenes");
    std::ofstream(folder / "scenes" / "spawn_room.json")
        << R"({"objects": [{"template": "fuzzed"}, {"name": "Hall", "children": [{"template": "fuzzed", "name": "Second"}]}]})";
    return folder;
  }();
  fuzz::WriteInput(content / "templates" / "fuzzed.json", data, size);

  std::vector<engine::ContentError> errors;
  auto library = engine::ContentLibrary::Open(content, errors);
  if (!library) return 0;
  const app::ContentCheck check = app::CheckContent(*library);
  for (const engine::ContentError& e : check.errors) (void)e.ToString();
  for (const engine::ContentError& w : check.warnings) (void)app::WarningLine(w);
  return 0;
}
