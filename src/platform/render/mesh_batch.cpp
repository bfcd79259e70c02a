/*
 * Transforms mesh draws on the CPU into one vertex and index stream, cut into index ranges, one
 * per batch. Begin empties the stream for a camera; each draw then passes through Prepare, which
 * examines a mesh once per revision, KeyOf, which chooses the batch, and Emit, which writes the
 * geometry. Opaque indices wait in scratch lists until all draws of the call are seen, while
 * transparent ones go straight into the stream. Prepared meshes outlive Begin and stay until Evict
 * finds them idle.
 */
#include "platform/render/mesh_batch.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace qv {
namespace {

// The light a fragment shader would work out for unit normal n (the same formulas as the
// per-fragment variants).
float Light(Material::Shading shading, Vec3 n, Vec3 toLight) {
  if (shading == Material::Shading::Unlit) return 1;
  float ndl = Vec3::Dot(n, toLight);
  if (shading == Material::Shading::Lambert) return 0.55f + 0.45f * std::max(ndl, 0.0f);
  // Smoothstep over a narrow edge: ndl 0.04 gives t = 0.5 and light 0.72 + 0.28 * 0.5 = 0.86. At 0
  // or below it is 0.72, from 0.08 up it is 1.
  float t = std::clamp(ndl / 0.08f, 0.0f, 1.0f);
  return 0.72f + 0.28f * (t * t * (3 - 2 * t));
}

Vec3 MulNormal(const float m[9], Vec3 n) {
  return {m[0] * n.x + m[3] * n.y + m[6] * n.z, m[1] * n.x + m[4] * n.y + m[7] * n.z,
          m[2] * n.x + m[5] * n.y + m[8] * n.z};
}

Vec3 MulPoint(const Mat4& t, Vec3 p) {  // the model matrix is affine: w stays 1
  float h[4];
  t.MulPoint(p, h);
  return {h[0], h[1], h[2]};
}

// The sign of the upper 3x3 determinant: scale (-1, 1, 1) gives a negative one, while two negative
// axes cancel out.
bool Mirrors(const Mat4& t) {
  const float* m = t.m;
  return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
             m[8] * (m[1] * m[6] - m[5] * m[2]) <
         0;
}

}  // namespace

void MeshBatcher::Begin(int64_t frame, Vec3 eye) {
  m_frame = frame;
  m_eye = eye;
  m_joinable = false;
  m_vertices.clear();
  m_indices.clear();
  m_batches.clear();
}

const MeshBatcher::Prepared* MeshBatcher::Prepare(const Mesh& mesh) {
  // A new entry also has revision 0, so ready is needed to tell it from a mesh already examined at
  // that revision.
  Prepared& p = m_prepared[mesh.id()];
  p.lastUsed = m_frame;
  if (p.ready && p.revision == mesh.Revision()) return p.valid ? &p : nullptr;
  p.ready = true;
  p.revision = mesh.Revision();
  p.normals.clear();
  const char* problem = nullptr;
  p.valid = mesh.Valid(&problem) && !mesh.indices.empty();
  // The failure is remembered with the revision, so the early return above keeps this from being
  // logged every frame.
  if (!p.valid) {
    LogLine(std::string("render: mesh not drawn: ") + (problem ? problem : "no triangles"));
    return nullptr;
  }
  if (mesh.normals.size() != mesh.positions.size()) {
    // The mesh is const here, so the normals are worked out on a copy and only they are kept.
    Mesh copy = mesh;
    copy.RecalculateNormals();
    p.normals = std::move(copy.normals);
  }
  const std::vector<Vec3>& n = p.normals.empty() ? mesh.normals : p.normals;
  const std::vector<uint32_t>& idx = mesh.indices;
  // The comparison is exact, and one differing corner makes the whole mesh count as not flat. The
  // indices were checked by Valid above.
  p.flat = true;
  for (size_t t = 0; p.flat && t + 2 < idx.size(); t += 3)
    p.flat = n[idx[t]] == n[idx[t + 1]] && n[idx[t]] == n[idx[t + 2]];
  return &p;
}

const MeshBatcher::Prepared* MeshBatcher::KeyOf(const MeshDraw& d, bool opaque, const MeshTextureLookup& textures,
                                                MeshBatchKey* key, Rect* uv) {
  const Prepared* p = Prepare(*d.mesh);
  if (!p) return nullptr;
  const Material& mat = *d.material;
  key->opaque = opaque;
  // When this is false, tex and uv must not be relied on; the key comparison and Emit read them
  // only for textured draws.
  key->textured = !mat.texture.empty() && textures && textures(mat.texture, &key->tex, uv);
  if (mat.shading == Material::Shading::Unlit || p->flat) key->light = MeshLight::Baked;
  else key->light = mat.shading == Material::Shading::Lambert ? MeshLight::Lambert : MeshLight::Toon;
  return p;
}

