#pragma once

// A template or asset name that names no file gets the nearest name that does:
//   template "props/brazer" not found (looked for content/templates/props/brazer.json)
//   (did you mean "props/brazier"?)

#include <filesystem>
#include <vector>

#include "engine/core/world.h"

namespace app {

// Adds the suggestion to every "not found" problem of `errors` that has a close name in the
// content folder `root`.
void SuggestNearestNames(std::vector<engine::ContentError>& errors, const std::filesystem::path& root);

}  // namespace app
