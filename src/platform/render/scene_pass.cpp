/*
 * Turns the scene tree into sorted draw lists for one camera, and particle systems into quads.
 * Cameras picks and orders the cameras, ViewOf fixes one camera's matrices and axes, and Collect
 * walks the tree with that view and refills the lists. The lists hold raw pointers to meshes,
 * materials and particle systems, so they must be used before the scene changes and before the
 * next Collect. Depth here is distance along the camera's forward axis, not straight-line
 * distance.
 */
#include "platform/render/scene_pass.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_source.h"
#include "platform/scene/scene.h"

namespace qv {
namespace {

// An inactive or dying object hides its whole subtree, so a camera below it is not found.
void FindCameras(const GameObject& o, std::vector<const Camera*>& out) {
  if (!o.ActiveSelf() || o.IsDestroying()) return;
  for (auto& c : o.Components())
    if (auto* cam = c->As<Camera>(); cam && cam->Enabled() && !cam->IsDestroying()) out.push_back(cam);
  for (auto& ch : o.Children()) FindCameras(*ch, out);
}

}  // namespace

std::vector<const Camera*> ScenePass::Cameras(const Scene& scene) {
  std::vector<const Camera*> out;
  for (auto& r : scene.Roots()) FindCameras(*r, out);
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

CameraView ScenePass::ViewOf(const Camera& camera, float aspect) {
  CameraView v;
  v.camera = &camera;
  camera.ViewMatrix(v.view.m);
  camera.ProjectionMatrix(aspect, v.projection.m);
  v.viewProjection = v.projection * v.view;
  const Transform& t = camera.transform();
  v.position = t.Position();
  v.forward = t.Forward();
  v.right = t.Right();
  v.up = t.Up();
  return v;
}

void ScenePass::Collect(const Scene& scene, const CameraView& view) {
  opaque.clear();
  transparentMeshes.clear();
  transparent.clear();
  m_particles.clear();
  for (auto& r : scene.Roots()) Walk(*r, view);
  // Sorting has to come before or leave alone transparentMeshes: the entries built next refer to
  // that list by index, so its order must not change afterwards.
  std::sort(opaque.begin(), opaque.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.depth < b.depth; });
  for (size_t i = 0; i < transparentMeshes.size(); ++i)
    transparent.push_back({static_cast<int>(i), nullptr, transparentMeshes[i].depth});
  for (const ParticleSystem* ps : m_particles)
    transparent.push_back({-1, ps, Vec3::Dot(ps->transform().Position() - view.position, view.forward)});
  // Meshes were added before particles, so at equal depth the stable sort draws the mesh first.
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const TransparentDraw& a, const TransparentDraw& b) { return a.depth > b.depth; });
}

void ScenePass::Walk(const GameObject& o, const CameraView& view) {
  if (!o.ActiveSelf() || o.IsDestroying()) return;
  // The mask covers this object's own components only; children are walked regardless, since each
  // is tested on its own layer.
  if (view.camera->DrawsLayer(o.Layer())) {
    for (auto& c : o.Components()) {
      if (!c->Enabled() || c->IsDestroying()) continue;
      if (auto* mr = c->As<MeshRenderer>()) {
        if (!mr->mesh || mr->materials.empty()) continue;
        const Transform& t = o.transform();
        Vec3 pos = t.Position(), scale = t.LossyScale();
        Quat rot = t.Rotation();
        MeshDraw d;
        d.mesh = mr->mesh.get();
        d.model = Mat4::TRS(pos, rot, scale);
        NormalMatrix(rot, scale, d.normalMatrix);
        // Measured at the object's origin and shared by its submeshes, so a large object sorts by
        // that one point.
        d.depth = Vec3::Dot(pos - view.position, view.forward);
        for (int i = 0; i < mr->mesh->SubmeshCount(); ++i) {
          d.submesh = i;
          // With two materials and three submeshes the picks are 0, 1, 1. The empty check above
          // matters here, as size() - 1 would wrap around.
          d.material = &mr->materials[std::min<size_t>(i, mr->materials.size() - 1)];
          (d.material->transparent ? transparentMeshes : opaque).push_back(d);
        }
      } else if (auto* ps = c->As<ParticleSystem>(); ps && ps->ParticleCount() > 0) {
        m_particles.push_back(ps);
      }
    }
  }
  for (auto& ch : o.Children()) Walk(*ch, view);
}

void ScenePass::ParticleQuads(const ParticleSystem& ps, const CameraView& view, SpriteSource& sprites,
                              const ClipRect& clip, DrawList& out) {
  SpriteSource::Resolved r = sprites.Resolve(ps.sprite);
  // A sprite that does not resolve to an image is drawn as a plain coloured quad.
  SpriteImage pic = r.kind == SpriteSource::Kind::Image ? r.image : sprites.White();
  struct Item {
    Vec3 pos;
    float depth;
    const ParticleSystem::Particle* p;
  };
  std::vector<Item> items;
  items.reserve(ps.Particles().size());
  for (const auto& p : ps.Particles()) {
    Vec3 w = ps.WorldPosition(p);
    items.push_back({w, Vec3::Dot(w - view.position, view.forward), &p});
  }
  // Additive sums come out the same in any order, so only covering particles need far to near.
  if (!ps.additive)
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
  const Rect& uv = pic.uv;
  // Corners run bottom left, bottom right, top right, top left, matching q below.
  const Vec2 t[4] = {{uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
  float aspect = pic.aspect > 0 ? pic.aspect : 1;
  for (const Item& it : items) {
    float h = ps.WorldSize(*it.p) * 0.5f;
    // Skips particles shrunk to nothing and those at or behind the camera's plane.
    if (h <= 0 || it.depth <= 0) continue;
    float a = it.p->rotation * kDeg2Rad, c = std::cos(a), s = std::sin(a);
    // The camera's axes are turned by the particle's angle: at 90 degrees rx points along up and
    // ry along minus right, a counter-clockwise turn on screen.
    Vec3 rx = (view.right * c + view.up * s) * (h * aspect), ry = (view.up * c - view.right * s) * h;
    const Vec3 q[4] = {it.pos - rx - ry, it.pos + rx - ry, it.pos + rx + ry, it.pos - rx + ry};
    uint8_t rgba[4];
    PremultipliedBytes(ps.CurrentColor(*it.p), rgba);
    // With premultiplied blending, zero alpha leaves the background whole and adds the colour on
    // top.
    if (ps.additive) rgba[3] = 0;
    out.AddQuad(q, t, rgba, pic.tex, clip);
  }
}

}  // namespace qv
