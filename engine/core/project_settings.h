#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/time.h"
#include "engine/reflect/field_visitor.h"

namespace engine {

// Project-wide settings from content/project.json: the physics layers and tags the game names,
// the first scene and the frame timing.
struct ProjectSettings {
  ProjectSettings();

  std::array<std::string, 32> layers;  // "" for an unnamed layer
  std::vector<std::string> tags;       // always holds the built-in ones
  std::string firstScene = "SpawnRoom";
  int64_t fixedStepNs = Time::kDefaultFixedStepNs;
  int64_t maximumDeltaNs = Time::kDefaultMaximumDeltaNs;
  // The seconds project.json may give "fixedTimestep" and "maximumDeltaTime".
  static constexpr FieldRange kFixedTimestepRange = Range(0.001, 1);
  static constexpr FieldRange kMaximumDeltaTimeRange = Range(0.001, 10);

  // -1 when no layer has that name.
  int NameToLayer(std::string_view name) const;
  const std::string& LayerToName(int layer) const;
  // The mask of the named layers; unknown names add nothing.
  int GetMask(std::initializer_list<std::string_view> names) const;
  bool HasTag(std::string_view tag) const;

  static constexpr int kIgnoreRaycastLayer = 2;
  // Every layer but "Ignore Raycast": what queries use unless told otherwise.
  static constexpr int kDefaultRaycastMask = ~(1 << kIgnoreRaycastLayer);
};

}  // namespace engine
