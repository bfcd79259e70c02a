/*
 * Collects quads into one vertex array and groups consecutive ones into batches. Only the last
 * batch can grow, which keeps submission order for blending: textures A, B, A make three batches.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>

namespace qv {

void DrawList::AddQuad(const Vec3 corners[4], const Vec2 uvs[4], const uint8_t rgba[4], TexRef tex,
                       const ClipRect& clip) {
  if (m_batches.empty() || !(m_batches.back().tex == tex) || !(m_batches.back().clip == clip)) {
    DrawBatch b;
    b.tex = tex;
    b.clip = clip;
    // Read before this quad's vertices are appended, so it is this quad's own index.
    b.firstQuad = static_cast<uint32_t>(QuadCount());
    m_batches.push_back(b);
  }
  DrawBatch& b = m_batches.back();
  ++b.quadCount;
  b.opaque = b.opaque && rgba[3] == 255;
  for (int i = 0; i < 4; ++i)
    m_vertices.push_back(
        {corners[i].x, corners[i].y, corners[i].z, uvs[i].x, uvs[i].y, {rgba[0], rgba[1], rgba[2], rgba[3]}});
}

void PremultipliedBytes(Color c, uint8_t out[4]) {
  // NaN reads as 0: a broken colour draws nothing rather than anything.
  auto unit = [](float v) { return v > 0 ? (v < 1 ? v : 1.0f) : 0.0f; };
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(v * 255)); };
  float a = unit(c.a);
  // Multiplied before rounding: red 1 at alpha 0.5 gives 127.5, stored as 128.
  out[0] = byte(unit(c.r) * a);
  out[1] = byte(unit(c.g) * a);
  out[2] = byte(unit(c.b) * a);
  out[3] = byte(a);
}

}  // namespace qv
