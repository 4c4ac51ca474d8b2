#include "rig/controls.h"

#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/scratch_vector.h"
#include "rig/touch_control.h"

namespace rig {

Controls& Controls::Of(engine::World& world) {
  if (Controls* existing = world.system<Controls>()) return *existing;
  Controls* made = world.AddSystem(std::make_unique<Controls>(world));
  // Controls placed before the rig existed register now; later ones register as they wake.
  made->RegisterEverything();
  return *made;
}

Controls* Controls::Find(const engine::World& world) { return world.system<Controls>(); }

// Starting at the current frame number means input written in the frame that makes the rig waits
// for the next one.
Controls::Controls(engine::World& world) : world_(world), frame_(world.time().frameCount()) {}

// --- frames ------------------------------------------------------------------------------------

void Controls::BeginFrameIfNew() const {
  const uint64_t now = world_.time().frameCount();
  if (now == frame_) return;
  frame_ = now;
  // Reading never changes what a reader sees within one frame; giving the waiting input to a new
  // frame is the one write a read may cause.
  const_cast<Controls*>(this)->BeginFrame();
}

void Controls::BeginFrame() {
  // Motions of 3 and 2 added during frame 10 read as 5 all through frame 11, then as 0 in frame 12
  // if nothing more came.
  for (auto& [name, axis] : axes_) {
    if (!axis.relative) continue;
    axis.value = axis.motion;
    axis.motion = 0;
  }
  for (auto& [name, button] : buttons_) {
    button.down = button.up = false;
    // One change of state per frame at most: a tap waiting as press-then-release spans two frames.
    while (!button.queued.empty() && button.queued.front() == button.held) button.queued.pop_front();
    // What is left at the front differs from held, so taking it is a real edge. With held false
    // and true, false waiting, this frame takes true and sets down; the next takes false and sets
    // up.
    if (button.queued.empty()) continue;
    button.held = button.queued.front();
    button.queued.pop_front();
    (button.held ? button.down : button.up) = true;
  }
}

// --- axes --------------------------------------------------------------------------------------

float Controls::GetAxis(std::string_view name) const {
  BeginFrameIfNew();
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second.value;
}

void Controls::SetAxis(std::string_view name, float value) {
  BeginFrameIfNew();
  auto [it, added] = axes_.try_emplace(std::string(name));
  const float wanted = std::isfinite(value) ? value : 0.0f;
  // A stick held still sets the same value every frame; only a change is worth telling.
  const bool changes = added || it->second.value != wanted || it->second.relative || it->second.motion != 0;
  it->second.value = wanted;
  it->second.relative = false;
  it->second.motion = 0;
  if (changes) Tell(Write::SetAxis, name, wanted);
}

void Controls::AddAxisMotion(std::string_view name, float delta) {
  BeginFrameIfNew();
  if (!std::isfinite(delta)) return;
  auto [it, added] = axes_.try_emplace(std::string(name));
  // No motion on an axis already fed motion changes nothing; only a change is worth telling.
  if (added || !it->second.relative || delta != 0) Tell(Write::AxisMotion, name, delta);
  if (!it->second.relative) {
    it->second.relative = true;
    it->second.value = 0;
  }
  it->second.motion += delta;
}

void Controls::ResetAxes() {
  BeginFrameIfNew();
  for (auto& [name, axis] : axes_) axis = Axis{0, 0, axis.relative};
  // Waiting presses and releases go too. A release arriving later finds held already false and is
  // discarded by BeginFrame, so it makes no edge.
  for (auto& [name, button] : buttons_) button = Button{};
}

// --- buttons -----------------------------------------------------------------------------------

bool Controls::GetButton(std::string_view name) const {
  BeginFrameIfNew();
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.held;
}

bool Controls::GetButtonDown(std::string_view name) const {
  BeginFrameIfNew();
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.down;
}

bool Controls::GetButtonUp(std::string_view name) const {
  BeginFrameIfNew();
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.up;
}

void Controls::PressButton(std::string_view name) {
  BeginFrameIfNew();
  Tell(Write::Press, name, 1);
  std::deque<bool>& queued = buttons_.try_emplace(std::string(name)).first->second.queued;
  if (queued.size() >= kMaxQueuedEdges) queued.pop_front();
  queued.push_back(true);
}

void Controls::ReleaseButton(std::string_view name) {
  BeginFrameIfNew();
  Tell(Write::Release, name, 0);
  auto it = buttons_.find(name);
  if (it == buttons_.end()) return;  // never pressed: nothing to let go
  std::deque<bool>& queued = it->second.queued;
  if (queued.size() >= kMaxQueuedEdges) queued.pop_front();
  queued.push_back(false);
}

// --- switches ----------------------------------------------------------------------------------

void Controls::SetSwitch(std::string_view name, bool on) {
  auto it = switches_.find(name);
  if (it == switches_.end()) {
    switches_.emplace(std::string(name), on);
  } else {
    it->second = on;
  }
}

bool Controls::GetSwitch(std::string_view name) const {
  auto it = switches_.find(name);
  return it == switches_.end() || it->second;
}

namespace {
// The controls still alive, in place: the per-frame passes walk them without a copy.
template <class F>
void ForEachLive(const std::vector<engine::Ref<TouchControl>>& controls, F&& visit) {
  // Indexing with the size read afresh allows the list to grow during the walk: showing a control
  // activates its object, which can wake others that then register.
  for (size_t i = 0; i < controls.size(); ++i) {
    if (TouchControl* control = controls[i].get(); control && !control->isMarkedForDestroy()) visit(*control);
  }
}
}  // namespace

void Controls::ApplySwitches(bool skipAnimation) {
  ForEachLive(controls_, [&](TouchControl& live) {
    TouchControl* control = &live;
    if (control->switchName.empty()) return;
    auto it = switches_.find(control->switchName);
    // A switch nobody has set leaves its controls as they are, even though GetSwitch reads it as
    // on.
    if (it == switches_.end()) return;
    control->ShowBySwitch(it->second, skipAnimation);
  });
}

Controls::Snapshot Controls::snapshot() const {
  BeginFrameIfNew();
  Snapshot s;
  for (const auto& [name, axis] : axes_) s.axes[name] = axis.value;
  for (const auto& [name, button] : buttons_) s.buttons[name] = button.held;
  for (const auto& [name, on] : switches_) s.switches[name] = on;
  return s;
}

// --- on-screen controls ------------------------------------------------------------------------

void Controls::SetControlsEnabled(engine::GameObject& panel, bool enabled) {
  // A list on loan: the game switches its controls off and on with every pause.
  engine::ScratchVector<TouchControl*> found;
  panel.GetComponentsInChildren<TouchControl>(*found, true);
  for (TouchControl* control : *found) control->SetEnabled(enabled);
}

std::vector<TouchControl*> Controls::controls() const {
  std::vector<TouchControl*> live;
  live.reserve(controls_.size());
  for (const engine::Ref<TouchControl>& ref : controls_) {
    if (TouchControl* control = ref.get(); control && !control->isMarkedForDestroy()) live.push_back(control);
  }
  return live;
}

TouchControl* Controls::ControlHolding(int finger) const {
  // Idle controls report kNoFinger as their finger, so without this check the first idle one would
  // count as holding it.
  if (finger == TouchControl::kNoFinger) return nullptr;
  TouchControl* holding = nullptr;
  ForEachLive(controls_, [&](TouchControl& control) {
    if (!holding && control.finger() == finger) holding = &control;
  });
  return holding;
}

void Controls::Register(TouchControl& control) {
  // The same control can be offered repeatedly, by its own Awake and by each RegisterEverything,
  // and must be listed once or its fade would step twice a frame.
  for (const engine::Ref<TouchControl>& ref : controls_) {
    if (ref.get() == &control) return;
  }
  // Forget the destroyed ones now and then, so the list follows the scene rather than history.
  std::erase_if(controls_, [](const engine::Ref<TouchControl>& ref) { return !ref.get(); });
  controls_.emplace_back(&control);
}

void Controls::RegisterEverything() {
  // Inactive objects too: a control that starts hidden must still answer its switch.
  world_.VisitObjects([this](engine::GameObject& object) {
    std::vector<TouchControl*> found;
    object.GetComponents<TouchControl>(found);
    for (TouchControl* control : found) Register(*control);
    return true;
  });
}

// Inactive controls in the new scene have not woken to register themselves, so the objects are
// walked again.
void Controls::SceneLoaded(const engine::Scene&) { RegisterEverything(); }

void Controls::FrameStep(float) {
  // Turns the frame even when nothing reads input, so motion from several unread frames does not
  // pile up into one.
  BeginFrameIfNew();
  // Fades run in real time, so controls still appear and vanish while the game is paused.
  const float seconds = world_.time().unscaledDeltaTime();
  ForEachLive(controls_, [&](TouchControl& control) {
    if (control.fading()) control.StepFade(seconds);
  });
}

}  // namespace rig
