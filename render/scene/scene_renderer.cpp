/*
 * Draws a frame's world with OpenGL: opaque surfaces depth first, then lit, see-through ones
 * blended over them, particles, and last the weapon in hand on a cleared depth buffer. Draw runs
 * the steps in a fixed order: Gather fills the lists, KeepWhatTheViewSees thins the items,
 * SortForDrawing lines them up, UploadInstances copies their matrices and DrawBatches issues them
 * in runs. After the upload items_ must keep its order, because an item's index is also its row in
 * the instance buffer.
 */
#include "render/scene/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/world.h"
#include "engine/render_data/camera.h"
#include "engine/render_data/light.h"
#include "engine/render_data/material.h"
#include "engine/render_data/mesh_filter.h"
#include "engine/render_data/mesh_renderer.h"
#include "engine/render_data/particle_system.h"
#include "framework/weapons/weapon.h"
#include "game/ai/ai_state_machine.h"
#include "render/scene/active_objects.h"
#include "render/scene/view.h"

namespace render {

namespace {

// Shared by the depth and the lit program, so both compute the same positions. The model matrix
// arrives as four per-instance columns. Texture coordinates are centred on the mesh's origin: with
// uTextureMetres at 2, a point 1 m along a face's axis gets 1 / 2 + 0.5 = 1.0. The normal leaves
// here unnormalised; the fragment shader normalises it.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProjection;
uniform float uTextureMetres;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
invariant gl_Position;  // the depth pass and the colour pass must meet at exactly the same depth
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  mat3 m = mat3(model);
  vec3 scale = vec3(length(m[0]), length(m[1]), length(m[2]));
  // R * S^-1 * n: the normal of a scaled surface without a matrix inverse.
  vNormal = m * (aNormal / max(scale * scale, vec3(1e-8)));
  // The picture is laid on each face by the face's own axes, in metres.
  vec3 n = abs(aNormal);
  vec3 p = aPosition * scale;
  vec2 uv = (n.x >= n.y && n.x >= n.z) ? p.zy : ((n.y >= n.z) ? p.xz : p.xy);
  vUv = uv / uTextureMetres + vec2(0.5);
  vWorld = world.xyz;
  gl_Position = uViewProjection * world;
}
)";

// kMaxLights must match SceneLighting::kMaxLights, whose arrays fill these uniforms. Falloff by
// example: a light of range 10 has a = 0.01, so at distance 5 f is 1 - 25 * 0.01 = 0.75 and reach
// 0.5625, and at 10 both are 0. A spot whose w is 0.8 fades in from cosine 0.8 to full at 0.84.
// With the wrap, a face edge-on to the light still gets 0.2, and light ends at a dot product of
// -0.25.
constexpr const char* kLitFragment = R"(
const int kMaxLights = 8;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uRim;
uniform float uGlowFromTexture;  // 1: only the bright parts of the picture glow
uniform vec4 uFlow;  // xy: how far the picture has drifted; zw: the second copy's drift
uniform bool uFlowing;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosition[kMaxLights];
uniform vec4 uLightColor[kMaxLights];
uniform vec4 uLightSpot[kMaxLights];
uniform vec3 uEye;
uniform vec4 uFog;  // rgb, and a = density squared in base-2 terms: exp2(-a * distance^2)
out vec4 fragColor;
void main() {
  vec4 picture = texture(uTexture, vUv + uFlow.xy);
  // A flowing surface lays a turned, larger copy drifting the other way over the first: the
  // brighter of the two shows, so the pattern never simply slides.
  if (uFlowing) picture = max(picture, texture(uTexture, vec2(vUv.y, -vUv.x) * 0.77 + uFlow.zw));
  vec4 albedo = uColor * picture;
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  vec3 light = uAmbient;
  for (int i = 0; i < kMaxLights; ++i) {
    if (i >= uLightCount) break;
    vec4 p = uLightPosition[i];
    // Directional lights have w = 0: their "position" is the way the light travels.
    vec3 d = p.w == 0.0 ? -p.xyz : p.xyz - vWorld;
    float dist2 = dot(d, d);
    vec3 toLight = d * inversesqrt(max(dist2, 1e-8));
    // Full strength near the lamp, easing to nothing at its range (a = 1 / range^2).
    float f = p.w == 0.0 ? 1.0 : clamp(1.0 - dist2 * uLightColor[i].a, 0.0, 1.0);
    float reach = f * f;
    if (uLightSpot[i].w >= -1.0) {
      reach *= smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.2), dot(-toLight, uLightSpot[i].xyz));
    }
    // Half-wrapped diffuse: faces turned a little away still catch some light, as in a smoky hall.
    light += uLightColor[i].rgb * (clamp(dot(n, toLight) * 0.8 + 0.2, 0.0, 1.0) * reach);
  }
  vec3 e = uEye - vWorld;
  float edge = 1.0 - clamp(dot(n, e * inversesqrt(max(dot(e, e), 1e-8))), 0.0, 1.0);
  vec3 colour = albedo.rgb * light + uEmission * mix(vec3(1.0), picture.rgb, uGlowFromTexture) + uRim * (edge * edge * edge);
  fragColor = vec4(mix(uFog.rgb, colour, exp2(-uFog.a * dot(e, e))), albedo.a);
}
)";

