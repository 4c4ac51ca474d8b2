/*
 * Works menus without a pointer by moving a focus between the widgets a click could reach. Handle
 * turns a key or pad button into a Move, and StickFrame makes Moves from a leaning stick with a
 * repeat timer. Both call Step only when Reachable finds a widget, so in play the input is left to
 * the game. The list is built anew each time and only the focus is kept, so widgets may come and
 * go between steps. Presses go out as UI clicks at the widget's centre.
 */
#include "render/input/menu_navigation.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"
#include "render/input/input_devices.h"
#include "rig/touch_control.h"

namespace render {

namespace {

engine::ScreenRect RectOf(const engine::Selectable& widget, engine::Vector2 screenSize) {
  const auto* rect = widget.gameObject().GetComponent<engine::UIRect>();
  return rect ? rect->ComputeScreenRect(screenSize) : engine::ScreenRect{};
}

// Known by the operation its click calls, and one matching binding is enough. Reachable leaves
// this button out, so showing it during play does not count as a menu and take the arrow keys from
// the game.
bool IsPauseButton(const engine::Selectable& widget) {
  const auto* button = dynamic_cast<const engine::Button*>(&widget);
  if (!button) return false;
  return std::any_of(button->onClick.begin(), button->onClick.end(), [](const engine::OperationBinding& b) {
    return b.operation == InputDevices::kPauseOperation;
  });
}

// How far `to` lies from `from` going `direction`; negative when it lies the other way. Straying
// to the side counts double, so the next widget in a row or a column wins over a diagonal one.
float Distance(engine::Vector2 from, engine::Vector2 to, engine::Vector2 direction) {
  const engine::Vector2 d = to - from;
  const float along = d.x * direction.x + d.y * direction.y;
  // Less than half a point ahead counts as not ahead, so tiny offsets within a row do not make one
  // widget lie above another.
  if (along <= 0.5f) return -1;
  const float aside = std::abs(d.x * direction.y - d.y * direction.x);
  // Going right from (0, 0), a widget at (100, 0) scores 100 and one at (80, 30) scores 80 + 2 *
  // 30 = 140, so the straight one wins though the other is nearer.
  return along + 2 * aside;
}

}  // namespace

std::vector<engine::Selectable*> MenuNavigation::Reachable(engine::World& world, engine::Vector2 screenSize) {
  std::vector<std::pair<engine::Selectable*, engine::Vector2>> found;
  world.VisitObjects([&](engine::GameObject& object) {
    if (!object.activeInHierarchy()) return true;
    auto* widget = object.GetComponent<engine::Selectable>();
    if (!widget || !widget->IsInteractable() || dynamic_cast<rig::TouchControl*>(widget) || IsPauseButton(*widget)) return true;
    const engine::Vector2 centre = RectOf(*widget, screenSize).center();
    // Reachable as a click is: on the screen and not under another panel.
    if (centre.x < 0 || centre.y < 0 || centre.x > screenSize.x || centre.y > screenSize.y) return true;
    // The hit test must return this very widget at its centre. Step clicks at the same point, so
    // what is listed here is what a press would hit.
    if (engine::UIHitTest(world, centre, screenSize) == widget) found.emplace_back(widget, centre);
    return true;
  });
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    // The engine's y runs up, so the larger y comes first.
    if (std::abs(a.second.y - b.second.y) > 1) return a.second.y > b.second.y;
    return a.second.x < b.second.x;
  });
  std::vector<engine::Selectable*> widgets;
  for (const auto& entry : found) widgets.push_back(entry.first);
  return widgets;
}

// Only presses make a move. Releases give kNone, so Handle reports them as unused.
MenuNavigation::Move MenuNavigation::MoveOf(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN) {
    switch (event.key.keysym.scancode) {
      case SDL_SCANCODE_UP: return Move::kUp;
      case SDL_SCANCODE_DOWN: return Move::kDown;
      case SDL_SCANCODE_LEFT: return Move::kLeft;
      case SDL_SCANCODE_RIGHT: return Move::kRight;
      case SDL_SCANCODE_TAB: return (event.key.keysym.mod & KMOD_SHIFT) ? Move::kPrevious : Move::kNext;
      case SDL_SCANCODE_RETURN:
      case SDL_SCANCODE_KP_ENTER:
      case SDL_SCANCODE_SPACE: return Move::kPress;
      case SDL_SCANCODE_ESCAPE:
      case SDL_SCANCODE_BACKSPACE: return Move::kBack;
      default: return Move::kNone;
    }
  }
  if (event.type == SDL_CONTROLLERBUTTONDOWN) {
    switch (event.cbutton.button) {
      case SDL_CONTROLLER_BUTTON_DPAD_UP: return Move::kUp;
      case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Move::kDown;
      case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Move::kLeft;
      case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Move::kRight;
      case SDL_CONTROLLER_BUTTON_A: return Move::kPress;
      case SDL_CONTROLLER_BUTTON_B: return Move::kBack;
      default: return Move::kNone;
    }
  }
  return Move::kNone;
}

