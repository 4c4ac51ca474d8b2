/*
 * Keeps one scratch root per process, named by its pid and made on first use; targets take emptied
 * subfolders of it and fill them with game content and input bytes. A normal exit deletes the
 * whole root.
 */
#include "fuzz/fuzz_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/type_registry.h"
#include "engine/register_engine_types.h"
#include "game/register_game_types.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

const fs::path& ProcessFolder() {
  // Never destroyed: the exit handler that removes the folder runs after static destructors.
  static const fs::path* folder = [] {
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    auto* made = new fs::path(base / ("undercroft-fuzz-" + std::to_string(getpid())));
    // A killed run skips the exit handler, and its pid can come round again, so leftovers go
    // first.
    fs::remove_all(*made, ec);
    fs::create_directories(*made);
    std::atexit([] {
      std::error_code ignored;
      // An exception leaving an exit handler would terminate the process, hence the error code.
      fs::remove_all(ProcessFolder(), ignored);
    });
    return made;
  }();
  return *folder;
}

}  // namespace

fs::path ScratchFolder(std::string_view name) {
  const fs::path folder = ProcessFolder() / name;
  std::error_code ec;
  // Asking for the same name again deletes what the earlier call's folder held.
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  return folder;
}

void WriteInput(const fs::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void CopyGameContent(const fs::path& folder) {
  fs::copy(UC_CONTENT_DIR, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void CopyGameContent(const fs::path& folder, std::initializer_list<const char*> parts) {
  for (const char* part : parts) {
    const fs::path to = folder / part;
    // For "templates/fx" this makes "templates", since fs::copy creates only the last folder
    // level.
    fs::create_directories(to.parent_path());
    fs::copy(fs::path(UC_CONTENT_DIR) / part, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
}

void RegisterTypes() {
  // The static's initialiser runs once, so repeated calls register nothing twice.
  static const bool registered = [] {
    engine::RegisterEngineTypes(engine::TypeRegistry::Global());
    game::RegisterGameTypes(engine::TypeRegistry::Global());
    return true;
  }();
  (void)registered;
}

}  // namespace fuzz
