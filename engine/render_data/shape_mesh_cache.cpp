#include "engine/render_data/shape_mesh_cache.h"

#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/state_hash.h"
#include "engine/files/atomic_file.h"
#include "engine/render_data/mesh.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

struct Cache {
  fs::path folder;
  std::string programBuild;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

constexpr char kMagic[4] = {'U', 'C', 'S', 'M'};
// Far beyond what the shape limits allow (kMaxTriangles): a count past it is a damaged file.
constexpr uint32_t kMaxCount = 1u << 20;

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

uint64_t Fnv(const std::string& bytes) {
  uint64_t hash = kFnvOffset;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= kFnvPrime;
  }
  return hash;
}

template <class T>
void Put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void PutVector3(std::string& out, Vector3 v) {
  Put(out, v.x);
  Put(out, v.y);
  Put(out, v.z);
}

// Everything the build reads, byte for byte.
std::string BuildInput(const std::vector<MeshShape>& shapes, float cellSize, const std::string& programBuild) {
  std::string input = programBuild;
  input += '\0';
  Put(input, cellSize);
  Put(input, static_cast<uint32_t>(shapes.size()));
  for (const MeshShape& s : shapes) {
    Put(input, static_cast<int32_t>(s.kind));
    for (Vector3 v : {s.position, s.end, s.size, s.rotation}) PutVector3(input, v);
    Put(input, s.radius);
    Put(input, s.endRadius);
    Put(input, s.blend);
    Put(input, static_cast<uint8_t>(s.carve));
  }
  return input;
}

// Reads from a file's bytes, failing once anything is missing.
class Reader {
public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  template <class T>
  bool Get(T& value) {
    if (bytes_.size() - at_ < sizeof value) return false;
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return true;
  }
  bool Get(Vector3& v) { return Get(v.x) && Get(v.y) && Get(v.z); }
  bool Skip(const std::string& expected) {
    if (bytes_.compare(at_, expected.size(), expected) != 0) return false;
    at_ += expected.size();
    return true;
  }
  size_t at() const { return at_; }

private:
  const std::string& bytes_;
  size_t at_ = 0;
};

// A file: the four letters, the build input, the counts, the vertices, normals and indices, then
// the checksum of all before it.
bool Load(const fs::path& file, const std::string& input, Mesh& mesh) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(file, ec);
  if (ec || size > input.size() + 64 + static_cast<uintmax_t>(kMaxCount) * 40) return false;
  std::ifstream in(file, std::ios::binary);
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  if (bytes.size() < sizeof(uint64_t)) return false;
  uint64_t checksum = 0;
  std::memcpy(&checksum, bytes.data() + bytes.size() - sizeof checksum, sizeof checksum);
  const std::string body = bytes.substr(0, bytes.size() - sizeof checksum);
  if (Fnv(body) != checksum) return false;
  Reader reader(body);
  uint32_t vertexCount = 0, indexCount = 0;
  if (!reader.Skip(std::string(kMagic, sizeof kMagic)) || !reader.Skip(input) || !reader.Get(vertexCount) ||
      !reader.Get(indexCount) || vertexCount > kMaxCount || indexCount > kMaxCount || indexCount % 3 != 0) {
    return false;
  }
  mesh.Clear();
  mesh.vertices.resize(vertexCount);
  mesh.normals.resize(vertexCount);
  mesh.indices.resize(indexCount);
  bool whole = true;
  for (Vector3& v : mesh.vertices) whole = whole && reader.Get(v);
  for (Vector3& n : mesh.normals) whole = whole && reader.Get(n);
  for (int& i : mesh.indices) whole = whole && reader.Get(i) && i >= 0 && static_cast<uint32_t>(i) < vertexCount;
  if (!whole || reader.at() != body.size() || indexCount == 0) {
    mesh.Clear();
    return false;
  }
  return true;
}

void Keep(const fs::path& file, const std::string& input, const Mesh& mesh) {
  std::string bytes(kMagic, sizeof kMagic);
  bytes += input;
  Put(bytes, static_cast<uint32_t>(mesh.vertices.size()));
  Put(bytes, static_cast<uint32_t>(mesh.indices.size()));
  for (Vector3 v : mesh.vertices) PutVector3(bytes, v);
  for (Vector3 n : mesh.normals) PutVector3(bytes, n);
  for (int i : mesh.indices) Put(bytes, static_cast<int32_t>(i));
  Put(bytes, Fnv(bytes));
  // The folder is made only inside a data folder that is already there: a start that fails
  // before it opens the player's data makes none.
  const fs::path folder = file.parent_path();
  std::error_code ec;
  if (!fs::is_directory(folder.parent_path().parent_path(), ec)) return;
  fs::create_directory(folder.parent_path(), ec);
  fs::create_directory(folder, ec);
  std::string ignored;  // only a saving: the next load builds again
  if (fs::is_directory(folder, ec)) WriteFileAtomically(file, bytes, ignored, FileFlush::Skipped);
}

}  // namespace

void SetShapeMeshCache(const fs::path& folder, const std::string& programBuild) {
  TheCache() = Cache{folder, programBuild};
}

std::vector<std::string> BuildShapeMeshKept(const std::vector<MeshShape>& shapes, float cellSize, Mesh& mesh) {
  const Cache& cache = TheCache();
  if (cache.folder.empty()) return BuildShapeMesh(shapes, cellSize, mesh);
  const std::string input = BuildInput(shapes, cellSize, cache.programBuild);
  const fs::path file = cache.folder / (FormatHash(Fnv(input)) + ".mesh");
  if (Load(file, input, mesh)) return {};
  std::vector<std::string> problems = BuildShapeMesh(shapes, cellSize, mesh);
  if (problems.empty() && mesh.normals.size() == mesh.vertices.size()) Keep(file, input, mesh);
  return problems;
}

}  // namespace engine
