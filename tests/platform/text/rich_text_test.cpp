// The rich-text parser: tags, nesting, what is dropped and what stays visible as text.
#include "platform/text/rich_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace qv::text {
namespace {

using namespace std::string_literals;

// Spans as a compact string: text or [sprite N], each with its size, e.g. "HP@14 x1.5@14".
std::string Describe(const std::vector<Span>& spans) {
  std::string out;
  // Size is the only attribute printed next to the content, so two neighbouring spans that differ
  // in colour alone still show up as two entries.
  for (const Span& s : spans) {
    if (!out.empty()) out += ' ';
    char size[32];
    // %g prints six significant digits without trailing zeros, so 36.0f gives "@36" and 29.3f
    // gives "@29.3", hiding the float's rounding error.
    std::snprintf(size, sizeof size, "@%g", s.size);
    // A negative sprite index marks a text span. Index 0 is a real sprite, hence >= and not >.
    out += (s.sprite >= 0 ? "[sprite " + std::to_string(s.sprite) + "]" : s.utf8) + size;
  }
  return out;
}

// Each row parses one string over a default Style, whose font size shows up as 36. In the nested
// row, b closes back to 20 for c and only the second closer returns d to 36, so sizes behave as a
// stack. HP and x1.5 share size 14 yet stay apart because their colours differ.
TEST(RichTextParser, TagsNestingAndDroppedClosers) {
  struct Case {
    const char* rich;
    const char* spans;
  };
  const Case cases[] = {
      {"plain", "plain@36"},
      {"", ""},
      {"<size=14>HP</size>x", "HP@14 x@36"},
      {"<size=20>a<size=10>b</size>c</size>d", "a@20 b@10 c@20 d@36"},
      // Closers with nothing open, and closers of tags this parser does not know, vanish.
      {"<size=14><color=#FFF>HP</color><color=#FF0>x1.5</size></size>tail", "HP@14 x1.5@14 tail@36"},
      {"<size=12>Skill activation</font>", "Skill activation@12"},
      {"</color></size></b></line-height></align>abc</i>", "abc@36"},
      {"<size=29.3>Not\nEnough</size>", "Not\nEnough@29.3"},
      {"<SIZE=20>up</Size>", "up@20"},
      {"<size=\"18\">q</size>", "q@18"},
      // Sizes are clamped to what the atlas can hold.
      {"<size=100000>big", "big@512"},
      {"<size=0.001>tiny", "tiny@1"},
      {"<sprite=1>+26", "[sprite 1]@36 +26@36"},
      {"<size=14><color=#FF0><sprite=3>+2</color></size>", "[sprite 3]@14 +2@14"},
      {"<sprite=0><sprite=0>", "[sprite 0]@36 [sprite 0]@36"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rich);
    EXPECT_EQ(Describe(ParseRichText(c.rich, Style{})), c.spans);
  }
}

// Each input has to come back as one span holding exactly its own bytes. A rejected tag is
// therefore kept as text and joined with what follows it, instead of splitting the run.
TEST(RichTextParser, UnknownOrMalformedTagsStayVisible) {
  const char* cases[] = {
      "a<b",
      "1 < 2 > 0",
      "<unknown>",
      "<size=abc>x",
      "<size=>x",
      "<size=-5>x",
      "<size=inf>x",
      "<size=1e3>x",
      "<size=14 >x",
      "<color=#GGG>x",
      "<color=#FFFFF>x",
      "<color=chartreuse>x",
      "<color=>x",
      "<sprite=-1>",
      "<sprite=a>",
      "<sprite=1.5>",
      "<line-height=130>x",
      "<line-height=%>x",
      "<align=\"middle\">x",
      "</>x",
      "</a b>x",
      "<br>",
      "<i>x",
      "<size=1111111111111111111111111111111111111111111111111111111111111111111>x",
  };
  for (const char* rich : cases) {
    SCOPED_TRACE(rich);
    auto spans = ParseRichText(rich, Style{});
    // ASSERT rather than EXPECT, since the next checks index spans[0] and must not run on an empty
    // list.
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].utf8, rich);
    // The base size shows that the rejected tag changed no size on its way to becoming text.
    EXPECT_EQ(spans[0].size, 36);
  }
  // A malformed tag does not stop later tags from working.
  auto spans = ParseRichText("<size=x><size=20>y", Style{});
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0].utf8, "<size=x>");
  EXPECT_EQ(spans[1].utf8, "y");
  EXPECT_EQ(spans[1].size, 20);
}

