// The bytes are the game's first scene, loaded over a copy of the game's own content (so it may
// place its templates and name its assets) into a world that then runs a few frames. Broken
// content must be reported, never crash, hang or exhaust memory; a scene that loads with errors
// must still run.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path content = [] {
    fuzz::RegisterTypes();
    const std::filesystem::path folder = fuzz::ScratchFolder("scene") / "content";
    fuzz::CopyGameContent(folder);
    return folder;
  }();
  fuzz::WriteInput(content / "scenes" / "spawn_room.json", data, size);

  std::vector<engine::ContentError> errors;
  auto library = engine::ContentLibrary::Open(content, errors);
  if (!library) return 0;
  engine::WorldOptions options;
  options.seed = 1;
  options.scenes = library.get();
  options.project = library->project();
  engine::World world(std::move(options));
  world.LoadSceneNow("SpawnRoom");
  for (int frame = 0; frame < 3; ++frame) world.RunFrame(16'666'667);
  return 0;
}
