/*
 * Passes the tint and the pointer-target flag to a field visitor after Component's fields.
 */
#include "engine/ui/graphic.h"

namespace engine {

void Graphic::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("color", color);
  v("raycastTarget", raycastTarget);
}

}  // namespace engine
