#pragma once

#include <string>

#include "engine/core/behaviour.h"

namespace game {

// A consent that may be placed in any scene: on its first frame it opens the consent dialog (the
// privacy policy and the terms, both at the privacy-policy address) unless the int stored under
// `policyKey` is 1, and stores 1 there once the dialog is closed. Without a key there is nothing
// to remember the answer by, so it asks nothing.
class PolicyMenu : public engine::Behaviour {
  UC_COMPONENT(PolicyMenu, engine::Behaviour)

public:
  std::string policyKey;
  std::string privacyPolicyAddress;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
};

}  // namespace game
