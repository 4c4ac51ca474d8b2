/*
 * Plays the part of an advert network with timers and a queue. Initialize reads the settings and
 * starts loading both placements; Show puts a ready one on the screen; FrameStep counts the timers
 * down and starts the next load. None of them calls a listener directly: events are appended to
 * pending_, and Deliver, at the end of FrameStep, sends the batch in order. One advert shows at a
 * time, and nothing is delivered until Initialize has run.
 */
#include "services/simulated_advertising.h"

#include <algorithm>
#include <cmath>

#include "engine/settings/settings_store.h"

namespace services {

namespace {

// Falls back for NaN, infinities and values outside 0 to 600: 600 is kept, -1 and 601 are not.
float SecondsSetting(const engine::SettingsStore& settings, const char* key, float fallback) {
  const float value = settings.GetFloat(key, fallback);
  return std::isfinite(value) && value >= 0 && value <= 600 ? value : fallback;
}

}  // namespace

AdvertBehaviour AdvertBehaviour::FromSettings(const engine::SettingsStore& settings) {
  AdvertBehaviour b;
  b.readyDelay = SecondsSetting(settings, kReadyDelayKey, b.readyDelay);
  b.showSeconds = SecondsSetting(settings, kShowSecondsKey, b.showSeconds);
  const float fill = settings.GetFloat(kFillKey, b.fill);
  if (std::isfinite(fill) && fill >= 0 && fill <= 1) b.fill = fill;
  const std::string outcome = settings.GetString(kOutcomeKey, "finished");
  // Exact match with the result names; other text leaves the default outcome.
  for (AdvertResult r : {AdvertResult::Failed, AdvertResult::Skipped, AdvertResult::Finished}) {
    if (outcome == AdvertResultName(r)) b.outcome = r;
  }
  return b;
}

SimulatedAdvertising::SimulatedAdvertising(engine::World& world) : world_(world) {}

void SimulatedAdvertising::Initialize(const std::string& gameId) {
  // Only the first call counts; a later one changes neither the game id nor the settings read.
  if (initialized_) return;
  initialized_ = true;
  gameId_ = gameId;
  behaviour_ = AdvertBehaviour::FromSettings(world_.settings());
  Load(PlacementOf(""));
  Load(PlacementOf(kRewardedPlacement));
}

void SimulatedAdvertising::AddListener(AdvertListener& listener, engine::Object* owner) {
  // hasOwner tells a listener given no owner from one whose owner has been destroyed.
  listeners_.push_back({&listener, engine::RefBase(owner), owner != nullptr});
}

void SimulatedAdvertising::RemoveListener(AdvertListener& listener) {
  std::erase_if(listeners_, [&](const Listener& l) { return l.listener == &listener; });
}

SimulatedAdvertising::Placement& SimulatedAdvertising::PlacementOf(std::string_view name) {
  auto it = placements_.find(name);
  if (it == placements_.end()) it = placements_.emplace(std::string(name), Placement{}).first;
  return it->second;
}

void SimulatedAdvertising::Load(Placement& placement) {
  placement.ready = false;
  placement.loadLeft = behaviour_.readyDelay;
}

bool SimulatedAdvertising::IsReady(std::string_view placement) const {
  auto it = placements_.find(placement);
  // An unknown placement is not ready and is not added here. While one advert shows, none is
  // ready.
  return initialized_ && !showing_ && it != placements_.end() && it->second.ready;
}

void SimulatedAdvertising::Show(std::string_view placement) {
  if (!IsReady(placement)) {
    const std::string name(placement);
    pending_.push_back({Callback::Kind::Error, initialized_ ? "no advert ready for \"" + name + "\"" : "not initialised"});
    pending_.push_back({Callback::Kind::Finished, name, AdvertResult::Failed});
    return;
  }
  showing_ = true;
  showingPlacement_ = std::string(placement);
  showLeft_ = behaviour_.showSeconds;
  PlacementOf(placement).ready = false;
  pending_.push_back({Callback::Kind::Started, showingPlacement_});
}

void SimulatedAdvertising::FrameStep(float) {
  if (!initialized_) return;
  // Real time: the game pauses while an advert plays.
  const float seconds = world_.time().unscaledDeltaTime();
  if (showing_) {
    showLeft_ -= seconds;
    if (showLeft_ <= 0) {
      showing_ = false;
      showLeft_ = 0;
      pending_.push_back({Callback::Kind::Finished, showingPlacement_, behaviour_.outcome});
      // The loop below already counts this frame against the new load; with a delay of 0, Finished
      // still arrives before Ready.
      Load(PlacementOf(showingPlacement_));
    }
  }
  for (auto& [name, placement] : placements_) {
    // The placement on screen loads its next advert once this one has ended.
    if (placement.ready || (showing_ && name == showingPlacement_)) continue;
    placement.loadLeft -= seconds;
    if (placement.loadLeft > 0) continue;
    // The network either has an advert for this request or not; an unfilled one asks again later.
    if (behaviour_.fill >= 1 || network_.Range(0.0f, 1.0f) < behaviour_.fill) {
      // A fill of 0.25 gets here on a draw of 0.2 but not of 0.7; a fill of 1 takes no draw.
      placement.ready = true;
      pending_.push_back({Callback::Kind::Ready, name});
    } else {
      Load(placement);
    }
  }
  Deliver();
}

void SimulatedAdvertising::Deliver() {
  // Callbacks may show another advert or add listeners: work on copies.
  const std::vector<Callback> callbacks = std::move(pending_);
  pending_.clear();
  for (const Callback& c : callbacks) {
    // Copied for each callback, so a listener added during one hears the next in the batch.
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners) {
      if (l.hasOwner && !l.owner.object()) continue;
      // The copy may hold a listener that an earlier call removed, so the live list decides.
      if (std::none_of(listeners_.begin(), listeners_.end(), [&](const Listener& x) { return x.listener == l.listener; })) continue;
      switch (c.kind) {
        case Callback::Kind::Ready: l.listener->OnAdvertReady(c.text); break;
        case Callback::Kind::Error: l.listener->OnAdvertError(c.text); break;
        case Callback::Kind::Started: l.listener->OnAdvertStarted(c.text); break;
        case Callback::Kind::Finished: l.listener->OnAdvertFinished(c.text, c.result); break;
      }
    }
  }
}

}  // namespace services
