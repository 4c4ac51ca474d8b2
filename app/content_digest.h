#pragma once

// A digest of the content a run plays: every file's path and its bytes, each path's file taken from
// the last folder laid that has it (the content folder, then its mods). Two runs with the same
// digest play the same content; a demo records it so a replay on other content is refused. The
// demos/ folder (where the benchmark's recorded run is shipped) holds no content and is left out,
// and so is the folder's README.md, which only people read.

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// Sixteen hex digits; empty (with the reason in `problem`) when a file cannot be read.
std::string ContentDigest(const std::vector<std::filesystem::path>& folders, std::string& problem);

}  // namespace app
