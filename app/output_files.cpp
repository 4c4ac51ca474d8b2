#include "app/output_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

// Whether two paths name one file, also through links or when neither exists yet.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
  const fs::path left = fs::weakly_canonical(fs::absolute(a, ec), ec);
  const fs::path right = fs::weakly_canonical(fs::absolute(b, ec), ec);
  return !left.empty() && left == right;
}

// Whether `path` lies in `folder` or below it, through links too.
bool Inside(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  const fs::path file = fs::weakly_canonical(fs::absolute(path, ec), ec);
  const fs::path root = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (file.empty() || root.empty()) return false;
  const fs::path relative = file.lexically_relative(root);
  return !relative.empty() && *relative.begin() != "..";
}

// The settings store with the files SQLite keeps beside it: writing over any of them loses progress.
std::vector<fs::path> StoreFiles(const fs::path& settingsFile) {
  std::vector<fs::path> files = {settingsFile};
  for (const char* suffix : {"-wal", "-shm", "-journal"}) files.emplace_back(settingsFile.string() + suffix);
  return files;
}

// Whether a new file can be made in `folder`: the way the output will be written, tried for real.
bool FolderTakesNewFiles(const fs::path& folder, std::string& why) {
  std::string pattern = (folder / ".undercroft-output-check.XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(name.data());
  return true;
}

bool CheckOne(const OutputFile& output, std::string& problem) {
  std::error_code ec;
  const fs::file_status status = fs::status(output.path, ec);
  if (fs::is_directory(status)) {
    problem = "is a folder";
    return false;
  }
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    problem = "is not a regular file";
    return false;
  }
  const fs::path folder = output.path.has_parent_path() ? output.path.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) {
    problem = "is in a folder that does not exist (" + folder.string() + ")";
    return false;
  }
  std::string why;
  if (!FolderTakesNewFiles(folder, why)) {
    problem = "cannot be written: its folder " + folder.string() + " takes no new file (" + why + ")";
    return false;
  }
  return true;
}

// What the output would overwrite that the game or the run needs; empty when nothing.
std::string WhatItWouldReplace(const Options& options, const std::vector<OutputFile>& outputs, size_t index,
                               const fs::path& settingsFile, const fs::path& contentDir) {
  const fs::path& path = outputs[index].path;
  for (const fs::path& store : StoreFiles(settingsFile)) {
    if (SameFile(path, store)) return "is the game's settings store; the run would overwrite the saved progress";
  }
  if (Inside(path, contentDir)) return "is inside the content folder " + contentDir.string();
  if (!options.inputsFile.empty() && SameFile(path, options.inputsFile)) return "is this run's --inputs script";
  for (size_t j = 0; j < index; ++j) {
    if (SameFile(path, outputs[j].path)) return std::string("is also the file of ") + outputs[j].flag;
  }
  return {};
}

}  // namespace

std::vector<OutputFile> OutputFilesOf(const Options& options) {
  std::vector<OutputFile> outputs;
  if (!options.dumpStateFile.empty()) outputs.push_back({"--dump-state", options.dumpStateFile});
  if (!options.screenshot.empty()) outputs.push_back({"--screenshot", options.screenshot});
  if (!options.benchmarkJson.empty()) outputs.push_back({"--benchmark-json", options.benchmarkJson});
  return outputs;
}

bool CheckOutputFiles(const Options& options, const fs::path& settingsFile, const fs::path& contentDir,
                      std::string& error) {
  const std::vector<OutputFile> outputs = OutputFilesOf(options);
  for (size_t i = 0; i < outputs.size(); ++i) {
    // What it would replace is asked first, so no trial file is ever made among the content.
    std::string problem = WhatItWouldReplace(options, outputs, i, settingsFile, contentDir);
    if (problem.empty()) CheckOne(outputs[i], problem);
    if (!problem.empty()) {
      error = std::string(outputs[i].flag) + " " + outputs[i].path.string() + ": " + problem + "; no run was started";
      return false;
    }
  }
  return true;
}

}  // namespace app