bool MenuNavigation::Handle(engine::World& world, const SDL_Event& event, engine::Vector2 screenSize) {
  const Move move = MoveOf(event);
  if (move == Move::kNone) return false;
  if (Reachable(world, screenSize).empty()) return false;  // in play: the keys are the game's
  // A held Enter or Escape acts once and its repeats are swallowed, while repeated arrows and Tab
  // go on to step.
  if (event.type == SDL_KEYDOWN && event.key.repeat && (move == Move::kPress || move == Move::kBack)) return true;
  Step(world, move, screenSize);
  return true;
}

// Must run every frame, also with the stick at rest, because that is how a return to the centre is
// noticed. A stick held one way steps at about 0, 0.4, 0.55 and 0.7 seconds.
void MenuNavigation::StickFrame(engine::World& world, engine::Vector2 stick, float seconds, engine::Vector2 screenSize) {
  Move move = Move::kNone;
  if (std::max(std::abs(stick.x), std::abs(stick.y)) >= kStickLean) {
    // The larger lean decides and a tie goes to vertical: (0.7, -0.6) moves right, (0.6, 0.6)
    // moves up.
    if (std::abs(stick.x) > std::abs(stick.y)) {
      move = stick.x > 0 ? Move::kRight : Move::kLeft;
    } else {
      move = stick.y > 0 ? Move::kUp : Move::kDown;
    }
  }
  // Any change of direction, the centre included, starts over, so each new flick steps at once.
  if (move != stickMove_) {
    stickMove_ = move;
    stickStepped_ = false;
  }
  if (move == Move::kNone) return;
  // The first step at once, the second after the longer delay, then at the steady pace.
  if (!stickStepped_) {
    stickStepped_ = true;
    untilStickStep_ = kStickFirstRepeat;
  } else {
    untilStickStep_ -= seconds;
    if (untilStickStep_ > 0) return;
    // The wait restarts in full and the overshoot is dropped, so one long frame makes one step,
    // not several.
    untilStickStep_ = kStickRepeat;
  }
  // Tested after the timer, which therefore runs in play too: a stick already held when a menu
  // opens waits for its next repeat.
  if (Reachable(world, screenSize).empty()) return;  // in play: the stick walks
  Step(world, move, screenSize);
}

// There must be at least one reachable widget, which both callers check first, because the focus
// may start at the front of the list.
void MenuNavigation::Step(engine::World& world, Move move, engine::Vector2 screenSize) {
  const std::vector<engine::Selectable*> widgets = Reachable(world, screenSize);
  // Back needs no focus. The first cancel button in screen order is clicked, and without one
  // nothing happens.
  if (move == Move::kBack) {
    for (engine::Selectable* widget : widgets) {
      auto* button = dynamic_cast<engine::Button*>(widget);
      if (button && button->cancel) {
        engine::UIClick(world, RectOf(*button, screenSize).center(), screenSize);
        return;
      }
    }
    return;
  }
  // A focus that was forgotten, hidden, disabled or covered is not in the list, so the next move,
  // even a press, only places it again.
  const auto current = std::find(widgets.begin(), widgets.end(), focused_.get());
  if (current == widgets.end()) {
    // The first key shows where the focus starts: the first widget on the screen.
    focused_.Reset(widgets.front());
    return;
  }
  engine::Selectable& widget = **current;
  auto* slider = dynamic_cast<engine::Slider*>(&widget);
  if (slider && (move == Move::kLeft || move == Move::kRight)) {
    // Twenty steps cross the whole range: a slider from 0 to 1 moves by 0.05.
    const float step = slider->wholeNumbers() ? 1.0f : (slider->maxValue() - slider->minValue()) / 20.0f;
    slider->SetValue(slider->value() + (move == Move::kRight ? step : -step));
    // Left and right stay with the slider, so only up, down and Tab leave it.
    return;
  }
  switch (move) {
    case Move::kPress:
      if (!slider) engine::UIClick(world, RectOf(widget, screenSize).center(), screenSize);
      return;
    case Move::kNext:
    case Move::kPrevious: {
      const auto index = static_cast<long>(current - widgets.begin());
      const long count = static_cast<long>(widgets.size());
      // Going back adds count - 1 so the index never turns negative: of 4 widgets, index 0 goes to
      // (0 + 3) % 4 = 3. Tab wraps at both ends.
      focused_.Reset(widgets[static_cast<size_t>((index + (move == Move::kNext ? 1 : count - 1)) % count)]);
      return;
    }
    default:
      break;
  }
  const engine::Vector2 direction = move == Move::kUp     ? engine::Vector2{0, 1}
                                    : move == Move::kDown ? engine::Vector2{0, -1}
                                    : move == Move::kLeft ? engine::Vector2{-1, 0}
                                                          : engine::Vector2{1, 0};
  const engine::Vector2 from = RectOf(widget, screenSize).center();
  engine::Selectable* best = nullptr;
  float bestDistance = 0;
  for (engine::Selectable* other : widgets) {
    const float distance = Distance(from, RectOf(*other, screenSize).center(), direction);
    if (other == &widget || distance < 0) continue;
    // The strict comparison lets the earlier widget in screen order win a tie.
    if (!best || distance < bestDistance) {
      best = other;
      bestDistance = distance;
    }
  }
  // With nothing ahead the focus stays put; unlike Tab, the directions do not wrap.
  if (best) focused_.Reset(best);
}

}  // namespace render