// The depth pass writes depth only; the colour it would write is masked off.
constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(0.0); }
)";

// One 4 × 4 model matrix, matching aModel0 to aModel3 in the vertex shader.
constexpr int kFloatsPerInstance = 16;

}  // namespace

// Returns null at the first part that fails to build; the half-made renderer is then destroyed,
// which works because the destructor skips a buffer name that is still 0. The uniforms looked up
// here are those that change with the material inside DrawBatches; Draw looks up the per-frame
// ones itself.
std::unique_ptr<SceneRenderer> SceneRenderer::Create(GpuTextureCache& textures, std::string& error) {
  std::unique_ptr<SceneRenderer> renderer(new SceneRenderer(textures));
  if (!renderer->lit_.Build("lit", kLitVertex, kLitFragment, error)) return nullptr;
  if (!renderer->depth_.Build("depth", kLitVertex, kDepthFragment, error)) return nullptr;
  renderer->colorUniform_ = renderer->lit_.Uniform("uColor");
  renderer->emissionUniform_ = renderer->lit_.Uniform("uEmission");
  renderer->rimUniform_ = renderer->lit_.Uniform("uRim");
  renderer->glowFromTextureUniform_ = renderer->lit_.Uniform("uGlowFromTexture");
  renderer->flowUniform_ = renderer->lit_.Uniform("uFlow");
  renderer->flowingUniform_ = renderer->lit_.Uniform("uFlowing");
  renderer->particles_ = ParticleRenderer::Create(error);
  if (!renderer->particles_) return nullptr;
  glGenBuffers(1, &renderer->instanceBuffer_);
  return renderer;
}

