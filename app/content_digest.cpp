#include "app/content_digest.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <system_error>
#include <vector>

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
      // The listing's paths begin with the folder as given, so the name below it is read off
      // lexically: resolving both for links, file by file, cost more than the hashing.
      if (it->is_regular_file(ec)) files[it->path().lexically_relative(folder).generic_string()] = it->path();
    }
    if (ec) {
      problem = folder.string() + ": cannot be read (" + ec.message() + ")";
      return "";
    }
  }
  uint64_t hash = kFnvOffset;
  std::vector<char> buffer(1 << 16);
  for (const auto& [file, path] : files) {
    Mix(hash, file.c_str(), file.size() + 1);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      problem = path.string() + ": cannot be read";
      return "";
    }
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
      Mix(hash, buffer.data(), static_cast<size_t>(in.gcount()));
    }
  }
  return engine::FormatHash(hash);
}

}  // namespace app
