/*
 * Builds simple solids as vertex and index arrays and manages the id and revision by which a cache
 * can recognise a mesh. Box, plane and quad go through one grid builder; sphere, capsule, cylinder
 * and cone turn a bottom-to-top profile about Y, with flat discs closing the open ends. The
 * builders append, taking the vertex count on entry as the base of their indices, so several can
 * fill one mesh.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace qv {
namespace {

// Atomic, so meshes built on different threads still get distinct ids.
std::atomic<uint64_t> g_nextId{1};

uint32_t VertexCount(const Mesh& m) { return static_cast<uint32_t>(m.positions.size()); }

void AddVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
}

void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }

// A flat grid from `origin` spanning U and V (Cross(U, V) is the facing side), nu x nv cells.
void AddGrid(Mesh& m, Vec3 origin, Vec3 u, Vec3 v, Vec3 normal, int nu, int nv) {
  uint32_t base = VertexCount(m);
  for (int i = 0; i <= nu; ++i)
    for (int j = 0; j <= nv; ++j) {
      // Both counts must be at least 1, or this divides zero by zero.
      float a = static_cast<float>(i) / nu, b = static_cast<float>(j) / nv;
      AddVertex(m, origin + u * a + v * b, normal, {b, a});
    }
  // Vertices were added with j running fastest, nv + 1 to a row: with nv = 3, (1, 2) is base + 1 *
  // 4 + 2 = base + 6.
  auto at = [&](int i, int j) { return base + static_cast<uint32_t>(i * (nv + 1) + j); };
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      // Both triangles wind so that their cross product is a positive multiple of Cross(u, v), the
      // side the grid must face.
      AddTriangle(m, at(i, j), at(i + 1, j), at(i + 1, j + 1));
      AddTriangle(m, at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
}

// A point of a profile turned about the Y axis: radius, height and the outward normal in the
// (radial, up) plane.
struct ProfilePoint {
  float r, y, nr, ny;
};

// Surface of revolution about Y from a bottom-to-top profile. Rows whose radius is 0 (poles,
// apexes) emit no degenerate triangles.
void AddLathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
  uint32_t base = VertexCount(m);
  int rows = static_cast<int>(profile.size());
  for (int j = 0; j < rows; ++j) {
    const ProfilePoint& p = profile[j];
    // The seam is emitted twice, at i = 0 and i = segments: same place, but texture u is 0 and 1,
    // so the last segment does not run the picture backwards.
    for (int i = 0; i <= segments; ++i) {
      float a = 2 * kPi * static_cast<float>(i) / segments, s = std::sin(a), c = std::cos(a);
      AddVertex(m, {p.r * s, p.y, p.r * c}, Vec3{p.nr * s, p.ny, p.nr * c}.Normalized(),
                {static_cast<float>(i) / segments, static_cast<float>(j) / (rows - 1)});
    }
  }
  auto at = [&](int i, int j) { return base + static_cast<uint32_t>(j * (segments + 1) + i); };
  for (int j = 0; j + 1 < rows; ++j)
    for (int i = 0; i < segments; ++i) {
      // The first triangle has its edge on row j, the second on row j + 1, so a row of radius 0
      // costs only one of them. A sphere of 24 segments and 16 rings has 24 * (16 * 2 - 2) = 720
      // triangles.
      if (profile[j].r > 0) AddTriangle(m, at(i, j), at(i + 1, j), at(i + 1, j + 1));
      if (profile[j + 1].r > 0) AddTriangle(m, at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
}

// A disc at height y facing up (+Y) or down.
void AddCap(Mesh& m, float radius, float y, bool up, int segments) {
  uint32_t center = VertexCount(m);
  Vec3 n{0, up ? 1.0f : -1.0f, 0};
  AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
  for (int i = 0; i <= segments; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / segments, s = std::sin(a), c = std::cos(a);
    AddVertex(m, {radius * s, y, radius * c}, n, {0.5f + 0.5f * s, 0.5f + 0.5f * c});
  }
  for (int i = 0; i < segments; ++i) {
    uint32_t a = center + 1 + i, b = center + 2 + i;
    // Growing angles go from +Z towards +X, which faces up; the lower disc swaps two corners to
    // face down.
    if (up) AddTriangle(m, center, a, b);
    else AddTriangle(m, center, b, a);
  }
}

// Angles are measured from the equator, -pi/2 being the bottom pole. Both ends are included,
// giving steps + 1 points, and (c, s) serves as the normal whatever the radius.
std::vector<ProfilePoint> Arc(float radius, float yOffset, float from, float to, int steps) {
  std::vector<ProfilePoint> out;
  for (int k = 0; k <= steps; ++k) {
    float phi = from + (to - from) * static_cast<float>(k) / steps;
    float c = std::cos(phi), s = std::sin(phi);
    // Poles are exactly on the axis so that no sliver triangles are emitted there.
    if (std::fabs(phi) >= kPi / 2 - 1e-6f) c = 0;
    out.push_back({radius * c, yOffset + radius * s, c, s});
  }
  return out;
}

}  // namespace

Mesh::Mesh() : m_id(g_nextId++) {}

// A copy takes a new id and starts at revision 0, so a cache keyed by id keeps the two apart when
// either is edited.
Mesh::Mesh(const Mesh& o)
    : positions(o.positions),
      normals(o.normals),
      uvs(o.uvs),
      colors(o.colors),
      indices(o.indices),
      submeshes(o.submeshes),
      m_id(g_nextId++) {}

// The target keeps its own id and moves to a new revision, which tells a cache to refresh its
// entry.
Mesh& Mesh::operator=(const Mesh& o) {
  positions = o.positions;
  normals = o.normals;
  uvs = o.uvs;
  colors = o.colors;
  indices = o.indices;
  submeshes = o.submeshes;
  Touch();
  return *this;
}

Mesh::Submesh Mesh::GetSubmesh(int i) const {
  if (submeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
  // An index out of range falls back to the nearest submesh: with three of them, 7 gives the last.
  return submeshes[std::clamp(i, 0, static_cast<int>(submeshes.size()) - 1)];
}

void Mesh::RecalculateNormals() {
  // Existing normals are discarded and the sums start from zero. Only vertices shared through
  // indices are smoothed; duplicated ones keep a hard edge.
  normals.assign(positions.size(), Vec3{});
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // Left unnormalised on purpose: its length is twice the triangle's area, which is what weights
    // the sum.
    Vec3 n = Vec3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vec3& n : normals) n = n.Normalized();
  Touch();
}

void Mesh::Bounds(Vec3* min, Vec3* max) const {
  *min = *max = Vec3{};
  // Past this point the search starts from a real vertex, so a mesh far from the origin does not
  // get the origin pulled into its box.
  if (positions.empty()) return;
  *min = *max = positions[0];
  for (Vec3 p : positions) {
    *min = {std::min(min->x, p.x), std::min(min->y, p.y), std::min(min->z, p.z)};
    *max = {std::max(max->x, p.x), std::max(max->y, p.y), std::max(max->z, p.z)};
  }
}

bool Mesh::Valid(const char** why) const {
  const char* problem = nullptr;
  size_t n = positions.size();
  // The submesh check adds in size_t, so where that is 64 bits wide two large 32-bit values cannot
  // wrap around and pass.
  if (!normals.empty() && normals.size() != n) problem = "normals and positions differ in length";
  else if (!uvs.empty() && uvs.size() != n) problem = "uvs and positions differ in length";
  else if (!colors.empty() && colors.size() != n) problem = "colors and positions differ in length";
  else if (indices.size() % 3 != 0) problem = "index count is not a multiple of 3";
  else if (std::any_of(indices.begin(), indices.end(), [n](uint32_t i) { return i >= n; }))
    problem = "an index names no vertex";
  else
    for (const Submesh& s : submeshes)
      if (s.firstIndex % 3 || s.indexCount % 3 || size_t{s.firstIndex} + s.indexCount > indices.size())
        problem = "a submesh range lies outside the indices or splits a triangle";
  // A valid mesh stores null here.
  if (why) *why = problem;
  return problem == nullptr;
}

std::shared_ptr<Mesh> Mesh::Box(Vec3 size) {
  auto m = std::make_shared<Mesh>();
  Vec3 h = size * 0.5f;
  // Per face: outward normal and the texture's up; right = Cross(n, up), seen from outside.
  const Vec3 faces[6][2] = {{{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
                            {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}}};
  for (auto& f : faces) {
    // With right = Cross(n, up), Cross(up, right) is n again, so passing up as u and right as v
    // makes the grid face outwards. Each face has four vertices of its own, which keeps the edges
    // hard.
    Vec3 n = f[0], up = f[1], right = Vec3::Cross(n, up);
    Vec3 u = up.Scale(h) * 2, v = right.Scale(h) * 2;
    AddGrid(*m, n.Scale(h) - u * 0.5f - v * 0.5f, u, v, n, 1, 1);
  }
  return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  // Three segments are the fewest that enclose a volume, and two rings the fewest that leave a row
  // between the poles.
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  AddLathe(*m, Arc(radius, 0, -kPi / 2, kPi / 2, rings), segments);
  return m;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(segments, 3);
  rings = std::max(rings, 1);
  // Radius 0.5 and height 2 put the hemisphere centres at -0.5 and 0.5. A height below twice the
  // radius gives 0, and the result is a full sphere, taller than asked.
  float half = std::max(0.0f, height * 0.5f - radius);
  std::vector<ProfilePoint> profile = Arc(radius, -half, -kPi / 2, 0, rings);
  std::vector<ProfilePoint> top = Arc(radius, half, 0, kPi / 2, rings);
  if (half == 0) top.erase(top.begin());  // a sphere: no zero-height band at the equator
  // The equator rows at -half and +half become neighbours, and the band between them is the
  // cylinder part.
  profile.insert(profile.end(), top.begin(), top.end());
  AddLathe(*m, profile, segments);
  return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(segments, 3);
  float h = height * 0.5f;
  AddLathe(*m, {{radius, -h, 1, 0}, {radius, h, 1, 0}}, segments);
  // The discs bring their own rim vertices, since the side's normals there point outwards, not up
  // or down.
  AddCap(*m, radius, h, true, segments);
  AddCap(*m, radius, -h, false, segments);
  return m;
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(segments, 3);
  // AddLathe normalises the side's normal: radius 3 and height 4 give (4, 3), then (0.8, 0.6).
  float h = height * 0.5f;
  // The side's normal is perpendicular to the slant: (height, radius) in the (radial, up) plane.
  AddLathe(*m, {{radius, -h, height, radius}, {0, h, height, radius}}, segments);
  AddCap(*m, radius, -h, false, segments);
  return m;
}

std::shared_ptr<Mesh> Mesh::Plane(Vec2 size, int subdivisions) {
  auto m = std::make_shared<Mesh>();
  int n = std::max(subdivisions, 1);
  // u runs along Z and v along X because Cross(Z, X) is +Y.
  Vec3 u{0, 0, size.y}, v{size.x, 0, 0};
  AddGrid(*m, (u + v) * -0.5f, u, v, {0, 1, 0}, n, n);
  return m;
}

std::shared_ptr<Mesh> Mesh::Quad(Vec2 size) {
  auto m = std::make_shared<Mesh>();
  // Cross(Y, X) is -Z, the facing side; swapping u and v would turn the quad around.
  Vec3 u{0, size.y, 0}, v{size.x, 0, 0};
  AddGrid(*m, (u + v) * -0.5f, u, v, {0, 0, -1}, 1, 1);
  return m;
}

}  // namespace qv
