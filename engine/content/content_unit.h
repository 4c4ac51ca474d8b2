#pragma once

// One content file being turned into objects: a scene's objects in a world, a template's objects
// owned by the library, or an asset's fields. It carries the file's name for every problem it
// reports, and holds the file's object references until every object of the file exists.

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/field_loader.h"
#include "engine/content/json_file.h"
#include "engine/core/world.h"

namespace engine {

class Asset;
class Component;
class ContentLibrary;
class GameObject;

class ContentUnit final : public FieldLoadContext {
public:
  enum class Kind { Scene, Template, Asset };

  // `file` as users see it ("content/scenes/floor.json"); `world` for scenes only.
  ContentUnit(ContentLibrary& library, Kind kind, std::string file, std::vector<ContentError>& errors,
              World* world = nullptr);

  // Builds one object or template placement with everything below it, under `parent` (null for a
  // root). `where` names it until it exists ("objects[3]"); `defaultName` names a template file's
  // root. Null only when `json` is not an object.
  GameObject* BuildObject(JsonView json, GameObject* parent, const std::string& where, const std::string& defaultName = "");
  // The template's root is published here as soon as it exists, so references from other
  // templates can reach it while this one is still loading.
  void PublishRootTo(GameObject** slot) { rootSlot_ = slot; }
  void LoadAssetFields(Asset& asset, JsonView json);
  // Points every reference of the file at its target. Call once, after the last object is built.
  void ResolveReferences();

  const std::vector<GameObject*>& roots() const { return roots_; }

  // FieldLoadContext
  const ProjectSettings& project() const override;
  void Error(const std::string& where, std::string message) override;
  void DeferPath(RefBase& slot, const RefDesc& ref, std::string path, const std::string& where) override;
  void DeferTemplate(RefBase& slot, const RefDesc& ref, std::string name, const std::string& where) override;
  std::shared_ptr<Asset> FindAsset(const AssetDesc& kind, const std::string& name, const std::string& where) override;

private:
  struct PendingRef {
    RefBase* slot;
    const RefDesc* ref;
    std::string text;  // a path, or a template's name
    bool toTemplate;
    GameObject* holder;
    std::string where;
  };

  GameObject* MakeObject(const std::string& name, GameObject* parent);
  GameObject* Place(const std::string& templateName, GameObject* parent, const std::string& where);
  void ApplyObjectKey(GameObject& object, const std::string& key, JsonView value);
  void AddComponents(GameObject& object, JsonView list);
  void AddChildren(GameObject& object, JsonView list);
  void ApplyOverrides(GameObject& placed, JsonView overrides);
  void ApplyOverride(GameObject& target, JsonView changes);
  void LoadComponentFields(Component& component, JsonView json, const std::string& where);
  // The object a path names from `holder`, or null with the reason in `problem`.
  GameObject* FindByPath(std::string_view path, GameObject* holder, std::string& problem);
  // The first child of `parent` (the first root of the file when null) of that name, found through
  // an index made on the first look, so resolving a file's references stays linear.
  GameObject* ChildNamed(GameObject* parent, std::string_view name);
  // ' (did you mean "Feet"?)' for the first part of `path` that names no object below `placed`.
  std::string SuggestBelow(GameObject& placed, std::string_view path) const;
  // ' (did you mean "Room3"?)' among the names below `parent`, or "".
  std::string SuggestChild(GameObject* parent, std::string_view name) const;
  void Assign(const PendingRef& pending, GameObject& target, const std::string& targetName);

  ContentLibrary& library_;
  Kind kind_;
  std::string file_;
  std::vector<ContentError>& errors_;
  World* world_;
  GameObject** rootSlot_ = nullptr;
  std::vector<GameObject*> roots_;
  GameObject* holder_ = nullptr;  // whose component's fields are loading
  std::vector<PendingRef> pending_;
  std::unordered_map<const GameObject*, std::unordered_map<std::string, GameObject*>> childIndex_;
  size_t objectsMade_ = 0;  // held to ContentLibrary::kMaxObjectsPerFile
  // A component's fields are set once per file: a second load could resize a list that holds
  // references still waiting to be resolved.
  std::set<const Component*> loaded_;
};

}  // namespace engine
