/*
 * Plays an advertising network with timers stepped once a frame. Initialize fixes the behaviour
 * and starts two placements loading; FrameStep counts down the advert on screen and the loads, and
 * Show takes a ready advert and starts its timer. What happens is queued in pending_ and handed to
 * the listeners by Deliver at the end of FrameStep, so Show itself calls no listener. Until
 * Initialize has run, FrameStep does nothing and a failed Show waits in the queue.
 */
#include "services/simulated_advertising.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/settings/settings_store.h"

namespace services {

namespace {

// A value out of range is replaced, not clamped: 601 gives the fallback, not 600.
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
  // An unknown word matches none of the three and leaves the default outcome.
  for (AdvertResult r : {AdvertResult::Failed, AdvertResult::Skipped, AdvertResult::Finished}) {
    if (outcome == AdvertResultName(r)) b.outcome = r;
  }
  return b;
}

std::optional<AdvertMode> AdvertMode::Parse(std::string_view text) {
  struct Named {
    const char* name;
    Kind kind;
  };
  for (const Named& n : {Named{"finished", Kind::Finished}, Named{"skipped", Kind::Skipped},
                         Named{"failed", Kind::Failed}, Named{"never", Kind::Never}}) {
    if (text == n.name) return AdvertMode{n.kind, 0};
  }
  constexpr std::string_view kMix = "mix:";
  if (!text.starts_with(kMix)) return std::nullopt;
  const std::string_view digits = text.substr(kMix.size());
  uint64_t seed = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
  // from_chars stops at the first character that is no digit, so the end check is what refuses
  // "mix:12x"; a number too big for 64 bits sets ec.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return AdvertMode{Kind::Mix, seed};
}

std::string AdvertMode::ToString() const {
  switch (kind) {
    case Kind::Finished: return "finished";
    case Kind::Skipped: return "skipped";
    case Kind::Failed: return "failed";
    case Kind::Never: return "never";
    case Kind::Mix: return "mix:" + std::to_string(seed);
  }
  return "finished";
}

namespace {
std::optional<AdvertMode>& ProgramMode() {
  static std::optional<AdvertMode> mode;
  return mode;
}
}  // namespace

void AdvertMode::SetForProgram(std::optional<AdvertMode> mode) { ProgramMode() = mode; }

std::optional<AdvertMode> AdvertMode::ForProgram() { return ProgramMode(); }

// The two times stay as stored. Mix leaves the outcome alone because NextOutcome draws a fresh one
// for each advert.
AdvertBehaviour AdvertMode::Over(AdvertBehaviour stored) const {
  switch (kind) {
    case Kind::Finished: stored.outcome = AdvertResult::Finished; stored.fill = 1; break;
    case Kind::Skipped: stored.outcome = AdvertResult::Skipped; stored.fill = 1; break;
    case Kind::Failed: stored.outcome = AdvertResult::Failed; stored.fill = 1; break;
    case Kind::Never: stored.fill = 0; break;
    case Kind::Mix: stored.fill = 0.75f; break;
  }
  return stored;
}

SimulatedAdvertising::SimulatedAdvertising(engine::World& world, std::optional<AdvertMode> mode)
    : world_(world), mode_(mode) {
  if (mode_ && mode_->kind == AdvertMode::Kind::Mix) network_ = engine::Random(mode_->seed);
}

// Only the first call counts, so settings changed later have no effect. The mode goes over the
// settings before the loads start, as Load copies the delay from behaviour_.
void SimulatedAdvertising::Initialize(const std::string& gameId) {
  if (initialized_) return;
  initialized_ = true;
  gameId_ = gameId;
  behaviour_ = AdvertBehaviour::FromSettings(world_.settings());
  if (mode_) behaviour_ = mode_->Over(behaviour_);
  Load(PlacementOf(""));
  Load(PlacementOf(kRewardedPlacement));
}

void SimulatedAdvertising::AddListener(AdvertListener& listener, engine::Object* owner) {
  listeners_.push_back({&listener, engine::RefBase(owner), owner != nullptr});
}

void SimulatedAdvertising::RemoveListener(AdvertListener& listener) {
  // Takes out every entry of the listener; one added twice is called twice until then.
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
  return initialized_ && !showing_ && it != placements_.end() && it->second.ready;
}

void SimulatedAdvertising::Show(std::string_view placement) {
  // Only the two placements loaded by Initialize can become ready, so any other name ends here,
  // with an error followed by a failed finish.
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
      // Show queued the start earlier, so even an advert of 0 seconds reports its start before its
      // finish.
      pending_.push_back({Callback::Kind::Finished, showingPlacement_, NextOutcome()});
      Load(PlacementOf(showingPlacement_));
    }
  }
  for (auto& [name, placement] : placements_) {
    // The placement on screen loads its next advert once this one has ended.
    if (placement.ready || (showing_ && name == showingPlacement_)) continue;
    placement.loadLeft -= seconds;
    if (placement.loadLeft > 0) continue;
    // The network either has an advert for this request or not; an unfilled one asks again later.
    if (behaviour_.fill >= 1 || (behaviour_.fill > 0 && network_.Range(0.0f, 1.0f) < behaviour_.fill)) {
      placement.ready = true;
      pending_.push_back({Callback::Kind::Ready, name});
    } else {
      // With a delay of 2 seconds an unfilled placement asks again every 2 seconds, and with a
      // fill of 0 it does so without end.
      Load(placement);
    }
  }
  Deliver();
}

AdvertResult SimulatedAdvertising::NextOutcome() {
  // Mix draws its outcomes from the same source as the fills, so one more draw, or another order,
  // changes what a given seed plays.
  if (!mode_ || mode_->kind != AdvertMode::Kind::Mix) return behaviour_.outcome;
  constexpr AdvertResult kResults[] = {AdvertResult::Finished, AdvertResult::Skipped, AdvertResult::Failed};
  return kResults[network_.Range(0, 3)];
}

void SimulatedAdvertising::Deliver() {
  // Callbacks may show another advert or add listeners: work on copies.
  const std::vector<Callback> callbacks = std::move(pending_);
  // A moved-from vector has no promised content, hence the clear. What callbacks queue from here
  // on goes out in the next frame's delivery.
  pending_.clear();
  for (const Callback& c : callbacks) {
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners) {
      // Checked before the listener is touched, as its pointer may dangle once the owner is gone;
      // hasOwner tells a destroyed owner from none given.
      if (l.hasOwner && !l.owner.object()) continue;
      // An earlier listener may have removed this one during the same callback, and the copy still
      // holds it. Only pointers are compared, so a deleted listener is not read.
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
