#include "app/content_digest.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/state_hash.h"

namespace app {

namespace {

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

void Mix(uint64_t& hash, const char* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    hash ^= static_cast<unsigned char>(bytes[i]);
    hash *= kFnvPrime;
  }
}

// The listing's paths begin with the folder as given, so the name below it is read off the path's
// text: resolving both for links, file by file, cost more than the hashing.
std::string NameBelow(const std::filesystem::path& folder, const std::filesystem::path& file) {
  const std::string& root = folder.native();
  const std::string& full = file.native();
  const size_t start = root.size() + (root.empty() || root.back() == '/' ? 0 : 1);
  if (full.size() > start && full.compare(0, root.size(), root) == 0 && (start == root.size() || full[root.size()] == '/')) {
    return full.substr(start);
  }
  return file.lexically_relative(folder).generic_string();
}

// Mixes the file's bytes into `hash`, reading it in large pieces (most content files in one).
bool MixFile(uint64_t& hash, const std::filesystem::path& path, std::vector<char>& buffer) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool read = true;
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) read = false;
    if (got <= 0) break;
    Mix(hash, buffer.data(), static_cast<size_t>(got));
  }
  close(fd);
  return read;
}

}  // namespace

std::string ContentDigest(const std::vector<std::filesystem::path>& folders, std::string& problem) {
  namespace fs = std::filesystem;
  // By path, in the same order on every machine whatever the folder listing's order.
  std::map<std::string, fs::path> files;
  for (const fs::path& folder : folders) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it.depth() == 0 && it->path().filename() == "demos") {
        it.disable_recursion_pending();
        continue;
      }
      // The folder's own guide is read by people, not the game: rewording it changes no play.
      if (it.depth() == 0 && it->path().filename() == "README.md") continue;
      if (it->is_regular_file(ec)) files[NameBelow(folder, it->path())] = it->path();
    }
    if (ec) {
      problem = folder.string() + ": cannot be read (" + ec.message() + ")";
      return "";
    }
  }
  uint64_t hash = kFnvOffset;
  std::vector<char> buffer(1 << 18);
  for (const auto& [file, path] : files) {
    Mix(hash, file.c_str(), file.size() + 1);
    if (!MixFile(hash, path, buffer)) {
      problem = path.string() + ": cannot be read";
      return "";
    }
  }
  return engine::FormatHash(hash);
}

}  // namespace app
