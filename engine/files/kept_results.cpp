#include "engine/files/kept_results.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/files/atomic_file.h"
#include "engine/files/whole_file.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path path;
  std::string programBuild;
};

Folder& TheFolder() {
  static Folder folder;
  return folder;
}

constexpr char kMagic[4] = {'U', 'C', 'K', 'R'};
// Far beyond any mesh or sound the content's limits allow: a larger file is not one of ours.
constexpr uintmax_t kMaxFileBytes = 64u << 20;

// FNV-1a taken eight bytes at a time (then the rest byte by byte): a kept sound runs to hundreds
// of kilobytes, and its checksum is read on every start.
uint64_t Fnv(const char* bytes, size_t size) {
  constexpr uint64_t kPrime = 1099511628211ull;
  uint64_t hash = 14695981039346656037ull;
  size_t i = 0;
  for (; i + sizeof(uint64_t) <= size; i += sizeof(uint64_t)) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + i, sizeof word);
    hash ^= word;
    hash *= kPrime;
  }
  for (; i < size; ++i) {
    hash ^= static_cast<unsigned char>(bytes[i]);
    hash *= kPrime;
  }
  return hash;
}

std::string FullInput(const std::string& input) { return TheFolder().programBuild + '\0' + input; }

fs::path FileFor(const char* kind, const std::string& fullInput) {
  char name[32];
  std::snprintf(name, sizeof name, "%016" PRIx64 ".bin", Fnv(fullInput.data(), fullInput.size()));
  return TheFolder().path / kind / name;
}

void PutLength(std::string& out, uint64_t length) { out.append(reinterpret_cast<const char*>(&length), sizeof length); }

}  // namespace

void SetKeptResultsFolder(const fs::path& cacheFolder, const std::string& programBuild) {
  TheFolder() = Folder{cacheFolder, programBuild};
}

bool KeepingResults() { return !TheFolder().path.empty(); }

// A file: the four letters, the input's length and bytes, the result's length and bytes, then the
// checksum of all before it.
std::optional<std::string> ReadKeptResult(const char* kind, const std::string& input) {
  if (!KeepingResults()) return std::nullopt;
  const std::string full = FullInput(input);
  const fs::path file = FileFor(kind, full);
  const WholeFile read = ReadWholeFile(file, kMaxFileBytes);
  if (read.status != WholeFile::Status::Read) return std::nullopt;
  const std::string_view bytes = read.view();
  const size_t fixed = sizeof kMagic + 3 * sizeof(uint64_t);
  if (bytes.size() < fixed + full.size()) return std::nullopt;
  uint64_t checksum = 0, inputLength = 0, resultLength = 0;
  std::memcpy(&checksum, bytes.data() + bytes.size() - sizeof checksum, sizeof checksum);
  if (Fnv(bytes.data(), bytes.size() - sizeof checksum) != checksum) return std::nullopt;
  size_t at = sizeof kMagic;
  std::memcpy(&inputLength, bytes.data() + at, sizeof inputLength);
  at += sizeof inputLength;
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 || inputLength != full.size() ||
      bytes.substr(at, full.size()) != full) {
    return std::nullopt;
  }
  at += full.size();
  std::memcpy(&resultLength, bytes.data() + at, sizeof resultLength);
  at += sizeof resultLength;
  if (resultLength != bytes.size() - sizeof checksum - at) return std::nullopt;
  return std::string(bytes.substr(at, static_cast<size_t>(resultLength)));
}

void KeepResult(const char* kind, const std::string& input, const std::string& result) {
  if (!KeepingResults()) return;
  const std::string full = FullInput(input);
  std::string bytes(kMagic, sizeof kMagic);
  PutLength(bytes, full.size());
  bytes += full;
  PutLength(bytes, result.size());
  bytes += result;
  PutLength(bytes, Fnv(bytes.data(), bytes.size()));
  if (bytes.size() > kMaxFileBytes) return;
  // Made only inside a data folder that is already there: a start that fails before it opens
  // the player's data makes none.
  const fs::path cache = TheFolder().path;
  std::error_code ec;
  if (!fs::is_directory(cache.parent_path(), ec)) return;
  fs::create_directory(cache, ec);
  fs::create_directory(cache / kind, ec);
  std::string ignored;
  if (fs::is_directory(cache / kind, ec)) WriteFileAtomically(FileFor(kind, full), bytes, ignored, FileFlush::Skipped);
}

}  // namespace engine
