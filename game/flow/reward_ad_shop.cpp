/*
 * Keeps the advert stand's two lines of text in step with the game manager. Enabling the stand
 * writes the question with the current orb count and clears the notice; the button asks the
 * manager for an advert, and AdvertEnded later writes the outcome. The orbs themselves are not
 * paid here.
 */
#include "game/flow/reward_ad_shop.h"

#include <string>

#include "game/flow/game_manager.h"

namespace game {

void RewardAdShop::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("text", text);
  v("notice", notice);
  v.Op<&RewardAdShop::WatchAdd>("WatchAdd");
}

void RewardAdShop::OnEnable() {
  GameManager* manager = GameManager::instance();
  if (!manager) return;
  if (text) {
    text->SetText("DO YOU WANT TO WATCH AN AD AND RECIEVE <color='red'>" + std::to_string(manager->orbsForRewardAd) +
                  " ORBS</color>?");
  }
  // A notice left from an earlier advert would otherwise still stand under the question.
  SetNotice("");
}

void RewardAdShop::SetNotice(std::string line) {
  if (notice) notice->SetText(std::move(line));
}

void RewardAdShop::WatchAdd() {
  GameManager* manager = GameManager::instance();
  if (!manager) return;
  if (manager->pendingAdvertReward() != GameManager::AdvertReward::Nothing) return;  // one is playing
  SetNotice(manager->ShowAdvertStandAdd() ? "" : "NO AD TO WATCH RIGHT NOW. TRY AGAIN LATER.");
}

void RewardAdShop::AdvertEnded(bool rewarded) {
  GameManager* manager = GameManager::instance();
  if (rewarded && manager) {
    // Built by appending: GCC 12's optimiser misreads "+" + std::string as an overlapping copy.
    std::string line = std::to_string(manager->orbsForRewardAd);
    // With 50 orbs for an advert the line becomes "+50 ORBS".
    line.insert(line.begin(), '+');
    line += " ORBS";
    SetNotice(std::move(line));
  } else {
    SetNotice("THE AD WAS NOT WATCHED TO THE END: NO ORBS.");
  }
}

}  // namespace game
