/*
 * Checks which object a World or GameObject lookup returns when several match, and that inactive
 * objects are passed over. The fixture registers a scene in which Marker ids differ, so a test can
 * tell by number which object it got. Tests load the scene themselves, because one of them must
 * create a kept-alive object first.
 */
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace engine::testing {
namespace {

struct Marker : Behaviour {
  UC_COMPONENT(Marker, Behaviour)
public:
  int id = 0;
};

class LookupTest : public ::testing::Test {
protected:
  // Only registers the builder; nothing is created until LoadSceneNow("Hub"). Ids 2 to 5 rise in
  // hierarchy order, and 1 is left for the object a test adds itself.
  LookupTest() {
    scenes.scenes["Hub"] = [](World& w) {
      GameObject* player = w.CreateObject("Player");
      player->SetTag("Player");
      player->AddComponent<Marker>()->id = 2;
      GameObject* rooms = w.CreateObject("Rooms");
      GameObject* first = w.CreateObject("Room", &rooms->transform());
      GameObject* door = w.CreateObject("Door", &first->transform());
      door->AddComponent<Marker>()->id = 3;
      door->SetTag("Goal");
      GameObject* second = w.CreateObject("Room", &rooms->transform());
      second->AddComponent<Marker>()->id = 4;
      second->SetTag("Goal");
      GameObject* hidden = w.CreateObject("Hidden", &rooms->transform());
      hidden->AddComponent<Marker>()->id = 5;
      w.CreateObject("Lamp", &hidden->transform())->SetTag("Lamp");
      // Lamp stays active itself and is hidden only through this parent.
      hidden->SetActive(false);
    };
    WorldOptions options;
    options.scenes = &scenes;
    world = std::make_unique<World>(std::move(options));
  }
  CodeScenes scenes;
  std::unique_ptr<World> world;
};

TEST_F(LookupTest, KeptAliveObjectsAreFoundBeforeTheSceneCopyOfTheSameName) {
  GameObject* kept = world->CreateObject("Player");
  kept->SetTag("Player");
  kept->AddComponent<Marker>()->id = 1;
  world->DontDestroyOnLoad(*kept);
  ASSERT_TRUE(world->LoadSceneNow("Hub"));

  EXPECT_EQ(world->Find("Player"), kept);
  EXPECT_EQ(world->FindWithTag("Player"), kept);
  std::vector<GameObject*> players;
  world->FindGameObjectsWithTag("Player", players);
  ASSERT_EQ(players.size(), 2u);
  // The kept object leads the list as well, ahead of the scene's Player with id 2.
  EXPECT_EQ(players[0], kept);
  EXPECT_EQ(players[1]->GetComponent<Marker>()->id, 2);
  EXPECT_EQ(world->FindObjectOfType<Marker>()->id, 1);

  kept->SetActive(false);
  EXPECT_EQ(world->Find("Player")->GetComponent<Marker>()->id, 2) << "inactive objects are not found";
  EXPECT_EQ(world->FindWithTag("Player")->GetComponent<Marker>()->id, 2);
}

TEST_F(LookupTest, HierarchyOrderIsDepthFirstParentBeforeChildren) {
  ASSERT_TRUE(world->LoadSceneNow("Hub"));
  EXPECT_EQ(world->Find("Room")->transform().GetChild(0)->name(), "Door") << "the first Room in order";
  EXPECT_EQ(world->Find("Rooms/Room/Door")->GetComponent<Marker>()->id, 3);
  EXPECT_EQ(world->Find("Hidden"), nullptr);
  // Door and the second Room share this tag. Door wins because the first Room's children come
  // before its sibling.
  EXPECT_EQ(world->FindWithTag("Goal")->name(), "Door");
  EXPECT_EQ(world->FindWithTag("Lamp"), nullptr) << "nothing below an inactive object is found";

  GameObject* rooms = world->Find("Rooms");
  EXPECT_EQ(rooms->GetComponentInChildren<Marker>()->id, 3);
  std::vector<Marker*> active, all;
  // Finds ids 3 and 4; passing true below adds id 5 on the inactive Hidden, which makes three.
  rooms->GetComponentsInChildren(active);
  rooms->GetComponentsInChildren(all, true);
  ASSERT_EQ(active.size(), 2u);
  EXPECT_EQ(active[1]->id, 4);
  EXPECT_EQ(all.size(), 3u);
  GameObject* door = world->Find("Door");
  EXPECT_EQ(door->GetComponentInParent<Marker>()->id, 3) << "the object itself first";
}

}  // namespace
}  // namespace engine::testing
