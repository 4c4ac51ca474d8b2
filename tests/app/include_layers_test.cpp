#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "run_process.h"

namespace {

namespace fs = std::filesystem;

// The layers and what each may include, as design.md draws them: arrows point down only
// (app -> render -> game -> framework, rig, services -> engine), and the three in the middle stand
// side by side without seeing each other.
const std::map<std::string, std::set<std::string>>& AllowedLayers() {
  static const std::map<std::string, std::set<std::string>> allowed = {
      {"engine", {"engine"}},
      {"services", {"services", "engine"}},
      {"rig", {"rig", "engine"}},
      {"framework", {"framework", "engine"}},
      {"game", {"game", "framework", "rig", "services", "engine"}},
      {"render", {"render", "game", "framework", "rig", "services", "engine"}},
      {"app", {"app", "render", "game", "framework", "rig", "services", "engine"}},
  };
  return allowed;
}

// The engine's lowest room: objects, fields, maths, random numbers, routines and stored settings.
// It knows nothing of the subsystems built on it (physics, animation, UI, ...), which register
// their own types from a level above.
const std::set<std::string> kEngineFoundation = {"core", "reflect", "math", "random", "routines", "settings"};

// Libraries of the machine that only one layer may name: the window, input and drawing belong to
// render, the physics, navigation, sound mixing and database to the engine.
struct LibraryRule {
  std::vector<std::string> prefixes;
  std::string layer;
  std::string what;
};
const std::vector<LibraryRule>& LibraryRules() {
  static const std::vector<LibraryRule> rules = {
      {{"SDL", "epoxy/", "GL/", "GLES"}, "render", "SDL and OpenGL"},
      {{"btBullet", "BulletCollision/", "BulletDynamics/", "LinearMath/", "bullet/", "recastnavigation/", "sqlite3", "AL/"},
       "engine",
       "Bullet, Recast/Detour, SQLite and OpenAL"},
  };
  return rules;
}

std::string Joined(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

// The file named by an #include line, with its delimiter ('"' or '<'), or an empty name.
std::pair<char, std::string> IncludedBy(const std::string& line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return {0, ""};
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {0, ""};
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) return {0, ""};
  const char close = line[i] == '"' ? '"' : '>';
  const size_t end = line.find(close, i + 1);
  if (end == std::string::npos) return {0, ""};
  return {line[i], line.substr(i + 1, end - i - 1)};
}

// Every #include of the layers' sources under `root` that goes where its layer may not, as
// "game/flow/portal.cpp:3: includes "render/window/window.h": game may include only ...".
std::vector<std::string> IncludeViolations(const fs::path& root) {
  std::vector<std::string> found;
  for (const auto& [layer, allowed] : AllowedLayers()) {
    std::error_code ec;
    if (!fs::is_directory(root / layer, ec)) continue;
    for (fs::recursive_directory_iterator it(root / layer, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path& path = it->path();
      if (path.extension() != ".h" && path.extension() != ".cpp") continue;
      const std::string relative = path.lexically_relative(root).generic_string();
      // The engine subsystem a file lies in ("core" for engine/core/world.h); none at its top.
      const size_t second = relative.find('/', layer.size() + 1);
      const std::string subsystem =
          layer == "engine" && second != std::string::npos ? relative.substr(layer.size() + 1, second - layer.size() - 1) : "";
      std::ifstream in(path);
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        const auto [delimiter, included] = IncludedBy(line);
        if (included.empty()) continue;
        const std::string where = relative + ":" + std::to_string(number) + ": includes " + line.substr(line.find(delimiter));
        if (delimiter == '<') {
          for (const LibraryRule& rule : LibraryRules()) {
            const bool named = std::any_of(rule.prefixes.begin(), rule.prefixes.end(),
                                           [&](const std::string& p) { return included.starts_with(p); });
            if (named && layer != rule.layer) found.push_back(where + ": only " + rule.layer + " may use " + rule.what);
          }
          continue;
        }
        const std::string target = included.substr(0, included.find('/'));
        if (!AllowedLayers().count(target)) continue;  // a file beside it, or a header of the tests
        if (!allowed.count(target)) {
          found.push_back(where + ": " + layer + " may include only " + Joined(allowed));
          continue;
        }
        if (kEngineFoundation.count(subsystem) && target == "engine") {
          const size_t slash = included.find('/', 7);
          const std::string reached = slash == std::string::npos ? "" : included.substr(7, slash - 7);
          if (!kEngineFoundation.count(reached)) {
            found.push_back(where + ": the engine's foundation (" + Joined(kEngineFoundation) +
                            ") includes nothing of the subsystems above it");
          }
        }
      }
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

TEST(IncludeLayers, EverySourceIncludesOnlyWhatItsLayerMay) {
  const std::vector<std::string> found = IncludeViolations(UC_SOURCE_DIR);
  EXPECT_TRUE(found.empty()) << Lines(found);
}

// A copy of the sources with one include planted that the layers forbid: the scan names the file,
// the line and the rule.
TEST(IncludeLayers, APlantedIncludeAgainstTheLayersIsNamed) {
  const fs::path copy = testing_support::FreshTempDir("uc_include_layers_");
  ASSERT_FALSE(copy.empty());
  for (const auto& [layer, allowed] : AllowedLayers()) {
    fs::copy(fs::path(UC_SOURCE_DIR) / layer, copy / layer, fs::copy_options::recursive);
  }
  ASSERT_TRUE(IncludeViolations(copy).empty()) << "the copy starts clean";

  struct Plant {
    const char* what;
    const char* file;
    const char* include;
    const char* said;
  };
  const Plant plants[] = {
      {"the engine reaching up to the game", "engine/core/world.cpp", "#include \"game/flow/game_manager.h\"",
       ": engine may include only engine"},
      {"the framework reaching sideways to the rig", "framework/timer.cpp", "#include \"rig/controls.h\"",
       ": framework may include only engine, framework"},
      {"the game reaching up to the renderer", "game/effects/rotate.cpp", "#include \"render/frame/frame_stats.h\"",
       ": game may include only engine, framework, game, rig, services"},
      {"the engine's foundation reaching up to a subsystem", "engine/core/type_registry.cpp",
       "#include \"engine/physics/physics_types.h\"", ": the engine's foundation"},
      {"the game naming SDL", "game/effects/rotate.cpp", "#include <SDL.h>", ": only render may use SDL and OpenGL"},
      {"the renderer naming Bullet", "render/frame/frame_stats.cpp", "#include <btBulletDynamicsCommon.h>",
       ": only engine may use Bullet"},
  };
  for (const Plant& plant : plants) {
    SCOPED_TRACE(plant.what);
    const fs::path file = copy / plant.file;
    ASSERT_TRUE(fs::exists(file)) << plant.file;
    std::string original;
    {
      std::ifstream in(file);
      original.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const int lines = static_cast<int>(std::count(original.begin(), original.end(), '\n'));
    std::ofstream(file, std::ios::trunc) << original << plant.include << "\n";

    const std::vector<std::string> found = IncludeViolations(copy);
    ASSERT_EQ(found.size(), 1u) << Lines(found);
    const std::string expectedStart =
        std::string(plant.file) + ":" + std::to_string(lines + 1) + ": includes " + std::string(plant.include).substr(9);
    EXPECT_TRUE(found[0].starts_with(expectedStart)) << found[0] << "\nexpected to start with " << expectedStart;
    EXPECT_NE(found[0].find(plant.said), std::string::npos) << found[0];

    std::ofstream(file, std::ios::trunc) << original;
  }
  fs::remove_all(copy);
}

}  // namespace
