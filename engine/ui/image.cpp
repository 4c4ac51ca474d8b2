/*
 * Passes the picture and its fill fraction to a field visitor after Graphic's fields.
 */
#include "engine/ui/image.h"

namespace engine {

void Image::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("picture", picture);
  v("fillAmount", fillAmount, Range(0, 1));
}

}  // namespace engine
