/*
 * Loads animator controllers that are built on another controller, checks the states, clips and
 * problems that come out, and plays the sound ones in a world. The fixture writes a small content
 * folder with a project, five clips and a base controller; each test adds override files as JSON
 * text and loads one by name. Playback is observed through a behaviour whose operations the clips'
 * events call, so its list of calls tells which clips really ran. Files have to be written before
 * the load, which opens the library on the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/animation/animation_types.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_override_controller.h"
#include "engine/content/content_library.h"
#include "engine/core/type_registry.h"
#include "scene_fixture.h"
#include "support/fresh_temp_dir.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Counts the operations the clips below call.
struct Moves : Behaviour {
  UC_COMPONENT(Moves, Behaviour)
public:
  // In the order the events fired, so a test sees both which clips played and which came first.
  std::vector<std::string> calls;
  // The names declared here are the ones Clip writes into its events; the two have to match for an
  // event to reach its method.
  void Fields(FieldVisitor& v) override {
    Behaviour::Fields(v);
    v.Op<&Moves::Swing>("Swing");
    v.Op<&Moves::Bite>("Bite");
    v.Op<&Moves::Lunge>("Lunge");
  }
  void Swing() { calls.push_back("Swing"); }
  void Bite() { calls.push_back("Bite"); }
  void Lunge() { calls.push_back("Lunge"); }
};

// Gives the JSON of a half-second clip. With an operation it has one event at 0.25 s, halfway
// through; with null it has no events, so idle and walk leave no trace in the calls. The name goes
// in unescaped and must hold no quotes or backslashes.
std::string Clip(const char* operation, bool loop = false) {
  std::string clip = R"({"type": "AnimationClip", "length": 0.5, "loop": )" + std::string(loop ? "true" : "false");
  if (operation) clip += R"(, "events": [{"time": 0.25, "operation": ")" + std::string(operation) + R"("}])";
  return clip + "}";
}

// A base of creature states: an idle, a held run, two attacks sharing one swing, and a leap that
// lands through a state of its own.
const char* const kBase = R"({
  "type": "AnimatorController",
  "parameters": [
    {"name": "Run", "type": "Bool"}, {"name": "Melee", "type": "Trigger"},
    {"name": "Stomp", "type": "Trigger"}, {"name": "Leap", "type": "Trigger"}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": "idle"},
    {"name": "Run", "clip": "walk", "bool": "Run", "speed": 1.5},
    {"name": "Melee", "clip": "swing", "trigger": "Melee"},
    {"name": "Stomp", "clip": "swing", "trigger": "Stomp"},
    {"name": "Leap", "clip": "lunge", "trigger": "Leap", "next": "Land"},
    {"name": "Land", "clip": "idle"}
  ]
})";

// `fields` is raw JSON that follows the controller entry. The comma is added only when something
// comes after it, so an empty string still gives a valid object. The base is fixed to "base"; a
// test that builds on anything else writes its file out in full.
std::string Override(const std::string& fields) {
  return R"({"type": "AnimatorOverrideController", "controller": "base")" + (fields.empty() ? "" : ", " + fields) + "}";
}

class AnimatorOverrideTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The types are registered before any load, because the content files name theirs by text,
    // such as AnimationClip.
    RegisterAnimationTypes(TypeRegistry::Global());
    TypeRegistry::Global().AddComponent<Moves>();
    ASSERT_FALSE(dir_.path.empty());
    Write("project.json", R"({"layers": {}, "tags": [], "firstScene": "Main", "scenes": {"Main": "scenes/main.json"}})");
    Write("scenes/main.json", R"({"objects": []})");
    Write("animation/idle.json", Clip(nullptr, true));
    Write("animation/walk.json", Clip(nullptr, true));
    Write("animation/swing.json", Clip("Swing"));
    Write("animation/bite.json", Clip("Bite"));
    Write("animation/lunge.json", Clip("Lunge"));
    Write("animation/base.json", kBase);
  }

  // Makes the folders on the way and replaces a file already there, which lets the broken cases
  // reuse one name. The temporary stream is destroyed at the end of its statement, so the text is
  // on file before a load reads it.
  void Write(const std::string& relative, const std::string& text) const {
    const fs::path path = dir_.path / "content" / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  // Loads animation/<name>.json as a controller, with every problem met on the way in `errors`.
  std::shared_ptr<AnimatorController> Load(const std::string& name, std::string& errors) {
    std::vector<ContentError> found;
    // Opening anew on each call means files written since the last one are read afresh. The
    // library stays in the member so that a test can ask it for another asset.
    library_ = ContentLibrary::Open(dir_.path / "content", found);
    if (!library_) return nullptr;
    std::shared_ptr<AnimatorController> controller = library_->GetAsset<AnimatorController>(name, found);
    for (const ContentError& e : found) errors += e.ToString() + "\n";
    return controller;
  }

  // Flattens a controller to "state:clip" entries in state order, such as "Melee:bite", with
  // "none" for a state without a clip, so one comparison covers names, order and clips.
  static std::vector<std::string> Plays(const AnimatorController& c) {
    std::vector<std::string> plays;
    for (const AnimatorState& s : c.states) plays.push_back(s.name + ":" + (s.clip ? s.clip->assetName() : "none"));
    return plays;
  }

  // Declared before the library and so destroyed after it: the folder outlives what was opened on
  // it.
  testing_support::ScopedTempDir dir_{"uc_animator_override_"};
  std::unique_ptr<ContentLibrary> library_;
};

TEST_F(AnimatorOverrideTest, BuildsOnItsBaseWithAStatesOwnReplacementWinningOverItsClips) {
  // The state's own replacement comes first in the list and still wins over the one by clip.
  Write("animation/hound.json", Override(R"("clips": [{"state": "Stomp", "clip": "lunge"}, {"original": "swing", "clip": "bite"}])"));
  std::string errors;
  std::shared_ptr<AnimatorController> hound = Load("hound", errors);
  std::vector<ContentError> baseErrors;
  // Asked of the library that has just built the hound, so a replacement written into the shared
  // base by mistake would show below.
  std::shared_ptr<AnimatorController> base = library_ ? library_->GetAsset<AnimatorController>("base", baseErrors) : nullptr;
  ASSERT_TRUE(hound && base) << errors;
  EXPECT_EQ(errors, "");
  // Melee and Stomp both play swing in the base. The replacement by clip turns Melee's into bite,
  // Stomp's own entry gives it lunge, and Leap plays lunge because the base says so.
  EXPECT_EQ(Plays(*hound), (std::vector<std::string>{"Idle:idle", "Run:walk", "Melee:bite", "Stomp:lunge", "Leap:lunge", "Land:idle"}));
  EXPECT_EQ(Plays(*base), (std::vector<std::string>{"Idle:idle", "Run:walk", "Melee:swing", "Stomp:swing", "Leap:lunge", "Land:idle"}))
      << "the base shared by other kinds is left as it is";
  ASSERT_EQ(hound->parameters.size(), base->parameters.size());
  for (size_t i = 0; i < base->parameters.size(); ++i) EXPECT_EQ(hound->parameters[i].name, base->parameters[i].name);
  const AnimatorState& run = hound->states[static_cast<size_t>(hound->FindState("Run"))];
  EXPECT_EQ(run.boolParameter, "Run");
  EXPECT_FLOAT_EQ(run.speed, 1.5f) << "everything but the clip is the base's";
  EXPECT_EQ(hound->defaultStateIndex(), 0);

  // An animator plays it as it plays any controller: the melee trigger now bites.
  WorldOptions options;
  options.seed = 1;
  World world(std::move(options));
  GameObject* creature = world.CreateObject("Hound");
  auto* moves = creature->AddComponent<Moves>();
  auto* animator = creature->AddComponent<Animator>();
  animator->controller = AssetRef<AnimatorController>(hound);
  // The controller is assigned after AddComponent, so the animator is switched off and on to be
  // enabled with it in place.
  animator->SetEnabled(false);
  animator->SetEnabled(true);
  animator->SetTrigger("Melee");
  // Forty frames at 60 a second are about 0.67 s, past the event at 0.25 s and the clip's end at
  // 0.5 s, so the attack is over before the next trigger is set.
  for (int i = 0; i < 40; ++i) world.RunFrame(kFrame60);
  animator->SetTrigger("Stomp");
  for (int i = 0; i < 40; ++i) world.RunFrame(kFrame60);
  EXPECT_EQ(moves->calls, (std::vector<std::string>{"Bite", "Lunge"}));
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorOverrideTest, LeavesOutStatesKeepingTheRestInOrderAndEveryParameter) {
  Write("animation/husk.json", Override(R"("withoutStates": ["Stomp", "Melee"], "clips": [{"original": "walk", "clip": "idle"}])"));
  // An override may build on another override.
  Write("animation/husk_elder.json",
        R"({"type": "AnimatorOverrideController", "controller": "husk", "clips": [{"state": "Leap", "clip": "bite"}]})");
  std::string errors;
  std::shared_ptr<AnimatorController> elder = Load("husk_elder", errors);
  ASSERT_TRUE(elder) << errors;
  EXPECT_EQ(errors, "");
  // Husk drops Stomp and Melee and gives Run idle in place of walk; the elder then changes Leap
  // alone. What remains keeps the base's order.
  EXPECT_EQ(Plays(*elder), (std::vector<std::string>{"Idle:idle", "Run:idle", "Leap:bite", "Land:idle"}));
  EXPECT_EQ(elder->parameters.size(), 4u) << "a trigger of a left-out state can still be set";

  WorldOptions options;
  options.seed = 1;
  World world(std::move(options));
  GameObject* creature = world.CreateObject("Husk");
  auto* moves = creature->AddComponent<Moves>();
  auto* animator = creature->AddComponent<Animator>();
  animator->controller = AssetRef<AnimatorController>(elder);
  animator->SetEnabled(false);
  animator->SetEnabled(true);
  // The parameter is still there but its state is gone, so setting it must change nothing.
  animator->SetTrigger("Melee");
  world.RunFrame(kFrame60);
  EXPECT_EQ(animator->currentStateName(), "Idle") << "no state answers the trigger";
  animator->SetTrigger("Leap");
  for (int i = 0; i < 40; ++i) world.RunFrame(kFrame60);
  EXPECT_EQ(moves->calls, (std::vector<std::string>{"Bite"}));
}

struct BrokenOverride {
  const char* what;
  std::string file;  // animation/kind.json
  const char* said;  // the problem as the loader lists it
};

TEST_F(AnimatorOverrideTest, EachBrokenOverrideIsNamedWithItsFileFieldAndNearestName) {
  // `said` is looked for within the listed problems, so other problems may stand beside it.
  // Indexes count from 0: in the state replaced twice, clips[1] is the second entry, the one that
  // repeats.
  const std::vector<BrokenOverride> cases = {
      {"a base that is a clip", R"({"type": "AnimatorOverrideController", "controller": "swing"})",
       "content/animation/kind.json: controller: asset \"swing\" is a AnimationClip, not a AnimatorController"},
      {"no base", R"({"type": "AnimatorOverrideController"})",
       "content/animation/kind.json: controller: names no controller to build on"},
      {"a state of another name", Override(R"("clips": [{"state": "Rnu", "clip": "bite"}])"),
       "content/animation/kind.json: clips[0].state: the base \"base\" has no state \"Rnu\" (did you mean \"Run\"?)"},
      {"a clip the base does not play", Override(R"("clips": [{"original": "swnig", "clip": "bite"}])"),
       "content/animation/kind.json: clips[0].original: no state of the base \"base\" plays a clip \"swnig\" (did you "
       "mean \"swing\"?)"},
      {"a clip the base plays only in a left-out state",
       Override(R"("withoutStates": ["Leap"], "clips": [{"original": "lunge", "clip": "bite"}])"),
       "content/animation/kind.json: clips[0].original: no state of the base \"base\" plays a clip \"lunge\""},
      {"a state and a clip at once", Override(R"("clips": [{"state": "Run", "original": "walk", "clip": "bite"}])"),
       "content/animation/kind.json: clips[0]: give either \"state\" or \"original\" (the clip it replaces), not both"},
      {"neither a state nor a clip", Override(R"("clips": [{"clip": "bite"}])"),
       "content/animation/kind.json: clips[0]: give either \"state\" or \"original\" (the clip it replaces), not neither"},
      {"no clip to play", Override(R"("clips": [{"state": "Run"}])"), "content/animation/kind.json: clips[0].clip: names no clip"},
      {"a state replaced twice", Override(R"("clips": [{"state": "Run", "clip": "bite"}, {"state": "Run", "clip": "idle"}])"),
       "content/animation/kind.json: clips[1].state: the clip of \"Run\" is replaced twice"},
      {"a left-out state given a clip", Override(R"("withoutStates": ["Melee"], "clips": [{"state": "Melee", "clip": "bite"}])"),
       "content/animation/kind.json: clips[0].state: the base \"base\" has no state \"Melee\" once withoutStates leaves it out"},
      {"leaving out a state of another name", Override(R"("withoutStates": ["Lep"])"),
       "content/animation/kind.json: withoutStates[0]: the base \"base\" has no state \"Lep\" (did you mean \"Leap\"?)"},
      {"leaving out the default state", Override(R"("withoutStates": ["Run", "Idle"])"),
       "content/animation/kind.json: withoutStates[1]: \"Idle\" is the default state and cannot be left out"},
      {"leaving out where a kept state goes on", Override(R"("withoutStates": ["Land"])"),
       "content/animation/kind.json: withoutStates[0]: \"Land\" cannot be left out: the state \"Leap\" goes on to it"},
      {"building on itself", R"({"type": "AnimatorOverrideController", "controller": "kind"})",
       "content/animation/kind.json: controller: asset \"kind\" refers back to itself"},
  };
  for (const BrokenOverride& c : cases) {
    SCOPED_TRACE(c.what);
    // Overwrites the same file on each pass, and Load opens the folder again, so a case sees
    // nothing of the one before.
    Write("animation/kind.json", c.file);
    std::string errors;
    std::shared_ptr<AnimatorController> kind = Load("kind", errors);
    EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
    // A broken override still loads into something an animator can hold: never a dangling transition.
    if (!kind) continue;
    for (const AnimatorState& s : kind->states) {
      // An empty `next` names no state and is fine; a name that is given must be found, and
      // FindState answers with a negative index when it is not.
      EXPECT_TRUE(s.next.empty() || kind->FindState(s.next) >= 0) << s.name << " goes on to " << s.next;
    }
    EXPECT_TRUE(kind->states.empty() || kind->defaultStateIndex() >= 0);
  }
}

}  // namespace
}  // namespace engine::testing
