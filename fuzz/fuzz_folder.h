#pragma once

// What the fuzz targets share: a scratch folder for the files they feed the engine (in memory
// when /dev/shm exists, so a run spends its time in the code and not on the disk), removed when
// the process ends, and the game's types registered once.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace fuzz {

// A fresh folder for this process: "<scratch>/undercroft-fuzz-<pid>/<name>".
std::filesystem::path ScratchFolder(std::string_view name);

// Writes the fuzzer's bytes to `file`, replacing what was there.
void WriteInput(const std::filesystem::path& file, const uint8_t* data, size_t size);

// A copy of the game's own content in `folder`, so fuzzed files can name its templates and assets.
void CopyGameContent(const std::filesystem::path& folder);
// A copy of only these files and folders of it ("project.json", "templates/fx"), for a target that
// checks the whole folder on every run and would spend its time on the rest.
void CopyGameContent(const std::filesystem::path& folder, std::initializer_list<const char*> parts);

// The engine's and the game's component and asset types, registered once.
void RegisterTypes();

}  // namespace fuzz
