/*
 * Gives each finger a slot and, when it lands, one role: an on-screen control, a UI widget or
 * looking around. The role holds until the finger lifts, and its moves and lift go where the role
 * says, so a thumb sliding off a control does not start turning the view.
 */
#include "render/input/touch_fingers.h"

#include <SDL.h>

#include "engine/core/world.h"
#include "engine/ui/ui_hit_test.h"

namespace render {

namespace {

// The rig's finger numbers: 0 is the mouse, touch fingers follow.
int RigFinger(int slot) { return slot + 1; }

}  // namespace

// The role is tested before the id, because a free slot's id means nothing. Claiming only finds a
// slot; the caller must set its id and role to occupy it.
int TouchFingers::SlotOf(int64_t id, bool claim) {
  for (int i = 0; i < kMaxFingers; ++i) {
    if (fingers_[static_cast<size_t>(i)].role != Role::None && fingers_[static_cast<size_t>(i)].id == id) return i;
  }
  if (!claim) return -1;
  for (int i = 0; i < kMaxFingers; ++i) {
    if (fingers_[static_cast<size_t>(i)].role == Role::None) return i;
  }
  return -1;
}

bool TouchFingers::Handle(engine::World& world, const SDL_Event& event, engine::Vector2 windowSize) {
  if (event.type != SDL_FINGERDOWN && event.type != SDL_FINGERMOTION && event.type != SDL_FINGERUP) return false;
  const engine::Vector2 screen = windowSize;
  // SDL gives fingers as fractions of the window, y down; the engine's points run y up.
  const engine::Vector2 point{event.tfinger.x * screen.x, (1.0f - event.tfinger.y) * screen.y};
  // The widgets take y down: in an 800 by 600 window a touch at (0.25, 0.25) is (200, 450) for the
  // sink and (200, 150) here.
  const engine::Vector2 windowPoint{event.tfinger.x * screen.x, event.tfinger.y * screen.y};
  const int64_t id = event.tfinger.fingerId;

  if (event.type == SDL_FINGERDOWN) {
    const int slot = SlotOf(id, true);
    // A finger too many is ignored until it lifts, since its later events find no slot either.
    if (slot < 0) return true;
    Finger& finger = fingers_[static_cast<size_t>(slot)];
    finger.id = id;
    finger.last = point;
    // The order is the priority: a control takes the finger before a widget, and looking gets what
    // neither wants.
    if (sink_.FingerDown(RigFinger(slot), point, screen)) {
      finger.role = Role::Control;
    } else if (widgets_.Press(world, windowPoint, screen)) {
      finger.role = Role::Widget;
    } else {
      finger.role = Role::Look;
    }
    return true;
  }

  const int slot = SlotOf(id, false);
  if (slot < 0) return true;
  Finger& finger = fingers_[static_cast<size_t>(slot)];
  if (event.type == SDL_FINGERUP) {
    Lift(world, slot, point, screen);
    return true;
  }
  switch (finger.role) {
    case Role::Control: sink_.FingerMoved(RigFinger(slot), point, screen); break;
    case Role::Widget: widgets_.Move(world, windowPoint, screen); break;
    case Role::Look: {
      // Both axes divide by the height, so a swipe turns equally far either way: 60 points of 600
      // give a tenth of kLookPerScreen. The maximum avoids dividing by zero.
      const engine::Vector2 delta = (point - finger.last) * (kLookPerScreen / std::max(screen.y, 1.0f));
      const engine::Vector2 scaled{delta.x * lookScale_.x, delta.y * lookScale_.y};
      if (scaled.x != 0) sink_.AddAxisMotion(control::kLookX, scaled.x);
      if (scaled.y != 0) sink_.AddAxisMotion(control::kLookY, scaled.y);
      break;
    }
    case Role::None: break;
  }
  finger.last = point;
  return true;
}

void TouchFingers::Lift(engine::World& world, int slot, engine::Vector2 point, engine::Vector2 screen) {
  Finger& finger = fingers_[static_cast<size_t>(slot)];
  if (finger.role == Role::Control) sink_.FingerUp(RigFinger(slot), point, screen);
  if (finger.role == Role::Widget) widgets_.Release(world, {point.x, screen.y - point.y}, screen);
  // Clearing comes last, as the role decides who is told; it also frees the slot.
  finger = {};
}

// A finger still on the glass afterwards does nothing until it lands again, because its slot is
// gone.
void TouchFingers::LiftAll(engine::World& world, engine::Vector2 windowSize) {
  for (int i = 0; i < kMaxFingers; ++i) {
    if (fingers_[static_cast<size_t>(i)].role == Role::None) continue;
    // Lifted off-screen, so no widget clicks on the way out.
    Lift(world, i, {-1, -1}, windowSize);
  }
}

}  // namespace render
