/*
 * Plays clips through Animator and LegacyAnimation in a real World, frame by frame, and reads the
 * outcome from state names, clip times and the calls that Hooks has logged. Most clips and
 * controllers are built in code by the helpers below, which fill the fields and then call
 * OnEnable. Frame counts are worked out at 60 frames a second and mostly stop a little before or
 * after an event, so that rounding cannot decide a result. The last test plays controllers from
 * the shipped content instead.
 */
#include <gtest/gtest.h>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/legacy_animation.h"
#include "scene_fixture.h"

namespace engine::testing {
namespace {

// The operations an enemy's clips call.
struct Hooks : Behaviour {
  UC_COMPONENT(Hooks, Behaviour)
public:
  std::vector<std::string> calls;
  // The strings are the names that events carry in their operation field, so they must match the
  // text given to Event.
  void Fields(FieldVisitor& v) override {
    Behaviour::Fields(v);
    v.Op<&Hooks::LeapFinished>("LeapFinished");
    v.Op<&Hooks::PlayFootstepSound>("PlayFootstepSound");
    v.Op<&Hooks::DoMeleeAttack>("DoMeleeAttack");
    v.Op<&Hooks::SpawnProjectile>("SpawnProjectile");
  }
  void LeapFinished() { calls.push_back("LeapFinished"); }
  void PlayFootstepSound() { calls.push_back("PlayFootstepSound"); }
  void DoMeleeAttack() { calls.push_back("DoMeleeAttack"); }
  // The argument goes into the log, so a test can see that the event's intArgument arrived: a 2 is
  // logged as "SpawnProjectile 2".
  void SpawnProjectile(int hand) { calls.push_back("SpawnProjectile " + std::to_string(hand)); }
  // Compares whole entries, so a call logged with an argument is counted only if the argument is
  // given too.
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

// OnEnable is called by hand because no content loader does it here. It comes after the fields are
// set, and a test that changes the clip afterwards calls it again.
std::shared_ptr<AnimationClip> Clip(float length, bool loop, std::vector<AnimationEvent> events = {}) {
  auto clip = std::make_shared<AnimationClip>();
  clip->length = length;
  clip->loop = loop;
  clip->events = std::move(events);
  clip->OnEnable();
  return clip;
}

AnimationEvent Event(float time, std::string operation) {
  AnimationEvent e;
  e.time = time;
  e.operation = std::move(operation);
  return e;
}

// An empty trigger or boolean means that no parameter leads into the state. Idle has neither and
// is reached as the default state.
AnimatorState State(std::string name, std::shared_ptr<AnimationClip> clip, std::string trigger = "", std::string boolean = "") {
  AnimatorState s;
  s.name = std::move(name);
  s.clip = AssetRef<AnimationClip>(std::move(clip));
  s.trigger = std::move(trigger);
  s.boolParameter = std::move(boolean);
  return s;
}

// An enemy-like controller: looping idle, a held run, a one-shot melee swing.
std::shared_ptr<AnimatorController> EnemyController() {
  auto c = std::make_shared<AnimatorController>();
  c->parameters = {{"Run", AnimatorParameterType::Bool, false}, {"Melee", AnimatorParameterType::Trigger, false}};
  // Run has one footstep in each 0.4 s loop and Melee one hit halfway through its 0.5 s, so
  // counting calls tells how many loops or swings were played.
  c->states = {State("Idle", Clip(1, true)),
               State("Run", Clip(0.4f, true, {Event(0.2f, "PlayFootstepSound")}), "", "Run"),
               State("Melee", Clip(0.5f, false, {Event(0.25f, "DoMeleeAttack")}), "Melee")};
  c->defaultState = "Idle";
  c->OnEnable();
  return c;
}

class AnimationTest : public ::testing::Test {
protected:
  // Hooks sits on the same object that AddAnimator later gives the animator, which is where the
  // clips' events find their operations.
  AnimationTest() : world(Options()) {
    enemy = world.CreateObject("Imp");
    hooks = enemy->AddComponent<Hooks>();
  }
  static WorldOptions Options() {
    WorldOptions o;
    o.seed = 7;
    return o;
  }
  Animator* AddAnimator(std::shared_ptr<AnimatorController> controller) {
    auto* a = enemy->AddComponent<Animator>();
    // The animator was added without a controller, and enabling is what starts the default state,
    // so it is switched off and on once the controller is in place.
    a->controller = AssetRef<AnimatorController>(std::move(controller));
    a->SetEnabled(false);  // content sets the controller before the animator wakes
    a->SetEnabled(true);
    return a;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.RunFrame(kFrame60);
  }

