// Sprite names to definitions, shapes to pixels, pixels into atlas pages.
#include <gtest/gtest.h>

#include <set>

#include "platform/render/sprite_atlas.h"
#include "platform/render/sprite_raster.h"
#include "platform/render/sprite_registry.h"
#include "platform/render/sprite_source.h"

namespace qv {
namespace {

TEST(SpriteRegistry, NamesResolveByRegistrationCatalogueThenFamily) {
  using K = SpriteDef::Kind;
  using S = SpriteDef::Shape;
  // One lookup and what it must give. For names that must not be found, the last three fields are
  // filler and are not compared.
  struct Case {
    const char* name;
    bool found;
    K kind;
    S shape;
    const char* text;
  };
  // The rows cover names with a fixed definition, families whose text comes from the rest of the
  // name ("logo/boss" gives "BOSS"), and misses: a family prefix with nothing after it, an unknown
  // icon and the empty name.
  const Case cases[] = {
      {"ui/rounded", true, K::Shape, S::RoundedRect, ""},    {"Sprite Assets/coin", true, K::Shape, S::Coin, ""},
      {"icon/drink", true, K::Icon, S::Circle, ""},          {"emoji/💵", true, K::Emoji, S::Circle, "💵"},
      {"logo/boss", true, K::Word, S::RoundedRect, "BOSS"},  {"emoji/", false, K::Shape, S::Circle, ""},
      {"icon/no-such-icon", false, K::Shape, S::Circle, ""}, {"", false, K::Shape, S::Circle, ""},
  };
  SpriteRegistry reg;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SpriteDef* d = reg.Find(c.name);
    ASSERT_EQ(d != nullptr, c.found);
    if (!d) continue;
    EXPECT_EQ(d->kind, c.kind);
    // The shape column counts only for shapes; in the icon, emoji and word rows it is filler.
    if (c.kind == K::Shape) {
      EXPECT_EQ(d->shape, c.shape);
    }
    EXPECT_EQ(d->text, c.text);
    // Compares addresses, not contents: a repeated lookup must not build a second definition.
    EXPECT_EQ(reg.Find(c.name), d);  // the same definition every time
  }
  SpriteDef mine;
  mine.shape = S::Heart;
  // The name was already looked up in the loop above, so a registration must also win over an
  // earlier answer.
  reg.Register("ui/rounded", mine);
  EXPECT_EQ(reg.Find("ui/rounded")->shape, S::Heart);
}

TEST(SpriteRegistry, RichTextIconsAreGemCoinAndGoldenEgg) {
  SpriteRegistry reg;
  EXPECT_EQ(reg.Find(SpriteRegistry::RichTextSpriteName(0))->shape, SpriteDef::Shape::Gem);
  EXPECT_EQ(reg.Find(SpriteRegistry::RichTextSpriteName(1))->shape, SpriteDef::Shape::Coin);
  EXPECT_EQ(reg.Find(SpriteRegistry::RichTextSpriteName(3))->shape, SpriteDef::Shape::Egg);
  // Index 2 is a gap between known ones, so a plain range check would not be enough; unknown
  // indexes give an empty name.
  for (int unknown : {-1, 2, 4, 100}) EXPECT_TRUE(SpriteRegistry::RichTextSpriteName(unknown).empty());
}

TEST(SpriteRaster, ShapesCoverTheirMiddleNotTheirCornersAndArePremultiplied) {
  using S = SpriteDef::Shape;
  // RoundedRect is missing on purpose of the checks: it is tested further down with bounds that
  // allow for its shadow.
  const S round[] = {S::Square, S::Circle, S::Soft, S::Ray, S::Star,   S::Spark,
                     S::Heart,  S::Gem,    S::Coin, S::Egg, S::Diamond};
  for (S shape : round) {
    SCOPED_TRACE(static_cast<int>(shape));
    SpriteDef d;
    d.shape = shape;
    // Red is at full strength, so at a half-covered edge pixel it would exceed the alpha unless it
    // had been multiplied by it.
    d.fill = {1, 0.5f, 0.25f, 1};
    d.accent = {0.2f, 0.2f, 0.2f, 1};
    std::vector<uint8_t> px;
    RasterizeShape(d, 64, &px);
    ASSERT_EQ(px.size(), 64u * 64 * 4);
    auto at = [&](int x, int y) { return px.data() + (y * 64 + x) * 4; };
    // The bound is well under 255 because a shape need not be solid in its middle; the corners, in
    // contrast, must be exactly 0.
    EXPECT_GT(at(32, 32)[3], 100);
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}}) EXPECT_EQ(at(x, y)[3], 0);
    for (size_t i = 0; i < px.size(); i += 4)
      for (int c = 0; c < 3; ++c) ASSERT_LE(px[i + c], px[i + 3]) << "not premultiplied at " << i / 4;
  }
  // A rounded panel nine-slices without seams: inside the slice border (0.42 of the sprite)
  // every row of the middle band is the same, and so is every column. It has an opaque body, a
  // shadow below it that is softer than the body, and clear corners.
  SpriteDef panel;
  std::vector<uint8_t> px;
  RasterizeShape(panel, 96, &px);
  auto pa = [&](int x, int y) { return px.data() + (y * 96 + x) * 4; };
  // The border is 0.42 * 96 = 40.3 pixels, so the stretchable band runs from about 40.3 to 55.7;
  // 42 to 53 stays inside it. Row 48 is the reference each other row must equal.
  for (int y = 42; y < 54; ++y)
    for (int x = 0; x < 96; ++x)
      for (int c = 0; c < 4; ++c) ASSERT_EQ(pa(x, y)[c], pa(x, 48)[c]) << x << "," << y;
  for (int x = 42; x < 54; ++x)
    for (int y = 0; y < 96; ++y)
      for (int c = 0; c < 4; ++c) ASSERT_EQ(pa(x, y)[c], pa(48, y)[c]) << x << "," << y;
  EXPECT_EQ(pa(48, 48)[3], 255);
  // Byte 3 is the alpha of the bottom left pixel. The bound is not 0, as the shadow may reach
  // faintly into that corner.
  EXPECT_LT(px[3], 50);
  // Rows are stored bottom first (as GL textures are): the first rows hold the shadow.
  EXPECT_GT(pa(48, 5)[3], 0);
  // Column 48 at row 5 must be shadow only: above 0, yet less than half as opaque as the body.
  EXPECT_LT(pa(48, 5)[3], 128);
  // Row 92 is three rows from the top edge and must be fainter than row 5 near the bottom, which
  // holds only if the shadow is shifted downwards.
  EXPECT_LT(pa(48, 92)[3], pa(48, 5)[3]);
}

