// The bytes are a template, placed twice by the first scene over a copy of the game's own
// content, then cloned once more at run time while the world runs a few frames.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/content/content_library.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path content = [] {
    fuzz::RegisterTypes();
    const std::filesystem::path folder = fuzz::ScratchFolder("template") / "content";
    fuzz::CopyGameContent(folder);
    std::ofstream(folder / "scenes" / "spawn_room.json")
        << R"({"objects": [{"template": "fuzzed"}, {"template": "fuzzed", "name": "Second", "position": [3, 0, 0]}]})";
    return folder;
  }();
  fuzz::WriteInput(content / "templates" / "fuzzed.json", data, size);

  std::vector<engine::ContentError> errors;
  auto library = engine::ContentLibrary::Open(content, errors);
  if (!library) return 0;
  engine::WorldOptions options;
  options.seed = 1;
  options.scenes = library.get();
  options.project = library->project();
  engine::World world(std::move(options));
  world.LoadSceneNow("SpawnRoom");
  world.RunFrame(16'666'667);
  if (engine::GameObject* original = library->GetTemplate("fuzzed", errors)) world.Instantiate(*original);
  for (int frame = 0; frame < 2; ++frame) world.RunFrame(16'666'667);
  return 0;
}
