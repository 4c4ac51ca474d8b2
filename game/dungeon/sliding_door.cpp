#include "game/dungeon/sliding_door.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "framework/player/local_player.h"
#include "game/flow/game_manager.h"

namespace game {

void SlidingDoor::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v.State("timer", timer);
  v.State("timeToOpen", timeToOpen);
  v.State("timeToClose", timeToClose);
  v("speed", speed, engine::Range(0.01, 100));
  v.State("playerIsIn", playerIsIn);
  v.State("currentState", currentState);
  v("door1", door1);
  v("door2", door2);
  v("unitsToMove", unitsToMove, engine::Range(0.01, 100));
  v.State("door1InitialPosition", door1InitialPosition);
  v.State("door2InitialPosition", door2InitialPosition);
  v.State("door1EndPosition", door1EndPosition);
  v.State("door2EndPosition", door2EndPosition);
  v("lamp", lamp);
  v.State("previousCombatState", previousCombatState);
  v("doorPosition", doorPosition);
  v("teleportArrival", teleportArrival);
  v.State("teleportDestination", teleportDestination);
  v("BlockingWall", BlockingWall);
}

void SlidingDoor::Start() {
  if (door1) {
    door1InitialPosition = door1->position();
    // The panels open along their own right axes in opposite directions. With unitsToMove at 1.5,
    // panel 1 ends 1.5 units to its right and panel 2 the same distance to its left.
    door1EndPosition = door1->position() + unitsToMove * door1->right();
  }
  if (door2) {
    door2InitialPosition = door2->position();
    door2EndPosition = door2->position() - unitsToMove * door2->right();
  }
  // This stays 0 when there is no panel 1, and ClosingStep then puts the panels in place at once
  // instead of sliding them.
  timeToClose = engine::math::Distance(door1InitialPosition, door1EndPosition);
  // With timeToOpen still 0 the first opening step puts the panels straight at their open places.
  currentState = DoorStates::Opening;
}

void SlidingDoor::Update() {
  GameManager* manager = GameManager::instance();
  const bool inCombat = manager && manager->inCombat();
  // Work is started only on a change of the flag, so a fight that goes on does not restart the
  // move each frame.
  if (previousCombatState != inCombat) {
    timer = 0;
    previousCombatState = inCombat;
    if (inCombat) {
      currentState = DoorStates::Closing;
      ClosingStep();
    } else {
      // A door caught half-way opens in the time its remaining travel takes.
      const engine::Vector3 panel1 = door1 ? door1->position() : door1InitialPosition;
      // At speed 2, a fully closed panel 1 with 1.5 units to go gets 0.75 seconds, and one with 1
      // unit left gets 0.5.
      timeToOpen = engine::math::Distance(panel1, door1EndPosition) / speed;
      currentState = DoorStates::Opening;
      OpeningStep();
    }
    return;
  }
  switch (currentState) {
    case DoorStates::Opening: OpeningStep(); break;
    case DoorStates::Closing: ClosingStep(); break;
    default: break;  // open or closed: at rest
  }
}

void SlidingDoor::OpeningStep() {
  if (timer < timeToOpen) {
    MovePanelsToward(door1EndPosition, door2EndPosition);
  } else {
    // Setting the exact end places removes whatever distance the frame steps left over.
    PutPanels(door1EndPosition, door2EndPosition);
    timer = 0;
    currentState = DoorStates::Open;
  }
  timer += world()->time().deltaTime();
}

void SlidingDoor::ClosingStep() {
  if (timeToClose == 0) {
    PutPanels(door1InitialPosition, door2InitialPosition);
    currentState = DoorStates::Closed;
    timer = 0;
    return;
  }
  // No time limit: the panels rest where they close until combat ends.
  MovePanelsToward(door1InitialPosition, door2InitialPosition);
}

void SlidingDoor::PutPanels(engine::Vector3 panel1, engine::Vector3 panel2) {
  if (door1) door1->SetPosition(panel1);
  if (door2) door2->SetPosition(panel2);
}

void SlidingDoor::MovePanelsToward(engine::Vector3 panel1, engine::Vector3 panel2) {
  // Scaling by the frame time keeps the speed the same at any frame rate, and MoveTowards stops at
  // the goal instead of passing it.
  const float step = speed * world()->time().deltaTime();
  if (door1) door1->SetPosition(engine::math::MoveTowards(door1->position(), panel1, step));
  if (door2) door2->SetPosition(engine::math::MoveTowards(door2->position(), panel2, step));
}

void SlidingDoor::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player") || !teleportDestination) return;
  GameManager* manager = GameManager::instance();
  // The panels take a moment to meet, and a quick player can slip through the gap as a fight
  // locks the room: a door that is closing for a fight leads nowhere but back into its own room,
  // so the fight that has begun is always the player's to finish.
  const bool locked = manager && manager->inCombat();
  const engine::Transform* to = locked ? teleportArrival.get() : teleportDestination.get();
  if (!to) return;
  if (manager) manager->PlayRoomTransitionEffect();
  fw::LocalPlayer* player = fw::LocalPlayer::Of(*world());
  if (!player) return;
  player->SetPosition(to->position());
  const engine::Vector3 euler = to->eulerAngles();
  player->SetRotation({euler.x, euler.y});
}

}  // namespace game
