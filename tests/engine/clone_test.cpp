/*
 * Checks how World::Instantiate copies an object with its children and components. A reference to
 * something inside the copied hierarchy must point to its counterpart in the copy, while a
 * reference to anything else keeps its target. The test components declare their data through
 * Fields, including references nested in a list and in a separately allocated block. Originals are
 * either templates that belong to no world or live objects, and they must come out unchanged.
 */
#include <gtest/gtest.h>

#include "engine/core/clone.h"
#include "scene_fixture.h"

namespace engine::testing {
namespace {

// A list element with its own Fields, so that references one level below the component are covered
// as well.
struct Spot {
  static constexpr const char* kTypeName = "Spot";
  Ref<Transform> point;
  int weight = 0;
  void Fields(FieldVisitor& v) {
    v("point", point);
    v("weight", weight);
  }
};

class Aimer : public Behaviour {
  UC_COMPONENT(Aimer, Behaviour)

public:
  Ref<Transform> hand;          // inside the hierarchy
  Ref<GameObject> target;       // outside it
  Ref<Aimer> partner;           // a component inside
  std::vector<Spot> spots;
  float speed = 1;
  float timer = 0;

  void Fields(FieldVisitor& v) override {
    // The base class goes first, so that whatever Behaviour declares is visited along with the
    // fields added here.
    Behaviour::Fields(v);
    v("hand", hand);
    v("target", target);
    v("partner", partner);
    v("spots", spots);
    v("speed", speed);
    // Declared through State instead of the plain call, yet a clone has to receive its value too.
    v.State("timer", timer);
  }
};

// Declares fields that live outside the component itself, in a block of settings it holds.
class Tuned : public Behaviour {
  UC_COMPONENT(Tuned, Behaviour)

public:
  struct Settings {
    float speed = 1;
    Ref<Transform> aim;
  };
  // Each instance allocates its own block, so these fields have no fixed offset from the
  // component. They can be reached only by visiting the instance in question, and the pointer must
  // not be null when that happens.
  std::unique_ptr<Settings> settings = std::make_unique<Settings>();

