#pragma once

// Names in content ("enemies/imp", "scenes/floor.json") are untrusted: a name is a relative path
// of letters, digits, spaces and "_.-" parts joined by '/', and the file it leads to must lie
// inside the content folder once symbolic links are resolved.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Why `name` may not name a content file, or "" when it may.
std::string ContentNameProblem(std::string_view name);

class ContentFolder {
public:
  explicit ContentFolder(const std::filesystem::path& root);

  // The folder with symbolic links resolved.
  const std::filesystem::path& root() const { return root_; }
  bool exists() const;
  // A file as users see it, relative to the content folder's parent: "content/scenes/floor.json".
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
  std::filesystem::path root_;
  std::string displayRoot_;
};

}  // namespace engine
