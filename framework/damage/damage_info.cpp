/*
 * Hands a hit record's amount, sources and type to a field visitor.
 */
#include "framework/damage/damage_info.h"

namespace fw {

void DamageInfo::Fields(engine::FieldVisitor& v) {
  v("damage", damage, engine::Range(-1e9, 1e9));
  v("source", source);
  v("originalSource", originalSource);
  v("type", type);
}

}  // namespace fw
