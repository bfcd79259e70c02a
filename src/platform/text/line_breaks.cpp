/*
 * Finds where Japanese text may break, using two ICU line iterators, one by phrase and one with
 * strict rules. The text is converted to UTF-16 for ICU, and the results are mapped back to code
 * points.
 */
#include "platform/text/line_breaks.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <memory>

#include "platform/log.h"

namespace qv::text {
namespace {

std::unique_ptr<icu::BreakIterator> Make(const char* locale) {
  UErrorCode err = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createLineInstance(icu::Locale(locale), err));
  if (U_FAILURE(err)) {
    LogLine(std::string("text: no ICU line breaking for ") + locale + " (" + u_errorName(err) + ")");
    return nullptr;
  }
  return it;
}

// Marks, per code point, the break chances `it` finds in `u` (UTF-16; `cpOf` maps each UTF-16
// offset to its code point).
void Mark(icu::BreakIterator& it, const icu::UnicodeString& u, const std::vector<int>& cpOf,
          std::vector<uint8_t>* out) {
  it.setText(u);
  // A mark means a break before that code point; the end of the text is not marked.
  for (int32_t p = it.next(); p != icu::BreakIterator::DONE; p = it.next())
    if (p > 0 && p < u.length()) (*out)[static_cast<size_t>(cpOf[static_cast<size_t>(p)])] = 1;
}

}  // namespace

bool FindBreakChances(std::u32string_view text, BreakChances* out) {
  // Made once and kept, even when creation failed, so the failure is logged once. Both iterators
  // are reused between calls, so calls must not overlap.
  static const std::unique_ptr<icu::BreakIterator> phrase = Make("ja@lw=phrase");
  static const std::unique_ptr<icu::BreakIterator> strict = Make("ja@lb=strict");
  if (!phrase || !strict) return false;
  icu::UnicodeString u;
  std::vector<int> cpOf;  // UTF-16 offset -> code point index
  cpOf.reserve(text.size() + 1);
  for (size_t i = 0; i < text.size(); ++i) {
    const int before = u.length();
    u.append(static_cast<UChar32>(text[i]));
    // A code point above U+FFFF takes two units, both mapped to it: one such character and a
    // letter give {0, 0, 1, 2}.
    for (int k = before; k < u.length(); ++k) cpOf.push_back(static_cast<int>(i));
  }
  cpOf.push_back(static_cast<int>(text.size()));
  out->phrase.assign(text.size(), 0);
  out->strict.assign(text.size(), 0);
  Mark(*phrase, u, cpOf, &out->phrase);
  Mark(*strict, u, cpOf, &out->strict);
  return true;
}

}  // namespace qv::text
