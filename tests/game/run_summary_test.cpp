// The run summary on the shipped content: what a run counts from the moment a floor is entered,
// when it ends (a death without the one-up rune, the ending) and when it is dropped (back to the
// hub without dying), the panel that shows it, and the stored "LastRunSummary" that keeps it.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/ui/text.h"
#include "framework/player/local_player.h"
#include "game/encounters/enemy_damage_handler.h"
#include "game/flow/return.h"
#include "game/flow/run_summary.h"
#include "game/flow/run_summary_record.h"
#include "game/flow/run_summary_screen.h"
#include "game/player/my_player_damage_handler.h"
#include "game_fixture.h"

namespace {

using namespace gametest;
using game::RunOutcome;
using game::RunRecord;
using game::RuneType;

// Each test starts on the first floor with a run already under way and plays it on through the
// manager. The helpers look up the summary, panel and stored value afresh on each call, so after a
// scene change they answer for the scene now loaded.
class RunSummaryTest : public ::testing::Test {
protected:
  void SetUp() override {
    game.Load("SpawnRoom");
    game.Frames(2);
    // The tests go on using this pointer after floors, the hub and the ending have loaded, so they
    // rely on the manager outliving scene changes.
    manager = &GameWorld::Manager();
    // The purse starts at 100, not 0, so that a run has to count its orbs as a difference: the
    // death test adds 25 and expects 25, not 125.
    manager->totalOrbsGathered = 100;
    manager->BeginNewGame();
    game.Frames(30);
    // A fatal failure in SetUp makes gtest skip the test body, so no test plays on without its
    // floor.
    ASSERT_EQ(game.world.activeScene().name, "Floor");
  }
  game::RunSummary& summary() { return game::RunSummary::Of(game.world); }
  void Die() {
    // The damage goes through the player's own handler, so the one-up rune decides the outcome as
    // it would in play. The amount is meant to exceed any health the player has.
    fw::LocalPlayer::Of(game.world)->GetComponent<game::MyPlayerDamageHandler>()->Damage(1e6f);
    game.Frames(1);
  }
  // An enemy of the content, placed away from the player and hit once.
  game::EnemyDamageHandler* Enemy(const char* name) {
    engine::GameObject* enemy = game.Place(name, {40, 0, 40});
    // Null when the template could not be placed or has no damage handler, so callers assert on it
    // before dealing damage.
    return enemy ? enemy->GetComponent<game::EnemyDamageHandler>() : nullptr;
  }
  // The scene's summary panel: under the HUD on a floor, under the ending's canvas there.
  game::RunSummaryScreen* Screen() const { return game.world.FindObjectOfType<game::RunSummaryScreen>(); }
  // Finds a row by its path under the screen's "Panel" child. A missing screen, row or Text gives
  // null, so assert on the result where a row may be absent.
  const engine::Text* SummaryText(const char* row) const {
    game::RunSummaryScreen* screen = Screen();
    engine::Transform* found = screen ? screen->transform().Find(std::string("Panel/") + row) : nullptr;
    engine::GameObject* object = found ? &found->gameObject() : nullptr;
    return object ? object->GetComponent<engine::Text>() : nullptr;
  }
  bool PanelShown() const {
    game::RunSummaryScreen* screen = Screen();
    // Asks for active in the hierarchy, not just the panel's own flag: a panel that is switched on
    // below a switched-off parent counts as hidden.
    return screen && screen->panel && screen->panel->activeInHierarchy();
  }
  std::optional<RunRecord> Stored() {
    std::string problem;
    std::optional<RunRecord> stored = game::LoadLastRun(game.world.settings(), problem);
    // A value that is present but damaged fails here, so an empty result means that nothing was
    // stored.
    EXPECT_EQ(problem, "");
    return stored;
  }

