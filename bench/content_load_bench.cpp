// Content loading at scale: a scene of many root objects, each with a behaviour pointing at the
// one before it, opened, loaded into a world and torn down again, which should grow with the size
// of the scene and not its square (the reported complexity says which); and the "did you mean"
// hint for an unknown name of growing length.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/content_library.h"
#include "engine/content/suggestion.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/register_engine_types.h"
#include "game/register_game_types.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// A content folder holding one scene of `count` root objects; removed with the value.
class SceneOfRoots {
public:
  explicit SceneOfRoots(int count) {
    std::string pattern = (fs::temp_directory_path() / "uc_bench_XXXXXX").string();
    root_ = fs::path(mkdtemp(pattern.data())) / "content";
    fs::create_directories(root_ / "scenes");
    std::ofstream(root_ / "project.json") << R"({"scenes": {"SpawnRoom": "scenes/big.json"}})";
    std::ofstream scene(root_ / "scenes" / "big.json");
    scene << "{\"objects\": [\n";
    for (int i = 0; i < count; ++i) {
      // Terse, so 100,000 of them fit the 8 MiB a content file may have.
      scene << (i ? ",\n" : "") << "{\"name\":\"T" << i << "\",\"components\":[{\"type\":\"Rotate\",\"Target\":\"T"
            << (i > 0 ? i - 1 : 0) << "\"}]}";
    }
    scene << "\n]}\n";
  }
  ~SceneOfRoots() {
    std::error_code ec;
    fs::remove_all(root_.parent_path(), ec);
  }
  const fs::path& root() const { return root_; }

private:
  fs::path root_;
};

void RegisterTypes() {
  RegisterEngineTypes(TypeRegistry::Global());
  game::RegisterGameTypes(TypeRegistry::Global());
}

void BM_LoadSceneOfRootObjects(benchmark::State& state) {
  RegisterTypes();
  const int count = static_cast<int>(state.range(0));
  SceneOfRoots content(count);
  for (auto _ : state) {
    std::vector<ContentError> errors;
    // Opening reads project.json only; the scene file is read and parsed by the load.
    auto library = ContentLibrary::Open(content.root(), errors);
    WorldOptions options;
    options.seed = 1;
    options.scenes = library.get();
    options.project = library->project();
    World world(std::move(options));
    if (!world.LoadSceneNow("SpawnRoom") || world.objectCount() != static_cast<size_t>(count)) {
      state.SkipWithError("the scene did not load whole");
      break;
    }
  }  // the world is torn down inside the timing: teardown is part of the cost
  state.SetComplexityN(count);
  state.counters["objects"] = count;
}
BENCHMARK(BM_LoadSceneOfRootObjects)->Arg(25'000)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_SuggestionForAnUnknownName(benchmark::State& state) {
  RegisterTypes();
  const std::vector<std::string> names = TypeRegistry::Global().ComponentNames();
  const std::string word(static_cast<size_t>(state.range(0)), 'q');
  for (auto _ : state) benchmark::DoNotOptimize(ClosestName(word, names));
}
// Up to 128 letters a name is compared; beyond, it is no typo of a declared name and costs nothing.
BENCHMARK(BM_SuggestionForAnUnknownName)->Arg(8)->Arg(32)->Arg(128)->Arg(7'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace
