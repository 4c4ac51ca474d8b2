#pragma once

// The consent dialog: a terms-of-service panel over everything else with a link to the privacy
// policy, a link to the terms and a button that closes it. The links open through the web-link
// service; closing reports once to whoever asked for the dialog.
//
// ConsentDialog::Show builds the panel as scene objects of the loaded scene ("ConsentDialog" with
// the buttons "PrivacyPolicy", "Terms" and "Close"), so the window draws it and a click, a finger
// or an input script presses its buttons like any other. A scene load takes an open dialog with
// it, unreported.

#include <functional>
#include <string>

#include "engine/core/behaviour.h"

namespace services {

class ConsentDialog final : public engine::Behaviour {
  UC_COMPONENT(ConsentDialog, engine::Behaviour)

public:
  static constexpr const char* kObjectName = "ConsentDialog";

  // Opens the dialog in `world`, or returns the one already open (its request unchanged).
  static ConsentDialog& Show(engine::World& world, std::string privacyPolicyAddress, std::string termsAddress,
                             std::function<void()> onClosed);

  void Fields(engine::FieldVisitor& v) override;

  std::string privacyPolicyAddress;
  std::string termsAddress;

  // The dialog's buttons.
  void OpenPrivacyPolicy();
  void OpenTerms();
  void Close();

private:
  std::function<void()> onClosed_;
  bool closed_ = false;
};

}  // namespace services