// The tag's r, g and b replace those of the base, while its alpha is multiplied by the base alpha:
// 128/255 over a base of 0.5 gives about 0.251.
TEST(RichTextParser, ColoursInEveryFormReplaceTheBaseAndKeepItsAlpha) {
  struct Case {
    const char* tag;
    Color expected;
  };
  // In the short forms each hex digit is doubled, so 8 becomes 0x88, and 136/255 is 0.5333333.
  const Case cases[] = {
      {"#FF0", {1, 1, 0, 1}},
      {"#00FFFF", {0, 1, 1, 1}},
      {"#ff000080", {1, 0, 0, 128 / 255.0f}},
      {"#F808", {1, 0.5333333f, 0, 0.5333333f}},
      {"#DDD", {0xDD / 255.0f, 0xDD / 255.0f, 0xDD / 255.0f, 1}},
      {"red", {1, 0, 0, 1}},
      {"\"YELLOW\"", {1, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // With a base alpha of 1 alone, multiplying and replacing would give the same result; 0.5
    // tells them apart.
    for (float baseAlpha : {1.0f, 0.5f}) {
      Style base;
      base.color = {0.2f, 0.3f, 0.4f, baseAlpha};
      auto spans = ParseRichText(std::string("<color=") + c.tag + ">x</color>y", base);
      ASSERT_EQ(spans.size(), 2u);
      EXPECT_NEAR(spans[0].color.r, c.expected.r, 1e-5f);
      EXPECT_NEAR(spans[0].color.g, c.expected.g, 1e-5f);
      EXPECT_NEAR(spans[0].color.b, c.expected.b, 1e-5f);
      EXPECT_NEAR(spans[0].color.a, c.expected.a * baseAlpha, 1e-5f);
      EXPECT_EQ(spans[1].color, base.color);
    }
  }
}

// If the first closer failed to end the yellow, b and c would have equal attributes and merge into
// "bc".
TEST(RichTextParser, ColourStackRestoresTheOuterColour) {
  auto spans = ParseRichText("<color=#FFF>a<color=#FF0>b</color>c</color>d", Style{});
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0].utf8, "a");
  EXPECT_EQ(spans[1].utf8, "b");
  EXPECT_EQ(spans[1].color, Color(1, 1, 0, 1));
  EXPECT_EQ(spans[2].utf8, "cd");  // white tag over a white base: same attributes, one span
}

TEST(RichTextParser, BoldAlignAndLineHeightFollowTheirTags) {
  Style base;
  base.align = Style::Align::Center;
  auto spans = ParseRichText(
      "<b>B</b>n<align=\"left\">L<align=right>R</align></align>"
      "<line-height=130%>h<line-height=240%>H</line-height></line-height>e",
      base);
  // The spans in order are B, n, L, R, h, H and e.
  ASSERT_EQ(spans.size(), 7u);
  EXPECT_TRUE(spans[0].bold);
  EXPECT_FALSE(spans[1].bold);
  EXPECT_EQ(spans[2].align, Style::Align::Left);
  EXPECT_EQ(spans[3].align, Style::Align::Right);
  // The percentage is stored as a factor, so 130% becomes 1.3.
  EXPECT_FLOAT_EQ(spans[4].lineHeight, 1.3f);
  EXPECT_FLOAT_EQ(spans[5].lineHeight, 2.4f);
  EXPECT_EQ(spans[6].utf8, "e");
  EXPECT_EQ(spans[6].lineHeight, 0);
  EXPECT_EQ(spans[6].align, Style::Align::Center);

  // A closer ends only what a tag opened. Bold that comes from the base survives a stray </b>, and
  // x and y stay one span because nothing changed between them.
  base.bold = true;
  spans = ParseRichText("x</b>y", base);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_TRUE(spans[0].bold);
}

TEST(RichTextParser, HostileInputNeverBreaksIt) {
  std::string deep;
  // This leaves 60,000 tags open at once, so nesting depth must not cost call stack.
  for (int i = 0; i < 20000; ++i) deep += "<size=5><color=#F00><b>";
  deep += "x";
  auto spans = ParseRichText(deep, Style{});
  // Stretches between tags that hold no text must not produce empty spans.
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].size, 5);

  // Bytes are passed through; decoding (and replacing invalid UTF-8) is layout's job.
  const std::string bytes = "\xFF<size=20>\xC0\xAF\0z"s;
  spans = ParseRichText(bytes, Style{});
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0].utf8, "\xFF");
  // The s suffix keeps the embedded zero byte; a plain literal would be cut off there and the
  // comparison would miss the z.
  EXPECT_EQ(spans[1].utf8, "\xC0\xAF\0z"s);

  // A hundred digits exceed what a float can hold (about 3.4e38). Unlike 100000, which is clamped
  // to 512, this is not accepted as a size and the whole tag stays visible.
  std::string longTag = "<size=" + std::string(100, '1') + ">";
  spans = ParseRichText(longTag, Style{});
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].utf8, longTag);

  // NaN compares unequal to everything, itself included, so the last check can pass only if the
  // parser swapped in the default size.
  Style nan;
  nan.fontSize = std::numeric_limits<float>::quiet_NaN();
  spans = ParseRichText("n", nan);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].size, Style{}.fontSize);
}

}  // namespace
}  // namespace qv::text
