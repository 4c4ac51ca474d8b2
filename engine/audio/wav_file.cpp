/*
 * Turns the bytes of a wave file into an audio clip. LoadWavFile reads the file and passes it to
 * ParseWav, which walks the chunks noting the format and the sample data, checks them once the
 * walk is over, converts the samples to floats and has AudioClip::FromSamples build the clip.
 * Failure at any of these steps gives null and a reason in `error`; LoadWavFile puts the path
 * before it.
 */
#include "engine/audio/wav_file.h"

#include <cstring>
#include <fstream>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

namespace {

// Built byte by byte, lowest first, so the result does not depend on the machine's byte order or
// on alignment: 0x44 0xAC gives 0xAC44, or 44100.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

std::shared_ptr<AudioClip> ParseWav(std::span<const uint8_t> bytes, const std::string& name, std::string& error) {
  const auto fail = [&](std::string why) -> std::shared_ptr<AudioClip> {
    error = std::move(why);
    return nullptr;
  };
  if (bytes.size() > kMaxWavFileBytes) {
    return fail("larger than " + std::to_string(kMaxWavFileBytes / (1024 * 1024)) + " MB");
  }
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return fail("not a RIFF/WAVE file");
  }
  bool haveFormat = false;
  uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + at;
    const uint32_t size = U32(chunk + 4);
    // The loop condition keeps this subtraction from going below zero, and comparing this way
    // keeps a huge size from overflowing a sum.
    if (size > bytes.size() - at - 8) {
      return fail("the \"" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                  "\" chunk runs past the end of the file");
    }
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) return fail("the format chunk is " + std::to_string(size) + " bytes, expected at least 16");
      format = U16(body);
      channels = U16(body + 2);
      rate = U32(body + 4);
      blockAlign = U16(body + 12);
      bits = U16(body + 14);
      if (format == kFormatExtensible) {
        if (size < 40) return fail("the extensible format chunk is too short");
        format = U16(body + 24);  // the sub-format's first two bytes are the plain format code
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Noted but not read yet, since the format chunk may come later.
      data = body;
      dataSize = size;
    }
    // A 5-byte chunk at 12 moves on by 8 + 5 + 1 to 26. A missing pad byte after the last chunk
    // does no harm: `at` passes the end and the loop stops.
    at += 8 + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat) return fail("no format chunk");
  if (!data) return fail("no data chunk");
  const bool pcm16 = format == kFormatPcm && bits == 16;
  const bool float32 = format == kFormatFloat && bits == 32;
  if (!pcm16 && !float32) {
    return fail("format " + std::to_string(format) + " with " + std::to_string(bits) +
                "-bit samples is not read: only 16-bit PCM and 32-bit float are");
  }
  if (channels != 1 && channels != 2) return fail(std::to_string(channels) + " channels: only mono and stereo are read");
  // Stereo 16-bit needs 2 * 2 = 4. Passing this also means blockAlign is not zero, which the
  // division below relies on.
  if (blockAlign != channels * (bits / 8)) return fail("the block size " + std::to_string(blockAlign) + " does not fit the format");
  if (rate < static_cast<uint32_t>(AudioClip::kMinSampleRate) || rate > static_cast<uint32_t>(AudioClip::kMaxSampleRate)) {
    return fail("sample rate " + std::to_string(rate) + " is outside " + std::to_string(AudioClip::kMinSampleRate) +
                " to " + std::to_string(AudioClip::kMaxSampleRate));
  }
  // With 4-byte frames, 10 bytes hold 2 frames and 2 bytes are left over.
  const size_t frames = dataSize / blockAlign;  // a trailing partial frame is dropped
  std::vector<float> samples(frames * channels);
  for (size_t i = 0; i < samples.size(); ++i) {
    if (pcm16) {
      // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
      samples[i] = static_cast<float>(static_cast<int16_t>(U16(data + 2 * i))) / 32768.0f;
    } else {
      const uint32_t word = U32(data + 4 * i);
      // Copying carries the bits over unchanged; a cast would convert the integer's value instead.
      std::memcpy(&samples[i], &word, sizeof word);
    }
  }
  std::string why;
  auto clip = AudioClip::FromSamples(name, static_cast<int>(rate), channels, std::move(samples), &why);
  if (!clip) return fail(why);
  return clip;
}

std::shared_ptr<AudioClip> LoadWavFile(const std::filesystem::path& path, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = path.string() + ": cannot read: " + ec.message();
    return nullptr;
  }
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxWavFileBytes) {
    error = path.string() + ": larger than " + std::to_string(kMaxWavFileBytes / (1024 * 1024)) + " MB";
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    error = path.string() + ": cannot read the file";
    return nullptr;
  }
  std::string why;
  auto clip = ParseWav(bytes, path.stem().string(), why);
  if (!clip) error = path.string() + ": " + why;
  return clip;
}

}  // namespace engine
