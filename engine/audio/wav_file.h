#pragma once

// Reads RIFF/WAVE sound files: 16-bit PCM or 32-bit float, mono or stereo, any rate the clips
// accept. Files are bounded in size; a file that is not one of these gives a clear reason.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace engine {

class AudioClip;

inline constexpr size_t kMaxWavFileBytes = 64u * 1024u * 1024u;

// The clip the bytes hold, named `name`; null with the reason in `error` ("data chunk runs past
// the end of the file", "format 2 is not read: only 16-bit PCM and 32-bit float are").
std::shared_ptr<AudioClip> ParseWav(std::span<const uint8_t> bytes, const std::string& name, std::string& error);
// As ParseWav, from a file; the error starts with the file's path.
std::shared_ptr<AudioClip> LoadWavFile(const std::filesystem::path& path, std::string& error);

}  // namespace engine
