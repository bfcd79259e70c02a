// The glyph atlas: placement with a clear border, page growth up to the cap, dirty rows, clearing.
#include "platform/text/glyph_atlas.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv::text {
namespace {

// Fills small atlases with solid images and reads the pages back to check placement, growth and
// dirty tracking. Insert takes tightly packed RGBA pixels and returns the position of the image
// itself, inside its one texel border, or nothing when it does not fit. Solid makes such pixels
// and Alpha reads one texel of a page.
std::vector<uint8_t> Solid(int w, int h, uint8_t v) { return std::vector<uint8_t>(size_t(w) * h * 4, v); }

uint8_t Alpha(const AtlasPage& p, int x, int y) { return p.rgba[(size_t(y) * p.width + x) * 4 + 3]; }

TEST(TextGlyphAtlas, CopiesPixelsInsideAClearBorder) {
  GlyphAtlas atlas(64, 1);
  auto img = Solid(3, 2, 200);
  auto slot = atlas.Insert(3, 2, img.data());
  ASSERT_TRUE(slot);
  const AtlasPage& page = atlas.Pages().at(0);
  EXPECT_EQ(page.width, 64);
  // Scans the 3x2 image plus one texel on each side, so a border that is missing or written over
  // shows up.
  for (int y = slot->y - 1; y <= slot->y + 2; ++y)
    for (int x = slot->x - 1; x <= slot->x + 3; ++x) {
      bool inside = x >= slot->x && x < slot->x + 3 && y >= slot->y && y < slot->y + 2;
      EXPECT_EQ(Alpha(page, x, y), inside ? 200 : 0) << x << "," << y;
    }
  EXPECT_TRUE(page.dirty);

  // Cleared so that the marks checked next can only come from the second insert.
  atlas.ClearDirty();
  auto second = atlas.Insert(3, 2, img.data());
  ASSERT_TRUE(second);
  EXPECT_TRUE(atlas.Pages()[0].dirty);
  EXPECT_LE(atlas.Pages()[0].dirtyTop, second->y);
  // The bottom row is exclusive: an image 2 high at y needs at least y + 2.
  EXPECT_GE(atlas.Pages()[0].dirtyBottom, second->y + 2);
  // Two images never overlap, borders included.
  EXPECT_TRUE(second->x >= slot->x + 3 + 2 || second->y >= slot->y + 2 + 2);
}

TEST(TextGlyphAtlas, GrowsPagesUpToTheCapThenRefuses) {
  struct Case {
    int maxPages, fits;
  };
  // 6x6 images take 8x8 with their border: four per 16x16 page.
  for (Case c : {Case{1, 4}, Case{3, 12}}) {
    GlyphAtlas atlas(16, c.maxPages);
    auto img = Solid(6, 6, 255);
    int placed = 0;
    while (atlas.Insert(6, 6, img.data())) ++placed;
    EXPECT_EQ(placed, c.fits);
    EXPECT_EQ(atlas.Pages().size(), size_t(c.maxPages));
  }
  // Three pages could still be added, so it is the image's size that gets it refused.
  GlyphAtlas atlas(16, 4);
  auto big = Solid(15, 15, 255);
  EXPECT_FALSE(atlas.Insert(15, 15, big.data()));  // 17x17 with the border
  EXPECT_FALSE(atlas.Insert(0, 3, big.data()));
}

TEST(TextGlyphAtlas, ClearEmptiesEveryPageAndMarksItDirty) {
  GlyphAtlas atlas(16, 1);
  auto img = Solid(6, 6, 255);
  while (atlas.Insert(6, 6, img.data())) {}
  // Without this the pages would still be dirty from the inserts, and the check after Clear would
  // prove nothing.
  atlas.ClearDirty();
  atlas.Clear();
  const AtlasPage& page = atlas.Pages()[0];
  EXPECT_TRUE(page.dirty);
  EXPECT_EQ(page.dirtyTop, 0);
  EXPECT_EQ(page.dirtyBottom, 16);
  for (uint8_t v : page.rgba) ASSERT_EQ(v, 0);
  EXPECT_TRUE(atlas.Insert(6, 6, img.data()));
}

}  // namespace
}  // namespace qv::text
