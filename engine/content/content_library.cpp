/*
 * Loads a project's JSON content on demand: its settings, scenes, templates and assets. Open reads
 * project.json first; scenes are then built into a caller's world, while templates and assets are
 * loaded once, cached and shared. ContentUnit builds objects and fields and may call back into
 * LoadTemplate or LoadAsset, so both keep a shared depth and a chain of what is loading to stop
 * endless nesting. Problems are appended to an error list with the file and place that caused
 * them, and loading carries on where it can.
 */
#include "engine/content/content_library.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/content/content_unit.h"
#include "engine/content/field_loader.h"
#include "engine/content/json_file.h"
#include "engine/content/suggestion.h"
#include "engine/core/type_registry.h"

namespace engine {

namespace {

// Templates placing templates (and assets naming assets) nest at most this deep; beyond it the
// chain is reported instead of followed, so the stack stays bounded.
constexpr int kMaxLoadDepth = 32;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string BaseName(std::string_view name) {
  // Template "enemies/rat" gives "rat"; a name without a slash is returned whole.
  size_t slash = name.rfind('/');
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// Why a file cannot be looked up, as the user reads it.
std::string LookupProblem(const ContentFolder& folder, const ContentFolder::Lookup& lookup, const std::string& what,
                          const std::string& relative) {
  switch (lookup.status) {
    case ContentFolder::Status::BadName:
      return what + " may not be used: " + lookup.problem;
    case ContentFolder::Status::NotFound:
      return what + " not found (looked for " + folder.DisplayPath(relative) + ")";
    default:
      return what + " may not be read: " + folder.DisplayPath(relative) + " " + lookup.problem;
  }
}

// A time in seconds from project.json, within its range.
bool ReadSeconds(JsonView value, const FieldRange& range, int64_t& ns) {
  if (!value.isNumber()) return false;
  double seconds = value.asDouble();
  if (!std::isfinite(seconds) || !range.Contains(seconds)) return false;
  // Adding 0.5 before the cast rounds to the nearest nanosecond: 0.02 s becomes 20000000. A tiny
  // value can still round to 0, and then ns has been overwritten although the result is false, so
  // a caller must put its default back on failure.
  ns = static_cast<int64_t>(seconds * static_cast<double>(Time::kNanosecondsPerSecond) + 0.5);
  return ns > 0;
}

}  // namespace

ContentLibrary::ContentLibrary(const std::filesystem::path& root) : folder_(root) {}

ContentLibrary::~ContentLibrary() {
  // Children before parents, so no object outlives the one it hangs under.
  while (!templateObjects_.empty()) templateObjects_.pop_back();
}

// Null means there is no folder, no readable project.json or no object in it. Wrong settings
// inside it still give a library, so a caller has to look at `errors` as well as the pointer.
std::unique_ptr<ContentLibrary> ContentLibrary::Open(const std::filesystem::path& root,
                                                     std::vector<ContentError>& errors,
                                                     const std::vector<Overlay>& overlays) {
  std::unique_ptr<ContentLibrary> library(new ContentLibrary(root));
  // Overlays are added before the first lookup, so the search for project.json takes place with
  // them in place.
  for (const Overlay& overlay : overlays) library->folder_.AddOverlay(overlay.root, overlay.name);
  if (!library->folder_.exists()) {
    errors.push_back({root.string(), "", "no content folder here"});
    return nullptr;
  }
  const std::string file = library->folder_.DisplayPath("project.json");
  ContentFolder::Lookup lookup = library->folder_.Find("project.json");
  if (lookup.status != ContentFolder::Status::Found) {
    errors.push_back({file, "", lookup.status == ContentFolder::Status::NotFound ? "file not found" : "the file " + lookup.problem});
    return nullptr;
  }
  std::unique_ptr<JsonDocument> document = ReadJsonFile(lookup.path, file, errors);
  if (!document) return nullptr;
  if (!document->root().isObject()) {
    errors.push_back({file, "", "expected an object of project settings, got " + document->root().Describe()});
    return nullptr;
  }
  library->LoadProject(document->root(), file, errors);
  return library;
}

// Takes each setting on its own: a bad entry is reported and skipped, and the rest is still read,
// so one run lists as many mistakes as it can. The order matters in two places: layers come before
// ignoredLayerCollisions, which looks their names up, and scenes come before the check of
// firstScene.
void ContentLibrary::LoadProject(JsonView json, const std::string& file, std::vector<ContentError>& errors) {
  static const std::vector<std::string> keys = {"layers", "tags", "firstScene", "scenes", "fixedTimestep",
                                                "maximumDeltaTime", "ignoredLayerCollisions"};
  auto error = [&](const std::string& where, std::string message) {
    errors.push_back({file, where, std::move(message)});
  };
  for (const auto& [key, value] : json.Members()) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
      error("", "unknown key " + Quoted(key) + DidYouMean(key, keys));
    }
  }

