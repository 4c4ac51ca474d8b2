/*
 * Merges placed meshes into one. A first pass decides whether the result carries normals and uvs,
 * the target is padded to match, and only then are the parts appended.
 */
#include "engine/render_data/mesh_combine.h"

namespace engine {

void CombineMeshes(Mesh& target, const std::vector<CombinePart>& parts) {
  // Keep the arrays aligned: once any part brings normals or uvs, every vertex gets one.
  bool anyNormals = !target.normals.empty(), anyUvs = !target.uvs.empty();
  for (const CombinePart& part : parts) {
    if (!part.mesh) continue;
    anyNormals = anyNormals || !part.mesh->normals.empty();
    anyUvs = anyUvs || !part.mesh->uvs.empty();
  }
  // Existing vertices need their zero entries before anything is appended, or the new normals
  // would line up with the wrong vertices.
  if (anyNormals) target.normals.resize(target.vertices.size(), Vector3(0));
  if (anyUvs) target.uvs.resize(target.vertices.size(), Vector2(0));

  for (const CombinePart& part : parts) {
    if (!part.mesh) continue;
    const Mesh& m = *part.mesh;
    // Taken before this part's vertices go in: with 4 vertices already present, its index 2
    // becomes 6.
    const int base = static_cast<int>(target.vertices.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // where the plain matrix would tilt them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.transform)));
    for (size_t i = 0; i < m.vertices.size(); ++i) {
      target.vertices.push_back(Vector3(part.transform * Vector4(m.vertices[i], 1)));
      if (anyNormals) {
        target.normals.push_back(i < m.normals.size() ? math::Normalized(normalMatrix * m.normals[i]) : Vector3(0));
      }
      if (anyUvs) target.uvs.push_back(i < m.uvs.size() ? m.uvs[i] : Vector2(0));
    }
    // A mirroring matrix turns faces inside out; swap corners to keep them facing out.
    const bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      int a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
      if (mirrored) std::swap(b, c);
      target.indices.insert(target.indices.end(), {base + a, base + b, base + c});
    }
  }
}

std::shared_ptr<Mesh> CombineMeshes(const std::vector<CombinePart>& parts) {
  auto mesh = std::make_shared<Mesh>();
  CombineMeshes(*mesh, parts);
  return mesh;
}

}  // namespace engine
