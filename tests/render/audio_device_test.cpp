#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "render/audio_device.h"

namespace {

// No sound card can be relied on here, so the test asks for a driver that does not exist: the
// device must fall back to SDL's dummy driver and still mix through OpenAL.
TEST(AudioDevice, FallsBackToTheDummyDriverWhenNoDeviceOpens) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::World world;
  engine::AudioSystem& audio = engine::AudioSystem::Of(world);
  std::string error;
  {
    auto device = render::AudioDevice::Open(audio, error);
    ASSERT_NE(device, nullptr) << error;
    EXPECT_EQ(device->driver(), "dummy");
    EXPECT_GT(device->sampleRate(), 0);
    EXPECT_TRUE(device->mixing()) << "the mix is OpenAL's loopback, pulled by the device";
    for (int i = 0; i < 3; ++i) world.RunFrame(16'666'667);
  }
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
