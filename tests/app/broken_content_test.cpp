#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "run_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::RunProcess;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game checks the whole content before it starts, not only the scene it starts in: a broken
// file that the first scene never loads still keeps it from starting, and is named.
TEST(BrokenContentAtStart, AnyBrokenFileKeepsTheGameFromStarting) {
  struct Case {
    const char* what;
    const char* file;  // written into a copy of the content, under content/
    const char* text;
    const char* said;
  };
  const Case cases[] = {
      {"a template no scene places", "templates/zz_unused.json",
       R"({"components": [{"type": "ParticleSystem", "burstCount": 2147483647}]})",
       "content/templates/zz_unused.json: zz_unused/ParticleSystem.burstCount: expected an integer from 0 to 10000"},
      {"an asset nothing names", "materials/zz_unused.json", R"({"type": "Material", "colour": [1, 0, 0]})",
       R"(content/materials/zz_unused.json: unknown field "colour" (did you mean "color"?))"},
      {"a scene the game is not started in", "scenes/zz_unplayed.json", R"({"objects": [{"name": "Room", "scale": [1, 2]}]})",
       "content/scenes/zz_unplayed.json: Room.scale: expected an array of 3 numbers"},
  };
  const fs::path base = testing_support::FreshTempDir("undercroft-broken-");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(base);
    fs::create_directories(base);
    const fs::path content = base / "content";
    fs::copy(UC_CONTENT_DIR, content, fs::copy_options::recursive);
    // A second scene in the scene table, which a run would reach only later.
    std::string project = ReadFile(content / "project.json");
    const std::string first = R"("SpawnRoom": "scenes/spawn_room.json")";
    ASSERT_NE(project.find(first), std::string::npos);
    project.replace(project.find(first), first.size(), first + R"(, "Unplayed": "scenes/zz_unplayed.json")");
    std::ofstream(content / "project.json") << project;
    if (std::string(c.file) != "scenes/zz_unplayed.json") {
      std::ofstream(content / "scenes" / "zz_unplayed.json") << R"({"objects": []})";
    }
    std::ofstream(content / c.file) << c.text;

    ProcessResult run = RunProcess(UC_BINARY_DIR "/app/undercroft",
                                   {"--headless", "--frames", "2", "--content", content.string(), "--data-dir",
                                    (base / "data").string()},
                                   {"DISPLAY=", "WAYLAND_DISPLAY="});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("has 1 error; the game does not start on broken content"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("ran 2 frames"), std::string::npos) << run.output;
  }
  fs::remove_all(base);
}

}  // namespace
