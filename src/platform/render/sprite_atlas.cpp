/*
 * Packs sprites into fixed-size pages by shelves: Add asks Place for a spot on the newest page,
 * opens another page if there is none, copies the rows and marks the page dirty. m_pages and
 * m_packers grow together in NewPage, so one index serves both.
 */
#include "platform/render/sprite_atlas.h"

#include <algorithm>
#include <cstring>

namespace qv {
namespace {
constexpr int kPad = 2;  // empty pixels between sprites: filtering never picks up a neighbour
constexpr int kWhite = 4;
}  // namespace

SpriteAtlas::SpriteAtlas(int pageSize) : m_size(std::max(pageSize, 64)) {
  NewPage();
  std::vector<uint8_t> white(kWhite * kWhite * 4, 255);
  // Must be the first Add, so that the block lands on page 0.
  Region r = Add(kWhite, kWhite, white.data());
  float cu = (r.uv.x + r.uv.w * 0.5f), cv = (r.uv.y + r.uv.h * 0.5f);
  // Zero width and height make every corner sample the same inner point.
  m_white = {r.page, {cu, cv, 0, 0}};
}

void SpriteAtlas::NewPage() {
  Page p;
  p.size = m_size;
  p.rgba.assign(static_cast<size_t>(m_size) * m_size * 4, 0);
  m_pages.push_back(std::move(p));
  m_packers.emplace_back();
}

bool SpriteAtlas::Place(int page, int w, int h, int* x, int* y) {
  Packer& pk = m_packers[page];
  // The first shelf tall enough wins; a shelf's height never changes after it is opened.
  for (Shelf& s : pk.shelves)
    if (h <= s.height && s.x + w <= m_size) {
      *x = s.x;
      *y = s.y;
      s.x += w + kPad;
      return true;
    }
  if (pk.top + h > m_size || w > m_size) return false;
  pk.shelves.push_back({pk.top, h, w + kPad});
  *x = 0;
  *y = pk.top;
  pk.top += h + kPad;
  return true;
}

SpriteAtlas::Region SpriteAtlas::Add(int w, int h, const uint8_t* rgba) {
  if (w <= 0 || h <= 0 || w > m_size || h > m_size) return {};
  // Room left on earlier pages is not tried again.
  int page = static_cast<int>(m_pages.size()) - 1, x = 0, y = 0;
  if (!Place(page, w, h, &x, &y)) {
    NewPage();
    ++page;
    if (!Place(page, w, h, &x, &y)) return {};
  }
  Page& p = m_pages[page];
  for (int row = 0; row < h; ++row)
    std::memcpy(p.rgba.data() + (static_cast<size_t>(y + row) * m_size + x) * 4,
                rgba + static_cast<size_t>(row) * w * 4, static_cast<size_t>(w) * 4);
  p.dirty = true;
  float s = static_cast<float>(m_size);
  return {page, {(x + 0.5f) / s, (y + 0.5f) / s, (w - 1.0f) / s, (h - 1.0f) / s}};
}

void SpriteAtlas::ClearDirty() {
  for (Page& p : m_pages) p.dirty = false;
}

}  // namespace qv
