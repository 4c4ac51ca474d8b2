/*
 * Checks that a clone reused from a template's pool cannot be told from a newly built one. A test
 * warms the pool with WarmClones, takes a clone with Instantiate, changes it, destroys it and runs
 * a frame; readyClones then tells whether it went back. The next Instantiate is compared with a
 * new clone through the list of texts that HierarchyFields makes of a hierarchy. The frame after
 * Destroy matters: the tests expect a clone back in the pool only once it has run. The Recorder
 * log is shared by the whole process, so the fixture empties it before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scene_fixture.h"
#include "support/hierarchy_fields.h"

namespace engine::testing {
namespace {

// Holds a reference of its own, so copying has to redirect references inside list items and not
// just a component's direct fields.
struct Stop {
  static constexpr const char* kTypeName = "Stop";
  Ref<Transform> point;
  int wait = 0;
  void Fields(FieldVisitor& v) {
    v("point", point);
    v("wait", wait);
  }
};

// A walker with what a clone must bring back exactly: references inside and outside its
// hierarchy, a list of records, a state field its life changes, and undeclared state of its own.
class Walker : public Behaviour {
  UC_COMPONENT(Walker, Behaviour)

public:
  Ref<Transform> hand;
  Ref<GameObject> target;
  std::vector<Stop> stops;
  float speed = 1;
  float walked = 0;
  // At 46 characters the text does not fit the inline buffer of the common standard libraries, so
  // the string owns heap memory that a reset has to deal with.
  std::string label = "a walker with a label longer than a short text";
  // Not declared: only making the component anew puts these back.
  int awakes = 0;
  std::vector<int> trail;

  void Fields(FieldVisitor& v) override {
    Behaviour::Fields(v);
    v("hand", hand);
    v("target", target);
    v("stops", stops);
    v("speed", speed);
    v.State("walked", walked);
    v("label", label);
  }
  // A component kept from an earlier life would read 2 here after reuse, where a new one reads 1.
  void Awake() override { ++awakes; }
  // With the speed of 2 set by ImpTemplate, two frames leave walked at 4 and trail as {2, 4}.
  void Update() override {
    walked += speed;
    trail.push_back(static_cast<int>(walked));
  }
};

// A template as the content library keeps it: objects that belong to no world.
struct Template {
  std::vector<std::unique_ptr<GameObject>> objects;
  // The object has no world and is owned by this list. The returned pointer stays valid when the
  // vector grows, since only the unique_ptrs move and not the objects.
  GameObject* Make(const std::string& name, GameObject* parent) {
    objects.push_back(std::make_unique<GameObject>(nullptr, name));
    if (parent) objects.back()->transform().SetParent(&parent->transform(), false);
    return objects.back().get();
  }
};

// "Imp": a walker with a hand, a hidden spare part and a recorder; its stops lie inside it.
struct ImpTemplate {
  Template parts;
  GameObject* root;
  explicit ImpTemplate(GameObject* target) {
    root = parts.Make("Imp", nullptr);
    root->SetTag("Enemy");
    root->SetLayer(9);
    // The children are made in the order Hand, Spare; the tests rely on it and reach them as
    // GetChild(0) and GetChild(1).
    GameObject* hand = parts.Make("Hand", root);
    hand->transform().SetLocalPosition({0, 1, 0.5f});
    parts.Make("Spare", root)->SetActive(false);
    auto* walker = root->AddComponent<Walker>();
    walker->hand = &hand->transform();
    // The target lies outside the template, unlike hand and stops, so it must stay as it is in a
    // clone and not be redirected.
    walker->target = target;
    walker->speed = 2;
    walker->stops = {{&hand->transform(), 3}, {&root->transform(), 5}};
    root->AddComponent<Recorder>();
  }
};

class ClonePoolTest : public ::testing::Test {
protected:
  void SetUp() override { Recorder::Log().clear(); }
  // The order of these members matters, as they are initialized from top to bottom: player needs
  // the world, and imp needs player as its target. Destruction runs the other way, so the template
  // goes before the world.
  World world;
  GameObject* player = world.CreateObject("Player");
  ImpTemplate imp{player};
};

// Compares two hierarchies text by text. The size check is an ASSERT because the loop would
// otherwise index past the end of b; it leaves only this helper, and the calling test goes on.
void ExpectSameFields(GameObject& reused, GameObject& fresh, const char* when) {
  const std::vector<std::string> a = testing_support::HierarchyFields::Of(reused);
  const std::vector<std::string> b = testing_support::HierarchyFields::Of(fresh);
  ASSERT_EQ(a.size(), b.size()) << when;
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << when << ": the reused clone differs from a new one";
}

TEST_F(ClonePoolTest, ADestroyedCloneComesBackExactlyAsANewCloneWouldBe) {
  world.WarmClones(*imp.root, 1);
  ASSERT_EQ(world.readyClones(*imp.root), 1u);
  GameObject* first = world.Instantiate(*imp.root, {4, 0, 4}, math::kIdentity);
  EXPECT_EQ(world.readyClones(*imp.root), 0u) << "the clone came from the pool";
  // A life that changes everything a clone has: fields, flags, places, undeclared state.
  world.RunFrame(kFrame60);
  world.RunFrame(kFrame60);
  auto* walker = first->GetComponent<Walker>();
  walker->speed = 7;
  walker->label = "changed";
  walker->stops.push_back({&player->transform(), 1});
  walker->target = nullptr;
  first->SetTag("Corpse");
  first->SetLayer(3);
  first->transform().GetChild(0)->SetLocalPosition({5, 5, 5});
  first->transform().GetChild(0)->gameObject().SetActive(false);
  first->transform().GetChild(1)->gameObject().SetActive(true);
  first->GetComponent<Recorder>()->SetEnabled(false);
  // Taken while the clone is alive. They must read as none after the Destroy, even though the pool
  // keeps the very object they were made from.
  const Ref<GameObject> oldObject(first);
  const Ref<Walker> oldWalker(walker);
  const Ref<Transform> oldHand(&first->transform().GetChild(0)->gameObject().transform());

  world.Destroy(*first);
  world.RunFrame(kFrame60);
  EXPECT_EQ(world.readyClones(*imp.root), 1u) << "a destroyed clone goes back to its template's pool";
  EXPECT_FALSE(oldObject) << "references to the destroyed clone read as none";
  EXPECT_FALSE(oldWalker) << "references to its components read as none";
  EXPECT_FALSE(oldHand) << "references to its parts read as none";

  GameObject* reused = world.Instantiate(*imp.root, {1, 2, 3}, math::kIdentity);
  ASSERT_EQ(reused, first) << "the next clone is the one that went back";
  EXPECT_FALSE(oldObject) << "an old reference does not reach the clone's new life";
  auto* reusedWalker = reused->GetComponent<Walker>();
  EXPECT_EQ(reusedWalker->awakes, 1) << "undeclared state is that of a new component";
  EXPECT_TRUE(reusedWalker->trail.empty());
  // The pool held one clone and reused has taken it, so this one has to be built anew and can
  // serve as the model.
  GameObject* fresh = world.Instantiate(*imp.root, {1, 2, 3}, math::kIdentity);
  ASSERT_NE(fresh, reused);
  ExpectSameFields(*reused, *fresh, "just cloned");
  EXPECT_EQ(reusedWalker->hand.get(), &reused->transform().GetChild(0)->gameObject().transform())
      << "references inside point into the reused clone itself";

  // Both clones live through the same two frames, which brings out leftovers that show only once
  // the components update.
  world.RunFrame(kFrame60);
  world.RunFrame(kFrame60);
  ExpectSameFields(*reused, *fresh, "two frames later");
  EXPECT_EQ(reusedWalker->trail, fresh->GetComponent<Walker>()->trail);
}

TEST_F(ClonePoolTest, AReusedCloneLivesTheLifecycleOfANewOne) {
  world.WarmClones(*imp.root, 1);
  EXPECT_TRUE(Recorder::Log().empty()) << "a clone made ready is not woken";
  // Clears the log first, so each result covers one whole life. The lambda returns by value, so
  // the second life does not overwrite the list kept from the first.
  const auto life = [&] {
    Recorder::Log().clear();
    GameObject* clone = world.Instantiate(*imp.root);
    world.RunFrame(kFrame60);
    world.Destroy(*clone);
    world.RunFrame(kFrame60);
    return Recorder::Log();
  };
  const std::vector<std::string> firstLife = life();
  const std::vector<std::string> secondLife = life();
  EXPECT_EQ(firstLife, (std::vector<std::string>{"Imp.Awake", "Imp.OnEnable", "Imp.Start", "Imp.Update",
                                                 "Imp.OnDisable", "Imp.OnDestroy"}));
  EXPECT_EQ(secondLife, firstLife);
  EXPECT_EQ(world.readyClones(*imp.root), 1u);
}

TEST_F(ClonePoolTest, MakingClonesReadyLeavesTheSceneAsItWas) {
  const size_t objects = world.objectCount();
  world.WarmClones(*imp.root, 3);
  world.WarmClones(*imp.root, 2);  // already has three
  // WarmClones takes the number to have ready, not a number to add: 3 and then 2 leaves 3, not 5.
  EXPECT_EQ(world.readyClones(*imp.root), 3u);
  EXPECT_EQ(world.objectCount(), objects) << "ready clones are not in the world";
  EXPECT_EQ(world.Find("Imp"), nullptr);
  world.RunFrame(kFrame60);
  EXPECT_TRUE(Recorder::Log().empty());
  GameObject* live = world.Instantiate(*imp.root);
  EXPECT_EQ(world.Find("Imp"), live);
  EXPECT_EQ(world.activeScene().roots.back(), live);
}

TEST_F(ClonePoolTest, ACloneThatChangedShapeIsFreedAndTheNextIsWhole) {
  struct Change {
    const char* what;
    std::function<void(World&, GameObject&)> apply;
  };
  const std::vector<Change> changes = {
      {"a component added", [](World&, GameObject& clone) { clone.AddComponent<Recorder>(); }},
      {"a component removed", [](World& w, GameObject& clone) { w.Destroy(*clone.GetComponent<Walker>()); }},
      {"a part removed", [](World& w, GameObject& clone) { w.Destroy(clone.transform().GetChild(1)->gameObject()); }},
      {"a part added", [](World& w, GameObject& clone) { w.CreateObject("Arrow", &clone.transform()); }},
      {"a part taken away", [](World&, GameObject& clone) { clone.transform().GetChild(0)->SetParent(nullptr); }},
  };
  // Each change gets its own world and template, so the pool and leftovers of one case cannot
  // affect the next.
  for (const Change& change : changes) {
    World w;
    GameObject* target = w.CreateObject("Player");
    ImpTemplate original(target);
    w.WarmClones(*original.root, 1);
    GameObject* clone = w.Instantiate(*original.root);
    change.apply(w, *clone);
    w.RunFrame(kFrame60);
    w.Destroy(*clone);
    w.RunFrame(kFrame60);
    // The one warmed clone was taken out above, so 0 means that the changed clone did not return.
    EXPECT_EQ(w.readyClones(*original.root), 0u) << change.what << ": not the template's shape, so freed";
    // With the pool empty both are built from the template, which shows that the change to the
    // clone did not reach it.
    GameObject* next = w.Instantiate(*original.root);
    GameObject* fresh = w.Instantiate(*original.root);
    ExpectSameFields(*next, *fresh, change.what);
  }
}

TEST_F(ClonePoolTest, ALiveOriginalThatChangedShapeGetsANewCopy) {
  GameObject* flash = world.CreateObject("Flash");
  flash->AddComponent<Walker>()->speed = 4;
  world.WarmClones(*flash, 1);
  // The clone made ready has only a Walker. From here on the original has a Recorder too, so that
  // clone no longer matches and the copy has to come from the original as it is now.
  flash->AddComponent<Recorder>();
  flash->GetComponent<Walker>()->speed = 6;
  GameObject* copy = world.Instantiate(*flash);
  ASSERT_NE(copy->GetComponent<Recorder>(), nullptr) << "the copy has the original's parts as they are now";
  EXPECT_EQ(copy->GetComponent<Walker>()->speed, 6);
  EXPECT_EQ(world.readyClones(*flash), 0u);
}

TEST_F(ClonePoolTest, AReusedCloneStandsWhereANewOneWouldAndEveryPartOfItHasMoved) {
  GameObject* parent = world.CreateObject("Gate");
  // The parent is moved, turned and scaled by 2, so that mixing up local and world space would
  // show in the compared positions.
  parent->transform().SetPositionAndRotation({10, 0, -4}, math::Euler({0, 30, 0}));
  parent->transform().SetLocalScale({2, 2, 2});
  const Vector3 at{-3, 1, 6};
  const Quaternion facing = math::Euler({0, -45, 0});
  // Placed by Instantiate, or left where the template's own pose puts it under the parent.
  for (const bool posed : {true, false}) {
    // Both passes use the same template, so its pool is dropped and warmed again to start each
    // with one ready clone.
    world.ForgetClones(*imp.root);
    world.WarmClones(*imp.root, 1);
    auto clone = [&] {
      return posed ? world.Instantiate(*imp.root, at, facing, &parent->transform())
                   : world.Instantiate(*imp.root, &parent->transform());
    };
    GameObject* first = clone();
    first->transform().SetLocalPosition({7, 7, 7});
    first->transform().GetChild(0)->SetLocalPosition({5, 5, 5});
    world.Destroy(*first);
    world.RunFrame(kFrame60);
    GameObject* reused = clone();
    ASSERT_EQ(reused, first) << "the clone came back from the pool";
    GameObject* fresh = clone();
    ASSERT_NE(fresh, reused);
    const std::vector<std::pair<Transform*, Transform*>> parts = {
        {&reused->transform(), &fresh->transform()},
        {reused->transform().GetChild(0), fresh->transform().GetChild(0)},
        {reused->transform().GetChild(1), fresh->transform().GetChild(1)},
    };
    for (const auto& [a, b] : parts) {
      const std::string name = a->gameObject().name() + (posed ? " placed" : " unplaced");
      EXPECT_TRUE(a->hasChanged) << name << ": every part of the reused clone is marked moved";
      EXPECT_EQ(a->hasChanged, b->hasChanged) << name;
      EXPECT_LT(math::Distance(a->position(), b->position()), 1e-5f) << name << " stands where the new one does";
      // A quaternion and its negative are the same rotation, so the dot product is compared by its
      // absolute value; for unit quaternions 1 means the same facing.
      EXPECT_GT(std::abs(glm::dot(a->rotation(), b->rotation())), 1 - 1e-6f) << name << " faces as the new one does";
    }
    // The position given to Instantiate is in world space even when a parent is passed, so the
    // parent's offset and scale must not show here.
    if (posed) EXPECT_LT(math::Distance(reused->transform().position(), at), 1e-4f);
    world.Destroy(*reused);
    world.Destroy(*fresh);
    world.RunFrame(kFrame60);
  }
}

TEST_F(ClonePoolTest, ClonesOfATemplateWithoutAPoolAreFreed) {
  // WarmClones is not called first: destroying a clone does not by itself give its template a
  // pool.
  GameObject* clone = world.Instantiate(*imp.root);
  world.Destroy(*clone);
  world.RunFrame(kFrame60);
  EXPECT_EQ(world.readyClones(*imp.root), 0u);
}

}  // namespace
}  // namespace engine::testing
