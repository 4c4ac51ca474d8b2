#pragma once

// A demo: a recorded run that plays again exactly. It is an input script (input_script.h) whose
// comment lines at the top say what the run started from, and whose last line, written when the
// run ended, says where it ended:
//
//   # undercroft demo 1
//   # version 0.4.0                      the game that recorded it
//   # content 3f1c0a9b2d4e5f60           the content's digest (content_digest.h)
//   # seed 5
//   # scene SpawnRoom
//   # screen 1280 720                    where clicks land and the camera's shape
//   # adverts finished                   only when a mode was laid over the adverts
//   # mod recolour                       each mod laid over the content, in order
//   # setting ["Difficulty","int",1]     every stored setting the run started with
//   # begin
//   1 axis Vertical 1
//   ...
//   # end 3600 frames, state hash 6c3573c30545f8c3
//
// A demo is written line by line as the run goes, so one cut short by a crash lacks only its end
// (and perhaps half a last line, which reading drops).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "engine/settings/settings_store.h"

namespace app {

inline constexpr int kDemoFormat = 1;
// The largest demo read or written: hours of play (an hour of the autopilot's is about 25 MiB).
inline constexpr uintmax_t kMaxDemoBytes = 256u << 20;

struct DemoStart {
  std::string version;
  std::string contentDigest;
  uint64_t seed = 0;
  std::string scene;
  int width = 1280;
  int height = 720;
  std::string adverts;  // the mode's words; empty when the stored keys decided
  std::vector<std::string> mods;  // the names of the mods laid over the content, in order
  std::vector<std::pair<std::string, engine::SettingsStore::Value>> settings;
};

struct DemoEnd {
  uint64_t frames = 0;
  std::string stateHash;
};

struct Demo {
  DemoStart start;
  InputScript script;
  std::optional<DemoEnd> end;  // none when the run was cut short
  uint64_t lastEventFrame = 0;
};

// The lines that open a demo, through "# begin".
std::string DemoHeaderText(const DemoStart& start);
std::string DemoEndLine(const DemoEnd& end);

// Null, with one line saying what is wrong and where, when the file is not a demo or cannot be used.
std::optional<Demo> LoadDemo(const std::filesystem::path& file, std::string& error);

// A store in memory holding exactly the settings the demo's run started with.
std::unique_ptr<engine::SettingsStore> DemoSettings(const DemoStart& start);

}  // namespace app
