// Offerings and rewarded adverts: once a floor, after a few cleared rooms, the game pauses and
// offers help for watching an advert, chosen by what the player lacks; the hub's advert stand
// sells orbs for one. An advert pays only when the service reports it watched to the end, once,
// and only what the game asked for when it showed it.

#include <algorithm>
#include <vector>

#include "engine/core/world.h"
#include "framework/damage/player_damage_handler.h"
#include "framework/inventory/inventory.h"
#include "framework/player/local_player.h"
#include "game/flow/game_manager.h"
#include "game/flow/reward_ad_shop.h"
#include "game/flow/run_summary.h"
#include "game/loot/ammo_to_give.h"
#include "game/loot/spawnable_pickups.h"

namespace game {

namespace {

// Below these the player counts as lacking health, armour or ammunition.
constexpr float kLowHealth = 50;
constexpr float kLowArmor = 50;
constexpr int kLowAmmo = 50;

constexpr float kHealthReward = 50;
constexpr float kArmorReward = 50;
constexpr int kOrbsReward = 2000;
// With the Plus Ammo Room rune a bank holds this much more than its capacity.
constexpr float kPlusAmmoRoomCapacity = 1.2f;

int LoadedAmmo(fw::Inventory* inventory) {
  int total = 0;
  if (inventory) {
    for (const fw::ItemInstance* bank : inventory->UnitBanks()) total += bank->count;
  }
  return total;
}

}  // namespace

void GameManager::RoomCleared() {
  RunSummary::Of(*world()).RoomCleared();
  ++numOfRoomsCleared;
  if (numOfRoomsCleared < numOfroomsRequiredForOffering || hasShowedOffering) return;
  hasShowedOffering = true;
  currentOffering = CheckForBestOffering();
  // Without its dialog the offering could never be left: the game is not paused for it then.
  if (!offeringMenu) return;
  offeringMenu->SetActive(true);
  PauseGame();
}

Offerings GameManager::CheckForBestOffering() {
  fw::LocalPlayer* local = localPlayer();
  fw::PlayerDamageHandler* body = local ? local->damageHandler() : nullptr;
  const float health = local ? local->health() : 0;
  const float armor = body ? body->armor : 0;
  const int ammo = LoadedAmmo(local ? local->inventory() : nullptr);

  std::vector<Offerings> candidates{Offerings::Weapon, Offerings::Orbs};
  if (ammo < kLowAmmo) candidates.push_back(Offerings::Bullets);
  // No rune held and none taken from this floor's list; a list with nothing in it has no rune to
  // give, so the offering would pay nothing.
  if (availableArtifacts.size() == allArtifacts.size() && !availableArtifacts.empty()) {
    candidates.push_back(Offerings::Runes);
  }
  if (health < kLowHealth) candidates.push_back(Offerings::Health);
  if (armor < kLowArmor) candidates.push_back(Offerings::Armor);
  return candidates[world()->random().Range(0, static_cast<int>(candidates.size()))];
}

// --- adverts ----------------------------------------------------------------------------------------------

namespace {
constexpr const char* kRewarded = services::Advertising::kRewardedPlacement;
}  // namespace

void GameManager::ShowRewardedAdd() {
  // One the game asked for is still on screen: it pays when it ends.
  if (pendingAdvertReward_ != AdvertReward::Nothing) return;
  services::Advertising& ads = services::Advertising::Of(*world());
  if (ads.IsReady(kRewarded)) {
    pendingAdvertReward_ = AdvertReward::Offering;
    ads.Show(kRewarded);
    return;
  }
  if (offeringMenu) offeringMenu->SetActive(false);
  ShowRewardFailed();
}

bool GameManager::ShowAdvertStandAdd() {
  if (pendingAdvertReward_ != AdvertReward::Nothing) return false;
  services::Advertising& ads = services::Advertising::Of(*world());
  if (!ads.IsReady(kRewarded)) return false;
  pendingAdvertReward_ = AdvertReward::StandOrbs;
  ads.Show(kRewarded);
  return true;
}

void GameManager::ShowRewardFailed() {
  // The dialog paused the game and the notice is the way back to it; without the notice the
  // game resumes at once rather than stay paused with nothing on screen.
  if (offeringMenu) offeringMenu->SetActive(false);
  if (rewardFailedMenu) {
    rewardFailedMenu->SetActive(true);
  } else {
    UnpauseGame();
  }
}

void GameManager::OnAdvertFinished(const std::string& placement, services::AdvertResult result) {
  if (placement != kRewarded) return;
  // Taken before paying: a second report of the same advert, or one the game never asked for,
  // finds nothing to pay.
  const AdvertReward reward = pendingAdvertReward_;
  pendingAdvertReward_ = AdvertReward::Nothing;
  const bool watched = result == services::AdvertResult::Finished;
  switch (reward) {
    case AdvertReward::Nothing: return;
    case AdvertReward::Offering:
      if (!watched) {
        ShowRewardFailed();
        return;
      }
      if (offeringMenu) offeringMenu->SetActive(false);
      StartCoroutine(UnpauseGameCo());
      GiveReward();
      return;
    case AdvertReward::StandOrbs:
      if (watched) totalOrbsGathered += orbsForRewardAd;
      if (engine::GameObject* stand = world()->Find("RewardAdShop")) {
        if (RewardAdShop* shop = stand->GetComponent<RewardAdShop>()) shop->AdvertEnded(watched);
      }
      return;
  }
}

// --- rewards ----------------------------------------------------------------------------------------------

void GameManager::GiveReward() {
  fw::LocalPlayer* local = localPlayer();
  if (!local) return;
  switch (currentOffering) {
    case Offerings::Health: local->SetHealth(local->health() + kHealthReward); break;
    case Offerings::Armor:
      if (fw::PlayerDamageHandler* body = local->damageHandler()) body->armor += kArmorReward;
      break;
    case Offerings::Bullets: GiveBulletsReward(*local); break;
    case Offerings::Runes: {
      if (availableArtifacts.empty()) break;
      const int index = world()->random().Range(0, static_cast<int>(availableArtifacts.size()));
      if (engine::GameObject* rune = availableArtifacts[index].get()) {
        world()->Instantiate(*rune, local->position(), engine::math::kIdentity);
      }
      availableArtifacts.erase(availableArtifacts.begin() + index);
      break;
    }
    case Offerings::Weapon: {
      if (!spawnablePickups || spawnablePickups->weapons.empty()) break;
      const std::vector<engine::Ref<engine::GameObject>>& weapons = spawnablePickups->weapons;
      const int index = world()->random().Range(0, static_cast<int>(weapons.size()));
      if (engine::GameObject* weapon = weapons[index].get()) {
        world()->Instantiate(*weapon, local->position(), engine::math::kIdentity);
      }
      break;
    }
    case Offerings::Orbs: totalOrbsGathered += kOrbsReward; break;
  }
}

void GameManager::GiveBulletsReward(fw::LocalPlayer& local) {
  fw::Inventory* inventory = local.inventory();
  if (!inventory || !ammoToGive) return;
  for (fw::ItemInstance* bank : inventory->UnitBanks()) {
    const int* amount = ammoToGive->AmmoFor(bank->itemType.get());
    if (!amount) continue;
    const int a = *amount;
    if (!hasPlusAmmoRoom) {
      bank->TryGiveUnits(hasMoreAmmoRune ? 2 * a : a);
      continue;
    }
    // Past the normal capacity, up to the rune's larger one, cut to whole rounds.
    const float wanted = static_cast<float>(bank->count) + a + (hasMoreAmmoRune ? a : 0);
    const float most = static_cast<float>(bank->capacity()) * kPlusAmmoRoomCapacity;
    bank->count = static_cast<int>(std::clamp(wanted, 0.0f, most));
  }
}

}  // namespace game