SceneRenderer::~SceneRenderer() {
  if (instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
}

// Adds one draw item, or none when the object has no mesh filter or the cache returns no mesh. The
// item borrows its material and creature by plain pointer, so it is good for the current frame
// only, and Gather starts the list afresh.
void SceneRenderer::AddRenderer(const engine::GameObject& object, const engine::MeshRenderer& renderer) {
  const auto* filter = object.GetComponent<engine::MeshFilter>();
  if (!filter) return;
  const GpuMesh* mesh = meshes_.Get(filter->sharedMesh());
  if (!mesh) return;
  const engine::Material* material = renderer.material ? renderer.material.get() : &fallbackMaterial_;
  // The cast is unchecked, so the asset in a material's texture slot has to be an engine::Texture.
  const unsigned texture = textures_.Get(std::static_pointer_cast<engine::Texture>(material->texture.asset()));
  // The weapon in hand is drawn over the world, so it never sinks into a wall the player hugs.
  const bool viewModel = object.GetComponentInParent<fw::Weapon>() != nullptr;
  // The parts of one creature get the same pointer here, which lets KeepWhatTheViewSees drop them
  // all together.
  const auto* enemy = object.GetComponentInParent<game::AIStateMachine>();
  items_.push_back({material, mesh, texture, material->color.a < 0.999f, viewModel, object.transform().localToWorldMatrix(),
                    enemy ? &enemy->gameObject() : nullptr});
}

// Refills the frame's lists from the world. Everything is cleared first, and camera_ stays null
// when no camera qualifies, which Draw takes as its cue to clear to black.
void SceneRenderer::Gather(engine::World& world) {
  items_.clear();
  particleSystems_.clear();
  lighting_.Clear();
  camera_ = nullptr;
  // One walk over the scene finds everything a frame draws, in lookup order: the main camera is
  // the first enabled camera on an active object tagged "MainCamera", as Camera::main finds it.
  ForEachActiveObject(world, [this](const engine::GameObject& object) {
    // A component takes the first branch that matches its type. Lights are passed on unfiltered,
    // as SceneLighting::Add drops the disabled and the dark ones.
    for (const auto& component : object.components()) {
      engine::Component* c = component.get();
      if (auto* renderer = dynamic_cast<const engine::MeshRenderer*>(c)) {
        if (renderer->enabled()) AddRenderer(object, *renderer);
      } else if (auto* light = dynamic_cast<const engine::Light*>(c)) {
        lighting_.Add(*light);
      } else if (auto* system = dynamic_cast<const engine::ParticleSystem*>(c)) {
        if (system->enabled() && system->particleCount() > 0) particleSystems_.push_back(system);
      } else if (auto* camera = dynamic_cast<engine::Camera*>(c)) {
        if (!camera_ && camera->enabled() && object.CompareTag("MainCamera")) camera_ = camera;
      }
    }
  });
}

namespace {

// A sphere in world space around a drawn mesh.
struct Bounds {
  engine::Vector3 centre;
  float radius;
};

// The radius grows by the longest of the model's three axes, so the sphere still covers a mesh
// stretched one way: radius 0.5 at scale (1, 3, 1) becomes 1.5.
Bounds WorldBounds(const engine::Matrix4& model, const GpuMesh& mesh) {
  const engine::Vector3 centre(model * engine::Vector4(mesh.boundsCentre, 1));
  const float scale = std::max({glm::length(engine::Vector3(model[0])), glm::length(engine::Vector3(model[1])),
                                glm::length(engine::Vector3(model[2]))});
  return {centre, mesh.boundsRadius * scale};
}

}  // namespace

// Works in two passes, because a part that holds the eye must also remove parts of the same
// creature that stand earlier in the list. It has to run before the sort and the upload, as it
// changes which items exist.
void SceneRenderer::KeepWhatTheViewSees(const View& view) {
  // A creature that runs through the player (a charge does) or one the player ends up in would
  // show the view the inside of its body: while the eye is within any part of it, none of it is
  // drawn.
  std::vector<const engine::GameObject*> around;
  for (const DrawItem& item : items_) {
    if (!item.creature) continue;
    const Bounds b = WorldBounds(item.model, *item.mesh);
    if (engine::math::Distance(b.centre, view.eye) >= b.radius) continue;  // nowhere near: no inverse needed
    // Within the part's own box, measured in its own space, so a long limb is judged by its shape.
    const engine::Vector3 eye(glm::inverse(item.model) * engine::Vector4(view.eye, 1));
    // The comparisons are strict: an eye exactly on a face of the box counts as outside, and a box
    // with no thickness holds nothing.
    const bool inside = glm::all(glm::greaterThan(eye, item.mesh->boundsMin)) && glm::all(glm::lessThan(eye, item.mesh->boundsMax));
    if (inside) around.push_back(item.creature);
  }
  // A floor holds every room at once and only the nearest few are in view; the vertices of the
  // rest would cost a software renderer as much as the pixels of the ones seen.
  std::erase_if(items_, [&view, &around](const DrawItem& item) {
    // The weapon in hand is kept without a view test.
    if (item.viewModel) return false;
    if (item.creature && std::find(around.begin(), around.end(), item.creature) != around.end()) return true;
    const Bounds b = WorldBounds(item.model, *item.mesh);
    return !view.MaySee(b.centre, b.radius);
  });
}

// Leaves the list in four stretches: opaque world, see-through world, opaque view model,
// see-through view model. Draw finds its ranges by these boundaries and DrawBatches merges
// neighbours, so both depend on this order.
void SceneRenderer::SortForDrawing(engine::Vector3 eye) {
  // Opaque first, one run per material and mesh. See-through surfaces blend over what is behind
  // them, so they follow from the farthest to the nearest; ties keep runs of material and mesh.
  const auto squaredDistance = [eye](const DrawItem& item) {
    // Column 3 of the matrix is the object's origin, so distance is measured to that and not to
    // the nearest surface. Squared distance gives the same order without a root.
    const engine::Vector3 d = engine::Vector3(item.model[3]) - eye;
    return glm::dot(d, d);
  };
  std::sort(items_.begin(), items_.end(), [&squaredDistance](const DrawItem& a, const DrawItem& b) {
    if (a.viewModel != b.viewModel) return !a.viewModel;
    if (a.transparent != b.transparent) return !a.transparent;
    if (a.transparent) {
      const float da = squaredDistance(a), db = squaredDistance(b);
      if (da != db) return da > db;
    }
    // Which pointer comes first does not matter; the comparison serves to bring equal ones
    // together.
    if (a.material != b.material) return a.material < b.material;
    return a.mesh < b.mesh;
  });
}

// Draws into whichever framebuffer is bound, at width × height pixels. The aspect is passed
// separately, since the scene may be drawn smaller than the window and rounding would shift the
// ratio.
void SceneRenderer::Draw(engine::World& world, int width, int height, float aspect) {
  stats_ = {};
  ++frame_;
  if (frame_ % 300 == 0) {
    meshes_.Sweep();
  }
  glViewport(0, 0, width, height);
  Gather(world);
  engine::Camera* camera = camera_;
  // With no camera or an empty area the frame is plain black, and the stats stay at zero.
  if (!camera || width <= 0 || height <= 0) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  const View view = View::Of(*camera, aspect);
  KeepWhatTheViewSees(view);
  SortForDrawing(view.eye);
  const engine::Color sky = camera->backgroundColor;
  glClearColor(sky.r, sky.g, sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Set before any batch is drawn, because SetFlow and the glow in DrawBatches read time_.
  time_ = world.time().time();
  lighting_.Select(view.eye, time_);

  glEnable(GL_DEPTH_TEST);
  // The lit pass draws opaque surfaces at the very depth the depth pass stored; GL_LESS would
  // reject them all.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Clockwise triangles count as front faces here, the opposite of OpenGL's default.
  glFrontFace(GL_CW);

  // Must follow the sort and come before the first batch, since batches find their matrices by
  // item index.
  UploadInstances();
  // Depth first, so each pixel of an opaque surface is lit once however many surfaces lie behind
  // it: software rendering pays for every lit fragment.
  depth_.Use();
  glUniformMatrix4fv(depth_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform1f(depth_.Uniform("uTextureMetres"), kTextureMetres);
  // The world first: [0, worldEnd) in the sorted list, its opaque part [0, opaqueEnd).
  const auto firstView = std::find_if(items_.begin(), items_.end(), [](const DrawItem& i) { return i.viewModel; });
  // With 6 opaque and 2 see-through world items and 2 of the weapon, opaqueEnd is 6 and worldEnd
  // is 8. Without a view model, worldEnd is the size of the list.
  const size_t worldEnd = static_cast<size_t>(firstView - items_.begin());
  const size_t opaqueEnd = static_cast<size_t>(
      std::find_if(items_.begin(), firstView, [](const DrawItem& i) { return i.transparent; }) - items_.begin());
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // See-through items stay out of this pass: their depth would hide the surfaces that should show
  // through them.
  DrawBatches(0, opaqueEnd, Pass::Depth);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_FALSE);

  lit_.Use();
  glUniformMatrix4fv(lit_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform1f(lit_.Uniform("uTextureMetres"), kTextureMetres);
  glUniform3f(lit_.Uniform("uAmbient"), camera->ambientLight.r, camera->ambientLight.g, camera->ambientLight.b);
  glUniform3f(lit_.Uniform("uEye"), view.eye.x, view.eye.y, view.eye.z);
  // exp(-(density * d)^2) == exp2(-(density^2 * log2 e) * d^2): no square root per pixel.
  glUniform4f(lit_.Uniform("uFog"), sky.r, sky.g, sky.b, camera->fogDensity * camera->fogDensity * 1.44269504f);
  glUniform1i(lit_.Uniform("uLightCount"), lighting_.count());
  // Just the first count() entries are sent; the shader stops at uLightCount, so older values
  // beyond it are not read.
  glUniform4fv(lit_.Uniform("uLightPosition"), lighting_.count(), glm::value_ptr(lighting_.positions()[0]));
  glUniform4fv(lit_.Uniform("uLightColor"), lighting_.count(), glm::value_ptr(lighting_.colors()[0]));
  glUniform4fv(lit_.Uniform("uLightSpot"), lighting_.count(), glm::value_ptr(lighting_.spots()[0]));
  glUniform1i(lit_.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  // Covers the whole world range: opaque items are matched against the stored depth, then
  // see-through ones blend over them.
  DrawBatches(0, worldEnd, Pass::LitOverDepth);
  // DrawBatches leaves depth writes off here, and blending on if the last run was see-through. A
  // depth clear obeys the depth mask, so it has to be on again before the view model's clear.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  stats_.lights = lighting_.count();

  glDisable(GL_CULL_FACE);
  // Drawn after the world's surfaces with the same fog, the sky colour serving as the fog colour.
  stats_.particles = particles_->Draw(particleSystems_, view, sky, camera->fogDensity);
  if (stats_.particles > 0) ++stats_.drawCalls;

  if (worldEnd < items_.size()) {
    // The view model on a depth of its own, lit like the world around it.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    // Uniform values stay with their program, so the camera, fog and lights set above still hold
    // and only the program is bound again.
    lit_.Use();
    DrawBatches(worldEnd, items_.size(), Pass::Lit);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_DEPTH_TEST);
  // A see-through view model leaves depth writes off, and the next frame's depth clear would then
  // do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Sets the drift of the material's two picture copies from time_. With flow.x 0.1 at time 25, the
// first copy is at fract(2.5) = 0.5 and the second at fract(-1.525) = 0.475, as fract rounds down
// and so stays in 0 to 1 for negative drift too.
void SceneRenderer::SetFlow(const engine::Material& material) {
  const bool flowing = material.flows();
  glUniform1i(flowingUniform_, flowing ? 1 : 0);
  if (!flowing) {
    // The shader adds uFlow.xy even when uFlowing is off, so the drift of the previous material
    // has to be zeroed.
    glUniform4f(flowUniform_, 0, 0, 0, 0);
    return;
  }
  // Only the fraction of a picture matters on a repeating picture; keeping it small keeps the
  // lookup exact however long the game has run.
  const engine::Vector2 first = glm::fract(material.flow * time_);
  const engine::Vector2 second = glm::fract(material.flow * (-0.61f * time_));
  glUniform4f(flowUniform_, first.x, first.y, second.x, second.y);
}

// Writes one matrix per item, in list order, and leaves the buffer empty-handed when there are no
// items.
void SceneRenderer::UploadInstances() {
  instanceData_.clear();
  for (const DrawItem& item : items_) {
    const float* m = glm::value_ptr(item.model);
    instanceData_.insert(instanceData_.end(), m, m + kFloatsPerInstance);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t bytes = instanceData_.size() * sizeof(float);
  if (bytes > instanceCapacity_) {
    // Capacity is in bytes and at least doubles when it grows: after 100 items (6400 bytes), a
    // frame of 101 needs 6464 and gets 12800, so a slowly growing scene seldom reallocates.
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceData_.data());
}

// Draws items [begin, end) with one instanced call per run of equal material and mesh; an empty
// range draws nothing. The caller must have bound the pass's program, uploaded the instances and
// switched blending off, since blending is assumed to be off at the start.
void SceneRenderer::DrawBatches(size_t begin, size_t end, Pass pass) {
  const bool depthOnly = pass == Pass::Depth;
  const engine::Material* boundMaterial = nullptr;
  bool blending = false;
  glDepthMask(pass == Pass::LitOverDepth ? GL_FALSE : GL_TRUE);
  for (size_t first = begin; first < end;) {
    size_t last = first + 1;
    while (last < end && items_[last].material == items_[first].material && items_[last].mesh == items_[first].mesh) {
      ++last;
    }
    // The first item can speak for its run: transparency and texture both come from the material,
    // which the run shares.
    const DrawItem& item = items_[first];
    // Within a range opaque items come first, so this switch happens at most once, from off to on.
    // Depth writes then stop, so a see-through surface does not block another.
    if (item.transparent != blending) {
      blending = item.transparent;
      if (blending) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      }
    }
    // Runs that differ only in mesh keep the uniforms already set. The depth pass needs no
    // material at all.
    if (!depthOnly && item.material != boundMaterial) {
      boundMaterial = item.material;
      const engine::Color c = item.material->color, e = item.material->emission, r = item.material->rim;
      const float glow = item.material->GlowAt(time_);
      glUniform4f(colorUniform_, c.r, c.g, c.b, c.a);
      glUniform3f(emissionUniform_, e.r * glow, e.g * glow, e.b * glow);
      glUniform3f(rimUniform_, r.r, r.g, r.b);
      glUniform1f(glowFromTextureUniform_, item.material->textureGlows ? 1.0f : 0.0f);
      SetFlow(*item.material);
      glBindTexture(GL_TEXTURE_2D, item.texture);
    }
    glBindVertexArray(item.mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // The run's matrices are reached by moving the attribute pointers: for first = 3 the offset is
    // 3 * 16 * 4 = 192 bytes, and column 1 starts at 208.
    const size_t offset = first * kFloatsPerInstance * sizeof(float);
    for (unsigned column = 0; column < 4; ++column) {
      const unsigned attribute = GpuMeshCache::kFirstInstanceAttribute + column;
      glEnableVertexAttribArray(attribute);
      glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, kFloatsPerInstance * sizeof(float),
                            reinterpret_cast<void*>(offset + column * 4 * sizeof(float)));
      // A divisor of 1 steps the attribute once per instance instead of once per vertex.
      glVertexAttribDivisor(attribute, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(last - first));
    ++stats_.drawCalls;
    // Counted in the lit passes alone, or opaque meshes would count twice; drawCalls does include
    // the depth pass.
    if (!depthOnly) stats_.meshesDrawn += static_cast<int>(last - first);
    first = last;
  }
  // Unbound so that later vertex setup cannot alter the last mesh's vertex array.
  glBindVertexArray(0);
}

}  // namespace render
