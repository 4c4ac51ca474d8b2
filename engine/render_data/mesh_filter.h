#pragma once

#include <memory>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/render_data/mesh.h"

namespace engine {

// The mesh an object draws: a mesh asset, a mesh built at run time, or a primitive by name
// ("box", "sphere", "capsule", "cylinder", "plane").
class MeshFilter final : public Component {
  UC_COMPONENT(MeshFilter, Component)

public:
  void Fields(FieldVisitor& v) override;
  void Awake() override;

  std::string primitive;
  AssetRef<Mesh> mesh;

  // The mesh asset or run-time mesh when set, else the shared primitive; null when neither is.
  std::shared_ptr<Mesh> sharedMesh() const;
  void SetSharedMesh(std::shared_ptr<Mesh> m) { mesh = AssetRef<Mesh>(std::move(m)); }
};

}  // namespace engine
