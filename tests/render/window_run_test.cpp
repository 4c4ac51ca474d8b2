#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/run_process.h"
#include "support/offscreen_environment.h"

namespace {

namespace fs = std::filesystem;
using testing_support::OffscreenEnvironment;
using testing_support::RunProcess;

TEST(WindowRun, WithoutADisplayAScreenshotIsDrawnOffscreenAndTheFrameTimesReported) {
  const fs::path dir = testing_support::FreshTempDir("uc_window_run_");
  const fs::path picture = dir / "hall.png";
  auto run = RunProcess(UC_BINARY_DIR "/app/undercroft",
                        {"--scene", "LookTest", "--frames", "4", "--width", "640", "--height", "360", "--screenshot",
                         picture.string(), "--frame-stats", "--data-dir", dir.string()},
                        OffscreenEnvironment());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.out.find("screenshot: " + picture.string() + " (640x360)"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("first frame drawn"), std::string::npos) << run.out;
  for (const char* split : {"simulation", "drawing", "P50", "P90", "P99", "graphics device time (ms) over 1 frames:",
                            "  scene ", "  ui "}) {
    EXPECT_NE(run.out.find(split), std::string::npos) << split << " missing from\n" << run.out;
  }

  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(picture.string().c_str(), &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr) << "the screenshot is a PNG";
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  // The torch-lit hall and its HUD: far from one flat colour.
  int bright = 0, dark = 0;
  for (int i = 0; i < w * h; ++i) {
    const int sum = pixels[i * 3] + pixels[i * 3 + 1] + pixels[i * 3 + 2];
    bright += sum > 450;
    dark += sum < 60;
  }
  stbi_image_free(pixels);
  EXPECT_GT(bright, 200) << "lit text and flames";
  EXPECT_GT(dark, 2000) << "the dim hall";
  fs::remove_all(dir);
}

TEST(WindowRun, ABadFpsCapIsABadCommandLine) {
  auto run = RunProcess(UC_BINARY_DIR "/app/undercroft", {"--fps-cap", "fast"}, OffscreenEnvironment());
  EXPECT_EQ(run.exitCode, 64);
  EXPECT_NE(run.err.find("--fps-cap"), std::string::npos) << run.err;
}

}  // namespace
