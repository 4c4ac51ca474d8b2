/*
 * Keeps the answer of a passed content check in a small text file: a header line, the key, one
 * escaped line per warning and a closing line. A start builds its key from the program and its
 * content, then CheckContentAtStart looks that key up and runs the whole check only when the
 * lookup fails. The StartCheck it returns carries the file and key on to RememberStartCheck, which
 * does the writing later. Reading and writing must agree line for line, since a file that strays
 * from the layout counts as no answer.
 */
#include "app/content_check_cache.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "app/content_check.h"
#include "app/game_start.h"
#include "engine/files/atomic_file.h"

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr const char* kHeader = "undercroft content check 1";
constexpr const char* kKeyTag = "key ";
constexpr const char* kWarningTag = "warning ";
// The last line: a file that ends before it was cut short, whatever wrote it.
constexpr const char* kPassed = "passed";
// Far more than any check warns of: a file beyond it is not one this program wrote.
constexpr size_t kMaxCacheBytes = 1 << 20;

// One line per entry: backslashes and line breaks are written as \\ and \n.
std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // The backslash is escaped too; otherwise a warning holding a backslash and then an n would
    // come back as a line break.
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

std::optional<std::string> Unescape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // Steps onto the character after the backslash. Text that ends there, or a letter Escape never
    // writes, marks the file as damaged.
    if (++i == text.size()) return std::nullopt;
    if (text[i] == '\\') out += '\\';
    else if (text[i] == 'n') out += '\n';
    else return std::nullopt;
  }
  return out;
}

// The running program's file, by size and change time: a rebuilt game may check differently
// under the same version number. Empty when it cannot be told.
std::string ProgramBuild() {
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  const uintmax_t size = fs::file_size(program, ec);
  if (ec) return "";
  const auto changed = fs::last_write_time(program, ec);
  if (ec) return "";
  return std::to_string(size) + "@" + std::to_string(changed.time_since_epoch().count());
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

fs::path ContentCheckCacheFile(const fs::path& dataDir) {
  if (dataDir.empty()) return {};
  return dataDir / "cache" / "content-check";
}

std::string ProgramIdentity() {
  const std::string build = ProgramBuild();
  return build.empty() ? "" : "version " UC_VERSION " build " + build;
}

std::string ContentCheckKey(const RunContent& content, const std::string& digest) {
  const std::string identity = ProgramIdentity();
  if (digest.empty() || identity.empty()) return "";
  std::error_code ec;
  std::string key = identity + " digest " + digest;
  // The digest covers names below the folders, not where the folders are. They are added in the
  // order laid, so another order is another key, and a path that cannot be resolved goes in as
  // given.
  for (const fs::path& folder : content.folders()) {
    const fs::path absolute = fs::weakly_canonical(folder, ec);
    key += " folder " + (ec ? folder : absolute).string();
  }
  for (const Mod& mod : content.mods) key += " mod " + mod.name;
  // A folder name may hold a line break, and ReadPassedCheck compares the key as one line.
  return Escape(key);
}

std::optional<std::vector<std::string>> ReadPassedCheck(const fs::path& file, const std::string& key) {
  if (file.empty() || key.empty()) return std::nullopt;
  std::error_code ec;
  // A missing file fails here as well, and so is simply no remembered check.
  const uintmax_t size = fs::file_size(file, ec);
  if (ec || size > kMaxCacheBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) return std::nullopt;
  if (!std::getline(in, line) || line != kKeyTag + key) return std::nullopt;
  std::vector<std::string> warnings;
  // Warnings gathered here count only if the closing line follows: a file cut after its first
  // warning leaves the loop and gives nullopt.
  while (std::getline(in, line)) {
    if (line == kPassed) {
      // Nothing may follow the end.
      if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;
      return warnings;
    }
    if (!StartsWith(line, kWarningTag)) return std::nullopt;
    std::optional<std::string> warning = Unescape(line.substr(std::char_traits<char>::length(kWarningTag)));
    if (!warning) return std::nullopt;
    warnings.push_back(std::move(*warning));
  }
  return std::nullopt;
}

bool RememberPassedCheck(const fs::path& file, const std::string& key, const std::vector<std::string>& warnings,
                         std::string& error) {
  std::ostringstream text;
  text << kHeader << "\n" << kKeyTag << key << "\n";
  for (const std::string& warning : warnings) text << kWarningTag << Escape(warning) << "\n";
  text << kPassed << "\n";
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) {
    error = file.parent_path().string() + ": cannot be made (" + ec.message() + ")";
    return false;
  }
  // No flush is asked for, as a lost file costs just one more check.
  return engine::WriteFileAtomically(file, text.str(), error, engine::FileFlush::Skipped);
}

StartCheck CheckContentAtStart(engine::ContentLibrary& content, const fs::path& cacheFile, const std::string& key) {
  StartCheck result;
  result.cacheFile = cacheFile;
  result.key = key;
  // On this path nothing is loaded into content, and errors stays empty.
  if (std::optional<std::vector<std::string>> warnings = ReadPassedCheck(cacheFile, key)) {
    result.warnings = std::move(*warnings);
    result.remembered = true;
    return result;
  }
  ContentCheck check = CheckContent(content);
  result.errors = std::move(check.errors);
  // Turned to text so that a fresh check and a remembered one give warnings in the same form.
  for (const engine::ContentError& warning : check.warnings) result.warnings.push_back(warning.ToString());
  return result;
}

void RememberStartCheck(const StartCheck& check) {
  if (check.remembered || !check.errors.empty() || check.cacheFile.empty() || check.key.empty()) return;
  // Only a saving: when the cache cannot be written, the next start checks again.
  std::string ignored;
  RememberPassedCheck(check.cacheFile, check.key, check.warnings, ignored);
}

}  // namespace app
