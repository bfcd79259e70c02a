// Display texts of the game: numbers (English digit grouping or Japanese ten-thousand units, with
// the coin and gem icon tags of the rich-text labels), fixed decimals, countdowns, local dates,
// HTML colour strings, and small string predicates. Pure functions: they read no clock and no
// controller state; the caller passes the language flag and the instant. Random picks and the
// device clock are the controller's (battle/com_format.cpp).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace qv {

// The grouping pattern that AddComma's English form writes (groups of three, no decimals).
inline constexpr std::string_view _Format_Comma = "{0:#,0}";
// Japanese units: 10^4, 10^8, 10^12, 10^16, 10^20.
inline constexpr std::string_view _MAN_str = "万";
inline constexpr std::string_view _OKU_str = "億";
inline constexpr std::string_view _CYOU_str = "兆";
inline constexpr std::string_view _KEI_str = "京";
inline constexpr std::string_view _GAI_str = "垓";
inline constexpr std::string_view _sprite_1 = "<sprite=1>";  // coin icon
inline constexpr std::string_view _sprite_0 = "<sprite=0>";  // gem icon
inline constexpr std::string_view _SLASH = "/";
inline constexpr std::string_view _SHARP = "#";
inline constexpr std::string_view _EMPTY = "";

// Japanese numbers below this are grouped by commas like English ones.
inline constexpr int64_t kOkuManThreshold = 10000;

namespace rules {
// Icon tag (coin wins over gem) + num. English (isE), and every num below 10000 including all
// negative ones, use comma groups ("-1,234"); otherwise AddComma_OkuMan. Allocates only the result.
std::string AddComma(int64_t num, bool isCoin, bool isGem, bool isRemZero, bool isE);

// Japanese unit form: a unit word after the digit with 4, 8, 12, 16 or 20 digits to its right
// ("1億2000万0000"); isRemZero drops whole trailing groups of four zeros ("1億2000万").
// Values below 10000 (negative ones too) are plain decimal digits.
std::string AddComma_OkuMan(int64_t n, bool isRemZero);

// n with exactly keta decimals (keta clamped to 0..20). Rounds the shortest decimal form of n
// half away from zero, so 1.25 and 1.15 read 1.3 and 1.2 as a player expects; never "-0.0".
// Non-finite values read "nan", "inf", "-inf".
std::string AddZeroSyousuu(float n, int keta);

// True when s is a signed 32-bit decimal integer and nothing else: an optional '-', then digits
// (leading zeros allowed). No '+', no spaces, no decimals, no hexadecimal, not empty.
bool IsInt(std::string_view s);

// Countdown text: "s", "m:ss" from 60 s, "h:mm:ss" from 3600 s, two-digit fields with the first
// character dropped when it is "0" (5 -> "5", 65 -> "1:05", 36000 -> "10:00:00"). Hours are the
// hour of day, so a day or more wraps (86400 -> "0:00:00"). A negative value is an overdue
// countdown and reads as finished: "0".
std::string GetSecToHMS(int32_t sec);
}  // namespace rules

// Broken-down local calendar time of an instant (month 1..12, day 1..31).
struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
  constexpr bool operator==(const LocalDateTime&) const = default;
};

namespace rules {
// Local date and time of unixTimeStamp seconds since the epoch, fractions kept to the
// millisecond (floored). NaN, infinities and instants the calendar cannot hold are logged and
// read as 1970-01-01 00:00:00.
LocalDateTime UnixTimeStampToDateTime(double unixTimeStamp);

// Local date of the instant as "2026/1/5" (isY) or "1/5": plain decimals, no leading zeros.
// Equal strings for instants of the same local calendar day; used as a day key.
std::string GetYMD(int64_t unixSeconds, bool isY);
}  // namespace rules

// Local date and time of the instant as "yy/MM/dd HH:mm" ("26/01/05 09:03").
std::string FormatFirstBootDate(int64_t unixSeconds);

namespace rules {
// Colour of an HTML colour string: "#RGB", "#RRGGBB", "#RGBA", "#RRGGBBAA" (hexadecimal, either
// case; alpha 1 when absent) or one of the engine's colour names (ASCII case ignored). A string
// without "#" gets one in front. Anything else gives {0, 0, 0, 0}.
Color GetColor16(std::string_view colorStr_ExistSharp);

inline bool IsNullOrEmpty(std::string_view s) { return s.empty(); }

inline bool ContainArray(const std::vector<std::string>& a, std::string_view name) {
  return std::find(a.begin(), a.end(), name) != a.end();
}
}  // namespace rules

}  // namespace qv
