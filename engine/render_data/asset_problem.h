#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Asset;

// A problem an asset finds in its own loaded fields (a key outside its clip, a texture too large),
// printed as the content loader prints its errors — "content/animation/imp_run.json: events[2].time:
// ..." — and kept in `problems` so the validator and tests can read it.
void ReportAssetProblem(const Asset& asset, const char* folder, std::string_view field, std::string message,
                        std::vector<std::string>& problems);

}  // namespace engine
