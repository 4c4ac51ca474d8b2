#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/render_data/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

// The panel that names and explains a rune just picked up; the rune pickup fills it, pauses the
// game and shows it, and the panel's own control closes it and resumes.
class RuneDescription : public engine::Behaviour {
  UC_COMPONENT(RuneDescription, engine::Behaviour)

public:
  engine::Ref<engine::Text> runeName;
  engine::Ref<engine::Text> runeDescription;
  engine::Ref<engine::Image> runeImage;

  void Fields(engine::FieldVisitor& v) override;
  void UpdateRuneDescription(const std::string& name, const std::string& description,
                             const engine::AssetRef<engine::Texture>& image);
};

}  // namespace game
