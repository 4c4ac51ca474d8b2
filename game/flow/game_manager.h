#pragma once

// The one long-lived behaviour of the game. It is created with the first scene, survives every
// later scene load and holds the whole run: the saved progress, the floor being played, the combat
// state and music, runes and power-ups, the offering, and references to the current scene's
// objects that other behaviours need. Everything reaches it through `GameManager::instance`.
//
// On creation: a second copy destroys its own object and stops; otherwise it initialises the
// advertising service, sets 60 frames per second, takes the music source on its object, keeps
// itself alive, refills the rune list, loads the progress and subscribes to scene loads.
//
// On every scene load, in order: per-floor counters and music positions reset, the rune list
// refilled, the power-up ended, combat off (ambient track, doors open); floor scenes build their
// dungeon and pick a battle track; hub and floor scenes look their HUD, menus, player and rig up,
// apply the stored sensitivity and sound; the hub then shows the main menu or runs the spawn-room
// routine, a floor arms the player.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/world.h"
#include "engine/render_data/material.h"
#include "engine/render_data/texture.h"
#include "engine/ui/image.h"
#include "game/common/carried_weapon.h"
#include "game/common/enums.h"
#include "game/common/floor_modifier.h"
#include "game/dungeon/room_placement.h"
#include "services/advertising.h"

namespace fw {
class LocalPlayer;
}

namespace game {

class MessageBoard;
class RuneDescription;
class TouchInputBridge;
class WeaponTypeItemPairDictionary;
class Area;
class BossHealth;
class DungeonMap;
class AmmoToGive;
class SpawnablePickups;

class GameManager : public engine::Behaviour, public services::AdvertListener {
  UC_COMPONENT(GameManager, engine::Behaviour)

public:
  // --- the record, in declaration order ------------------------------------------------------
  std::string gameID = "5137461";
  bool hasShowedOffering = false;
  int numOfRoomsCleared = 0;
  int numOfroomsRequiredForOffering = 0;
  engine::AssetRef<AmmoToGive> ammoToGive;
  engine::AssetRef<SpawnablePickups> spawnablePickups;
  engine::Ref<engine::GameObject> rewardFailedMenu;
  Offerings currentOffering = Offerings::Bullets;
  engine::Ref<engine::GameObject> fireButton;
  bool isChangingWeaponOutOfAmmo = false;
  bool autoFireEnabled = false;
  bool hasPlusSpeedRune = false;
  bool hasPlusDamageRune = false;
  bool hasInfiniteAmmoOnFloor = false;
  bool hasPlusAmmoRoom = false;
  bool hasFastFingersRune = false;
  bool has1upRune = false;
  bool hasDoubleOrbsRune = false;
  bool hasHeavyArmorRune = false;
  bool hasBetterHealthkitRune = false;
  bool hasMoreAmmoRune = false;
  engine::Ref<engine::GameObject> touchRig;
  engine::Ref<BossHealth> bossHealthUI;                   // the boss health bar
  engine::Ref<engine::GameObject> bloodDecal;             // a template
  std::vector<engine::Ref<engine::GameObject>> allArtifacts;        // the ten rune pickup templates
  std::vector<engine::Ref<engine::GameObject>> availableArtifacts;  // the ones still obtainable
  engine::Ref<engine::GameObject> offeringMenu;
  std::vector<RoomPlacement> dungeonLayout;  // the rooms placed on this floor, in the order placed
  engine::Ref<engine::AudioSource> music;
  std::vector<engine::AssetRef<engine::AudioClip>> battleMusic;
  engine::AssetRef<engine::AudioClip> ambientMusic;
  engine::AssetRef<engine::AudioClip> spawnSound;
  float battleMusicTime = 0;
  float ambientMusicTime = 0;
  int currentMusicIndex = 0;
  engine::Ref<engine::GameObject> enemyCounter;
  engine::Ref<Area> currentArea;  // the encounter whose fight started last
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> loadingScreen;
  engine::AssetRef<engine::Material> doorMaterial;
  engine::Color doorOpen = engine::Color::White();
  engine::Color doorLocked = engine::Color::White();
  std::vector<FloorModifier> floorModifiers;
  int currentFloorIndex = 0;
  int totalOrbsGathered = 0;
  engine::Ref<engine::GameObject> SpawnEffect;
  engine::Ref<engine::Image> crosshair;
  engine::AssetRef<WeaponTypeItemPairDictionary> weaponDictionary;
  std::map<Skills, int> skills;
  std::array<WeaponTypes, kLoadoutSlots> currentSelectedWeapons{WeaponTypes::LaserPistol, WeaponTypes::LaserPistol,
                                                                 WeaponTypes::LaserPistol, WeaponTypes::LaserPistol,
                                                                 WeaponTypes::LaserPistol};
  engine::Ref<engine::GameObject> controls;
  engine::Ref<engine::GameObject> otherUI;
  engine::Ref<RuneDescription> runeDescription;
  bool skipMainMenu = false;
  std::vector<CarriedWeapon> previousWeapons;
  float previousHealth = 0;
  float previousArmor = 0;
  engine::Ref<MessageBoard> messageBoard;
  int orbsForRewardAd = 0;
  engine::AssetRef<engine::Texture> painTexture;
  int desiredMainPathMinLength = 0;
  int desiredMainPathMaxLength = 0;
  int desiredNumberOfMinBranches = 0;
  int desiredNumberOfMaxBranches = 0;
  int desiredMinBranchLength = 0;
  int desiredMaxBranchLength = 0;
  engine::Ref<DungeonMap> dungeonMap;
  std::string currentSceneName;
  Difficulty selectedDifficulty = Difficulty::Easy;
  GamePlayTutorialPhases gamePlayTutorialPhase = GamePlayTutorialPhases::Finished;
  float powerupTime = 10;
  engine::Ref<engine::GameObject> powerupScreen;

