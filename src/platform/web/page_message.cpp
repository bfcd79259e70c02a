/*
 * Recognises page links that carry a message for the game and decodes their percent-escapes.
 */
#include <cctype>

#include "platform/web/web_view.h"

namespace qv {

namespace {
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string PercentDecode(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // An escape needs two hex digits after the sign: "%41" becomes "A", while "%4" or "%zz" is
    // copied unchanged. Output is not decoded again, so "%2541" gives "%41".
    if (s[i] == '%' && i + 2 < s.size()) {
      int hi = HexValue(s[i + 1]), lo = HexValue(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// The scheme matches in either case; message is written only on success.
bool PageMessageOf(const std::string& uri, std::string* message) {
  static constexpr std::string_view kScheme = "zamvi:";
  if (uri.size() < kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(uri[i])) != kScheme[i]) return false;
  *message = PercentDecode(uri.substr(kScheme.size()));
  return true;
}

}  // namespace qv