  if (JsonView layers = json.Find("layers")) {
    if (!layers.isObject()) error("layers", "expected an object of {\"number\": \"name\"}, got " + layers.Describe());
    for (const auto& [key, value] : layers.Members()) {
      const std::string where = "layers." + key;
      // Two digits at most, so std::stoi can neither throw nor overflow. "7" and "07" both give 7,
      // "32" is parsed and then refused by the range, and "-1" or "100" fail here and become -1.
      bool digits = !key.empty() && key.size() <= 2 &&
                    std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
      int layer = digits ? std::stoi(key) : -1;
      if (layer < 0 || layer > 31) {
        error(where, "layers are numbered 0 to 31, got " + Quoted(key));
      } else if (!value.isString()) {
        error(where, "expected the layer's name, got " + value.Describe());
      } else {
        project_.layers[static_cast<size_t>(layer)] = value.asString();
      }
    }
    // Names are what NameToLayer searches by, so two layers sharing one would be ambiguous. The
    // whole table is compared, including names it held before this file was read; empty slots are
    // left out.
    for (int a = 0; a < 32; ++a) {
      for (int b = a + 1; b < 32; ++b) {
        if (!project_.layers[a].empty() && project_.layers[a] == project_.layers[b]) {
          error("layers", "layers " + std::to_string(a) + " and " + std::to_string(b) + " are both named " +
                              Quoted(project_.layers[a]));
        }
      }
    }
  }

  if (JsonView pairs = json.Find("ignoredLayerCollisions")) {
    if (!pairs.isArray()) error("ignoredLayerCollisions", "expected an array of [layer, layer] pairs, got " + pairs.Describe());
    for (size_t i = 0; pairs.isArray() && i < pairs.size(); ++i) {
      const std::string where = "ignoredLayerCollisions[" + std::to_string(i) + "]";
      JsonView pair = pairs[i];
      if (!pair.isArray() || pair.size() != 2 || !pair[0].isString() || !pair[1].isString()) {
        error(where, "expected a pair of layer names, got " + pair.Describe());
        continue;
      }
      const int a = project_.NameToLayer(pair[0].asString());
      const int b = project_.NameToLayer(pair[1].asString());
      if (a < 0 || b < 0) {
        // Only one name is reported per pair, the first if both are unknown.
        const std::string unknown = a < 0 ? pair[0].asString() : pair[1].asString();
        std::vector<std::string> named;
        for (const std::string& layer : project_.layers) {
          // Unnamed layers are left out, so that an empty name is never offered as a suggestion.
          if (!layer.empty()) named.push_back(layer);
        }
        error(where, "layer " + Quoted(unknown) + " is not in \"layers\"" + DidYouMean(unknown, named));
        continue;
      }
      project_.ignoredLayerCollisions.emplace_back(a, b);
    }
  }

  if (JsonView tags = json.Find("tags")) {
    if (!tags.isArray()) error("tags", "expected an array of tag names, got " + tags.Describe());
    for (size_t i = 0; i < tags.size(); ++i) {
      JsonView tag = tags[i];
      if (!tag.isString() || tag.asString().empty()) {
        error("tags[" + std::to_string(i) + "]", "expected a tag name, got " + tag.Describe());
      } else if (!project_.HasTag(tag.asString())) {
        project_.tags.push_back(tag.asString());
      }
    }
  }

