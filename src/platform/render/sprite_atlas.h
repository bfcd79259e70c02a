// SpriteAtlas: packs sprite pixels into square RGBA8 pages (premultiplied, rows bottom-up) in
// shelves, so that many sprites share one texture and draw in one batch. Page 0 holds a white
// block that plain rectangles sample. Pages only grow; the GL side uploads pages marked dirty
// and clears the marks.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace qv {

class SpriteAtlas {
 public:
  struct Page {
    int size = 0;
    std::vector<uint8_t> rgba;
    bool dirty = true;
  };
  struct Region {
    int page = -1;  // -1: did not fit
    Rect uv;        // normalised, inset by half a texel so that filtering stays inside
  };

  explicit SpriteAtlas(int pageSize = 1024);

  // Copies w x h pixels (rows bottom-up) into a page; a new page opens when none has room.
  Region Add(int w, int h, const uint8_t* rgba);
  // The centre of page 0's white block.
  Region White() const { return m_white; }
  const std::vector<Page>& Pages() const { return m_pages; }
  void ClearDirty();

 private:
  struct Shelf {
    int y = 0, height = 0, x = 0;
  };
  struct Packer {
    std::vector<Shelf> shelves;
    int top = 0;
  };
  bool Place(int page, int w, int h, int* x, int* y);
  void NewPage();

  int m_size;
  std::vector<Page> m_pages;
  std::vector<Packer> m_packers;
  Region m_white;
};

}  // namespace qv
