/*
 * Builds a modal panel from plain scene objects and reports once when it is closed. Show creates
 * the root with canvas, backdrop and dialog component, then the message and three buttons. A
 * button reaches the dialog by operation name, so a press runs through the binding to
 * OpenPrivacyPolicy, OpenTerms or Close. Close destroys the root and then calls the stored
 * callback.
 */
#include "services/consent_dialog.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "services/web_links.h"

namespace services {

namespace {

constexpr int kAboveEverything = 1000;

engine::UIRect* AddRect(engine::GameObject& object, engine::Vector2 anchor, engine::Vector2 size) {
  auto* rect = object.AddComponent<engine::UIRect>();
  rect->anchorMin = rect->anchorMax = anchor;
  rect->sizeDelta = size;
  return rect;
}

// `operation` must be one of the names Fields registers with Op, since the binding holds it as
// text; `x` is the horizontal anchor, while the height is the same for each button.
void AddButton(engine::World& world, engine::GameObject& dialog, const char* name, const char* label,
               const char* operation, float x) {
  engine::GameObject* object = world.CreateObject(name, &dialog.transform());
  AddRect(*object, {x, 0.3f}, {420, 110});
  object->AddComponent<engine::Image>()->color = {0.2f, 0.2f, 0.25f, 1};
  auto* button = object->AddComponent<engine::Button>();
  engine::OperationBinding binding;
  binding.target = &dialog;
  binding.component = ConsentDialog::kTypeName;
  binding.operation = operation;
  button->onClick.push_back(binding);
  engine::GameObject* caption = world.CreateObject("Label", &object->transform());
  caption->AddComponent<engine::UIRect>()->Stretch();
  auto* text = caption->AddComponent<engine::Text>();
  text->text = label;
  text->alignment = engine::TextAnchor::MiddleCenter;
}

}  // namespace

void ConsentDialog::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("privacyPolicyAddress", privacyPolicyAddress);
  v("termsAddress", termsAddress);
  v.State("closed", closed_);
  // These names are what AddButton's bindings carry; renaming one here means changing the matching
  // call in Show.
  v.Op<&ConsentDialog::OpenPrivacyPolicy>("OpenPrivacyPolicy");
  v.Op<&ConsentDialog::OpenTerms>("OpenTerms");
  v.Op<&ConsentDialog::Close>("Close");
}

ConsentDialog& ConsentDialog::Show(engine::World& world, std::string privacyPolicyAddress, std::string termsAddress,
                                   std::function<void()> onClosed) {
  // A closed dialog that the search still finds does not count as open, so a callback that calls
  // Show gets a new panel. When an open one is returned, the arguments, `onClosed` included, are
  // dropped.
  if (auto* open = world.FindObjectOfType<ConsentDialog>(); open && !open->closed_) return *open;

  engine::GameObject* root = world.CreateObject(kObjectName);
  root->AddComponent<engine::UIRect>()->Stretch();
  root->AddComponent<engine::Canvas>()->sortingOrder = kAboveEverything;
  // A backdrop over the whole screen, so nothing behind the dialog takes a press.
  root->AddComponent<engine::Image>()->color = {0, 0, 0, 0.85f};
  auto* dialog = root->AddComponent<ConsentDialog>();
  dialog->privacyPolicyAddress = std::move(privacyPolicyAddress);
  dialog->termsAddress = std::move(termsAddress);
  dialog->onClosed_ = std::move(onClosed);

  engine::GameObject* message = world.CreateObject("Message", &root->transform());
  AddRect(*message, {0.5f, 0.65f}, {1400, 300});
  auto* text = message->AddComponent<engine::Text>();
  text->text = "Please read and accept our Terms of Service and Privacy Policy.";
  text->alignment = engine::TextAnchor::MiddleCenter;
  AddButton(world, *root, "PrivacyPolicy", "PRIVACY POLICY", "OpenPrivacyPolicy", 0.25f);
  AddButton(world, *root, "Terms", "TERMS OF SERVICE", "OpenTerms", 0.5f);
  AddButton(world, *root, "Close", "ACCEPT", "Close", 0.75f);
  return *dialog;
}

void ConsentDialog::OpenPrivacyPolicy() {
  if (world()) WebLinks::Of(*world()).Open(privacyPolicyAddress);
}

void ConsentDialog::OpenTerms() {
  if (world()) WebLinks::Of(*world()).Open(termsAddress);
}

void ConsentDialog::Close() {
  if (closed_) return;
  // Set before anything else, so a second press, or a Close from inside the callback, reports
  // nothing more.
  closed_ = true;
  // Taken out first: the callback may open the next dialog.
  std::function<void()> report = std::move(onClosed_);
  if (world()) world()->Destroy(gameObject());
  // Runs last and from the local copy, as the dialog may be gone by now; an empty callback is
  // skipped.
  if (report) report();
}

}  // namespace services
