#pragma once

// The game's content: project settings, scenes, templates and data assets, read from JSON files
// under one content folder (content/README.md describes every kind of file).
//
// Open reads content/project.json. Everything else is read when first asked for and kept:
// a template becomes a hierarchy of world-less objects owned by the library, which scenes and
// other templates clone; an asset is loaded once and shared by every field that names it.
// Scenes are built into a world on request, without waking anything, so the world runs the
// lifecycle itself.
//
// Within one file, references between objects are written as paths and resolved after the whole
// file is built, so a field may point at an object declared further down. References that leave
// the file point at templates ({"template": "fx/blood"}) and assets (by name).
//
// Content is untrusted: names are checked, files stay inside the content folder, sizes and depths
// are bounded (json_file.h, content_path.h), and every problem is reported as a ContentError
// while loading goes on, so one pass lists them all.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/content_path.h"
#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/project_settings.h"
#include "engine/core/world.h"

namespace engine {

class ContentUnit;
class JsonView;

class ContentLibrary : public SceneSource {
public:
  // A scene or template file makes at most this many objects, counting those of the templates it
  // places, and all templates together hold at most kMaxTemplateObjects: templates placing
  // templates multiply, so a few small files could otherwise ask for billions.
  static constexpr size_t kMaxObjectsPerFile = 250'000;
  static constexpr size_t kMaxTemplateObjects = 500'000;

  // A folder shaped like the content folder, laid over it file by file (a mod), and its name.
  struct Overlay {
    std::filesystem::path root;
    std::string name;
  };

  // Reads <root>/project.json (or an overlay's, the last one's that has it). Null (with the
  // reasons in `errors`) when there is no content folder or no readable project.json; otherwise
  // the library, with any problems of project.json listed. Each overlay in turn replaces the files
  // of those before it and of the content folder, and adds its own.
  static std::unique_ptr<ContentLibrary> Open(const std::filesystem::path& root, std::vector<ContentError>& errors,
                                              const std::vector<Overlay>& overlays = {});
  ~ContentLibrary() override;

  const ProjectSettings& project() const { return project_; }
  // The content folder, with symbolic links resolved.
  const std::filesystem::path& root() const { return folder_.root(); }
  // The content folder and every overlay, in the order laid.
  std::vector<std::filesystem::path> roots() const { return folder_.roots(); }
  // As project.json lists them.
  std::vector<std::string> sceneNames() const;

  // The file of a scene as problems name it ("content/scenes/floor.json"); empty for no such scene.
  std::string SceneFile(std::string_view name) const;

  bool HasScene(std::string_view name) const override;
  void BuildScene(std::string_view name, World& world, std::vector<ContentError>& errors) override;

  // The root object of a template: "enemies/imp" is content/templates/enemies/imp.json. Null when
  // the file is missing or unreadable; a template with broken fields is returned, with its
  // problems reported the first time it loads.
  GameObject* GetTemplate(std::string_view name, std::vector<ContentError>& errors);

  // An asset of the given kind by name: "ammo/small" is content/<kind.folder>/ammo/small.json.
  // Null when missing, unreadable or of another kind.
  std::shared_ptr<Asset> GetAsset(const AssetDesc& kind, std::string_view name, std::vector<ContentError>& errors);
  template <class T>
  std::shared_ptr<T> GetAsset(std::string_view name, std::vector<ContentError>& errors) {
    return std::static_pointer_cast<T>(GetAsset(*FieldTraits<AssetRef<T>>::Desc()->asset, name, errors));
  }

  // Builds every scene file (those project.json lists, and any other file in scenes/) into a
  // scratch world, loads every template under templates/ and every .json file of every other
  // folder as an asset, and returns every problem found. `sceneBuilt`, when given, sees each
  // scene's scratch world (with the scene's file) before it is thrown away.
  using SceneVisitor = std::function<void(const std::string& file, World& world)>;
  std::vector<ContentError> ValidateAll(const SceneVisitor& sceneBuilt = {});

  // Calls `visit` with the file and the root of every template loaded so far, in name order.
  void ForEachTemplate(const std::function<void(const std::string& file, GameObject& root)>& visit) const;
  // A file under the content folder as problems name it: "animation/imp.json" gives
  // "content/animation/imp.json".
  std::string DisplayPath(std::string_view relative) const { return folder_.DisplayPath(relative); }

  struct Counts {
    size_t scenes = 0;     // scene files built
    size_t templates = 0;  // templates loaded
    size_t assets = 0;     // assets loaded
  };
  Counts counts() const;

private:
  friend class ContentUnit;

  // Where a name was written, for problems with the name itself.
  struct Site {
    std::string file;
    std::string where;
  };
  struct TemplateEntry {
    enum class State { Loading, Ready, Broken };
    State state = State::Loading;
    GameObject* root = nullptr;
  };

  explicit ContentLibrary(const std::filesystem::path& root);
  void LoadProject(JsonView json, const std::string& file, std::vector<ContentError>& errors);
  void BuildSceneFile(const std::string& relative, World& world, std::vector<ContentError>& errors);
  // `forPlacement`: the template is to be cloned, so one that is still loading is a cycle; a
  // reference may point at a loading template's root.
  GameObject* LoadTemplate(std::string_view name, const Site& site, bool forPlacement, std::vector<ContentError>& errors);
  // `kind` null: any registered asset type (validation).
  std::shared_ptr<Asset> LoadAsset(const AssetDesc* kind, const std::string& folder, std::string_view name,
                                   const Site& site, std::vector<ContentError>& errors);
  GameObject* NewTemplateObject(std::string name, GameObject* parent);
  size_t templateObjectCount() const { return templateObjects_.size(); }
  // The names of the .json files below `folder` ("enemies/imp" for templates/enemies/imp.json).
  std::vector<std::string> ListJsonFiles(const std::string& folder, std::vector<ContentError>& errors) const;

  ContentFolder folder_;
  ProjectSettings project_;
  std::vector<std::pair<std::string, std::string>> scenes_;  // name, file relative to the folder
  std::vector<std::unique_ptr<GameObject>> templateObjects_;
  std::map<std::string, TemplateEntry, std::less<>> templates_;
  std::vector<std::string> loadingTemplates_;  // the chain of placements being loaded, for cycles
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> assets_;  // "data/ammo/small"; null when broken
  std::vector<std::string> loadingAssets_;  // keys of the assets whose fields are loading
  std::set<std::string> assetFolders_;
  int loadDepth_ = 0;
  size_t scenesBuilt_ = 0;
};

}  // namespace engine
