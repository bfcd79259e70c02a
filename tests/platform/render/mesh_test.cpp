// The solid helpers: well-formed geometry, unit outward normals, triangles facing their normals
// (the renderer culls by winding), the sizes asked for, and the validity check.
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace qv {
namespace {

// Compares generated meshes with expected figures. The table pairs a builder with the counts and
// bounds it should give, and one test takes its solids through validity, bounds, normals and
// winding, in that order, because the later loops index the vertex arrays through the indices. The
// other tests start from a new mesh, damage, copy or recompute it, and look at what the mesh then
// reports.
struct Solid {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> make;
  size_t vertices, triangles;
  Vec3 min, max;
  bool closed;  // normals point away from the centre
};

// Counts are written as the sums they come from. Eight segments need 9 columns of vertices to
// close the seam, so the sphere has 9 * 5 = 45 vertices, and 8 * 4 * 2 = 64 triangles less the 16
// that would collapse at the poles, 48. A capsule's height includes its caps; one shorter than its
// diameter comes out as a sphere, so height 1 at radius 1 still spans -1 to 1.
const Solid kSolids[] = {
    {"box",
     [] {
       return Mesh::Box({2, 1, 4});
     },
     24,
     12,
     {-1, -0.5f, -2},
     {1, 0.5f, 2},
     true},
    {"sphere",
     [] { return Mesh::Sphere(0.5f, 8, 4); },
     9 * 5,
     8 * 4 * 2 - 2 * 8,
     {-0.5f, -0.5f, -0.5f},
     {0.5f, 0.5f, 0.5f},
     true},
    {"capsule",
     [] { return Mesh::Capsule(0.5f, 3, 8, 2); },
     9 * 6,
     8 * 5 * 2 - 2 * 8,
     {-0.5f, -1.5f, -0.5f},
     {0.5f, 1.5f, 0.5f},
     true},
    {"short capsule",
     [] { return Mesh::Capsule(1, 1, 8, 2); },
     9 * 5,
     8 * 4 * 2 - 2 * 8,
     {-1, -1, -1},
     {1, 1, 1},
     true},
    {"cylinder", [] { return Mesh::Cylinder(1, 2, 8); }, 9 * 2 + 2 * 10, 8 * 2 + 2 * 8, {-1, -1, -1}, {1, 1, 1}, true},
    {"cone", [] { return Mesh::Cone(1, 2, 8); }, 9 * 2 + 10, 8 + 8, {-1, -1, -1}, {1, 1, 1}, true},
    {"plane",
     [] {
       // Three cells a side give 4 * 4 = 16 vertices and 3 * 3 * 2 = 18 triangles.
       return Mesh::Plane({10, 6}, 3);
     },
     16,
     18,
     {-5, 0, -3},
     {5, 0, 3},
     false},
    {"quad",
     [] {
       return Mesh::Quad({2, 1});
     },
     4,
     2,
     {-1, -0.5f, 0},
     {1, 0.5f, 0},
     false},
};

TEST(Mesh, SolidsAreWellFormedWithUnitOutwardNormalsAndMatchingWinding) {
  for (const Solid& s : kSolids) {
    SCOPED_TRACE(s.name);
    std::shared_ptr<Mesh> m = s.make();
    const char* why = nullptr;
    ASSERT_TRUE(m->Valid(&why)) << why;
    EXPECT_EQ(m->positions.size(), s.vertices);
    EXPECT_EQ(m->indices.size(), s.triangles * 3);
    EXPECT_EQ(m->normals.size(), m->positions.size());
    EXPECT_EQ(m->uvs.size(), m->positions.size());
    Vec3 lo, hi;
    m->Bounds(&lo, &hi);
    for (auto [got, want] : {std::pair{lo, s.min}, std::pair{hi, s.max}}) {
      EXPECT_NEAR(got.x, want.x, 1e-5f);
      EXPECT_NEAR(got.y, want.y, 1e-5f);
      EXPECT_NEAR(got.z, want.z, 1e-5f);
    }
    for (size_t i = 0; i < m->normals.size(); ++i) {
      EXPECT_NEAR(m->normals[i].Length(), 1, 1e-4f) << "vertex " << i;
      // The solids are centred on the origin, so an outward normal cannot point against its own
      // position. On the flat shapes that product is 0 whichever way the normal points, so it
      // would prove nothing.
      if (s.closed) {
        EXPECT_GE(Vec3::Dot(m->normals[i], m->positions[i]), -1e-5f) << "vertex " << i;
      }
    }
    for (size_t t = 0; t < m->indices.size(); t += 3) {
      uint32_t a = m->indices[t], b = m->indices[t + 1], c = m->indices[t + 2];
      Vec3 face = Vec3::Cross(m->positions[b] - m->positions[a], m->positions[c] - m->positions[a]);
      ASSERT_GT(face.Length(), 1e-7f) << "degenerate triangle " << t / 3;
      // Corner normals differ on curved solids, so their sum stands for the triangle's side; only
      // the sign of the product matters, not its size.
      Vec3 n = m->normals[a] + m->normals[b] + m->normals[c];
      EXPECT_GT(Vec3::Dot(face, n), 0) << "triangle " << t / 3 << " faces away from its normals";
    }
  }
}

TEST(Mesh, QuadFacesACameraLookingAlongZAndPlaneFacesUp) {
  std::shared_ptr<Mesh> q = Mesh::Quad();
  for (Vec3 n : q->normals) EXPECT_EQ(n, (Vec3{0, 0, -1}));
  std::shared_ptr<Mesh> p = Mesh::Plane();
  for (Vec3 n : p->normals) EXPECT_EQ(n, (Vec3{0, 1, 0}));
}

TEST(Mesh, ValidRejectsBrokenGeometry) {
  struct Case {
    const char* name;
    std::function<void(Mesh&)> damage;
  };
  const Case cases[] = {
      {"index past the vertices", [](Mesh& m) { m.indices[4] = 99; }},
      {"index count not a multiple of 3", [](Mesh& m) { m.indices.pop_back(); }},
      {"normals shorter than positions", [](Mesh& m) { m.normals.pop_back(); }},
      {"uvs longer than positions", [](Mesh& m) { m.uvs.push_back({}); }},
      {"colours of another length", [](Mesh& m) { m.colors.assign(3, Color::White()); }},
      {"submesh beyond the indices",
       [](Mesh& m) {
         // A box has 36 indices, and the second range would end at 6 + 36 = 42.
         m.submeshes = {{0, 6}, {6, 36}};
       }},
      {"submesh splitting a triangle",
       [](Mesh& m) {
         m.submeshes = {{0, 4}};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new box for each case keeps one damage from hiding another.
    std::shared_ptr<Mesh> m = Mesh::Box();
    c.damage(*m);
    const char* why = nullptr;
    EXPECT_FALSE(m->Valid(&why));
    EXPECT_NE(why, nullptr);
  }
  std::shared_ptr<Mesh> ok = Mesh::Box();
  // First index and count: 6 + 30 = 36 covers the box exactly.
  ok->submeshes = {{0, 6}, {6, 30}};
  EXPECT_TRUE(ok->Valid());
  EXPECT_EQ(ok->SubmeshCount(), 2);
  EXPECT_EQ(ok->GetSubmesh(7).firstIndex, 6u);  // past the end: the last one
}

TEST(Mesh, CopiesGetTheirOwnIdAndEditsBumpTheRevision) {
  std::shared_ptr<Mesh> a = Mesh::Box();
  Mesh b = *a;
  EXPECT_NE(a->id(), b.id());
  uint32_t r = b.Revision();
  b.RecalculateNormals();
  EXPECT_NE(b.Revision(), r);
  // A box's faces share no vertices: recomputing gives back the face normals.
  for (size_t i = 0; i < b.normals.size(); ++i) EXPECT_NEAR(Vec3::Dot(b.normals[i], a->normals[i]), 1, 1e-5f);
  // A sphere's shared vertices get (close to) radial normals.
  std::shared_ptr<Mesh> s = Mesh::Sphere(1, 16, 12);
  // Emptied first, so that the normals checked below cannot be those the sphere was built with.
  s->normals.clear();
  s->RecalculateNormals();
  // A vertex that no triangle refers to has no face to take a normal from, so it is left out of
  // the check.
  std::vector<bool> used(s->positions.size());
  for (uint32_t i : s->indices) used[i] = true;
  for (size_t i = 0; i < s->normals.size(); ++i) {
    if (used[i]) {
      // At radius 1 the position is itself the radial direction, so 0.9 allows a tilt of about 25
      // degrees.
      EXPECT_GT(Vec3::Dot(s->normals[i], s->positions[i]), 0.9f) << i;
    }
  }
}

}  // namespace
}  // namespace qv
