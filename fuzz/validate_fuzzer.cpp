// The bytes are a template in a small content folder (the game's project settings, animation
// controllers and clips, materials and a few of its templates), placed by its only scene; the whole
// check the validator and the game run is made over it, suggestions of nearest names included.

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
    fuzz::CopyGameContent(folder, {"project.json", "animation", "materials", "templates/fx", "templates/props"});
    std::filesystem::create_directories(folder / "scenes");
    std::ofstream(folder / "scenes" / "spawn_room.json")
        << R"({"objects": [{"template": "fuzzed"}, {"name": "Hall", "children": [{"template": "fuzzed", "name": "Second"}]}]})";
    return folder;
  }();
  fuzz::WriteInput(content / "templates" / "fuzzed.json", data, size);

  std::vector<engine::ContentError> errors;
  auto library = engine::ContentLibrary::Open(content, errors);
  if (!library) return 0;
  errors = app::CheckContent(*library);
  for (const engine::ContentError& e : errors) (void)e.ToString();
  return 0;
}
