/*
 * Turns a relative content name into the path of a regular file in a stack of folders, or into a
 * status and reason. A lookup first checks the spelling of the name, then asks the layers from the
 * last laid back to the first and stops at the first answer other than NotFound. Within a layer a
 * cheap walk checks each part with lstat and hands over to full link resolution when it meets a
 * symbolic link. The walk relies on the spelling check having run before it.
 */
#include "engine/content/content_path.h"

#include <system_error>

#include <sys/stat.h>

namespace engine {

namespace {
// Explicit ranges keep the answer independent of the locale and refuse every byte of a non-ASCII
// character.
bool AllowedChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
         c == '.' || c == '/' || c == '-';
}

// Compares whole path parts rather than text, so /data/content2/a.json is not inside
// /data/content: "content2" differs from "content". Both paths must already be resolved, since
// ".." and links are not interpreted here.
bool IsInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
  auto f = file.begin();
  for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
    if (d->empty()) continue;  // a trailing separator
    if (f == file.end() || *f != *d) return false;
  }
  // A part must be left over, so the folder does not count as inside itself.
  return f != file.end();
}
}  // namespace

std::string ContentNameProblem(std::string_view name) {
  constexpr size_t kLongest = 256;
  if (name.empty()) return "it is empty";
  if (name.size() > kLongest) return "it is longer than " + std::to_string(kLongest) + " characters";
  for (char c : name) {
    if (!AllowedChar(c)) {
      if (c == '\\') return "it contains a backslash (use '/')";
      if (c == '\0') return "it contains a NUL character";
      return "it contains the character '" + std::string(1, c) + "' (allowed: letters, digits, space and _ . / -)";
    }
  }
  if (name.front() == '/') return "it is an absolute path";
  size_t start = 0;
  // The bound includes name.size() so that a trailing slash is caught: for "a/" the slash is at 1,
  // start becomes 2, and the empty part there is reported.
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty()) return "it has an empty part between slashes";
    if (part == "..") return "it goes up with \"..\"";
    if (part == ".") return "it has a \".\" part";
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return "";
}

ContentFolder::Layer ContentFolder::MakeLayer(const std::filesystem::path& root, std::string displayRoot) {
  Layer layer;
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(root, ec);
  if (ec) absolute = root;
  // Resolving the root once here lets later lookups compare against it directly. The weak form
  // also accepts a folder that does not exist.
  layer.root = std::filesystem::weakly_canonical(absolute, ec);
  if (ec) layer.root = absolute.lexically_normal();
  if (displayRoot.empty()) {
    std::string name = layer.root.filename().string();
    // A root such as "/" has no last part, so the whole path serves as its display name.
    displayRoot = name.empty() ? layer.root.string() : name;
  }
  layer.displayRoot = std::move(displayRoot);
  return layer;
}

// The content folder is always layer 0, which root() relies on when it takes the front layer.
ContentFolder::ContentFolder(const std::filesystem::path& root) { layers_.push_back(MakeLayer(root, "")); }

void ContentFolder::AddOverlay(const std::filesystem::path& root, const std::string& name) {
  layers_.push_back(MakeLayer(root, "mod " + name));
}

std::vector<std::filesystem::path> ContentFolder::roots() const {
  std::vector<std::filesystem::path> roots;
  for (const Layer& layer : layers_) roots.push_back(layer.root);
  return roots;
}

bool ContentFolder::exists() const {
  std::error_code ec;
  // With the error code, a failed query gives false instead of throwing. Overlays are not
  // considered.
  return std::filesystem::is_directory(root(), ec);
}

std::string ContentFolder::DisplayPath(std::string_view relative) const {
  for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
    // The bottom layer is accepted without a lookup, so a file that no layer has is shown under
    // the content folder.
    if (layer + 1 == layers_.rend() || FindIn(*layer, relative).status != Status::NotFound) {
      return layer->displayRoot + "/" + std::string(relative);
    }
  }
  return layers_.front().displayRoot + "/" + std::string(relative);
}

