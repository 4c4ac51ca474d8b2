#pragma once

// Names in content ("enemies/imp", "scenes/floor.json") are untrusted: a name is a relative path
// of letters, digits, spaces and "_.-" parts joined by '/', and the file it leads to must lie
// inside the content folder once symbolic links are resolved.
//
// Other folders shaped alike (mods) may be laid over the content folder, file by file: a name
// leads to the file of the last folder laid that has it, which must lie inside that folder.

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Why `name` may not name a content file, or "" when it may.
std::string ContentNameProblem(std::string_view name);

class ContentFolder {
public:
  explicit ContentFolder(const std::filesystem::path& root);
  // Lays `root` over the folders so far: its files replace theirs, name by name. Problems name its
  // files "mod <name>/scenes/floor.json".
  void AddOverlay(const std::filesystem::path& root, const std::string& name);

  // The content folder itself, with symbolic links resolved.
  const std::filesystem::path& root() const { return layers_.front().root; }
  // Every folder laid, the content folder first.
  std::vector<std::filesystem::path> roots() const;
  bool exists() const;
  // A file as users see it, in the folder that holds it: relative to the content folder's parent,
  // "content/scenes/floor.json", or "mod <name>/scenes/floor.json" in a mod.
  std::string DisplayPath(std::string_view relative) const;

  enum class Status { Found, BadName, NotFound, Outside, NotRegular };
  struct Lookup {
    Status status = Status::NotFound;
    std::filesystem::path path;  // when found
    // What is wrong: for BadName why the name may not be used ("it goes up with \"..\""), for
    // Outside and NotRegular what the file does ("is not a regular file").
    std::string problem;
  };
  // The regular file at `relative` ("templates/enemies/imp.json") inside the folder.
  Lookup Find(std::string_view relative) const;

private:
  struct Layer {
    std::filesystem::path root;
    std::string displayRoot;
    // Folders below the root ("templates/enemies") seen to be real folders, not symbolic links.
    std::shared_ptr<std::set<std::string, std::less<>>> plainFolders = std::make_shared<std::set<std::string, std::less<>>>();
  };
  static Layer MakeLayer(const std::filesystem::path& root, std::string displayRoot);
  Lookup FindIn(const Layer& layer, std::string_view relative) const;
  // The slow way, for a name that meets a symbolic link: resolve it all, then compare with the root.
  Lookup FindThroughLinks(const Layer& layer, std::string_view relative) const;

  std::vector<Layer> layers_;  // the content folder first, then each overlay in order
};

}  // namespace engine