  // The single live game manager; none before the first one wakes and after it is gone.
  static GameManager* instance();

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  // --- combat, music and room transitions ---------------------------------------------------------
  bool inCombat() const { return inCombat_; }
  void SetInCombat(bool value);
  engine::Routine MusicFadeIn();
  void PlayRoomTransitionEffect();

  // --- runes and power-ups ----------------------------------------------------------------------------
  PowerUpTypes currentPowerup() const { return currentPowerup_; }
  void SetCurrentPowerup(PowerUpTypes kind);
  void ReffilArtifacts();
  void DeactivateFloorRunes();
  void DeactivateAllRunes();

  // --- saved progress ------------------------------------------------------------------------------------
  void InitializeData();
  void ResetData();
  void SaveData();

  // --- scene wiring, pausing, messages ------------------------------------------------------------------
  void OnSceneLoaded(const engine::Scene& scene);
  void BeginNewGame();
  void PauseGame();
  void UnpauseGame();
  engine::Routine UnpauseGameCo();
  void ToggleControls(bool toggle);
  void PostMessage(std::string message);

  // --- floors, death and the spawn room -----------------------------------------------------------------
  void MoveToNextFloor(bool spawnRoomFloor);
  void ShowInterstitialAd();
  void PlayerDied();
  engine::Routine PlayerDiedRoutine();
  void StartSpawningRoomRoutine();
  engine::Routine SpawningRoomRoutine();

  // --- arming the player and weapon changes -------------------------------------------------------------
  engine::Routine ArmPlayer();
  void ChangeWeaponOutOfAmmo();

