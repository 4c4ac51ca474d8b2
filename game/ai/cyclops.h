#pragma once

// The boss. Instead of only answering finished notifications, it runs a timed sequence of moves:
// each move has a time budget and a first state, and within it the boss cycles through the shared
// states as the move says; when the budget runs out the next move is drawn from a bag, each move of
// the list once before the list is used again.
//
//   GoAndThrowShit     walk to the throwing spot, then turn and throw until the budget ends
//   ChaseAndThrowShit  chase for a while (or until close), throw (or strike when close), chase again
//   ChaseAndMelee      chase until close, then turn and strike while close
//   StompFloor         the stomp, held until the budget (leapTime) ends; its clip brings down stones
//                      (SpawnStones, with a camera shake) or calls in enemies (SpawnEnemies)
//
// At half health (the message "Phase2Reached") it stomps at once and from its next refill draws
// from the second list, which holds the stomp. A boss that calls in enemies stomps again only once
// enough of those it called in are gone. When it dies, the enemies it called in die with it.

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/reflect/enum_desc.h"
#include "game/ai/ai_state_machine.h"

namespace game {

UC_ENUM(CyclopsMoves, GoAndThrowShit, ChaseAndThrowShit, ChaseAndMelee, StompFloor, SpawnEnemies)

class Cyclops : public AIStateMachine {
  UC_COMPONENT(Cyclops, AIStateMachine)

public:
  engine::Ref<engine::AudioSource> stompEffect;
  bool bossThatSpawnsEnemies = false;
  std::vector<engine::Ref<engine::GameObject>> enemiesToSpawn;  // templates
  int numberOfEnemiesToSpawn = 0;
  float goAndThrowShitTime = 0;
  float chaseAndThrowShitTime = 0;
  float chaseAndMeleeTime = 0;
  std::vector<engine::Ref<engine::GameObject>> stones;  // templates
  std::string BossSpawnPointName;
  std::string SpawnablesFolderName;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  CyclopsMoves currentMove() const { return CurrentMove; }
  // Starts the move: its budget and its first state (entered again even when already current).
  void SetCurrentMove(CyclopsMoves move);
  void ChangeRandomState();
  void SupplyMoves(bool removeSpecialMove = false);

  void ChaseFinished() override;
  void AttackFinished() override;
  void TurnFinished() override;
  void WaypointReached() override;
  bool PlayerClose() override;
  void Phase2Reached() override;
  void StopStateMachine() override;

  // Animation events of the boss's clips.
  void SpawnStones();
  void SpawnEnemies();
  void PlayStompEffect();

  const std::vector<CyclopsMoves>& bag() const { return availableMoves; }
  const std::vector<engine::Ref<engine::GameObject>>& calledIn() const { return spawnedEnemies; }
  bool inPhase2() const { return reachedPhase2; }
  float moveTimeLeft() const { return currentMoveTimeLeft; }
  size_t dropPointCount() const { return stonesSpawnPoints.size(); }

private:
  // Picks and removes one of the working drop points.
  engine::Transform* TakeDropPoint();

  CyclopsMoves CurrentMove = CyclopsMoves::GoAndThrowShit;
  std::vector<engine::Ref<engine::GameObject>> spawnedEnemies;
  float currentMoveTimeLeft = 0;
  bool reachedPhase2 = false;
  std::vector<CyclopsMoves> phase1movesList{CyclopsMoves::ChaseAndMelee, CyclopsMoves::ChaseAndThrowShit,
                                            CyclopsMoves::GoAndThrowShit};
  std::vector<CyclopsMoves> phase2movesList{CyclopsMoves::ChaseAndThrowShit, CyclopsMoves::GoAndThrowShit,
                                            CyclopsMoves::StompFloor};
  std::vector<CyclopsMoves> availableMoves;
  engine::Ref<engine::Transform> throwPoint;
  std::vector<engine::Ref<engine::Transform>> stonesSpawnPoints;
  std::vector<engine::Transform*> workingPoints_;  // scratch of one event, kept to spare allocations
};

}  // namespace game