ContentFolder::Lookup ContentFolder::Find(std::string_view relative) const {
  Lookup lookup;
  if (std::string problem = ContentNameProblem(relative); !problem.empty()) {
    lookup.status = Status::BadName;
    lookup.problem = std::move(problem);
    return lookup;
  }
  // The last folder laid that has the file gives it; one whose file is unusable says so.
  for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
    lookup = FindIn(*layer, relative);
    // Only NotFound falls through to the layer below. If a mod has a directory where the content
    // folder has a file of that name, the result is NotRegular and the lower file is not used.
    if (lookup.status != Status::NotFound) return lookup;
  }
  return lookup;
}

ContentFolder::Lookup ContentFolder::FindIn(const Layer& layer, std::string_view relative) const {
  // The name is checked already: no "." or ".." part, no empty part, not absolute. Below the
  // folder's resolved root, a path whose every part is no symbolic link is then inside by its
  // very spelling, and a plain stat per part proves that; only a name that meets a link pays for
  // resolving it. Folders once seen to be plain folders are remembered for the folder's life.
  Lookup lookup;
  std::string path = layer.root.string();
  path.reserve(path.size() + 1 + relative.size());
  path += '/';
  const size_t nameStart = path.size();
  path.append(relative);
  struct stat info {};
  for (size_t slash = relative.find('/'); slash != std::string_view::npos; slash = relative.find('/', slash + 1)) {
    std::string_view folder = relative.substr(0, slash);
    if (layer.plainFolders->count(folder) != 0) continue;
    // Cutting the string in place lets lstat see just the prefix without a copy:
    // "templates/enemies/imp.json" is tested as "templates", then "templates/enemies". The slash
    // must be restored before the path is used again.
    path[nameStart + slash] = '\0';
    const bool seen = lstat(path.c_str(), &info) == 0;
    path[nameStart + slash] = '/';
    if (!seen || (!S_ISDIR(info.st_mode) && !S_ISLNK(info.st_mode))) {
      lookup.status = Status::NotFound;
      return lookup;
    }
    // A linked folder is not remembered, so every name below it is resolved anew and its target
    // checked each time.
    if (S_ISLNK(info.st_mode)) return FindThroughLinks(layer, relative);
    layer.plainFolders->emplace(folder);
  }
  if (lstat(path.c_str(), &info) != 0) {
    lookup.status = Status::NotFound;
    return lookup;
  }
  if (S_ISLNK(info.st_mode)) return FindThroughLinks(layer, relative);
  if (!S_ISREG(info.st_mode)) {
    lookup.status = Status::NotRegular;
    lookup.problem = "is not a regular file";
    return lookup;
  }
  lookup.status = Status::Found;
  lookup.path = std::move(path);
  return lookup;
}

ContentFolder::Lookup ContentFolder::FindThroughLinks(const Layer& layer, std::string_view relative) const {
  Lookup lookup;
  const std::filesystem::path& root = layer.root;
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(root / std::string(relative), ec);
  if (ec) {
    lookup.status = Status::NotFound;
    return lookup;
  }
  if (!IsInside(resolved, root)) {
    // This is decided before the target is examined, so a link leading out is reported as Outside
    // whether it ends at a file or a directory.
    lookup.status = Status::Outside;
    lookup.problem = "leads outside the content folder (through a symbolic link)";
    return lookup;
  }
  auto status = std::filesystem::status(resolved, ec);
  // Weak resolution succeeds for missing files too, so existence needs its own test.
  if (ec || !std::filesystem::exists(status)) {
    lookup.status = Status::NotFound;
    return lookup;
  }
  if (!std::filesystem::is_regular_file(status)) {
    lookup.status = Status::NotRegular;
    lookup.problem = "is not a regular file";
    return lookup;
  }
  lookup.status = Status::Found;
  // The caller gets the resolved path, the one that was checked, not the spelling that goes
  // through the link.
  lookup.path = std::move(resolved);
  return lookup;
}

}  // namespace engine
