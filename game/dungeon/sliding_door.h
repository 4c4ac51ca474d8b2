#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/math.h"
#include "game/common/enums.h"

namespace game {

// A room's door on one side. Its two panels slide apart when combat ends and together when it
// begins, following the game manager's one combat flag, so a room fight locks the player in;
// every door starts open. A body tagged "Player" that enters the door's trigger volume is put at
// the arrival point of the partner door the builder linked this one to, facing the way that point
// faces. While a fight goes on the door leads nowhere: a player who slips through its closing
// panels is put back at its own arrival point, in the room that fights. Doors the builder left
// unlinked are switched off before play.
class SlidingDoor final : public engine::Behaviour {
  UC_COMPONENT(SlidingDoor, engine::Behaviour)

public:
  float timer = 0;        // seconds spent in the current opening move
  float timeToOpen = 0;   // seconds the current opening move lasts
  float timeToClose = 0;  // panel 1's travel, taken on the first frame
  float speed = 2;        // panel speed, metres per second
  bool playerIsIn = false;
  DoorStates currentState = DoorStates::Closed;
  engine::Ref<engine::Transform> door1;
  engine::Ref<engine::Transform> door2;
  float unitsToMove = 1.5f;  // how far each panel slides to open
  engine::Vector3 door1InitialPosition{0, 0, 0};
  engine::Vector3 door2InitialPosition{0, 0, 0};
  engine::Vector3 door1EndPosition{0, 0, 0};
  engine::Vector3 door2EndPosition{0, 0, 0};
  engine::Ref<engine::GameObject> lamp;
  bool previousCombatState = false;
  DoorPosition doorPosition = DoorPosition::Front;
  engine::Ref<engine::Transform> teleportArrival;
  engine::Ref<engine::Transform> teleportDestination;  // the partner's arrival point; none when unlinked
  engine::Ref<engine::GameObject> BlockingWall;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

private:
  void OpeningStep();
  void ClosingStep();
  void PutPanels(engine::Vector3 panel1, engine::Vector3 panel2);
  void MovePanelsToward(engine::Vector3 panel1, engine::Vector3 panel2);
};

}  // namespace game
