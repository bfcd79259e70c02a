// MeshBatcher: turns one camera's mesh draws into a few batches of world-space triangles, one
// per shader variant and texture page, so the rasteriser sets its state up once per batch
// instead of once per part (a figure is some thirty parts, a frame some two hundred; on a
// software rasteriser each draw's set-up cost more than its pixels). No GL here: the renderer
// uploads the stream and draws each batch.
//
// What the per-object uniforms did is done on the CPU, to the same result: positions and normals
// go through the object's matrices, the material colour multiplies the vertex colour, a
// texture's uv rect is applied. Where a mesh is flat (the three normals of every triangle are
// equal: boxes, discs, the face) its light is the same at every pixel of a triangle, so it is
// worked out per vertex and the batch's fragments only read the colour. A mirroring scale
// turns the winding of its triangles around here, so every batch is drawn with one front face.
// Triangles facing away from the camera are left out here (the rasteriser would cull them too,
// but only after shading their vertices and setting them up, on its one submitting thread).
//
// Order: opaque draws are grouped by batch, each group keeps the given order (front to back),
// groups come in the order of their first draw; transparent draws keep their order exactly —
// one joins the batch before it only when nothing was drawn between them.
// Not here: culling, sorting, particles, the UI.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/render/draw_list.h"
#include "platform/render/scene_pass.h"

namespace qv {

struct MeshVertex {
  Vec3 position;  // world space
  Vec3 normal;    // world space, not normalised; unused when the light is baked
  Vec2 uv;        // in the texture page
  Color color;    // material x vertex colour (x the light when baked); components may pass 1
};

enum class MeshLight : uint8_t {
  Baked,    // in the vertex colour (unlit materials, flat meshes)
  Toon,     // per fragment, two soft bands
  Lambert,  // per fragment, diffuse over a high ambient
};

struct MeshBatchKey {
  MeshLight light = MeshLight::Baked;
  bool textured = false;
  bool opaque = true;
  TexRef tex;  // when textured
  bool operator==(const MeshBatchKey& o) const {
    return light == o.light && textured == o.textured && opaque == o.opaque && (!textured || tex == o.tex);
  }
};

struct MeshBatch {
  MeshBatchKey key;
  uint32_t firstIndex = 0, indexCount = 0;
  int parts = 0;  // mesh draws merged into it
};

// The picture a material's texture names: false when there is none to draw (no texture, or
// the name is not a picture); otherwise its page and uv rect.
using MeshTextureLookup = std::function<bool(const std::string& sprite, TexRef* tex, Rect* uv)>;

class MeshBatcher {
 public:
  // `lightDir`: unit vector towards the light, world space.
  explicit MeshBatcher(Vec3 lightDir) : m_light(lightDir) {}

  // `eye`: the camera's position (world space); triangles that face away from it are dropped.
  void Begin(int64_t frame, Vec3 eye);
  void AddOpaque(const std::vector<MeshDraw>& draws, const MeshTextureLookup& textures);
  void AddTransparent(const MeshDraw& draw, const MeshTextureLookup& textures);
  // Something else is drawn here (particles): the next transparent draw starts a batch.
  void Break() { m_joinable = false; }
  // Forgets meshes not drawn for `idleFrames` frames.
  void Evict(int64_t idleFrames);

  const std::vector<MeshVertex>& Vertices() const { return m_vertices; }
  const std::vector<uint32_t>& Indices() const { return m_indices; }
  const std::vector<MeshBatch>& Batches() const { return m_batches; }

 private:
  struct Prepared {  // what a mesh revision needs once, not per frame
    uint32_t revision = 0;
    bool ready = false, valid = false, flat = false;
    std::vector<Vec3> normals;  // when the mesh has none: smooth ones worked out
    int64_t lastUsed = 0;
  };
  const Prepared* Prepare(const Mesh& mesh);
  // The mesh's prepared data (null: not drawable) and the batch the draw belongs to.
  const Prepared* KeyOf(const MeshDraw& d, bool opaque, const MeshTextureLookup& textures, MeshBatchKey* key, Rect* uv);
  void Emit(const MeshDraw& d, const Prepared& p, const MeshBatchKey& key, const Rect& uv,
            std::vector<uint32_t>& indices);

  Vec3 m_light, m_eye;
  int64_t m_frame = 0;
  bool m_joinable = false;
  std::vector<MeshVertex> m_vertices;
  std::vector<uint32_t> m_indices;
  std::vector<MeshBatch> m_batches;
  std::unordered_map<uint64_t, Prepared> m_prepared;
  // Opaque grouping scratch: per batch, its indices until they are laid out in batch order.
  std::vector<std::vector<uint32_t>> m_groupIndices;
};

}  // namespace qv
