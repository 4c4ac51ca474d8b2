#pragma once

#include "engine/core/component.h"

namespace engine {

// The ears of the world, on the camera or the player. Of several enabled listeners the one
// enabled first is used; with none, placed sounds are heard from the world's origin.
class AudioListener : public Component {
  UC_COMPONENT(AudioListener, Component)

public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
