// Death and the spawn room: a death waits, then replays the floor (one-up rune) or returns to the
// hub; entering the hub to play walks the player through the upgrade shop and the weapon shop
// before arming.

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "game/common/find_including_hidden.h"
#include "game/flow/game_manager.h"
#include "game/flow/run_summary.h"
#include "game/flow/scene_names.h"

namespace game {

void GameManager::PlayerDied() {
  if (otherUI) otherUI->SetActive(false);
  RunSummary::Of(*world()).PlayerDied(*this);
  StartCoroutine(PlayerDiedRoutine());
}

engine::Routine GameManager::PlayerDiedRoutine() {
  co_await engine::WaitForSeconds{5};
  if (loadingScreen) loadingScreen->SetActive(true);
  if (has1upRune) {
    has1upRune = false;
    --currentFloorIndex;
    MoveToNextFloor(false);
  } else {
    currentFloorIndex = 0;
    DeactivateAllRunes();
    world()->LoadScene(kSpawnRoom);
  }
  ShowInterstitialAd();
}

void GameManager::StartSpawningRoomRoutine() { StartCoroutine(SpawningRoomRoutine()); }

namespace {
// While the shop is shown, wait a frame and look again; a shop that hides itself at once lets the
// routine go straight on.
bool Showing(const engine::Ref<engine::GameObject>& shop) { return shop && shop->activeSelf(); }
}  // namespace

engine::Routine GameManager::SpawningRoomRoutine() {
  if (player) player->SetActive(true);
  if (touchRig) touchRig->SetActive(true);
  if (controls) controls->SetActive(false);
  if (otherUI) otherUI->SetActive(false);
  engine::World& w = *world();
  // The shops wait hidden in the hub while its main menu is on screen, so they are looked up
  // shown or not.
  engine::Ref<engine::GameObject> upgradeShop(FindIncludingHidden(w, "UpgradeShop"));
  engine::Ref<engine::GameObject> weaponShop(FindIncludingHidden(w, "WeaponShop"));
  if (engine::GameObject* advertStand = FindIncludingHidden(w, "RewardAdShop")) advertStand->SetActive(false);
  if (upgradeShop) upgradeShop->SetActive(false);
  if (weaponShop) weaponShop->SetActive(false);
  engine::Ref<engine::GameObject> chamber(w.Find("resurection_chamber"));
  co_await engine::WaitForSeconds{2};
  if (engine::Animator* rising = chamber ? chamber->GetComponent<engine::Animator>() : nullptr) rising->SetEnabled(true);
  if (upgradeShop) upgradeShop->SetActive(true);
  while (Showing(upgradeShop)) co_await engine::NextFrame{};
  if (upgradeShop) upgradeShop->SetActive(false);
  if (weaponShop) weaponShop->SetActive(true);
  while (Showing(weaponShop)) co_await engine::NextFrame{};
  if (weaponShop) weaponShop->SetActive(false);
  if (controls) controls->SetActive(true);
  if (otherUI) otherUI->SetActive(true);
  StartCoroutine(ArmPlayer());
}

}  // namespace game
