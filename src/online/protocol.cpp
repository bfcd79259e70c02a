/*
 * Converts between plain values and their transport forms: percent-encoded forms, base64, decimals
 * and HTML text. The functions keep no state, and the decoders answer malformed input with nullopt
 * instead of a partial result. ScrambleScore joins prefix, value and suffix and encodes them in
 * base64; UnscrambleScore and DecryptTimeAnswer go the other way by decoding, dropping a fixed
 * number of leading characters and then removing the suffix or key.
 */
#include "online/protocol.h"

#include <charconv>

namespace qv::protocol {

namespace {

constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kB64. The padding sign "=" gives -1 too, so Base64Decode strips it beforehand.
int B64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A fixed ASCII set, so the locale plays no part and bytes of multi-byte characters never count as
// space.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string UrlEncode(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  // The unsigned type matters: bytes above 127 would be negative as signed char and c >> 4 would
  // index before kHex. The two bytes of "é" become %C3%A9.
  for (unsigned char c : s) {
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                c == '_' || c == '~';
    if (keep) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string EncodeForm(const Form& form) {
  std::string out;
  for (const auto& [name, value] : form) {
    // Each pair writes at least "=", so out is empty only before the first pair, even if a name is
    // empty.
    if (!out.empty()) out += '&';
    out += UrlEncode(name);
    out += '=';
    out += UrlEncode(value);
  }
  return out;
}

std::optional<std::string> UrlDecode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Both hex digits must be present: "%41" gives "A" (4 * 16 + 1 = 65), while a trailing "%4"
      // fails.
      if (i + 2 >= s.size()) return std::nullopt;
      int hi = HexValue(s[i + 1]), lo = HexValue(s[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<Form> ParseForm(std::string_view body) {
  Form form;
  while (!body.empty()) {
    size_t amp = body.find('&');
    std::string_view pair = body.substr(0, amp);
    // The last pair needs its own case: npos + 1 wraps to 0, and the loop would start over on the
    // same text forever.
    body = amp == std::string_view::npos ? std::string_view{} : body.substr(amp + 1);
    if (pair.empty()) continue;
    size_t eq = pair.find('=');
    auto name = UrlDecode(pair.substr(0, eq));
    // A pair without "=" gets an empty value. Since the split is at the first "=", "a=b=c" gives a
    // the value "b=c".
    auto value = eq == std::string_view::npos ? std::optional<std::string>("") : UrlDecode(pair.substr(eq + 1));
    if (!name || !value) return std::nullopt;
    form.emplace_back(std::move(*name), std::move(*value));
  }
  return form;
}

// With duplicate names the first one wins.
std::optional<std::string> FormValue(const Form& form, std::string_view name) {
  for (const auto& [n, v] : form)
    if (n == name) return v;
  return std::nullopt;
}

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t v = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) | uint8_t(bytes[i + 2]);
    out += kB64[v >> 18];
    out += kB64[(v >> 12) & 63];
    out += kB64[(v >> 6) & 63];
    out += kB64[v & 63];
  }
  size_t rest = bytes.size() - i;
  // One left-over byte fills two characters and two bytes fill three, with zero bits at the end:
  // "M" becomes "TQ==".
  if (rest == 1) {
    uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
    out += kB64[v >> 18];
    out += kB64[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    uint32_t v = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8);
    out += kB64[v >> 18];
    out += kB64[(v >> 12) & 63];
    out += kB64[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  text = TrimSpace(text);
  size_t pad = 0;
  while (!text.empty() && text.back() == '=' && pad < 2) {
    text.remove_suffix(1);
    ++pad;
  }
  // A single character left over carries 6 bits, too few for a byte, so no encoding has this
  // length.
  if (text.size() % 4 == 1) return std::nullopt;
  // Padding may be missing, but if present it must complete the group: "TQ" and "TQ==" decode,
  // "TQ=" does not.
  if (pad && (text.size() + pad) % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() * 3 / 4);
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    int v = B64Value(c);
    if (v < 0) return std::nullopt;
    // acc is never cleared; bits already written run off the top of the unsigned value, and no
    // more than the low 12 are still needed.
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  // Left-over bits must be zero in a canonical encoding; anything else is not what we sent.
  if (bits > 0 && (acc & ((1u << bits) - 1)) != 0) return std::nullopt;
  return out;
}

// Counts characters, not bytes: a lead byte goes together with the continuation bytes (10xxxxxx)
// after it. Dropping 2 from "aéb" removes three bytes and leaves "b"; a text with fewer than n
// characters gives an empty string.
std::string DropUtf8Chars(std::string_view s, size_t n) {
  size_t i = 0;
  for (size_t k = 0; k < n; ++k) {
    if (i >= s.size()) return {};
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return std::string(s.substr(i));
}

std::string ScrambleScore(std::string_view prefix, std::string_view value, std::string_view suffix) {
  std::string plain;
  plain.reserve(prefix.size() + value.size() + suffix.size());
  plain.append(prefix).append(value).append(suffix);
  return Base64Encode(plain);
}

std::optional<int64_t> UnscrambleScore(std::string_view scrambled, std::string_view suffix) {
  auto plain = Base64Decode(scrambled);
  if (!plain) return std::nullopt;
  std::string body = DropUtf8Chars(*plain, kScramblePrefixLength);
  if (body.size() < suffix.size() || body.compare(body.size() - suffix.size(), suffix.size(), suffix) != 0)
    return std::nullopt;
  body.resize(body.size() - suffix.size());
  // The largest int64 has 19 digits. A 19-digit number can still be too large, which ParseDecimal
  // then refuses.
  if (body.empty() || body.size() > 19) return std::nullopt;
  // ParseDecimal would accept a sign or outer spaces, so digits are required here first.
  for (char c : body)
    if (c < '0' || c > '9') return std::nullopt;
  auto v = ParseDecimal(body);
  if (!v || *v < 0) return std::nullopt;
  return v;
}

std::string EncodeTimeAnswer(std::string_view prefix, int64_t unixSeconds, std::string_view key) {
  return ScrambleScore(prefix, std::to_string(unixSeconds), key);
}

std::optional<std::string> DecryptTimeAnswer(std::string_view answer, std::string_view key) {
  auto plain = Base64Decode(answer);
  if (!plain) return std::nullopt;
  std::string s = DropUtf8Chars(*plain, kScramblePrefixLength);
  // An empty key would match at every position without advancing i, and the loop below would not
  // end.
  if (key.empty()) return s;
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    // Removes the key wherever it occurs, in one pass; text that joins up around a removed key is
    // not looked at again, so key "ab" turns "aabb" into "ab".
    if (s.compare(i, key.size(), key) == 0) {
      i += key.size();
    } else {
      out += s[i++];
    }
  }
  return out;
}

std::optional<int64_t> ParseDecimal(std::string_view s) {
  s = TrimSpace(s);
  if (s.empty()) return std::nullopt;
  int64_t v = 0;
  const char* begin = s.data();
  if (*begin == '+') ++begin;  // from_chars takes '-' but not '+'
  // Once the "+" is skipped, from_chars would read "+-5" as -5.
  if (begin != s.data() && begin < s.data() + s.size() && *begin == '-') return std::nullopt;
  auto r = std::from_chars(begin, s.data() + s.size(), v);
  // The whole text must be used up, so "12a" fails, as does a value outside the int64 range.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

std::string HtmlEscape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  // Working character by character keeps the "&" of an inserted entity from being escaped again.
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace qv::protocol
