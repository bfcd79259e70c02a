/*
 * Turns UTF-8 into code points and answers the questions a line breaker asks about them.
 * DecodeUtf8 comes first, since the other functions work on code points, not bytes. ClusterStarts
 * then groups them, and CanBreakBetween is asked about the last code point of one cluster and the
 * first of the next. The lookups are range tests and two small punctuation strings, with no
 * mutable state shared between calls.
 */
#include "platform/text/unicode.h"

#include <algorithm>

namespace qv::text {
namespace {

constexpr char32_t kZwj = 0x200D;

bool In(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

bool IsRegionalIndicator(char32_t c) { return In(c, 0x1F1E6, 0x1F1FF); }

bool IsExtender(char32_t c) {
  return c == kZwj || In(c, 0xFE00, 0xFE0F) || In(c, 0xE0100, 0xE01EF) ||  // variation selectors
         In(c, 0x1F3FB, 0x1F3FF) ||                                        // skin tones
         In(c, 0x0300, 0x036F) || In(c, 0x1AB0, 0x1AFF) || In(c, 0x1DC0, 0x1DFF) || In(c, 0x20D0, 0x20FF) ||
         In(c, 0xFE20, 0xFE2F) ||  // combining marks
         In(c, 0x3099, 0x309A) ||  // kana voicing marks
         In(c, 0xE0020, 0xE007F);  // emoji tag sequences
}

// Characters that sit in their own cell: CJK, kana, Hangul, full-width forms, emoji.
bool IsWideCell(char32_t c) {
  return In(c, 0x2E80, 0x2FFF) || In(c, 0x3000, 0x33FF) || In(c, 0x3400, 0x4DBF) || In(c, 0x4E00, 0x9FFF) ||
         In(c, 0xA000, 0xA4CF) || In(c, 0xAC00, 0xD7AF) || In(c, 0xF900, 0xFAFF) || In(c, 0xFE30, 0xFE4F) ||
         In(c, 0xFF00, 0xFFEF) || In(c, 0x2600, 0x27BF) || In(c, 0x1F000, 0x1FAFF) || In(c, 0x20000, 0x3FFFF);
}

// Japanese line-start and line-end rules (kinsoku), plus their ASCII counterparts.
constexpr std::u32string_view kNoLineStart =
    U"、。，．・：；？！ー）」』】〕〉》｝］〟’”々ゝゞヽヾぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ…‥〜～"
    U")]}.,!?:;%";
constexpr std::u32string_view kNoLineEnd = U"（「『【〔〈《｛［〝‘“([{";

}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  size_t n = s.size(), i = 0;
  while (i < n) {
    unsigned char b = p[i];
    // A stray continuation byte, or a byte of 0xF8 and above, gets length 0; that fails the ok
    // test below, so the c computed for it is discarded.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = len > 0 && i + len <= n;
    for (int k = 1; ok && k < len; ++k) {
      ok = (p[i + k] & 0xC0) == 0x80;
      c = (c << 6) | (p[i + k] & 0x3F);
    }
    static constexpr char32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (c < kMinForLength[len] || c > 0x10FFFF || In(c, 0xD800, 0xDFFF))) ok = false;
    out.push_back(ok ? c : kReplacementChar);
    // A bad sequence skips one byte, so a valid character behind it survives: E3 81 41 gives
    // U+FFFD, U+FFFD, then 'A'.
    i += ok ? len : 1;
  }
  return out;
}

std::vector<int> ClusterStarts(std::u32string_view cps) {
  std::vector<int> starts;
  int regionalRun = 0;  // regional indicators seen in a row before the current code point
  for (size_t i = 0; i < cps.size(); ++i) {
    char32_t c = cps[i], prev = i ? cps[i - 1] : 0;
    bool joins = i > 0 && c != '\n' && prev != '\n' &&
                 (IsExtender(c) || prev == kZwj || (IsRegionalIndicator(c) && regionalRun % 2 == 1));
    // Updated after the join test, which needs the count before c. Four indicators in a row see 0,
    // 1, 2, 3 and start clusters at 0 and 2.
    regionalRun = IsRegionalIndicator(c) ? regionalRun + 1 : 0;
    if (!joins) starts.push_back(static_cast<int>(i));
  }
  return starts;
}

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x00A0 || c == 0x3000 || In(c, 0x2000, 0x200A) || c == 0x202F || c == 0x205F;
}

bool CanBreakBetween(char32_t before, char32_t after) {
  bool glue = before == 0x00A0 || before == 0x202F || after == 0x00A0 || after == 0x202F;
  // No-break spaces also pass IsSpace, so they must be ruled out before the next test. Refusing a
  // break before a space moves it behind the whole run of spaces.
  if (glue || IsSpace(after)) return false;
  if (IsSpace(before) || before == 0x200B) return true;
  // Must precede the wide-cell rule: kana followed by 。 is wide on both sides yet has to stay
  // together.
  if (kNoLineStart.find(after) != std::u32string_view::npos || kNoLineEnd.find(before) != std::u32string_view::npos)
    return false;
  return IsWideCell(before) || IsWideCell(after);
}

bool PrefersEmoji(std::u32string_view cluster) {
  return std::any_of(cluster.begin(), cluster.end(), [](char32_t c) {
    return c == 0xFE0F || c == kZwj || c == 0x20E3 || In(c, 0x1F3FB, 0x1F3FF) || IsRegionalIndicator(c) ||
           In(c, 0xE0020, 0xE007F);
  });
}

}  // namespace qv::text
