// DrawList: a stream of coloured quads, textured or flat, and the batches one GL draw call each
// covers. A quad joins the current batch when its clip rectangle and its texture (one page of
// the sprite atlas or of the glyph atlas, or none) match, so each batch samples at most one
// texture and its shader one sampler. Flat quads (no texture) are for large areas of one
// colour, where a texture fetch per pixel is the whole cost; small plain rectangles sample the
// atlas's white block instead and batch with the pictures around them. Colours are
// premultiplied; a colour with alpha 0 adds light (additive particles share the one blend
// mode). A flat batch whose quads are all opaque is drawn without blending.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace qv {

struct TexRef {
  enum class Source : uint8_t { Atlas, Glyph, None } source = Source::Atlas;
  int page = 0;  // unused for None
  bool operator==(const TexRef& o) const { return source == o.source && (source == Source::None || page == o.page); }
};

struct ClipRect {  // screen pixels, origin lower-left
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ClipRect&) const = default;
};

struct DrawVertex {
  float x, y, z;
  float u, v;
  uint8_t color[4];
};

struct DrawBatch {
  TexRef tex;
  ClipRect clip;
  uint32_t firstQuad = 0, quadCount = 0;
  bool opaque = true;  // flat batches only: every quad has alpha 1, so blending can be off
};

class DrawList {
 public:
  void Clear() {
    m_vertices.clear();
    m_batches.clear();
  }
  // Corners and uvs in the order lower-left, lower-right, upper-right, upper-left.
  void AddQuad(const Vec3 corners[4], const Vec2 uvs[4], const uint8_t rgba[4], TexRef tex, const ClipRect& clip);

  const std::vector<DrawVertex>& Vertices() const { return m_vertices; }
  const std::vector<DrawBatch>& Batches() const { return m_batches; }
  size_t QuadCount() const { return m_vertices.size() / 4; }

 private:
  std::vector<DrawVertex> m_vertices;
  std::vector<DrawBatch> m_batches;
};

// Premultiplied RGBA8 of a straight-alpha colour (components clamped to 0..1).
void PremultipliedBytes(Color c, uint8_t out[4]);

}  // namespace qv
