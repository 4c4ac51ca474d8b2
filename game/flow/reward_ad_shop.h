#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/text.h"

namespace game {

// The hub's advert stand "RewardAdShop": it asks whether the player will watch an advert for the
// game manager's `orbsForRewardAd` orbs; its button shows the rewarded advert, and the game
// manager pays the orbs when the advert is reported watched to the end.
class RewardAdShop : public engine::Behaviour {
  UC_COMPONENT(RewardAdShop, engine::Behaviour)

public:
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Text> notice;  // a line under the question: how the last advert went

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override;

  // The stand's button.
  void WatchAdd();
  // The game manager's word that the stand's advert has ended, watched to the end or not.
  void AdvertEnded(bool rewarded);

private:
  void SetNotice(std::string line);
};

}  // namespace game
