#pragma once

#include "engine/core/behaviour.h"

namespace game {

// Keeps one copy of an object across scene loads: on its first frame a newcomer either becomes the
// kept copy or, when a live one exists, destroys its own object. `Tag` gives each kind its own copy.
template <class Tag>
class KeepOneAlive : public engine::Behaviour {
public:
  static engine::GameObject* instance() { return Kept().get(); }

  void Start() override {
    if (engine::GameObject* live = instance(); live && live != &gameObject()) {
      world()->Destroy(gameObject());
      return;
    }
    Kept().Reset(&gameObject());
    world()->DontDestroyOnLoad(gameObject());
  }

private:
  static engine::Ref<engine::GameObject>& Kept() {
    static engine::Ref<engine::GameObject> kept;
    return kept;
  }
};

}  // namespace game
