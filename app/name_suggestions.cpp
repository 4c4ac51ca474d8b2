#include "app/name_suggestions.h"

#include <map>
#include <regex>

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

}  // namespace

void SuggestNearestNames(std::vector<engine::ContentError>& errors, const std::filesystem::path& root) {
  static const std::regex kNotFound(R"re(^(template|asset) "([^"]*)" not found \(looked for ([^)]*)\)$)re");
  std::map<std::string, std::vector<std::string>> namesByFolder;
  for (engine::ContentError& e : errors) {
    std::smatch match;
    if (!std::regex_match(e.message, match, kNotFound)) continue;
    const std::string name = match[2];
    const std::string looked = match[3];  // "content/templates/props/brazer.json"
    const std::string ending = "/" + name + ".json";
    if (!looked.ends_with(ending)) continue;
    // The folder under the content folder: what lies between its display name and the name.
    const std::string shown = looked.substr(0, looked.size() - ending.size());
    const size_t slash = shown.find('/');
    if (slash == std::string::npos) continue;
    const std::string folder = shown.substr(slash + 1);
    auto it = namesByFolder.find(folder);
    if (it == namesByFolder.end()) it = namesByFolder.emplace(folder, NamesIn(root / folder)).first;
    e.message += engine::DidYouMean(name, it->second);
  }
}

}  // namespace app
