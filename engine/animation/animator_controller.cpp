/*
 * Holds the parameters and states an animator plays from, resolves their names to indices, and
 * checks on enabling that the names fit together. Lookups are linear and answer -1 for an unknown
 * name, which callers have to test. The checks only report: a faulty entry stays in the lists, so
 * the lookups must cope with it.
 */
#include "engine/animation/animator_controller.h"

#include <set>


namespace engine {

void AnimatorController::Fields(FieldVisitor& v) {
  Asset::Fields(v);
  v("parameters", parameters);
  v("states", states);
  v("defaultState", defaultState);
}

// The first match wins, so a later state of the same name cannot be reached by name.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// An empty defaultState means the first state; a name that matches none gives -1, not the first
// state.
int AnimatorController::defaultStateIndex() const {
  if (defaultState.empty()) return states.empty() ? -1 : 0;
  return FindState(defaultState);
}

void AnimatorController::OnEnable() {
  ClearProblems();
  auto report = [&](const std::string& field, std::string message) {
    ReportProblem(field, std::move(message));
  };
  std::set<std::string> names;
  for (size_t i = 0; i < parameters.size(); ++i) {
    const std::string where = "parameters[" + std::to_string(i) + "]";
    if (parameters[i].name.empty()) report(where + ".name", "is empty");
    // Empty names enter the set too, so a second empty one is reported both as empty and as
    // declared twice.
    if (!names.insert(parameters[i].name).second) report(where + ".name", "\"" + parameters[i].name + "\" is declared twice");
  }
  // Parameters and states are separate sets of names: a state may be called the same as a
  // parameter.
  names.clear();
  auto checkParameter = [&](const std::string& field, const std::string& name, AnimatorParameterType type) {
    // An empty name means the state does not use this kind of parameter.
    if (name.empty()) return;
    int p = FindParameter(name);
    if (p < 0) {
      report(field, "no parameter \"" + name + "\" is declared");
    } else if (parameters[static_cast<size_t>(p)].type != type) {
      report(field, "\"" + name + "\" is a " + EnumName(parameters[static_cast<size_t>(p)].type) + ", not a " + EnumName(type));
    }
  };
  for (size_t i = 0; i < states.size(); ++i) {
    const AnimatorState& s = states[i];
    const std::string where = "states[" + std::to_string(i) + "]";
    if (s.name.empty()) report(where + ".name", "is empty");
    if (!names.insert(s.name).second) report(where + ".name", "\"" + s.name + "\" is declared twice");
    if (!s.clip) report(where + ".clip", "names no clip");
    checkParameter(where + ".trigger", s.trigger, AnimatorParameterType::Trigger);
    checkParameter(where + ".bool", s.boolParameter, AnimatorParameterType::Bool);
    if (!s.next.empty() && FindState(s.next) < 0) report(where + ".next", "no state \"" + s.next + "\"");
  }
  if (states.empty()) report("states", "the controller has no state");
  else if (defaultStateIndex() < 0) report("defaultState", "no state \"" + defaultState + "\"");
}

}  // namespace engine