  World world;
  GameObject* enemy;
  Hooks* hooks;
};

// Two events share the time 0.5 s and must fire in the order listed. That moment is frame 30, so
// the test looks after 29 frames and again after 31, never on the edge itself.
TEST_F(AnimationTest, EventsFireWhenTheirTimeIsCrossedAndNeverWhilePaused) {
  auto c = std::make_shared<AnimatorController>();
  AnimationEvent spawn = Event(0.5f, "SpawnProjectile");
  spawn.argument.intArgument = 2;
  c->states = {State("Throw", Clip(1, true, {spawn, Event(0.5f, "LeapFinished")}))};
  c->OnEnable();
  ASSERT_TRUE(c->problems().empty());
  Animator* animator = AddAnimator(c);

  Run(29);  // 0.483 s
  EXPECT_TRUE(hooks->calls.empty());
  Run(2);   // 0.517 s
  EXPECT_EQ(hooks->calls, (std::vector<std::string>{"SpawnProjectile 2", "LeapFinished"}));

  world.time().SetTimeScale(0);
  const float pausedAt = animator->stateTime();
  // Two seconds of frames at time scale 0 must leave the clip time exactly equal, not merely
  // close.
  Run(120);
  EXPECT_EQ(hooks->calls.size(), 2u);
  EXPECT_EQ(animator->stateTime(), pausedAt);

  world.time().SetTimeScale(1);
  // 31 frames before the pause and 60 after it make 91, or 1.517 s, just past the second crossing
  // at 1.5 s.
  Run(60);  // the loop comes round again
  EXPECT_EQ(hooks->Count("LeapFinished"), 2);
}

TEST_F(AnimationTest, OneFrameOverSeveralLoopsFiresEachLoopsEvent) {
  auto c = std::make_shared<AnimatorController>();
  c->states = {State("Walk", Clip(0.1f, true, {Event(0.05f, "PlayFootstepSound")}))};
  c->OnEnable();
  AddAnimator(c);
  // The single step passes the event at 0.05, 0.15 and 0.25 s, so it must fire once for each loop
  // and not once for the frame.
  world.RunFrame(300'000'000);  // 0.3 s: three loops of the clip
  EXPECT_EQ(hooks->Count("PlayFootstepSound"), 3);
}

TEST_F(AnimationTest, AStepOfMoreLoopsThanAnIntCountsFiresABoundedNumber) {
  auto c = std::make_shared<AnimatorController>();
  c->states = {State("Spin", Clip(0.001f, true, {Event(0.0005f, "PlayFootstepSound")}))};
  c->OnEnable();
  Animator* animator = AddAnimator(c);
  // At this speed a frame of 1/60 s covers about 1.7e7 s of clip time, or 1.7e10 loops of 0.001 s,
  // while a 32-bit int ends near 2.1e9. The test therefore needs both a limit on events per frame
  // and a loop count that does not overflow.
  animator->speed = 1e9f;  // by code: content holds speeds to their range
  Run(3);
  EXPECT_GT(hooks->Count("PlayFootstepSound"), 0);
  EXPECT_LE(hooks->Count("PlayFootstepSound"), 3 * 66) << "each frame fires a bounded number of loops";
  const float loops = animator->normalizedTime();
  EXPECT_GT(loops, 1e6f);
  Run(1);
  EXPECT_GE(animator->normalizedTime(), loops) << "the loop count holds at its largest instead of wrapping";
}

// The trigger is used up when its state is entered. The swing lasts 0.5 s, so 36 more frames bring
// the animator back to Idle, and two further seconds show that the swing does not start again.
TEST_F(AnimationTest, TriggerPlaysItsClipOnceThenReturns) {
  Animator* animator = AddAnimator(EnemyController());
  Run(1);
  EXPECT_EQ(animator->currentStateName(), "Idle");

  animator->SetTrigger("Melee");
  Run(1);
  EXPECT_EQ(animator->currentStateName(), "Melee");
  EXPECT_FALSE(animator->GetTrigger("Melee"));  // consumed on entry

  Run(36);  // 0.6 s: past the swing
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_EQ(hooks->Count("DoMeleeAttack"), 1);
  Run(120);
  EXPECT_EQ(hooks->Count("DoMeleeAttack"), 1);
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimationTest, BoolHoldsItsLoopingClipUntilCleared) {
  Animator* animator = AddAnimator(EnemyController());
  animator->SetBool("Run", true);
  EXPECT_TRUE(animator->GetBool("Run"));
  Run(120);  // 2 s: five loops of the run
  EXPECT_EQ(animator->currentStateName(), "Run");
  // The steps fall at 0.2, 0.6, 1.0, 1.4 and 1.8 s. The last is well clear of the 2 s mark, so
  // rounding cannot change the count.
  EXPECT_EQ(hooks->Count("PlayFootstepSound"), 5);
  EXPECT_NEAR(animator->normalizedTime(), 5, 1e-3f);  // five whole loops of 0.4 s

  // A trigger interrupts the run; the held bool takes the animator back to it afterwards.
  animator->SetTrigger("Melee");
  Run(1);
  EXPECT_EQ(animator->currentStateName(), "Melee");
  Run(36);
  EXPECT_EQ(animator->currentStateName(), "Run");

  animator->SetBool("Run", false);
  Run(1);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  // The run was resumed for a few frames after the swing and may have added steps, so the count is
  // taken anew here and must then stand still.
  const int steps = hooks->Count("PlayFootstepSound");
  Run(60);
  EXPECT_EQ(hooks->Count("PlayFootstepSound"), steps);
}

TEST_F(AnimationTest, EnablingStartsTheDefaultStateAgain) {
  // A resurrection chamber: enabling it plays its rising clip once, then it rests.
  auto c = std::make_shared<AnimatorController>();
  AnimatorState rise = State("Rise", Clip(0.5f, false));
  // next names the state that follows when the clip ends. The 40 frames run below are 0.667 s,
  // past the 0.5 s of the rising clip.
  rise.next = "Rest";
  c->states = {rise, State("Rest", Clip(1, true))};
  c->defaultState = "Rise";
  c->OnEnable();
  ASSERT_TRUE(c->problems().empty());
  Animator* animator = AddAnimator(c);
  Run(40);
  EXPECT_EQ(animator->currentStateName(), "Rest");
  Run(60);
  EXPECT_EQ(animator->currentStateName(), "Rest");  // the rising clip does not come round again

  animator->SetEnabled(false);
  animator->SetEnabled(true);
  // No frame has run since the animator was enabled, so the restart has to happen within
  // SetEnabled itself.
  EXPECT_EQ(animator->currentStateName(), "Rise");
  EXPECT_EQ(animator->stateTime(), 0);
}

// Samples a clip directly, without an animator. At 0.25 s of a 1 s curve the arm is a quarter of
// the way: 1 of 4 units up and 22.5 of 90 degrees round.
TEST_F(AnimationTest, ClipKeysPoseTheNamedPart) {
  GameObject* arm = world.CreateObject("Arm", &enemy->transform());
  auto clip = Clip(1, false);
  AnimationCurve curve;
  curve.path = "Arm";
  curve.position = {{0, {0, 0, 0}}, {1, {0, 4, 0}}};
  curve.rotation = {{0, math::kIdentity}, {1, math::Euler(0, 90, 0)}};
  clip->curves = {curve};
  // Clip already called OnEnable, but before the curves were there, so it is called again for
  // them.
  clip->OnEnable();
  clip->Sample(enemy->transform(), 0.25f);
  EXPECT_NEAR(arm->transform().localPosition().y, 1.0f, 1e-5f);
  EXPECT_NEAR(math::Angle(arm->transform().localRotation(), math::Euler(0, 22.5f, 0)), 0, 0.01f);
  clip->Sample(enemy->transform(), 5);  // past the end the last key holds
  EXPECT_NEAR(arm->transform().localPosition().y, 4.0f, 1e-5f);
}

// One controller holds four mistakes: a trigger that is no parameter, a misspelt next state, a
// Bool used as a trigger and an unknown default state. Each must be listed with the path of its
// field, so the check may not stop at the first.
TEST_F(AnimationTest, ControllerReportsWhatItsStatesNameWrongly) {
  auto c = std::make_shared<AnimatorController>();
  c->parameters = {{"Run", AnimatorParameterType::Bool, false}};
  AnimatorState melee = State("Melee", Clip(1, false), "Melee");
  melee.next = "Idel";
  c->states = {melee, State("Walk", Clip(1, true), "Run")};
  c->defaultState = "Idle";
  c->OnEnable();
  std::string all;
  for (const std::string& p : c->problems()) all += p + "\n";
  EXPECT_NE(all.find("states[0].trigger: no parameter \"Melee\""), std::string::npos) << all;
  EXPECT_NE(all.find("states[0].next: no state \"Idel\""), std::string::npos) << all;
  EXPECT_NE(all.find("states[1].trigger: \"Run\" is a Bool, not a Trigger"), std::string::npos) << all;
  EXPECT_NE(all.find("defaultState: no state \"Idle\""), std::string::npos) << all;
}

TEST_F(AnimationTest, LegacyClipPlaysAtItsOwnSpeed) {
  struct Case {
    float speed;
    bool playingAfterHalfASecond;
  };
  // 31 frames are 0.517 s. At speed 2 that is 1.033 s of clip time, past the 1 s length, so the
  // clip has stopped; at speed 1 it is 0.517 s and at 0.5 it is 0.258 s, so those still play.
  for (Case test : {Case{1, true}, Case{2, false}, Case{2.1f, false}, Case{0.5f, true}}) {
    GameObject* gun = world.CreateObject("Shotgun");
    auto* animation = gun->AddComponent<LegacyAnimation>();
    animation->clips.push_back({"ShotgunFire", AssetRef<AnimationClip>(Clip(1, false)), 1});
    ASSERT_TRUE(animation->SetSpeed("ShotgunFire", test.speed));
    EXPECT_EQ(animation->state("ShotgunFire")->speed, test.speed);
    // A name that is not among the clips is refused with false.
    EXPECT_FALSE(animation->SetSpeed("Reload", 1));
    ASSERT_TRUE(animation->Play("ShotgunFire"));
    Run(31);  // just over half a second
    EXPECT_EQ(animation->isPlaying(), test.playingAfterHalfASecond) << "speed " << test.speed;
    if (test.playingAfterHalfASecond) {
      EXPECT_NEAR(animation->state("ShotgunFire")->time, 31 / 60.0f * test.speed, 1e-3f);
    }
    // The gun is destroyed after each case, so the next one starts with a new component and not
    // one that has already played.
    world.Destroy(*gun);
  }
}

}  // namespace
}  // namespace engine::testing

#include "engine/animation/animation_types.h"
#include "engine/content/content_library.h"
#include "engine/core/type_registry.h"
#include "engine/render_data/material.h"
#include "engine/render_data/render_data_types.h"

namespace engine::testing {
namespace {

// Loads the shipped animation assets and plays the imp controller on a bare object. The types are
// registered before the library is opened, and one error list is shared by the calls, so a failed
// load prints what was collected up to then.
TEST(AnimationContent, ShippedControllersLoadCleanAndPlay) {
  RegisterAnimationTypes(TypeRegistry::Global());
  RegisterRenderDataTypes(TypeRegistry::Global());
  std::vector<ContentError> errors;
  std::unique_ptr<ContentLibrary> library = ContentLibrary::Open(UC_CONTENT_DIR, errors);
  ASSERT_TRUE(library);
  std::shared_ptr<AnimatorController> imp = library->GetAsset<AnimatorController>("imp", errors);
  std::shared_ptr<AnimatorController> chamber = library->GetAsset<AnimatorController>("resurrection_chamber", errors);
  std::shared_ptr<AnimationClip> shotgun = library->GetAsset<AnimationClip>("shotgun_fire", errors);
  for (const char* name : {"door", "stone", "lava"}) EXPECT_TRUE(library->GetAsset<Material>(name, errors)) << name;
  std::string all;
  for (const ContentError& e : errors) all += e.ToString() + "\n";
  ASSERT_TRUE(imp && chamber && shotgun) << all;
  EXPECT_TRUE(errors.empty()) << all;
  EXPECT_TRUE(imp->problems().empty());
  EXPECT_TRUE(chamber->problems().empty());

  // Every parameter the enemies' states drive is there, with its kind.
  for (auto [name, type] : {std::pair{"Run", AnimatorParameterType::Bool}, {"Charge", AnimatorParameterType::Bool},
                            {"Melee", AnimatorParameterType::Trigger}, {"RangeAttack", AnimatorParameterType::Trigger},
                            {"Leap", AnimatorParameterType::Trigger}, {"StompAttack", AnimatorParameterType::Trigger},
                            {"Hit", AnimatorParameterType::Trigger}, {"Die", AnimatorParameterType::Trigger}}) {
    int p = imp->FindParameter(name);
    // FindParameter gives an index that is negative when the name is missing, so the test must
    // stop here before the cast turns it into a huge one.
    ASSERT_GE(p, 0) << name;
    EXPECT_EQ(imp->parameters[static_cast<size_t>(p)].type, type) << name;
  }

  WorldOptions options;
  options.seed = 1;
  World world(std::move(options));
  GameObject* enemy = world.CreateObject("Imp");
  // Nests Arm under Body under Imp, so that the clips have parts to pose; the last check reads
  // Body's height from the death pose.
  world.CreateObject("Arm", &world.CreateObject("Body", &enemy->transform())->transform());
  auto* hooks = enemy->AddComponent<Hooks>();
  auto* animator = enemy->AddComponent<Animator>();
  animator->controller = AssetRef<AnimatorController>(imp);
  // Off and on again, as in AddAnimator, so that the animator starts with its controller set.
  animator->SetEnabled(false);
  animator->SetEnabled(true);
  animator->SetTrigger("Melee");
  for (int i = 0; i < 60; ++i) world.RunFrame(kFrame60);
  EXPECT_EQ(hooks->Count("DoMeleeAttack"), 1);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  animator->SetTrigger("Die");
  for (int i = 0; i < 120; ++i) world.RunFrame(kFrame60);
  EXPECT_EQ(animator->currentStateName(), "Die");  // a death holds its last pose
  EXPECT_NEAR(enemy->transform().Find("Body")->localPosition().y, -0.4f, 1e-4f);
}

}  // namespace
}  // namespace engine::testing
