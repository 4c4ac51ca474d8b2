#pragma once

// The advertising service as the game sees it: initialise with the game's identifier, register a
// listener, ask whether an advert is ready (an interstitial with no placement, or a named
// placement such as the rewarded "rewardedVideo") and show it. The four listener callbacks arrive
// on the main thread, during a frame of the world.
//
// Advertising::Of(world) gives the world's provider: the simulated one (simulated_advertising.h)
// unless another was installed first.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace services {

enum class AdvertResult { Failed, Skipped, Finished };

// "failed", "skipped", "finished".
const char* AdvertResultName(AdvertResult result);

class AdvertListener {
public:
  virtual ~AdvertListener() = default;
  virtual void OnAdvertReady(const std::string& /*placement*/) {}
  virtual void OnAdvertError(const std::string& /*message*/) {}
  virtual void OnAdvertStarted(const std::string& /*placement*/) {}
  virtual void OnAdvertFinished(const std::string& placement, AdvertResult result) = 0;
};

class Advertising : public engine::WorldSystem {
public:
  // The placement of rewarded adverts; "" is the interstitial.
  static constexpr const char* kRewardedPlacement = "rewardedVideo";

  // The world's provider, made (simulated) on first use.
  static Advertising& Of(engine::World& world);
  // Puts `provider` in place of the simulated one; false when the world already has a provider.
  static bool Install(engine::World& world, std::unique_ptr<Advertising> provider);

  virtual void Initialize(const std::string& gameId) = 0;
  virtual bool initialized() const = 0;
  // `owner`, when given, is the scene object or component the listener lives in: once it is
  // destroyed the listener is no longer called.
  virtual void AddListener(AdvertListener& listener, engine::Object* owner = nullptr) = 0;
  virtual void RemoveListener(AdvertListener& listener) = 0;
  virtual bool IsReady(std::string_view placement = "") const = 0;
  // Shows an advert of the placement. One that is not ready fails through the callbacks.
  virtual void Show(std::string_view placement = "") = 0;
};

}  // namespace services
