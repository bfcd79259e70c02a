// Where a line may break inside a paragraph, for Japanese and English alike, by ICU's line break
// iterator: `phrase` chances (locale ja@lw=phrase, between phrases, so that パワーアップして stays
// whole) and `strict` ones (ja@lb=strict: never a small kana, a long vowel mark or closing
// punctuation at a line start), the fallback for a phrase longer than its line. Spaces, hard
// breaks and Latin words follow the ordinary rules in both. Main thread only (the iterators are
// made once and reused).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qv::text {

struct BreakChances {
  // Entry i: a line may start at code point i (0 and the end are never chances).
  std::vector<uint8_t> phrase, strict;
};

// False when ICU has no line break data; the caller then keeps its own simple rule.
bool FindBreakChances(std::u32string_view text, BreakChances* out);

}  // namespace qv::text
