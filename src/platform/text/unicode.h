// UTF-8 decoding and the few Unicode properties text layout needs: which code points form one
// user-visible character (so an emoji ZWJ sequence is never split or shaped apart), where a line
// may break, what counts as a space, and which characters ask for the colour emoji font.
// Simplified tables tuned for Japanese, English and emoji; not a full Unicode implementation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv::text {

inline constexpr char32_t kReplacementChar = 0xFFFD;
inline constexpr char32_t kObjectChar = 0xFFFC;  // stands for an inline icon in break decisions

// Every ill-formed sequence (stray continuation, overlong form, surrogate, > U+10FFFF,
// truncated tail) becomes U+FFFD; never reads past the input.
std::u32string DecodeUtf8(std::string_view utf8);

// Start index of every cluster of cps, ascending, beginning with 0 (empty for empty input).
// A cluster is a base with its combining marks, variation selectors, skin-tone modifiers and tag
// characters, a whole ZWJ sequence, or a regional-indicator pair. "\n" is always its own cluster.
std::vector<int> ClusterStarts(std::u32string_view cps);

// Spaces: drawn from the text font, hang at the end of a wrapped line.
bool IsSpace(char32_t c);

// Whether a line may break between a cluster ending in `before` and one starting with `after`:
// after a breaking space, and next to CJK or emoji, except before closing punctuation and small
// kana or after opening brackets. Never between Latin letters, so words stay whole.
bool CanBreakBetween(char32_t before, char32_t after);

// The cluster asks for emoji presentation (VS16, ZWJ, keycap, skin tone, flag or tag sequence).
bool PrefersEmoji(std::u32string_view cluster);

}  // namespace qv::text
