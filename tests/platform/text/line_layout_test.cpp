// Line breaking and placement over made-up metrics: every character is 10 units wide,
// 8 above and 2 below the baseline.
#include "platform/text/line_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/unicode.h"

namespace qv::text {
namespace {

std::vector<LineItem> Items(std::u32string_view text, Style::Align align = Style::Align::Left) {
  std::vector<LineItem> items;
  char32_t prev = 0;
  for (char32_t c : text) {
    LineItem it;
    it.kind = c == '\n' ? LineItem::Kind::Newline : IsSpace(c) ? LineItem::Kind::Space : LineItem::Kind::Visible;
    it.advance = c == '\n' ? 0 : 10;
    it.ascent = 8;
    it.descent = 2;
    it.breakBefore = CanBreakBetween(prev, c);
    it.align = align;
    items.push_back(it);
    prev = c;
  }
  return items;
}

std::vector<std::u32string> Texts(std::u32string_view text, const std::vector<Line>& lines) {
  std::vector<std::u32string> out;
  for (const Line& l : lines) out.emplace_back(text.substr(l.begin, l.end - l.begin));
  return out;
}

TEST(TextLineBreak, WrapsAtSpacesAndBetweenCjkButNeverInsideAWord) {
  struct Case {
    std::u32string text;
    float maxWidth;
    std::vector<std::u32string> lines;
  };
  const Case cases[] = {
      {U"hello world", 60, {U"hello ", U"world"}},
      {U"hello world", 110, {U"hello world"}},
      {U"hello world", 0, {U"hello world"}},  // no width: no wrapping
      // A word longer than the line runs over it whole (best fit shrinks such a label).
      {U"ab cdefghijk", 50, {U"ab ", U"cdefghijk"}},
      {U"aaaaaaaaaa", 35, {U"aaaaaaaaaa"}},
      {U"BossSpecialDMG x", 50, {U"BossSpecialDMG ", U"x"}},
      {U"ab      c", 50, {U"ab      ", U"c"}},  // spaces hang past the edge
      {U"あいうえおかき", 30, {U"あいう", U"えおか", U"き"}},
      {U"あいう。", 30, {U"あい", U"う。"}},  // "。" never starts a line
      {U"「あいう", 30, {U"「あい", U"う"}},
      {U"Lvアップ", 30, {U"Lv", U"アップ"}},  // a small kana never starts a line
      {U"x", 5, {U"x"}},                      // one item wider than the line stays
      {U"a\n\nb", 100, {U"a", U"", U"b"}},
      {U"a\n", 100, {U"a", U""}},
      {U"\n", 100, {U"", U""}},
      {U"", 100, {}},
      {U"ab cd\nef gh", 30, {U"ab ", U"cd", U"ef ", U"gh"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::vector<uint32_t>(c.text.begin(), c.text.end())));
    auto items = Items(c.text);
    auto lines = BreakLines(items, c.maxWidth);
    EXPECT_EQ(Texts(c.text, lines), c.lines);
    // Nothing but a single too-wide word may pass the edge; trailing spaces hang outside.
    for (const Line& l : lines) {
      bool oneWord = true;
      for (int k = l.begin + 1; k < l.end; ++k) oneWord = oneWord && !items[k].breakBefore;
      if (c.maxWidth > 0 && !oneWord) {
        EXPECT_LE(l.width, c.maxWidth);
      }
    }
  }
}

// Marked chances: "|" a phrase chance, ":" a fallback chance before the next character.
TEST(TextLineBreak, APhraseLongerThanItsLineFallsBackToItsInnerChances) {
  struct Case {
    std::u32string marked;
    float maxWidth;
    std::vector<std::u32string> lines;
  };
  const Case cases[] = {
      // The phrase fits a line of its own: it moves whole.
      {U"ab|cdef|gh", 40, {U"ab", U"cdef", U"gh"}},
      // Longer than the line: cut at its last fallback chance that fits, then again.
      {U"ab:cd:ef|g", 40, {U"abcd", U"efg"}},
      {U"a:b:c:d:e:f", 20, {U"ab", U"cd", U"ef"}},
      // A phrase chance on the line wins over a later fallback one.
      {U"a|b:cde", 40, {U"a", U"bcde"}},
      // No chance at all: the phrase runs over the line.
      {U"abcdef", 30, {U"abcdef"}},
  };
  for (const Case& c : cases) {
    std::u32string text;
    std::vector<LineItem> items;
    bool phrase = false, within = false;
    for (char32_t ch : c.marked) {
      if (ch == U'|' || ch == U':') {
        (ch == U'|' ? phrase : within) = true;
        continue;
      }
      LineItem it;
      it.advance = 10;
      it.breakBefore = phrase;
      it.breakWithin = within;
      phrase = within = false;
      items.push_back(it);
      text += ch;
    }
    SCOPED_TRACE(testing::PrintToString(std::vector<uint32_t>(c.marked.begin(), c.marked.end())));
    EXPECT_EQ(Texts(text, BreakLines(items, c.maxWidth)), c.lines);
  }
}

TEST(TextLineBreak, WidthLeavesOutTrailingSpacesButKeepsLeadingOnes) {
  auto items = Items(U"  ab   ");
  auto lines = BreakLines(items, 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].width, 40);
}

TEST(TextLineBreak, EmptyLinesTakeTheirHeightFromTheLineBreak) {
  auto items = Items(U"a\n\nb");
  items[2].ascent = 30;  // the second "\n", which ends the empty line
  items[2].descent = 7;
  auto lines = BreakLines(items, 0);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].ascent, 30);
  EXPECT_EQ(lines[1].descent, 7);
  EXPECT_EQ(lines[0].ascent, 8);
}

