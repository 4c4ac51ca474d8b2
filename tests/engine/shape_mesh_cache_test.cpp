/*
 * Checks that a mesh built from shapes is kept on disk and loaded back unchanged, and that a kept
 * file which does not fit is built over. The tests enable a Mesh through Loaded and compare it
 * with fresh, which the fixture built while no cache folder was set. The folder and build name
 * belong to the whole process, so SetUp sets them only after fresh exists and TearDown clears them
 * again. What was kept is judged from the files in the folder itself.
 */
#include "engine/render_data/shape_mesh_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/kept_results.h"
#include "engine/render_data/mesh.h"
#include "support/fresh_temp_dir.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

MeshShape Ball(Vector3 centre, float radius) {
  MeshShape s;
  s.kind = SolidKind::Ellipsoid;
  s.position = centre;
  s.size = Vector3(radius);
  return s;
}

MeshShape Stick() {
  MeshShape s;
  s.kind = SolidKind::Box;
  s.size = {0.1f, 0.4f, 0.1f};
  s.rotation = {0, 0, 30};
  return s;
}

// OnEnable must come last: it builds or loads the mesh from the shapes and cell size set before
// it.
std::shared_ptr<Mesh> Loaded(std::vector<MeshShape> shapes, float cellSize = 0.08f) {
  auto mesh = std::make_shared<Mesh>();
  mesh->shapes = std::move(shapes);
  mesh->cellSize = cellSize;
  mesh->OnEnable();
  return mesh;
}

// Exact equality without a tolerance: a mesh read back must match the built one value for value
// and in the same order.
void ExpectSameMesh(const Mesh& a, const Mesh& b) {
  EXPECT_EQ(a.vertices, b.vertices);
  EXPECT_EQ(a.normals, b.normals);
  EXPECT_EQ(a.indices, b.indices);
}

// With the error_code the iteration gives an empty list instead of throwing when the folder does
// not exist. The order of the entries is unspecified.
std::vector<fs::path> Kept(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) files.push_back(entry.path());
  return files;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The cache is the process's: each test sets its own folder and leaves none behind.
class ShapeMeshCacheTest : public ::testing::Test {
protected:
  void SetUp() override {
    // What a freshly built mesh is, with no cache at all.
    SetKeptResultsFolder({}, "");
    fresh = Loaded({Ball({0, 0, 0}, 0.4f), Stick()});
    ASSERT_TRUE(fresh->problems().empty());
    SetKeptResultsFolder(data.path / "cache", "build A");
  }
  void TearDown() override { SetKeptResultsFolder({}, ""); }
  fs::path folder() const { return data.path / "cache" / "meshes"; }

  testing_support::ScopedTempDir data{"uc-mesh-cache-"};
  std::shared_ptr<Mesh> fresh;
};

TEST_F(ShapeMeshCacheTest, ABuiltMeshIsKeptAndTheSameBuildLoadsItBack) {
  ExpectSameMesh(*Loaded({Ball({0, 0, 0}, 0.4f), Stick()}), *fresh);
  const std::vector<fs::path> kept = Kept(folder());
  ASSERT_EQ(kept.size(), 1u);
  const std::string bytes = ReadFile(kept[0]);
  const std::shared_ptr<Mesh> again = Loaded({Ball({0, 0, 0}, 0.4f), Stick()});
  EXPECT_TRUE(again->problems().empty());
  ExpectSameMesh(*again, *fresh);
  EXPECT_EQ(ReadFile(kept[0]), bytes) << "loaded, not built and written again";

  // Other shapes, another cell size or another build of the program each build their own.
  Loaded({Ball({0, 0, 0}, 0.41f), Stick()});
  Loaded({Ball({0, 0, 0}, 0.4f), Stick()}, 0.09f);
  SetKeptResultsFolder(data.path / "cache", "build B");
  ExpectSameMesh(*Loaded({Ball({0, 0, 0}, 0.4f), Stick()}), *fresh);
  // One file each for the first mesh, the 0.41 radius, the 0.09 cell size and build B.
  EXPECT_EQ(Kept(folder()).size(), 4u);
}

TEST_F(ShapeMeshCacheTest, ADamagedOrForeignFileIsBuiltOverAndReplaced) {
  Loaded({Ball({0, 0, 0}, 0.4f), Stick()});
  const fs::path file = Kept(folder()).at(0);
  const std::string good = ReadFile(file);
  // Another mesh's whole and valid file under this one's name: written for other shapes.
  Loaded({Ball({0, 0, 0}, 0.3f)});
  std::string other;
  // Directory order is not fixed, so the second mesh's file is found as the one that is not the
  // first's.
  for (const fs::path& f : Kept(folder())) {
    if (f != file) other = ReadFile(f);
  }
  ASSERT_FALSE(other.empty());
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x20;
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() - 9)},
      {"a byte changed", flipped},
      {"longer than written", good + "more"},
      {"written for other shapes", other},
      {"not a mesh at all", std::string(200, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The temporary stream truncates the file and closes at the end of this statement, so the
    // bytes are written out before the next load reads them.
    std::ofstream(file, std::ios::binary) << c.bytes;
    const std::shared_ptr<Mesh> mesh = Loaded({Ball({0, 0, 0}, 0.4f), Stick()});
    EXPECT_TRUE(mesh->problems().empty());
    ExpectSameMesh(*mesh, *fresh);
    EXPECT_EQ(ReadFile(file), good) << "the bad file is replaced by the built mesh";
  }
}

TEST_F(ShapeMeshCacheTest, NothingIsKeptOfAProblemOrWithoutADataFolder) {
  MeshShape carve = Ball({0, 0, 0}, 0.4f);
  carve.carve = true;
  // The second load shows that a failed result was not kept by the first and then taken for a good
  // one.
  for (int load = 0; load < 2; ++load) {
    EXPECT_FALSE(Loaded({carve})->problems().empty()) << "reported on every load, load " << load;
  }
  EXPECT_TRUE(Kept(folder()).empty());

  const fs::path missing = data.path / "no-data-folder";
  // Here even the parent of the cache folder is absent, whereas in SetUp the parent is the
  // existing temporary directory.
  SetKeptResultsFolder(missing / "cache", "build A");
  ExpectSameMesh(*Loaded({Ball({0, 0, 0}, 0.4f), Stick()}), *fresh);
  EXPECT_FALSE(fs::exists(missing)) << "no data folder is made for the cache";
}

}  // namespace
}  // namespace engine::testing
