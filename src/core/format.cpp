/*
 * Builds display texts for amounts, decimals, countdowns and local dates, and reads colour strings
 * into channels. Integers go straight into stack buffers, either backwards in comma groups or
 * forwards with unit words, and one threshold test picks the form. Decimals are rounded on their
 * text rather than in binary. ToLocal breaks instants down for the date functions and gives the
 * 1970 default for one outside the calendar.
 */
#include "core/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/log.h"

namespace qv {
namespace {

// Indexed by the digits to the right divided by four, less one; an int64 has at most 19 digits and
// so reaches index 3 at the highest.
constexpr std::string_view kUnits[] = {_MAN_str, _OKU_str, _CYOU_str, _KEI_str, _GAI_str};

// Longest texts: "-9,223,372,036,854,775,808" (26 bytes) and 19 digits with four 3-byte unit
// words (31 bytes).
constexpr size_t kNumberBuf = 40;

// Negating after the cast wraps in unsigned arithmetic, so even the smallest int64 has a
// magnitude, 9223372036854775808; negating it as signed would overflow.
uint64_t Magnitude(int64_t n) { return n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n); }

// Writes num in comma groups so that the text ends at end; returns its first character.
char* WriteGrouped(int64_t num, char* end) {
  uint64_t v = Magnitude(num);
  int count = 0;
  do {
    // The comma is written just before a further digit, so none can lead the text: 1234 writes 4,
    // 3, 2, then the comma and 1.
    if (count > 0 && count % 3 == 0) *--end = ',';
    *--end = static_cast<char>('0' + v % 10);
    v /= 10;
    ++count;
  } while (v != 0);
  if (num < 0) *--end = '-';
  return end;
}

// Writes the unit form of n >= 10000 starting at out; returns the end of the text.
char* WriteOkuMan(int64_t n, bool isRemZero, char* out) {
  char digits[20] = {};
  const int len = static_cast<int>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
  int dropped = 0;  // whole groups of four trailing zeros
  if (isRemZero) {
    int zeros = 0;
    while (digits[len - 1 - zeros] == '0') ++zeros;  // stops: the first digit is not 0
    // Rounds down to a multiple of four, so only complete groups go: 120000000 has 7 trailing
    // zeros, drops 4 and reads 1億2000万.
    if (zeros > 3) dropped = zeros / 4 * 4;
  }
  for (int i = 0; i < len - dropped; ++i) {
    *out++ = digits[i];
    // Counted from the full length, so units stay right after dropping: 100000000 drops 8 digits,
    // yet its 1 still has k = 8 and gets 億.
    const int k = len - 1 - i;  // digits to the right in the full number
    if (k > 0 && k % 4 == 0) {
      const std::string_view unit = kUnits[k / 4 - 1];
      out = std::copy(unit.begin(), unit.end(), out);
    }
  }
  return out;
}

std::string Join(std::string_view prefix, const char* begin, const char* end) {
  std::string out;
  out.reserve(prefix.size() + static_cast<size_t>(end - begin));
  out.append(prefix);
  out.append(begin, end);
  return out;
}

// The calendar range the engine's date type holds: 0001-01-01 to 9999-12-31 (UTC).
constexpr int64_t kMinCalendarSec = -62135596800;
constexpr int64_t kMaxCalendarSec = 253402300799;

LocalDateTime ToLocal(int64_t seconds, int millisecond) {
  std::tm tm{};
  const auto t = static_cast<std::time_t>(seconds);
  if (seconds < kMinCalendarSec || seconds > kMaxCalendarSec || localtime_r(&t, &tm) == nullptr) {
    LogLine("format: instant " + std::to_string(seconds) + " s is outside the calendar; read as 1970-01-01 00:00:00");
    return {};
  }
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millisecond};
}

struct NamedColor {
  std::string_view name;
  uint8_t r, g, b;
};

