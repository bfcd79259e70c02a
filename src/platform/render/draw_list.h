// DrawList: a stream of textured, coloured quads and the batches one GL draw call each covers.
// A quad joins the current batch when its clip rectangle matches and its texture fits the
// batch's two slots (one sprite-atlas page, one glyph page), so images and labels that follow
// each other share a draw. Colours are premultiplied; a colour with alpha 0 adds light
// (additive particles share the one blend mode).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace qv {

struct TexRef {
  enum class Source : uint8_t { Atlas, Glyph } source = Source::Atlas;
  int page = 0;
};

struct ClipRect {  // screen pixels, origin lower-left
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ClipRect&) const = default;
};

struct DrawVertex {
  float x, y, z;
  float u, v;
  uint8_t color[4];
  float sampler;  // 0: atlas page, 1: glyph page
};

struct DrawBatch {
  int atlasPage = -1, glyphPage = -1;  // -1: the batch samples no page of that kind
  ClipRect clip;
  uint32_t firstQuad = 0, quadCount = 0;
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
