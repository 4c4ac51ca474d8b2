#pragma once

// A digest of a content folder: every file's path within it and its bytes. Two folders with the
// same digest play the same; a demo records it so a replay on other content is refused.

#include <filesystem>
#include <string>

namespace app {

// Sixteen hex digits; empty (with the reason in `problem`) when a file cannot be read.
std::string ContentDigest(const std::filesystem::path& contentDir, std::string& problem);

}  // namespace app
