/*
 * Runs a controller's states as a state machine: each Step chooses a state, advances its clip
 * through a time cursor and poses the object. SetBool and SetTrigger only store values, which the
 * next Step reads, while Play enters a state at once. The stored values lie in the same order as
 * the controller's parameters and are found by index, so EnsureParameters has to run before Step
 * uses them. Step, Play and OnEnable change state through Enter, whose counter tells a running
 * Step that an event has switched the animation.
 */
#include "engine/animation/animator.h"

#include <cstdio>

#include "engine/animation/animation_system.h"
#include "engine/core/game_object.h"

namespace engine {

void Animator::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("controller", controller);
  v("speed", speed, Range(0, 100));
  v.State("currentState", currentState_);
  v.State("parameters", values_);
  v.State("stateTime", cursor_.time);
}

void Animator::OnEnable() {
  AnimationSystem::Of(*world()).Register(*this);
  // Comes before the loop below, which indexes the values and the controller's parameters with the
  // same i.
  EnsureParameters();
  // Triggers do not outlive a disable; bools do.
  if (ctrl()) {
    for (size_t i = 0; i < values_.size(); ++i) {
      if (ctrl()->parameters[i].type == AnimatorParameterType::Trigger) values_[i].value = false;
    }
    // Enabling starts over from the default state; the one playing before a disable is not
    // resumed.
    Enter(ctrl()->defaultStateIndex());
  }
}

void Animator::OnDisable() {
  if (World* w = world()) {
    // Looks the system up directly, since Of would create one merely to leave it.
    if (auto* system = w->system<AnimationSystem>()) system->Unregister(*this);
  }
}

void Animator::TakeStorageOf(Component& old) {
  auto& from = static_cast<Animator&>(old);
  // Takes over the old string's buffer but not its text, so a later state name can reuse the
  // memory. An empty name means no state yet.
  currentState_.swap(from.currentState_);
  currentState_.clear();
}

void Animator::EnsureParameters() {
  const AnimatorController* c = ctrl();
  if (!c) return;
  // The list still fits when the names match in number and order.
  bool same = values_.size() == c->parameters.size();
  for (size_t i = 0; same && i < values_.size(); ++i) same = values_[i].name == c->parameters[i].name;
  if (same) return;
  if (values_.empty()) {
    // A clone's animator starts with none and fills them as it wakes, in one block (the one a
    // reused clone's list still has).
    values_.reserve(c->parameters.size());
    for (const AnimatorParameter& p : c->parameters) {
      // A trigger starts unset whatever its default says.
      values_.push_back({p.name, p.type == AnimatorParameterType::Bool && p.defaultValue});
    }
    return;
  }
  // Another controller: the parameters it shares with the last one keep their values.
  std::vector<AnimatorParameterValue> fresh;
  fresh.reserve(c->parameters.size());
  for (const AnimatorParameter& p : c->parameters) {
    AnimatorParameterValue value{p.name, p.type == AnimatorParameterType::Bool && p.defaultValue};
    for (const AnimatorParameterValue& old : values_) {
      if (old.name == p.name) value.value = old.value;
    }
    fresh.push_back(value);
  }
  values_ = std::move(fresh);
}

const AnimatorParameterValue* Animator::Find(std::string_view name, AnimatorParameterType type) const {
  const AnimatorController* c = ctrl();
  if (!c) return nullptr;
  int p = c->FindParameter(name);
  // The size check covers a list not filled yet, which this const form cannot fill itself.
  if (p < 0 || c->parameters[static_cast<size_t>(p)].type != type || static_cast<size_t>(p) >= values_.size()) return nullptr;
  return &values_[static_cast<size_t>(p)];
}

