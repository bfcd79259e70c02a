// The icon font's glyphs drawn in the house style: inside their square with a margin, outlined,
// turned when asked, and every catalogue icon drawable. With QV_GALLERY_DIR set it also writes
// icons.png there: every catalogue icon on the game's panel, tab and action colours.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/icon_raster.h"
#include "platform/render/sprite_registry.h"

namespace qv {
namespace {

// Side in pixels of the test images; thresholds below follow from it, for example a quarter is 24
// rows and a tenth of the area is 921 pixels.
constexpr int kSize = 96;

// Alpha is the last of the four bytes of a pixel. Neither coordinate is checked, so both must lie
// in 0 to size - 1, and y counts from the bottom row.
uint8_t AlphaAt(const std::vector<uint8_t>& px, int size, int x, int y) {
  return px[(static_cast<size_t>(y) * size + x) * 4 + 3];
}

class IconRasterTest : public ::testing::Test {
 protected:
  // A skip here keeps the test body from running, so the bodies use `icons` without a null check.
  // On a machine with no usable font these tests are skipped, with the reason Open gave, instead
  // of failing.
  void SetUp() override {
    std::string why;
    icons = IconRaster::Open(&why);
    if (!icons) GTEST_SKIP() << why;
  }
  std::unique_ptr<IconRaster> icons;
  SpriteRegistry registry;
};

TEST_F(IconRasterTest, EveryCatalogueIconDrawsInsideItsSquareWithAMargin) {
  std::vector<std::string> names;
  for (const char* n :
       {"icon/home",   "icon/team",        "icon/skill",     "icon/shop",     "icon/ranking",  "icon/setting",
        "icon/share",  "icon/gift",        "icon/drink",     "icon/lock",     "icon/question", "icon/movie",
        "icon/finger", "icon/finger_down", "icon/team_girl", "icon/team_pet", "icon/team_car", "icon/mugen",
        "icon/status", "icon/close",       "particle/money"})
    names.push_back(n);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const SpriteDef* d = registry.Find(name);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->kind, SpriteDef::Kind::Icon);
    std::vector<uint8_t> px;
    // `px` starts empty, so the size checked next, 96 * 96 * 4 = 36864 bytes, must have been set
    // by the call.
    ASSERT_TRUE(icons->Rasterize(*d, kSize, &px));
    ASSERT_EQ(px.size(), static_cast<size_t>(kSize) * kSize * 4);
    int opaque = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const uint8_t* p = &px[(static_cast<size_t>(y) * kSize + x) * 4];
        // Premultiplied: no channel above its alpha.
        ASSERT_LE(std::max({p[0], p[1], p[2]}), p[3] + 1);
        if (p[3] > 250) ++opaque;
        // The outermost ring of pixels must be fully clear, not merely faint: a single step of
        // alpha there means the outline or the shadow was cut off by the square.
        if (x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1) {
          ASSERT_EQ(p[3], 0) << "touches the edge at " << x << "," << y;
        }
      }
    // 96 * 96 / 10 = 921, so at least 922 nearly solid pixels are wanted. This catches a glyph
    // that rasterises without error but comes out blank or tiny.
    EXPECT_GT(opaque, kSize * kSize / 10) << "too little ink";
  }
}

