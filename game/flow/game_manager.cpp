/*
 * Keeps one manager alive across scene loads and rewires it to each new scene. Awake accepts the
 * first copy, loads the progress and subscribes OnSceneLoaded, which resets the per-floor state,
 * builds a floor's dungeon and, outside the ending scene, finds the scene's objects by name before
 * it shows the menu or starts a coroutine. The pausing and message methods work on the references
 * found there and test them for null, so they do nothing for a part the scene lacks. The
 * isInstance_ flag tells the accepted copy from a rejected one when the object is destroyed or the
 * game quits.
 */
#include "game/flow/game_manager.h"

#include "game/encounters/encounter_pools.h"

#include "game/menus/player_options.h"

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "framework/player/local_player.h"
#include "framework/player/pain_display.h"
#include "framework/player/first_person_camera.h"
#include "game/dungeon/dungeon_map.h"
#include "game/encounters/area.h"
#include "game/encounters/boss_health.h"
#include "game/player/player_body_rules.h"
#include "game/player/touch_input_bridge.h"
#include "game/progression/weapon_type_item_pair_dictionary.h"
#include "rig/controls.h"
#include "game/flow/player_singleton.h"
#include "game/flow/rune_description.h"
#include "game/flow/run_summary.h"
#include "game/flow/saved_progress.h"
#include "game/flow/scene_names.h"
#include "game/flow/settings_x.h"
#include "game/flow/touch_rig_singleton.h"
#include "game/loot/ammo_to_give.h"
#include "game/loot/spawnable_pickups.h"
#include "game/menus/player_options.h"
#include "game/player/message_board.h"

namespace game {

namespace {

// Set once by the accepted copy in Awake and emptied in its OnDestroy, so instance() returns null
// outside that span.
engine::Ref<GameManager> liveInstance;

}  // namespace

GameManager* GameManager::instance() { return liveInstance.get(); }

// Lists the manager's members for the visitor under fixed string names, so renaming a member
// leaves its string as it was. Authored assets and tuning values go through the plain call, some
// with a Range, while values that change during play go through State. The private inCombat_ and
// currentPowerup_ are listed without their trailing underscore.
void GameManager::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("gameID", gameID);
  v.State("hasShowedOffering", hasShowedOffering);
  v.State("numOfRoomsCleared", numOfRoomsCleared);
  v.State("numOfroomsRequiredForOffering", numOfroomsRequiredForOffering);
  v("ammoToGive", ammoToGive);
  v("spawnablePickups", spawnablePickups);
  v.State("rewardFailedMenu", rewardFailedMenu);
  v.State("currentOffering", currentOffering);
  v.State("fireButton", fireButton);
  v.State("isChangingWeaponOutOfAmmo", isChangingWeaponOutOfAmmo);
  v.State("autoFireEnabled", autoFireEnabled);
  v.State("hasPlusSpeedRune", hasPlusSpeedRune);
  v.State("hasPlusDamageRune", hasPlusDamageRune);
  v.State("hasInfiniteAmmoOnFloor", hasInfiniteAmmoOnFloor);
  v.State("hasPlusAmmoRoom", hasPlusAmmoRoom);
  v.State("hasFastFingersRune", hasFastFingersRune);
  v.State("has1upRune", has1upRune);
  v.State("hasDoubleOrbsRune", hasDoubleOrbsRune);
  v.State("hasHeavyArmorRune", hasHeavyArmorRune);
  v.State("hasBetterHealthkitRune", hasBetterHealthkitRune);
  v.State("hasMoreAmmoRune", hasMoreAmmoRune);
  v.State("touchRig", touchRig);
  v.State("bossHealthUI", bossHealthUI);
  v("bloodDecal", bloodDecal);
  v("allArtifacts", allArtifacts);
  v.State("availableArtifacts", availableArtifacts);
  v.State("offeringMenu", offeringMenu);
  v.State("dungeonLayout", dungeonLayout);
  v.State("music", music);
  v("battleMusic", battleMusic);
  v("ambientMusic", ambientMusic);
  v("spawnSound", spawnSound);
  v.State("battleMusicTime", battleMusicTime);
  v.State("ambientMusicTime", ambientMusicTime);
  v.State("currentMusicIndex", currentMusicIndex);
  v.State("enemyCounter", enemyCounter);
  v.State("currentArea", currentArea);
  v.State("player", player);
  v.State("loadingScreen", loadingScreen);
  v("doorMaterial", doorMaterial);
  v("doorOpen", doorOpen);
  v("doorLocked", doorLocked);
  v("floorModifiers", floorModifiers);
  v.State("currentFloorIndex", currentFloorIndex);
  v.State("totalOrbsGathered", totalOrbsGathered);
  v.State("SpawnEffect", SpawnEffect);
  v.State("crosshair", crosshair);
  v("weaponDictionary", weaponDictionary);
  v.State("currentSelectedWeapons", currentSelectedWeapons);
  v.State("controls", controls);
  v.State("otherUI", otherUI);
  v.State("runeDescription", runeDescription);
  v.State("skipMainMenu", skipMainMenu);
  v.State("previousWeapons", previousWeapons);
  v.State("previousHealth", previousHealth);
  v.State("previousArmor", previousArmor);
  v.State("messageBoard", messageBoard);
  v("orbsForRewardAd", orbsForRewardAd, engine::Range(0, 1000000));
  v("painTexture", painTexture);
  v("desiredMainPathMinLength", desiredMainPathMinLength, engine::Range(0, 25));
  v("desiredMainPathMaxLength", desiredMainPathMaxLength, engine::Range(0, 25));
  v("desiredNumberOfMinBranches", desiredNumberOfMinBranches, engine::Range(0, 25));
  v("desiredNumberOfMaxBranches", desiredNumberOfMaxBranches, engine::Range(0, 25));
  v("desiredMinBranchLength", desiredMinBranchLength, engine::Range(0, 25));
  v("desiredMaxBranchLength", desiredMaxBranchLength, engine::Range(0, 25));
  v.State("dungeonMap", dungeonMap);
  v.State("currentSceneName", currentSceneName);
  v.State("selectedDifficulty", selectedDifficulty);
  v.State("gamePlayTutorialPhase", gamePlayTutorialPhase);
  v("powerupTime", powerupTime, engine::Range(0.1, 3600));
  v.State("powerupScreen", powerupScreen);
  v.State("inCombat", inCombat_);
  v.State("currentPowerup", currentPowerup_);

