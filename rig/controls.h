#pragma once

// The touch-control rig: one registry of named controls per world. Every input source writes here
// and nothing else: the window's keyboard, mouse, gamepad and fingers, the input scripts of a
// replay and the autopilot. The player's input reads here. The registry exists whether or not the
// on-screen controls do.
//
// - Axes are floats read raw. A source either sets an axis (a stick, the on-screen joystick, keys)
//   or adds motion to it (the mouse, a swipe over the look pad); an axis fed motion holds the motion
//   of one frame and reads 0 in a frame without any.
// - Buttons are held, pressed this frame or released this frame. An edge belongs to exactly one frame
//   of the world, whatever the source and whenever it writes: a press written before a frame or during
//   it shows from the next frame that has not yet read the rig, and for the whole of that frame. A tap
//   that presses and releases between two frames is held for one frame and released in the next, so
//   a reader of "held" never misses it.
// - Switches ("Gameplay", "Attack", ...) show and hide the on-screen controls bound to them, with or
//   without their fade.
// - ResetAxes puts every axis at rest and lets go of every held button without a release edge: a
//   press held over a pause does not act afterwards.
//
// On-screen controls (touch_control.h) register themselves here; fingers reach them through
// finger_input.h.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace engine {
class GameObject;
}

namespace rig {

class TouchControl;

class Controls final : public engine::WorldSystem {
public:
  // The rig of this world, made on first use.
  static Controls& Of(engine::World& world);
  // The rig of this world if anything has made it; none otherwise.
  static Controls* Find(const engine::World& world);

  explicit Controls(engine::World& world);

  // --- axes ---------------------------------------------------------------------------------
  // The raw value; 0 for an axis no source has touched.
  float GetAxis(std::string_view name) const;
  // An absolute source: the value stays until it is set again. Not a number reads as 0.
  void SetAxis(std::string_view name, float value);
  // A relative source: motion added during one frame is the axis's value in the next.
  void AddAxisMotion(std::string_view name, float delta);
  // Every axis at rest and every held button let go, with no release edge.
  void ResetAxes();

  // --- buttons ------------------------------------------------------------------------------
  bool GetButton(std::string_view name) const;      // held
  bool GetButtonDown(std::string_view name) const;  // pressed this frame
  bool GetButtonUp(std::string_view name) const;    // released this frame
  void PressButton(std::string_view name);
  void ReleaseButton(std::string_view name);

  // --- watching the sources ------------------------------------------------------------------
  // Told of every set or motion that changes an axis (a value not a number as the 0 it becomes),
  // press and release as it is written; none stops it. What a demo of the run records.
  enum class Write { SetAxis, AxisMotion, Press, Release };
  using WriteObserver = std::function<void(Write write, std::string_view name, float value)>;
  void ObserveWrites(WriteObserver observer) { observer_ = std::move(observer); }

  // --- switches -----------------------------------------------------------------------------
  // Records the switch; ApplySwitches shows and hides the controls bound to it.
  void SetSwitch(std::string_view name, bool on);
  // A switch never set reads as on.
  bool GetSwitch(std::string_view name) const;
  // Shows every registered control whose switch is on and hides every one whose switch is off,
  // fading unless `skipAnimation`. Controls already in the wanted state are left alone, so other
  // code that shows or hides a control itself keeps its say until the switch changes.
  void ApplySwitches(bool skipAnimation);

  // What every named control reads now, for inspecting a run: axes by value, buttons by held,
  // switches by state.
  struct Snapshot {
    std::map<std::string, float> axes;
    std::map<std::string, bool> buttons;
    std::map<std::string, bool> switches;
  };
  Snapshot snapshot() const;

  // --- on-screen controls -------------------------------------------------------------------
  // Enables or disables every on-screen control on `panel` and below it, hidden ones included. A
  // disabled control ignores fingers and lets go of the one it held.
  static void SetControlsEnabled(engine::GameObject& panel, bool enabled);
  // The live on-screen controls, in the order they registered.
  std::vector<TouchControl*> controls() const;
  // The control that holds `finger`, if any.
  TouchControl* ControlHolding(int finger) const;
  void Register(TouchControl& control);
  // Whether the controls meant only for fingers are on the screen. The window hides them from a
  // player of the mouse, keyboard or pad, who needs only the pause button and the weapon icon;
  // hidden ones are not drawn and a mouse click passes through them. Shown unless set.
  void SetTouchOnlyControlsShown(bool shown) { touchOnlyShown_ = shown; }
  bool touchOnlyControlsShown() const { return touchOnlyShown_; }

  // --- frame ----------------------------------------------------------------------------------
  void FrameStep(float dt) override;  // fades of shown and hidden controls
  void SceneLoaded(const engine::Scene& scene) override;

  // Most presses or releases a button may have waiting at once; older ones are dropped.
  static constexpr size_t kMaxQueuedEdges = 64;

private:
  struct Axis {
    float value = 0;
    float motion = 0;       // added since the last frame began
    bool relative = false;  // fed motion rather than set
  };
  struct Button {
    bool held = false;
    bool down = false;
    bool up = false;
    std::deque<bool> queued;  // wanted held states, oldest first, not yet given to a frame
  };

  void Tell(Write write, std::string_view name, float value) const {
    if (observer_) observer_(write, name, value);
  }

  // Gives what sources wrote since the last frame began to the frame now running, once per frame.
  void BeginFrameIfNew() const;
  void BeginFrame();
  void RegisterEverything();

  engine::World& world_;
  mutable uint64_t frame_ = 0;  // the frame whose input is current
  std::map<std::string, Axis, std::less<>> axes_;
  std::map<std::string, Button, std::less<>> buttons_;
  std::map<std::string, bool, std::less<>> switches_;
  std::vector<engine::Ref<TouchControl>> controls_;
  bool touchOnlyShown_ = true;
  WriteObserver observer_;
};

}  // namespace rig
