/*
 * Turns the parsed JSON of a scene, template or asset into live objects, adding problems to a
 * shared error list and carrying on where it can. BuildObject is the recursive core: it makes or
 * clones an object, applies its plain keys, then components, children and overrides, and sets the
 * active flag last. Component and asset fields go through LoadFields, which calls back into this
 * class for references and assets. Object references are only queued while building, as raw
 * pointers to their slots; ResolveReferences fills them once the last object exists, so those
 * slots must not move in between.
 */
#include "engine/content/content_unit.h"

#include <algorithm>
#include <cstdint>

#include "engine/content/content_library.h"
#include "engine/content/suggestion.h"
#include "engine/core/asset.h"
#include "engine/core/clone.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/reflect/field_list.h"

namespace engine {

namespace {

// Built on the first call and shared afterwards. The list serves both the check for unknown keys
// and the names DidYouMean chooses from. A key added here also needs handling in BuildObject or
// ApplyObjectKey, or it would be accepted and then silently ignored.
const std::vector<std::string>& ObjectKeys() {
  static const std::vector<std::string> keys = {"name",  "tag",        "layer",    "active", "position",
                                                "rotation", "scale", "components", "children"};
  return keys;
}
// Starts from ObjectKeys, so a key added for plain objects is accepted on placements too.
const std::vector<std::string>& PlacementKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k = ObjectKeys();
    k.push_back("template");
    k.push_back("overrides");
    return k;
  }();
  return keys;
}
// What an override may change on an object besides its components' fields. "components" and
// "children" add to the object, as they do on a placement's root.
const std::vector<std::string>& OverrideKeys() {
  // Neither "template" nor "overrides" is listed, so overrides do not nest: ApplyOverride takes
  // such a key for the name of a component type.
  static const std::vector<std::string> keys = {"name",  "tag",        "layer",   "active", "position",
                                                "rotation", "scale", "components", "children"};
  return keys;
}

