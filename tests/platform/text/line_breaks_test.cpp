// Break chances of real Japanese and English texts of the game, by ICU: phrases stay whole,
// the strict fallback never starts a line with a small kana, a long vowel mark or closing
// punctuation, and English breaks after spaces only.
#include "platform/text/line_breaks.h"

#include <gtest/gtest.h>

#include <string>

namespace qv::text {
namespace {

std::string Utf8(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The text cut at its chances, "|" between the pieces.
std::u32string Cut(std::u32string_view text, const std::vector<uint8_t>& chances) {
  std::u32string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (chances[i]) out += U'|';
    out += text[i];
  }
  return out;
}

TEST(TextLineBreaks, PhrasesStayWholeAndTheStrictFallbackKeepsTheLineStartRules) {
  struct Case {
    std::u32string text;
    std::u32string phraseWhole;  // never cut by a phrase chance
  };
  const Case cases[] = {
      {U"パワーアップしてください。", U"パワーアップして"},
      {U"2 日プレイor A1でアンロック", U"アンロック"},
      {U"タップしてボスを倒そう！", U"タップして"},
  };
  for (const Case& c : cases) {
    BreakChances ch;
    ASSERT_TRUE(FindBreakChances(c.text, &ch));
    const std::u32string phrase = Cut(c.text, ch.phrase);
    SCOPED_TRACE(Utf8(phrase));
    EXPECT_NE(phrase.find(c.phraseWhole), std::u32string::npos);
    // The fallback: no line may start with ー, a small kana or closing punctuation.
    for (size_t i = 0; i < c.text.size(); ++i)
      if (ch.strict[i]) {
        EXPECT_EQ(std::u32string_view(U"ーァィゥェォッャュョぁぃぅぇぉっゃゅょ。、！）").find(c.text[i]),
                  std::u32string_view::npos)
            << "a line may start at " << i;
      }
  }
}

TEST(TextLineBreaks, EnglishBreaksAfterSpacesAndNeverAtTheEnds) {
  const std::u32string text = U"Your team has earned 1,234 coins!";
  BreakChances ch;
  ASSERT_TRUE(FindBreakChances(text, &ch));
  ASSERT_EQ(ch.phrase.size(), text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const bool afterSpace = i > 0 && text[i - 1] == U' ';
    EXPECT_EQ(ch.phrase[i] != 0, afterSpace) << i;
    EXPECT_EQ(ch.strict[i] != 0, afterSpace) << i;
  }
  BreakChances none;
  ASSERT_TRUE(FindBreakChances(U"", &none));
  EXPECT_TRUE(none.phrase.empty());
}

}  // namespace
}  // namespace qv::text