  // Ops pair a name with a method. The string is separate from the method, so whoever refers to an
  // operation by name depends on this text and not on the C++ identifier.
  v.Op<&GameManager::BeginNewGame>("BeginNewGame");
  v.Op<&GameManager::PauseGame>("PauseGame");
  v.Op<&GameManager::UnpauseGame>("UnpauseGame");
  v.Op<&GameManager::ToggleControls>("ToggleControls");
  v.Op<&GameManager::PostMessage>("PostMessage");
  v.Op<&GameManager::SaveData>("SaveData");
  v.Op<&GameManager::StartSpawningRoomRoutine>("StartSpawningRoomRoutine");
  v.Op<&GameManager::MoveToNextFloor>("MoveToNextFloor");
  v.Op<&GameManager::PlayRoomTransitionEffect>("PlayRoomTransitionEffect");
  v.Op<&GameManager::PlayerDied>("PlayerDied");
  v.Op<&GameManager::ShowRewardedAdd>("ShowRewardedAdd");
}

engine::SettingsStore& GameManager::settings() const { return world()->settings(); }

// --- creation -------------------------------------------------------------------------------------------

void GameManager::Awake() {
  if (GameManager* live = instance(); live && live != this) {
    // A scene that carries its own copy loses it; the live one wires the scene.
    world()->Destroy(gameObject());
    // Returning before isInstance_ is set turns this copy's OnDestroy and OnApplicationQuit into
    // no-ops, so it neither saves nor removes registrations that belong to the live manager.
    return;
  }
  services::Advertising& ads = services::Advertising::Of(*world());
  ads.Initialize(gameID);
  ads.AddListener(*this, this);
  InstallPlayerBodyRules(*world());
  world()->time().SetTargetFrameRate(60);
  music.Reset(GetComponent<engine::AudioSource>());
  liveInstance.Reset(this);
  isInstance_ = true;
  world()->DontDestroyOnLoad(gameObject());
  ReffilArtifacts();
  InitializeData();
  // Subscribed last, so the handler cannot run before the music source, the rune list and the
  // progress are set up. The token is kept because OnDestroy needs it to unsubscribe; the lambda
  // captures this and must not outlive the manager.
  sceneLoadedToken_ = world()->sceneLoaded.Add([this](const engine::Scene& scene) { OnSceneLoaded(scene); }, this);
}

// Undoes what Awake registered with the advertising service and the world, both of which would
// otherwise keep pointing at a destroyed manager.
void GameManager::OnDestroy() {
  if (!isInstance_) return;
  services::Advertising::Of(*world()).RemoveListener(*this);
  world()->sceneLoaded.Remove(sceneLoadedToken_);
  if (instance() == this) liveInstance.Reset();
}

void GameManager::OnApplicationQuit() {
  if (isInstance_) SaveData();
}

// --- scene wiring ---------------------------------------------------------------------------------------

