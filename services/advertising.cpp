/*
 * Keeps one advertising provider per world; the first one added stays, so another provider has to
 * be installed before the first call of Of.
 */
#include "services/advertising.h"

#include "services/simulated_advertising.h"

namespace services {

const char* AdvertResultName(AdvertResult result) {
  switch (result) {
    case AdvertResult::Failed: return "failed";
    case AdvertResult::Skipped: return "skipped";
    case AdvertResult::Finished: return "finished";
  }
  return "failed";
}

Advertising& Advertising::Of(engine::World& world) {
  if (Advertising* existing = world.system<Advertising>()) return *existing;
  return *world.AddSystem(std::make_unique<SimulatedAdvertising>(world, AdvertMode::ForProgram()));
}

bool Advertising::Install(engine::World& world, std::unique_ptr<Advertising> provider) {
  // A refused provider is destroyed, since its ownership came in with the call.
  if (world.system<Advertising>() || !provider) return false;
  world.AddSystem(std::move(provider));
  return true;
}

}  // namespace services
