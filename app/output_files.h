#pragma once

// The files a run writes (--dump-state, --screenshot, --benchmark-json), checked before the run starts so that a
// path that cannot be written is found at once and not after a whole run, and so that no output
// ever replaces something the game needs: the stored settings, the content, the run's input
// script, another output of the same run.

#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace app {

struct OutputFile {
  const char* flag;
  std::filesystem::path path;
};

// The outputs the options ask for, in the order of the usage text.
std::vector<OutputFile> OutputFilesOf(const Options& options);

// False, with one line naming the flag, the path and what is wrong in `error`, when an output
// cannot be written or would overwrite the settings store `settingsFile` (or its journal files),
// a file of the content folder `contentDir`, the input script or another output.
bool CheckOutputFiles(const Options& options, const std::filesystem::path& settingsFile,
                      const std::filesystem::path& contentDir, std::string& error);

}  // namespace app