void MeshBatcher::Emit(const MeshDraw& d, const Prepared& p, const MeshBatchKey& key, const Rect& uv,
                       std::vector<uint32_t>& indices) {
  const Mesh& mesh = *d.mesh;
  const std::vector<Vec3>& normals = p.normals.empty() ? mesh.normals : p.normals;
  const Material& mat = *d.material;
  const size_t n = mesh.positions.size();
  const uint32_t base = static_cast<uint32_t>(m_vertices.size());
  // Resizing may move the storage, so the write pointer is taken afterwards, and triangles refer
  // to vertices by base + index.
  m_vertices.resize(m_vertices.size() + n);
  MeshVertex* out = m_vertices.data() + base;
  // Unlit draws share the Baked key but keep their colour unchanged.
  const bool bake = key.light == MeshLight::Baked && mat.shading != Material::Shading::Unlit;
  for (size_t i = 0; i < n; ++i) {
    MeshVertex& v = out[i];
    v.position = MulPoint(d.model, mesh.positions[i]);
    v.normal = MulNormal(d.normalMatrix, normals[i]);
    Color c = mat.color;
    if (!mesh.colors.empty())
      c = {c.r * mesh.colors[i].r, c.g * mesh.colors[i].g, c.b * mesh.colors[i].b, c.a * mesh.colors[i].a};
    if (bake) {
      // A normal of length zero stays zero and gets the darkest light, 0.55 for Lambert or 0.72
      // for toon.
      float len = v.normal.Length();
      float lit = Light(mat.shading, len > 0 ? v.normal * (1 / len) : Vec3{}, m_light);
      c.r *= lit;
      c.g *= lit;
      c.b *= lit;
    }
    v.color = c;
    if (key.textured) {
      Vec2 t = mesh.uvs.empty() ? Vec2{} : mesh.uvs[i];
      // Clamping keeps a coordinate from reaching neighbouring pictures on the page, so textures
      // do not repeat: with uv.x 0.5 and uv.w 0.25, t.x = 2 ends at 0.75.
      v.uv = {uv.x + std::clamp(t.x, 0.0f, 1.0f) * uv.w, uv.y + std::clamp(t.y, 0.0f, 1.0f) * uv.h};
    } else {
      v.uv = {};
    }
  }
  const Mesh::Submesh sub = mesh.GetSubmesh(d.submesh);
  const bool mirrored = Mirrors(d.model);
  for (uint32_t t = sub.firstIndex; t + 2 < sub.firstIndex + sub.indexCount; t += 3) {
    uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    if (mirrored) std::swap(b, c);
    // Front faces are those whose Cross(b - a, c - a) points towards the eye (see Mesh).
    const Vec3 pa = out[a].position, pb = out[b].position, pc = out[c].position;
    // Any corner serves as the reference point, as all three lie in the triangle's plane. Zero
    // also drops edge-on triangles and those without area.
    if (Vec3::Dot(Vec3::Cross(pb - pa, pc - pa), m_eye - pa) <= 0) continue;
    indices.insert(indices.end(), {base + a, base + b, base + c});
  }
}

void MeshBatcher::AddOpaque(const std::vector<MeshDraw>& draws, const MeshTextureLookup& textures) {
  // The search for a matching key starts here, so draws never join batches from before this call.
  const size_t first = m_batches.size();
  for (const MeshDraw& d : draws) {
    MeshBatchKey key;
    Rect uv;
    const Prepared* p = KeyOf(d, true, textures, &key, &uv);
    if (!p) continue;
    size_t g = first;
    while (g < m_batches.size() && !(m_batches[g].key == key)) ++g;
    if (g == m_batches.size()) {
      m_batches.push_back({key, 0, 0, 0});
      // The lists are kept between calls to reuse their storage, hence the clear when a group
      // takes one over.
      if (m_groupIndices.size() < g - first + 1) m_groupIndices.resize(g - first + 1);
      m_groupIndices[g - first].clear();
    }
    ++m_batches[g].parts;
    Emit(d, *p, key, uv, m_groupIndices[g - first]);
  }
  for (size_t g = first; g < m_batches.size(); ++g) {
    const std::vector<uint32_t>& idx = m_groupIndices[g - first];
    // Groups are laid end to end: 36 and 12 indices in an empty stream give ranges starting at 0
    // and 36.
    m_batches[g].firstIndex = static_cast<uint32_t>(m_indices.size());
    m_batches[g].indexCount = static_cast<uint32_t>(idx.size());
    m_indices.insert(m_indices.end(), idx.begin(), idx.end());
  }
  m_joinable = false;
}

void MeshBatcher::AddTransparent(const MeshDraw& d, const MeshTextureLookup& textures) {
  MeshBatchKey key;
  Rect uv;
  const Prepared* p = KeyOf(d, false, textures, &key, &uv);
  if (!p) return;
  // A new batch starts at the current end of the index stream. Joining is possible only while the
  // last batch ends there, which keeps its range contiguous.
  if (!m_joinable || m_batches.empty() || !(m_batches.back().key == key))
    m_batches.push_back({key, static_cast<uint32_t>(m_indices.size()), 0, 0});
  MeshBatch& b = m_batches.back();
  const size_t before = m_indices.size();
  Emit(d, *p, key, uv, m_indices);
  // The count is measured, not taken from the submesh, because Emit leaves out triangles facing
  // away; it may add none.
  b.indexCount += static_cast<uint32_t>(m_indices.size() - before);
  ++b.parts;
  m_joinable = true;
}

void MeshBatcher::Evict(int64_t idleFrames) {
  // With idleFrames 60, a mesh last used in frame 100 is kept in frame 160 and dropped in 161.
  std::erase_if(m_prepared, [&](const auto& e) { return m_frame - e.second.lastUsed > idleFrames; });
}

}  // namespace qv
