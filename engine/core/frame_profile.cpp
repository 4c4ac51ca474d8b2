/*
 * Maps a frame part to a fixed lowercase label; the labels are string literals, so callers may
 * keep the pointer.
 */
#include "engine/core/frame_profile.h"

namespace engine {

const char* FramePartName(FramePart part) {
  switch (part) {
    case FramePart::Behaviours: return "behaviours";
    case FramePart::Physics: return "physics";
    case FramePart::Navigation: return "navigation";
    case FramePart::Animation: return "animation";
    case FramePart::Audio: return "audio";
    case FramePart::Routines: return "routines";
    case FramePart::Interface: return "interface";
    case FramePart::Drawing: return "drawing";
    // kCount, which only sizes arrays, falls through to the same label as Other.
    case FramePart::Other: case FramePart::kCount: break;
  }
  return "other";
}

}  // namespace engine
