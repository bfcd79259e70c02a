// Layout with the real fonts: wrapping, alignment, font runs (emoji vs text), atlas pixels,
// sizes and hostile input. Skipped where the Debian font packages are not installed.
#include "platform/text/font_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/log.h"

namespace qv::text {
namespace {

// Lays out rich text with installed fonts and checks the resulting quads, sizes and atlas pixels.
// One FontSystem is created for the whole suite and shared through s_fonts, so its atlas and
// layout cache carry over from test to test, and checks on them compare against a value read just
// before. Tests call Lay, then measure the layout with Ink or read the texels behind a quad with
// ForTexels and Coverage. Layout y grows upwards. The last two tests build their own FontSystem
// from explicit file lists.
class FontSystemTest : public testing::Test {
 protected:
  // The static pointer takes ownership through release, and TearDownTestSuite deletes it. A
  // failure is only recorded here; SetUp then skips each test with the reason.
  static void SetUpTestSuite() {
    std::string why;
    s_fonts = FontSystem::Create(&why).release();
    if (!s_fonts) s_why = why;
  }
  static void TearDownTestSuite() {
    delete s_fonts;
    s_fonts = nullptr;
  }
  void SetUp() override {
    if (!s_fonts) GTEST_SKIP() << "fonts missing: " << s_why;
    // The sink captures this and writes to m_log, so it must be replaced before the fixture object
    // dies, which TearDown does.
    m_oldSink = SetLogSink([this](std::string_view l) { m_log.emplace_back(l); });
  }
  void TearDown() override { SetLogSink(std::move(m_oldSink)); }

  static Layout Lay(std::string_view rich, Style style = {}, Vec2 box = {400, 200}, float ppu = 1) {
    return s_fonts->LayoutText(rich, style, box, ppu);
  }
  static Style Aligned(Style::Align a, Style::VAlign v = Style::VAlign::Middle) {
    Style s;
    s.align = a;
    s.valign = v;
    return s;
  }
  // Starts inside out, so the first glyph sets all four edges. A layout without glyphs leaves x0
  // above x1 and would pass an upper limit on x1 by itself.
  struct Bounds {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  };
  static Bounds Ink(const Layout& l) {
    Bounds b;
    for (const GlyphQuad& g : l.glyphs) {
      b.x0 = std::min(b.x0, g.dest.x);
      b.y0 = std::min(b.y0, g.dest.y);
      b.x1 = std::max(b.x1, g.dest.x + g.dest.w);
      b.y1 = std::max(b.y1, g.dest.y + g.dest.h);
    }
    return b;
  }
  // Visits the atlas texels a quad samples.
  template <class F>
  static void ForTexels(const GlyphQuad& g, F&& f) {
    const AtlasPage& page = s_fonts->Pages().at(g.page);
    // Texture coordinates are fractions of the page, so they are scaled by its size and rounded to
    // whole texels: 0.25 on a page 64 wide is texel 16.
    int x0 = int(std::lround(g.uv.x * page.width)), x1 = int(std::lround((g.uv.x + g.uv.w) * page.width));
    int ya = int(std::lround(g.uv.y * page.height)), yb = int(std::lround((g.uv.y + g.uv.h) * page.height));
    // The vertical coordinates may run either way, so the rows are ordered first; columns are
    // taken as running left to right.
    for (int y = std::min(ya, yb); y < std::max(ya, yb); ++y)
      for (int x = x0; x < x1; ++x) f(&page.rgba[(size_t(y) * page.width + x) * 4]);
  }
  // Sums the alpha bytes as a measure of how much ink a glyph has. It grows with the raster size,
  // so compare only glyphs drawn at the same size and scale.
  static long Coverage(const GlyphQuad& g) {
    long sum = 0;
    ForTexels(g, [&](const uint8_t* t) { sum += t[3]; });
    return sum;
  }