  if (JsonView scenes = json.Find("scenes")) {
    if (!scenes.isObject()) error("scenes", "expected an object of {\"scene name\": \"file\"}, got " + scenes.Describe());
    for (const auto& [name, value] : scenes.Members()) {
      const std::string where = "scenes." + name;
      if (name.empty()) {
        error("scenes", "a scene needs a name");
      } else if (!value.isString()) {
        error(where, "expected the scene's file, as \"scenes/floor.json\", got " + value.Describe());
      } else if (std::string problem = ContentNameProblem(value.asString()); !problem.empty()) {
        error(where, "scene file " + Quoted(value.asString()) + " may not be used: " + problem);
      } else {
        // Only the form of the file name has been checked so far. Whether the file exists comes
        // out when the scene is built.
        scenes_.emplace_back(name, value.asString());
      }
    }
  }

  if (JsonView first = json.Find("firstScene")) {
    if (!first.isString()) {
      error("firstScene", "expected a scene name, got " + first.Describe());
    } else {
      project_.firstScene = first.asString();
    }
  }
  // Runs even when the key is absent or of the wrong type, so the name that project_ already held
  // must be listed in "scenes" too.
  if (!HasScene(project_.firstScene)) {
    std::vector<std::string> names = sceneNames();
    error("firstScene", "the first scene " + Quoted(project_.firstScene) + " is not listed in \"scenes\"" +
                            DidYouMean(project_.firstScene, names));
  }

  if (JsonView step = json.Find("fixedTimestep")) {
    if (!ReadSeconds(step, ProjectSettings::kFixedTimestepRange, project_.fixedStepNs)) {
      // ReadSeconds may have stored a rounded 0 before refusing the value, so the default is
      // written back here.
      project_.fixedStepNs = Time::kDefaultFixedStepNs;
      error("fixedTimestep", "expected seconds " + DescribeRange(ProjectSettings::kFixedTimestepRange) + ", got " +
                                 step.Describe());
    }
  }
  if (JsonView delta = json.Find("maximumDeltaTime")) {
    if (!ReadSeconds(delta, ProjectSettings::kMaximumDeltaTimeRange, project_.maximumDeltaNs)) {
      project_.maximumDeltaNs = Time::kDefaultMaximumDeltaNs;
      error("maximumDeltaTime", "expected seconds " + DescribeRange(ProjectSettings::kMaximumDeltaTimeRange) +
                                    ", got " + delta.Describe());
    }
  }
}

std::vector<std::string> ContentLibrary::sceneNames() const {
  std::vector<std::string> names;
  for (const auto& [name, file] : scenes_) names.push_back(name);
  return names;
}

// Gives the path as shown in messages, or an empty string for a name that project.json does not
// list.
std::string ContentLibrary::SceneFile(std::string_view name) const {
  for (const auto& [sceneName, file] : scenes_) {
    if (sceneName == name) return folder_.DisplayPath(file);
  }
  return "";
}

bool ContentLibrary::HasScene(std::string_view name) const {
  return std::any_of(scenes_.begin(), scenes_.end(), [&](const auto& scene) { return scene.first == name; });
}

// --- scenes --------------------------------------------------------------------------------------

void ContentLibrary::BuildScene(std::string_view name, World& world, std::vector<ContentError>& errors) {
  for (const auto& [sceneName, file] : scenes_) {
    if (sceneName == name) {
      BuildSceneFile(file, world, errors);
      return;
    }
  }
  errors.push_back({folder_.DisplayPath("project.json"), "", "no scene named " + Quoted(name)});
}

void ContentLibrary::BuildSceneFile(const std::string& relative, World& world, std::vector<ContentError>& errors) {
  // Counts attempts: a scene that then fails to load is included, and building the same one twice
  // counts as two.
  ++scenesBuilt_;
  const std::string file = folder_.DisplayPath(relative);
  ContentFolder::Lookup lookup = folder_.Find(relative);
  if (lookup.status != ContentFolder::Status::Found) {
    errors.push_back({file, "", lookup.status == ContentFolder::Status::NotFound ? "scene file not found"
                                : lookup.status == ContentFolder::Status::BadName ? "the name may not be used: " + lookup.problem
                                                                                  : "the file " + lookup.problem});
    return;
  }
  std::unique_ptr<JsonDocument> document = ReadJsonFile(lookup.path, file, errors);
  if (!document) return;
  JsonView json = document->root();
  if (!json.isObject()) {
    errors.push_back({file, "", "expected a scene {\"objects\": [...]}, got " + json.Describe()});
    return;
  }
  for (const auto& [key, value] : json.Members()) {
    // An unknown key is only reported; the scene's objects are still built.
    if (key != "objects") errors.push_back({file, "", "unknown key " + Quoted(key) + DidYouMean(key, {"objects"})});
  }
  JsonView objects = json.Find("objects");
  // A scene without "objects" is allowed and comes out empty; a value of the wrong type ends the
  // build.
  if (objects && !objects.isArray()) {
    errors.push_back({file, "objects", "expected an array of objects, got " + objects.Describe()});
    return;
  }
  // The failures that return early all lie above this line, so a BeginBuild is matched by the
  // EndBuild below.
  world.BeginBuild();
  ContentUnit unit(*this, ContentUnit::Kind::Scene, file, errors, &world);
  for (size_t i = 0; i < objects.size(); ++i) {
    unit.BuildObject(objects[i], nullptr, "objects[" + std::to_string(i) + "]");
  }
  // Waits until all objects exist, so one can refer to another that stands later in the file.
  unit.ResolveReferences();
  world.EndBuild();
}

