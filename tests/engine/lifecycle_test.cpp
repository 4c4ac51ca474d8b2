/*
 * Checks the order in which a World calls its behaviours and the moment at which creation,
 * destruction and scene loads take effect. The order tests drive a world with LoadSceneNow or
 * RunFrame and compare the log that all Recorder components share with an exact list of
 * "object.callback" lines. Small behaviours act from inside callbacks, where timing matters: one
 * creates an object, one destroys another object, one destroys its own. Since the log is shared,
 * it is emptied before each test and again between phases.
 */
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace engine::testing {
namespace {

using Log = std::vector<std::string>;

// Creates one object from inside Update. The flag stops later frames from adding more, so a second
// frame logs only the first Late object.
struct Spawner : Behaviour {
  UC_COMPONENT(Spawner, Behaviour)
public:
  bool spawned = false;
  void Update() override {
    if (spawned) return;
    spawned = true;
    world()->CreateObject("Late")->AddComponent<Recorder>();
  }
};

// Destroys its victim in Update and notes in the same call whether the reference still reads as
// set. In later frames the reference reads none, so the early return leaves the noted result
// alone.
struct Destroyer : Behaviour {
  UC_COMPONENT(Destroyer, Behaviour)
public:
  Ref<GameObject> victim;
  bool stillThereAfterDestroy = false;
  void Update() override {
    if (!victim) return;
    world()->Destroy(*victim);
    stillThereAfterDestroy = static_cast<bool>(victim);
  }
};

struct Door : Behaviour {
  UC_COMPONENT(Door, Behaviour)
public:
  int opened = 0;
  float lastSpeed = 0;
  // Lists both methods under the names that SendMessage looks up; the base class goes first so
  // that its own entries stay included.
  void Fields(FieldVisitor& v) override {
    Behaviour::Fields(v);
    v.Op<&Door::Open>("Open");
    v.Op<&Door::SetSpeed>("SetSpeed");
  }
  void Open() { ++opened; }
  void SetSpeed(float speed) { lastSpeed = speed; }
};

// Destroys its own object as soon as it wakes, as a second copy of a singleton does.
class SelfDestroyer : public Behaviour {
  UC_COMPONENT(SelfDestroyer, Behaviour)
public:
  void Awake() override { world()->Destroy(gameObject()); }
};

class LifecycleTest : public ::testing::Test {
protected:
  // Lines left by an earlier test would break the exact comparisons.
  void SetUp() override { Recorder::Log().clear(); }
  // Worlds get a pointer to this, so it must outlive them; as a fixture member it does, because
  // each World is a local of the test body.
  CodeScenes scenes;
};

TEST_F(LifecycleTest, SceneLoadWakesObjectsThenNotifiesThenStartsBeforeFirstUpdate) {
  scenes.scenes["Hub"] = [](World& w) {
    w.CreateObject("A")->AddComponent<Recorder>();
    GameObject* b = w.CreateObject("B");
    b->AddComponent<Recorder>();
    w.CreateObject("C", &b->transform())->AddComponent<Recorder>();
  };
  WorldOptions options;
  options.scenes = &scenes;
  World world(std::move(options));
  // Added before the load, so its line lands in the same log and shows where the event falls among
  // the wake calls.
  world.sceneLoaded.Add([](const Scene& s) { Recorder::Log().push_back("sceneLoaded " + s.name); });

  ASSERT_TRUE(world.LoadSceneNow("Hub"));
  // Awake and OnEnable run as a pair for one object before the next object wakes. No Start line
  // appears yet: it waits for the first frame.
  EXPECT_EQ(Recorder::Log(), (Log{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable",
                                  "sceneLoaded Hub"}));
  Recorder::Log().clear();
  world.RunFrame(kFrame60);
  EXPECT_EQ(Recorder::Log(), (Log{"A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update"}));
}

TEST_F(LifecycleTest, InactiveAndDisabledParts) {
  World world;
  GameObject* hidden = world.CreateObject("Hidden");
  // Must come before AddComponent: on an active object the recorder would wake at once.
  hidden->SetActive(false);
  hidden->AddComponent<Recorder>();
  GameObject* off = world.CreateObject("Off");
  auto* offRecorder = off->AddComponent<Recorder>();
  offRecorder->SetEnabled(false);
  // A component added to a live object wakes at once; disabling it then calls OnDisable.
  EXPECT_EQ(Recorder::Log(), (Log{"Off.Awake", "Off.OnEnable", "Off.OnDisable"}));

  Recorder::Log().clear();
  world.RunFrame(kFrame60);
  EXPECT_TRUE(Recorder::Log().empty()) << "an inactive object sleeps and a disabled behaviour neither starts nor updates";

  hidden->SetActive(true);
  offRecorder->SetEnabled(true);
  world.RunFrame(kFrame60);
  // Off woke when its component was added, Hidden only at SetActive(true), so Off updates first
  // although Hidden starts first.
  EXPECT_EQ(Recorder::Log(), (Log{"Hidden.Awake", "Hidden.OnEnable", "Off.OnEnable", "Hidden.Start", "Off.Start",
                                  "Off.Update", "Hidden.Update"}))
      << "updates follow the order in which behaviours woke";

  Recorder::Log().clear();
  hidden->SetActive(false);
  hidden->SetActive(true);
  world.RunFrame(kFrame60);
  EXPECT_EQ(Recorder::Log(), (Log{"Hidden.OnDisable", "Hidden.OnEnable", "Off.Update", "Hidden.Update"}))
      << "Awake and Start run once in an object's life";
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  World world;
  world.CreateObject("Spawner")->AddComponent<Spawner>();
  world.RunFrame(kFrame60);
  // Waking happens inside CreateObject and AddComponent; Start and Update wait, even though the
  // frame was still running its updates.
  EXPECT_EQ(Recorder::Log(), (Log{"Late.Awake", "Late.OnEnable"}));
  world.RunFrame(kFrame60);
  EXPECT_EQ(Recorder::Log(), (Log{"Late.Awake", "Late.OnEnable", "Late.Start", "Late.Update"}));
}

TEST_F(LifecycleTest, DestroyedObjectIsRemovedAtEndOfFrameAndItsReferencesReadNone) {
  World world;
  GameObject* victim = world.CreateObject("Victim");
  victim->AddComponent<Recorder>();
  GameObject* child = world.CreateObject("Child", &victim->transform());
  Ref<Recorder> childRecorder = child->AddComponent<Recorder>();
  Ref<Transform> victimTransform = &victim->transform();
  auto* destroyer = world.CreateObject("Destroyer")->AddComponent<Destroyer>();
  destroyer->victim = victim;
  // Drops the wake lines of the setup, so the list below holds this frame only.
  Recorder::Log().clear();

  world.RunFrame(kFrame60);
  EXPECT_TRUE(destroyer->stillThereAfterDestroy) << "destruction waits for the end of the frame";
  EXPECT_FALSE(destroyer->victim);
  EXPECT_FALSE(childRecorder) << "the hierarchy below goes with it";
  EXPECT_FALSE(victimTransform);
  EXPECT_EQ(world.Find("Child"), nullptr);
  // Both objects still get their full frame. At its end OnDisable reaches the whole hierarchy
  // before the first OnDestroy, parent before child each time.
  EXPECT_EQ(Recorder::Log(), (Log{"Victim.Start", "Child.Start", "Victim.Update", "Child.Update", "Victim.OnDisable",
                                  "Child.OnDisable", "Victim.OnDestroy", "Child.OnDestroy"}));
  // What those references hold is not handed on to new objects while they hold it.
  for (int i = 0; i < 600; ++i) world.CreateObject("Filler")->AddComponent<Recorder>();
  // With 600 new recorders made, a reused slot would show up here as a reference that reads as set
  // again.
  EXPECT_FALSE(childRecorder);
  EXPECT_FALSE(victimTransform);
}

TEST_F(LifecycleTest, KeptAliveObjectsSurviveASceneLoadAndOthersAreDestroyed) {
  scenes.scenes["One"] = [](World& w) {
    w.CreateObject("Manager")->AddComponent<Recorder>();
    w.CreateObject("Floor")->AddComponent<Recorder>();
  };
  scenes.scenes["Two"] = [](World& w) { w.CreateObject("Room")->AddComponent<Recorder>(); };
  WorldOptions options;
  options.scenes = &scenes;
  World world(std::move(options));
  ASSERT_TRUE(world.LoadSceneNow("One"));
  Ref<GameObject> manager = world.Find("Manager");
  world.DontDestroyOnLoad(*manager);
  Ref<GameObject> floor = world.Find("Floor");

  ASSERT_TRUE(world.LoadScene("Two"));
  // An unknown name is refused and leaves the pending load of "Two" in place, as the active scene
  // shows below.
  EXPECT_FALSE(world.LoadScene("Nowhere"));
  world.RunFrame(kFrame60);  // the load happens at the end of this frame
  EXPECT_TRUE(manager);
  EXPECT_FALSE(floor);
  EXPECT_NE(world.Find("Room"), nullptr);
  EXPECT_EQ(world.activeScene().name, "Two");
}

TEST_F(LifecycleTest, ASceneLoadRightAfterAnotherForgetsWhatTheFirstQueuedForDestruction) {
  scenes.scenes["Copy"] = [](World& w) {
    // Wakes during the load, so its destruction is already queued when LoadSceneNow returns.
    w.CreateObject("Copy")->AddComponent<SelfDestroyer>();
    w.CreateObject("Part")->AddComponent<Recorder>();
  };
  scenes.scenes["Next"] = [](World& w) { w.CreateObject("Next")->AddComponent<Recorder>(); };
  WorldOptions options;
  options.scenes = &scenes;
  World world(std::move(options));
  ASSERT_TRUE(world.LoadSceneNow("Copy"));
  GameObject* part = world.Find("Part");
  ASSERT_NE(part, nullptr);
  // Queues a single component as well, so both kinds of entry are pending at the next load.
  world.Destroy(*part->GetComponent<Recorder>());
  // No frame ran: the queued object and component are gone with the scene before the queue is read.
  ASSERT_TRUE(world.LoadSceneNow("Next"));
  // Works through whatever is still queued; an entry left from "Copy" would refer to something
  // already gone.
  world.RunFrame(kFrame60);
  EXPECT_EQ(world.Find("Copy"), nullptr);
  EXPECT_NE(world.Find("Next"), nullptr);
}

TEST_F(LifecycleTest, SendMessageCallsOperationsByName) {
  World world;
  GameObject* object = world.CreateObject("Door");
  // Two receivers on one object let the returned count show how many behaviours ran the operation.
  auto* first = object->AddComponent<Door>();
  auto* second = object->AddComponent<Door>();
  second->SetEnabled(false);

  EXPECT_EQ(object->SendMessage("Open"), 2) << "disabled behaviours receive messages too";
  EXPECT_EQ(first->opened, 1);
  EXPECT_EQ(second->opened, 1);
  EXPECT_EQ(object->SendMessage("SetSpeed", OperationArg::Int(3)), 2) << "an int passes for a float";
  EXPECT_EQ(first->lastSpeed, 3.0f);
  // A text argument does not fit a float parameter and "Close" is not listed, so both calls count
  // no receiver.
  EXPECT_EQ(object->SendMessage("SetSpeed", OperationArg::Text("fast")), 0);
  EXPECT_EQ(object->SendMessage("Close"), 0);
}

TEST_F(LifecycleTest, EventSkipsListenersWhoseOwnerIsGone) {
  World world;
  GameObject* listener = world.CreateObject("Listener");
  Event<int> died;
  int calls = 0;
  // The second argument names the owner, whose life bounds that of the listener.
  auto token = died.Add([&](int) { ++calls; }, listener);
  died.Invoke(1);
  world.Destroy(*listener);
  // Destruction lands at the end of a frame, so without this one the listener would still be
  // called.
  world.RunFrame(kFrame60);
  died.Invoke(2);
  EXPECT_EQ(calls, 1);
  // A token may still be removed after its owner has gone, and the list ends up empty.
  died.Remove(token);
  EXPECT_EQ(died.listenerCount(), 0u);
}

}  // namespace
}  // namespace engine::testing
