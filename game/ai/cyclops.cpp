/*
 * Drives the boss on two levels: a countdown in Update picks the move, and the notifications
 * raised by the shared states pick the next state within that move. CurrentMove joins the two:
 * SetCurrentMove writes it, and the notification handlers read it to choose what follows. Start
 * gathers the drop points that SpawnStones and SpawnEnemies copy into workingPoints_ and use up
 * through TakeDropPoint. The spawnedEnemies list ties the summoning to the rest: it can hold back
 * the next stomp, and it names who dies with the boss.
 */
#include "game/ai/cyclops.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "framework/object_pool.h"
#include "game/ai/ai_states.h"
#include "game/encounters/enemy_damage_handler.h"
#include "game/flow/game_manager.h"
#include "services/camera_shake.h"

namespace game {
namespace {

// Parent first, then each child's subtree in turn. The root goes in as well, so a folder with 12
// childless children gives 13 drop points, its own position among them.
void CollectTransforms(engine::Transform& t, std::vector<engine::Ref<engine::Transform>>& out) {
  out.emplace_back(&t);
  for (engine::Transform* child : t.children()) CollectTransforms(*child, out);
}

}  // namespace

void Cyclops::Fields(engine::FieldVisitor& v) {
  AIStateMachine::Fields(v);
  const engine::FieldRange seconds = engine::Range(0, 600);
  v("stompEffect", stompEffect);
  v.State("CurrentMove", CurrentMove);
  v("bossThatSpawnsEnemies", bossThatSpawnsEnemies);
  v.State("spawnedEnemies", spawnedEnemies);
  v("enemiesToSpawn", enemiesToSpawn);
  v("numberOfEnemiesToSpawn", numberOfEnemiesToSpawn, engine::Range(0, 100));
  v("goAndThrowShitTime", goAndThrowShitTime, seconds);
  v("chaseAndThrowShitTime", chaseAndThrowShitTime, seconds);
  v("chaseAndMeleeTime", chaseAndMeleeTime, seconds);
  v.State("currentMoveTimeLeft", currentMoveTimeLeft);
  v.State("reachedPhase2", reachedPhase2);
  v.State("phase1movesList", phase1movesList);
  v.State("phase2movesList", phase2movesList);
  v.State("availableMoves", availableMoves);
  v.State("throwPoint", throwPoint);
  v.State("stonesSpawnPoints", stonesSpawnPoints);
  v("stones", stones);
  v("BossSpawnPointName", BossSpawnPointName);
  v("SpawnablesFolderName", SpawnablesFolderName);
  // The boss's clips call these three operations by name, so renaming one here means changing the
  // clips too.
  v.Op<&Cyclops::SpawnStones>("SpawnStones");
  v.Op<&Cyclops::SpawnEnemies>("SpawnEnemies");
  v.Op<&Cyclops::PlayStompEffect>("PlayStompEffect");
}

void Cyclops::Start() {
  engine::World& w = *world();
  engine::GameObject* spot = w.Find(BossSpawnPointName);
  throwPoint = spot ? &spot->transform() : nullptr;
  stonesSpawnPoints.clear();
  if (engine::GameObject* folder = w.Find(SpawnablesFolderName)) CollectTransforms(folder->transform(), stonesSpawnPoints);
  // Without its throwing spot the boss throws from where it stands.
  waypoint = throwPoint ? throwPoint->position() : transform().position();
}

void Cyclops::Update() {
  if (stopped()) return;  // a dead boss draws no more moves
  // The budget starts at 0, so the first frame already draws a move. A draw cuts off whatever
  // state is running, and the state it enters gets its first update in the same frame.
  currentMoveTimeLeft -= deltaTime();
  if (currentMoveTimeLeft <= 0) ChangeRandomState();
  if (currentState) currentState->UpdateState(*this);
}

void Cyclops::SetCurrentMove(CyclopsMoves move) {
  switch (move) {
    case CyclopsMoves::GoAndThrowShit:
      currentMoveTimeLeft = goAndThrowShitTime;
      ChangeState(AIStates::moveToWaypoint);
      break;
    case CyclopsMoves::ChaseAndThrowShit:
      currentMoveTimeLeft = chaseAndThrowShitTime;
      ChangeState(AIStates::timedChasePlayer);
      break;
    case CyclopsMoves::ChaseAndMelee:
      currentMoveTimeLeft = chaseAndMeleeTime;
      ChangeState(AIStates::chasePlayer);
      break;
    case CyclopsMoves::StompFloor:
      currentMoveTimeLeft = leapTime;
      ChangeState(AIStates::stompAttack);
      break;
    default: break;  // only stored
  }
  // Written last: the exit and entry that run inside ChangeState still see the previous move.
  CurrentMove = move;
}

// Refills only an empty bag, so after the change of phase the moves left over from the first list
// are played out before the second is used. With removeSpecialMove the stomp is missing for that
// whole round.
void Cyclops::SupplyMoves(bool removeSpecialMove) {
  if (!availableMoves.empty()) return;
  for (CyclopsMoves move : reachedPhase2 ? phase2movesList : phase1movesList) {
    if (removeSpecialMove && move == CyclopsMoves::StompFloor) continue;
    availableMoves.push_back(move);
  }
}

void Cyclops::ChangeRandomState() {
  engine::Random& random = world()->random();
  SupplyMoves(false);
  if (availableMoves.empty()) return;
  int i = random.Range(0, static_cast<int>(availableMoves.size()));
  if (availableMoves[static_cast<size_t>(i)] == CyclopsMoves::StompFloor && bossThatSpawnsEnemies) {
    // An enemy counts as gone once its reference reads empty. With numberOfEnemiesToSpawn at 3 and
    // one of three still about, gone is 2 and the stomp is dropped. Before the first call gone is
    // 0, which drops it as well.
    const int gone = static_cast<int>(std::count_if(spawnedEnemies.begin(), spawnedEnemies.end(),
                                                    [](const engine::Ref<engine::GameObject>& e) { return !e; }));
    if (gone < numberOfEnemiesToSpawn) {
      // Those it called in are still about (or none were called yet): no stomp this time.
      availableMoves.erase(availableMoves.begin() + i);
      // Adds moves only if the stomp was the last one in the bag.
      SupplyMoves(true);
      i = random.Range(0, static_cast<int>(availableMoves.size()));
    } else {
      // Starts the count afresh, so the next test looks at the enemies this stomp calls in.
      spawnedEnemies.clear();
    }
  }
  const CyclopsMoves next = availableMoves[static_cast<size_t>(i)];
  // The index is used again by the erase below, so nothing set off by SetCurrentMove may add to or
  // take from availableMoves.
  SetCurrentMove(next);
  availableMoves.erase(availableMoves.begin() + i);
}

void Cyclops::WaypointReached() {
  if (CurrentMove == CyclopsMoves::GoAndThrowShit) ChangeState(AIStates::turnToAttack);
}

void Cyclops::ChaseFinished() { ChangeState(AIStates::turnToAttack); }

// The only way into a strike or a throw, so each one follows a finished turn. The distance is
// measured again because the player may have moved meanwhile; without a player it is infinite and
// counts as far.
void Cyclops::TurnFinished() {
  const bool close = DistanceToPlayer() < closeProximityDistance;
  switch (CurrentMove) {
    case CyclopsMoves::GoAndThrowShit: ChangeState(AIStates::rangedAttack); break;
    case CyclopsMoves::ChaseAndThrowShit: ChangeState(close ? static_cast<AIState&>(AIStates::meleeAttack) : AIStates::rangedAttack); break;
    case CyclopsMoves::ChaseAndMelee: ChangeState(AIStates::meleeAttack); break;
    default: break;
  }
}

void Cyclops::AttackFinished() {
  const bool close = DistanceToPlayer() < closeProximityDistance;
  switch (CurrentMove) {
    case CyclopsMoves::GoAndThrowShit: ChangeState(AIStates::turnToAttack); break;
    case CyclopsMoves::ChaseAndThrowShit: ChangeState(close ? static_cast<AIState&>(AIStates::turnToAttack) : AIStates::timedChasePlayer); break;
    case CyclopsMoves::ChaseAndMelee: ChangeState(close ? static_cast<AIState&>(AIStates::turnToAttack) : AIStates::chasePlayer); break;
    default: break;  // the stomp holds until its budget ends
  }
}

bool Cyclops::PlayerClose() {
  if (DistanceToPlayer() > closeProximityDistance) return false;
  if (CurrentMove == CyclopsMoves::ChaseAndThrowShit) return true;  // the timed chase ends by itself
  // The path is dropped before the turn begins, so the boss turns on the spot.
  StopAgent();
  ChangeState(AIStates::turnToAttack);
  return true;
}

// Goes past the bag and the test on called-in enemies, so this stomp comes even when none were
// called yet.
void Cyclops::Phase2Reached() {
  if (stopped()) return;
  reachedPhase2 = true;
  SetCurrentMove(CyclopsMoves::StompFloor);
}

void Cyclops::StopStateMachine() {
  // The base runs first, so whatever the deaths below send back finds the machine already stopped.
  AIStateMachine::StopStateMachine();
  // Copied first: each death may reach back into the boss's notifications.
  const std::vector<engine::Ref<engine::GameObject>> calledIn = spawnedEnemies;
  for (const engine::Ref<engine::GameObject>& enemy : calledIn) {
    if (!enemy) continue;
    if (auto* health = enemy->GetComponent<EnemyDamageHandler>()) {
      health->currentHealth = 0;
      health->Die();
    }
  }
}

// Removing the point keeps two drops of one event apart. Callers fill workingPoints_ first and
// loop only while it holds something, so they use the result without a null test.
engine::Transform* Cyclops::TakeDropPoint() {
  if (workingPoints_.empty()) return nullptr;
  const int i = world()->random().Range(0, static_cast<int>(workingPoints_.size()));
  engine::Transform* point = workingPoints_[static_cast<size_t>(i)];
  workingPoints_.erase(workingPoints_.begin() + i);
  return point;
}

void Cyclops::SpawnStones() {
  engine::World& w = *world();
  if (auto* shake = w.FindObjectOfType<services::CameraShake>()) shake->Shake(1, 10);
  // From ten stones up to all the drop points but one, both ends included.
  const int count = w.random().Range(10, static_cast<int>(stonesSpawnPoints.size()));
  // Rebuilt for each event because it holds raw pointers; points destroyed since Start are left
  // out.
  workingPoints_.clear();
  for (const auto& point : stonesSpawnPoints) {
    if (point) workingPoints_.push_back(point.get());
  }
  fw::ObjectPool& pool = fw::ObjectPool::Of(w);
  // Fewer drop points than the stones drawn: every point gets one, none gets two.
  for (int n = 0; n < count && !workingPoints_.empty() && !stones.empty(); ++n) {
    engine::Transform* point = TakeDropPoint();
    const int kind = w.random().Range(0, static_cast<int>(stones.size()));
    // An empty entry in the list still uses up its drop point.
    if (stones[static_cast<size_t>(kind)]) pool.Spawn(*stones[static_cast<size_t>(kind)], point->position(), engine::math::kIdentity);
  }
}

void Cyclops::SpawnEnemies() {
  engine::World& w = *world();
  workingPoints_.clear();
  for (const auto& point : stonesSpawnPoints) {
    if (point) workingPoints_.push_back(point.get());
  }
  const GameManager* manager = GameManager::instance();
  for (int n = 0; n < numberOfEnemiesToSpawn && !workingPoints_.empty() && !enemiesToSpawn.empty(); ++n) {
    engine::Transform* point = TakeDropPoint();
    const int kind = w.random().Range(0, static_cast<int>(enemiesToSpawn.size()));
    const engine::Vector3 at = point->position();
    if (const auto& original = enemiesToSpawn[static_cast<size_t>(kind)]) {
      spawnedEnemies.emplace_back(w.Instantiate(*original, at, engine::math::kIdentity));
    }
    // Outside the test above, so the effect shows even where the drawn template is empty.
    if (manager && manager->SpawnEffect) w.Instantiate(*manager->SpawnEffect, at, engine::math::kIdentity);
  }
  if (manager && manager->spawnSound) engine::AudioSystem::Of(w).PlayClipAtPoint(manager->spawnSound, playerPosition());
}

void Cyclops::PlayStompEffect() {
  if (stompEffect) stompEffect->Play();
}

}  // namespace game