TEST(SpriteAtlas, RegionsNeverOverlapAndFullPagesOpenNewOnes) {
  SpriteAtlas atlas(256);
  std::vector<uint8_t> px(60 * 40 * 4, 200);
  std::vector<SpriteAtlas::Region> regions;
  // 40 blocks of 60 by 40 cover 96000 pixels and a page has 256 * 256 = 65536, so a second page is
  // needed however well they are packed.
  for (int i = 0; i < 40; ++i) regions.push_back(atlas.Add(60, 40, px.data()));
  EXPECT_GE(atlas.Pages().size(), 2u);
  for (size_t i = 0; i < regions.size(); ++i) {
    ASSERT_GE(regions[i].page, 0);
    const Rect& a = regions[i].uv;
    EXPECT_GE(a.x, 0);
    EXPECT_LE(a.x + a.w, 1);
    EXPECT_LE(a.y + a.h, 1);
    // Visits each pair once; blocks on different pages may share coordinates and are passed over.
    for (size_t j = 0; j < i; ++j) {
      if (regions[j].page != regions[i].page) continue;
      const Rect& b = regions[j].uv;
      // Two rectangles are apart if one ends at or before the start of the other on either axis;
      // touching edges are allowed.
      bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
      EXPECT_TRUE(apart) << i << " overlaps " << j;
    }
  }
  // The buffer holds 9600 bytes, fewer than the 12000 a 300 by 10 image has, so the refusal must
  // come before pixels are read.
  EXPECT_EQ(atlas.Add(300, 10, px.data()).page, -1);  // wider than a page
  EXPECT_EQ(atlas.Add(0, 10, px.data()).page, -1);
  // The white block is white.
  const SpriteAtlas::Page& p0 = atlas.Pages()[0];
  // Region coordinates are fractions of the page, so multiplying by its side of 256 gives the
  // pixel back.
  int wx = static_cast<int>(atlas.White().uv.x * 256), wy = static_cast<int>(atlas.White().uv.y * 256);
  EXPECT_EQ(p0.rgba[(wy * 256 + wx) * 4 + 0], 255);
  EXPECT_EQ(p0.rgba[(wy * 256 + wx) * 4 + 3], 255);
  // The flag stays set from the additions until ClearDirty, which is how a page with new pixels
  // can be told from an unchanged one.
  EXPECT_TRUE(p0.dirty);
  atlas.ClearDirty();
  EXPECT_FALSE(atlas.Pages()[0].dirty);
}

TEST(SpriteSource, ShapesAreRasterisedOncePerNameAndEmojiStandInsWithoutFonts) {
  SpriteRegistry reg;
  // The null argument means no font drawing is available, so names that need it take the fallback
  // paths checked below.
  SpriteSource src(reg, nullptr);
  SpriteSource::Resolved a = src.Resolve("sprite/coin");
  EXPECT_EQ(a.kind, SpriteSource::Kind::Image);
  // Clearing the flag between two lookups of one name makes it a probe: drawing the coin again
  // would set it.
  src.Atlas().ClearDirty();
  SpriteSource::Resolved b = src.Resolve("sprite/coin");
  EXPECT_EQ(a.image.uv.x, b.image.uv.x);
  EXPECT_FALSE(src.Atlas().Pages()[0].dirty) << "rasterised again";
  EXPECT_EQ(src.Resolve("icon/drink").kind, SpriteSource::Kind::Image);  // its stand-in shape
  EXPECT_EQ(src.Resolve("logo/boss").kind, SpriteSource::Kind::Nothing);
  EXPECT_EQ(src.Resolve("whatever").kind, SpriteSource::Kind::Plain);
  EXPECT_EQ(src.Resolve("").kind, SpriteSource::Kind::Plain);
}

}  // namespace
}  // namespace qv