AnimatorParameterValue* Animator::Find(std::string_view name, AnimatorParameterType type, const char* call) {
  // Lets a parameter set right after a change of controller land in the new list.
  EnsureParameters();
  if (auto* found = const_cast<AnimatorParameterValue*>(std::as_const(*this).Find(name, type))) return found;
  // Said once per animator and name: states set their parameters every frame.
  static thread_local std::vector<std::string> warned;
  std::string key = std::to_string(instanceId()) + "/" + std::string(name);
  for (const std::string& w : warned) {
    if (w == key) return nullptr;
  }
  warned.push_back(key);
  std::fprintf(stderr, "%s.Animator.%s: %s has no %s parameter \"%.*s\"\n", gameObject().HierarchyPath().c_str(), call,
               ctrl() ? ("controller \"" + ctrl()->assetName() + "\"").c_str() : "an animator without a controller",
               type == AnimatorParameterType::Bool ? "bool" : "trigger", static_cast<int>(name.size()), name.data());
  return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (auto* p = Find(name, AnimatorParameterType::Bool, "SetBool")) p->value = value;
}
// A missing parameter reads as false, without the warning the setters print.
bool Animator::GetBool(std::string_view name) const {
  const auto* p = Find(name, AnimatorParameterType::Bool);
  return p && p->value;
}
void Animator::SetTrigger(std::string_view name) {
  // The value is a flag, not a count: set twice before a step, it starts its state once.
  if (auto* p = Find(name, AnimatorParameterType::Trigger, "SetTrigger")) p->value = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (auto* p = Find(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->value = false;
}
bool Animator::GetTrigger(std::string_view name) const {
  const auto* p = Find(name, AnimatorParameterType::Trigger);
  return p && p->value;
}

void Animator::Play(std::string_view stateName) {
  int index = ctrl() ? ctrl()->FindState(stateName) : -1;
  if (index < 0) {
    std::fprintf(stderr, "%s.Animator.Play: no state \"%.*s\"\n", gameObject().HierarchyPath().c_str(),
                 static_cast<int>(stateName.size()), stateName.data());
    return;
  }
  // Restarts the state even if it is already the current one.
  Enter(index);
}

const AnimatorState* Animator::state() const {
  const AnimatorController* c = ctrl();
  if (!c || currentState_.empty()) return nullptr;
  // The state is kept by name, so it carries over to another controller that has a state so
  // called.
  int i = c->FindState(currentState_);
  return i < 0 ? nullptr : &c->states[static_cast<size_t>(i)];
}

float Animator::normalizedTime() const {
  const AnimatorState* s = state();
  if (!s || !s->clip || !(s->clip->length > 0)) return 0;
  // Whole loops plus the part of the current one: 2 loops and 0.5 s into a 2 s clip give 2.25.
  return static_cast<float>(cursor_.loops) + cursor_.time / s->clip->length;
}

void Animator::Enter(int stateIndex) {
  const AnimatorController* c = ctrl();
  if (!c || stateIndex < 0 || static_cast<size_t>(stateIndex) >= c->states.size()) return;
  currentState_ = c->states[static_cast<size_t>(stateIndex)].name;
  // The new cursor is marked fresh, so events at the clip's very start fire.
  cursor_ = {};
  finished_ = false;
  // Rises on re-entering the same state too, which comparing names would miss.
  ++entered_;
}

bool Animator::Held(const AnimatorState& s) const {
  if (s.boolParameter.empty()) return false;
  const auto* p = Find(s.boolParameter, AnimatorParameterType::Bool);
  return p && p->value;
}

int Animator::RestingState() const {
  const AnimatorController* c = ctrl();
  // With several bools held, the earliest state in the controller's order wins.
  for (size_t i = 0; i < c->states.size(); ++i) {
    if (Held(c->states[i])) return static_cast<int>(i);
  }
  // The default state, or where its one-shot chain settles (a rising clip that leads to idle).
  int index = c->defaultStateIndex();
  // The hop limit ends a chain that runs in a circle: two states naming each other stop after two
  // hops.
  for (size_t hops = 0; index >= 0 && hops < c->states.size(); ++hops) {
    const AnimatorState& s = c->states[static_cast<size_t>(index)];
    int next = s.next.empty() ? -1 : c->FindState(s.next);
    if (next < 0) break;
    index = next;
  }
  return index;
}

void Animator::Step(float dt) {
  const AnimatorController* c = ctrl();
  if (!c || c->states.empty()) return;
  EnsureParameters();
  // Covers a controller set or changed since OnEnable, in which the current name is unknown.
  if (!state()) Enter(c->defaultStateIndex());
  if (!state()) return;

  // A set trigger starts its state from wherever the animator is.
  bool triggered = false;
  for (size_t i = 0; i < c->states.size() && !triggered; ++i) {
    const AnimatorState& s = c->states[i];
    if (s.trigger.empty()) continue;
    int p = c->FindParameter(s.trigger);
    if (p < 0 || !values_[static_cast<size_t>(p)].value) continue;
    // Cleared as it is used, so one set starts one state; triggers of later states stay set for
    // the following steps.
    values_[static_cast<size_t>(p)].value = false;
    Enter(static_cast<int>(i));
    triggered = true;
  }
  if (!triggered) {
    const AnimatorState* s = state();
    // A state with a trigger is a one-shot even if its clip loops. Until it finishes, held bools
    // cannot move the animator, but another trigger or Play can.
    const bool oneShot = !s->trigger.empty() || (s->clip && !s->clip->loop && !s->next.empty());
    const bool busy = oneShot && !finished_;
    const bool heldForGood = finished_ && s->holdAtEnd;
    if (!busy && !heldForGood) {
      int target = RestingState();
      // A finished one-shot goes to its own next state before the held bools are considered; an
      // unknown name gives a negative target and nothing changes.
      if (finished_ && oneShot && !s->next.empty()) target = c->FindState(s->next);
      // Comparing names keeps a state that is already playing from restarting every frame.
      if (target >= 0 && c->states[static_cast<size_t>(target)].name != currentState_) Enter(target);
    }
  }

  const AnimatorState* s = state();
  if (!s || !s->clip) return;
  const AnimationClip& clip = *s->clip;
  const bool loop = s->trigger.empty() && clip.loop;
  const uint64_t enteredBefore = entered_;
  const float delta = dt * speed * s->speed;
  if (delta > 0) {
    // An event may move the animator to another state (a behaviour sets a trigger, or calls Play);
    // the old clip's remaining events are then dropped.
    ClipCursor cursor = cursor_;
    // Works on a copy because an event that calls Enter resets cursor_; writing the old clip's
    // time back would spoil the new state's start.
    bool finished = AdvanceClip(clip, cursor, delta, loop, gameObject(), [&] { return entered_ == enteredBefore; });
    // Leaves before Sample, so the old clip does not pose the object; the new state does so from
    // the next step.
    if (entered_ != enteredBefore) return;
    cursor_ = cursor;
    if (finished) finished_ = true;
  }
  // Reached at zero speed too, so a paused animator still holds its pose.
  clip.Sample(transform(), cursor_.time);
}

}  // namespace engine