bool Contains(const std::vector<std::string>& list, std::string_view item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

std::string Quoted(std::string_view text) {
  // Built by appending: GCC 12 warns falsely about `"literal" + std::string` in optimised builds.
  std::string quoted;
  quoted.reserve(text.size() + 2);
  return quoted.append("\"").append(text).append("\"");
}

// "props/Door" gives "Door", and a name without a slash comes back whole. The result can serve as
// an object's name, which may not contain a slash.
std::string BaseName(std::string_view name) {
  size_t slash = name.rfind('/');
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// Names an object in messages before it has been made: "Door" under "Hall" gives "Hall/Door", and
// a root is just its name.
std::string ChildPath(GameObject* parent, const std::string& name) {
  return parent ? parent->HierarchyPath() + "/" + name : name;
}

// Counts the root as well: a root with two children, one of which has a child of its own, gives 1
// + 1 + 2 = 4. Place needs the number before it clones, so that it can refuse a template whole.
size_t SubtreeSize(const GameObject& root) {
  size_t count = 1;
  for (const Transform* child : root.transform().children()) count += SubtreeSize(child->gameObject());
  return count;
}

}  // namespace

// The library and the error list are held by reference and the world by plain pointer, so all
// three must outlive the unit. A scene unit needs a world, because MakeObject and Place create its
// objects there.
ContentUnit::ContentUnit(ContentLibrary& library, Kind kind, std::string file, std::vector<ContentError>& errors,
                         World* world)
    : library_(library), kind_(kind), file_(std::move(file)), errors_(errors), world_(world) {}

const ProjectSettings& ContentUnit::project() const { return library_.project(); }

// Only records the problem under this file's name; it does not stop the load. Callers skip the bad
// key or entry themselves, so one pass can report many problems.
void ContentUnit::Error(const std::string& where, std::string message) {
  errors_.push_back({file_, where, std::move(message)});
}

// --- objects -------------------------------------------------------------------------------------

GameObject* ContentUnit::MakeObject(const std::string& name, GameObject* parent) {
  // Objects cloned into a template pass through here one by one and are counted here. Those a
  // scene instantiates do not, so Place adds their number itself.
  ++objectsMade_;
  GameObject* object = kind_ == Kind::Scene ? world_->CreateObject(name, parent ? &parent->transform() : nullptr)
                                            : library_.NewTemplateObject(name, parent);
  if (!parent) {
    roots_.push_back(object);
    // Only the first root fills the slot, and it does so before its components and children are
    // loaded, so a template that is reached again during its own load already has a root to point
    // at.
    if (rootSlot_ && !*rootSlot_) *rootSlot_ = object;
  }
  return object;
}

// Puts a copy of a loaded template under `parent`, or returns null after an error. BuildObject
// answers null with an empty object of the planned name.
GameObject* ContentUnit::Place(const std::string& templateName, GameObject* parent, const std::string& where) {
  GameObject* original = library_.LoadTemplate(templateName, {file_, where}, true, errors_);
  if (!original) return nullptr;
  const size_t size = SubtreeSize(*original);
  // Checked against the whole size before anything is cloned, so a refused template leaves no
  // partial copy. Reaching the limit exactly is allowed: with 10 places left, a template of 10
  // objects fits and one of 11 does not.
  if (objectsMade_ + size > ContentLibrary::kMaxObjectsPerFile) {
    Error(where, "placing template " + Quoted(templateName) + " (" + std::to_string(size) +
                     " objects) here would take this file past " + std::to_string(ContentLibrary::kMaxObjectsPerFile) +
                     " objects, counting those of its templates; it is left out");
    return nullptr;
  }
  // Templates can place templates, so their sizes can multiply from file to file while each file
  // stays within its own limit. This second limit covers the library's template objects together;
  // a scene's copies belong to the world and are not held to it.
  if (kind_ == Kind::Template && library_.templateObjectCount() + size > ContentLibrary::kMaxTemplateObjects) {
    Error(where, "placing template " + Quoted(templateName) + " here would take all templates together past " +
                     std::to_string(ContentLibrary::kMaxTemplateObjects) + " objects; it is left out");
    return nullptr;
  }
  if (kind_ == Kind::Scene) {
    // The world is building, so the clone is not woken.
    objectsMade_ += size;
    // Instantiate creates the objects without MakeObject, so the count above and the list of roots
    // below are kept up by hand.
    GameObject* copy = world_->Instantiate(*original, parent ? &parent->transform() : nullptr);
    if (!parent) roots_.push_back(copy);
    return copy;
  }
  // The copy's root comes with a null `under` and goes below `parent`; the objects beneath it keep
  // the parent the clone gives them. MakeObject does the counting and records a root.
  return CloneHierarchy(*original, [this, parent](const std::string& name, GameObject* under) {
    return MakeObject(name, under ? under : parent);
  });
}

GameObject* ContentUnit::BuildObject(JsonView json, GameObject* parent, const std::string& where,
                                     const std::string& defaultName) {
  if (!json.isObject()) {
    Error(where, "expected an object" + std::string(", got ") + json.Describe());
    return nullptr;
  }
  // The counter goes one past the limit on the first refusal, so the comparison inside holds only
  // once and the message appears a single time, however many objects follow. Place never takes the
  // count past the limit, so it cannot skip over that one match.
  if (objectsMade_ >= ContentLibrary::kMaxObjectsPerFile) {
    if (objectsMade_++ == ContentLibrary::kMaxObjectsPerFile) {
      Error(where, "the file holds more than " + std::to_string(ContentLibrary::kMaxObjectsPerFile) +
                       " objects, counting those of its templates; this one and the rest are left out");
    }
    return nullptr;
  }
  JsonView templateName = json.Find("template");
  const bool placement = static_cast<bool>(templateName);
  JsonView nameValue = json.Find("name");
  // A bad name is only set aside here. The object still gets made under a fallback name, and the
  // error comes from ApplyObjectKey when the loop below reaches "name".
  const bool goodName = nameValue.isString() && !nameValue.asString().empty() &&
                        nameValue.asString().find('/') == std::string::npos;
  std::string name = goodName ? nameValue.asString() : defaultName;

  GameObject* object = nullptr;
  if (placement) {
    if (!templateName.isString()) {
      Error(ChildPath(parent, name.empty() ? "GameObject" : name),
            "expected a template name for \"template\", got " + templateName.Describe());
    } else {
      std::string planned = name.empty() ? BaseName(templateName.asString()) : name;
      object = Place(templateName.asString(), parent, ChildPath(parent, planned));
      // A template that cannot be placed leaves an empty stand-in, so what is written below it
      // still loads (and reports its own problems).
      if (!object) object = MakeObject(planned, parent);
    }
    // Reached with no object when "template" is not a string. A plain object takes its place, so
    // the remaining keys are still checked.
    if (!object) object = MakeObject(name.empty() ? "GameObject" : name, parent);
  } else {
    object = MakeObject(name.empty() ? "GameObject" : name, parent);
  }
  // A copied template arrives with the name of its original root, so the default has to be set
  // explicitly. A good name needs nothing here, since the "name" key is applied in the loop.
  if (!goodName && !defaultName.empty()) object->SetName(defaultName);

  const std::vector<std::string>& allowed = placement ? PlacementKeys() : ObjectKeys();
  JsonView active;
  for (const auto& [key, value] : json.Members()) {
    if (!Contains(allowed, key)) {
      // "overrides" is a valid word in the wrong place, so it gets an explanation; a spelling hint
      // would mislead.
      std::string hint = key == "overrides" ? " (overrides belong to a template placement)" : DidYouMean(key, allowed);
      Error(object->HierarchyPath(), "unknown key \"" + key + "\"" + hint);
    } else if (key == "active") {
      active = value;  // last, so the children are attached under an active parent
    } else if (key != "template" && key != "components" && key != "children" && key != "overrides") {
      ApplyObjectKey(*object, key, value);
    }
  }
  // Overrides come after components and children so that their paths and "Type#n" keys can also
  // reach what this placement has just added. Every step runs on the finished transform and name,
  // which the loop above has set.
  if (JsonView components = json.Find("components")) AddComponents(*object, components);
  if (JsonView children = json.Find("children")) AddChildren(*object, children);
  if (placement) {
    if (JsonView overrides = json.Find("overrides")) ApplyOverrides(*object, overrides);
  }
  if (active) ApplyObjectKey(*object, "active", active);
  return object;
}

// Sets one plain key, shared by objects, placements and overrides. A value that does not fit is
// reported and leaves the object's present setting alone. A key without a branch here does
// nothing, so callers must filter unknown keys first.
void ContentUnit::ApplyObjectKey(GameObject& object, const std::string& key, JsonView value) {
  const std::string path = object.HierarchyPath();
  const std::string where = FieldPath(path, key);
  if (key == "name") {
    if (!value.isString() || value.asString().empty()) {
      Error(where, "expected a non-empty name, got " + value.Describe());
    } else if (value.asString().find('/') != std::string::npos) {
      Error(where, "an object's name may not contain '/' (paths use it), got " + value.Describe());
    } else {
      object.SetName(value.asString());
    }
  } else if (key == "tag") {
    if (!value.isString()) {
      Error(where, "expected a tag name, got " + value.Describe());
    } else if (!project().HasTag(value.asString())) {
      Error(path, "tag " + Quoted(value.asString()) + " is not in project.json" + DidYouMean(value.asString(), project().tags));
    } else {
      object.SetTag(value.asString());
    }
  } else if (key == "layer") {
    // Starts outside the valid range. The number form accepts 0 to 31, one bit for each layer of a
    // 32-bit mask.
    int64_t number = -1;
    if (value.isString()) {
      int layer = project().NameToLayer(value.asString());
      if (layer < 0) {
        std::vector<std::string> known;
        // Layer slots without a name are left out, so that a hint does not suggest an empty one.
        for (const std::string& n : project().layers) {
          if (!n.empty()) known.push_back(n);
        }
        Error(path, "layer " + Quoted(value.asString()) + " is not in project.json" + DidYouMean(value.asString(), known));
      } else {
        object.SetLayer(layer);
      }
    } else if (value.isInteger() && value.asInt64(number) && number >= 0 && number < 32) {
      object.SetLayer(static_cast<int>(number));
    } else {
      Error(where, "expected a layer name or a number from 0 to 31, got " + value.Describe());
    }
  } else if (key == "active") {
    // LoadField reports a value that is not true or false; the test after it keeps this starting
    // value from being applied in that case.
    bool on = true;
    LoadField(*FieldTraits<bool>::Desc(), &on, value, where, *this);
    if (value.isBool()) object.SetActive(on);
  } else if (key == "position" || key == "scale") {
    Vector3 v = key == "position" ? object.transform().localPosition() : object.transform().localScale();
    // Held to the range the Transform declares for the field these keys set.
    const std::string_view field = key == "position" ? "localPosition" : "localScale";
    // Copied out of the entry, so the range does not depend on the list of fields living beyond
    // the loop.
    std::optional<FieldRange> range;
    for (const FieldEntry& f : ListFields(object.transform())) {
      if (f.name == field) range = f.range;
    }
    // LoadField returns nothing, so failure shows as growth of the error list. That works because
    // its errors reach the same list through Error.
    size_t before = errors_.size();
    LoadField(*FieldTraits<Vector3>::Desc(), &v, value, where, *this, range ? &*range : nullptr);
    if (errors_.size() != before) return;
    if (key == "position") {
      object.transform().SetLocalPosition(v);
    } else {
      object.transform().SetLocalScale(v);
    }
  } else if (key == "rotation") {
    Quaternion q = object.transform().localRotation();
    size_t before = errors_.size();
    LoadField(*FieldTraits<Quaternion>::Desc(), &q, value, where, *this);
    if (errors_.size() == before) object.transform().SetLocalRotation(q);
  }
}

void ContentUnit::AddChildren(GameObject& object, JsonView list) {
  if (!list.isArray()) {
    Error(FieldPath(object.HierarchyPath(), "children"), "expected an array of objects, got " + list.Describe());
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    // An entry is known by its position, as in "Hall.children[2]", until it has a name. The path
    // is read again on each pass from the live object.
    BuildObject(list[i], &object, object.HierarchyPath() + ".children[" + std::to_string(i) + "]");
  }
}

void ContentUnit::AddComponents(GameObject& object, JsonView list) {
  const std::string path = object.HierarchyPath();
  if (!list.isArray()) {
    Error(FieldPath(path, "components"), "expected an array of components, got " + list.Describe());
    return;
  }
  const TypeRegistry& registry = TypeRegistry::Global();
  for (size_t i = 0; i < list.size(); ++i) {
    JsonView entry = list[i];
    const std::string entryWhere = path + ".components[" + std::to_string(i) + "]";
    JsonView type = entry.Find("type");
    if (!entry.isObject() || !type.isString()) {
      Error(entryWhere, "expected a component {\"type\": name, fields...}, got " + entry.Describe());
      continue;
    }
    const std::string typeName = type.asString();
    // Refused because a second Transform would compete with the one the object was made with;
    // position, rotation and scale are object keys.
    if (typeName == Transform::kTypeName) {
      Error(entryWhere, "every object has its Transform already; set \"position\", \"rotation\" and \"scale\" on the object");
      continue;
    }
    std::unique_ptr<Component> component = registry.CreateComponent(typeName);
    if (!component) {
      Error(path, "unknown component type " + Quoted(typeName) + DidYouMean(typeName, registry.ComponentNames()));
      continue;
    }
    // Attached before its fields load, because LoadComponentFields asks the component for its
    // object. With this `where`, a bad field is reported as "Hall/Door/SlidingDoor.speed".
    Component* added = object.AddComponent(std::move(component));
    LoadComponentFields(*added, entry, path + "/" + typeName);
  }
}

void ContentUnit::LoadComponentFields(Component& component, JsonView json, const std::string& where) {
  // The mark is set before loading, so an attempt with errors counts too. For example, an override
  // that adds a SlidingDoor under "components" and then names that same door by a "SlidingDoor"
  // key is refused the second time.
  if (!loaded_.insert(&component).second) {
    Error(where, "its fields are already set in this file; set them in one place");
    return;
  }
  // While the fields load, DeferPath reads holder_ to learn where relative paths such as "../Door"
  // start. The previous value is put back so the holder does not stay set after this component.
  GameObject* previous = holder_;
  holder_ = &component.gameObject();
  LoadFields(ListFields(component), json, where, *this, {"type"});
  holder_ = previous;
}

void ContentUnit::ApplyOverrides(GameObject& placed, JsonView overrides) {
  const std::string path = placed.HierarchyPath();
  if (!overrides.isObject()) {
    Error(FieldPath(path, "overrides"), "expected an object of {\"path below the placed object\": changes}, got " +
                                            overrides.Describe());
    return;
  }
  // Entries apply in the order of the JSON members. An empty path means the placed object itself;
  // others are looked up as the tree stands now, so an entry that renames an object changes the
  // path later entries need.
  for (const auto& [targetPath, changes] : overrides.Members()) {
    GameObject* target = &placed;
    if (!targetPath.empty()) {
      Transform* found = placed.transform().Find(targetPath);
      if (!found) {
        Error(path, "no object at path " + Quoted(targetPath) + " below the placed " + Quoted(placed.name()) +
                        SuggestBelow(placed, targetPath));
        continue;
      }
      target = &found->gameObject();
    }
    ApplyOverride(*target, changes);
  }
}

void ContentUnit::ApplyOverride(GameObject& target, JsonView changes) {
  const std::string path = target.HierarchyPath();
  if (!changes.isObject()) {
    Error(path, "expected an object of changes, got " + changes.Describe());
    return;
  }
  const TypeRegistry& registry = TypeRegistry::Global();
  // What is added comes first, wherever the keys stand, so "Type#n" counts the same in any order
  // of writing; the active flag comes last, as on a placement.
  if (JsonView components = changes.Find("components")) AddComponents(target, components);
  if (JsonView children = changes.Find("children")) AddChildren(target, children);
  JsonView active;
  for (const auto& [key, value] : changes.Members()) {
    if (Contains(OverrideKeys(), key)) {
      if (key == "active") {
        active = value;
      } else if (key != "components" && key != "children") {
        ApplyObjectKey(target, key, value);
      }
      continue;
    }
    // "SlidingDoor" is the first SlidingDoor of the object, "SlidingDoor#1" the second.
    std::string typeName = key;
    int64_t index = 0;
    // "SlidingDoor#1" splits into the type "SlidingDoor" and index 1. Without a '#' the whole key
    // is the type and the index stays 0.
    if (size_t hash = key.find('#'); hash != std::string::npos) {
      typeName = key.substr(0, hash);
      std::string digits = key.substr(hash + 1);
      // Four digits at most keep std::stoll from throwing on overflow, and digits alone rule out
      // "Door#", "Door#-1" and "Door#x".
      bool number = !digits.empty() && digits.size() <= 4 &&
                    std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
      if (!number) {
        Error(path, "expected \"Type#n\" with n a number from 0 for " + Quoted(key));
        continue;
      }
      index = std::stoll(digits);
    }
    std::vector<Component*> matches;
    // Compares exact type names, so a component of a derived type does not count. The order of the
    // object's components decides which is #0, #1 and so on.
    for (const auto& c : target.components()) {
      if (typeName == c->TypeName()) matches.push_back(c.get());
    }
    if (static_cast<int64_t>(matches.size()) > index) {
      LoadComponentFields(*matches[static_cast<size_t>(index)], value, path + "/" + key);
      continue;
    }
    // Tells three misses apart: a name that is no component type, a known type this object lacks,
    // and an index too high. With two doors, "SlidingDoor#2" is the last case. Hints for the first
    // include the plain keys, since a misspelt "position" ends up here as well.
    if (!registry.HasComponent(typeName) && typeName != Transform::kTypeName) {
      std::vector<std::string> candidates = OverrideKeys();
      for (const std::string& n : registry.ComponentNames()) candidates.push_back(n);
      Error(path, "unknown key or component type " + Quoted(typeName) + DidYouMean(typeName, candidates));
    } else if (matches.empty()) {
      Error(path, "object " + Quoted(path) + " has no " + typeName);
    } else {
      Error(path, "object " + Quoted(path) + " has " + std::to_string(matches.size()) + " " + typeName +
                      ", so there is no " + key + " (counting from #0)");
    }
  }
  if (active) ApplyObjectKey(target, "active", active);
}

// --- assets --------------------------------------------------------------------------------------

void ContentUnit::LoadAssetFields(Asset& asset, JsonView json) {
  // An asset sits on no object, and the null holder is how DeferPath knows to refuse object paths
  // in it.
  holder_ = nullptr;
  LoadFields(ListFields(asset), json, "", *this, {"type"});
}

std::shared_ptr<Asset> ContentUnit::FindAsset(const AssetDesc& kind, const std::string& name, const std::string& where) {
  // The file and field go along with the request, so that a problem can be traced to the place
  // that asked for the asset.
  return library_.LoadAsset(&kind, kind.folder, name, {file_, where}, errors_);
}

// --- references ----------------------------------------------------------------------------------

void ContentUnit::DeferPath(RefBase& slot, const RefDesc& ref, std::string path, const std::string& where) {
  if (!holder_) {
    Error(where, "an asset refers to objects only as {\"template\": name}, got the path " + Quoted(path));
    return;
  }
  // Slot and descriptor are kept as plain pointers, so the component, and any list that holds the
  // slot, must stay in place until ResolveReferences. The holder is stored now because holder_
  // will have moved on by then.
  pending_.push_back({&slot, &ref, std::move(path), false, holder_, where});
}

void ContentUnit::DeferTemplate(RefBase& slot, const RefDesc& ref, std::string name, const std::string& where) {
  // Assets may refer to templates, so a null holder is fine here: a template's name means the same
  // from anywhere.
  pending_.push_back({&slot, &ref, std::move(name), true, holder_, where});
}

// The index is a snapshot from the first look, with the null key standing for the roots. It would
// miss later additions and renames, so it is used only while references are resolved, after
// building.
GameObject* ContentUnit::ChildNamed(GameObject* parent, std::string_view name) {
  auto [entry, made] = childIndex_.try_emplace(parent);
  std::unordered_map<std::string, GameObject*>& index = entry->second;
  if (made) {
    auto add = [&](GameObject* o) { index.try_emplace(o->name(), o); };  // the first of a name wins
    if (parent) {
      for (Transform* child : parent->transform().children()) add(&child->gameObject());
    } else {
      for (GameObject* root : roots_) add(root);
    }
  }
  auto found = index.find(std::string(name));
  return found == index.end() ? nullptr : found->second;
}

std::string ContentUnit::SuggestBelow(GameObject& placed, std::string_view path) const {
  // Walks the path as far as it goes and suggests among the children where it stops.
  GameObject* current = &placed;
  // For "Body/Lef" it steps into "Body" and, finding no "Lef" there, suggests among the children
  // of "Body". An empty part, as in "Body//Hand", also stops the walk.
  while (!path.empty()) {
    const size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    Transform* next = current->transform().Find(part);
    if (part.empty() || !next) return SuggestChild(current, part);
    current = &next->gameObject();
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return "";
}

std::string ContentUnit::SuggestChild(GameObject* parent, std::string_view name) const {
  // Among thousands of names a hint is more noise than help, and costs a pass per miss.
  constexpr size_t kMostNamesToSuggestFrom = 1000;
  std::vector<std::string> names;
  if (parent) {
    if (parent->transform().childCount() > kMostNamesToSuggestFrom) return "";
    for (Transform* child : parent->transform().children()) names.push_back(child->gameObject().name());
  } else {
    if (roots_.size() > kMostNamesToSuggestFrom) return "";
    for (GameObject* root : roots_) names.push_back(root->name());
  }
  return DidYouMean(name, names);
}

GameObject* ContentUnit::FindByPath(std::string_view path, GameObject* holder, std::string& problem) {
  // Set in advance as the general reason and refined below. It is filled even on success, so it
  // means something only when the result is null.
  problem = "no object at path " + Quoted(path);
  GameObject* current = nullptr;
  std::string_view rest = path;
  // These forms start from the object whose component holds the reference; other paths start from
  // the top of the file.
  if (path == ".." || path.starts_with("./") || path.starts_with("../")) {
    current = holder;
  } else if (kind_ == Kind::Template) {
    // Paths in a template start below its root and leave out the root's name: "Arm/Hand" looks for
    // "Arm" among the root's children.
    current = roots_.empty() ? nullptr : roots_.front();
    if (path == ".") rest = "";
  } else {
    // In a scene the first part names a root object.
    std::string_view first = path.substr(0, path.find('/'));
    current = ChildNamed(nullptr, first);
    // "Hall/Door/Knob" gives the root "Hall" and leaves "Door/Knob" to walk; "Hall" alone leaves
    // nothing, and the root is the answer.
    rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view();
    if (path.empty()) {
      problem = "an empty path names no object (use null for none)";
    } else if (!current) {
      problem += SuggestChild(nullptr, first);
    }
  }
  if (!current) return nullptr;
  // Takes one part at a time. From a holder "Hall/Lamp", the path "../Door" climbs to "Hall" and
  // then finds its child "Door". Empty parts and "." stay where they are, so a trailing slash does
  // no harm.
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      Transform* parent = current->transform().parent();
      // Root objects have no parent, so ".." cannot lead from one scene root to another; such a
      // path has to begin with the other root's name.
      if (!parent) {
        problem = "path " + Quoted(path) + " goes above " +
                  (kind_ == Kind::Template ? std::string("the template's root") : std::string("the scene's root objects"));
        return nullptr;
      }
      current = &parent->gameObject();
      continue;
    }
    GameObject* next = ChildNamed(current, part);
    if (!next) {
      problem += SuggestChild(current, part);
      return nullptr;
    }
    current = next;
  }
  return current;
}

