/*
 * Forwards a component's lookups to its owning object and passes effective changes of its enabled
 * flag to the world.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }

World* Component::world() const { return gameObject_ ? gameObject_->world() : nullptr; }

const std::string& Component::name() const { return gameObject_->name(); }

bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const {
  // Objects of a template also start with activeInHierarchy true, so they need their own test.
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !gameObject_->isTemplate();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  World* w = world();
  // The world test comes first because it also stops an unattached component, whose gameObject_ is
  // null; on return here only the flag has changed.
  if (!w || w->building() || !gameObject_->activeInHierarchy() || !awoken_) return;
  if (enabled) {
    w->EnableComponent(*this);
  } else {
    w->DisableComponent(*this);
  }
}

}  // namespace engine
