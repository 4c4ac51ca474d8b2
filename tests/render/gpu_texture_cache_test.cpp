#include "render/gl/gpu_texture_cache.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render_data/texture.h"
#include "offscreen_gl.h"

namespace {

std::vector<uint8_t> Level(unsigned texture, int level, int& width, int& height) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (!pixels.empty()) glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// Every mip level down to one texel is made from the picture, each texel the mean of the four
// above it: a checkerboard of two-texel squares keeps its squares one level down and greys out
// below that, and an odd size halves by rounding down.
TEST(GpuTextureCache, UploadsEveryMipLevelAsTheMeanOfTheLevelAbove) {
  render::testing::SharedGl();
  auto checker = std::make_shared<engine::Texture>();
  checker->width = 8;
  checker->height = 4;
  checker->recipe = engine::TextureRecipe::Checker;
  checker->cells = 4;  // squares of two texels
  checker->colorA = engine::Color(1, 1, 1, 1);
  checker->colorB = engine::Color(0, 0, 0, 1);
  render::GpuTextureCache cache;
  const unsigned id = cache.Get(checker);
  ASSERT_NE(id, 0u);

  int width = 0, height = 0;
  const std::vector<uint8_t> full = Level(id, 0, width, height);
  ASSERT_EQ(width, 8);
  ASSERT_EQ(height, 4);
  const std::vector<uint8_t> half = Level(id, 1, width, height);
  ASSERT_EQ(width, 4);
  ASSERT_EQ(height, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Each half-size texel covers one square of the checkerboard.
      EXPECT_EQ(half[(y * 4 + x) * 4], full[(2 * y * 8 + 2 * x) * 4]) << x << ", " << y;
      EXPECT_EQ(half[(y * 4 + x) * 4 + 3], 255);
    }
  }
  const std::vector<uint8_t> quarter = Level(id, 2, width, height);
  ASSERT_EQ(width, 2);
  ASSERT_EQ(height, 1);
  for (int k = 0; k < 2; ++k) EXPECT_EQ(quarter[k * 4], 128) << "two white and two black squares, rounded";
  const std::vector<uint8_t> last = Level(id, 3, width, height);
  ASSERT_EQ(width, 1);
  ASSERT_EQ(height, 1);
  EXPECT_EQ(last[0], 128);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
