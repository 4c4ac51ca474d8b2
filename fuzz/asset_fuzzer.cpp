// The bytes are a data asset of whatever type they name, checked as the validator and the game
// check every asset: its fields loaded, then its own checks and derived data (OnEnable).

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/content/content_library.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path content = [] {
    fuzz::RegisterTypes();
    const std::filesystem::path folder = fuzz::ScratchFolder("asset") / "content";
    std::filesystem::create_directories(folder / "scenes");
    std::filesystem::create_directories(folder / "data");
    std::ofstream(folder / "project.json") << R"({"scenes": {"SpawnRoom": "scenes/empty.json"}})";
    std::ofstream(folder / "scenes" / "empty.json") << R"({"objects": []})";
    return folder;
  }();
  fuzz::WriteInput(content / "data" / "fuzzed.json", data, size);

  std::vector<engine::ContentError> errors;
  auto library = engine::ContentLibrary::Open(content, errors);
  if (library) library->ValidateAll();
  return 0;
}
