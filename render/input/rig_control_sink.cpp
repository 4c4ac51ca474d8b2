/*
 * Passes what the input devices send on to the rig of one world. Axes, motion and buttons go to
 * the Controls object of that world, while finger calls go to the rig's free functions, whose
 * answer to FingerDown tells the caller whether a control took the finger.
 */
#include "render/input/rig_control_sink.h"

#include "rig/controls.h"
#include "rig/finger_input.h"

namespace render {

namespace {

class RigSink final : public ControlSink {
public:
  explicit RigSink(engine::World& world) : world_(world) {}

  // The controls are looked up from the world on each call, so the sink keeps no pointer to them.
  void SetAxis(std::string_view name, float value) override { rig::Controls::Of(world_).SetAxis(name, value); }
  void AddAxisMotion(std::string_view name, float delta) override {
    rig::Controls::Of(world_).AddAxisMotion(name, delta);
  }
  void PressButton(std::string_view name) override { rig::Controls::Of(world_).PressButton(name); }
  void ReleaseButton(std::string_view name) override { rig::Controls::Of(world_).ReleaseButton(name); }
  bool FingerDown(int finger, engine::Vector2 point, engine::Vector2 screenSize) override {
    return rig::FingerDown(world_, finger, point, screenSize);
  }
  void FingerMoved(int finger, engine::Vector2 point, engine::Vector2 screenSize) override {
    rig::FingerMoved(world_, finger, point, screenSize);
  }
  void FingerUp(int finger, engine::Vector2 point, engine::Vector2 screenSize) override {
    rig::FingerUp(world_, finger, point, screenSize);
  }

private:
  // Not owned: the world must outlive the sink.
  engine::World& world_;
};

}  // namespace

std::unique_ptr<ControlSink> RigControlSink(engine::World& world) { return std::make_unique<RigSink>(world); }

}  // namespace render
