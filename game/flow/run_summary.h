#pragma once

// The record of the run being played, kept beside the world for the program's life and fed by the
// game's own moments. A run starts when a floor is entered with no run going (from the hub, a new
// game, or a first scene that is a floor; an ending reached with none going is summed up as it
// stands). Each floor scene's load notes how deep it goes; each cleared room and each enemy death
// is counted. The run ends at a death without the one-up rune (a death with it plays the floor
// again within the same run) or when the ending is reached: it is stored as the last run's summary
// and `ended` is raised for the summary panel. The hub's load without such a death (the pause
// menu's way back) drops a run that did not end.

#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "game/flow/run_summary_record.h"

namespace game {

class GameManager;

class RunSummary : public engine::WorldSystem {
public:
  explicit RunSummary(engine::World& world) : world_(world) {}

  // The world's record, made on first use.
  static RunSummary& Of(engine::World& world);

  // The game manager's scene load, before it resets the floor's state: begins a run on a floor
  // when none is going, notes the floor, and ends the run on the ending scene.
  void SceneLoaded(const GameManager& manager, const std::string& sceneName);
  // A room's last wave is gone.
  void RoomCleared();
  // An enemy of this kind (its template's name) died or burst.
  void EnemyKilled(const std::string& kind);
  // The player died: without the one-up rune the run ends here.
  void PlayerDied(const GameManager& manager);

  bool running() const { return running_; }
  // The run going on, with its time and orbs so far; none between runs.
  std::optional<RunRecord> current(const GameManager* manager) const;
  // The last run that ended in this program's life; none before the first ends.
  const std::optional<RunRecord>& lastEnded() const { return lastEnded_; }

  // Raised once when a run ends, after it is stored.
  engine::Event<const RunRecord&> ended;

private:
  void Begin(const GameManager& manager);
  void End(const GameManager& manager, RunOutcome outcome);
  // The record with what is read from the game at the moment: time, orbs and runes.
  RunRecord Snapshot(const GameManager& manager) const;

  engine::World& world_;
  bool running_ = false;
  RunRecord record_;
  int64_t startedAtNs_ = 0;
  int orbsAtStart_ = 0;
  std::optional<RunRecord> lastEnded_;
};

}  // namespace game
