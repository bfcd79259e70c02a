// Mesh batching: draws grouped by shader variant with their order kept, the object's matrices
// and material applied on the CPU as the shader did, light baked only where it is the same at
// every pixel, mirrored and back-facing triangles, broken meshes.
#include "platform/render/mesh_batch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace qv {
namespace {

const Vec3 kLight = Vec3{0, 0, -1};  // towards a camera on -z
const Vec3 kEye{0, 0, -10};

struct Fixture {
  std::shared_ptr<Mesh> box = Mesh::Box(), ball = Mesh::Sphere(0.5f, 12, 8);
  std::vector<Material> materials;  // stable addresses: reserved
  Fixture() { materials.reserve(16); }
  MeshDraw Draw(const Mesh& mesh, Material::Shading shading, Vec3 at = {}, Vec3 scale = Vec3::One(),
                Color color = Color::White(), std::string texture = {}) {
    materials.push_back({"m", color, std::move(texture), shading, false});
    MeshDraw d;
    d.mesh = &mesh;
    d.material = &materials.back();
    d.model = Mat4::TRS(at, Quat::Identity(), scale);
    NormalMatrix(Quat::Identity(), scale, d.normalMatrix);
    return d;
  }
};

bool NoTextures(const std::string&, TexRef*, Rect*) { return false; }

TEST(MeshBatch, OpaqueDrawsGroupByVariantKeepingTheirOrder) {
  Fixture f;
  using S = Material::Shading;
  // Front to back: a smooth toon ball, a flat box (baked), another ball, an unlit box (baked).
  std::vector<MeshDraw> draws = {f.Draw(*f.ball, S::Toon, {0, 0, 0}), f.Draw(*f.box, S::Toon, {0, 0, 1}),
                                 f.Draw(*f.ball, S::Toon, {0, 0, 2}), f.Draw(*f.box, S::Unlit, {0, 0, 3})};
  MeshBatcher b(kLight);
  b.Begin(1, kEye);
  b.AddOpaque(draws, NoTextures);
  ASSERT_EQ(b.Batches().size(), 2u);
  EXPECT_EQ(b.Batches()[0].key.light, MeshLight::Toon);
  EXPECT_EQ(b.Batches()[0].parts, 2);
  EXPECT_EQ(b.Batches()[1].key.light, MeshLight::Baked);
  EXPECT_EQ(b.Batches()[1].parts, 2);
  // The groups' indices lie one after the other, the first draw's triangles first in its group.
  EXPECT_EQ(b.Batches()[0].firstIndex, 0u);
  EXPECT_EQ(b.Batches()[1].firstIndex, b.Batches()[0].indexCount);
  EXPECT_LT(b.Indices()[0], f.ball->positions.size());
}

TEST(MeshBatch, VerticesCarryWhatTheUniformsDid) {
  Fixture f;
  // A flat box, toon shaded, red, twice as wide, at x 3: its face towards the light is fully lit,
  // a side face (normal at right angles to the light) gets the shadow band.
  MeshDraw d = f.Draw(*f.box, Material::Shading::Toon, {3, 0, 0}, {2, 1, 1}, {1, 0.5f, 0.25f, 1});
  MeshBatcher b(kLight);
  b.Begin(1, kEye);
  b.AddOpaque({d}, NoTextures);
  ASSERT_EQ(b.Vertices().size(), f.box->positions.size());
  for (size_t i = 0; i < f.box->positions.size(); ++i) {
    const MeshVertex& v = b.Vertices()[i];
    Vec3 p = f.box->positions[i];
    EXPECT_FLOAT_EQ(v.position.x, 3 + 2 * p.x);
    EXPECT_FLOAT_EQ(v.position.y, p.y);
    const Vec3 n = f.box->normals[i];
    const float lit = n.z < -0.5f ? 1.0f : 0.72f;  // smoothstep(0, 0.08, 1) = 1; at 0 or below: 0
    EXPECT_NEAR(v.color.r, 1 * lit, 1e-6) << i;
    EXPECT_NEAR(v.color.g, 0.5f * lit, 1e-6) << i;
    EXPECT_FLOAT_EQ(v.color.a, 1);
  }
}

TEST(MeshBatch, TexturedVerticesGetTheirPageAndRect) {
  Fixture f;
  MeshDraw d = f.Draw(*f.box, Material::Shading::Unlit, {}, Vec3::One(), Color::White(), "face");
  auto lookup = [](const std::string& name, TexRef* tex, Rect* uv) {
    if (name != "face") return false;
    *tex = {TexRef::Source::Atlas, 2};
    *uv = {0.5f, 0.25f, 0.25f, 0.5f};
    return true;
  };
  MeshBatcher b(kLight);
  b.Begin(1, kEye);
  b.AddOpaque({d}, lookup);
  ASSERT_EQ(b.Batches().size(), 1u);
  EXPECT_TRUE(b.Batches()[0].key.textured);
  EXPECT_EQ(b.Batches()[0].key.tex.page, 2);
  for (size_t i = 0; i < f.box->uvs.size(); ++i) {
    EXPECT_FLOAT_EQ(b.Vertices()[i].uv.x, 0.5f + f.box->uvs[i].x * 0.25f);
    EXPECT_FLOAT_EQ(b.Vertices()[i].uv.y, 0.25f + f.box->uvs[i].y * 0.5f);
  }
}

// Triangles kept: those whose front (Cross(b - a, c - a)) faces the eye, after a mirror has
// turned their winding back. A box seen along z shows one face: two triangles.
TEST(MeshBatch, BackFacesAreDroppedAndMirrorsKeepTheirFronts) {
  Fixture f;
  const struct {
    Vec3 scale;
    const char* what;
  } cases[] = {{{1, 1, 1}, "plain"}, {{-1, 1, 1}, "mirrored in x"}, {{-1, -1, 1}, "turned by two mirrors"}};
  for (const auto& c : cases) {
    MeshBatcher b(kLight);
    b.Begin(1, kEye);
    b.AddOpaque({f.Draw(*f.box, Material::Shading::Toon, {}, c.scale)}, NoTextures);
    ASSERT_EQ(b.Indices().size(), 6u) << c.what;
    for (size_t t = 0; t < 6; t += 3) {
      Vec3 pa = b.Vertices()[b.Indices()[t]].position, pb = b.Vertices()[b.Indices()[t + 1]].position,
           pc = b.Vertices()[b.Indices()[t + 2]].position;
      EXPECT_GT(Vec3::Dot(Vec3::Cross(pb - pa, pc - pa), kEye - pa), 0) << c.what;
      EXPECT_LT(pa.z, 0) << c.what;  // the face towards the eye
    }
  }
}

TEST(MeshBatch, TransparentDrawsJoinOnlyWhenNothingCameBetween) {
  Fixture f;
  using S = Material::Shading;
  MeshDraw glass = f.Draw(*f.box, S::Unlit, {0, 0, 5}), glass2 = f.Draw(*f.box, S::Unlit, {0, 0, 4}),
           ball = f.Draw(*f.ball, S::Lambert, {0, 0, 3}), glass3 = f.Draw(*f.box, S::Unlit, {0, 0, 2});
  MeshBatcher b(kLight);
  b.Begin(1, kEye);
  b.AddOpaque({}, NoTextures);
  b.AddTransparent(glass, NoTextures);
  b.AddTransparent(glass2, NoTextures);  // joins
  b.Break();                             // particles drawn here
  b.AddTransparent(glass3, NoTextures);  // starts anew
  b.AddTransparent(ball, NoTextures);    // another variant
  ASSERT_EQ(b.Batches().size(), 3u);
  EXPECT_EQ(b.Batches()[0].parts, 2);
  EXPECT_FALSE(b.Batches()[0].key.opaque);
  EXPECT_EQ(b.Batches()[1].parts, 1);
  EXPECT_EQ(b.Batches()[2].key.light, MeshLight::Lambert);
  EXPECT_EQ(b.Batches()[2].firstIndex, b.Batches()[1].firstIndex + b.Batches()[1].indexCount);
}

TEST(MeshBatch, BrokenMeshesAreLeftOutAndEditsAreSeen) {
  Fixture f;
  Mesh broken = *f.box;
  broken.indices.push_back(9999);
  Mesh edited = *f.box;
  MeshBatcher b(kLight);
  b.Begin(1, kEye);
  b.AddOpaque({f.Draw(broken, Material::Shading::Toon), f.Draw(edited, Material::Shading::Toon)}, NoTextures);
  ASSERT_EQ(b.Batches().size(), 1u);
  EXPECT_EQ(b.Batches()[0].parts, 1);
  // Smooth normals written into the box after Touch(): no longer flat, lit per fragment.
  for (Vec3& n : edited.normals) n = edited.positions[0].Normalized();
  edited.normals[0] = {0, 1, 0};
  edited.Touch();
  b.Begin(2, kEye);
  b.AddOpaque({f.Draw(edited, Material::Shading::Toon)}, NoTextures);
  ASSERT_EQ(b.Batches().size(), 1u);
  EXPECT_EQ(b.Batches()[0].key.light, MeshLight::Toon);
}

}  // namespace
}  // namespace qv