TEST(TextLinePlace, VerticalAlignmentInTheBox) {
  struct Case {
    Style::VAlign valign;
    float firstBaseline;
  };
  // Two lines: height = 8 + (2 + 8) + 2 = 20 in a box 50 high.
  const Case cases[] = {{Style::VAlign::Top, 42}, {Style::VAlign::Middle, 27}, {Style::VAlign::Bottom, 12}};
  for (const Case& c : cases) {
    auto items = Items(U"abc\nd");
    auto lines = BreakLines(items, 0);
    Vec2 size = PlaceLines(lines, 1, c.valign, {100, 50});
    EXPECT_EQ(size, Vec2(30, 20));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].baseline, c.firstBaseline);
    EXPECT_EQ(lines[1].baseline, c.firstBaseline - 10);
  }
}

TEST(TextLinePlace, HorizontalAlignmentIsPerLine) {
  auto items = Items(U"abc\nd");
  items[4].align = Style::Align::Right;  // "d" starts the second line
  for (int i = 0; i < 4; ++i) items[i].align = Style::Align::Center;
  auto lines = BreakLines(items, 0);
  PlaceLines(lines, 1, Style::VAlign::Top, {100, 50});
  EXPECT_EQ(lines[0].x, 35);
  EXPECT_EQ(lines[1].x, 90);
  for (auto& it : items) it.align = Style::Align::Left;
  lines = BreakLines(items, 0);
  PlaceLines(lines, 1, Style::VAlign::Top, {100, 50});
  EXPECT_EQ(lines[0].x, 0);
  EXPECT_EQ(lines[1].x, 0);
}

TEST(TextLinePlace, LineSpacingAndLineHeightSetTheBaselineDistance) {
  struct Case {
    float spacing, lineAdvance, distance;
  };
  const Case cases[] = {{1, 0, 10}, {2, 0, 20}, {0.5f, 0, 5}, {1, 25, 25}, {2, 25, 50}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.spacing << " " << c.lineAdvance);
    auto items = Items(U"a\nb");
    items[1].lineAdvance = c.lineAdvance;  // set on the "\n" that ends the first line
    auto lines = BreakLines(items, 0);
    Vec2 size = PlaceLines(lines, c.spacing, Style::VAlign::Top, {100, 100});
    EXPECT_FLOAT_EQ(lines[0].baseline - lines[1].baseline, c.distance);
    EXPECT_FLOAT_EQ(size.y, 10 + c.distance);
  }
}

TEST(TextLinePlace, NoLinesNoSize) {
  std::vector<Line> lines;
  EXPECT_EQ(PlaceLines(lines, 1, Style::VAlign::Middle, {100, 100}), Vec2());
}

}  // namespace
}  // namespace qv::text
