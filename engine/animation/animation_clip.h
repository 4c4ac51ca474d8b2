#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/math/math.h"
#include "engine/core/operation_call.h"

namespace engine {

class GameObject;
class Transform;

struct VectorKey {
  static constexpr const char* kTypeName = "VectorKey";
  float time = 0;
  Vector3 value{0, 0, 0};
  void Fields(FieldVisitor& v) {
    v("time", time, Range(0, 3600));
    v("value", value, Range(-100000, 100000));
  }
};

struct RotationKey {
  static constexpr const char* kTypeName = "RotationKey";
  float time = 0;
  Quaternion value{1, 0, 0, 0};  // Euler degrees in content
  void Fields(FieldVisitor& v) {
    v("time", time, Range(0, 3600));
    v("value", value);
  }
};

// The keys of one part of the animated object: `path` names a child ("Arm/Hand"; empty for the
// object itself). Values between keys are interpolated linearly (rotations along the shorter arc);
// before the first key and after the last the end key holds. A channel without keys is left alone.
struct AnimationCurve {
  static constexpr const char* kTypeName = "AnimationCurve";
  std::string path;
  std::vector<VectorKey> position;
  std::vector<RotationKey> rotation;
  std::vector<VectorKey> scale;
  void Fields(FieldVisitor& v) {
    v("path", path);
    v("position", position);
    v("rotation", rotation);
    v("scale", scale);
  }
};

// At `time` seconds into the clip, calls `operation` on the behaviours of the animated object
// (with the optional argument, as a binding passes it).
struct AnimationEvent {
  static constexpr const char* kTypeName = "AnimationEvent";
  float time = 0;
  std::string operation;
  BoundArgument argument;
  void Fields(FieldVisitor& v) {
    v("time", time, Range(0, 3600));
    v("operation", operation);
    argument.Declare(v);
  }
};

// A clip: `length` seconds of keys for the parts of an object, and events at authored moments.
class AnimationClip final : public Asset {
  UC_ASSET(AnimationClip, Asset, "animation")

public:
  void Fields(FieldVisitor& v) override;
  // Sorts keys and events by time and reports keys or events outside the clip.
  void OnEnable() override;

  float length = 1;
  bool loop = false;
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEvent> events;

  // Poses the parts under `root` as they are at `time` (clamped to the clip).
  void Sample(Transform& root, float time) const;
  // The events with from < time <= to (from <= time when `includeFrom`), in time order.
  template <class F>
  void ForEachEventIn(float from, float to, bool includeFrom, F&& visit) const {
    for (const AnimationEvent& e : events) {
      if ((includeFrom ? e.time >= from : e.time > from) && e.time <= to) visit(e);
    }
  }

};

// Plays a clip forward by `delta` seconds from `time` (looping or not), calling the events whose
// moments are crossed — each loop's, when a step crosses several — on `target`. `fresh` says the
// clip has just started, so events at its very start fire. Returns true when a non-looping clip
// reached its end (time then holds at the length). Stops early if `target` is destroyed or
// `stillPlaying` turns false (an event may switch the animation).
struct ClipCursor {
  float time = 0;
  bool fresh = true;
  int loops = 0;  // completed loops since the clip started
};
bool AdvanceClip(const AnimationClip& clip, ClipCursor& cursor, float delta, bool loop, GameObject& target,
                 const std::function<bool()>& stillPlaying = {});
// Calls one animation event on the behaviours of `target`.
void FireAnimationEvent(const AnimationClip& clip, const AnimationEvent& event, GameObject& target);

}  // namespace engine