// --- templates -----------------------------------------------------------------------------------

GameObject* ContentLibrary::NewTemplateObject(std::string name, GameObject* parent) {
  // The parent has to exist before its child is made, so it sits earlier in templateObjects_. The
  // destructor relies on that order when it pops from the back.
  templateObjects_.push_back(std::make_unique<GameObject>(nullptr, std::move(name)));
  GameObject* object = templateObjects_.back().get();
  if (parent) object->transform().SetParent(&parent->transform(), false);
  return object;
}

GameObject* ContentLibrary::GetTemplate(std::string_view name, std::vector<ContentError>& errors) {
  // Names the template's own file as the site of the request. LoadTemplate compares the two and
  // then leaves out its "could not be loaded" line, which would only repeat the errors from that
  // file.
  return LoadTemplate(name, {folder_.DisplayPath("templates/" + std::string(name) + ".json"), ""}, false, errors);
}

// Returns the shared root of a template, loading it on first use. `site` is the place that named
// it and receives the errors about the request, while errors inside the template carry its own
// file. `forPlacement` tells a template put inside another from a mere reference: the first may
// not lead back to a template still loading, the second may.
GameObject* ContentLibrary::LoadTemplate(std::string_view name, const Site& site, bool forPlacement,
                                         std::vector<ContentError>& errors) {
  const std::string what = "template " + Quoted(name);
  if (std::string problem = ContentNameProblem(name); !problem.empty()) {
    errors.push_back({site.file, site.where, what + " may not be used: " + problem});
    return nullptr;
  }
  if (auto it = templates_.find(name); it != templates_.end()) {
    TemplateEntry& entry = it->second;
    switch (entry.state) {
      case TemplateEntry::State::Ready:
        return entry.root;
      case TemplateEntry::State::Broken:
        // The file's own errors were listed when it first failed, so only a request from another
        // file adds a line.
        if (site.file != folder_.DisplayPath("templates/" + std::string(name) + ".json")) {
          errors.push_back({site.file, site.where, what + " could not be loaded (see its own errors)"});
        }
        return nullptr;
      case TemplateEntry::State::Loading:
        // Placing needs a finished template, and a reference needs at least its root. If a places
        // b and b places a, loadingTemplates_ holds a and b, and the message ends "a -> b -> a".
        if (forPlacement || !entry.root) {
          std::string chain;
          for (const std::string& t : loadingTemplates_) chain += t + " -> ";
          errors.push_back({site.file, site.where, what + " places itself: " + chain + std::string(name)});
          return nullptr;
        }
        // A reference back to a template that is still loading: its root exists already.
        return entry.root;
    }
  }
  // Tested after the cache, so a template already loaded can be used at any depth. Nothing is
  // cached on this failure either: the same template may load later from a shallower place.
  if (loadDepth_ >= kMaxLoadDepth) {
    errors.push_back({site.file, site.where, what + " is nested more than " + std::to_string(kMaxLoadDepth) +
                                                 " templates and assets deep"});
    return nullptr;
  }

  const std::string relative = "templates/" + std::string(name) + ".json";
  ContentFolder::Lookup lookup = folder_.Find(relative);
  if (lookup.status != ContentFolder::Status::Found) {
    // Not cached: every place that names a missing template is told.
    errors.push_back({site.file, site.where, LookupProblem(folder_, lookup, what, relative)});
    return nullptr;
  }
  const std::string file = folder_.DisplayPath(relative);
  // The entry goes in before the load, which is how a reference back to this template finds it.
  // `entry` is used again after nested loads have added to templates_, so that container must keep
  // its elements in place as it grows.
  TemplateEntry& entry = templates_[std::string(name)];
  std::unique_ptr<JsonDocument> document = ReadJsonFile(lookup.path, file, errors);
  if (document && !document->root().isObject()) {
    errors.push_back({file, "", "expected an object (the template's root), got " + document->root().Describe()});
    document.reset();
  }
  if (!document) {
    // Unreadable text and a root that is no object both end here. The state is remembered, so the
    // file is not read again at the next request.
    entry.state = TemplateEntry::State::Broken;
    if (site.file != file) errors.push_back({site.file, site.where, what + " could not be loaded"});
    return nullptr;
  }

  ++loadDepth_;
  loadingTemplates_.emplace_back(name);
  // An asset may name a template whose objects name that asset again: objects hold assets, but
  // assets reach objects only through references, so that is no loop of ownership.
  std::vector<std::string> outerAssets = std::move(loadingAssets_);
  // A moved-from vector has no promised contents, so it is emptied explicitly. loadDepth_ is not
  // reset along with it, so chains that alternate between assets and templates remain bounded.
  loadingAssets_.clear();
  ContentUnit unit(*this, ContentUnit::Kind::Template, file, errors);
  // Hands over the address of entry.root so that the root can be known while the rest of the
  // template is still loading; the Loading case above depends on it.
  unit.PublishRootTo(&entry.root);
  GameObject* root = unit.BuildObject(document->root(), nullptr, "", BaseName(name));
  // Must run before the loading lists are restored, since resolving a reference can itself ask for
  // more templates or assets.
  unit.ResolveReferences();
  loadingAssets_ = std::move(outerAssets);
  loadingTemplates_.pop_back();
  --loadDepth_;

  entry.root = root;
  // Ready does not mean free of errors. Mistakes inside the objects are in `errors`, but the root
  // that was built is kept and handed out.
  entry.state = TemplateEntry::State::Ready;
  return root;
}

