// What each camera draws: camera order, culling masks, opaque front to back, transparent and
// particles back to front, one draw per submesh, and particles as camera-facing quads.
#include "platform/render/scene_pass.h"

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_source.h"
#include "render_scene.h"

namespace qv {
namespace {

// Every renderer made here shares one box mesh and carries a material named after its object, so a
// test can tell draws apart by material name. Cameras sit at z = -10 looking along +z, so an
// unrotated camera sees an object at z with depth z + 10.
struct World : testing::RenderScene {
  std::shared_ptr<Mesh> box = Mesh::Box();
  MeshRenderer* Solid(const char* name, Vec3 at, int layer, bool transparent = false) {
    GameObject* o = Make(name);
    o->SetLayer(layer);
    o->transform().SetPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = box;
    r->AddMaterial(name, Color::White()).transparent = transparent;
    return r;
  }
  Camera* Cam(const char* name, float depth, uint32_t mask) {
    auto* c = Make(name)->AddComponent<Camera>();
    c->depth = depth;
    c->cullingMask = mask;
    c->transform().SetPosition({0, 0, -10});
    return c;
  }
};

TEST(ScenePass, CamerasDrawInDepthOrderAndOnlyWhenActiveAndEnabled) {
  World w;
  // Ui and Tie have an empty culling mask and are still listed: the mask decides what a camera
  // draws, not whether it takes part.
  Camera* ui = w.Cam("Ui", 5, 0);
  Camera* main = w.Cam("Main", -1, ~0u);
  Camera* off = w.Cam("Off", 0, ~0u);
  off->SetEnabled(false);
  Camera* inactive = w.Cam("Inactive", 0, ~0u);
  inactive->gameObject()->SetActive(false);
  Camera* tie = w.Cam("Tie", 5, 0);
  std::vector<const Camera*> order = ScenePass::Cameras(*w.scene);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], main);
  EXPECT_EQ(order[1], ui);  // equal depths keep scene order
  EXPECT_EQ(order[2], tie);
}

TEST(ScenePass, MasksSelectLayersAndDrawsAreSortedForBlending) {
  World w;
  // The mask is one bit per layer, so 1u << 10 admits layer 10 and rejects otherLayer on layer 3.
  Camera* cam = w.Cam("Cam", 0, 1u << 10);
  // Solids are added far before near, and glass near before far, so insertion order cannot pass
  // for the sorted order in either list.
  w.Solid("far", {0, 0, 20}, 10);
  w.Solid("near", {0, 0, 0}, 10);
  w.Solid("otherLayer", {0, 0, 5}, 3);
  w.Solid("glassNear", {0, 0, 1}, 10, true);
  w.Solid("glassFar", {0, 0, 15}, 10, true);
  MeshRenderer* hidden = w.Solid("inactive", {0, 0, 2}, 10);
  hidden->gameObject()->SetActive(false);
  w.Solid("disabled", {0, 0, 2}, 10)->SetEnabled(false);
  w.Solid("noMaterials", {0, 0, 2}, 10)->materials.clear();
  auto* fx = w.Make("Fx")->AddComponent<ParticleSystem>();
  fx->gameObject()->SetLayer(10);
  fx->gameObject()->transform().SetPosition({0, 0, 10});
  // Three live particles still make one transparent entry for the whole system. At z = 10 its
  // depth is 20, between glassFar at 25 and glassNear at 11.
  fx->Emit(3);
  auto* idle = w.Make("IdleFx")->AddComponent<ParticleSystem>();  // no particles: nothing to draw
  idle->gameObject()->SetLayer(10);

  ScenePass pass;
  pass.Collect(*w.scene, ScenePass::ViewOf(*cam, 0.5f));
  ASSERT_EQ(pass.opaque.size(), 2u);
  EXPECT_LT(pass.opaque[0].depth, pass.opaque[1].depth);  // near first
  EXPECT_NEAR(pass.opaque[0].depth, 10, 1e-4f);
  ASSERT_EQ(pass.transparent.size(), 3u);  // far to near: glassFar, particles, glassNear
  EXPECT_NEAR(pass.transparent[0].depth, 25, 1e-4f);
  EXPECT_EQ(pass.transparent[1].particles, fx);
  EXPECT_NEAR(pass.transparent[2].depth, 11, 1e-4f);
  // A transparent entry is either a particle system or a mesh; for a mesh, its index leads into
  // transparentMeshes.
  EXPECT_EQ(pass.transparentMeshes[static_cast<size_t>(pass.transparent[2].mesh)].material->name, "glassNear");
}

TEST(ScenePass, EverySubmeshDrawsWithItsMaterial) {
  World w;
  Camera* cam = w.Cam("Cam", 0, ~0u);
  MeshRenderer* r = w.Solid("figure", {0, 0, 0}, 0);
  // A copy, because the box is shared through World and new submeshes would change it for every
  // renderer.
  auto two = std::make_shared<Mesh>(*w.box);
  two->submeshes = {{0, 18}, {18, 12}, {30, 6}};
  r->mesh = two;
  r->AddMaterial("body_hair", Color::Black());  // submesh 1; submesh 2 reuses the last
  ScenePass pass;
  pass.Collect(*w.scene, ScenePass::ViewOf(*cam, 1));
  // The three draws come from one object, and the checks below rely on them staying in submesh
  // order.
  ASSERT_EQ(pass.opaque.size(), 3u);
  EXPECT_EQ(pass.opaque[0].material->name, "figure");
  EXPECT_EQ(pass.opaque[1].material->name, "body_hair");
  EXPECT_EQ(pass.opaque[2].material->name, "body_hair");
  EXPECT_EQ(pass.opaque[2].submesh, 2);
}

TEST(ScenePass, ParticlesFaceTheCameraAndAdditiveOnesAddLight) {
  World w;
  Camera* cam = w.Cam("Cam", 0, ~0u);
  // The turn matters: a quad built along the world x axis would have a dot product of about 2 *
  // sin 30 = 1 with the view direction instead of 0.
  cam->transform().SetEulerAngles({0, 30, 0});
  auto* ps = w.Make("Fx")->AddComponent<ParticleSystem>();
  ps->gameObject()->transform().SetPosition(cam->transform().TransformPoint({0, 0, 10}));
  // No speed and no radius keep both particles at the emitter, and the fixed size makes the
  // expected side exactly 2.
  ps->startSpeed = {0, 0};
  ps->radius = 0;
  ps->startSize = {2, 2};
  ps->Emit(2);
  SpriteRegistry reg;
  SpriteSource sprites(reg, nullptr);
  CameraView view = ScenePass::ViewOf(*cam, 1);
  for (bool additive : {false, true}) {
    ps->additive = additive;
    DrawList out;
    ScenePass::ParticleQuads(*ps, view, sprites, {0, 0, 100, 100}, out);
    ASSERT_EQ(out.QuadCount(), 2u);
    const auto& v = out.Vertices();
    Vec3 a{v[0].x, v[0].y, v[0].z}, b{v[1].x, v[1].y, v[1].z}, d{v[3].x, v[3].y, v[3].z};
    EXPECT_NEAR(Vec3::Dot(b - a, view.forward), 0, 1e-4f);  // in the view plane
    EXPECT_NEAR(Vec3::Dot(d - a, view.forward), 0, 1e-4f);
    EXPECT_NEAR((b - a).Length(), 2, 1e-4f);
    // With premultiplied blending the background is scaled by 1 - alpha, so alpha 0 keeps all of
    // it and the particle's colour is added on top.
    EXPECT_EQ(v[0].color[3], additive ? 0 : 255);
  }
}

}  // namespace
}  // namespace qv