  GameWorld game;
  game::GameManager* manager = nullptr;
};

// Plays a run with a known number of kills, rooms, orbs, runes and seconds, then checks the same
// figures in three places: the ended record, the stored value and the panel's texts. It finishes
// in the hub, where the panel is hidden again.
TEST_F(RunSummaryTest, ADeathCountsTheRunStoresItAndShowsItWhileTheHudIsGone) {
  ASSERT_TRUE(summary().running()) << "a new game's floor begins a run";
  EXPECT_FALSE(PanelShown()) << "the panel waits for the run's end";

  game::EnemyDamageHandler* imp = Enemy("enemies/imp");
  game::EnemyDamageHandler* ghoul = Enemy("enemies/ghoul");
  ASSERT_TRUE(imp && ghoul);
  imp->Damage(imp->currentHealth);  // an ordinary death, leaving a corpse
  game.Frames(1);
  imp->Damage(1e6f);  // the corpse shot to bits: the same enemy, not a second kill
  ghoul->Damage(1e6f);  // burst at once
  game.Frames(1);
  // No room is actually fought through: each call counts as one cleared room, so the record must
  // say 2.
  manager->RoomCleared();
  manager->RoomCleared();
  manager->totalOrbsGathered += 25;
  // The runes are given in the opposite order to the one expected below, which shows that the
  // record's list does not follow the order of pickup.
  manager->hasDoubleOrbsRune = true;
  manager->hasPlusAmmoRoom = true;
  // These two seconds account for the bounds below: the frames already played push the time above
  // 2.0, and the limit of 3.0 leaves room for them.
  game.Seconds(2);

  Die();
  ASSERT_FALSE(summary().running()) << "a death without the one-up rune ends the run";
  // Must hold before the next line dereferences it; an assertion stops the test, where an
  // expectation would carry on into an empty optional.
  ASSERT_TRUE(summary().lastEnded());
  const RunRecord& run = *summary().lastEnded();
  EXPECT_EQ(run.outcome, RunOutcome::Died);
  EXPECT_EQ(run.seed, 7u) << "the world's seed, which replays the run";
  EXPECT_EQ(run.firstFloor, 0);
  EXPECT_EQ(run.deepestFloor, 0);
  EXPECT_EQ(run.roomsCleared, 2);
  EXPECT_EQ(run.kills, (std::map<std::string, int>{{"Ghoul", 1}, {"Imp", 1}})) << "kinds by template name, each death once";
  EXPECT_EQ(run.orbsGathered, 25) << "what the run added to the purse";
  EXPECT_EQ(run.runes, (std::vector<RuneType>{RuneType::PlusAmmoRoom, RuneType::DoubleOrbs})) << "the runes held at death";
  EXPECT_GT(run.secondsPlayed, 2.0);
  EXPECT_LT(run.secondsPlayed, 3.0);
  // An optional compared with a plain record is unequal when empty, so this also fails if nothing
  // was stored.
  EXPECT_EQ(Stored(), run) << "the ended run is the stored last run";

  EXPECT_FALSE(manager->otherUI->activeInHierarchy()) << "the HUD is hidden at death";
  EXPECT_TRUE(PanelShown()) << "and the summary shows in its place";
  EXPECT_FALSE(manager->touchRig->activeSelf()) << "with the on-screen controls out of its way";
  ASSERT_TRUE(SummaryText("Title") && SummaryText("Kills") && SummaryText("KillsByKind") && SummaryText("Seed"));
  // Floors are counted from 0 in the record and from 1 on the panel, so index 0 reads as floor 1.
  EXPECT_EQ(SummaryText("Title")->plainText(), "YOU DIED ON FLOOR 1");
  EXPECT_EQ(SummaryText("Kills")->plainText(), "ENEMIES KILLED:  2");
  EXPECT_EQ(SummaryText("KillsByKind")->plainText(), "Ghoul 1, Imp 1");
  EXPECT_EQ(SummaryText("Runes")->plainText(), "RUNES HELD:  PlusAmmoRoom, DoubleOrbs");
  EXPECT_EQ(SummaryText("Seed")->plainText(), "SEED:  7");

  // Long enough for the death to run its course and change the scene. The one-up test waits just
  // as long and finds itself on the floor again instead of in the hub.
  game.Seconds(5.2f);
  game.Frames(2);
  ASSERT_EQ(game.world.activeScene().name, "SpawnRoom");
  EXPECT_FALSE(PanelShown()) << "the hub's HUD starts with its panel hidden";
  EXPECT_TRUE(manager->touchRig->activeSelf()) << "the spawn room brings the controls back";
  game.Place("enemies/imp")->GetComponent<game::EnemyDamageHandler>()->Damage(1e6f);
  game.Frames(1);
  EXPECT_EQ(summary().lastEnded()->kills.size(), 2u) << "between runs nothing is counted";
}

// Dies twice. The first death is forgiven and replays the floor; the second, one floor down, ends
// the run although nothing here clears the rune's flag, so the rune serves for one death.
TEST_F(RunSummaryTest, TheOneUpRuneKeepsTheRunGoingAndFloorsDeeperDownAreReached) {
  manager->has1upRune = true;
  Die();
  EXPECT_TRUE(summary().running()) << "the rune saves the run";
  EXPECT_FALSE(PanelShown());
  game.Seconds(5.2f);
  game.Frames(30);
  ASSERT_EQ(game.world.activeScene().name, "Floor");
  manager->RoomCleared();
  // Takes the floor index from 0 to 1; the 30 frames that follow give the new floor time to load,
  // as in SetUp.
  manager->MoveToNextFloor(false);
  game.Frames(30);
  ASSERT_EQ(manager->currentFloorIndex, 1);

  Die();
  ASSERT_TRUE(summary().lastEnded());
  const RunRecord& run = *summary().lastEnded();
  EXPECT_EQ(run.firstFloor, 0);
  EXPECT_EQ(run.deepestFloor, 1);
  // Floor 0 is entered twice and floor 1 once, yet the count is 2, as the span from index 0 to
  // index 1 gives.
  EXPECT_EQ(run.floorsReached(), 2) << "a replayed floor is not reached twice";
  EXPECT_EQ(run.roomsCleared, 1) << "counts carry over from the replayed floor";
  EXPECT_EQ(game::FloorsText(run), "FLOOR 1 TO FLOOR 2");
  EXPECT_EQ(SummaryText("Floors")->plainText(), "FLOORS REACHED:  2  (FLOOR 1 TO FLOOR 2)");
}

TEST_F(RunSummaryTest, GoingBackToTheHubWithoutDyingDropsTheRunAndStoresNothing) {
  game.world.CreateObject("Back")->AddComponent<game::Return>()->ReturnToSpawnRoom();
  game.Frames(2);
  ASSERT_EQ(game.world.activeScene().name, "SpawnRoom");
  EXPECT_FALSE(summary().running());
  EXPECT_FALSE(summary().lastEnded());
  // Checks for the key itself, so it also fails if an empty or partial value was written.
  EXPECT_FALSE(game.world.settings().HasKey(game::kLastRunSummaryKey));

  manager->BeginNewGame();
  game.Frames(30);
  EXPECT_TRUE(summary().running()) << "the next floor entered from the hub begins a new run";
  // The run has not ended, so lastEnded() has nothing to offer; current() gives the record as it
  // stands so far.
  EXPECT_EQ(summary().current(manager)->roomsCleared, 0);
}

TEST_F(RunSummaryTest, TheEndingEndsTheRunAndItsSceneShowsTheSummary) {
  // Set by hand to the index from which the next move leads to the ending. No floor is entered on
  // the way, so the deepest floor stays 0 below.
  manager->currentFloorIndex = 11;
  manager->MoveToNextFloor(false);
  game.Frames(2);
  ASSERT_EQ(game.world.activeScene().name, "EndingScene");
  ASSERT_TRUE(summary().lastEnded());
  EXPECT_EQ(summary().lastEnded()->outcome, RunOutcome::Cleared);
  EXPECT_EQ(summary().lastEnded()->deepestFloor, 0) << "the ending is not a floor";
  // Two empty optionals would compare equal; the assertion on lastEnded() above rules that out.
  EXPECT_EQ(Stored(), summary().lastEnded());
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(SummaryText("Title")->plainText(), "RUN COMPLETE");
}

// --- the stored value ---------------------------------------------------------------------------------

RunRecord FullRecord() {
  // A record with telling values, shared by the tests below. The damaged-value test searches its
  // JSON for these very numbers and names, so changing one here means changing the cases there.
  RunRecord r;
  r.outcome = RunOutcome::Cleared;
  // 18446744073709551615 fits neither a signed 64-bit integer nor a double exactly, so a seed that
  // passed through either would come back changed.
  r.seed = std::numeric_limits<uint64_t>::max();
  r.firstFloor = 2;
  r.deepestFloor = 11;
  r.roomsCleared = 77;
  r.kills = {{"Imp", 30}, {"SkeletonArcher", 12}, {"Cyclops", 1}};
  r.orbsGathered = 4321;
  r.runes = {RuneType::PlusDamage, RuneType::OneUp, RuneType::MoreAmmo};
  // A quarter is exact in binary, so rounding cannot blur the comparison after a round trip.
  r.secondsPlayed = 3723.25;
  return r;
}

TEST(RunRecordStore, RoundTripsThroughTheStoredSettings) {
  RunRecord daily = FullRecord();
  daily.daily = "2027-01-03";
  for (const RunRecord& record : {RunRecord{}, FullRecord(), daily}) {
    auto store = engine::SettingsStore::OpenInMemory();
    game::StoreLastRun(*store, record);
    // Starts with text in it, so the check below proves that a successful load clears the problem.
    std::string problem = "untouched";
    EXPECT_EQ(game::LoadLastRun(*store, problem), record) << game::RunRecordToJson(record);
    EXPECT_EQ(problem, "");
  }
  auto empty = engine::SettingsStore::OpenInMemory();
  std::string problem;
  EXPECT_FALSE(game::LoadLastRun(*empty, problem)) << "nothing stored, no last run";
  EXPECT_EQ(problem, "") << "and nothing to complain of";
}

TEST(RunRecordStore, ADamagedValueReadsAsNoRunAndSaysWhatIsWrong) {
  const std::string good = game::RunRecordToJson(FullRecord());
  // Swaps one piece of the good JSON, so each such case has a single thing wrong. The piece must
  // match the writer's text to the letter, without spaces; if it is not found, replace throws
  // out_of_range.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    std::string stored;
    std::string says;
  } cases[] = {
      {"", "not JSON"},
      {"{\"outcome\": \"Died\",", "not JSON"},
      {"[1, 2]", "expected a JSON object, got array"},
      {"{}", "\"outcome\" is missing"},
      {with("\"outcome\":\"Cleared\"", "\"outcome\":\"Won\""), "outcome: expected \"InProgress\", \"Died\" or \"Cleared\""},
      {with("\"seed\":18446744073709551615", "\"seed\":-4"), "seed: expected a whole number"},
      {with("\"seed\":18446744073709551615", "\"seed\":1.5"), "seed: expected a whole number"},
      {with("\"roomsCleared\":77", "\"roomsCleared\":\"77\""), "roomsCleared: expected a whole number, got \"77\""},
      {with("\"roomsCleared\":77", "\"roomsCleared\":-1"), "roomsCleared: expected 0 to 1000000000, got -1"},
      {with("\"roomsCleared\":77", "\"roomsCleared\":18446744073709551615"), "roomsCleared: expected 0 to 1000000000, got 18446744073709551615"},
      {with("\"Imp\":30", "\"Imp\":-30"), "kills.Imp: expected 0 to 1000000000, got -30"},
      {with("\"Imp\":30", "\"\":30"), "kills: an enemy kind of 0 characters"},
      {with("\"OneUp\"", "\"TwoUp\""), "runes: expected rune names such as \"OneUp\", got \"TwoUp\""},
      {with("\"OneUp\"", "\"PlusDamage\""), "the rune \"PlusDamage\" is listed twice"},
      {with("\"secondsPlayed\":3723.25", "\"secondsPlayed\":1e300"), "secondsPlayed: expected 0 to 1e8 seconds"},
      {with("\"deepestFloor\":11", "\"deepestFloor\":1"), "deepestFloor: 1 lies above firstFloor 2"},
      {std::string(game::kMaxStoredRunSummaryBytes + 1, ' '), "more than a run summary ever is"},
      {with("\"deepestFloor\":11", "\"daily\":3,\"deepestFloor\":11"), "daily: expected a date as \"2027-01-03\""},
  };
  for (const Case& c : cases) {
    auto store = engine::SettingsStore::OpenInMemory();
    // Written straight to the key, past StoreLastRun, which is how a damaged value gets into the
    // store.
    store->SetString(game::kLastRunSummaryKey, c.stored);
    std::string problem;
    EXPECT_FALSE(game::LoadLastRun(*store, problem)) << c.stored;
    EXPECT_NE(problem.find("the stored \"LastRunSummary\" cannot be read"), std::string::npos) << problem;
    // Looks for a fragment, so the wording around it may change. The stored text is cut to 80
    // characters because one case is longer than the size limit.
    EXPECT_NE(problem.find(c.says), std::string::npos) << "for " << c.stored.substr(0, 80) << "\n got: " << problem;
  }
  auto number = engine::SettingsStore::OpenInMemory();
  // Gets the same complaint as the empty text in the first case.
  number->SetInt(game::kLastRunSummaryKey, 5);
  std::string problem;
  EXPECT_FALSE(game::LoadLastRun(*number, problem)) << "a number under the key is no run";
  EXPECT_NE(problem.find("not JSON"), std::string::npos) << problem;
}

