#pragma once

// The whole check of a content folder, the same for undercroft-validate and for the game before it
// starts: every scene built, every template and asset loaded, the names content hands the running
// game resolved (bound_name_check.h), the names the code asks for defined (code_name_check.h), the
// floor scenes' rules kept (floor_scene_check.h), and each missing template or asset given the
// nearest name that exists. Any problem is an error: the validator exits 1, the game 2.

#include <vector>

#include "engine/content/content_library.h"
#include "engine/core/world.h"

namespace app {

// Every problem of the content, in the order: files, run-time names, names used by the code, floors.
// What it loads stays loaded in `content`, for the game. `checked`, when given, receives how many
// scene files, templates and assets were loaded.
std::vector<engine::ContentError> CheckContent(engine::ContentLibrary& content, engine::ContentLibrary::Counts* checked = nullptr);

}  // namespace app
