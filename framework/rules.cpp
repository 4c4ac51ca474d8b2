/*
 * Finds a world's rule set, adding an empty one on first use.
 */
#include "framework/rules.h"

namespace fw {

Rules& Rules::Of(engine::World& world) {
  if (Rules* rules = world.system<Rules>()) return *rules;
  return *world.AddSystem(std::make_unique<Rules>());
}

}  // namespace fw
