#include "render/input/rig_control_sink.h"

namespace render {

namespace {

// Until the rig's registry is part of the build, the devices' writes go nowhere and no on-screen
// control takes a finger; menus still work through the engine's UI events.
class UnboundSink final : public ControlSink {
public:
  void SetAxis(std::string_view, float) override {}
  void AddAxisMotion(std::string_view, float) override {}
  void PressButton(std::string_view) override {}
  void ReleaseButton(std::string_view) override {}
  bool FingerDown(int, engine::Vector2, engine::Vector2) override { return false; }
  void FingerMoved(int, engine::Vector2, engine::Vector2) override {}
  void FingerUp(int, engine::Vector2, engine::Vector2) override {}
};

}  // namespace

std::unique_ptr<ControlSink> RigControlSink(engine::World&) { return std::make_unique<UnboundSink>(); }

}  // namespace render
