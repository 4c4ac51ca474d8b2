/*
 * Builds a two-panel door in a simulated room and steps it frame by frame, checking how it answers
 * combat and whom it teleports. The door starts open, draws its panels together once the room
 * manager's combat flag is on, and parts them again after the flag goes off. Tests change the flag
 * between frames and the door acts on it when the next frame runs, so the checks follow a Frames
 * call. The doors stand unturned at the origin, which makes the panels' world x equal their local
 * x.
 */
#include <gtest/gtest.h>

#include "game/dungeon/sliding_door.h"
#include "game/room_fixture.h"

namespace {

using namespace roomtest;
using game::DoorStates;
using game::SlidingDoor;

// A door at `at`, facing +z: panel 1 on the right half slides right, panel 2 left, 1.5 m each
// at 2 m/s.
struct Door {
  // Speed, travel and panels are all assigned between BeginBuild and EndBuild, before Wake, so the
  // component wakes fully set up. The panels are placed shut, at 0.75 m either side of the middle.
  Door(RoomWorld& w, Vector3 at = {0, 0, 0}) {
    object = w.world.CreateObject("Door");
    object->transform().SetPosition(at);
    w.world.BeginBuild();
    door = object->AddComponent<SlidingDoor>();
    door->speed = 2;
    door->unitsToMove = 1.5f;
    GameObject* p1 = w.world.CreateObject("Panel1", &object->transform());
    p1->transform().SetLocalPosition({0.75f, 1.5f, 0});
    GameObject* p2 = w.world.CreateObject("Panel2", &object->transform());
    p2->transform().SetLocalPosition({-0.75f, 1.5f, 0});
    door->door1 = &p1->transform();
    door->door2 = &p2->transform();
    w.world.EndBuild();
    w.world.Wake(*object);
  }
  float x1() const { return door->door1->position().x; }
  float x2() const { return door->door2->position().x; }
  GameObject* object;
  SlidingDoor* door;
};

TEST(SlidingDoor, StartsOpenAndClosesAtItsSpeedWithoutATimeLimit) {
  RoomWorld w;
  Door d(w);
  w.Frames(1);
  EXPECT_EQ(d.door->currentState, DoorStates::Open) << "every door starts open";
  // Shut at 0.75 plus 1.5 of travel gives 2.25.
  EXPECT_FLOAT_EQ(d.x1(), 2.25f);
  EXPECT_FLOAT_EQ(d.x2(), -2.25f);
  EXPECT_FLOAT_EQ(d.door->timeToClose, 1.5f) << "panel 1's travel";

  w.manager->SetInCombat(true);
  w.Frames(1);
  EXPECT_EQ(d.door->currentState, DoorStates::Closing);
  EXPECT_NEAR(d.x1(), 2.25f - 2.0f / 60, 1e-4f) << "the closing step runs in the frame combat begins";
  w.Frames(30);
  EXPECT_NEAR(d.x1(), 2.25f - 31 * 2.0f / 60, 1e-3f);
  // Another 120 frames would cover 4 m, far more than the 0.47 m left, so only a clamp can hold
  // the panels at rest.
  w.Frames(120);
  EXPECT_FLOAT_EQ(d.x1(), 0.75f) << "the panels rest where they close, never past it";
  EXPECT_FLOAT_EQ(d.x2(), -0.75f);
  EXPECT_EQ(d.door->currentState, DoorStates::Closing) << "a door with panel travel stays closing until combat ends";
}

TEST(SlidingDoor, AHalfWayDoorOpensInTheTimeItsRemainingTravelTakes) {
  RoomWorld w;
  Door d(w);
  w.Frames(1);
  w.manager->SetInCombat(true);
  w.Frames(30);  // panel 1 has come 1 m of its 1.5
  ASSERT_NEAR(d.x1(), 1.25f, 1e-3f);
  // Panel 2 is further from open than panel 1: it still goes at the same speed and is snapped.
  d.door->door2->SetPosition({-0.75f, 1.5f, 0});
  w.manager->SetInCombat(false);
  int frames = 0;
  float panel2BeforeSnap = 0;
  // The cap of 200 frames turns a door that never opens into a failed check instead of an endless
  // loop.
  while (d.door->currentState != DoorStates::Open && frames < 200) {
    panel2BeforeSnap = d.x2();
    w.Frames(1);
    ++frames;
  }
  EXPECT_NEAR(d.door->timeToOpen, 0.5f, 1e-3f) << "1 m left at 2 m/s";
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 32) << "not the 45 frames of a full opening";
  EXPECT_FLOAT_EQ(d.x1(), 2.25f);
  EXPECT_FLOAT_EQ(d.x2(), -2.25f) << "panel 2 is put at its open place when panel 1's time is up";
  // In half a second panel 2 goes 1 m, from -0.75 to about -1.75, which is 0.5 m short of open.
  EXPECT_GT(panel2BeforeSnap, -2.25f + 0.4f) << "panel 2 was still well short when the snap came";
}

