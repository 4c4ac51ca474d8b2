/*
 * Tests how a folder of JSON files becomes templates, data assets and a running scene, and how
 * problems in it are reported. A test writes files into a ContentTree, opens the folder with
 * ContentLibrary::Open, and then loads a scene into a World, asks for one template, or runs
 * ValidateAll and looks through the ContentErrors. The Probe types give the loader fields of many
 * kinds to read; the fixture registers them first, because content names types by text. A bad
 * field costs only itself while the rest still loads, so tests check both the error and what came
 * through. The last group goes to the JSON parser and to the limits on depth, size, object count
 * and links.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/content/content_library.h"
#include "engine/content/json_file.h"
#include "engine/core/behaviour.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/reflect/enum_desc.h"
#include "support/fresh_temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Content writes these values by name, so "side": "Back" gives ProbeSide::Back, while a number
// such as 7 is refused.
UC_ENUM(ProbeSide, Front, Back, Left)

class ProbeMarker : public Behaviour {
  UC_COMPONENT(ProbeMarker, Behaviour)
public:
  // Tells markers apart when one object carries several of them.
  int id = 0;
  void Fields(FieldVisitor& v) override {
    Behaviour::Fields(v);
    v("id", id);
  }
};

// A record used as a list item. A key left out of an item keeps the default here, so {"delay":
// 0.5} gives a count of 1. Problems are reported with the item's index, as in waves[1].count.
struct ProbeWave {
  static constexpr const char* kTypeName = "ProbeWave";
  int count = 1;
  float delay = 0;
  Ref<GameObject> spawnPoint;
  void Fields(FieldVisitor& v) {
    // The range is checked as content is read: a count of 0 is refused with "expected an integer
    // from 1 to 100, got 0".
    v("count", count, Range(1, 100));
    v("delay", delay);
    v("spawnPoint", spawnPoint);
  }
};

class ProbeTable : public DataAsset {
  UC_ASSET(ProbeTable, DataAsset, "data")
public:
  std::vector<int> values;
  std::vector<float> weights;
  Ref<GameObject> templateObject;
  // Lets one asset name another, which is how a test makes x and y refer to each other in a ring.
  AssetRef<ProbeTable> next;
  int total = -1;  // derived when the asset is enabled
  void Fields(FieldVisitor& v) override {
    v("values", values);
    // On a list the range applies to the items, so [0.5, 1.5] is reported at weights[1] and not
    // for the list as a whole.
    v("weights", weights, Range(0, 1));
    v("templateObject", templateObject);
    v("next", next);
  }
  // Adds up the loaded values, so it depends on the fields being filled first: for {1, 2, 3} the
  // total is 6, but it would be 0 if this ran before loading. The initial -1 would remain if it
  // did not run at all, which tells that case from an empty list.
  void OnEnable() override {
    total = 0;
    for (int value : values) total += value;
  }
};

// The defaults differ from the values the tests write and check, so a field that was skipped by
// the loader can be told from one that was read.
class ProbeSpawner : public Behaviour {
  UC_COMPONENT(ProbeSpawner, Behaviour)
public:
  float speed = 1;
  int hits = 3;
  ProbeSide side = ProbeSide::Front;
  Vector3 offset{0, 0, 0};
  Color tint = Color::White();
  LayerMask mask;
  Quaternion turn{1, 0, 0, 0};
  std::string label;
  std::array<int, 2> pair{0, 0};
  Ref<Transform> target;
  Ref<GameObject> buddy;
  Ref<ProbeMarker> marker;
  std::vector<ProbeWave> waves;
  AssetRef<ProbeTable> table;
  float timer = 0;
  void Fields(FieldVisitor& v) override {
    Behaviour::Fields(v);
    v("speed", speed, Range(0, 50));
    v("hits", hits, Range(1, 10));
    v("side", side);
    // For a vector the range holds for its components: [0, 1e9, 0] is refused because of the
    // middle number alone.
    v("offset", offset, Range(-100, 100));
    v("tint", tint);
    v("mask", mask);
    v("turn", turn);
    v("label", label);
    v("pair", pair);
    v("target", target);
    v("buddy", buddy);
    v("marker", marker);
    v("waves", waves);
    v("table", table);
    // Declared as state, so content may not set it: "timer": 1 in a file is reported as run-time
    // state rather than as an unknown field.
    v.State("timer", timer);
    // An operation is registered next to the fields but is not one of them; "Fire": 1 in a file is
    // an unknown field.
    v.Op<&ProbeSpawner::Fire>("Fire");
  }
  void Fire() {}
};

// The project shared by tests that do not write their own. Times are given in seconds and kept as
// whole nanoseconds: 0.01 becomes 10,000,000 and 0.25 becomes 250,000,000. Layers 8 and 9 are bits
// in a mask, so a mask naming both has the value 256 + 512 = 768.
const char* const kProject = R"({
  "layers": {"8": "Ground", "9": "Enemy"},
  "tags": ["Enemy"],
  "firstScene": "Main",
  "scenes": {"Main": "scenes/main.json"},
  "fixedTimestep": 0.01,
  "maximumDeltaTime": 0.25
})";

// A content folder written by the test into a fresh temporary directory.
class ContentTree {
public:
  // The content folder lies one level below the temporary base, so a test can put files beside it
  // that are outside the content and still get removed with it. The small project and the empty
  // scene are there so that a library opens before a test has written anything.
  ContentTree() {
    base_ = testing_support::FreshTempDir("uc_content_");
    root_ = base_ / "content";
    fs::create_directories(root_);
    Write("project.json", kProject);
    Write("scenes/main.json", R"({"objects": []})");
  }
  // The overload with an error code is used because an exception leaving a destructor would end
  // the program. remove_all deletes symbolic links themselves and does not follow them.
  ~ContentTree() {
    std::error_code ec;
    fs::remove_all(base_, ec);
  }
  // Makes missing folders and replaces a file that is already there, which is how tests swap
  // project.json or the scene. Binary mode writes the bytes as given, so sizes and line breaks are
  // what the test spelled out. The stream is a temporary and closes at the end of its statement,
  // so the text is on disk before a library reads it.
  void Write(const std::string& relative, const std::string& text) const {
    fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  const fs::path& root() const { return root_; }
  const fs::path& base() const { return base_; }

private:
  fs::path base_;
  fs::path root_;
};

class ContentLoaderTest : public ::testing::Test {
protected:
  // The registry is global while this runs before each test, so in one process the same types are
  // added many times and the registry has to put up with that.
  void SetUp() override {
    TypeRegistry& registry = TypeRegistry::Global();
    registry.AddComponent<ProbeMarker>();
    registry.AddComponent<ProbeSpawner>();
    registry.AddAsset<ProbeTable>();
  }

  // For tests whose project file is right. Problems in scenes, templates and data do not show up
  // here; they come when those files are loaded or validated.
  std::unique_ptr<ContentLibrary> Open() {
    std::vector<ContentError> errors;
    auto library = ContentLibrary::Open(tree.root(), errors);
    EXPECT_TRUE(errors.empty()) << Describe(errors);
    return library;
  }
  // The options hold a plain pointer to the library, so the library must outlive the world. Tests
  // declare the library first, which makes the world go first at the end of the scope.
  std::unique_ptr<World> LoadScene(ContentLibrary& library, const std::string& scene) {
    WorldOptions options;
    options.seed = 1;
    options.scenes = &library;
    options.project = library.project();
    auto world = std::make_unique<World>(std::move(options));
    EXPECT_TRUE(world->LoadSceneNow(scene)) << Describe(world->lastLoadErrors());
    return world;
  }
  static std::string Describe(const std::vector<ContentError>& errors) {
    std::string text;
    for (const ContentError& e : errors) text += e.ToString() + "\n";
    return text;
  }
  // Looks at root objects only and returns the first with exactly this name, or null.
  static GameObject* Root(const World& world, const std::string& name) {
    for (GameObject* root : world.activeScene().roots) {
      if (root->name() == name) return root;
    }
    return nullptr;
  }
  // Gives null both for a null start and for a path that leads nowhere, so a failed lookup can be
  // passed straight into the next one.
  static GameObject* At(GameObject* from, const std::string& path) {
    Transform* t = from ? from->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
  }

  ContentTree tree;
};

// --- loading -------------------------------------------------------------------------------------

TEST_F(ContentLoaderTest, SceneWithPlacedTemplateLoadsFieldsOverridesAndReferences) {
  // A plain path in a template starts at the template's root and not at the object that holds the
  // component: Panel's target "Hinge" is its sibling.
  tree.Write("templates/rooms/door.json", R"({
    "tag": "Enemy", "layer": "Enemy",
    "components": [{"type": "ProbeMarker", "id": 1}],
    "children": [
      {"name": "Panel", "position": [0, 1, 0],
       "components": [{"type": "ProbeSpawner", "speed": 2, "target": "Hinge", "buddy": "", "marker": "."}]},
      {"name": "Hinge", "rotation": [0, 90, 0]}
    ]})");
  // The asset refers to the template itself, so templateObject must end up as the library's
  // original and not as the copy placed in the scene.
  tree.Write("data/tables/basic.json", R"({"type": "ProbeTable", "values": [1, 2, 3], "templateObject": {"template": "rooms/door"}})");
  // In a scene a plain path starts at the scene's roots, as "Rooms/Lamp/Bulb" does, while "./Bulb"
  // and "../FrontDoor" start at the object holding the component. FrontDoor's override names
  // Rooms/Lamp, which is written after it, so references cannot be resolved until the objects of
  // the scene exist.
  tree.Write("scenes/main.json", R"({"objects": [
    {"name": "Rooms", "children": [
      {"template": "rooms/door", "name": "FrontDoor", "position": [5, 0, 0],
       "overrides": {"Panel": {"position": [0, 2, 0], "ProbeSpawner": {"speed": 7, "buddy": "Rooms/Lamp"}},
                     "": {"active": false}}},
      {"name": "Lamp", "scale": [2, 2, 2],
       "components": [{"type": "ProbeSpawner", "target": "./Bulb", "buddy": "../FrontDoor", "marker": "Rooms/FrontDoor",
                       "waves": [{"count": 2, "spawnPoint": "Rooms/Lamp/Bulb"}, {"delay": 0.5}],
                       "side": "Back", "mask": ["Ground", "Enemy"], "tint": "#ff000080", "offset": [1, 2, 3],
                       "table": "tables/basic", "pair": [4, 5], "turn": [0, 90, 0], "label": "hi", "hits": 9,
                       "enabled": false}],
       "children": [{"name": "Bulb"}]}
    ]}
  ]})");
  auto library = Open();
  ASSERT_TRUE(library);
  EXPECT_EQ(library->project().layers[8], "Ground");
  EXPECT_TRUE(library->project().HasTag("Enemy"));
  EXPECT_EQ(library->project().fixedStepNs, 10'000'000);
  EXPECT_EQ(library->project().maximumDeltaNs, 250'000'000);
  auto world = LoadScene(*library, "Main");

  GameObject* rooms = Root(*world, "Rooms");
  ASSERT_TRUE(rooms);
  GameObject* door = At(rooms, "FrontDoor");
  GameObject* lamp = At(rooms, "Lamp");
  GameObject* bulb = At(rooms, "Lamp/Bulb");
  ASSERT_TRUE(door && lamp && bulb);
  EXPECT_EQ(door->tag(), "Enemy");
  // The file gives the layer by name, and the object stores the number that project.json has for
  // it.
  EXPECT_EQ(door->layer(), 9);
  EXPECT_FALSE(door->activeSelf());
  EXPECT_EQ(door->transform().localPosition(), Vector3(5, 0, 0));
  EXPECT_EQ(lamp->transform().localScale(), Vector3(2, 2, 2));

  // The placed copy: overrides applied, references inside the template moved to the copy, and a
  // forward reference from the override into the scene.
  GameObject* panel = At(door, "Panel");
  ASSERT_TRUE(panel);
  auto* doorSpawner = panel->GetComponent<ProbeSpawner>();
  ASSERT_TRUE(doorSpawner);
  EXPECT_EQ(doorSpawner->speed, 7);
  EXPECT_EQ(panel->transform().localPosition(), Vector3(0, 2, 0));
  EXPECT_EQ(doorSpawner->target.get(), &At(door, "Hinge")->transform());
  EXPECT_EQ(doorSpawner->buddy.get(), lamp);
  EXPECT_EQ(doorSpawner->marker.get(), door->GetComponent<ProbeMarker>());

  auto* s = lamp->GetComponent<ProbeSpawner>();
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->enabled());
  EXPECT_EQ(s->target.get(), &bulb->transform());
  EXPECT_EQ(s->buddy.get(), door);
  // Content names only the object; the type of the field decides which of its components is meant.
  EXPECT_EQ(s->marker.get(), door->GetComponent<ProbeMarker>());
  ASSERT_EQ(s->waves.size(), 2u);
  EXPECT_EQ(s->waves[0].count, 2);
  EXPECT_EQ(s->waves[0].spawnPoint.get(), bulb);
  EXPECT_EQ(s->waves[1].count, 1);
  EXPECT_FLOAT_EQ(s->waves[1].delay, 0.5f);
  EXPECT_EQ(s->side, ProbeSide::Back);
  EXPECT_EQ(s->mask.value, (1 << 8) | (1 << 9));
  // The last two digits are the alpha: hexadecimal 80 is 128, so 128 / 255, about 0.5.
  EXPECT_EQ(s->tint, Color(1, 0, 0, 128.0f / 255.0f));
  EXPECT_EQ(s->offset, Vector3(1, 2, 3));
  EXPECT_EQ(s->pair, (std::array<int, 2>{4, 5}));
  EXPECT_EQ(s->label, "hi");
  EXPECT_EQ(s->hits, 9);
  // The three numbers are read as Euler angles. The check uses the angle between the two rotations
  // because their components may differ by rounding.
  EXPECT_LT(math::Angle(s->turn, math::Euler(0, 90, 0)), 1e-3f);
  ASSERT_TRUE(s->table);
  EXPECT_EQ(s->table->total, 6);  // OnEnable ran after the fields loaded

  // The template itself is untouched by the placement, and the asset points at it.
  std::vector<ContentError> errors;
  GameObject* original = library->GetTemplate("rooms/door", errors);
  ASSERT_TRUE(original);
  EXPECT_EQ(original->name(), "door");
  EXPECT_TRUE(original->activeSelf());
  // The copy in the scene has speed 7 and Lamp as its buddy; the original must still have 2 and
  // its own root, or the next placement would start from changed values.
  EXPECT_EQ(At(original, "Panel")->GetComponent<ProbeSpawner>()->speed, 2);
  EXPECT_EQ(At(original, "Panel")->GetComponent<ProbeSpawner>()->buddy.get(), original);
  EXPECT_EQ(s->table->templateObject.get(), original);
  EXPECT_TRUE(errors.empty()) << Describe(errors);
}

TEST_F(ContentLoaderTest, TemplatesNestAndOverridesApplyAtEachLevel) {
  tree.Write("templates/parts/bulb.json", R"({"components": [{"type": "ProbeMarker", "id": 5}]})");
  // The second bulb is given no name and takes the last part of its template's name, "bulb", which
  // is what buddy refers to. The id of Bulb1 is 5 in its own file, 6 through the override here,
  // and 7 only in L2, where lamp_row overrides it once more.
  tree.Write("templates/lamp.json", R"({
    "components": [{"type": "ProbeSpawner", "marker": "Bulb1", "buddy": "bulb"}],
    "children": [
      {"template": "parts/bulb", "name": "Bulb1", "overrides": {"": {"ProbeMarker": {"id": 6}}}},
      {"template": "parts/bulb"}
    ]})");
  tree.Write("templates/lamp_row.json", R"({"children": [
    {"template": "lamp", "name": "L1"},
    {"template": "lamp", "name": "L2", "overrides": {"Bulb1": {"ProbeMarker": {"id": 7}}}}
  ]})");
  tree.Write("scenes/main.json", R"({"objects": [{"template": "lamp_row"}]})");
  auto library = Open();
  ASSERT_TRUE(library);
  auto world = LoadScene(*library, "Main");

  GameObject* row = Root(*world, "lamp_row");
  ASSERT_TRUE(row);
  GameObject* l1 = At(row, "L1");
  GameObject* l2 = At(row, "L2");
  ASSERT_TRUE(l1 && l2);
  EXPECT_EQ(At(l1, "Bulb1")->GetComponent<ProbeMarker>()->id, 6);
  EXPECT_EQ(At(l2, "Bulb1")->GetComponent<ProbeMarker>()->id, 7);
  EXPECT_EQ(At(l2, "bulb")->GetComponent<ProbeMarker>()->id, 5);
  // References made two templates down point into this very copy.
  EXPECT_EQ(l2->GetComponent<ProbeSpawner>()->marker.get(), At(l2, "Bulb1")->GetComponent<ProbeMarker>());
  EXPECT_EQ(l1->GetComponent<ProbeSpawner>()->buddy.get(), At(l1, "bulb"));
  // Templates are counted by file and not by placement: lamp is placed twice and parts/bulb ends
  // up in the scene four times, yet the count is 3.
  EXPECT_EQ(library->counts().templates, 3u);
}

TEST_F(ContentLoaderTest, AnOverrideAddsComponentsToAnObjectBelowThePlacedRoot) {
  tree.Write("templates/row.json", R"({"children": [
    {"name": "Label", "components": [{"type": "ProbeMarker", "id": 1}]},
    {"name": "Icon"}
  ]})");
  // Placed inside a template: the added component's reference is resolved in that template and
  // follows its copy into the scene.
  tree.Write("templates/shelf.json", R"({"children": [
    {"template": "row", "name": "R1",
     "overrides": {"Icon": {"components": [{"type": "ProbeSpawner", "speed": 4, "buddy": "R2/Label"}]}}},
    {"template": "row", "name": "R2"}
  ]})");
  // Label already has a marker with id 1, so this second one shows that "components" in an
  // override appends to the object's components and does not replace them.
  tree.Write("scenes/main.json", R"({"objects": [
    {"template": "shelf"},
    {"template": "row", "name": "Plain", "overrides": {"Label": {"components": [{"type": "ProbeMarker", "id": 9}]}}}
  ]})");
  auto library = Open();
  ASSERT_TRUE(library);
  auto world = LoadScene(*library, "Main");

  GameObject* shelf = Root(*world, "shelf");
  ASSERT_TRUE(shelf);
  auto* added = At(shelf, "R1/Icon")->GetComponent<ProbeSpawner>();
  ASSERT_TRUE(added) << "the override adds the component to that copy";
  EXPECT_EQ(added->speed, 4);
  EXPECT_EQ(added->buddy.get(), At(shelf, "R2/Label")) << "its reference points into the scene's copy";
  EXPECT_FALSE(At(shelf, "R2/Icon")->GetComponent<ProbeSpawner>()) << "the other copy is left as the template is";

  GameObject* plain = Root(*world, "Plain");
  ASSERT_TRUE(plain);
  std::vector<ProbeMarker*> markers;
  At(plain, "Label")->GetComponents(markers);
  std::vector<int> ids;
  for (const ProbeMarker* marker : markers) ids.push_back(marker->id);
  EXPECT_EQ(ids, (std::vector<int>{1, 9})) << "added after the template's own components";

  std::vector<ContentError> errors;
  GameObject* row = library->GetTemplate("row", errors);
  ASSERT_TRUE(row);
  EXPECT_EQ(At(row, "Label")->components().size(), 2u) << "the template keeps its Transform and one marker";
  EXPECT_FALSE(At(row, "Icon")->GetComponent<ProbeSpawner>());
}

TEST_F(ContentLoaderTest, AnOverriddenListKeepsTheFieldsItsItemsLeaveOut) {
  tree.Write("templates/spawner.json", R"({"components": [{"type": "ProbeSpawner", "waves": [{"count": 2, "delay": 0.5}]}]})");
  // The first item has a partner in the template, {2, 0.5}, and becomes {3, 0.5}. The second has
  // none, so it starts from the defaults {1, 0} and becomes {1, 1}.
  tree.Write("scenes/main.json", R"({"objects": [
    {"template": "spawner", "overrides": {"": {"ProbeSpawner": {"waves": [{"count": 3}, {"delay": 1}]}}}}
  ]})");
  auto library = Open();
  ASSERT_TRUE(library);
  auto world = LoadScene(*library, "Main");
  GameObject* placed = Root(*world, "spawner");
  ASSERT_TRUE(placed);
  const std::vector<ProbeWave>& waves = placed->GetComponent<ProbeSpawner>()->waves;
  ASSERT_EQ(waves.size(), 2u) << "the override's length wins";
  EXPECT_EQ(waves[0].count, 3);
  EXPECT_FLOAT_EQ(waves[0].delay, 0.5f) << "the template's item keeps what the override leaves out";
  EXPECT_EQ(waves[1].count, 1) << "a new item starts from the type's defaults";
  EXPECT_FLOAT_EQ(waves[1].delay, 1.0f);
}

// The names of an object's children, in order.
std::vector<std::string> ChildNames(GameObject* object) {
  std::vector<std::string> names;
  for (Transform* child : object->transform().children()) names.push_back(child->gameObject().name());
  return names;
}

// The list includes the Transform, which stands first although no content file writes it.
std::vector<std::string> ComponentTypes(GameObject* object) {
  std::vector<std::string> types;
  for (const auto& c : object->components()) types.push_back(c->TypeName());
  return types;
}

std::vector<ProbeMarker*> Markers(GameObject* object) {
  std::vector<ProbeMarker*> markers;
  object->GetComponents<ProbeMarker>(markers);
  return markers;
}

TEST_F(ContentLoaderTest, ATemplateBuiltOnBasesCopiesThemFirstThenAddsAndOverrides) {
  // base <- armed <- kind: each file writes only what it changes or adds.
  tree.Write("templates/kinds/base.json", R"({
    "name": "Base", "tag": "Enemy", "layer": "Enemy",
    "components": [{"type": "ProbeMarker", "id": 1}, {"type": "ProbeSpawner", "speed": 2, "hits": 4, "target": "Body"}],
    "children": [{"name": "Body"}]})");
  // Two markers on one object, so that a later file has to say by number which of them it
  // overrides.
  tree.Write("templates/kinds/armed.json", R"({
    "template": "kinds/base",
    "children": [{"name": "Feet", "components": [{"type": "ProbeMarker", "id": 10}, {"type": "ProbeMarker", "id": 11}]}]})");
  // The override of Body adds Head, so it has to be applied before the one for Body/Head, which
  // scales it. The spawner's buddy names Body/Head/Eyes in an entry that stands before Body's, so
  // references must wait until the overrides have added their objects. The number in ProbeMarker#1
  // counts from zero and reaches the marker with id 11.
  tree.Write("templates/kinds/kind.json", R"({
    "template": "kinds/armed",
    "name": "Kind",
    "components": [{"type": "ProbeMarker", "id": 3}],
    "children": [{"name": "Hand"}],
    "overrides": {
      "": {"ProbeSpawner": {"speed": 9, "buddy": "Body/Head/Eyes", "marker": "Feet"}},
      "Body": {"position": [0, 1, 0], "children": [{"name": "Head", "children": [{"name": "Eyes"}]}, {"name": "Tail"}],
               "components": [{"type": "ProbeMarker", "id": 7}]},
      "Body/Head": {"scale": [2, 2, 2]},
      "Feet": {"ProbeMarker#1": {"id": 12}}
    }})");
  tree.Write("scenes/main.json", R"({"objects": [{"template": "kinds/kind", "name": "Placed"}]})");
  auto library = Open();
  ASSERT_TRUE(library);
  // The same list is passed to the GetTemplate calls below, so the check at the end of the test
  // covers those calls as well.
  std::vector<ContentError> errors = library->ValidateAll();
  EXPECT_TRUE(errors.empty()) << Describe(errors);

  GameObject* kind = library->GetTemplate("kinds/kind", errors);
  ASSERT_TRUE(kind);
  EXPECT_EQ(kind->name(), "Kind");
  EXPECT_EQ(kind->tag(), "Enemy") << "the base's object keys come with it";
  EXPECT_EQ(kind->layer(), 9);
  EXPECT_EQ(ComponentTypes(kind), (std::vector<std::string>{"Transform", "ProbeMarker", "ProbeSpawner", "ProbeMarker"}))
      << "the base's components first, then the file's own";
  EXPECT_EQ(ChildNames(kind), (std::vector<std::string>{"Body", "Feet", "Hand"})) << "each base's children, then the file's";
  GameObject* body = At(kind, "Body");
  EXPECT_EQ(ChildNames(body), (std::vector<std::string>{"Head", "Tail"}));
  EXPECT_EQ(ComponentTypes(body), (std::vector<std::string>{"Transform", "ProbeMarker"}));
  EXPECT_EQ(body->GetComponent<ProbeMarker>()->id, 7);
  EXPECT_EQ(body->transform().localPosition(), Vector3(0, 1, 0));
  EXPECT_EQ(At(kind, "Body/Head")->transform().localScale(), Vector3(2, 2, 2)) << "a later override reaches what an earlier one added";
  auto* spawner = kind->GetComponent<ProbeSpawner>();
  EXPECT_EQ(spawner->speed, 9);
  EXPECT_EQ(spawner->hits, 4) << "a field the file leaves alone keeps the base's value";
  EXPECT_EQ(spawner->target.get(), &body->transform()) << "the base's reference points into this copy";
  EXPECT_EQ(spawner->buddy.get(), At(kind, "Body/Head/Eyes")) << "a reference may name what an override added";
  EXPECT_EQ(spawner->marker.get(), At(kind, "Feet")->GetComponent<ProbeMarker>());
  std::vector<ProbeMarker*> feet = Markers(At(kind, "Feet"));
  ASSERT_EQ(feet.size(), 2u);
  EXPECT_EQ(feet[0]->id, 10);
  EXPECT_EQ(feet[1]->id, 12) << "Type#1 names the second of its type";

  // The bases are untouched by what was built on them.
  GameObject* base = library->GetTemplate("kinds/base", errors);
  GameObject* armed = library->GetTemplate("kinds/armed", errors);
  ASSERT_TRUE(base && armed);
  EXPECT_EQ(armed->name(), "armed") << "a file that names no root is named after the file";
  EXPECT_EQ(ChildNames(base), (std::vector<std::string>{"Body"}));
  EXPECT_TRUE(ChildNames(At(base, "Body")).empty());
  EXPECT_EQ(base->GetComponent<ProbeSpawner>()->speed, 2);
  EXPECT_EQ(base->GetComponent<ProbeSpawner>()->target.get(), &At(base, "Body")->transform());

  // A scene's copy is the kind's, whole.
  auto world = LoadScene(*library, "Main");
  GameObject* placed = Root(*world, "Placed");
  ASSERT_TRUE(placed);
  // The scene's copy is one more step away from the files, and the reference has to move along
  // with it: it must name the Eyes below Placed and not those of the template.
  EXPECT_EQ(placed->GetComponent<ProbeSpawner>()->buddy.get(), At(placed, "Body/Head/Eyes"));
  ASSERT_EQ(Markers(At(placed, "Feet")).size(), 2u);
  EXPECT_EQ(Markers(At(placed, "Feet"))[1]->id, 12);
  EXPECT_TRUE(errors.empty()) << Describe(errors);
}

TEST_F(ContentLoaderTest, ALongChainOfBasesStopsAtTheDepthLimitWithOneProblem) {
  // t0 builds on t1, which builds on t2, ... on t59: far past the limit, and reported, not followed.
  constexpr int kChain = 60;
  for (int i = 0; i < kChain; ++i) {
    // The last file, t59, is an empty object and ends the chain; the others hold nothing but the
    // name of their base.
    const std::string next = i + 1 < kChain ? R"({"template": "t)" + std::to_string(i + 1) + R"("})" : "{}";
    tree.Write("templates/t" + std::to_string(i) + ".json", next);
  }
  auto library = Open();
  ASSERT_TRUE(library);
  std::vector<ContentError> errors = library->ValidateAll();
  ASSERT_EQ(errors.size(), 1u) << Describe(errors);
  // Counted from t0, the files t0 to t31 make 32 levels, so t31 asking for t32 is the first step
  // too far. The files t32 to t59 form a chain of 28, which fits the limit when validation comes
  // to them, so they add no problem of their own.
  EXPECT_EQ(errors[0].file, "content/templates/t31.json");
  EXPECT_EQ(errors[0].where, "t31");
  EXPECT_NE(errors[0].message.find(R"(template "t32" is nested more than 32 templates and assets deep)"), std::string::npos)
      << errors[0].message;
  EXPECT_EQ(library->counts().templates, static_cast<size_t>(kChain)) << "every file still loads, with what it could use";
}

TEST_F(ContentLoaderTest, BrokenFieldKeepsItsDefaultWhileTheRestLoads) {
  tree.Write("scenes/main.json", R"({"objects": [
    {"name": "Obj", "components": [{"type": "ProbeSpawner", "hits": "two", "speed": 4, "waves": [{"count": 2}, {"count": 2.5}]}]},
    {"name": "After"}
  ]})");
  auto library = Open();
  ASSERT_TRUE(library);
  // Set up by hand because the LoadScene helper expects a load without errors.
  WorldOptions options;
  options.scenes = library.get();
  World world(std::move(options));
  // False means that there were problems, not that nothing was loaded: the world still holds
  // whatever could be read, which the checks below look at.
  EXPECT_FALSE(world.LoadSceneNow("Main"));
  EXPECT_EQ(world.lastLoadErrors().size(), 2u) << Describe(world.lastLoadErrors());
  auto* s = Root(world, "Obj")->GetComponent<ProbeSpawner>();
  EXPECT_EQ(s->hits, 3);
  EXPECT_EQ(s->speed, 4);
  ASSERT_EQ(s->waves.size(), 2u);
  // The fraction 2.5 is not rounded to fit; the field stays at the record's default.
  EXPECT_EQ(s->waves[1].count, 1);
  EXPECT_TRUE(Root(world, "After"));
}

// --- problems ------------------------------------------------------------------------------------

struct BrokenCase {
  const char* what;
  std::map<std::string, std::string> files;  // written over the base tree
  std::string file;                          // where the problem is reported
  // The place inside the file: the path of the object, then component, field and index, as in
  // Obj/ProbeSpawner.waves[0].count.
  std::string where;
  std::string message;  // a part of the message
};

// Wraps JSON members into a scene with one object, Obj, holding one ProbeSpawner, which is why so
// many cases expect a place that starts with Obj/ProbeSpawner. The argument must hold at least one
// member, as a comma is written before it.
std::string Spawner(const std::string& fields) {
  return R"({"objects": [{"name": "Obj", "components": [{"type": "ProbeSpawner", )" + fields + "}]}]}";
}

TEST_F(ContentLoaderTest, EveryKindOfProblemNamesFileWhereAndWhat) {
  const std::string scene = "scenes/main.json";
  const std::string sceneFile = "content/scenes/main.json";
  // An integer can fail in two ways that read differently: 3000000000 does not fit an int and is
  // answered with the limits of the type, while 2147483647 fits and is refused by Range(1, 10). A
  // problem belongs to the file that holds the faulty text, not to the one that led there: with a
  // and b placing each other, it is reported in b.json, where the ring closes, and not in the
  // scene that placed a.
  const std::vector<BrokenCase> cases = {
      {"text for an int", {{scene, Spawner(R"("hits": "two")")}}, sceneFile, "Obj/ProbeSpawner.hits", R"(expected an integer, got "two")"},
      {"fraction for an int", {{scene, Spawner(R"("hits": 2.5)")}}, sceneFile, "Obj/ProbeSpawner.hits", "expected an integer, got 2.5"},
      {"int out of range", {{scene, Spawner(R"("hits": 3000000000)")}}, sceneFile, "Obj/ProbeSpawner.hits", "from -2147483648 to 2147483647"},
      {"text for a float", {{scene, Spawner(R"("speed": "fast")")}}, sceneFile, "Obj/ProbeSpawner.speed", R"(expected a number, got "fast")"},
      {"int above its range", {{scene, Spawner(R"("hits": 2147483647)")}}, sceneFile, "Obj/ProbeSpawner.hits", "expected an integer from 1 to 10, got 2147483647"},
      {"float below its range", {{scene, Spawner(R"("speed": -0.5)")}}, sceneFile, "Obj/ProbeSpawner.speed", "expected a number from 0 to 50, got -0.5"},
      {"vector component out of range", {{scene, Spawner(R"("offset": [0, 1e9, 0])")}}, sceneFile, "Obj/ProbeSpawner.offset", "expected numbers from -100 to 100"},
      {"position beyond the world", {{scene, R"({"objects": [{"name": "Obj", "position": [0, 1e9, 0]}]})"}}, sceneFile, "Obj.position", "expected numbers from -100000 to 100000"},
      {"record field out of range", {{scene, Spawner(R"("waves": [{"count": 0}])")}}, sceneFile, "Obj/ProbeSpawner.waves[0].count", "expected an integer from 1 to 100, got 0"},
      {"list item out of range",
       {{scene, R"({"objects": []})"}, {"data/tables/w.json", R"({"type": "ProbeTable", "weights": [0.5, 1.5]})"}},
       "content/data/tables/w.json", "weights[1]", "expected a number from 0 to 1, got 1.5"},
      {"misspelt field", {{scene, Spawner(R"("sped": 1)")}}, sceneFile, "Obj/ProbeSpawner", R"(unknown field "sped" (did you mean "speed"?))"},
      {"run-time state", {{scene, Spawner(R"("timer": 1)")}}, sceneFile, "Obj/ProbeSpawner.timer", "is run-time state, not set by content"},
      {"operation as a field", {{scene, Spawner(R"("Fire": 1)")}}, sceneFile, "Obj/ProbeSpawner", R"(unknown field "Fire")"},
      {"record field", {{scene, Spawner(R"("waves": [{}, {"count": "two"}])")}}, sceneFile, "Obj/ProbeSpawner.waves[1].count", "expected an integer"},
      {"record unknown key", {{scene, Spawner(R"("waves": [{"cnt": 1}])")}}, sceneFile, "Obj/ProbeSpawner.waves[0]", R"(unknown field "cnt" (did you mean "count"?))"},
      {"enum name", {{scene, Spawner(R"("side": "Frnt")")}}, sceneFile, "Obj/ProbeSpawner.side", R"(unknown ProbeSide "Frnt" (did you mean "Front"?))"},
      {"enum number", {{scene, Spawner(R"("side": 7)")}}, sceneFile, "Obj/ProbeSpawner.side", "expected a ProbeSide"},
      {"mask layer", {{scene, Spawner(R"("mask": ["Ground", "Grund"])")}}, sceneFile, "Obj/ProbeSpawner.mask[1]", R"(unknown layer "Grund" (did you mean "Ground"?))"},
      {"fixed array size", {{scene, Spawner(R"("pair": [1])")}}, sceneFile, "Obj/ProbeSpawner.pair", "expected exactly 2 items, got 1"},
      {"vector size", {{scene, Spawner(R"("offset": [1, 2])")}}, sceneFile, "Obj/ProbeSpawner.offset", "expected an array of 3 numbers"},
      {"colour text", {{scene, Spawner(R"("tint": "#ff00zz")")}}, sceneFile, "Obj/ProbeSpawner.tint", "expected a colour"},
      {"bool", {{scene, Spawner(R"("enabled": 1)")}}, sceneFile, "Obj/ProbeSpawner.enabled", "expected true or false, got 1"},
      {"missing object", {{scene, Spawner(R"("buddy": "Rooms/Foo")")}}, sceneFile, "Obj/ProbeSpawner.buddy", R"(no object at path "Rooms/Foo")"},
      {"missing component", {{scene, Spawner(R"("marker": "Obj")")}}, sceneFile, "Obj/ProbeSpawner.marker", R"(object "Obj" has no ProbeMarker)"},
      {"above the roots", {{scene, Spawner(R"("buddy": "../X")")}}, sceneFile, "Obj/ProbeSpawner.buddy", "goes above the scene's root objects"},
      {"bad reference value", {{scene, Spawner(R"("target": 5)")}}, sceneFile, "Obj/ProbeSpawner.target", "expected a reference to a Transform"},
      {"missing asset", {{scene, Spawner(R"("table": "tables/nope")")}}, sceneFile, "Obj/ProbeSpawner.table",
       R"(asset "tables/nope" not found (looked for content/data/tables/nope.json))"},
      {"misspelt component", {{scene, R"({"objects": [{"name": "Obj", "components": [{"type": "ProbeSpawnr"}]}]})"}}, sceneFile, "Obj",
       R"(unknown component type "ProbeSpawnr" (did you mean "ProbeSpawner"?))"},
      {"unknown tag", {{scene, R"({"objects": [{"name": "Obj", "tag": "Boss"}]})"}}, sceneFile, "Obj", R"(tag "Boss" is not in project.json)"},
      {"unknown layer", {{scene, R"({"objects": [{"name": "Obj", "layer": "Enmy"}]})"}}, sceneFile, "Obj", R"(layer "Enmy" is not in project.json (did you mean "Enemy"?))"},
      {"misspelt object key", {{scene, R"({"objects": [{"name": "Obj", "chidren": []}]})"}}, sceneFile, "Obj", R"(unknown key "chidren" (did you mean "children"?))"},
      {"missing template", {{scene, R"({"objects": [{"template": "enemies/impp"}]})"}}, sceneFile, "impp",
       R"(template "enemies/impp" not found (looked for content/templates/enemies/impp.json))"},
      {"escaping template name", {{scene, R"({"objects": [{"template": "../project"}]})"}}, sceneFile, "project", R"(it goes up with "..")"},
      {"template cycle",
       {{scene, R"({"objects": [{"template": "a"}]})"},
        {"templates/a.json", R"({"children": [{"template": "b"}]})"},
        {"templates/b.json", R"({"children": [{"template": "a"}]})"}},
       "content/templates/b.json", "b/a", R"(template "a" places itself: a -> b -> a)"},
      {"override path",
       {{scene, R"({"objects": [{"template": "t", "overrides": {"Nope": {"active": false}}}]})"}, {"templates/t.json", "{}"}},
       sceneFile, "t", R"(no object at path "Nope" below the placed "t")"},
      {"override path with a typo, deep down",
       {{scene, R"({"objects": [{"template": "t", "overrides": {"Body/Eyez": {"active": false}}}]})"},
        {"templates/t.json", R"({"children": [{"name": "Body", "children": [{"name": "Eyes"}]}, {"name": "Feet"}]})"}},
       sceneFile, "t", R"(no object at path "Body/Eyez" below the placed "t" (did you mean "Eyes"?))"},
      {"missing base",
       {{scene, R"({"objects": []})"}, {"templates/kind.json", R"({"template": "bsae", "name": "Kind"})"}, {"templates/base.json", "{}"}},
       "content/templates/kind.json", "Kind", R"(template "bsae" not found (looked for content/templates/bsae.json))"},
      {"bases in a ring",
       {{scene, R"({"objects": []})"}, {"templates/a.json", R"({"template": "b"})"}, {"templates/b.json", R"({"template": "a"})"}},
       "content/templates/b.json", "b", R"(template "a" places itself: a -> b -> a)"},
      {"a base building on itself",
       {{scene, R"({"objects": []})"}, {"templates/a.json", R"({"template": "a"})"}},
       "content/templates/a.json", "a", R"(template "a" places itself: a -> a)"},
      {"override of a component the base lacks",
       {{scene, R"({"objects": []})"}, {"templates/base.json", R"({"children": [{"name": "Feet"}]})"},
        {"templates/kind.json", R"({"template": "base", "overrides": {"Feet": {"ProbeMarker": {"id": 2}}}})"}},
       "content/templates/kind.json", "kind/Feet", R"(object "kind/Feet" has no ProbeMarker)"},
      {"override adding children that are not a list",
       {{scene, R"({"objects": []})"}, {"templates/base.json", R"({"children": [{"name": "Feet"}]})"},
        {"templates/kind.json", R"({"template": "base", "overrides": {"Feet": {"children": {"name": "Toe"}}}})"}},
       "content/templates/kind.json", "kind/Feet.children", "expected an array of objects"},
      {"override adding a component of no type",
       {{scene, R"({"objects": []})"}, {"templates/base.json", R"({"children": [{"name": "Feet"}]})"},
        {"templates/kind.json", R"({"template": "base", "overrides": {"Feet": {"components": [{"type": "ProbeMarkr"}]}}})"}},
       "content/templates/kind.json", "kind/Feet", R"(unknown component type "ProbeMarkr" (did you mean "ProbeMarker"?))"},
      {"override component",
       {{scene, R"({"objects": [{"template": "t", "overrides": {"": {"ProbeSpawner": {"speed": 1}}}}]})"}, {"templates/t.json", "{}"}},
       sceneFile, "t", R"(object "t" has no ProbeSpawner)"},
      {"override components not a list",
       {{scene, R"({"objects": [{"template": "t", "overrides": {"": {"components": {"type": "ProbeMarker"}}}}]})"}, {"templates/t.json", "{}"}},
       sceneFile, "t.components", "expected an array of components"},
      {"override added component field",
       {{scene, R"({"objects": [{"template": "t", "overrides": {"Hand": {"components": [{"type": "ProbeMarker", "id": "x"}]}}}]})"},
        {"templates/t.json", R"({"children": [{"name": "Hand"}]})"}},
       sceneFile, "t/Hand/ProbeMarker.id", "expected an integer"},
      {"override added component type",
       {{scene, R"({"objects": [{"template": "t", "overrides": {"": {"components": [{"type": "ProbeMarkr"}]}}}]})"}, {"templates/t.json", "{}"}},
       sceneFile, "t", R"(unknown component type "ProbeMarkr" (did you mean "ProbeMarker"?))"},
      {"override key misspelt",
       {{scene, R"({"objects": [{"template": "t", "overrides": {"": {"componets": []}}}]})"}, {"templates/t.json", "{}"}},
       sceneFile, "t", R"(unknown key or component type "componets" (did you mean "components"?))"},
      {"override added component set again",
       {{scene, R"({"objects": [{"template": "t", "overrides": {"": {"components": [{"type": "ProbeMarker"}], "ProbeMarker": {"id": 2}}}}]})"},
        {"templates/t.json", "{}"}},
       sceneFile, "t/ProbeMarker", "its fields are already set in this file"},
      {"template file field",
       {{scene, R"({"objects": []})"}, {"templates/t.json", R"({"children": [{"name": "Hand", "components": [{"type": "ProbeMarker", "id": "x"}]}]})"}},
       "content/templates/t.json", "t/Hand/ProbeMarker.id", "expected an integer"},
      {"path in an asset",
       {{scene, R"({"objects": []})"}, {"data/tables/t.json", R"({"type": "ProbeTable", "templateObject": "Obj"})"}},
       "content/data/tables/t.json", "templateObject", R"(an asset refers to objects only as {"template": name})"},
      {"asset field",
       {{scene, R"({"objects": []})"}, {"data/tables/t.json", R"({"type": "ProbeTable", "values": [1, "2"]})"}},
       "content/data/tables/t.json", "values[1]", "expected an integer"},
      {"asset type",
       {{scene, R"({"objects": []})"}, {"data/tables/t.json", R"({"type": "ProbeTabel"})"}},
       "content/data/tables/t.json", "type", R"(unknown asset type "ProbeTabel" (did you mean "ProbeTable"?))"},
      {"assets naming each other",
       {{scene, R"({"objects": []})"},
        {"data/x.json", R"({"type": "ProbeTable", "values": [1], "next": "y"})"},
        {"data/y.json", R"({"type": "ProbeTable", "next": "x"})"}},
       "content/data/y.json", "next", R"(asset "x" refers back to itself: data/x -> data/y -> data/x)"},
      {"scene key", {{scene, R"({"object": []})"}}, sceneFile, "", R"(unknown key "object" (did you mean "objects"?))"},
      {"key written twice", {{scene, Spawner(R"("speed": 1, "speed": 2)")}}, sceneFile, "", R"(the key "speed" appears twice)"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a tree of its own in place of the fixture's, so the files of one case cannot
    // cause errors in the next.
    ContentTree broken;
    for (const auto& [file, text] : c.files) broken.Write(file, text);
    std::vector<ContentError> errors;
    auto library = ContentLibrary::Open(broken.root(), errors);
    ASSERT_TRUE(library);
    // The faults are in scenes, templates and assets, so opening must succeed; an error here would
    // mean that the case fails for another reason than the one it is about.
    ASSERT_TRUE(errors.empty()) << Describe(errors);
    errors = library->ValidateAll();
    bool found = false;
    for (const ContentError& e : errors) {
      // File and place must match exactly, the message only in part. Further errors are let
      // through, so a case does not depend on being the only report.
      found = found || (e.file == c.file && e.where == c.where && e.message.find(c.message) != std::string::npos);
    }
    EXPECT_TRUE(found) << "wanted " << c.file << ": " << c.where << ": ..." << c.message << "...\ngot:\n" << Describe(errors);
  }
}

TEST_F(ContentLoaderTest, ErrorsPrintWithFileLineAndPlace) {
  tree.Write("scenes/main.json", "{\"objects\": [\n  {\"name\": \"A\"}\n  {\"name\": \"B\"}\n]}");
  tree.Write("templates/t.json", R"({"components": [{"type": "ProbeSpawner", "hits": "two"}]})");
  auto library = Open();
  ASSERT_TRUE(library);
  std::vector<ContentError> errors = library->ValidateAll();
  ASSERT_EQ(errors.size(), 2u) << Describe(errors);
  EXPECT_EQ(errors[0].line, 3);
  // Searching backwards from position 0 can match only at the start, so this is a test for a
  // prefix. What follows the prefix is left open.
  EXPECT_EQ(errors[0].ToString().rfind("content/scenes/main.json:3: JSON syntax error: ", 0), 0u) << errors[0].ToString();
  // A problem with a field is printed without a line number; the path to the field takes its
  // place.
  EXPECT_EQ(errors[1].ToString(), R"(content/templates/t.json: t/ProbeSpawner.hits: expected an integer, got "two")");
}

TEST_F(ContentLoaderTest, IgnoredLayerPairsReachTheWorldsPhysics) {
  // "Ignore Raycast" is not among the layers of this file and is still accepted, as number 2,
  // while Enemy gets its 9 from the file.
  tree.Write("project.json", R"({"layers": {"8": "Ground", "9": "Enemy"}, "firstScene": "Main",
    "scenes": {"Main": "scenes/main.json"}, "ignoredLayerCollisions": [["Ignore Raycast", "Enemy"]]})");
  auto library = Open();
  ASSERT_TRUE(library);
  // No scene source is set and no scene is loaded: the pairs must reach physics through the
  // project settings given to the world's constructor.
  WorldOptions options;
  options.project = library->project();
  World world(std::move(options));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(world, 2, 9));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(world, 9, 2)) << "a pair works both ways";
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(world, 2, 8)) << "other pairs still collide";
}

TEST_F(ContentLoaderTest, ProjectSettingsProblemsAreReported) {
  struct Case {
    const char* project;
    const char* where;
    const char* message;
  };
  // These problems are found by Open itself, without ValidateAll. The two times share a lower
  // limit of 0.001 seconds but not the upper one: 1 for the fixed step and 10 for the largest
  // delta, so 11 is refused. A problem with a pair of layers is reported by its index in the list.
  const Case cases[] = {
      {R"({"layers": {"40": "Far"}, "scenes": {"SpawnRoom": "scenes/main.json"}})", "layers.40", "numbered 0 to 31"},
      {R"({"layers": {"8": "Ground", "9": "Ground"}, "scenes": {"SpawnRoom": "scenes/main.json"}})", "layers", "both named \"Ground\""},
      {R"({"fixedTimestep": 0, "scenes": {"SpawnRoom": "scenes/main.json"}})", "fixedTimestep", "expected seconds from 0.001 to 1, got 0"},
      {R"({"fixedTimestep": 1e-9, "scenes": {"SpawnRoom": "scenes/main.json"}})", "fixedTimestep", "from 0.001 to 1, got 1e-09"},
      {R"({"maximumDeltaTime": 11, "scenes": {"SpawnRoom": "scenes/main.json"}})", "maximumDeltaTime", "from 0.001 to 10, got 11"},
      {R"({"firstScene": "Hub", "scenes": {"SpawnRoom": "scenes/main.json"}})", "firstScene", "not listed in \"scenes\""},
      {R"({"scenes": {"SpawnRoom": "/etc/passwd"}})", "scenes.SpawnRoom", "absolute path"},
      {R"({"scens": {}})", "", "unknown key \"scens\" (did you mean \"scenes\"?)"},
      {R"({"layers": {"9": "Enemy"}, "ignoredLayerCollisions": [["Enemy", "Enmy"]], "scenes": {"SpawnRoom": "scenes/main.json"}})",
       "ignoredLayerCollisions[0]", "layer \"Enmy\" is not in \"layers\" (did you mean \"Enemy\"?)"},
      {R"({"ignoredLayerCollisions": [["Default"]], "scenes": {"SpawnRoom": "scenes/main.json"}})",
       "ignoredLayerCollisions[0]", "expected a pair of layer names"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.project);
    // Replaces the file of the case before. The rest of the tree stays the same, as the cases
    // differ only in this file.
    tree.Write("project.json", c.project);
    std::vector<ContentError> errors;
    auto library = ContentLibrary::Open(tree.root(), errors);
    // A library comes back even when the project has problems, so a caller has to look at the
    // errors and cannot rely on a null result.
    EXPECT_TRUE(library);
    bool found = false;
    for (const ContentError& e : errors) {
      found = found || (e.file == "content/project.json" && e.where == c.where && e.message.find(c.message) != std::string::npos);
    }
    EXPECT_TRUE(found) << Describe(errors);
  }
}

// --- untrusted input -----------------------------------------------------------------------------

TEST_F(ContentLoaderTest, NestingDeeperThanTheLimitIsRefusedWithItsLine) {
  // Builds arrays inside arrays, so nested(2) is "[[]]".
  auto nested = [](int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); };
  std::vector<ContentError> errors;
  // A depth of exactly the limit is still accepted.
  EXPECT_TRUE(ParseJson(nested(kMaxJsonDepth), "f.json", errors));
  EXPECT_TRUE(errors.empty());
  // Brackets inside strings do not count; the line is where it goes too deep.
  std::string deep = "{\"a\": \"[[[[{{{{\",\n \"b\":\n" + nested(kMaxJsonDepth) + "}";
  EXPECT_FALSE(ParseJson(deep, "f.json", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].line, 3);
  EXPECT_NE(errors[0].message.find("deeper than 64"), std::string::npos);
}

TEST_F(ContentLoaderTest, ATextBothTooDeepAndBrokenIsReportedAsTooDeep) {
  // The syntax error comes first, yet the nesting is what the reader is told.
  const std::string text = "{\"a\": 1,, \"b\":\n" + std::string(70, '[') + std::string(70, ']') + "}";
  std::vector<ContentError> errors;
  EXPECT_FALSE(ParseJson(text, "f.json", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].line, 2);
  EXPECT_NE(errors[0].message.find("deeper than 64"), std::string::npos) << errors[0].message;
}

TEST_F(ContentLoaderTest, KeysWrittenTwiceAreFoundInObjectsOfAnySize) {
  // The sizes step across 16 and go up to 200, so a search for repeated keys that worked
  // differently in small and large objects would be tried both ways.
  for (int members : {3, 15, 16, 17, 200}) {
    SCOPED_TRACE(members);
    std::string text = "{";
    // Values that hold more values, which must come through the object's growing whole.
    for (int i = 0; i < members; ++i) text += "\"k" + std::to_string(i) + "\": {\"n\": [" + std::to_string(i) + "]}, ";
    // The first key and the last one again, then a new one.
    text += "\"k0\": -1, \"k" + std::to_string(members - 1) + "\": -2, \"new\": 7}";
    std::vector<ContentError> errors;
    auto document = ParseJson(text, "f.json", errors);
    // A repeated key is reported, but the document is still returned, unlike with a syntax error.
    ASSERT_TRUE(document);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].message.find("\"k0\" appears twice"), std::string::npos) << errors[0].message;
    EXPECT_NE(errors[1].message.find("\"k" + std::to_string(members - 1) + "\" appears twice"), std::string::npos);
    JsonView root = document->root();
    // For 3 members the text holds six entries: k0, k1, k2, k0, k2 and new. The two repeats
    // replace earlier values and add no entry, which leaves 4, or members + 1.
    EXPECT_EQ(root.size(), static_cast<size_t>(members) + 1);
    int64_t value = 0;
    EXPECT_TRUE(root.Find("k0").asInt64(value));
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(root.Find("k" + std::to_string(members - 1)).asInt64(value));
    EXPECT_EQ(value, -2);
    EXPECT_TRUE(root.Find("new").asInt64(value));
    EXPECT_EQ(value, 7);
    // k1 is not repeated at any of these sizes, so its nested value {"n": [1]} must still be as it
    // was written after the object has grown around it.
    EXPECT_TRUE(root.Find("k1").Find("n")[0].asInt64(value));
    EXPECT_EQ(value, 1);
    // The repeats before it keep their first places, so the one new key is the last member.
    EXPECT_EQ(root.Members().back().first, "new");
  }
}

TEST_F(ContentLoaderTest, KeysWrittenTwiceAreReportedAtEveryLevelAndTheLastValueStands) {
  std::vector<ContentError> errors;
  auto document = ParseJson(R"({"a": 1, "b": {"x": 1, "x": [2]}, "a": 3, "c": [{"k": 1, "k": {"deep": true}}]})", "f.json", errors);
  ASSERT_TRUE(document);
  std::vector<std::string> reported;
  for (const ContentError& e : errors) reported.push_back(e.message);
  // The reports follow the text: the second x is inside b and so comes before the second a, and k
  // is in the last member.
  EXPECT_EQ(reported, (std::vector<std::string>{R"(the key "x" appears twice in one object; the last one is used)",
                                                R"(the key "a" appears twice in one object; the last one is used)",
                                                R"(the key "k" appears twice in one object; the last one is used)"}));
  JsonView root = document->root();
  std::vector<std::string> order;
  for (const auto& [key, value] : root.Members()) order.push_back(key);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"})) << "a key keeps the place it was first written in";
  int64_t a = 0;
  EXPECT_TRUE(root.Find("a").asInt64(a));
  EXPECT_EQ(a, 3);
  // The value that replaces another may be of a different kind: x goes from the number 1 to a
  // list, and k from 1 to an object.
  EXPECT_EQ(root.Find("b").Find("x").Describe(), "[2]");
  EXPECT_TRUE(root.Find("c")[0].Find("k").Find("deep").asBool());
}

TEST_F(ContentLoaderTest, OversizedFileIsRefused) {
  // The name alone is as long as the limit, and the 12 characters around it put the file just
  // past. The text is valid JSON, so its size is the only reason to refuse it.
  tree.Write("templates/big.json", "{\"name\": \"" + std::string(kMaxContentFileBytes, 'x') + "\"}");
  auto library = Open();
  std::vector<ContentError> errors;
  EXPECT_FALSE(library->GetTemplate("big", errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].file, "content/templates/big.json");
  EXPECT_NE(errors[0].message.find("more than the 8 MiB"), std::string::npos) << Describe(errors);
}

TEST_F(ContentLoaderTest, TemplatesMultiplyingPastTheObjectBudgetAreLeftOut) {
  // Each template places the next 60 times, so four small files make 219,661 objects; one more
  // level would make 13 million. The scene may place it once, not twice.
  auto placing = [](const std::string& name, int copies) {
    // For two copies of t3 this gives {"children": [{"template": "t3"}, {"template": "t3"}]}; a
    // comma is written before each item except the first.
    std::string children;
    for (int i = 0; i < copies; ++i) children += std::string(i ? ", " : "") + "{\"template\": \"" + name + "\"}";
    return "{\"children\": [" + children + "]}";
  };
  tree.Write("templates/t3.json", "{}");
  tree.Write("templates/t2.json", placing("t3", 60));
  tree.Write("templates/t1.json", placing("t2", 60));
  // A template counts its root and everything below it: t3 is 1 object, t2 is 1 + 60 = 61, t1 is 1
  // + 60 * 61 = 3,661 and t0 is 1 + 60 * 3,661 = 219,661.
  tree.Write("templates/t0.json", placing("t1", 60));
  tree.Write("scenes/main.json", R"({"objects": [{"template": "t0"}, {"template": "t0"}]})");
  auto library = Open();
  std::vector<ContentError> errors = library->ValidateAll();
  // The first t0 fits under 250,000 and gives no error. The second would bring the scene to
  // 439,322 objects and is the one reported. The template files stay below the limit on their own,
  // so the only error is in the scene.
  ASSERT_EQ(errors.size(), 1u) << Describe(errors);
  EXPECT_EQ(errors[0].file, "content/scenes/main.json");
  EXPECT_EQ(errors[0].where, "t0");
  EXPECT_NE(errors[0].message.find("(219661 objects) here would take this file past 250000 objects"), std::string::npos)
      << errors[0].message;
}

TEST_F(ContentLoaderTest, FilesOutsideTheContentFolderAreNeverRead) {
  // A valid template outside the folder, reached through a linked file, a linked folder and "..".
  const fs::path outside = tree.base() / "outside";
  fs::create_directories(outside);
  // The contents would make a good template, so a refusal can only be due to where the file lies.
  std::ofstream(outside / "secret.json") << R"({"name": "Secret"})";
  fs::create_directories(tree.root() / "templates");
  fs::create_symlink(outside / "secret.json", tree.root() / "templates" / "linked.json");
  fs::create_symlink(outside, tree.root() / "templates" / "dir");
  ASSERT_EQ(mkfifo((tree.root() / "templates" / "pipe.json").c_str(), 0600), 0);
  auto library = Open();

  struct Case {
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      {"linked", "leads outside the content folder"},
      {"dir/secret", "leads outside the content folder"},
      {"../../outside/secret", "it goes up with \"..\""},
      {"/etc/hostname", "it is an absolute path"},
      {"a\\b", "backslash"},
      {"pipe", "is not a regular file"},  // a FIFO would block the reader
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new list for each name, so the count of one below belongs to this name alone.
    std::vector<ContentError> errors;
    EXPECT_FALSE(library->GetTemplate(c.name, errors));
    ASSERT_EQ(errors.size(), 1u) << Describe(errors);
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << Describe(errors);
  }
  // The validator walks templates/ too and refuses the same files.
  std::vector<ContentError> errors = library->ValidateAll();
  // The walk starts from what is in the folder, so the names refused for their spelling, with
  // "..", a leading slash or a backslash, cannot come up here. That is why there are fewer errors
  // than cases above.
  EXPECT_EQ(errors.size(), 2u) << Describe(errors);
  // A refused file is not counted as a template, whether it was asked for by name or found by the
  // walk.
  EXPECT_EQ(library->counts().templates, 0u);
}

TEST_F(ContentLoaderTest, LinksAreFollowedOnlyWhileTheyStayInside) {
  // A folder already read through plainly may hold a link further down that leads out; a link that
  // points back into the folder is as good as the file it names.
  const fs::path outside = tree.base() / "outside";
  fs::create_directories(outside);
  std::ofstream(outside / "secret.json") << R"({"name": "Secret"})";
  tree.Write("templates/deep/er/plain.json", R"({"name": "Plain"})");
  tree.Write("templates/real/kept.json", R"({"name": "Kept"})");
  fs::create_symlink(outside, tree.root() / "templates" / "deep" / "er" / "out");
  // A link to a folder, written as a full path, that ends inside the content folder.
  fs::create_symlink(tree.root() / "templates" / "real", tree.root() / "templates" / "deep" / "alias");
  // A relative link is resolved from the folder that holds it: from templates/deep,
  // "../real/kept.json" is templates/real/kept.json, which is still inside.
  fs::create_symlink("../real/kept.json", tree.root() / "templates" / "deep" / "kept.json");
  // One library serves all the cases in order, so whatever it remembers from reading deep/er/plain
  // is in place when deep/er/out/secret is asked for.
  auto library = Open();

  struct Case {
    const char* name;
    const char* objectName;  // the template's root when it loads, or null when it must not
  };
  const Case cases[] = {
      {"deep/er/plain", "Plain"},  // reads templates/deep and templates/deep/er as plain folders first
      {"deep/er/out/secret", nullptr},
      {"deep/alias/kept", "Kept"},
      {"deep/kept", "Kept"},
      {"deep/er/missing", nullptr},
      {"deep/er/plain.json/x", nullptr},  // a file is no folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ContentError> errors;
    GameObject* root = library->GetTemplate(c.name, errors);
    if (c.objectName) {
      ASSERT_TRUE(root) << Describe(errors);
      // The expected names start with a capital, as written in the files. A template without a
      // name of its own would be called "kept" after its file, so this also shows that the linked
      // text was read.
      EXPECT_EQ(root->name(), c.objectName);
    } else {
      EXPECT_FALSE(root);
      ASSERT_EQ(errors.size(), 1u) << Describe(errors);
    }
  }
  std::vector<ContentError> errors;
  // Asked for a second time with the same library: the refusal must be reported again, and not
  // turn into a null without an error. The loop above checks only the number of errors; here the
  // reason is checked too.
  EXPECT_FALSE(library->GetTemplate("deep/er/out/secret", errors));
  ASSERT_EQ(errors.size(), 1u) << Describe(errors);
  EXPECT_NE(errors[0].message.find("leads outside the content folder"), std::string::npos) << Describe(errors);
}

}  // namespace
}  // namespace engine
