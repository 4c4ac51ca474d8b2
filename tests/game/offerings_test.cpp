/*
 * Checks the rewarded offering from the moment it is chosen to the moment play resumes. Clearing
 * enough rooms pauses the player and shows a dialog; its watch button starts an advert, and the
 * report of that advert leads either to a reward or to a failure notice that must be closed. The
 * game manager holds the state that ties these steps together: the current offering, the pending
 * advert reward and the flag that an offering was shown. Most tests use a small world built in
 * code with adverts they end themselves, while the last one presses the buttons of the game's own
 * scenes.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene_fixture.h"
#include "engine/ui/text.h"
#include "framework/damage/player_damage_handler.h"
#include "framework/inventory/inventory.h"
#include "framework/player/local_player.h"
#include "framework/player/player_controller.h"
#include "framework/player_fixture.h"
#include "game/flow/game_manager.h"
#include "game/flow/offering_menu.h"
#include "game/flow/player_singleton.h"
#include "game/flow/resume_on_close.h"
#include "game/loot/ammo_to_give.h"
#include "game/loot/spawnable_pickups.h"
#include "services/advertising.h"
#include "services/simulated_advertising.h"

namespace {

using namespace engine;
using fwtest::kFrame;
using game::Offerings;
using services::AdvertResult;

constexpr const char* kRewarded = services::Advertising::kRewardedPlacement;

// An advertising service whose adverts end when the test says, with the result it says.
class ScriptedAdverts : public services::Advertising {
public:
  // One answer for all placements. A test that wants an advert refused has to clear it before the
  // watch button is pressed.
  bool ready = true;
  // Placements in the order Show received them. Show does no more than record, so an advert stays
  // open until a test calls Finish.
  std::vector<std::string> shown;

  void Initialize(const std::string&) override { initialized_ = true; }
  bool initialized() const override { return initialized_; }
  // There is one listener slot: a later call replaces the earlier listener. The second argument is
  // ignored, so nothing is removed on behalf of that object.
  void AddListener(services::AdvertListener& l, Object*) override { listener_ = &l; }
  void RemoveListener(services::AdvertListener& l) override {
    // The comparison keeps a late removal by an old listener from clearing a newer one that has
    // already taken the slot.
    if (listener_ == &l) listener_ = nullptr;
  }
  bool IsReady(std::string_view) const override { return ready; }
  void Show(std::string_view placement) override { shown.emplace_back(placement); }
  // The service reports the end of an advert of that placement.
  void Finish(AdvertResult result, const std::string& placement = kRewarded) {
    // Without a listener the report is dropped. Neither the shown list nor the pending state is
    // consulted, which lets tests send reports that nobody asked for, that come twice or that
    // arrive late.
    if (listener_) listener_->OnAdvertFinished(placement, result);
  }

private:
  bool initialized_ = false;
  services::AdvertListener* listener_ = nullptr;
};

// A floor built in code: the game manager, a kept player carrying two weapons, the offering
// dialog and the failure notice, two rune templates and a weapon template.
class OfferingWorld {
public:
  // The world's options keep a pointer to scenes, so scenes has to stay declared above world:
  // members are constructed in declaration order. The scene builders set below capture this, so
  // the object must also stay at one address.
  explicit OfferingWorld(uint64_t seed = 9) : world(Options(scenes, seed)) {
    auto owned = std::make_unique<ScriptedAdverts>();
    // The raw pointer is taken before ownership moves into Install; after the move, owned is empty
    // and adverts is the way back to the service.
    adverts = owned.get();
    services::Advertising::Install(world, std::move(owned));
    // The weapon types must exist before the Start scene loads, because BuildStart puts them into
    // the ammunition table and the player's inventory.
    pistol = fwtest::BankType("Pistol", 12);
    shotgun = fwtest::BankType("Shotgun", 8);
    knife = fwtest::BankType("Knife", 5);  // a weapon the ammunition table leaves out
    scenes.scenes["Start"] = [this](World& w) { BuildStart(w); };
    scenes.scenes["Next"] = [this](World& w) { BuildFloor(w); };
    world.LoadSceneNow("Start");
    manager = game::GameManager::instance();
    Frames(2);
  }
  static WorldOptions Options(engine::testing::CodeScenes& scenes, uint64_t seed) {
    WorldOptions options;
    options.seed = seed;
    options.scenes = &scenes;
    options.project.layers[fwtest::kPlayerLayer] = "Player";
    return options;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
  }
  fw::LocalPlayer* player() const { return fw::LocalPlayer::Of(world); }
  fw::PlayerDamageHandler* body() const { return player()->damageHandler(); }
  // The result is dereferenced without a test, so the name has to be one of the three banks
  // BuildStart gives: Pistol, Shotgun or Knife.
  fw::ItemInstance& Bank(const char* name) { return *player()->inventory()->GetUnitBank(name); }
  GameObject* Find(const char* name) const { return world.Find(name); }
  // Every object of that name, hidden ones included.
  std::vector<GameObject*> Named(const char* name) const {
    std::vector<GameObject*> found;
    // Returning true keeps the visit going. Matches are kept in visiting order, and the pickup
    // test relies on that when it takes the last match as the newest clone.
    world.VisitObjects([&](GameObject& o) {
      if (o.name() == name && !o.isMarkedForDestroy()) found.push_back(&o);
      return true;
    });
    return found;
  }
  // Clears rooms until the offering shows (the third or fourth).
  void ClearRoomsUntilOffered() {
    // Four is the largest number of rooms an offering may need, so the loop ends even when nothing
    // shows. It does nothing at all while hasShowedOffering is set; a test that wants a second
    // offering on the same floor clears that flag first.
    for (int i = 0; i < 4 && !manager->hasShowedOffering; ++i) manager->RoomCleared();
  }

  engine::testing::CodeScenes scenes;
  World world;
  ScriptedAdverts* adverts = nullptr;
  game::GameManager* manager = nullptr;
  AssetRef<fw::ItemType> pistol, shotgun, knife;
  std::shared_ptr<game::AmmoToGive> ammo;
  std::shared_ptr<game::SpawnablePickups> pickups;

private:
  // Runs once per world. What it makes beyond the floor (manager, templates, player) is not
  // rebuilt by the Next scene, so it has to outlive a scene load.
  void BuildStart(World& w) {
    GameObject* managerObject = w.CreateObject("GameManager");
    managerObject->AddComponent<AudioSource>()->playOnAwake = false;
    auto* gm = managerObject->AddComponent<game::GameManager>();
    for (const char* name : {"RuneA", "RuneB"}) {
      GameObject* rune = w.CreateObject(name);
      // Templates are inactive, so they take no part in the scene, and they are kept across loads
      // because the manager's lists go on referring to them.
      rune->SetActive(false);
      gm->allArtifacts.emplace_back(rune);
      w.DontDestroyOnLoad(*rune);
    }
    ammo = std::make_shared<game::AmmoToGive>();
    // The knife is left out on purpose of this table: the player carries one, and the reward test
    // checks that its count stays at 1.
    ammo->ammoToGiveByITems = {{pistol, 10}, {shotgun, 4}};
    ammo->OnEnable();
    gm->ammoToGive = AssetRef<game::AmmoToGive>(ammo);
    GameObject* weapon = w.CreateObject("WeaponPickup");
    weapon->SetActive(false);
    w.DontDestroyOnLoad(*weapon);
    pickups = std::make_shared<game::SpawnablePickups>();
    pickups->weapons.emplace_back(weapon);
    gm->spawnablePickups = AssetRef<game::SpawnablePickups>(pickups);
    // Fills availableArtifacts from allArtifacts, so it has to follow the loop that adds the
    // runes. Both lists then hold two entries, which is the state of a floor where no rune has
    // been taken.
    gm->ReffilArtifacts();

    GameObject* root = w.CreateObject("Player");
    root->SetTag("Player");
    root->SetLayer(fwtest::kPlayerLayer);
    root->transform().SetPosition({3, 1.02f, 4});
    root->AddComponent<fw::LocalPlayer>();
    auto* capsule = root->AddComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 2;
    // BuildFloor makes no ground to stand on; with gravity off the player keeps the position that
    // the pickup test later compares against.
    root->AddComponent<fw::PlayerController>()->gravityModifier = 0;
    root->AddComponent<fw::PlayerDamageHandler>()->maxHealth = 100;
    auto* inventory = root->AddComponent<fw::Inventory>();
    // The starting load is 7 + 3 + 1 = 11 rounds, well inside what the situation table treats as
    // low ammunition. Tests that need another load overwrite the counts.
    inventory->TryGiveUnitBank(pistol, 7);
    inventory->TryGiveUnitBank(shotgun, 3);
    inventory->TryGiveUnitBank(knife, 1);
    root->AddComponent<game::PlayerSingleton>();
    BuildFloor(w);
  }
  // Shared by both scenes, so loading Next replaces the dialog and the notice with new objects.
  // Tests reach them through the manager's offeringMenu and rewardFailedMenu, since a hidden
  // object is not found by name.
  void BuildFloor(World& w) {
    GameObject* menu = w.CreateObject("OfferingMenu");
    auto* offering = menu->AddComponent<game::OfferingMenu>();
    offering->text = menu->AddComponent<Text>();
    GameObject* failed = w.CreateObject("RewardFailed");
    failed->AddComponent<game::ResumeOnClose>();
  }
};

// --- choosing the offering ---------------------------------------------------------------------------

struct Situation {
  const char* name;
  float health;
  float armor;
  int pistolRounds;  // the shotgun and knife hold 3 and 1 on top
  bool runeTaken;    // a rune was held or dropped on this floor
  std::vector<Offerings> candidates;
};

TEST(CheckForBestOffering, OffersWhatTheSituationLacksBesidesAWeaponOrOrbs) {
  using O = Offerings;
  const Situation table[] = {
      {"nothing lacking", 100, 100, 60, true, {O::Weapon, O::Orbs}},
      {"low health", 49, 100, 60, true, {O::Weapon, O::Orbs, O::Health}},
      {"health at 50 is not low", 50, 100, 60, true, {O::Weapon, O::Orbs}},
      {"low armour", 100, 49.5f, 60, true, {O::Weapon, O::Orbs, O::Armor}},
      {"46 rounds is low ammunition", 100, 100, 42, true, {O::Weapon, O::Orbs, O::Bullets}},
      {"50 rounds is not low", 100, 100, 46, true, {O::Weapon, O::Orbs}},
      {"no rune yet", 100, 100, 60, false, {O::Weapon, O::Orbs, O::Runes}},
      {"everything lacking", 10, 0, 0, false, {O::Weapon, O::Orbs, O::Bullets, O::Runes, O::Health, O::Armor}},
  };
  // A new world per row, built with the same default seed, keeps health, ammunition and rune
  // changes of one row out of the next.
  for (const Situation& row : table) {
    SCOPED_TRACE(row.name);
    OfferingWorld run;
    run.player()->SetHealth(row.health);
    run.body()->armor = row.armor;
    run.Bank("Pistol").count = row.pistolRounds;
    // Removing one of the two available runes makes that list shorter than allArtifacts, which is
    // how a rune already taken shows. The expected candidates then leave Runes out even though one
    // rune remains.
    if (row.runeTaken) run.manager->availableArtifacts.pop_back();
    std::map<Offerings, int> seen;
    // With two candidates the standard deviation of a share is sqrt(0.25 / 600), about 0.02, so
    // the bound of 0.08 is four of them. With six candidates the expected share is 0.167, and a
    // candidate that is not drawn at all still falls outside the bound.
    constexpr int kDraws = 600;
    for (int i = 0; i < kDraws; ++i) ++seen[run.manager->CheckForBestOffering()];
    // The size has to be checked before the loop below, because seen[candidate] inserts a zero
    // entry for a candidate that was not drawn and would hide its absence from the count.
    EXPECT_EQ(seen.size(), row.candidates.size()) << "only the situation's candidates are drawn";
    for (Offerings candidate : row.candidates) {
      // Uniform: each share near 1/n; 600 draws keep a fair share within these bounds.
      const float share = static_cast<float>(seen[candidate]) / kDraws;
      EXPECT_NEAR(share, 1.0f / row.candidates.size(), 0.08f) << engine::EnumName(candidate);
    }
  }
}

TEST(CheckForBestOffering, NoRuneIsOfferedWhenNoRuneCanBeGiven) {
  OfferingWorld run;
  run.manager->allArtifacts.clear();
  // Refilling from an empty list leaves both rune lists empty and therefore equal in size. Equal
  // sizes otherwise mean that no rune was taken, so this case needs its own rule.
  run.manager->ReffilArtifacts();
  // If Runes were still one of at most six equally likely offerings, 200 draws would all miss it
  // with a probability of (5/6)^200, about 1e-16.
  for (int i = 0; i < 200; ++i) {
    EXPECT_NE(run.manager->CheckForBestOffering(), Offerings::Runes) << "an empty rune list has nothing to give";
  }
}

// --- when the offering shows ---------------------------------------------------------------------------

TEST(RoomCleared, TheThirdOrFourthRoomShowsTheOfferingOnceAndPauses) {
  // The number of rooms needed depends on the seed, so several seeds are tried and the
  // expectations follow whichever number the manager holds.
  for (uint64_t seed : {1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(seed);
    OfferingWorld run(seed);
    const int needed = run.manager->numOfroomsRequiredForOffering;
    ASSERT_TRUE(needed == 3 || needed == 4);
    GameObject* menu = run.Find("OfferingMenu");
    ASSERT_EQ(menu, nullptr) << "the dialog is hidden when the scene loads";
    // Find passes over hidden objects, so the dialog is taken from the manager's reference before
    // it has been shown.
    Ref<GameObject> dialog(run.manager->offeringMenu.get());
    // Stops one room short: with needed at 3, rooms 1 and 2 are cleared here and must change
    // nothing, and the call after the checks is the third.
    for (int room = 1; room < needed; ++room) run.manager->RoomCleared();
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_FALSE(run.player()->paused());
    run.manager->RoomCleared();
    EXPECT_TRUE(dialog->activeSelf()) << "room " << needed << " shows the offering";
    EXPECT_TRUE(run.player()->paused());
    EXPECT_TRUE(run.manager->hasShowedOffering);
    dialog->GetComponent<game::OfferingMenu>()->CancelAddWatch();
    // The checks for closing and resuming come some frames after the cancel, so neither has to be
    // complete when CancelAddWatch returns.
    run.Frames(10);
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_FALSE(run.player()->paused()) << "cancel resumes the game";
    for (int later = 0; later < 3; ++later) run.manager->RoomCleared();
    EXPECT_FALSE(dialog->activeSelf()) << "later rooms of the floor show nothing";
    EXPECT_FALSE(run.player()->paused());
  }
}

TEST(OfferingMenu, ShowsTheTextOfTheOfferingOnShow) {
  OfferingWorld run;
  // Full armour takes Armor out of the draw. The offering is still random, so the text is compared
  // with that of whichever offering the manager holds.
  run.manager->player->GetComponent<fw::PlayerDamageHandler>()->armor = 100;
  run.ClearRoomsUntilOffered();
  GameObject* dialog = run.manager->offeringMenu.get();
  const std::string shown = dialog->GetComponent<Text>()->text;
  EXPECT_EQ(shown, game::OfferingMenu::DialogText(run.manager->currentOffering));
  // The comparison above would pass with any wording, since both sides come from the same
  // function. This one pins a literal text.
  EXPECT_EQ(std::string(game::OfferingMenu::DialogText(Offerings::Bullets)),
            "You're LOW on BULLETS! Watch and ADD now to get more BULLETS!");
}

// --- the rewards -----------------------------------------------------------------------------------------

struct RewardRow {
  const char* name;
  Offerings offering;
  // The two ammunition runes. moreAmmo doubles the table's amount, while plusAmmoRoom raises the
  // limit from the capacity to 1.2 times the capacity, rounded down.
  bool plusAmmoRoom, moreAmmo;
  float health, armor;
  int pistol, shotgun;  // loaded before
  float healthAfter, armorAfter;
  int pistolAfter, shotgunAfter, orbsAfter;
};

// Worked for the pistol: 7 + 10 = 17 stops at the capacity of 12, or at 14 with Plus Ammo Room,
// since 12 x 1.2 = 14.4 and rounds are whole. For the shotgun, 3 + 4 = 7 fits; with both runes 3 +
// 8 = 11 stops at 9, from 8 x 1.2 = 9.6. Health 70 + 50 stops at 100, but armour 90 + 50 reaches
// 140.
TEST(GiveReward, PaysEachOfferingItsAmountWithinItsLimits) {
  using O = Offerings;
  // Capacities: pistol 12, shotgun 8; the table gives 10 and 4.
  const RewardRow table[] = {
      {"health up by 50", O::Health, false, false, 30, 0, 7, 3, 80, 0, 7, 3, 0},
      {"health at most the maximum", O::Health, false, false, 70, 0, 7, 3, 100, 0, 7, 3, 0},
      {"armour past the maximum", O::Armor, false, false, 100, 90, 7, 3, 100, 140, 7, 3, 0},
      {"bullets fill up to capacity", O::Bullets, false, false, 100, 0, 7, 3, 100, 0, 12, 7, 0},
      {"bullets twice with More Ammo", O::Bullets, false, true, 100, 0, 0, 0, 100, 0, 12, 8, 0},
      {"a full bank takes nothing", O::Bullets, false, false, 100, 0, 12, 8, 100, 0, 12, 8, 0},
      {"Plus Ammo Room passes capacity", O::Bullets, true, false, 100, 0, 7, 3, 100, 0, 14, 7, 0},
      {"Plus Ammo Room clamps at 1.2 x, whole", O::Bullets, true, true, 100, 0, 7, 3, 100, 0, 14, 9, 0},
      {"Plus Ammo Room from empty", O::Bullets, true, false, 100, 0, 0, 0, 100, 0, 10, 4, 0},
      {"orbs", O::Orbs, false, false, 100, 0, 7, 3, 100, 0, 7, 3, 2000},
  };
  for (const RewardRow& row : table) {
    SCOPED_TRACE(row.name);
    OfferingWorld run;
    run.manager->hasPlusAmmoRoom = row.plusAmmoRoom;
    run.manager->hasMoreAmmoRune = row.moreAmmo;
    run.player()->SetHealth(row.health);
    run.body()->armor = row.armor;
    run.Bank("Pistol").count = row.pistol;
    run.Bank("Shotgun").count = row.shotgun;
    // Setting the offering directly skips the random draw and the dialog, so the row tests the
    // payment alone.
    run.manager->currentOffering = row.offering;
    run.manager->GiveReward();
    EXPECT_FLOAT_EQ(run.player()->health(), row.healthAfter);
    EXPECT_FLOAT_EQ(run.body()->armor, row.armorAfter);
    EXPECT_EQ(run.Bank("Pistol").count, row.pistolAfter);
    EXPECT_EQ(run.Bank("Shotgun").count, row.shotgunAfter);
    // The knife holds 1 of 5 rounds, so there is room for a gift and an unwanted one would show in
    // the count.
    EXPECT_EQ(run.Bank("Knife").count, 1) << "a weapon the table leaves out gets nothing";
    EXPECT_EQ(run.manager->totalOrbsGathered, row.orbsAfter);
  }
}

TEST(GiveReward, ARuneOrWeaponPickupAppearsAtThePlayersFeet) {
  OfferingWorld run;
  run.manager->currentOffering = Offerings::Runes;
  run.manager->GiveReward();
  EXPECT_EQ(run.manager->availableArtifacts.size(), 1u) << "the rune given leaves the list";
  run.manager->GiveReward();
  EXPECT_TRUE(run.manager->availableArtifacts.empty());
  run.manager->GiveReward();  // nothing left: nothing given
  // Which rune comes first is random, so both names are counted together. The third call must add
  // nothing, or the total would be 5.
  EXPECT_EQ(run.Named("RuneA").size() + run.Named("RuneB").size(), 4u) << "two templates and two clones";

  run.manager->currentOffering = Offerings::Weapon;
  run.manager->GiveReward();
  const std::vector<GameObject*> weapons = run.Named("WeaponPickup");
  ASSERT_EQ(weapons.size(), 2u) << "the template and its clone";
  const Vector3 feet = run.player()->position();
  // The last match is the clone, made after its template. The player stands at (3, 1.02, 4), away
  // from the origin where the template was left, so a clone that kept the template's position
  // would fail.
  EXPECT_LT(glm::distance(weapons.back()->transform().position(), feet), 1e-4f) << "the clone stands at the player";
  for (const char* rune : {"RuneA", "RuneB"}) {
    EXPECT_LT(glm::distance(run.Named(rune).back()->transform().position(), feet), 1e-4f) << rune;
  }
}

// --- the advert and its one reward ------------------------------------------------------------------

class AdvertOutcomes : public ::testing::Test {
protected:
  // The offering up, its reward Orbs, the watch button pressed.
  void WatchOffering() {
    run.ClearRoomsUntilOffered();
    // Replaces the drawn offering, and has to come after the dialog has shown because the draw
    // sets the same field. Orbs suit the outcome tests: a payment is exactly 2000 on a counter
    // that starts at 0.
    run.manager->currentOffering = Offerings::Orbs;
    dialog = run.manager->offeringMenu.get();
    notice = run.manager->rewardFailedMenu.get();
    dialog->GetComponent<game::OfferingMenu>()->WatchADDButtonPressed();
  }
  OfferingWorld run;
  // These are Refs rather than raw pointers because one test outlives the dialog: a Ref to a
  // destroyed object tests false instead of dangling.
  Ref<GameObject> dialog, notice;
};

TEST_F(AdvertOutcomes, AWatchedAdvertPaysOnceAndResumes) {
  WatchOffering();
  // Comparing the whole list checks the placement and also that a single press started a single
  // advert.
  ASSERT_EQ(run.adverts->shown, std::vector<std::string>{kRewarded});
  EXPECT_EQ(run.manager->totalOrbsGathered, 0) << "nothing before the advert ends";
  run.adverts->Finish(AdvertResult::Finished);
  EXPECT_EQ(run.manager->totalOrbsGathered, 2000);
  run.Frames(10);
  EXPECT_FALSE(run.player()->paused());
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_FALSE(notice->activeSelf());
  run.adverts->Finish(AdvertResult::Finished);
  EXPECT_EQ(run.manager->totalOrbsGathered, 2000) << "a second report of the same advert pays nothing";
}

TEST_F(AdvertOutcomes, SkippedOrFailedPaysNothingAndTheNoticeResumes) {
  for (AdvertResult result : {AdvertResult::Skipped, AdvertResult::Failed}) {
    SCOPED_TRACE(services::AdvertResultName(result));
    // Both results run in one world. Without this reset the second pass would skip clearing rooms
    // and show no new dialog; with it, the pass also checks that the closed notice left the
    // manager able to take another advert.
    run.manager->hasShowedOffering = false;
    WatchOffering();
    run.adverts->Finish(result);
    EXPECT_EQ(run.manager->totalOrbsGathered, 0);
    EXPECT_TRUE(notice->activeSelf()) << "the failure notice shows";
    EXPECT_TRUE(run.player()->paused()) << "and the game waits for it";
    // The first report has already used up the pending reward, so a Finished that follows a
    // Skipped must find nothing to pay.
    run.adverts->Finish(AdvertResult::Finished);
    EXPECT_EQ(run.manager->totalOrbsGathered, 0) << "a later report of that advert pays nothing";
    notice->GetComponent<game::ResumeOnClose>()->CloseAndResume();
    run.Frames(10);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_FALSE(run.player()->paused()) << "the notice's button resumes the game";
  }
}

TEST_F(AdvertOutcomes, AnAdvertNotReadyShowsTheNoticeAndNoAdvert) {
  // Has to be cleared before WatchOffering, which presses the button. The dialog then gives way to
  // the notice at once, with no reward left pending for the report sent below.
  run.adverts->ready = false;
  WatchOffering();
  EXPECT_TRUE(run.adverts->shown.empty());
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_TRUE(notice->activeSelf());
  run.adverts->Finish(AdvertResult::Finished);
  EXPECT_EQ(run.manager->totalOrbsGathered, 0) << "an advert the game did not show pays nothing";
}

TEST_F(AdvertOutcomes, OnlyTheGamesOwnRewardedAdvertPays) {
  run.adverts->Finish(AdvertResult::Finished);
  EXPECT_EQ(run.manager->totalOrbsGathered, 0) << "an advert nobody asked for";
  WatchOffering();
  run.adverts->Finish(AdvertResult::Finished, "");
  EXPECT_EQ(run.manager->totalOrbsGathered, 0) << "the interstitial's end is ignored";
  // Ignoring a report must not use up the claim: the offering's reward stays pending for the
  // report of the rewarded advert.
  EXPECT_EQ(run.manager->pendingAdvertReward(), game::GameManager::AdvertReward::Offering);
}

TEST_F(AdvertOutcomes, AReportAfterASceneLoadPaysNothingAndTouchesNoDestroyedObject) {
  WatchOffering();
  // The scene changes while the advert is still open. The manager and the player carry over, but
  // the dialog and notice that the advert was started from are destroyed and replaced.
  run.world.LoadSceneNow("Next");
  run.Frames(2);
  EXPECT_FALSE(dialog) << "the old dialog is gone";
  run.adverts->Finish(AdvertResult::Finished);
  // Both results are sent because they take different paths: Finished could pay a reward, while
  // Skipped could open a notice.
  run.adverts->Finish(AdvertResult::Skipped);
  EXPECT_EQ(run.manager->totalOrbsGathered, 0);
  EXPECT_FALSE(run.manager->rewardFailedMenu->activeSelf()) << "the new floor's notice stays hidden";
}

TEST_F(AdvertOutcomes, TheAdvertStandPaysItsOrbsOnlyForAWatchedAdvert) {
  // An amount other than the offering's 2000 makes a payment of the wrong reward visible in the
  // total.
  run.manager->orbsForRewardAd = 500;
  ASSERT_TRUE(run.manager->ShowAdvertStandAdd());
  EXPECT_FALSE(run.manager->ShowAdvertStandAdd()) << "one at a time";
  run.adverts->Finish(AdvertResult::Skipped);
  EXPECT_EQ(run.manager->totalOrbsGathered, 0);
  // The skipped advert must release the pending slot, otherwise this second request would be
  // refused like the one made while the first advert was open.
  ASSERT_TRUE(run.manager->ShowAdvertStandAdd());
  run.adverts->Finish(AdvertResult::Finished);
  run.adverts->Finish(AdvertResult::Finished);
  EXPECT_EQ(run.manager->totalOrbsGathered, 500) << "paid once";
  run.adverts->ready = false;
  EXPECT_FALSE(run.manager->ShowAdvertStandAdd());
}

}  // namespace

// --- the shipped dialogs --------------------------------------------------------------------------------

#include "engine/ui/selectable.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"
#include "game_fixture.h"

namespace {

// A press at the centre of the named widget, on a 1280 x 720 screen; false when nothing took it.
bool Press(engine::World& world, const char* path) {
  // The same screen size goes into the widget's rectangle and into the click; with different sizes
  // the computed centre would miss the widget.
  const engine::Vector2 screen{1280, 720};
  engine::GameObject* target = world.Find(path);
  auto* rect = target ? target->GetComponent<engine::UIRect>() : nullptr;
  if (!rect) return false;
  engine::Selectable* pressed = engine::UIClick(world, rect->ComputeScreenRect(screen).center(), screen);
  // The click goes to whatever lies on top at that point, so comparing the object hit with the
  // target turns a covered button into a failure.
  return pressed && &pressed->gameObject() == target;
}

TEST(ShippedOffering, TheDialogsButtonsTakeTheAdvertAndTheNoticeResumes) {
  struct Row {
    const char* outcome;
    bool rewarded;
  };
  for (const Row& row : {Row{"finished", true}, Row{"skipped", false}}) {
    SCOPED_TRACE(row.outcome);
    auto stored = engine::SettingsStore::OpenInMemory();
    // The outcome of the simulated adverts is read from the settings, so it is stored before the
    // store is handed over to the game.
    stored->SetString(services::AdvertBehaviour::kOutcomeKey, row.outcome);
    gametest::GameWorld game(std::move(stored));
    game.Load("SpawnRoom");
    game.Frames(2);
    game::GameManager& manager = gametest::GameWorld::Manager();
    manager.BeginNewGame();
    // The same wait also covers the change from SpawnRoom to Floor, which the next line asserts
    // before the player is looked up.
    game.Frames(200);  // adverts are ready 2 s after the service starts
    ASSERT_EQ(game.world.activeScene().name, "Floor");
    fw::LocalPlayer* player = fw::LocalPlayer::Of(game.world);
    for (int room = 0; room < 4 && !manager.hasShowedOffering; ++room) manager.RoomCleared();
    // Set after the dialog is up, for the same reason as in the fixture above: the draw would
    // overwrite it.
    manager.currentOffering = Offerings::Orbs;
    // The total is compared with this starting value, so the check does not depend on the orbs
    // held when the run begins.
    const int orbs = manager.totalOrbsGathered;
    game.Frames(1);
    ASSERT_TRUE(player->paused());
    ASSERT_TRUE(Press(game.world, "HUD/OfferingMenu/Watch")) << "the watch button is on top and pressable";
    EXPECT_EQ(game.world.Find("HUD/OfferingMenu"), nullptr) << "the dialog goes while the advert plays";
    game.Frames(200);  // the advert plays 3 s
    EXPECT_EQ(manager.totalOrbsGathered, orbs + (row.rewarded ? 2000 : 0));
    // A finished advert resumes play by itself; a skipped one leaves the player paused until the
    // notice's Close button is pressed.
    if (!row.rewarded) {
      EXPECT_TRUE(player->paused()) << "the notice holds the game";
      ASSERT_TRUE(Press(game.world, "HUD/RewardFailed/Close"));
      game.Frames(10);
      EXPECT_EQ(game.world.Find("HUD/RewardFailed"), nullptr);
    }
    EXPECT_FALSE(player->paused()) << "play goes on";
    EXPECT_NE(game.world.Find("HUD/OtherUI"), nullptr) << "with the HUD back";
  }
}

}  // namespace
