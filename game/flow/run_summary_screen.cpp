#include "game/flow/run_summary_screen.h"

#include "engine/core/world.h"
#include "game/flow/game_manager.h"
#include "game/flow/run_summary.h"

namespace game {

namespace {

// "LABEL:  value", the value in the ember accent, as the floor announcement writes its bonuses.
std::string Line(const char* label, const std::string& value) {
  return std::string(label) + ":  <color=#f29940>" + value + "</color>";
}

void Show(const engine::Ref<engine::Text>& text, std::string value) {
  if (text) text->SetText(std::move(value));
}

}  // namespace

void RunSummaryScreen::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("panel", panel);
  v("titleText", titleText);
  v("floorsText", floorsText);
  v("roomsText", roomsText);
  v("killsText", killsText);
  v("killsByKindText", killsByKindText);
  v("orbsText", orbsText);
  v("runesText", runesText);
  v("timeText", timeText);
  v("seedText", seedText);
}

void RunSummaryScreen::Awake() {
  // Listening from waking, not from being shown: on the ending scene the run ends as the scene
  // loads, after its objects wake and before any of them starts.
  endedToken_ = RunSummary::Of(*world()).ended.Add([this](const RunRecord& record) { ShowRun(record); }, this);
}

void RunSummaryScreen::OnDestroy() { RunSummary::Of(*world()).ended.Remove(endedToken_); }

void RunSummaryScreen::ShowRun(const RunRecord& record) {
  Show(titleText, OutcomeText(record));
  Show(floorsText, Line("FLOORS REACHED", std::to_string(record.floorsReached()) + "  (" + FloorsText(record) + ")"));
  Show(roomsText, Line("ROOMS CLEARED", std::to_string(record.roomsCleared)));
  Show(killsText, Line("ENEMIES KILLED", std::to_string(record.totalKills())));
  Show(killsByKindText, record.kills.empty() ? std::string() : KillsByKindText(record));
  Show(orbsText, Line("ORBS GATHERED", std::to_string(record.orbsGathered)));
  Show(runesText, Line("RUNES HELD", RunesText(record)));
  Show(timeText, Line("TIME PLAYED", TimePlayedText(record.secondsPlayed)));
  Show(seedText, Line("SEED", std::to_string(record.seed) +
                                   (record.daily.empty() ? "" : "  (DAILY RUN OF " + record.daily + ")")));
  if (panel) panel->SetActive(true);
  // The on-screen controls draw over every canvas of the scene and do nothing for a dead player
  // or at the ending; every later scene load or the spawn room shows them again.
  GameManager* manager = GameManager::instance();
  if (manager && manager->touchRig) manager->touchRig->SetActive(false);
}

}  // namespace game
