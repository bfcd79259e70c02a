// Mesh: triangle geometry shared by the renderers that draw it (positions, normals, uvs,
// optional vertex colours, indices split into submeshes, one per material), and the helpers
// that build the simple solids figures are made of.
//
// Invariants: every attribute array is empty or as long as positions; indices name existing
// vertices; a triangle (a, b, c) faces the side towards which Cross(b - a, c - a) points
// (clockwise seen from the front in the engine's left-handed space), so helper solids have
// outward normals. Solids are centred on the origin; Y is their long axis. Geometry is read by
// the GPU cache through id() and Revision(): call Touch() after editing a mesh in place.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math.h"

namespace qv {

class Mesh {
 public:
  struct Submesh {
    uint32_t firstIndex = 0, indexCount = 0;
  };

  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<Color> colors;  // optional, multiplies the material colour
  std::vector<uint32_t> indices;
  std::vector<Submesh> submeshes;  // empty: one submesh over all indices

  Mesh();
  Mesh(const Mesh& o);
  Mesh& operator=(const Mesh& o);

  uint64_t id() const { return m_id; }
  uint32_t Revision() const { return m_revision; }
  void Touch() { ++m_revision; }

  int SubmeshCount() const { return submeshes.empty() ? 1 : static_cast<int>(submeshes.size()); }
  Submesh GetSubmesh(int i) const;
  // Smooth normals from the triangles (area weighted), for hand-built meshes.
  void RecalculateNormals();
  // Axis-aligned bounds of the positions (min, max); zero for an empty mesh.
  void Bounds(Vec3* min, Vec3* max) const;
  // False (with the first problem in *why) when the invariants above do not hold.
  bool Valid(const char** why = nullptr) const;

  static std::shared_ptr<Mesh> Box(Vec3 size = {1, 1, 1});
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // Height is the full length, caps included; the cylinder part is height - 2 * radius.
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int segments = 24, int rings = 8);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 24);
  // Base at -height/2, apex at +height/2.
  static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1, int segments = 24);
  // In the XZ plane, facing +Y.
  static std::shared_ptr<Mesh> Plane(Vec2 size = {10, 10}, int subdivisions = 1);
  // In the XY plane, facing -Z (towards a camera that looks along +Z).
  static std::shared_ptr<Mesh> Quad(Vec2 size = {1, 1});

 private:
  uint64_t m_id;
  uint32_t m_revision = 0;
};

}  // namespace qv
