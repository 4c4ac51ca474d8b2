/*
 * Checks that linked shader programs are stored as driver binaries in a folder, load back from
 * there, and are compiled again when a stored file is bad. Building the probe program fills the
 * folder; the tests then read, damage or count the files and try them directly against the driver.
 * The folder setting is shared by the whole process, so the fixture sets it before a test and
 * clears it afterwards. A GL context must exist before any of this runs.
 */
#include "render/gl/shader_binary_cache.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "offscreen_gl.h"
#include "render/gl/shader_program.h"
#include "support/fresh_temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kVertex =
    "layout(location = 0) in vec3 position;\n"
    "void main() { gl_Position = vec4(position, 1.0); }\n";
constexpr const char* kFragment =
    "uniform vec4 tint;\n"
    "out vec4 colour;\n"
    "void main() { colour = tint; }\n";

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next call reads it. Existing content is replaced.
void WriteFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

std::vector<fs::path> KeptFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  // With the error code, a folder that does not exist yet gives an empty list instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(folder, ec)) files.push_back(entry.path());
  return files;
}

// The folder is the process's: each test sets its own and leaves none behind for the others.
class ShaderBinaryCacheTest : public ::testing::Test {
protected:
  void SetUp() override {
    render::testing::SharedGl();
    render::SetShaderCacheFolder(dir.path / "shaders");
    // Asked only after the folder is set, since without one the cache is never usable. What is
    // left to fail here is the driver, and then the test is skipped.
    if (!render::ShaderBinaryCache().usable()) GTEST_SKIP() << "this driver hands out no program binaries";
  }
  void TearDown() override { render::SetShaderCacheFolder({}); }

  // Builds the probe program and checks that it links with its uniform.
  void BuildProbe() {
    render::ShaderProgram program;
    std::string error;
    ASSERT_TRUE(program.Build("probe", kVertex, kFragment, error)) << error;
    EXPECT_GE(program.Uniform("tint"), 0);
  }

  // Goes straight to the cache with a fresh GL program, unlike Build, which compiles when loading
  // fails. A true result therefore vouches for the file itself.
  bool LoadsFrom(const fs::path& file) {
    const render::ShaderBinaryCache cache;
    const unsigned program = glCreateProgram();
    const bool loaded = cache.Load(file, program);
    if (loaded) {
      EXPECT_GE(glGetUniformLocation(program, "tint"), 0);
    }
    glDeleteProgram(program);
    return loaded;
  }

  testing_support::ScopedTempDir dir{"uc-shader-cache-"};
};

TEST_F(ShaderBinaryCacheTest, ALinkedProgramIsKeptAndLoadsBack) {
  BuildProbe();
  const std::vector<fs::path> kept = KeptFiles(dir.path / "shaders");
  ASSERT_EQ(kept.size(), 1u) << "one file per program";
  EXPECT_EQ(kept[0].filename().string().rfind("probe-", 0), 0u) << kept[0];
  EXPECT_TRUE(LoadsFrom(kept[0])) << "the driver takes its own binary back";
  const std::string bytes = ReadFile(kept[0]);
  BuildProbe();
  EXPECT_EQ(KeptFiles(dir.path / "shaders").size(), 1u) << "the same program and driver find the same file";
  EXPECT_EQ(ReadFile(kept[0]), bytes);

  // Another source is another program: it is compiled and kept beside the first.
  render::ShaderProgram other;
  std::string error;
  // The name is again probe, so a second file shows that the file's name depends on the source as
  // well.
  ASSERT_TRUE(other.Build("probe", kVertex, "out vec4 colour;\nvoid main() { colour = vec4(1.0); }\n", error)) << error;
  EXPECT_EQ(KeptFiles(dir.path / "shaders").size(), 2u);
}

TEST_F(ShaderBinaryCacheTest, ABadFileIsCompiledOverAndReplaced) {
  BuildProbe();
  const fs::path file = KeptFiles(dir.path / "shaders").at(0);
  const std::string good = ReadFile(file);
  // More than the 20 header bytes means at least one byte of binary, so the index changed below
  // stays inside the string.
  ASSERT_GT(good.size(), 20u);
  // The header: four letters, the format, the length and the checksum of the bytes after it.
  constexpr size_t kHeader = 4 + 4 + 4 + 8;
  std::string flipped = good;
  flipped[kHeader + (good.size() - kHeader) / 2] ^= 0x5a;
  std::string foreign = good;
  foreign[0] = 'X';
  // A checksum that holds over bytes the driver cannot read: the driver itself refuses them.
  std::string refused = good;
  for (size_t i = kHeader; i < refused.size(); ++i) refused[i] = static_cast<char>(i * 7);
  {
    // FNV-1a in 64 bits over the bytes after the header. The result goes in at offset 12, behind
    // the letters, format and length (4 + 4 + 4), so the file passes the checksum and only the
    // driver can turn it down.
    uint64_t sum = 14695981039346656037ull;
    for (size_t i = kHeader; i < refused.size(); ++i) {
      sum ^= static_cast<unsigned char>(refused[i]);
      sum *= 1099511628211ull;
    }
    std::memcpy(&refused[12], &sum, sizeof sum);
  }
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"cut inside the header", good.substr(0, 9)},
      {"cut inside the binary", good.substr(0, good.size() - 5)},
      {"longer than it says", good + "tail"},
      {"a byte changed", flipped},
      {"another kind of file", foreign},
      {"refused by the driver", refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Overwrites the good file the previous round left, so the cases do not depend on each other.
    // The direct load must fail first; then the build has to compile and write the same file
    // again.
    WriteFile(file, c.bytes);
    EXPECT_FALSE(LoadsFrom(file));
    BuildProbe();
    // GL holds an error until someone reads it, so one raised by the refused binary would surface
    // here.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "nothing of the refusal is left behind";
    EXPECT_TRUE(LoadsFrom(file)) << "the compiled program replaced the bad file";
  }
}

TEST(ShaderBinaryCache, WithoutAFolderNothingIsKept) {
  render::testing::SharedGl();
  render::SetShaderCacheFolder({});
  EXPECT_FALSE(render::ShaderBinaryCache().usable());
  render::ShaderProgram program;
  std::string error;
  EXPECT_TRUE(program.Build("probe", kVertex, kFragment, error)) << error;
}

}  // namespace
