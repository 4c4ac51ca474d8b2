// A collider's Bullet shape, with its object's scale baked in.

#include "engine/physics/bullet_world.h"
#include <new>
#include <typeinfo>

namespace engine {

// Builds the shape from the collider's current fields and scale. On false the record is not
// usable, and BuildPending removes the collider from the physics world.
bool PhysicsSystem::Impl::BuildShape(PhysicsColliderRecord& r) {
  Collider& c = *r.collider;
  // Sizes use the absolute scale, while the centre keeps the sign so that a mirrored object
  // mirrors its offset: centre x 1 at scale -2 lies at -2.
  const Vector3 scale = glm::abs(c.transform().lossyScale());
  r.centerOffset = btTransform(btQuaternion::getIdentity(), ToBt(c.center * c.transform().lossyScale()));
  if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
    // Bullet takes half extents: size 2 at scale -3 gives 3.
    Renew<btBoxShape>(r.shape, ToBt(glm::abs(box->size) * scale * 0.5f));
  } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
    // The negated test turns away NaN along with zero and negative radii.
    if (!(sphere->radius > 0)) {
      ReportContentProblem(c, "radius", "must be above 0, got " + std::to_string(sphere->radius));
      return false;
    }
    // A sphere cannot be stretched, so the largest axis decides and the shape never falls short of
    // the scaled object.
    Renew<btSphereShape>(r.shape, sphere->radius * std::max({scale.x, scale.y, scale.z}));
  } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) {
    if (capsule->direction < 0 || capsule->direction > 2) {
      ReportContentProblem(c, "direction", "must be 0 (x), 1 (y) or 2 (z), got " + std::to_string(capsule->direction));
      return false;
    }
    if (!(capsule->radius > 0)) {
      ReportContentProblem(c, "radius", "must be above 0, got " + std::to_string(capsule->radius));
      return false;
    }
    const int axis = capsule->direction;
    const float radius = capsule->radius * MaxAbs(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // Bullet's capsule height leaves out the round ends. Height 2, radius 0.5, direction y and
    // scale (2, 3, 1) give radius 1 and a cylinder of 2 * 3 - 2 = 4. A height below the diameter
    // gives 0, a plain ball.
    const float cylinder = std::max(0.0f, std::fabs(capsule->height) * scale[axis] - 2 * radius);
    if (axis == 0) Renew<btCapsuleShapeX>(r.shape, radius, cylinder);
    if (axis == 1) Renew<btCapsuleShape>(r.shape, radius, cylinder);
    if (axis == 2) Renew<btCapsuleShapeZ>(r.shape, radius, cylinder);
  } else if (auto* meshCollider = dynamic_cast<MeshCollider*>(&c)) {
    const auto& v = meshCollider->vertices;
    const auto& t = meshCollider->triangles;
    if (t.empty() || t.size() % 3 != 0) {
      ReportContentProblem(c, "triangles", "needs three vertex indices per triangle and at least one triangle, got " +
                                               std::to_string(t.size()) + " indices");
      return false;
    }
    r.shape.reset();  // it may read the old mesh
    r.mesh = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i < t.size(); i += 3) {
      for (size_t k = 0; k < 3; ++k) {
        // The sign is tested first, because a negative index cast to size_t would turn into a huge
        // one.
        if (t[i + k] < 0 || static_cast<size_t>(t[i + k]) >= v.size()) {
          ReportContentProblem(c, "triangles", "index " + std::to_string(t[i + k]) + " at position " +
                                                   std::to_string(i + k) + " is outside the " +
                                                   std::to_string(v.size()) + " vertices");
          r.mesh.reset();
          return false;
        }
      }
      const Vector3 s = c.transform().lossyScale();
      r.mesh->addTriangle(ToBt(v[static_cast<size_t>(t[i])] * s), ToBt(v[static_cast<size_t>(t[i + 1])] * s),
                          ToBt(v[static_cast<size_t>(t[i + 2])] * s), false);
    }
    // The shape refers to r.mesh and does not copy it, so the mesh has to outlive the shape.
    r.shape = std::make_unique<btBvhTriangleMeshShape>(r.mesh.get(), true);
    r.shape->setMargin(0.01f);
  } else {
    // Any other collider type has no shape here and is refused without a message.
    return false;
  }
  return true;
}

// The collider's pose as seen from its body, for use as a compound child. Attach must have set
// r.body first.
btTransform PhysicsSystem::Impl::ChildPose(const PhysicsColliderRecord& r) {
  const Transform& own = r.collider->transform();
  const Transform& bodyTransform = r.body->rigidbody->transform();
  if (&own == &bodyTransform) return r.centerOffset;
  return Pose(bodyTransform).inverse() * Pose(own) * r.centerOffset;
}

}  // namespace engine