// Times are cut down, not rounded: 59.99 reads 0:59. Hours appear once there are any, as in 3723 =
// 3600 + 2 * 60 + 3, shown as 1:02:03, and a negative time reads as zero.
TEST(RunRecordWords, TimeKillsAndRunesReadAsThePanelShowsThem) {
  const struct {
    double seconds;
    const char* shown;
  } times[] = {{0, "0:00"}, {59.99, "0:59"}, {65.5, "1:05"}, {3599, "59:59"}, {3723, "1:02:03"}, {-5, "0:00"}};
  for (const auto& t : times) EXPECT_EQ(game::TimePlayedText(t.seconds), t.shown) << t.seconds;

  RunRecord record = FullRecord();
  EXPECT_EQ(game::KillsByKindText(record), "Imp 30, SkeletonArcher 12, Cyclops 1") << "most first";
  record.kills = {{"Imp", 2}, {"Brute", 2}};
  EXPECT_EQ(game::KillsByKindText(record), "Brute 2, Imp 2") << "a tie by name";
  EXPECT_EQ(game::KillsByKindText(RunRecord{}), "none");
  EXPECT_EQ(game::RunesText(RunRecord{}), "none");
  EXPECT_EQ(game::RunesText(FullRecord()), "PlusDamage, OneUp, MoreAmmo");
  // Indices 2 and 11 are shown counted from 1, as 3 and 12.
  EXPECT_EQ(game::FloorsText(FullRecord()), "FLOOR 3 TO FLOOR 12");
}

}  // namespace