// --- assets --------------------------------------------------------------------------------------

std::shared_ptr<Asset> ContentLibrary::GetAsset(const AssetDesc& kind, std::string_view name,
                                                std::vector<ContentError>& errors) {
  const std::string relative = std::string(kind.folder) + "/" + std::string(name) + ".json";
  return LoadAsset(&kind, kind.folder, name, {folder_.DisplayPath(relative), ""}, errors);
}

// Assets are cached by folder and name, as in "sounds/door". A null `kind` takes an asset of
// whatever type its file names, which ValidateAll uses; otherwise the type is checked at each
// request. Null is returned after any failure.
std::shared_ptr<Asset> ContentLibrary::LoadAsset(const AssetDesc* kind, const std::string& folder, std::string_view name,
                                                 const Site& site, std::vector<ContentError>& errors) {
  const std::string what = "asset " + Quoted(name);
  if (std::string problem = ContentNameProblem(name); !problem.empty()) {
    errors.push_back({site.file, site.where, what + " may not be used: " + problem});
    return nullptr;
  }
  // Noted even if the load fails below, so that ValidateAll goes through this folder as well.
  assetFolders_.insert(folder);
  const std::string key = folder + "/" + std::string(name);
  // The shared way out for fresh and cached results. A null asset is reported to the place that
  // named it, unless that is the asset's own file, where the cause already stands.
  auto accepted = [&](const std::shared_ptr<Asset>& asset) -> std::shared_ptr<Asset> {
    if (!asset) {
      if (site.file != folder_.DisplayPath(key + ".json")) {
        errors.push_back({site.file, site.where, what + " could not be loaded (see its own errors)"});
      }
      return nullptr;
    }
    // Checked per request and not stored: one cached asset may suit one field and be refused by
    // another that wants a different kind.
    if (kind && !kind->accepts(*asset)) {
      errors.push_back({site.file, site.where, what + " is a " + asset->TypeName() + ", not a " + kind->typeName});
      return nullptr;
    }
    return asset;
  };
  if (auto it = assets_.find(key); it != assets_.end()) {
    // Shared assets naming each other would keep each other alive forever.
    if (auto loop = std::find(loadingAssets_.begin(), loadingAssets_.end(), key); loop != loadingAssets_.end()) {
      std::string chain;
      // Starts at the repeated key, leaving out what merely led into the loop. With x, a and b
      // loading and b naming a, the chain reads a -> b -> a without x.
      for (auto a = loop; a != loadingAssets_.end(); ++a) chain += *a + " -> ";
      errors.push_back({site.file, site.where, what + " refers back to itself: " + chain + key});
      return nullptr;
    }
    return accepted(it->second);
  }
  if (loadDepth_ >= kMaxLoadDepth) {
    errors.push_back({site.file, site.where, what + " is nested more than " + std::to_string(kMaxLoadDepth) +
                                                 " templates and assets deep"});
    return nullptr;
  }

  const std::string relative = key + ".json";
  ContentFolder::Lookup lookup = folder_.Find(relative);
  if (lookup.status != ContentFolder::Status::Found) {
    // As with templates, a missing file is not cached, so each place that names it gets its own
    // message.
    errors.push_back({site.file, site.where, LookupProblem(folder_, lookup, what, relative)});
    return nullptr;
  }
  const std::string file = folder_.DisplayPath(relative);
  // Creates a null entry. If reading or creating the asset fails below, that null stays, and later
  // requests are answered from it without reading the file again.
  std::shared_ptr<Asset>& slot = assets_[key];
  std::unique_ptr<JsonDocument> document = ReadJsonFile(lookup.path, file, errors);
  if (!document) return accepted(nullptr);
  JsonView json = document->root();
  JsonView type = json.Find("type");
  if (!json.isObject() || !type.isString()) {
    errors.push_back({file, "", "expected an asset {\"type\": name, fields...}, got " + json.Describe()});
    return accepted(nullptr);
  }
  const TypeRegistry& registry = TypeRegistry::Global();
  std::unique_ptr<Asset> created = registry.CreateAsset(type.asString());
  if (!created) {
    errors.push_back({file, "type", "unknown asset type " + Quoted(type.asString()) +
                                        DidYouMean(type.asString(), registry.AssetNames())});
    return accepted(nullptr);
  }
  created->SetAssetName(std::string(name));
  // Cached before its fields load, so assets that name each other share one copy.
  std::shared_ptr<Asset> asset(std::move(created));
  slot = asset;

  ++loadDepth_;
  // The key stays listed while the asset's fields and references load, and a request for it in
  // that time is reported as a loop. Without this the early cache entry would be handed out and
  // two assets could own each other.
  loadingAssets_.push_back(key);
  ContentUnit unit(*this, ContentUnit::Kind::Asset, file, errors);
  unit.LoadAssetFields(*asset, json);
  unit.ResolveReferences();
  loadingAssets_.pop_back();
  --loadDepth_;
  // Comes after the fields and references, because assets derive data from them here: an AudioClip
  // synthesises its samples from its layers and tracks. Problems found are reported, yet the asset
  // is still returned and stays cached.
  asset->OnEnable();
  // What the asset found wrong with its own fields while deriving its data.
  for (const std::string& problem : asset->problems()) errors.push_back({file, "", problem});
  return accepted(asset);
}