void GameManager::OnSceneLoaded(const engine::Scene& scene) {
  engine::Random& random = world()->random();
  hasShowedOffering = false;
  pendingAdvertReward_ = AdvertReward::Nothing;  // the dialog that asked for it is gone
  numOfRoomsCleared = 0;
  // The upper bound is excluded, so a floor needs 3 or 4 cleared rooms before its offering.
  numOfroomsRequiredForOffering = random.Range(3, 5);
  currentSceneName = scene.name;
  RunSummary::Of(*world()).SceneLoaded(*this, scene.name);  // before the floor's runes are reset
  hasInfiniteAmmoOnFloor = false;
  ReffilArtifacts();
  SetCurrentPowerup(PowerUpTypes::None);
  battleMusicTime = 0;
  ambientMusicTime = 0;
  // True for kSpawnRoom alone. kSpawnRoomDemo passes through the floor steps below and joins the
  // hub's path only where currentFloorIndex is set to 0.
  const bool hub = scene.name == kSpawnRoom;
  // Written when a scene other than the hub loads at index 0, as a run's first floor does, and not
  // at program start. The test reads the index before the hub branch below can reset it.
  if (currentFloorIndex == 0 && !hub) SettingsX::SetBool(settings(), "GameLaunchedFirstTime", true);
  SetInCombat(false);
  if (!hub && scene.name != kEndingScene) {
    engine::GameObject* map = world()->Find("DungeonMap");
    dungeonMap.Reset(map ? map->GetComponent<DungeonMap>() : nullptr);
    GenerateDungeon();
  }
  if (!hub) {
    // Draws an index from 0 to size - 1: with four tracks, 0 to 3. Only the choice is made here;
    // the scene still opens with the ambient clip.
    currentMusicIndex = random.Range(0, static_cast<int>(battleMusic.size()));
    if (music) {
      music->SetClip(ambientMusic);
      music->Play();
    }
  }
  // Comes before the ending scene's return, so that scene also gets the stored volume and sound
  // switch.
  ApplyStoredAudioAndLook();
  if (scene.name == kEndingScene) return;
  LookUpSceneObjects();
  WarmEncounterPools(*world());  // once the rooms have drawn their waves and the spawn effect is known
  if (hub || scene.name == kSpawnRoomDemo) {
    // Returning to the hub restarts the floor count whether the menu is shown or skipped.
    currentFloorIndex = 0;
    if (!skipMainMenu) {
      // The menu stands alone: the HUD's counters belong to play, as the body and rig do.
      if (player) player->SetActive(false);
      if (touchRig) touchRig->SetActive(false);
      if (otherUI) otherUI->SetActive(false);
      return;
    }
    if (engine::GameObject* camera = world()->Find("MainMenuCamera")) camera->SetActive(false);
    if (engine::GameObject* menu = world()->Find("MainMenu")) menu->SetActive(false);
    StartCoroutine(SpawningRoomRoutine());
    return;
  }
  // The hub's menu may have hidden the kept player and rig; a floor is played with both.
  if (player) player->SetActive(true);
  if (touchRig) touchRig->SetActive(true);
  // ArmPlayer first waits 0.1 seconds, about six frames at the 60 per second set in Awake, which
  // leaves time for the scene's own player to give way to the kept one.
  StartCoroutine(ArmPlayer());
}

engine::GameObject* GameManager::KeptOrFound(engine::GameObject* kept, const char* name) const {
  return kept ? kept : world()->Find(name);
}

