#pragma once

// The whole content check (content_check.h) is most of what a start costs, and its answer changes
// only with the content and with the program that checks it. A passed check is therefore
// remembered in the data folder, in cache/content-check, under a key made of both: the digest of
// the content laid for the run (the content folder and the mods in use), where those folders are,
// the mods' names, the game's version and the build of the program. A start whose key matches is
// not checked again; any other start runs the whole check, and content with errors is never
// remembered, so it is refused with the same messages on every start.
//
// The file is written atomically. One that is missing, damaged, truncated or written for another
// key is ignored, and replaced once the check passes again.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {
class ContentLibrary;
}

namespace app {

struct RunContent;

// What tells this build of the game from others, for the caches: its version and the size and
// change time of its program file. Empty when the program file cannot be told.
std::string ProgramIdentity();

// The cache file in a data folder; empty when there is no data folder (then nothing is remembered).
std::filesystem::path ContentCheckCacheFile(const std::filesystem::path& dataDir);

// What the check of this content by this program is remembered under: one line of text. `digest`
// is ContentDigest of the run's folders.
std::string ContentCheckKey(const RunContent& content, const std::string& digest);

// The warnings (each as ContentError::ToString gives it) of the passed check remembered under `key`;
// none when the file holds no passed check for that key.
std::optional<std::vector<std::string>> ReadPassedCheck(const std::filesystem::path& file, const std::string& key);
// False, with the reason in `error`, when the file cannot be written.
bool RememberPassedCheck(const std::filesystem::path& file, const std::string& key,
                         const std::vector<std::string>& warnings, std::string& error);

struct StartCheck {
  std::vector<engine::ContentError> errors;  // the content may not be played when any
  std::vector<std::string> warnings;         // floors built anyway, as ContentError::ToString gives them
  bool remembered = false;                   // passed before under this key, so not checked now
  std::filesystem::path cacheFile;
  std::string key;
};

// The check a start makes: remembered under `key` in `cacheFile`, else the whole check (which
// leaves what it loads loaded in `content`). An empty `cacheFile` or `key` always checks.
StartCheck CheckContentAtStart(engine::ContentLibrary& content, const std::filesystem::path& cacheFile,
                               const std::string& key);
// Remembers a check that passed now, once the game has started on it: a start that fails
// (a missing scene, say) leaves the data folder as it was. Nothing for a remembered or failed check,
// or one without a cache file.
void RememberStartCheck(const StartCheck& check);

}  // namespace app