// --- validation ----------------------------------------------------------------------------------

std::vector<std::string> ContentLibrary::ListJsonFiles(const std::string& folder, std::vector<ContentError>& errors) const {
  // The names of every folder laid, each once.
  std::set<std::string> names;
  // Collecting into a set makes a file present in several roots count once, and gives a sorted
  // order that does not depend on how the file system lists folders.
  for (const std::filesystem::path& root : folder_.roots()) {
    const std::filesystem::path base = root / folder;
    std::error_code ec;
    // A root need not have this folder, so its absence is no error.
    if (!std::filesystem::is_directory(base, ec)) continue;
    std::filesystem::recursive_directory_iterator it(base, std::filesystem::directory_options::skip_permission_denied, ec);
    // The error_code forms do not throw on file system errors. A failed step ends the loop and is
    // reported below, while the names found up to then are kept.
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      const std::filesystem::path& path = it->path();
      std::error_code typeError;
      if (path.extension() != ".json" || it->is_directory(typeError)) continue;
      std::string relative = path.lexically_relative(base).generic_string();
      // Cuts the five characters of ".json": "enemies/rat.json" becomes "enemies/rat".
      // generic_string writes forward slashes on every platform, as content names use.
      names.insert(relative.substr(0, relative.size() - 5));
    }
    if (ec) errors.push_back({folder_.DisplayPath(folder), "", "cannot list the folder: " + ec.message()});
  }
  return std::vector<std::string>(names.begin(), names.end());
}

