#include "game/menus/policy_menu.h"

#include "engine/core/world.h"
#include "services/consent_dialog.h"

namespace game {

void PolicyMenu::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("policyKey", policyKey);
  v("privacyPolicyAddress", privacyPolicyAddress);
}

void PolicyMenu::Start() {
  engine::World& w = *world();
  if (policyKey.empty() || w.settings().GetInt(policyKey, 0) == 1) return;
  // The dialog may outlive this behaviour (it belongs to the scene), so the answer is kept by the
  // world's store and the key alone.
  services::ConsentDialog::Show(w, privacyPolicyAddress, privacyPolicyAddress,
                                [&w, key = policyKey] { w.settings().SetInt(key, 1); });
}

}  // namespace game
