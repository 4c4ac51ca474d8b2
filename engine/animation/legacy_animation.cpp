/*
 * Plays named clips on one object, one at a time. Play marks a single list entry as playing,
 * rewinds it and bumps a counter; Step advances that entry, poses the object and clears the mark
 * once the clip has finished. Enabling registers the component with the world's animation system
 * before any automatic play, and disabling unregisters it.
 */
#include "engine/animation/legacy_animation.h"

#include <cstdio>

#include "engine/animation/animation_system.h"
#include "engine/core/game_object.h"

namespace engine {

void LegacyAnimation::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("clips", clips);
  v("defaultClip", defaultClip);
  v("playAutomatically", playAutomatically);
}

void LegacyAnimation::OnEnable() {
  AnimationSystem::Of(*world()).Register(*this);
  if (playAutomatically && !defaultClip.empty()) Play(defaultClip);
}

void LegacyAnimation::OnDisable() {
  if (World* w = world()) {
    if (auto* system = w->system<AnimationSystem>()) system->Unregister(*this);
  }
}

LegacyClipState* LegacyAnimation::state(std::string_view name) {
  for (LegacyClipState& c : clips) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

const LegacyClipState* LegacyAnimation::state(std::string_view name) const {
  return const_cast<LegacyAnimation*>(this)->state(name);
}

bool LegacyAnimation::Play(std::string_view name) {
  LegacyClipState* s = state(name);
  if (!s) {
    std::fprintf(stderr, "%s.LegacyAnimation.Play: no clip \"%.*s\"\n", gameObject().HierarchyPath().c_str(),
                 static_cast<int>(name.size()), name.data());
    return false;
  }
  for (LegacyClipState& c : clips) c.playing = false;
  s->playing = true;
  s->time = 0;
  // Keeps a copy of the name, not a pointer, so Step can look the entry up again even if the list
  // has changed since.
  current_ = {ClipCursor{}, s->name};
  ++plays_;
  return true;
}

void LegacyAnimation::Stop() {
  for (LegacyClipState& c : clips) c.playing = false;
}

bool LegacyAnimation::isPlaying() const {
  for (const LegacyClipState& c : clips) {
    if (c.playing) return true;
  }
  return false;
}

bool LegacyAnimation::IsPlaying(std::string_view name) const {
  const LegacyClipState* s = state(name);
  return s && s->playing;
}

bool LegacyAnimation::SetSpeed(std::string_view name, float speed) {
  LegacyClipState* s = state(name);
  if (!s) return false;
  s->speed = speed;
  return true;
}

void LegacyAnimation::Step(float dt) {
  LegacyClipState* s = state(current_.name);
  if (!s || !s->playing || !s->clip) return;
  const AnimationClip& clip = *s->clip;
  const uint64_t playsBefore = plays_;
  ClipCursor cursor = current_.cursor;
  // The entry's own time overrides the cursor's, so a time written through state() takes effect
  // here.
  cursor.time = s->time;
  // Advances a copy: a Play made meanwhile resets current_ and the entry's time, and writing the
  // old cursor back would undo it. The counter reveals even a replay of the same clip.
  const bool finished = AdvanceClip(clip, cursor, dt * s->speed, clip.loop, gameObject(), [&] { return plays_ == playsBefore; });
  if (plays_ != playsBefore) return;  // an event started another clip
  current_.cursor = cursor;
  s->time = cursor.time;
  clip.Sample(transform(), s->time);
  if (finished) s->playing = false;
}

}  // namespace engine
