/*
 * Turns a request's raw query or form into checked values. FieldReader looks each field up in a
 * decoded form, applies the free functions' checks and returns empty or 0 for a field that fails.
 * The first failure is kept, so a caller can read its fields one after another and must look at
 * Error() once before using them.
 */
#include "server/fields.h"

namespace qv::server {

// A target without '?' gives an empty form, not nullopt, so its fields count as missing.
// "/p?a=1#x" is cut to "a=1" before parsing.
std::optional<protocol::Form> QueryOf(std::string_view target) {
  size_t q = target.find('?');
  if (q == std::string_view::npos) return protocol::Form{};
  std::string_view query = target.substr(q + 1);
  size_t hash = query.find('#');
  if (hash != std::string_view::npos) query = query.substr(0, hash);
  return protocol::ParseForm(query);
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      n = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3, cp = c & 0x07;
    } else {
      return false;
    }
    // i + n is the last continuation byte's index: E3 81 alone has i = 0, n = 2 and size 2, so it
    // is refused before s[2] is read.
    if (i + n >= s.size()) return false;  // cut short
    for (size_t k = 1; k <= n; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: C3 A9 starts with cp = 3 and ends as (3 << 6) | 0x29
      // = 0xE9.
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not text.
    if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

// Expects valid UTF-8, where 0xC2 is a lead byte followed by at least 0x80; that is why the upper
// bound alone is tested.
bool HasControlCharacters(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return true;
    // U+0080 to U+009F are 0xC2 0x80 to 0xC2 0x9F in UTF-8.
    if (c == 0xc2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) <= 0x9f) return true;
  }
  return false;
}

// Counts the bytes that start a code point, so a letter with a separate combining accent counts as
// two.
size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

bool IsValidUid(std::string_view s) {
  if (s.empty() || s.size() > kMaxUid) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_'))
      return false;
  return true;
}

// Runs through the whole of a without stopping at a difference, and bits set in diff are never
// cleared. Unequal lengths start it at 1, so a matching prefix cannot pass.
bool SameToken(std::string_view a, std::string_view b) {
  unsigned char diff = a.size() == b.size() ? 0 : 1;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ (i < b.size() ? b[i] : 0));
  return diff == 0;
}

void FieldReader::Fail(std::string text) {
  if (!m_error) m_error = Refusal{400, std::move(text)};
}

// The size is checked first to bound the two scans, and UTF-8 before control characters because
// that scan relies on it.
std::string FieldReader::Text(std::string_view name, size_t maxBytes, bool required) {
  auto v = protocol::FormValue(m_form, name);
  if (!v) {
    if (required) Fail("missing " + std::string(name));
    return {};
  }
  if (v->size() > maxBytes) {
    Fail(std::string(name) + " too long");
    return {};
  }
  if (!IsValidUtf8(*v)) {
    Fail(std::string(name) + " is not UTF-8 text");
    return {};
  }
  if (HasControlCharacters(*v)) {
    Fail(std::string(name) + " has control characters");
    return {};
  }
  return *v;
}

// Both limits are needed: 31 ASCII letters pass the 120 bytes but not the 30 characters.
std::string FieldReader::Name(std::string_view name) {
  std::string s = Text(name, kMaxName);
  if (Utf8Length(s) > kMaxNameChars) {
    Fail(std::string(name) + " too long");
    return {};
  }
  return s;
}

std::string FieldReader::Uid(std::string_view name) {
  auto v = protocol::FormValue(m_form, name);
  if (!v) {
    Fail("missing " + std::string(name));
    return {};
  }
  if (!IsValidUid(*v)) {
    Fail("bad " + std::string(name));
    return {};
  }
  return *v;
}

// Missing and empty both read as 0 without an error; text that does not parse gives 0 with one.
int64_t FieldReader::Number(std::string_view name) {
  auto v = protocol::FormValue(m_form, name);
  if (!v || v->empty()) return 0;
  if (v->size() > kMaxShort) {
    Fail(std::string(name) + " too long");
    return 0;
  }
  auto n = protocol::ParseDecimal(*v);
  if (!n) Fail(std::string(name) + " is not a number");
  return n.value_or(0);
}

int64_t FieldReader::Score(std::string_view name, std::string_view suffix) {
  auto v = protocol::FormValue(m_form, name);
  if (!v) {
    Fail("missing " + std::string(name));
    return 0;
  }
  if (v->size() > kMaxScrambled) {
    Fail(std::string(name) + " too long");
    return 0;
  }
  auto n = protocol::UnscrambleScore(*v, suffix);
  if (!n) Fail("bad score " + std::string(name));
  return n.value_or(0);
}

}  // namespace qv::server
