// The bytes are a settings.db as the player's disk might hold it, damaged or hostile: opened,
// read, written to and committed as the game does at start and at the end of a frame. Every
// outcome must be a store that works (on disk or in memory) and at most a clear notice.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/settings/data_directory.h"
#include "engine/settings/settings_store.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Fresh every time: a damaged file is moved aside beside the fresh one.
  const std::filesystem::path folder = fuzz::ScratchFolder("settings");
  const std::filesystem::path file = folder / engine::kSettingsFileName;
  fuzz::WriteInput(file, data, size);

  std::string notice;
  auto store = engine::SettingsStore::Open(file, &notice);
  int total = store->GetInt("TotalOrbsGathered") + store->GetInt("Difficulty", 1);
  total += static_cast<int>(store->GetFloat("Sensitivity", 1.0f) > 0.5f) + static_cast<int>(store->GetString("Weapon0").size());
  store->SetInt("TotalOrbsGathered", total);
  store->SetString("GamePlayTutorialPhase", notice.substr(0, 16));
  store->DeleteKey("Weapon4");
  store->Commit();
  return 0;
}
