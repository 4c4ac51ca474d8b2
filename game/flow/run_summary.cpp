#include "game/flow/run_summary.h"

#include <algorithm>
#include <utility>

#include "game/flow/game_manager.h"
#include "game/flow/scene_names.h"

namespace game {

namespace {

// The game manager's rune flags, in rune order.
constexpr std::pair<RuneType, bool GameManager::*> kRuneFlags[] = {
    {RuneType::PlusDamage, &GameManager::hasPlusDamageRune},
    {RuneType::PlusSpeed, &GameManager::hasPlusSpeedRune},
    {RuneType::InfiniteAmmoOnFloor, &GameManager::hasInfiniteAmmoOnFloor},
    {RuneType::PlusAmmoRoom, &GameManager::hasPlusAmmoRoom},
    {RuneType::FastFingers, &GameManager::hasFastFingersRune},
    {RuneType::OneUp, &GameManager::has1upRune},
    {RuneType::DoubleOrbs, &GameManager::hasDoubleOrbsRune},
    {RuneType::HeavyArmor, &GameManager::hasHeavyArmorRune},
    {RuneType::BetterHealthkit, &GameManager::hasBetterHealthkitRune},
    {RuneType::MoreAmmo, &GameManager::hasMoreAmmoRune},
};

bool IsHub(const std::string& scene) { return scene == kSpawnRoom || scene == kSpawnRoomDemo; }

// The floor chooser can set any index; the record keeps what a stored summary may hold.
int RecordedFloor(const GameManager& manager) { return std::clamp(manager.currentFloorIndex, -kMaxFloorIndex, kMaxFloorIndex); }

}  // namespace

RunSummary& RunSummary::Of(engine::World& world) {
  if (RunSummary* summary = world.system<RunSummary>()) return *summary;
  return *world.AddSystem(std::make_unique<RunSummary>(world));
}

void RunSummary::SceneLoaded(const GameManager& manager, const std::string& sceneName) {
  if (IsHub(sceneName)) {
    running_ = false;  // left without dying: the run is given up, not summed up
    return;
  }
  if (!running_) Begin(manager);
  if (sceneName == kEndingScene) {
    End(manager, RunOutcome::Cleared);
    return;
  }
  record_.deepestFloor = std::max(record_.deepestFloor, RecordedFloor(manager));
}

void RunSummary::RoomCleared() {
  if (running_) ++record_.roomsCleared;
}

void RunSummary::EnemyKilled(const std::string& kind) {
  if (!running_) return;
  const std::string name = kind.empty() ? "Unnamed" : kind.substr(0, kMaxEnemyKindLength);
  auto it = record_.kills.find(name);
  if (it == record_.kills.end()) {
    // Past the bound every further kind is counted together, so the record stays small.
    if (record_.kills.size() >= kMaxEnemyKinds - 1) it = record_.kills.try_emplace("Others", 0).first;
    else it = record_.kills.emplace(name, 0).first;
  }
  ++it->second;
}

void RunSummary::PlayerDied(const GameManager& manager) {
  if (running_ && !manager.has1upRune) End(manager, RunOutcome::Died);
}

std::optional<RunRecord> RunSummary::current(const GameManager* manager) const {
  if (!running_) return std::nullopt;
  if (!manager) return record_;
  return Snapshot(*manager);
}

void RunSummary::Begin(const GameManager& manager) {
  running_ = true;
  record_ = RunRecord{};
  record_.seed = world_.random().seed();
  record_.daily = world_.settings().GetString(kDailyRunDateKey);
  record_.firstFloor = RecordedFloor(manager);
  record_.deepestFloor = record_.firstFloor;
  startedAtNs_ = world_.time().timeNs();
  orbsAtStart_ = manager.totalOrbsGathered;
}

void RunSummary::End(const GameManager& manager, RunOutcome outcome) {
  RunRecord finished = Snapshot(manager);
  finished.outcome = outcome;
  running_ = false;
  StoreLastRun(world_.settings(), finished);
  lastEnded_ = finished;
  ended.Invoke(finished);
}

RunRecord RunSummary::Snapshot(const GameManager& manager) const {
  RunRecord now = record_;
  now.secondsPlayed = static_cast<double>(world_.time().timeNs() - startedAtNs_) / 1e9;
  // Orbs are only spent in the hub, so what the run added is the growth of the purse.
  now.orbsGathered = std::max(0, manager.totalOrbsGathered - orbsAtStart_);
  now.runes.clear();
  for (const auto& [rune, flag] : kRuneFlags) {
    if (manager.*flag) now.runes.push_back(rune);
  }
  return now;
}

}  // namespace game
