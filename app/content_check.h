#pragma once

// The whole check of a content folder, the same for undercroft-validate and for the game before it
// starts: every scene built, every template and asset loaded, the names content hands the running
// game resolved (bound_name_check.h), each missing template or asset given the nearest name that
// exists, and the floor scenes held to the dungeon builder's rules (floor_scene_check.h).
//
// A floor that breaks the builder's rules is a warning, for both: the builder leaves out what it
// cannot use and the floor plays. Everything else is an error: the validator exits 1, the game 2.

#include <ostream>
#include <string>
#include <vector>

#include "engine/content/content_library.h"
#include "engine/core/world.h"

namespace app {

struct ContentCheck {
  std::vector<engine::ContentError> errors;    // the content may not be used
  std::vector<engine::ContentError> warnings;  // floor scenes built anyway
  engine::ContentLibrary::Counts checked;      // the scene files, templates and assets loaded
};

// What it loads stays loaded in `content`, for the game.
ContentCheck CheckContent(engine::ContentLibrary& content);

// How both programs print a warning: "warning: content/scenes/floor.json: Rooms: ...".
std::string WarningLine(const engine::ContentError& warning);
// The game's lines for the warnings (each as ContentError::ToString gives it), "undercroft: warning:
// ..." and what they mean; nothing for none.
void PrintGameWarnings(const std::vector<std::string>& warnings, std::ostream& err);

}  // namespace app
