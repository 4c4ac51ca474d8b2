#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/render_data/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/enums.h"

namespace game {

// The offering dialog on the HUD object "OfferingMenu": shown when a room brings the floor's count
// of cleared rooms to its threshold, it says what an advert would give and shows its picture. Its
// watch button shows the rewarded advert; its cancel button resumes the game.
class OfferingMenu : public engine::Behaviour {
  UC_COMPONENT(OfferingMenu, engine::Behaviour)

public:
  engine::AssetRef<engine::Texture> Health;
  engine::AssetRef<engine::Texture> Armor;
  engine::AssetRef<engine::Texture> Rune;
  engine::AssetRef<engine::Texture> Bullets;
  engine::AssetRef<engine::Texture> weapons;
  engine::AssetRef<engine::Texture> orbs;
  engine::Ref<engine::Image> currentOfferingImage;
  engine::Ref<engine::Text> text;

  // The dialog's words for each offering.
  static const char* DialogText(Offerings offering);

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override;

  void WatchADDButtonPressed();
  void CancelAddWatch();

private:
  const engine::AssetRef<engine::Texture>& Picture(Offerings offering) const;
};

}  // namespace game