// Loads all the content it can find and returns the problems: listed scenes first, then scene
// files nobody lists, then templates, then assets. Templates and assets stay in this library's
// caches afterwards, and what an earlier step loaded is not loaded again, so problems inside a
// cached file are not listed twice.
std::vector<ContentError> ContentLibrary::ValidateAll(const SceneVisitor& sceneBuilt) {
  std::vector<ContentError> errors;
  // Each scene file is built into a world of its own, thrown away afterwards.
  auto buildInScratch = [&](const std::string& file) {
    WorldOptions options;
    options.project = project_;
    // A fixed seed lets repeated runs start their scratch worlds alike.
    options.seed = 1;
    World scratch(std::move(options));
    BuildSceneFile(file, scratch, errors);
    // Called even when the scene had errors, so the visitor may see a partly built world. That
    // world dies on return, so no pointer into it may be kept.
    if (sceneBuilt) sceneBuilt(folder_.DisplayPath(file), scratch);
  };
  std::set<std::string> sceneFiles;
  for (const auto& [name, file] : scenes_) {
    sceneFiles.insert(file);
    buildInScratch(file);
  }
  for (const std::string& name : ListJsonFiles("scenes", errors)) {
    const std::string file = "scenes/" + name + ".json";
    // Skips files built above. A file listed under two scene names has already been built once for
    // each.
    if (!sceneFiles.count(file)) buildInScratch(file);
  }
  for (const std::string& name : ListJsonFiles("templates", errors)) {
    LoadTemplate(name, {folder_.DisplayPath("templates/" + name + ".json"), ""}, false, errors);
  }
  // Every other folder holds assets, each file naming its type. Loading may meet asset kinds of
  // further folders; keep going until every one is covered.
  assetFolders_.insert(DataAsset::kAssetFolder);
  for (const std::filesystem::path& root : folder_.roots()) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(root, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
      std::error_code typeError;
      const std::string name = it->path().filename().string();
      // Scenes and templates have had their own pass, and folders starting with a dot are not
      // content.
      if (it->is_directory(typeError) && name != "scenes" && name != "templates" && !name.starts_with(".")) {
        assetFolders_.insert(name);
      }
    }
  }
  std::set<std::string> done;
  for (;;) {
    // Searches from the start each time, because LoadAsset may add a folder anywhere in the set
    // while another is being worked through. Each pass marks one more folder done, so the loop
    // ends once no new ones turn up.
    auto next = std::find_if(assetFolders_.begin(), assetFolders_.end(), [&](const std::string& f) { return !done.count(f); });
    if (next == assetFolders_.end()) break;
    const std::string folder = *next;
    done.insert(folder);
    for (const std::string& name : ListJsonFiles(folder, errors)) {
      LoadAsset(nullptr, folder, name, {folder_.DisplayPath(folder + "/" + name + ".json"), ""}, errors);
    }
  }
  return errors;
}

void ContentLibrary::ForEachTemplate(const std::function<void(const std::string& file, GameObject& root)>& visit) const {
  // Visits what has been loaded so far and loads nothing itself. Templates that are broken or
  // still loading are passed over.
  for (const auto& [name, entry] : templates_) {
    if (entry.state == TemplateEntry::State::Ready && entry.root) {
      visit(folder_.DisplayPath("templates/" + name + ".json"), *entry.root);
    }
  }
}

ContentLibrary::Counts ContentLibrary::counts() const {
  Counts counts;
  counts.scenes = scenesBuilt_;
  for (const auto& [name, entry] : templates_) counts.templates += entry.state == TemplateEntry::State::Ready;
  // A failed load leaves a null in assets_, which adds 0 here; the comparison adds 1 for an asset
  // that exists.
  for (const auto& [name, asset] : assets_) counts.assets += asset != nullptr;
  return counts;
}

}  // namespace engine