// Names must be lower case, because EqualsIgnoreCase folds its first argument only.
constexpr NamedColor kColorNames[] = {
    {"red", 0xFF, 0x00, 0x00},      {"cyan", 0x00, 0xFF, 0xFF},      {"blue", 0x00, 0x00, 0xFF},
    {"darkblue", 0x00, 0x00, 0xA0}, {"lightblue", 0xAD, 0xD8, 0xE6}, {"purple", 0x80, 0x00, 0x80},
    {"yellow", 0xFF, 0xFF, 0x00},   {"lime", 0x00, 0xFF, 0x00},      {"fuchsia", 0xFF, 0x00, 0xFF},
    {"white", 0xFF, 0xFF, 0xFF},    {"silver", 0xC0, 0xC0, 0xC0},    {"grey", 0x80, 0x80, 0x80},
    {"black", 0x00, 0x00, 0x00},    {"orange", 0xFF, 0xA5, 0x00},    {"brown", 0xA5, 0x2A, 0x2A},
    {"maroon", 0x80, 0x00, 0x00},   {"green", 0x00, 0x80, 0x00},     {"olive", 0x80, 0x80, 0x00},
    {"navy", 0x00, 0x00, 0x80},     {"teal", 0x00, 0x80, 0x80},      {"aqua", 0x00, 0xFF, 0xFF},
    {"magenta", 0xFF, 0x00, 0xFF},
};