  static inline FontSystem* s_fonts = nullptr;
  static inline std::string s_why;
  LogSink m_oldSink;
  std::vector<std::string> m_log;
};

TEST_F(FontSystemTest, WrapsToTheBoxWidthAndKeepsWordsWhole) {
  const char* text = "The quick brown fox jumps over the lazy dog again and again";
  for (float width : {120.0f, 200.0f, 333.0f}) {
    SCOPED_TRACE(width);
    Layout l = Lay(text, Aligned(Style::Align::Left), {width, 400});
    EXPECT_GT(l.lineCount, 1);
    EXPECT_LE(l.size.x, width);
    Bounds b = Ink(l);
    EXPECT_GE(b.x0, -4);  // ink may overhang the pen by a glyph's side bearing
    EXPECT_LE(b.x1, width + 4);
  }
  Style noWrap = Aligned(Style::Align::Left);
  // Without wrapping the same text stays on one line and runs past the 120 unit box, which gives
  // the glyph count to hold the wrapped layout against.
  noWrap.wrap = false;
  Layout one = Lay(text, noWrap, {120, 400});
  EXPECT_EQ(one.lineCount, 1);
  EXPECT_GT(one.size.x, 120);
  // Wrapping moves glyphs, it never drops or repeats one.
  EXPECT_EQ(one.glyphs.size(), Lay(text, Aligned(Style::Align::Left), {120, 400}).glyphs.size());
}

TEST_F(FontSystemTest, JapaneseWrapsBetweenCharactersAndRendersCoverage) {
  const char* text = "回避率が高くて、攻撃が当たらないボスには、ショップで命中率を上げていどもう！";
  Layout l = Lay(text, Aligned(Style::Align::Left), {200, 600});
  // At the default size of 36 about five full-width characters fit in 200 units, so these 38 need
  // around eight lines; six leaves some slack.
  EXPECT_GE(l.lineCount, 6);
  EXPECT_LE(Ink(l).x1, 201);
  ASSERT_FALSE(l.glyphs.empty());
  for (const GlyphQuad& g : l.glyphs) {
    EXPECT_FALSE(g.isColorGlyph);
    long sum = 0;
    // White premultiplied by coverage has the alpha in every channel, so a half covered texel
    // reads 128, 128, 128, 128.
    bool white = true;
    ForTexels(g, [&](const uint8_t* t) {
      sum += t[3];
      white = white && t[0] == t[3] && t[1] == t[3] && t[2] == t[3];
    });
    EXPECT_GT(sum, 0);
    EXPECT_TRUE(white) << "text glyphs are white coverage so colour can tint them";
  }
}

TEST_F(FontSystemTest, HorizontalAndVerticalAlignmentInTheBox) {
  const Vec2 box{400, 200};
  Bounds left = Ink(Lay("Hello", Aligned(Style::Align::Left), box));
  Bounds right = Ink(Lay("Hello", Aligned(Style::Align::Right), box));
  Bounds center = Ink(Lay("Hello", Aligned(Style::Align::Center), box));
  EXPECT_NEAR(left.x0, 0, 5);
  EXPECT_NEAR(right.x1, 400, 5);
  EXPECT_NEAR((center.x0 + center.x1) / 2, 200, 5);
  // Alignment shifts the ink but must not change its width.
  EXPECT_NEAR(right.x1 - right.x0, left.x1 - left.x0, 0.01f);

  Bounds top = Ink(Lay("Hello", Aligned(Style::Align::Left, Style::VAlign::Top), box));
  Bounds bottom = Ink(Lay("Hello", Aligned(Style::Align::Left, Style::VAlign::Bottom), box));
  Bounds middle = Ink(Lay("Hello", Aligned(Style::Align::Left, Style::VAlign::Middle), box));
  // With y growing upwards, Top puts the ink just under 200, the box height, and Bottom puts it
  // just above 0.
  EXPECT_LE(top.y1, 200);
  EXPECT_GT(top.y1, 180);
  EXPECT_GE(bottom.y0, 0);
  EXPECT_LT(bottom.y0, 20);
  EXPECT_GT(middle.y0, bottom.y0 + 50);
  EXPECT_LT(middle.y1, top.y1 - 50);

  // Per-line alignment from <align>: the first line left, the second right.
  Layout mixed = Lay("<align=\"left\">ab\n</align><align=right>cd</align>", Style{}, box);
  // Four glyphs for a, b, c and d: neither the tags nor the line break makes a quad.
  ASSERT_EQ(mixed.glyphs.size(), 4u);
  EXPECT_LT(mixed.glyphs[0].dest.x, 5);
  EXPECT_GT(mixed.glyphs[3].dest.x + mixed.glyphs[3].dest.w, 395);
}

TEST_F(FontSystemTest, LinesStackDownwardsWithSpacingAndLineHeight) {
  Layout three = Lay("a\nb\nc");
  ASSERT_EQ(three.lineCount, 3);
  ASSERT_EQ(three.glyphs.size(), 3u);
  EXPECT_GT(three.glyphs[0].dest.y, three.glyphs[1].dest.y + 30);
  EXPECT_GT(three.glyphs[1].dest.y, three.glyphs[2].dest.y + 30);

  // Two lines are one natural line height apart; both knobs scale that distance.
  const float natural = Lay("a\nb").size.y / 2;
  Style doubled;
  doubled.lineSpacing = 2;
  EXPECT_NEAR(Lay("a\nb", doubled).size.y, 3 * natural, 0.01f);
  EXPECT_NEAR(Lay("<line-height=200%>a\nb").size.y, 3 * natural, 0.01f);
  EXPECT_NEAR(Lay("<line-height=50%>a\nb").size.y, 1.5f * natural, 0.01f);
  // A gap in layout units moves the lines closer, but never past each other; a caption in a
  // smaller <size> pulled up by a third of the label's size still keeps its lines apart.
  Style gap;
  gap.lineGap = -10;
  EXPECT_NEAR(Lay("a\nb", gap).size.y, 2 * natural - 10, 0.01f);
  // A gap this large is cut off where the baseline distance reaches zero, so two lines measure the
  // same as one.
  gap.lineGap = -1000;
  EXPECT_NEAR(Lay("a\nb", gap).size.y, Lay("a").size.y, 0.01f);
  Style caption;
  caption.fontSize = 26;
  caption.lineGap = -0.652f * 26;
  Layout two = Lay("<size=29.3>Not\nEnough</size>", caption);
  ASSERT_EQ(two.glyphs.size(), 9u);
  // Takes the lowest edge of the three glyphs in "Not" and the highest of the six in "Enough".
  // Both start at the far extreme so that the first glyph replaces them.
  float notBottom = 1e9f, enoughTop = -1e9f;
  for (int i = 0; i < 3; ++i) notBottom = std::min(notBottom, two.glyphs[i].dest.y);
  for (int i = 3; i < 9; ++i)
    if (two.glyphs[i].dest.h > 0) enoughTop = std::max(enoughTop, two.glyphs[i].dest.y + two.glyphs[i].dest.h);
  // One unit of slack allows for the edges of the quads.
  EXPECT_LT(enoughTop, notBottom + 1) << "the lines overlap";
  // Empty lines count, so a trailing "\n" adds a line.
  EXPECT_EQ(Lay("a\n").lineCount, 2);
  // Empty text has no line at all, unlike the empty line that follows a line break.
  EXPECT_EQ(Lay("").lineCount, 0);
  EXPECT_TRUE(Lay("").glyphs.empty());
}

TEST_F(FontSystemTest, EmojiComeFromTheColourFontAsOneGlyphPerSequence) {
  struct Case {
    const char* text;
    std::vector<bool> colour;  // per glyph, in order
  };
  const Case cases[] = {
      {"A\U0001F468\u200D\U0001F393B", {false, true, false}},  // 👨‍🎓 is one glyph
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467", {true}},
      {"\U0001F44D\U0001F3FD", {true}},       // skin tone
      {"\U0001F1EF\U0001F1F5", {true}},       // flag
      {"\u00A9\uFE0F\u00A9", {true, false}},  // VS16 asks for the emoji form
      {"\u2764", {true}},                     // the text font lacks it
      {"\u3042\U0001F600\u3044", {false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Layout l = Lay(c.text);
    // The count must match before the flags are compared by index. A joined sequence that fell
    // apart into its members would fail here.
    ASSERT_EQ(l.glyphs.size(), c.colour.size());
    for (size_t i = 0; i < l.glyphs.size(); ++i) EXPECT_EQ(l.glyphs[i].isColorGlyph, c.colour[i]) << i;
  }
  // Colour glyphs keep their own colours: premultiplied, not white, tinted only by alpha.
  Style faded;
  // Red at half alpha: the red must be dropped and the 0.5 kept, which leaves white at 0.5 on the
  // quad.
  faded.color = {1, 0, 0, 0.5f};
  Layout l = Lay("\U0001F600", faded);
  ASSERT_EQ(l.glyphs.size(), 1u);
  EXPECT_EQ(l.glyphs[0].color, Color(1, 1, 1, 0.5f));
  bool coloured = false, premultiplied = true;
  ForTexels(l.glyphs[0], [&](const uint8_t* t) {
    // One texel with unequal channels is enough to prove colour, while the premultiplied rule, no
    // channel above alpha, must hold for each texel.
    coloured = coloured || t[0] != t[1] || t[1] != t[2];
    premultiplied = premultiplied && t[0] <= t[3] && t[1] <= t[3] && t[2] <= t[3];
  });
  EXPECT_TRUE(coloured);
  EXPECT_TRUE(premultiplied);
  // Scaled from the strike to the requested size.
  EXPECT_NEAR(l.glyphs[0].dest.h, 36 * 1.17f, 36 * 0.15f);
}

TEST_F(FontSystemTest, SpacesBetweenEmojiComeFromTheTextFont) {
  // Distance between the left edges of the first two quads. The space makes no quad, so the second
  // emoji has index 1 in both layouts.
  auto gap = [](const Layout& l) { return l.glyphs.at(1).dest.x - l.glyphs.at(0).dest.x; };
  const float together = gap(Lay("\U0001F600\U0001F600"));
  const float apart = gap(Lay("\U0001F600 \U0001F600"));
  // The subtraction cancels the emoji's own advance and leaves the width of the space, expected
  // between 5.4 and 18 units at size 36.
  const float textSpace = apart - together;
  EXPECT_GT(textSpace, 36 * 0.15f);
  EXPECT_LT(textSpace, 36 * 0.5f);  // the emoji font's own space is far wider
}

TEST_F(FontSystemTest, ZwjSequencesAreNeverSplitAcrossLines) {
  const std::string one = "\U0001F468\u200D\U0001F393";
  // The box has room for one emoji of this size but not two, so each sequence needs its own line.
  // A break at a joiner would give more lines and more glyphs.
  Layout l = Lay(one + one + one, Aligned(Style::Align::Left), {50, 400});
  EXPECT_EQ(l.lineCount, 3);
  ASSERT_EQ(l.glyphs.size(), 3u);
  for (const GlyphQuad& g : l.glyphs) EXPECT_TRUE(g.isColorGlyph);
}

TEST_F(FontSystemTest, IconsAreSizedLikeGlyphsAndNotTinted) {
  Layout l = Lay("<size=20><color=#FF0><sprite=1>123</color></size>", Aligned(Style::Align::Left));
  ASSERT_EQ(l.sprites.size(), 1u);
  const SpriteQuad& icon = l.sprites[0];
  EXPECT_EQ(icon.sprite, 1);
  // An icon is a square with the side of the current font size, here 20 from the size tag.
  EXPECT_EQ(icon.dest.w, 20);
  EXPECT_EQ(icon.dest.h, 20);
  EXPECT_EQ(icon.dest.x, 0);
  // The yellow of the surrounding tag reaches the digits but not the icon, which stays white.
  EXPECT_EQ(icon.color, Color(1, 1, 1, 1));
  ASSERT_EQ(l.glyphs.size(), 3u);
  EXPECT_GE(l.glyphs[0].dest.x, icon.dest.x + icon.dest.w - 1);  // advances like a glyph
  EXPECT_EQ(l.glyphs[0].color, Color(1, 1, 0, 1));
  // The icon sits on the text's baseline, spanning about the digits' height.
  EXPECT_NEAR(icon.dest.y, l.glyphs[0].dest.y, 20 * 0.2f);
}

TEST_F(FontSystemTest, GlyphsAreRasterisedForTheScreenScaleAndSizes) {
  Layout normal = Lay("\u3042");
  Layout sharp = Lay("\u3042", Style{}, {400, 200}, 2);
  ASSERT_EQ(normal.glyphs.size(), 1u);
  ASSERT_EQ(sharp.glyphs.size(), 1u);
  EXPECT_NEAR(sharp.glyphs[0].dest.w, normal.glyphs[0].dest.w, 1);
  // At 2 pixels per unit the quad keeps its size on screen but samples about twice as many texels
  // across.
  EXPECT_NEAR(sharp.glyphs[0].uv.w / normal.glyphs[0].uv.w, 2, 0.15f);

  // Bold is its own, heavier face.
  Layout bold = Lay("<b>\u3042</b>");
  ASSERT_EQ(bold.glyphs.size(), 1u);
  EXPECT_GT(Coverage(bold.glyphs[0]), Coverage(normal.glyphs[0]) * 1.15);

  // Sizes between buckets keep their exact size on screen.
  Layout odd = Lay("<size=47.5>\u3042");
  Layout even = Lay("<size=95>\u3042");
  ASSERT_EQ(odd.glyphs.size(), 1u);
  ASSERT_EQ(even.glyphs.size(), 1u);
  // 95 is exactly twice 47.5, so the widths must be in the ratio 2. If a size were drawn as its
  // nearest bucket, the ratio would drift.
  EXPECT_NEAR(even.glyphs[0].dest.w / odd.glyphs[0].dest.w, 2, 0.06f);
}

TEST_F(FontSystemTest, RepeatedLayoutsComeFromTheCache) {
  Layout a = Lay("<color=#FF0>Stage</color> 12", Style{}, {300, 80});
  const uint64_t gen = s_fonts->Generation();
  // With the marks cleared, a page that turns dirty later shows that the second layout put
  // something in the atlas. An unchanged generation shows that the atlas was not wiped in between.
  s_fonts->ClearDirty();
  Layout b = Lay("<color=#FF0>Stage</color> 12", Style{}, {300, 80});
  ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
  for (size_t i = 0; i < a.glyphs.size(); ++i) {
    EXPECT_EQ(a.glyphs[i].dest.x, b.glyphs[i].dest.x);
    EXPECT_EQ(a.glyphs[i].uv.x, b.glyphs[i].uv.x);
  }
  EXPECT_EQ(s_fonts->Generation(), gen);
  for (const AtlasPage& p : s_fonts->Pages()) EXPECT_FALSE(p.dirty);
  // A different box is a different layout.
  EXPECT_NE(Lay("<color=#FF0>Stage</color> 12", Style{}, {100, 80}).glyphs[0].dest.x, a.glyphs[0].dest.x);
}

TEST_F(FontSystemTest, HostileInputGivesFiniteQuadsAndNeverCrashes) {
  // Adding the fields tests them in one go, because a NaN or an infinity in any of them makes the
  // sum non-finite.
  auto finite = [](const Layout& l) {
    for (const GlyphQuad& g : l.glyphs)
      if (!std::isfinite(g.dest.x + g.dest.y + g.dest.w + g.dest.h + g.uv.x + g.uv.y)) return false;
    for (const SpriteQuad& s : l.sprites)
      if (!std::isfinite(s.dest.x + s.dest.y + s.dest.w + s.dest.h)) return false;
    return std::isfinite(l.size.x) && std::isfinite(l.size.y);
  };
  // Invalid UTF-8 is shown as replacement glyphs around the valid text.
  Layout bad =
      Lay("\xFF\xFE"
          "abc\xE3\x81");
  EXPECT_TRUE(finite(bad));
  // At least a, b and c must survive; how many replacement glyphs the broken bytes give is left
  // open.
  EXPECT_GE(bad.glyphs.size(), 3u);

  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  Style weird;
  weird.fontSize = nan;
  weird.lineSpacing = inf;
  weird.color = {nan, -1, 7, inf};
  // Font size, line spacing, colour, box and scale are bad together, so no valid value is there to
  // cover for another.
  EXPECT_TRUE(finite(s_fonts->LayoutText("x\ny", weird, {nan, inf}, nan)));
  EXPECT_TRUE(finite(Lay("<size=100000>\u3042<size=0.0001>b")));
  EXPECT_TRUE(finite(Lay("<sprite=2147483647>", Style{}, {-5, -5}, -3)));

  std::string huge;
  while (huge.size() < 300000) huge += "\u3042\u3044 word ";
  Layout big = Lay(huge, Style{}, {750, 1334});
  EXPECT_TRUE(finite(big));
  EXPECT_FALSE(big.glyphs.empty());
  // The oversized text must still draw, but the log has to say that it was cut.
  EXPECT_TRUE(
      std::any_of(m_log.begin(), m_log.end(), [](const std::string& l) { return l.find("cut") != std::string::npos; }));

  // Random bytes, heavy on markup characters.
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  // Multi-byte characters are picked from byte by byte, so the strings hold broken sequences and
  // now and then a whole one.
  const char alphabet[] = "<>=/#%\"\n sizecolrpthb0123456789FA\xE3\x81\x82\xF0\x9F\x98\x80\x80\xFF\u200D";
  for (int round = 0; round < 300; ++round) {
    std::string s;
    // Up to 79 bytes; the - 1 leaves out the array's terminating zero.
    for (int i = int(next() % 80); i > 0; --i) s += alphabet[next() % (sizeof alphabet - 1)];
    ASSERT_TRUE(finite(Lay(s, Style{}, {float(next() % 500), 100})));
  }
}

TEST_F(FontSystemTest, AFullAtlasIsWipedAndTheLayoutStillDraws) {
  // Thousands of distinct large ideographs cannot fit in the atlas at once; the ones that do not
  // fit are not even rasterised.
  std::string many;
  // Encodes 2000 consecutive code points by hand as three UTF-8 bytes each: 0x4E00 becomes E4 B8
  // 80.
  for (char32_t c = 0x4E00; c < 0x4E00 + 2000; ++c) {
    many += char(0xE0 | (c >> 12));
    many += char(0x80 | ((c >> 6) & 0x3F));
    many += char(0x80 | (c & 0x3F));
  }
  const uint64_t gen = s_fonts->Generation();
  Layout l = Lay("<size=250>" + many, Style{}, {750, 1334});
  // A wipe raises the generation, which tells holders of older layouts that their texture
  // coordinates no longer apply.
  EXPECT_GT(s_fonts->Generation(), gen);
  EXPECT_FALSE(l.glyphs.empty());
  EXPECT_LT(l.glyphs.size(), 2000u);
  // The quads that remain must point at pages that exist.
  for (const GlyphQuad& g : l.glyphs) EXPECT_LT(g.page, int(s_fonts->Pages().size()));
  // Ordinary text works again afterwards.
  Layout after = Lay("\u3042\U0001F600");
  ASSERT_EQ(after.glyphs.size(), 2u);
  EXPECT_GT(Coverage(after.glyphs[0]), 0);
}

TEST(FontSystemCreate, NoLoadableTextFontGivesNullAndAReason) {
  FontFiles files;
  files.regular = {{"/nonexistent/font.otf", 0}};
  files.emoji = {{"/nonexistent/emoji.ttf", 0}};
  std::string why;
  // Silences the expected complaints about missing files, and the old sink is put back before the
  // last check.
  LogSink old = SetLogSink([](std::string_view) {});
  EXPECT_FALSE(FontSystem::Create(files, &why));
  SetLogSink(std::move(old));
  EXPECT_NE(why.find("/nonexistent/font.otf"), std::string::npos);
}

TEST(FontSystemCreate, MissingBoldAndEmojiFontsFallBack) {
  FontFiles files = FontFiles::Default();
  files.bold = {{"/nonexistent/bold.otf", 0}};
  // The regular font stands in for the emoji file: it exists and loads, so this takes the path
  // where a font is refused for having no colour glyphs, not the missing file path.
  files.emoji = {{files.regular.at(0).path, 0}};  // not a colour font: refused
  std::vector<std::string> log;
  LogSink old = SetLogSink([&](std::string_view l) { log.emplace_back(l); });
  std::string why;
  auto fonts = FontSystem::Create(files, &why);
  // Restored before the skip below can return, because the temporary sink refers to the local log.
  SetLogSink(std::move(old));
  if (!fonts) GTEST_SKIP() << "fonts missing: " << why;
  // One line for the missing bold font and one for the refused emoji font.
  EXPECT_EQ(log.size(), 2u);
  Layout l = fonts->LayoutText("<b>\u3042</b>\U0001F600", Style{}, {400, 100});
  ASSERT_EQ(l.glyphs.size(), 2u);
  EXPECT_FALSE(l.glyphs[1].isColorGlyph);  // the text font's placeholder
}

}  // namespace
}  // namespace qv::text
