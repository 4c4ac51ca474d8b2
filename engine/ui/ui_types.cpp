/*
 * Adds the UI component types to the registry the caller passes in. Nothing here registers itself
 * during static initialization, so this code adds none of them before RegisterUiTypes is called.
 */
#include "engine/ui/ui_types.h"

#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_snap_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry) {
  registry.AddComponent<Canvas>();
  registry.AddComponent<UIRect>();
  registry.AddComponent<Text>();
  registry.AddComponent<Image>();
  registry.AddComponent<Button>();
  registry.AddComponent<Slider>();
  registry.AddComponent<Toggle>();
  registry.AddComponent<ScrollSnapList>();
}

}  // namespace engine
