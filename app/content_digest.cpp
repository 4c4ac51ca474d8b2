#include "app/content_digest.h"

#include <algorithm>
#include <fstream>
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

std::string ContentDigest(const std::filesystem::path& contentDir, std::string& problem) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> files;
  for (auto it = fs::recursive_directory_iterator(contentDir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), contentDir, ec).generic_string());
  }
  if (ec) {
    problem = contentDir.string() + ": cannot be read (" + ec.message() + ")";
    return "";
  }
  // The same files in the same order on every machine, whatever the folder listing's order.
  std::sort(files.begin(), files.end());
  uint64_t hash = kFnvOffset;
  std::vector<char> buffer(1 << 16);
  for (const std::string& file : files) {
    Mix(hash, file.c_str(), file.size() + 1);
    std::ifstream in(contentDir / file, std::ios::binary);
    if (!in) {
      problem = (contentDir / file).string() + ": cannot be read";
      return "";
    }
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
      Mix(hash, buffer.data(), static_cast<size_t>(in.gcount()));
    }
  }
  return engine::FormatHash(hash);
}

}  // namespace app