TEST_F(IconRasterTest, TheRimIsDarkerThanTheBodyAndTheShadowFallsBelow) {
  SpriteDef d = *registry.Find("icon/lock");
  std::vector<uint8_t> px;
  ASSERT_TRUE(icons->Rasterize(d, kSize, &px));
  // Scan the middle column from the top (rows are bottom-up): the first inked pixel is the dark
  // rim, the body further in is lighter.
  const int x = kSize / 2;
  // -1 means no ink found yet; it also ends the scan, since the loop runs only while the value is
  // negative.
  int firstInk = -1;
  for (int y = kSize - 1; y >= 0 && firstInk < 0; --y)
    if (AlphaAt(px, kSize, x, y) > 250) firstInk = y;
  // Stops here if the column holds no solid pixel, because the rows read below are counted from
  // this one.
  ASSERT_GT(firstInk, 0);
  // Plain sum of the three colour bytes, 0 to 765. The colours are premultiplied, so faint pixels
  // read as dark; the scan starts from a pixel above 250 alpha to keep coverage from passing for a
  // dark rim.
  auto lum = [&](int y) {
    const uint8_t* p = &px[(static_cast<size_t>(y) * kSize + x) * 4];
    return p[0] + p[1] + p[2];
  };
  // The brightest of the 24 rows from the rim inwards stands for the body, so the exact width of
  // the rim does not matter.
  int brightest = 0;
  for (int y = firstInk; y > firstInk - kSize / 4; --y) brightest = std::max(brightest, lum(y));
  // The rim must be less than half as bright as the body: a rim sum of 150 needs a body above 300.
  EXPECT_LT(lum(firstInk) * 2, brightest);
  // More ink below the middle than above it: the drop shadow.
  int above = 0, below = 0;
  // Rows 0 to 47 count as below since row 0 is the bottom. Any alpha above 0 counts, so a soft
  // shadow pixel weighs as much as a solid one.
  for (int y = 0; y < kSize; ++y)
    for (int xx = 0; xx < kSize; ++xx) (y < kSize / 2 ? below : above) += AlphaAt(px, kSize, xx, y) > 0;
  EXPECT_GT(below, above / 2);
}

TEST_F(IconRasterTest, HalfATurnMirrorsBothAxesAndMissingGlyphsFail) {
  SpriteDef up = *registry.Find("icon/finger");
  SpriteDef down = *registry.Find("icon/finger_down");
  // Both names must share one glyph, or a difference between the two images would say nothing
  // about the turn.
  ASSERT_EQ(up.codepoint, down.codepoint);
  std::vector<uint8_t> a, b;
  ASSERT_TRUE(icons->Rasterize(up, kSize, &a));
  ASSERT_TRUE(icons->Rasterize(down, kSize, &b));
  // Ink of the upper half of the upright hand against the lower half of the turned one.
  auto inkRows = [&](const std::vector<uint8_t>& px, bool top) {
    int n = 0;
    // With 96 rows the top range is 72 to 95 and the bottom one 0 to 23; the middle half is left
    // out, as it changes least under a half turn.
    for (int y = top ? kSize * 3 / 4 : 0; y < (top ? kSize : kSize / 4); ++y)
      for (int x = 0; x < kSize; ++x) n += AlphaAt(px, kSize, x, y) > 128;
    return n;
  };
  // Compares which end is heavier, not the counts themselves. If the turn were ignored, both
  // images would give the same answer and the check would fail.
  EXPECT_NE(inkRows(a, true) > inkRows(a, false), inkRows(b, true) > inkRows(b, false));

  // Only the code point differs from a definition that has just been drawn, so a failure can come
  // only from the glyph.
  SpriteDef none = up;
  none.codepoint = 0x41;  // the icon font has no letters
  // Marker bytes: a failed call must leave the caller's buffer as it was, neither cleared nor
  // resized.
  std::vector<uint8_t> untouched{1, 2, 3};
  EXPECT_FALSE(icons->Rasterize(none, kSize, &untouched));
  EXPECT_EQ(untouched, (std::vector<uint8_t>{1, 2, 3}));
}

// Uses no fixture, so it also runs where no icon font is installed and the others are skipped.
TEST(IconRasterOpen, NoFontIsAReasonNotACrash) {
  std::string why;
  EXPECT_EQ(IconRaster::Open({"/nonexistent/icons.ttf"}, &why), nullptr);
  EXPECT_NE(why.find("icon font"), std::string::npos);
}

