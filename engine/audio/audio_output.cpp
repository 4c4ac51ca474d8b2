/*
 * Provides an output that ignores the voices it is given and fills each requested buffer with
 * zeros.
 */
#include <algorithm>

#include "engine/audio/audio_output.h"

namespace engine {

namespace {

class SilentOutput final : public AudioOutput {
public:
  explicit SilentOutput(int sampleRate) : sampleRate_(sampleRate) {}
  const char* name() const override { return "silent"; }
  void Sync(const std::vector<VoiceState>&, float, bool) override {}
  void Render(float* interleavedStereo, int frames) override {
    // Two floats per frame; the guard keeps a negative count from becoming a huge size.
    if (frames > 0) std::fill(interleavedStereo, interleavedStereo + 2 * static_cast<size_t>(frames), 0.0f);
  }
  int sampleRate() const override { return sampleRate_; }

private:
  int sampleRate_;
};

}  // namespace

std::unique_ptr<AudioOutput> MakeSilentOutput(int sampleRate) {
  return std::make_unique<SilentOutput>(sampleRate > 0 ? sampleRate : 48000);
}

}  // namespace engine