  // --- the dungeon -----------------------------------------------------------------------------------------
  // Lays the floor out from the scene's rooms: a main path from the starting room to the final
  // (or boss) room, a few branches, every link through one door on each side, the portal moved
  // into the final room, the linked doorways opened and the others closed.
  void GenerateDungeon();
  // Grows a path of up to `pathLength` rooms from the placement; the last is `finalRoom` when one
  // is given. Returns the rooms placed.
  int BuildPath(RoomPlacement previousRoomPlacement, int pathLength,
                std::vector<engine::Ref<engine::GameObject>>& availableRooms, engine::GameObject* finalRoom = nullptr);
  // Links the two rooms through the doors that face each other in `direction` (0 to 3).
  void MakeConnection(const RoomPlacement& previousRoom, const RoomPlacement& roomToAdd, int direction);
  // The builder's integer draws, as the engine's integer range (upper bound excluded); the world's
  // shared random source unless a test scripts them.
  std::function<int(int minInclusive, int maxExclusive)> scriptedDungeonDraws;

  // --- offerings ----------------------------------------------------------------------------------------
  // A room's last wave is gone: counts toward this floor's offering, which the room that reaches
  // the floor's count shows (pausing the game).
  void RoomCleared();
  // What the player lacks most, drawn among the offerings the situation allows.
  Offerings CheckForBestOffering();
  // The offering dialog's watch button: shows the rewarded advert, or the failure notice when none
  // is ready.
  void ShowRewardedAdd();
  // Gives the reward of `currentOffering`.
  void GiveReward();
  // Whether the player holds the rune of that kind.
  bool HasRune(RuneType rune) const;

  // --- adverts ---------------------------------------------------------------------------------------------
  // The hub's advert stand: shows the rewarded advert for `orbsForRewardAd` orbs. False (and
  // nothing shown) when none is ready or one the game asked for is still playing.
  bool ShowAdvertStandAdd();
  // The end of an advert. Only the end of a rewarded advert the game asked for does anything, and
  // only once: the reward it pays is the one the game asked for.
  void OnAdvertFinished(const std::string& placement, services::AdvertResult result) override;
  // What the rewarded advert on screen will pay when it is watched to the end.
  enum class AdvertReward { Nothing, Offering, StandOrbs };
  AdvertReward pendingAdvertReward() const { return pendingAdvertReward_; }

  // The stored settings of the world this manager lives in.
  engine::SettingsStore& settings() const;
  // The level of a skill; 0 for one the record lacks.
  int SkillLevel(Skills skill) const;
  // The framework's player of this world (also while hidden), and its input bridge; none when
  // the scene has no player.
  fw::LocalPlayer* localPlayer() const;
  TouchInputBridge* playerInput() const;

private:
  engine::Routine ChangeWeaponOutOfAmmoRoutine();
  void LookUpSceneObjects();
  void ApplyStoredAudioAndLook();
  engine::GameObject* FindAndHide(const char* name);
  int DungeonDraw(int minInclusive, int maxExclusive);
  void MovePortalInto(engine::GameObject& finalRoom);
  engine::GameObject* KeptOrFound(engine::GameObject* kept, const char* name) const;
  // An object of the rig's hierarchy by name, shown or hidden; elsewhere in the scene if not there.
  engine::GameObject* FindInRig(const char* name) const;
  // The rune flags in the order of the rune templates in allArtifacts.
  std::array<bool*, 10> RuneFlagsInArtifactOrder();
  // Gives the pain display its damage flash back, or takes it away.
  void SetPainFlash(bool shown);
  // The failure notice of a rewarded advert, in place of the offering dialog.
  void ShowRewardFailed();
  void GiveBulletsReward(fw::LocalPlayer& local);

  bool inCombat_ = false;
  PowerUpTypes currentPowerup_ = PowerUpTypes::None;
  // Set when the game shows a rewarded advert, cleared by its end and by a scene load, so an
  // advert pays once, and only for what the game asked.
  AdvertReward pendingAdvertReward_ = AdvertReward::Nothing;
  bool isInstance_ = false;
  engine::Event<const engine::Scene&>::Token sceneLoadedToken_;
};

}  // namespace game