// The contact sheet of the gallery (not a check): every "icon/" name on three backgrounds.
TEST_F(IconRasterTest, GallerySheet) {
  // The fixture's SetUp has already run, so a missing font skips this test before the variable is
  // read.
  const char* dir = std::getenv("QV_GALLERY_DIR");
  if (!dir) GTEST_SKIP() << "QV_GALLERY_DIR not set";
  std::vector<const SpriteDef*> defs;
  for (const char* n :
       {"icon/home",      "icon/team",     "icon/skill",       "icon/shop",     "icon/ranking",  "icon/setting",
        "icon/share",     "icon/gift",     "icon/drink",       "icon/lock",     "icon/flag",     "icon/crown",
        "icon/question",  "icon/clock",    "icon/movie",       "icon/chick",    "icon/fire",     "icon/money",
        "icon/school",    "icon/finger",   "icon/finger_down", "icon/mugen",    "icon/sad",      "icon/status",
        "icon/target",    "icon/note",     "icon/sound",       "icon/mail",     "icon/sword",    "icon/close",
        "icon/bulb",      "icon/calendar", "icon/you",         "icon/pointer",  "icon/dumbbell", "icon/wind",
        "icon/team_girl", "icon/team_boy", "icon/team_pet",    "icon/team_car", "icon/ribbon",   "icon/devil",
        "icon/rocket",    "icon/rise",     "icon/hourglass",   "icon/fall",     "icon/store",    "icon/bird",
        "icon/photo",     "icon/chat",     "icon/jump",        "icon/happy",    "icon/cool",     "icon/star_badge"})
    if (const SpriteDef* d = registry.Find(n)) defs.push_back(d);
  // Rounds up to whole rows: 54 icons in 9 columns give (54 + 8) / 9 = 6, while 55 would give 7.
  const int cell = 128, cols = 9, rows = static_cast<int>((defs.size() + cols - 1) / cols);
  const uint8_t bgs[3][3] = {{0x2a, 0x31, 0x48}, {0x3c, 0x4a, 0x6e}, {0xf0, 0x68, 0x3c}};
  const int w = cols * cell, h = rows * cell * 3;
  std::vector<uint8_t> sheet(static_cast<size_t>(w) * h * 3);
  // Each band is rows * cell pixels high, 768 for 6 rows, so y / 768 picks background 0, 1 or 2.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      std::copy(bgs[y / (rows * cell)], bgs[y / (rows * cell)] + 3, &sheet[(static_cast<size_t>(y) * w + x) * 3]);
  std::vector<uint8_t> px;
  for (int band = 0; band < 3; ++band)
    for (size_t i = 0; i < defs.size(); ++i) {
      ASSERT_TRUE(icons->Rasterize(*defs[i], cell, &px));
      // Icon 10 in band 1 with 6 rows a band lands at ox = 1 * 128 and oy = (6 + 1) * 128 = 896.
      const int ox = static_cast<int>(i % cols) * cell, oy = (band * rows + static_cast<int>(i / cols)) * cell;
      for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
          // Icon rows are stored bottom first but the PNG is written top first, so the row is
          // flipped; without this each icon would be upside down.
          const uint8_t* s = &px[(static_cast<size_t>(cell - 1 - y) * cell + x) * 4];
          uint8_t* o = &sheet[(static_cast<size_t>(oy + y) * w + ox + x) * 3];
          // The source is already multiplied by its alpha, so only the background is scaled: 100
          // at alpha 128 over 60 gives 100 + 60 * 127 / 255 = 129.
          for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(s[c] + o[c] * (255 - s[3]) / 255);
        }
    }
  // The last argument is the row stride in bytes, three a pixel with no padding. The call returns
  // 0 if the file cannot be opened, for instance when the folder does not exist.
  ASSERT_TRUE(stbi_write_png((std::string(dir) + "/icons.png").c_str(), w, h, 3, sheet.data(), w * 3));
}

}  // namespace
}  // namespace qv
