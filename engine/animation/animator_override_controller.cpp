/*
 * Derives a controller from a base one: copies the base's parameters, states and default state,
 * then drops states and swaps clips in that copy, leaving the base untouched. The steps run in a
 * fixed order, since clip replacement looks its states up among those that leaving-out kept. An
 * entry that cannot be applied is reported under its field path, such as clips[2].state, and
 * skipped, so the other entries still take effect.
 */
#include "engine/animation/animator_override_controller.h"

#include <algorithm>
#include <set>

#include "engine/content/suggestion.h"

namespace engine {

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::vector<std::string> StateNames(const std::vector<AnimatorState>& states) {
  std::vector<std::string> names;
  for (const AnimatorState& s : states) names.push_back(s.name);
  return names;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void AnimatorOverrideController::Fields(FieldVisitor& v) {
  Asset::Fields(v);
  v("controller", controller);
  v("clips", clips);
  v("withoutStates", withoutStates);
}

// Starts from nothing, so enabling again does not pile up earlier states or problems. Without a
// base the controller ends up with no states.
void AnimatorOverrideController::OnEnable() {
  ClearProblems();
  parameters.clear();
  states.clear();
  defaultState.clear();
  const AnimatorController* base = controller.get();
  if (!base) {
    ReportProblem("controller", "names no controller to build on");
    return;
  }
  parameters = base->parameters;
  states = base->states;
  defaultState = base->defaultState;
  LeaveOutStates(*base);
  ReplaceClips();
}

void AnimatorOverrideController::LeaveOutStates(const AnimatorController& base) {
  // Finds the entry to blame from a state's name alone. The names passed in were found in
  // `leftOut`, so the search succeeds; a name listed twice gives its first entry.
  auto fieldOf = [&](const std::string& name) {
    const auto at = std::find(withoutStates.begin(), withoutStates.end(), name);
    return "withoutStates[" + std::to_string(at - withoutStates.begin()) + "]";
  };
  std::set<std::string> leftOut;
  for (size_t i = 0; i < withoutStates.size(); ++i) {
    const std::string& name = withoutStates[i];
    const std::string field = "withoutStates[" + std::to_string(i) + "]";
    if (base.FindState(name) < 0) {
      ReportProblem(field, "the base " + Quoted(base.assetName()) + " has no state " + Quoted(name) +
                               DidYouMean(name, StateNames(base.states)));
    } else if (!leftOut.insert(name).second) {
      ReportProblem(field, Quoted(name) + " is left out twice");
    }
  }
  // A state that something kept still leads to stays, so no transition leads nowhere; keeping one
  // may keep the state it leads to in turn.
  const int baseDefault = base.defaultStateIndex();
  // Settled before the loop below, so that the states the default one leads to are kept as well.
  if (baseDefault >= 0) {
    const std::string& name = base.states[static_cast<size_t>(baseDefault)].name;
    if (leftOut.erase(name)) ReportProblem(fieldOf(name), Quoted(name) + " is the default state and cannot be left out");
  }
  // Repeats until a pass keeps nothing more, because a state kept late may lead to one listed
  // earlier. With states C, B, A, where A goes on to B and B to C, and both B and C listed, the
  // first pass keeps B and the second keeps C. Each further pass needs `leftOut` to have shrunk,
  // so the loop ends.
  for (bool changed = true; changed;) {
    changed = false;
    for (const AnimatorState& s : states) {
      if (leftOut.count(s.name) || !leftOut.count(s.next)) continue;
      ReportProblem(fieldOf(s.next), Quoted(s.next) + " cannot be left out: the state " + Quoted(s.name) + " goes on to it");
      leftOut.erase(s.next);
      changed = true;
    }
  }
  std::erase_if(states, [&](const AnimatorState& s) { return leftOut.count(s.name) > 0; });
}

void AnimatorOverrideController::ReplaceClips() {
  // Names are matched against the base's clips, so one replacement never feeds another.
  std::vector<std::string> baseClips;
  // Matches `states` index by index, with an empty string for a state without a clip, so `states`
  // must keep its size and order from here on.
  for (const AnimatorState& s : states) baseClips.push_back(s.clip ? s.clip->assetName() : std::string());
  std::vector<std::string> played;
  for (const std::string& clip : baseClips) {
    if (!clip.empty() && !Contains(played, clip)) played.push_back(clip);
  }
  const std::vector<std::string> stateNames = StateNames(states);
  const std::string base = Quoted(controller->assetName());
  std::set<std::string> replacedStates;
  std::set<std::string> replacedClips;
  for (const bool byStatePass : {false, true}) {
    for (size_t i = 0; i < clips.size(); ++i) {
      const AnimatorClipOverride& o = clips[i];
      const std::string field = "clips[" + std::to_string(i) + "]";
      const bool byState = !o.state.empty();
      // True when both names are given or neither is. Both passes meet such an entry, but only the
      // first reports it.
      if (byState == !o.original.empty()) {
        if (!byStatePass) {
          ReportProblem(field, std::string("give either \"state\" or \"original\" (the clip it replaces), not ") +
                                   (byState ? "both" : "neither"));
        }
        continue;
      }
      if (byState != byStatePass) continue;
      if (byState) {
        const int s = FindState(o.state);
        if (s < 0) {
          ReportProblem(field + ".state", "the base " + base + " has no state " + Quoted(o.state) +
                                              (Contains(withoutStates, o.state) ? " once withoutStates leaves it out"
                                                                                : DidYouMean(o.state, stateNames)));
          continue;
        }
        // The name is claimed before the clip is checked, so a second entry for a state counts as
        // a repeat even if the first named no clip.
        if (!replacedStates.insert(o.state).second) {
          ReportProblem(field + ".state", "the clip of " + Quoted(o.state) + " is replaced twice");
          continue;
        }
        if (!o.clip) ReportProblem(field + ".clip", "names no clip");
        else states[static_cast<size_t>(s)].clip = o.clip;
      } else {
        if (!Contains(played, o.original)) {
          ReportProblem(field + ".original",
                        "no state of the base " + base + " plays a clip " + Quoted(o.original) + DidYouMean(o.original, played));
          continue;
        }
        if (!replacedClips.insert(o.original).second) {
          ReportProblem(field + ".original", "the clip " + Quoted(o.original) + " is replaced twice");
          continue;
        }
        if (!o.clip) {
          ReportProblem(field + ".clip", "names no clip");
          continue;
        }
        // Compares with the names noted at the start: given A to B and B to C, a state that played
        // A ends up with B, not C.
        for (size_t s = 0; s < states.size(); ++s) {
          if (baseClips[s] == o.original) states[s].clip = o.clip;
        }
      }
    }
  }
}

}  // namespace engine