TEST(SlidingDoor, CombatBeginningAndEndingInOneFrameIsNotSeen) {
  RoomWorld w;
  Door d(w);
  w.Frames(1);
  // Both changes fall between two frames, so the flag is off again by the time the door next
  // looks.
  w.manager->SetInCombat(true);
  w.manager->SetInCombat(false);
  w.Frames(5);
  EXPECT_EQ(d.door->currentState, DoorStates::Open);
  EXPECT_FALSE(d.door->previousCombatState);
  EXPECT_FLOAT_EQ(d.x1(), 2.25f);
}

TEST(SlidingDoor, ADoorWithoutPanelTravelIsClosedAtOnce) {
  RoomWorld w;
  Door d(w);
  // Changed after the door woke but before its first frame, which is still early enough to count.
  d.door->unitsToMove = 0;
  w.Frames(1);
  w.manager->SetInCombat(true);
  w.Frames(1);
  EXPECT_EQ(d.door->currentState, DoorStates::Closed);
  EXPECT_FLOAT_EQ(d.door->timer, 0);
  w.manager->SetInCombat(false);
  w.Frames(2);
  EXPECT_EQ(d.door->currentState, DoorStates::Open);
}

TEST(SlidingDoor, OnlyThePlayerIsSentToThePartnersArrivalFacingItsWay) {
  RoomWorld w;
  fwtest::PlayerParts player = w.AddPlayer({0, 0, -6});
  Door d(w, {0, 0, 0});
  d.object->AddComponent<BoxCollider>()->isTrigger = true;
  d.object->GetComponent<BoxCollider>()->center = {0, 1.5f, 0};
  // Covers the doorway from the floor to 3 m up and half a metre to either side, so the player at
  // z -6 starts well outside.
  d.object->GetComponent<BoxCollider>()->size = {3, 3, 1};
  GameObject* arrival = w.world.CreateObject("PartnerArrival");
  arrival->transform().SetPosition({30, 1.02f, 12});
  arrival->transform().SetEulerAngles({20, 90, 0});
  d.door->teleportDestination = &arrival->transform();
  w.Frames(2);

  // Made 4 m aside, clear of the trigger, and then moved in, so that it really enters.
  GameObject* crate = w.AddBody("Crate", {4, 1.5f, 0});
  crate->transform().SetPosition({0, 1.5f, 0});
  w.Frames(3);
  EXPECT_FALSE(w.spawnEffect->activeSelf()) << "a body that is not the player passes with no effect";
  EXPECT_NEAR(player.player->position().z, -6, 1e-3f);

  player.player->SetPosition({0, 1.02f, 0});
  w.Frames(2);
  EXPECT_NEAR(math::Distance(player.player->position(), {30, 1.02f, 12}), 0, 0.05f);
  EXPECT_NEAR(player.player->rotation().x, 20, 1e-3f) << "pitch";
  EXPECT_NEAR(player.player->rotation().y, 90, 1e-3f) << "yaw";
  EXPECT_TRUE(w.spawnEffect->activeSelf()) << "the room-transition flash";
}

}  // namespace
