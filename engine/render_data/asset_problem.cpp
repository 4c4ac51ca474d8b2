/*
 * Builds one line from the asset's origin, the field and the message, prints it to stderr, then
 * moves that same text into the caller's list.
 */
#include "engine/render_data/asset_problem.h"

#include <cstdio>

#include "engine/core/asset.h"

namespace engine {

void ReportAssetProblem(const Asset& asset, const char* folder, std::string_view field, std::string message,
                        std::vector<std::string>& problems) {
  std::string where = asset.assetName().empty() ? std::string(asset.TypeName()) + " made in code"
                                                : std::string("content/") + folder + "/" + asset.assetName() + ".json";
  // An empty field also drops its separator, for messages that already name their field.
  std::string line = where + ": " + std::string(field) + (field.empty() ? "" : ": ") + message;
  std::fprintf(stderr, "%s\n", line.c_str());
  problems.push_back(std::move(line));
}

}  // namespace engine