  void Fields(FieldVisitor& v) override {
    Behaviour::Fields(v);
    v("speed", settings->speed);
    v("aim", settings->aim);
  }
};

// A template as the content library keeps it: objects that belong to no world.
struct Template {
  std::vector<std::unique_ptr<GameObject>> objects;
  // A null parent makes a root. The returned pointer stays valid while more objects are added,
  // because the vector moves only the owning pointers and not the objects.
  GameObject* Make(const std::string& name, GameObject* parent) {
    objects.push_back(std::make_unique<GameObject>(nullptr, name));
    if (parent) objects.back()->transform().SetParent(&parent->transform(), false);
    return objects.back().get();
  }
};

TEST(CloneTest, InsideReferencesFollowTheCloneOutsideOnesStay) {
  World world;
  GameObject* player = world.CreateObject("Player");

  Template imp;
  GameObject* root = imp.Make("Imp", nullptr);
  GameObject* hand = imp.Make("Hand", root);
  hand->transform().SetLocalPosition({0, 1, 0.5f});
  GameObject* hidden = imp.Make("Spare", root);
  // One inactive child and, further down, one disabled component check that both flags are carried
  // over rather than reset to their defaults.
  hidden->SetActive(false);
  auto* aimer = root->AddComponent<Aimer>();
  auto* handAimer = hand->AddComponent<Aimer>();
  aimer->hand = &hand->transform();
  aimer->target = player;
  aimer->partner = handAimer;
  // One entry points inside the hierarchy and one outside, so the choice has to be made for each
  // element and not once for the list.
  aimer->spots = {{&hand->transform(), 3}, {&player->transform(), 4}};
  aimer->speed = 7;
  aimer->timer = 2.5f;
  handAimer->SetEnabled(false);

  // The position moves only the root. The hand keeps its local offset of (0, 1, 0.5) and should
  // end up at x = 5 and y = 1.
  GameObject* copy = world.Instantiate(*root, Vector3(5, 0, 0), Quaternion(1, 0, 0, 0));
  ASSERT_NE(copy, root);
  EXPECT_EQ(copy->name(), "Imp");
  // The copy belongs to a world, so it must not inherit the template status of its original.
  EXPECT_FALSE(copy->isTemplate());
  auto* copied = copy->GetComponent<Aimer>();
  Transform* copiedHand = copy->transform().Find("Hand");
  ASSERT_NE(copiedHand, nullptr);
  EXPECT_EQ(copied->hand.get(), copiedHand);
  EXPECT_EQ(copied->partner.get(), copiedHand->gameObject().GetComponent<Aimer>());
  EXPECT_EQ(copied->target.get(), player);
  ASSERT_EQ(copied->spots.size(), 2u);
  EXPECT_EQ(copied->spots[0].point.get(), copiedHand);
  EXPECT_EQ(copied->spots[1].point.get(), &player->transform());
  EXPECT_EQ(copied->spots[1].weight, 4);
  EXPECT_EQ(copied->speed, 7);
  EXPECT_EQ(copied->timer, 2.5f);
  EXPECT_FALSE(copiedHand->gameObject().GetComponent<Aimer>()->enabled());
  EXPECT_FALSE(copy->transform().Find("Spare")->gameObject().activeSelf());
  EXPECT_TRUE(copied->awoken()) << "a clone wakes before Instantiate returns";
  EXPECT_NEAR(copiedHand->position().x, 5.0f, 1e-5f);
  EXPECT_NEAR(copiedHand->position().y, 1.0f, 1e-5f);
  // The template itself is untouched.
  EXPECT_EQ(aimer->hand.get(), &hand->transform());
}

TEST(CloneTest, CloningALiveObjectCopiesItsCurrentFields) {
  World world;
  GameObject* original = world.CreateObject("Bolt");
  auto* aimer = original->AddComponent<Aimer>();
  aimer->hand = &original->transform();
  aimer->speed = 3;
  GameObject* copy = world.Instantiate(*original);
  EXPECT_EQ(copy->GetComponent<Aimer>()->hand.get(), &copy->transform()) << "a reference to the root itself follows too";
  EXPECT_EQ(copy->GetComponent<Aimer>()->speed, 3);
  // The name is copied as well, so two objects could answer to it and the lookup has to return the
  // older one.
  EXPECT_EQ(world.Find("Bolt"), original);
}

TEST(CloneTest, EachCloneCopiesTheOriginalAsItIsThenWhereverItsFieldsLive) {
  World world;
  Template bat;
  GameObject* root = bat.Make("Bat", nullptr);
  GameObject* wing = bat.Make("Wing", root);
  auto* aimer = root->AddComponent<Aimer>();
  auto* tuned = root->AddComponent<Tuned>();
  aimer->spots = {{&wing->transform(), 1}};
  tuned->settings->aim = &wing->transform();

  // The original changes before every clone, so nothing remembered from an earlier round may be
  // reused. The list also grows to 2, 3 and then 4 entries, which can move its storage and leave
  // old element addresses stale.
  for (int round = 1; round <= 3; ++round) {
    aimer->speed = static_cast<float>(round);
    aimer->spots.push_back({&root->transform(), 10 * round});
    // Halves are exact in a float (0.5, 1 and 1.5), so the copied value can be compared with ==.
    tuned->settings->speed = static_cast<float>(round) / 2;
    GameObject* copy = world.Instantiate(*root);
    auto* copiedAimer = copy->GetComponent<Aimer>();
    auto* copiedTuned = copy->GetComponent<Tuned>();
    Transform* copiedWing = copy->transform().Find("Wing");
    SCOPED_TRACE(round);
    EXPECT_EQ(copiedAimer->speed, static_cast<float>(round));
    ASSERT_EQ(copiedAimer->spots.size(), aimer->spots.size());
    EXPECT_EQ(copiedAimer->spots.front().point.get(), copiedWing);
    EXPECT_EQ(copiedAimer->spots.back().point.get(), &copy->transform());
    EXPECT_EQ(copiedAimer->spots.back().weight, 10 * round);
    // Sharing the block would pass the value checks below but let a change in the clone reach the
    // template.
    EXPECT_NE(copiedTuned->settings.get(), tuned->settings.get());
    EXPECT_EQ(copiedTuned->settings->speed, static_cast<float>(round) / 2);
    EXPECT_EQ(copiedTuned->settings->aim.get(), copiedWing);
    EXPECT_EQ(tuned->settings->aim.get(), &wing->transform()) << "the template keeps its own";
  }
}

}  // namespace
}  // namespace engine::testing