// Fills a slot with the kind of thing its type refers to. A target always has itself and a
// Transform to give, so only a component reference can fail, and then the slot keeps what it had.
void ContentUnit::Assign(const PendingRef& pending, GameObject& target, const std::string& targetName) {
  switch (pending.ref->target) {
    case RefTarget::GameObject:
      pending.slot->Reset(&target);
      return;
    case RefTarget::Transform:
      pending.slot->Reset(&target.transform());
      return;
    case RefTarget::Component:
      // The first component in the object's order that the cast accepts is taken; a path has no
      // way to ask for a later one.
      for (const auto& c : target.components()) {
        if (Component* cast = pending.ref->cast(c.get())) {
          pending.slot->Reset(cast);
          return;
        }
      }
      Error(pending.where, targetName + " has no " + pending.ref->typeName);
      return;
  }
}

void ContentUnit::ResolveReferences() {
  // Resolving a template reference may load that template, which reports into the same list
  // but never adds to this file's references.
  for (const PendingRef& pending : pending_) {
    if (pending.toTemplate) {
      GameObject* root = library_.LoadTemplate(pending.text, {file_, pending.where}, false, errors_);
      // On null there is no target, and the slot is left alone. LoadTemplate was handed the error
      // list and the place of the reference for its own report.
      if (root) Assign(pending, *root, "the root of template " + Quoted(pending.text));
      continue;
    }
    std::string problem;
    GameObject* target = FindByPath(pending.text, pending.holder, problem);
    // One broken path does not stop the rest; the remaining references are still resolved.
    if (!target) {
      Error(pending.where, problem);
      continue;
    }
    Assign(pending, *target, "object " + Quoted(target->HierarchyPath()));
  }
  // Both hold plain pointers into the objects just built, and the index would go stale with the
  // first rename or move.
  pending_.clear();
  childIndex_.clear();
}

}  // namespace engine
