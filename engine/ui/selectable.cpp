/*
 * Declares the shared interactable flag and builds message locations from the object's path, type
 * name and field.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"

namespace engine {

void Selectable::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("interactable", interactable);
}

std::string Selectable::Where(const char* field) const {
  return gameObject().HierarchyPath() + "." + TypeName() + "." + field;
}

}  // namespace engine
