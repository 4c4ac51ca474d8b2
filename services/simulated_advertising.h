#pragma once

// The advertising provider of a machine with no advertising network: it behaves like one. After
// initialisation each placement's advert becomes ready once `readyDelay` seconds of real time
// have passed, if the simulated network fills it (`fill`, the share of requests that get an
// advert); shown, it plays for `showSeconds` (real time, so a paused game still sees it end) and
// reports `outcome`. Then that placement loads its next advert, with the same delay.
//
// The behaviour is read from the stored settings when the service is initialised (keys below), so
// tests and players choose it; absent or out-of-range values take the defaults. A mode given when
// the provider is made (the game's --adverts flag or UNDERCROFT_ADVERTS) sets what every advert
// does over the stored keys.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/random/random.h"
#include "services/advertising.h"

namespace services {

struct AdvertBehaviour {
  static constexpr const char* kReadyDelayKey = "AdvertReadyDelay";    // float seconds, 0..600
  static constexpr const char* kFillKey = "AdvertFill";                // float 0..1
  static constexpr const char* kOutcomeKey = "AdvertOutcome";          // "finished", "skipped", "failed"
  static constexpr const char* kShowSecondsKey = "AdvertShowSeconds";  // float seconds, 0..600

  float readyDelay = 2;
  float fill = 1;
  AdvertResult outcome = AdvertResult::Finished;
  float showSeconds = 3;

  static AdvertBehaviour FromSettings(const engine::SettingsStore& settings);
};

// What every advert does, whatever the stored keys say: always watched to the end ("finished"),
// always skipped, always failed, never ready ("never"), or a mix ("mix:SEED"): each request is
// filled three times in four and each advert shown ends in one of the three results, all drawn
// from a source seeded with SEED, so a run with the same seed sees the same adverts.
struct AdvertMode {
  enum class Kind { Finished, Skipped, Failed, Never, Mix };
  Kind kind = Kind::Finished;
  uint64_t seed = 0;  // for Mix

  // The words a mode is written in, for messages: "finished, skipped, failed, never or mix:SEED".
  static constexpr const char* kChoices = "finished, skipped, failed, never or mix:SEED";
  // None for anything else (names are lower case; SEED is a whole number from 0 up).
  static std::optional<AdvertMode> Parse(std::string_view text);
  // The words Parse reads back as this mode.
  std::string ToString() const;
  // The stored behaviour with the mode laid over it.
  AdvertBehaviour Over(AdvertBehaviour stored) const;

  // The mode of the program: the one the game's command line or environment chose, taken by every
  // provider Advertising::Of makes from then on. Set once by the program at start; none leaves the
  // stored keys in charge.
  static void SetForProgram(std::optional<AdvertMode> mode);
  static std::optional<AdvertMode> ForProgram();
};

class SimulatedAdvertising final : public Advertising {
public:
  explicit SimulatedAdvertising(engine::World& world, std::optional<AdvertMode> mode = std::nullopt);

  void Initialize(const std::string& gameId) override;
  bool initialized() const override { return initialized_; }
  void AddListener(AdvertListener& listener, engine::Object* owner = nullptr) override;
  void RemoveListener(AdvertListener& listener) override;
  bool IsReady(std::string_view placement = "") const override;
  void Show(std::string_view placement = "") override;

  const std::string& gameId() const { return gameId_; }
  const AdvertBehaviour& behaviour() const { return behaviour_; }
  const std::optional<AdvertMode>& mode() const { return mode_; }
  // The advert on screen, if any, and the seconds it has left: what a window draws over the game.
  bool showing() const { return showing_; }
  const std::string& showingPlacement() const { return showingPlacement_; }
  float showingSecondsLeft() const { return showLeft_; }

  void FrameStep(float dt) override;

private:
  struct Placement {
    float loadLeft = 0;  // seconds until the next advert is in
    bool ready = false;
  };
  struct Listener {
    AdvertListener* listener;
    engine::RefBase owner;
    bool hasOwner;
  };
  struct Callback {
    enum class Kind { Ready, Error, Started, Finished } kind;
    std::string text;
    AdvertResult result = AdvertResult::Failed;
  };

  Placement& PlacementOf(std::string_view name);
  void Load(Placement& placement);
  void Deliver();
  AdvertResult NextOutcome();

  engine::World& world_;
  bool initialized_ = false;
  std::string gameId_;
  AdvertBehaviour behaviour_;
  std::optional<AdvertMode> mode_;
  // The network's own draws, apart from the game's shared source, so adverts never shift the
  // game's random numbers; seeded alike on every run, so replays hold.
  engine::Random network_{1};
  std::map<std::string, Placement, std::less<>> placements_;
  std::vector<Listener> listeners_;
  std::vector<Callback> pending_;
  bool showing_ = false;
  std::string showingPlacement_;
  float showLeft_ = 0;
};

}  // namespace services
