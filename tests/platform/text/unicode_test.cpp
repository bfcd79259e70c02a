// UTF-8 decoding, cluster boundaries and break chances.
#include "platform/text/unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv::text {
namespace {

using namespace std::string_literals;
constexpr char32_t R = kReplacementChar;

// The decoder emits one replacement per offending byte, not one per broken sequence: the truncated
// pair E3 81 yields two. Decoding then resumes at the next byte, so a following x survives.
TEST(TextUnicode, DecodeReplacesEveryIllFormedSequence) {
  struct Case {
    // A std::string and not a char pointer, so that the row with an embedded zero keeps its full
    // length.
    std::string utf8;
    std::u32string cps;
  };
  const Case cases[] = {
      {"a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80", U"aéあ😀"},
      {"\xFF", {R}},
      {"\x80x", {R, 'x'}},                 // stray continuation
      {"\xC0\xAF", {R, R}},                // overlong '/'
      {"\xE0\x80\xAF", {R, R, R}},         // overlong, three bytes
      {"\xED\xA0\x80", {R, R, R}},         // surrogate
      {"\xF4\x90\x80\x80", {R, R, R, R}},  // above U+10FFFF
      {"\xE3\x81", {R, R}},                // truncated at the end
      {"\xE3\x81x", {R, R, 'x'}},          // truncated in the middle
      {"a\0b"s, {'a', 0, 'b'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(DecodeUtf8(c.utf8), c.cps);
  }
}

// Starts are indices into code points, not bytes. In the first ZWJ row the man, the joiner and the
// cap take indices 0 to 2, which puts x at 3.
TEST(TextUnicode, ClustersKeepEmojiSequencesAndMarksWhole) {
  struct Case {
    std::u32string cps;
    std::vector<int> starts;
  };
  const Case cases[] = {
      {U"", {}},
      {U"ab", {0, 1}},
      {U"👨\u200D🎓x", {0, 3}},  // ZWJ sequence
      {U"👨\u200D👩\u200D👧\u200D👦", {0}},
      {U"👍🏽!", {0, 2}},     // skin tone
      {U"❤\uFE0F❤", {0, 2}},      // variation selector
      {U"1\uFE0F\u20E3", {0}},    // keycap
      {U"🇯🇵🇺🇸🇫", {0, 2, 4}},      // flags pair up; a lone indicator stays alone
      {U"e\u0301a", {0, 2}},      // combining accent
      {U"か\u3099", {0}},         // combining voicing mark
      {U"a\n\u0301", {0, 1, 2}},  // nothing joins a line break
      {U"\u200D\u200Da", {0}},    // stray joiners glue, never crash
  };
  for (const Case& c : cases) {
    // Printed as numbers, because joiners and variation selectors are invisible in a failure
    // message.
    SCOPED_TRACE(testing::PrintToString(std::vector<uint32_t>(c.cps.begin(), c.cps.end())));
    EXPECT_EQ(ClusterStarts(c.cps), c.starts);
  }
}

// The order of the pair matters: a line may break after a space but not before one. Closing
// punctuation, small kana and the long vowel mark may not begin a line, and an opening bracket may
// not end one.
TEST(TextUnicode, BreakChances) {
  struct Case {
    char32_t before, after;
    bool canBreak;
  };
  const Case cases[] = {
      {'a', 'b', false},     {' ', 'a', true},      {'a', ' ', false},         {' ', ' ', false},
      {U'あ', U'い', true},  {'a', U'あ', true},    {U'漢', 'a', true},        {U'　', U'あ', true},
      {U'あ', U'。', false}, {U'あ', U'ー', false}, {U'あ', U'ょ', false},     {U'「', U'あ', false},
      {U'あ', U'！', false}, {U'あ', '!', false},   {'a', U'😀', true},         {U'😀', U'😀', true},
      {0xA0, 'a', false},    {'a', 0xA0, false},    {'1', kObjectChar, false}, {kObjectChar, U'を', true},
      {0x200B, 'a', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << uint32_t(c.before) << " " << uint32_t(c.after));
    EXPECT_EQ(CanBreakBetween(c.before, c.after), c.canBreak);
  }
}

TEST(TextUnicode, EmojiPresentationAndSpaces) {
  // The heart is text by default: U+FE0F turns it into emoji, U+FE0E keeps it text.
  EXPECT_TRUE(PrefersEmoji(U"❤\uFE0F"));
  EXPECT_TRUE(PrefersEmoji(U"1\uFE0F\u20E3"));
  EXPECT_TRUE(PrefersEmoji(U"🇯🇵"));
  EXPECT_TRUE(PrefersEmoji(U"👨\u200D🎓"));
  EXPECT_FALSE(PrefersEmoji(U"❤"));
  EXPECT_FALSE(PrefersEmoji(U"❤\uFE0E"));
  EXPECT_FALSE(PrefersEmoji(U"a"));
  // Being a space and allowing a break are separate questions. U+00A0 counts as a space yet
  // forbids breaks on both sides, while U+200B allows a break after it without being a space.
  for (char32_t c : {U' ', U'\t', U'\u3000', U'\u00A0'}) EXPECT_TRUE(IsSpace(c));
  for (char32_t c : {U'a', U'\n', U'\u200B', U'あ'}) EXPECT_FALSE(IsSpace(c));
}

}  // namespace
}  // namespace qv::text