constexpr Color FromBytes(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string rules::AddComma(int64_t num, bool isCoin, bool isGem, bool isRemZero, bool isE) {
  const std::string_view prefix = isCoin ? _sprite_1 : isGem ? _sprite_0 : _EMPTY;
  char buf[kNumberBuf];
  // Negative numbers are below the threshold too, so WriteOkuMan, which does not handle a sign,
  // never gets one.
  if (isE || num < kOkuManThreshold) {
    char* end = buf + sizeof buf;
    return Join(prefix, WriteGrouped(num, end), end);
  }
  return Join(prefix, buf, WriteOkuMan(num, isRemZero, buf));
}

std::string rules::AddComma_OkuMan(int64_t n, bool isRemZero) {
  char buf[kNumberBuf];
  char* end = n < kOkuManThreshold ? std::to_chars(buf, buf + sizeof buf, n).ptr : WriteOkuMan(n, isRemZero, buf);
  return std::string(buf, end);
}

std::string rules::AddZeroSyousuu(float n, int keta) {
  keta = std::clamp(keta, 0, 20);
  // Shortest fixed form of a float: at most 39 integer digits, or "0." and 45 decimals.
  char shortest[64];
  const char* end = std::to_chars(shortest, shortest + sizeof shortest, n, std::chars_format::fixed).ptr;
  std::string_view s(shortest, static_cast<size_t>(end - shortest));
  // Must precede the digit work below, since "inf" and "nan" hold no digits to round.
  if (!std::isfinite(n)) return std::string(s);

  const bool negative = s.front() == '-';
  if (negative) s.remove_prefix(1);
  const size_t dot = s.find('.');
  const std::string_view whole = s.substr(0, dot);
  const std::string_view frac = dot == std::string_view::npos ? "" : s.substr(dot + 1);
  const size_t places = static_cast<size_t>(keta);

  // Digits of the result without the point; the leading '0' takes a carry out of the top digit.
  std::string digits;
  digits.reserve(1 + whole.size() + places);
  digits += '0';
  digits.append(whole);
  digits.append(frac.substr(0, places));
  digits.append(places - std::min(places, frac.size()), '0');
  // Only the first dropped digit decides. With one decimal, 9.96 starts as "099"; the 6 rounds up,
  // both nines turn to 0 and the carry makes the leading 0 a 1, giving "100", read as 10.0. That
  // leading 0 also stops the loop.
  if (frac.size() > places && frac[places] >= '5') {
    size_t i = digits.size();
    while (digits[--i] == '9') digits[i] = '0';
    ++digits[i];
  }

  const size_t first = digits[0] == '0' ? 1 : 0;
  // Tested after rounding, so -0.04 with one decimal reads 0.0 without a sign.
  const bool isZero = digits.find_first_not_of('0') == std::string::npos;
  std::string out;
  out.reserve(digits.size() + 2);
  if (negative && !isZero) out += '-';
  out.append(digits, first, digits.size() - places - first);
  if (places > 0) {
    out += '.';
    out.append(digits, digits.size() - places, places);
  }
  return out;
}

bool rules::IsInt(std::string_view s) {
  int32_t v;
  // An empty string and a value too large, such as 2147483648, both set ec. Parsing stops at the
  // first foreign character, which the ptr test catches: "12a" leaves the a.
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc{} && ptr == s.data() + s.size();
}

std::string rules::GetSecToHMS(int32_t sec) {
  if (sec < 0) sec = 0;
  // Exactly the eight characters of hh:mm:ss; no terminator is written, so the result is built
  // from two pointers.
  char buf[8];
  char* p = buf;
  auto two = [&p](int v) {
    *p++ = static_cast<char>('0' + v / 10);
    *p++ = static_cast<char>('0' + v % 10);
  };
  if (sec >= 3600) {
    two(sec / 3600 % 24);
    *p++ = ':';
  }
  if (sec >= 60) {
    two(sec / 60 % 60);
    *p++ = ':';
  }
  two(sec % 60);
  // Just one character goes, so 0 seconds, written as "00", still leaves "0".
  char* begin = buf[0] == '0' ? buf + 1 : buf;
  return std::string(begin, p);
}

LocalDateTime rules::UnixTimeStampToDateTime(double unixTimeStamp) {
  // Floor keeps the fraction non-negative before 1970: -0.25 becomes second -1 plus 750 ms.
  const double whole = std::floor(unixTimeStamp);
  // Negated because NaN fails both comparisons and must land here; the cast to int64 below is
  // defined only for values in range.
  if (!(whole >= static_cast<double>(kMinCalendarSec) && whole <= static_cast<double>(kMaxCalendarSec))) {
    LogLine("format: time stamp " + std::to_string(unixTimeStamp) +
            " is outside the calendar; read as 1970-01-01 00:00:00");
    return {};
  }
  // A tiny negative stamp such as -1e-20 has floor -1 and a difference that rounds to 1.0, giving
  // 1000; the cap holds it at 999.
  const int ms = std::min(999, static_cast<int>((unixTimeStamp - whole) * 1000.0));
  return ToLocal(static_cast<int64_t>(whole), ms);
}

std::string rules::GetYMD(int64_t unixSeconds, bool isY) {
  const LocalDateTime d = ToLocal(unixSeconds, 0);
  char buf[48];
  const int n = isY ? std::snprintf(buf, sizeof buf, "%d/%d/%d", d.year, d.month, d.day)
                    : std::snprintf(buf, sizeof buf, "%d/%d", d.month, d.day);
  return std::string(buf, static_cast<size_t>(n));
}

std::string FormatFirstBootDate(int64_t unixSeconds) {
  const LocalDateTime d = ToLocal(unixSeconds, 0);
  char buf[64];
  const int n =
      std::snprintf(buf, sizeof buf, "%02d/%02d/%02d %02d:%02d", d.year % 100, d.month, d.day, d.hour, d.minute);
  return std::string(buf, static_cast<size_t>(n));
}

Color rules::GetColor16(std::string_view colorStr_ExistSharp) {
  std::string_view s = colorStr_ExistSharp;
  // Without "#", an unmatched name falls through to the digit code, so "ff0000" reads like
  // "#ff0000". With one, it must come first.
  if (s.find('#') == std::string_view::npos) {
    for (const NamedColor& c : kColorNames) {
      if (EqualsIgnoreCase(s, c.name)) return FromBytes(c.r, c.g, c.b, 255);
    }
  } else if (s.front() == '#') {
    s.remove_prefix(1);
  } else {
    return Color::Clear();
  }

  int v[8];
  // Keeps the loop within the eight slots of v; an empty string ends here too.
  if (s.size() != 3 && s.size() != 4 && s.size() != 6 && s.size() != 8) return Color::Clear();
  for (size_t i = 0; i < s.size(); ++i) {
    v[i] = HexDigit(s[i]);
    if (v[i] < 0) return Color::Clear();
  }
  if (s.size() <= 4) {  // one digit per channel: F reads FF
    return FromBytes(v[0] * 17, v[1] * 17, v[2] * 17, s.size() == 4 ? v[3] * 17 : 255);
  }
  return FromBytes(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5], s.size() == 8 ? v[6] * 16 + v[7] : 255);
}

}  // namespace qv
