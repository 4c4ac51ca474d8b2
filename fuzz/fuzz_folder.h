#pragma once

// What the fuzz targets share: a scratch folder for the files they feed the engine (in memory
// when /dev/shm exists, so a run spends its time in the code and not on the disk), removed when
// the process ends, and the game's types registered once.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz {

// A fresh folder for this process: "<scratch>/undercroft-fuzz-<pid>/<name>".
std::filesystem::path ScratchFolder(std::string_view name);

// Writes the fuzzer's bytes to `file`, replacing what was there.
void WriteInput(const std::filesystem::path& file, const uint8_t* data, size_t size);

// A copy of the game's own content in `folder`, so fuzzed files can name its templates and assets.
void CopyGameContent(const std::filesystem::path& folder);

// The engine's and the game's component and asset types, registered once.
void RegisterTypes();

}  // namespace fuzz
