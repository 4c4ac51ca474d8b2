/*
 * Fills the rune panel's texts and picture from what the caller passes in, and leaves showing the
 * panel to the caller.
 */
#include "game/flow/rune_description.h"

namespace game {

void RuneDescription::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("runeName", runeName);
  v("runeDescription", runeDescription);
  v("runeImage", runeImage);
}

void RuneDescription::UpdateRuneDescription(const std::string& name, const std::string& description,
                                            const engine::AssetRef<engine::Texture>& image) {
  // An unset widget is skipped and the others are still filled.
  if (runeName) runeName->SetText(name);
  if (runeDescription) runeDescription->SetText(description);
  if (runeImage) runeImage->SetPicture(image);
}

}  // namespace game
