#include "app/name_suggestions.h"

#include <map>
#include <optional>
#include <string_view>

#include "engine/content/suggestion.h"

namespace app {

namespace {

// The names of the .json files below `folder`, as content writes them ("props/brazier").
std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  constexpr size_t kMostFiles = 100000;  // a folder of junk cannot keep the validator busy
  for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end && names.size() < kMostFiles;
       it.increment(ec)) {
    std::error_code typeError;
    if (it->path().extension() != ".json" || !it->is_regular_file(typeError)) continue;
    std::string name = it->path().lexically_relative(folder).replace_extension().generic_string();
    names.push_back(std::move(name));
  }
  return names;
}

struct NotFound {
  std::string name;    // "props/brazer"
  std::string folder;  // the folder under the content folder it was looked for in: "templates"
};

// Reads 'template "props/brazer" not found (looked for content/templates/props/brazer.json)' by
// plain comparisons, in one pass over the message whatever its length (names may be long, and
// hostile).
std::optional<NotFound> ParseNotFound(std::string_view message) {
  std::string_view rest = message;
  if (rest.starts_with("template \"")) {
    rest.remove_prefix(10);
  } else if (rest.starts_with("asset \"")) {
    rest.remove_prefix(7);
  } else {
    return std::nullopt;
  }
  constexpr std::string_view kMiddle = "\" not found (looked for ";
  const size_t middle = rest.find(kMiddle);
  if (middle == std::string_view::npos || !rest.ends_with(")")) return std::nullopt;
  const std::string_view name = rest.substr(0, middle);
  const std::string_view looked = rest.substr(middle + kMiddle.size(), rest.size() - middle - kMiddle.size() - 1);
  // "content/templates/props/brazer.json": the content folder's display name, the folder, the name.
  constexpr std::string_view kExtension = ".json";
  if (name.find('"') != std::string_view::npos || !looked.ends_with(kExtension)) return std::nullopt;
  const std::string_view path = looked.substr(0, looked.size() - kExtension.size());
  if (!path.ends_with(name) || path.size() <= name.size() || path[path.size() - name.size() - 1] != '/') return std::nullopt;
  const std::string_view shown = path.substr(0, path.size() - name.size() - 1);
  const size_t slash = shown.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  return NotFound{std::string(name), std::string(shown.substr(slash + 1))};
}

}  // namespace

void SuggestNearestNames(std::vector<engine::ContentError>& errors, const std::filesystem::path& root) {
  std::map<std::string, std::vector<std::string>> namesByFolder;
  for (engine::ContentError& e : errors) {
    std::optional<NotFound> missing = ParseNotFound(e.message);
    if (!missing) continue;
    auto it = namesByFolder.find(missing->folder);
    if (it == namesByFolder.end()) it = namesByFolder.emplace(missing->folder, NamesIn(root / missing->folder)).first;
    e.message += engine::DidYouMean(missing->name, it->second);
  }
}

}  // namespace app