namespace {
// Searches depth first and returns the first match: a child is tested before its own descendants,
// and those before its next sibling. The root itself is not tested, and null means no match.
// Walking the children directly also reaches hidden objects.
engine::GameObject* FindBelow(engine::Transform& root, std::string_view name) {
  for (engine::Transform* child : root.children()) {
    if (child->gameObject().name() == name) return &child->gameObject();
    if (engine::GameObject* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}
}  // namespace

// Relies on touchRig being current, so LookUpSceneObjects must set it before calling this. Without
// a rig, or without a match in it, the name is looked up in the whole scene.
engine::GameObject* GameManager::FindInRig(const char* name) const {
  engine::GameObject* inRig = touchRig ? FindBelow(touchRig->transform(), name) : nullptr;
  return inRig ? inRig : world()->Find(name);
}

// The reference has to be taken before hiding, since a lookup by name is not relied on to find
// hidden objects. Callers keep the result to show the object later.
engine::GameObject* GameManager::FindAndHide(const char* name) {
  engine::GameObject* found = world()->Find(name);
  if (found) found->SetActive(false);
  return found;
}

// Every reference is assigned even when nothing is found, so a scene lacking an object leaves null
// rather than a leftover from the previous scene. The ending scene never gets here and keeps the
// old references.
void GameManager::LookUpSceneObjects() {
  engine::World& w = *world();
  SpawnEffect.Reset(w.Find("SpawnEffect"));
  loadingScreen.Reset(FindAndHide("LoadingScreen"));
  engine::GameObject* bossBar = FindAndHide("BossHealth");
  bossHealthUI.Reset(bossBar ? bossBar->GetComponent<BossHealth>() : nullptr);
  offeringMenu.Reset(FindAndHide("OfferingMenu"));
  rewardFailedMenu.Reset(FindAndHide("RewardFailed"));
  enemyCounter.Reset(w.Find("EnemiesLeft"));
  engine::GameObject* cross = w.Find("CrossHair");
  crosshair.Reset(cross ? cross->GetComponent<engine::Image>() : nullptr);
  if (enemyCounter) enemyCounter->SetActive(false);
  powerupScreen.Reset(FindAndHide("PowerupScreen"));
  engine::GameObject* rune = w.Find("RuneDescription");
  runeDescription.Reset(rune ? rune->GetComponent<RuneDescription>() : nullptr);
  if (rune) rune->SetActive(false);
  engine::GameObject* board = w.Find("MessageBoard");
  messageBoard.Reset(board ? board->GetComponent<MessageBoard>() : nullptr);
  // A scene's own player and rig give way to the kept ones on their first frame, and the kept ones
  // may be hidden (the hub hides them behind its menu), so those are taken before the names, and
  // the control panel is looked for inside the rig whether shown or not.
  touchRig.Reset(KeptOrFound(TouchRigSingleton::instance(), kRigRootName));
  controls.Reset(FindInRig(kRigControlsName));
  otherUI.Reset(w.Find("OtherUI"));
  // The rig's switches hide the fire button by deactivating it, so it is looked for in the rig too.
  fireButton.Reset(FindInRig("Button-Fire"));
  player.Reset(KeptOrFound(PlayerSingleton::instance(), "Player"));
}

// Volume and the sound switch stay independent: turning sound off pauses the master output and
// leaves the level alone. With no stored SoundOn value the sound plays.
void GameManager::ApplyStoredAudioAndLook() {
  engine::SettingsStore& stored = settings();
  ApplyPlayerOptions(*world());
  engine::AudioSystem& audio = engine::AudioSystem::Of(*world());
  audio.SetMasterVolume(StoredVolume(stored));
  audio.SetMasterPaused(!SettingsX::GetBool(stored, "SoundOn", true));
}

// The reset precedes the load so that OnSceneLoaded works from the new run's values.
void GameManager::BeginNewGame() {
  ResetData();
  world()->LoadScene(kFloorScene);
}

// --- pausing --------------------------------------------------------------------------------------------

fw::LocalPlayer* GameManager::localPlayer() const { return fw::LocalPlayer::Of(*world()); }

TouchInputBridge* GameManager::playerInput() const {
  fw::LocalPlayer* local = localPlayer();
  return local ? local->GetComponent<TouchInputBridge>() : nullptr;
}

// Shuts off the input bridge, the HUD with the touch controls, and the player itself.
// UnpauseGameCo restores all three, so a step added here needs its counterpart there.
void GameManager::PauseGame() {
  if (TouchInputBridge* input = playerInput()) input->SetEnabled(false);
  ToggleControls(false);
  if (fw::LocalPlayer* local = localPlayer()) local->SetPaused(true);
}

void GameManager::ToggleControls(bool toggle) {
  if (otherUI) otherUI->SetActive(toggle);
  if (controls) rig::Controls::SetControlsEnabled(*controls, toggle);
}

// Returns before the input is back, because the routine enables it only after its wait.
void GameManager::UnpauseGame() { StartCoroutine(UnpauseGameCo()); }

// The player and controls return at once, but the input bridge stays off for another 0.1 seconds.
// Player and bridge are looked up afresh after the wait, as either may have gone meanwhile.
engine::Routine GameManager::UnpauseGameCo() {
  if (fw::LocalPlayer* local = localPlayer()) local->SetPaused(false);
  ToggleControls(true);
  co_await engine::WaitForSeconds{0.1f};
  if (TouchInputBridge* input = playerInput()) input->SetEnabled(true);
  rig::Controls::Of(*world()).ResetAxes();
}

void GameManager::PostMessage(std::string message) {
  if (messageBoard) messageBoard->SetMessageToShow(std::move(message));
}

// Swaps the display's texture instead of disabling the component: true puts painTexture in, false
// an empty reference. A missing player, camera or pain display ends the chain with null and
// nothing changes.
void GameManager::SetPainFlash(bool shown) {
  fw::LocalPlayer* local = localPlayer();
  fw::FirstPersonCamera* camera = local ? local->camera() : nullptr;
  fw::PainDisplay* pain = camera ? camera->GetComponent<fw::PainDisplay>() : nullptr;
  if (pain) pain->SetTexture(shown ? painTexture : engine::AssetRef<engine::Texture>());
}

}  // namespace game
