/*
 * Fills in the built-in layers and tags, then answers lookups between layer names, indices and bit
 * masks by a linear search over the 32 fixed slots.
 */
#include "engine/core/project_settings.h"

#include <algorithm>

namespace engine {

ProjectSettings::ProjectSettings() {
  layers[0] = "Default";
  layers[1] = "TransparentFX";
  layers[2] = "Ignore Raycast";
  layers[4] = "Water";
  layers[5] = "UI";
  tags = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
}

int ProjectSettings::NameToLayer(std::string_view name) const {
  // Unnamed slots hold "", so without this test an empty name would match the first of them, slot
  // 3 by default.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i) {
    if (layers[i] == name) return i;
  }
  return -1;
}

const std::string& ProjectSettings::LayerToName(int layer) const {
  static const std::string none;
  return layer >= 0 && layer < 32 ? layers[layer] : none;
}

int ProjectSettings::GetMask(std::initializer_list<std::string_view> names) const {
  int mask = 0;
  for (std::string_view name : names) {
    // {"Water", "UI"} gives 1 << 4 | 1 << 5, which is 48.
    if (int layer = NameToLayer(name); layer >= 0) mask |= 1 << layer;
  }
  return mask;
}

bool ProjectSettings::HasTag(std::string_view tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

}  // namespace engine
