/*
 * Checks and orders a clip's keys and events when it is enabled, poses a transform tree at a
 * moment of the clip, and moves a playback cursor along it while firing the events it passes.
 * Sampling and event firing both rely on the time order set up on enabling. Advancing sets no pose
 * itself: the caller keeps the cursor between steps, advances it, then samples at the resulting
 * time. An event can run code that destroys the target or switches the animation, so playback is
 * rechecked before each event.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/scratch_vector.h"

namespace engine {

void AnimationClip::Fields(FieldVisitor& v) {
  Asset::Fields(v);
  v("length", length, Range(0, 3600));
  v("loop", loop);
  v("curves", curves);
  v("events", events);
}

// Problems are reported, not repaired: a key outside the clip stays in its curve. Each list is
// checked before it is sorted, so an index in a message is the entry's position before sorting.
void AnimationClip::OnEnable() {
  ClearProblems();
  auto report = [&](const std::string& field, std::string message) {
    ReportProblem(field, std::move(message));
  };
  // The negated comparison makes NaN fail as well.
  if (!(length > 0) || !std::isfinite(length)) report("length", "must be a positive number of seconds");
  auto checkTime = [&](const std::string& field, float t) {
    if (!(t >= 0 && t <= length)) report(field, "time " + math::FormatFloat(t) + " lies outside the clip (0 to " + math::FormatFloat(length) + ")");
  };
  for (size_t c = 0; c < curves.size(); ++c) {
    const std::string where = "curves[" + std::to_string(c) + "]";
    AnimationCurve& curve = curves[c];
    for (size_t k = 0; k < curve.position.size(); ++k) checkTime(where + ".position[" + std::to_string(k) + "].time", curve.position[k].time);
    for (size_t k = 0; k < curve.rotation.size(); ++k) checkTime(where + ".rotation[" + std::to_string(k) + "].time", curve.rotation[k].time);
    for (size_t k = 0; k < curve.scale.size(); ++k) checkTime(where + ".scale[" + std::to_string(k) + "].time", curve.scale[k].time);
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    // Evaluate bisects and needs ascending times. The stable sort keeps keys of equal time in
    // their given order, which decides the values on both sides of a jump.
    std::stable_sort(curve.position.begin(), curve.position.end(), byTime);
    std::stable_sort(curve.rotation.begin(), curve.rotation.end(), byTime);
    std::stable_sort(curve.scale.begin(), curve.scale.end(), byTime);
  }
  for (size_t e = 0; e < events.size(); ++e) {
    const std::string where = "events[" + std::to_string(e) + "]";
    checkTime(where + ".time", events[e].time);
    if (events[e].operation.empty()) report(where + ".operation", "names no operation");
  }
  std::stable_sort(events.begin(), events.end(), [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

namespace {

// Needs at least one key, in time order. Past the two end tests the time lies strictly between the
// first and last key, so upper_bound returns neither begin nor end and next - 1 exists. With keys
// at 1 s and 3 s, time 1.5 gives span 2 and t = 0.25. Of several keys at one time, the last
// becomes prev.
template <class Key, class Mix>
auto Evaluate(const std::vector<Key>& keys, float time, Mix&& mix) {
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  auto prev = next - 1;
  float span = next->time - prev->time;
  float t = span > 0 ? (time - prev->time) / span : 1;
  return mix(prev->value, next->value, t);
}

}  // namespace

void AnimationClip::Sample(Transform& root, float time) const {
  time = math::Clamp(time, 0.f, length);
  for (const AnimationCurve& curve : curves) {
    // A path that finds no part is skipped without a message; the other curves still apply.
    Transform* part = curve.path.empty() ? &root : root.Find(curve.path);
    if (!part) continue;
    auto lerp = [](Vector3 a, Vector3 b, float t) { return a + (b - a) * t; };
    if (!curve.position.empty()) part->SetLocalPosition(Evaluate(curve.position, time, lerp));
    if (!curve.rotation.empty()) part->SetLocalRotation(Evaluate(curve.rotation, time, [](Quaternion a, Quaternion b, float t) { return math::Slerp(a, b, t); }));
    if (!curve.scale.empty()) part->SetLocalScale(Evaluate(curve.scale, time, lerp));
  }
}

void FireAnimationEvent(const AnimationClip& clip, const AnimationEvent& event, GameObject& target) {
  // Named for the messages of a call that goes wrong, on the stack: a steady fight's events allocate
  // nothing, and an event whose operation fires another keeps its own name.
  char where[256];
  const std::string time = math::FormatFloat(event.time);
  if (clip.assetName().empty()) {
    std::snprintf(where, sizeof where, "animation event at %s s", time.c_str());
  } else {
    std::snprintf(where, sizeof where, "animation %s at %s s", clip.assetName().c_str(), time.c_str());
  }
  CallOperation(target, "", event.operation, event.argument, where);
}

bool AdvanceClip(const AnimationClip& clip, ClipCursor& cursor, float delta, bool loop, GameObject& target,
                 const std::function<bool()>& stillPlaying) {
  const float length = clip.length > 0 && std::isfinite(clip.length) ? clip.length : 0;
  Ref<GameObject> alive(&target);
  // The Ref is tested first, so target is not touched once it is gone.
  auto playing = [&] { return alive && !target.isMarkedForDestroy() && (!stillPlaying || stillPlaying()); };
  auto fireRange = [&](float from, float to, bool includeFrom) {
    // Copy the events crossed first: an event may replace the clip's owner's state.
    ScratchVector<const AnimationEvent*> due;
    clip.ForEachEventIn(from, to, includeFrom, [&](const AnimationEvent& e) { due->push_back(&e); });
    for (const AnimationEvent* e : *due) {
      if (!playing()) return;
      FireAnimationEvent(clip, *e, target);
    }
  };
  // No game time passes at a time scale of 0: nothing moves and no event fires.
  if (!(delta > 0)) return !loop && !cursor.fresh && cursor.time >= length;
  // Without a usable length, the events at time 0 fire once, on the first step, and the clip
  // counts as finished unless it loops.
  if (length == 0) {
    if (cursor.fresh) fireRange(0, 0, true);
    cursor.fresh = false;
    cursor.time = 0;
    return !loop;
  }
  // A huge step over a short looping clip still fires each loop's events, up to a bound.
  constexpr int kMaxLoopsPerStep = 64;
  // With length 1, time 0.9 and a looping delta of 0.3, end is 1.2: the first pass fires the
  // events in (0.9, 1] and leaves 0.2, the second fires those in [0, 0.2] and stops there.
  for (int loops = 0; playing(); ++loops) {
    float end = cursor.time + delta;
    if (end < length || (!loop && end >= length)) {
      float stop = std::min(end, length);
      fireRange(cursor.time, stop, cursor.fresh);
      cursor.fresh = false;
      cursor.time = stop;
      return !loop && end >= length;
    }
    // Looping past the end: finish this loop, then start again from 0.
    fireRange(cursor.time, length, cursor.fresh);
    delta = end - length;
    cursor.time = 0;
    // Lets the next pass include events at exactly 0, which the open lower bound would leave out.
    cursor.fresh = true;
    if (cursor.loops < INT_MAX) ++cursor.loops;
    // Tested after a loop's events have fired, so 65 loops fire in full. The rest are only
    // counted, and the events up to the final time are passed over too.
    if (loops >= kMaxLoopsPerStep) {
      // The loop count holds at its largest rather than wrapping round.
      const double skipped = std::floor(static_cast<double>(delta) / length);
      cursor.loops = static_cast<int>(std::min<double>(INT_MAX, cursor.loops + skipped));
      cursor.time = std::fmod(delta, length);
      cursor.fresh = false;
      return false;
    }
  }
  return false;
}

}  // namespace engine
