#pragma once

// The damage record: what a hit carries to the damage handler of what it hit.

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/reflect/enum_desc.h"
#include "engine/reflect/field_visitor.h"

namespace fw {

UC_ENUM(DamageType, Unknown, Bullet, Explosion, Impact)

struct DamageInfo {
  static constexpr const char* kTypeName = "DamageInfo";

  float damage = 0;
  engine::Ref<engine::Transform> source;          // what dealt the hit (a bullet's shooter, an enemy)
  engine::Ref<engine::Transform> originalSource;  // who is behind the source; the source itself when unset
  DamageType type = DamageType::Unknown;

  DamageInfo() = default;
  DamageInfo(float amount, engine::Transform* from, DamageType kind = DamageType::Unknown)
      : damage(amount), source(from), originalSource(from), type(kind) {}

  void Fields(engine::FieldVisitor& v);
};

}  // namespace fw
