/*
 * Checks the formatting rules for numbers, text, dates and colours, mostly as tables of inputs
 * with exact results, including the limits of each type. Date cases depend on the process time
 * zone, so they set it through ScopedTimeZone before calling a rule, and its destructor puts the
 * old one back. ScopedLogCapture does the same for the log sink, letting a case count the lines
 * that failed conversions write. Both change process-wide state, so these tests must not run in
 * parallel threads.
 */
#include "core/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <ostream>

#include "core/numbers.h"
#include "platform/log.h"

namespace qv {
// GoogleTest finds PrintTo through the argument's namespace, so it has to live in qv; in the
// unnamed namespace below, failures would print raw bytes.
void PrintTo(const Color& c, std::ostream* os) {
  *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
void PrintTo(const LocalDateTime& d, std::ostream* os) {
  *os << d.year << "-" << d.month << "-" << d.day << " " << d.hour << ":" << d.minute << ":" << d.second << "."
      << d.millisecond;
}
}  // namespace qv

namespace {

using qv::kInt64Max;
using qv::kInt64Min;
namespace rules = qv::rules;

// Sets the process time zone for one test and puts the previous one back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    // The text is copied at once, since setenv may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv("TZ")) m_old = old;
    setenv("TZ", tz, 1);
    // Changing TZ is not enough on its own: tzset makes the C library read it again before the
    // next local time conversion.
    tzset();
  }
  ~ScopedTimeZone() {
    // An unset variable and an empty one are different states, so a variable that was missing is
    // removed again rather than set to "".
    if (m_old) setenv("TZ", m_old->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> m_old;
};

// Collects log lines for one test.
class ScopedLogCapture {
 public:
  ScopedLogCapture() {
    // The sink holds a pointer to this object, so the object must stay in place while installed.
    // SetLogSink hands back the previous sink, which is kept for the destructor.
    m_old = qv::SetLogSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  // The old sink returns before the members are destroyed, so no log line can reach a vector that
  // is gone.
  ~ScopedLogCapture() { qv::SetLogSink(std::move(m_old)); }
  std::vector<std::string> lines;

 private:
  qv::LogSink m_old;
};

// isRemZero drops trailing groups of four zeros, isE selects English grouping, and the other two
// flags choose the icon.
struct CommaCase {
  int64_t num;
  bool isCoin, isGem, isRemZero, isE;
  const char* want;
};

TEST(FormatAddComma, JapaneseUnitsEnglishGroupsAndIcons) {
  // Units step every four digits. Groups after the first are padded to four digits, and zero
  // groups in the middle stay: 2000000050000 splits into 2, 0000, 0005 and 0000, and just the last
  // is dropped. With 100000000 all the lower groups are zero, so the first unit alone remains.
  const CommaCase cases[] = {
      // Japanese: commas below 10000, units from there.
      {0, false, false, false, false, "0"},
      {999, false, false, false, false, "999"},
      {1000, false, false, false, false, "1,000"},
      {9999, false, false, false, false, "9,999"},
      {9999, false, false, true, false, "9,999"},
      {10000, false, false, false, false, "1万0000"},
      {10000, false, false, true, false, "1万"},
      {12345, false, false, false, false, "1万2345"},
      {12345, false, false, true, false, "1万2345"},
      {10500, false, false, false, false, "1万0500"},
      {10500, false, false, true, false, "1万0500"},
      {1230000, false, false, false, false, "123万0000"},
      {1230000, false, false, true, false, "123万"},
      {12345000, false, false, true, false, "1234万5000"},  // three zeros: not a whole group
      {120000000, false, false, false, false, "1億2000万0000"},
      {120000000, false, false, true, false, "1億2000万"},
      {100000000, false, false, false, false, "1億0000万0000"},
      {100000000, false, false, true, false, "1億"},
      {123456789012, false, false, false, false, "1234億5678万9012"},
      {123456789012, false, false, true, false, "1234億5678万9012"},
      {2000000050000, false, false, true, false, "2兆0000億0005万"},
      {10000000000000000, false, false, true, false, "1京"},
      {10000000000000000, false, false, false, false, "1京0000兆0000億0000万0000"},
      {kInt64Max, false, false, false, false, "922京3372兆0368億5477万5807"},
      {kInt64Max, false, false, true, false, "922京3372兆0368億5477万5807"},
      // Negative numbers never take units and must not overflow at the minimum.
      {-5, false, false, false, false, "-5"},
      {-5, false, false, false, true, "-5"},
      {-12345, false, false, true, false, "-12,345"},
      {-1000000000, false, false, true, false, "-1,000,000,000"},
      {kInt64Min, false, false, false, false, "-9,223,372,036,854,775,808"},
      {kInt64Min, false, false, false, true, "-9,223,372,036,854,775,808"},
      // English.
      {120000000, false, false, false, true, "120,000,000"},
      {123456, false, false, true, true, "123,456"},
      {kInt64Max, false, false, false, true, "9,223,372,036,854,775,807"},
      // Icons: coin wins over gem.
      {50000, true, false, true, false, "<sprite=1>5万"},
      {50000, true, false, true, true, "<sprite=1>50,000"},
      {1234, false, true, false, false, "<sprite=0>1,234"},
      {1234, true, true, false, true, "<sprite=1>1,234"},
      {-7, false, true, false, false, "<sprite=0>-7"},
  };
  for (const auto& c : cases) {
    // Names the number in a failure message, as the loop gives every row the same source line.
    SCOPED_TRACE(c.num);
    EXPECT_EQ(rules::AddComma(c.num, c.isCoin, c.isGem, c.isRemZero, c.isE), c.want);
  }
}

// Unlike AddComma, this one puts no comma in numbers below 10000: 9999 stays "9999", not "9,999".
// Negative numbers take the same path whatever their size, and the zero-dropping flag makes no
// difference there.
TEST(FormatAddComma, OkuManBelowThresholdIsPlainDigits) {
  const std::pair<int64_t, const char*> cases[] = {
      {9999, "9999"},
      {-5, "-5"},
      {-123456, "-123456"},
      {kInt64Min, "-9223372036854775808"},
  };
  for (const auto& [n, want] : cases) {
    EXPECT_EQ(rules::AddComma_OkuMan(n, true), want);
    EXPECT_EQ(rules::AddComma_OkuMan(n, false), want);
  }
  EXPECT_EQ(rules::AddComma_OkuMan(10000, false), "1万0000");
  EXPECT_EQ(rules::AddComma_OkuMan(120000000, true), "1億2000万");
}

// A percentage of 0 or less returns the number unchanged, so -10 does not lower 1000. Results past
// the 64-bit maximum stop at it: 5000000000000000000 plus 100% would be 10^19, above the limit of
// about 9.22 x 10^18.
TEST(FormatNumbers, AddPerRoundsUpAndSaturates) {
  const struct {
    int64_t num, per, want;
  } cases[] = {
      {1000, 15, 1150},
      {1001, 10, 1102},  // 1101.1 rounded up
      {1000, 0, 1000},
      {1000, -10, 1000},
      {kInt64Max, 0, kInt64Max},
      {0, 50, 0},
      {100000000, 10, 110000000},
      {kInt64Max, 1, kInt64Max},
      {kInt64Max / 2, 200, kInt64Max},        // the 64-bit product overflows
      {5000000000000000000, 100, kInt64Max},  // the sum passes the maximum
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.num << " + " << c.per << "%");
    EXPECT_EQ(rules::AddPer(c.num, c.per), c.want);
  }
}

// Rounding goes towards positive infinity, so 2.1 gives 3 but -2.5 gives -2. Casting a float that
// is out of range or not a number is undefined in C++, so those inputs have results of their own:
// the nearest limit, or 0 for NaN.
TEST(FormatNumbers, CastLongIsCeilingAndSaturates) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::pair<float, int64_t> cases[] = {
      {2.1f, 3},          {2.0f, 2},           {-2.5f, -2},      {0.0001f, 1},      {-0.5f, 0},         {0.0f, 0},
      {1e30f, kInt64Max}, {-1e30f, kInt64Min}, {inf, kInt64Max}, {-inf, kInt64Min}, {std::nanf(""), 0},
  };
  for (const auto& [f, want] : cases) {
    SCOPED_TRACE(f);
    EXPECT_EQ(rules::CastLong(f), want);
  }
}

// Halves round away from zero: 1.25 gives 1.3 and -1.25 gives -1.3. The float 1.15f is really just
// under 1.15, yet must give 1.2, so rounding has to follow the short decimal form and not the
// exact binary value. A negative number that rounds to zero loses its sign, as -0.04 does.
TEST(FormatText, AddZeroSyousuuFixedDecimals) {
  const struct {
    float n;
    int keta;
    const char* want;
  } cases[] = {
      {1.5f, 1, "1.5"},
      {2.0f, 1, "2.0"},
      {1.25f, 1, "1.3"},
      {1.15f, 1, "1.2"},
      {9.95f, 1, "10.0"},
      {99.99f, 1, "100.0"},
      {0.05f, 1, "0.1"},
      {-1.25f, 1, "-1.3"},
      {-0.04f, 1, "0.0"},
      {3.14159f, 2, "3.14"},
      {2.5f, 0, "3"},
      {0.4f, 0, "0"},
      {0.1f, 3, "0.100"},
      {1234567.0f, 1, "1234567.0"},
      {1e10f, 1, "10000000000.0"},
      {1.5f, -1, "2"},  // no negative precision: rounds to a whole number
      {std::nanf(""), 1, "nan"},
      {std::numeric_limits<float>::infinity(), 1, "inf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " F" << c.keta);
    EXPECT_EQ(rules::AddZeroSyousuu(c.n, c.keta), c.want);
  }
}

// Leading zeros and "-0" pass, while a plus sign, spaces, exponents and full-width digits fail.
// The range is part of the rule: 2147483647 passes and 2147483648 does not, so accepted text fits
// a 32-bit integer.
TEST(FormatText, IsIntAcceptsExactlySigned32BitDecimal) {
  const std::pair<const char*, bool> cases[] = {
      {"0", true},
      {"123", true},
      {"-123", true},
      {"007", true},
      {"-0", true},
      {"2147483647", true},
      {"-2147483648", true},
      {"2147483648", false},
      {"-2147483649", false},
      {"99999999999999999999", false},
      {"", false},
      {"-", false},
      {"+5", false},
      {" 5", false},
      {"5 ", false},
      {"1.0", false},
      {"1e3", false},
      {"0x10", false},
      {"12a", false},
      {"１２", false},
  };
  for (const auto& [s, want] : cases) {
    SCOPED_TRACE(s);
    EXPECT_EQ(rules::IsInt(s), want);
  }
  EXPECT_TRUE(rules::IsInt(std::string_view("12x", 2)));  // reads only the view
}

// The leading unit has no padding and the ones after it have two digits: 3725 is 1 hour, 2 minutes
// and 5 seconds, "1:02:05". Whole days are discarded, so the largest input, 24855 days and 11647
// seconds, reads "3:14:07".
TEST(FormatText, GetSecToHMS) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "0"},
      {5, "5"},
      {45, "45"},
      {59, "59"},
      {60, "1:00"},
      {65, "1:05"},
      {600, "10:00"},
      {3599, "59:59"},
      {3600, "1:00:00"},
      {3725, "1:02:05"},
      {36000, "10:00:00"},
      {86399, "23:59:59"},
      {86400, "0:00:00"},  // a whole day wraps to hour 0
      {90061, "1:01:01"},
      {std::numeric_limits<int32_t>::max(), "3:14:07"},
      {-1, "0"},  // overdue countdowns read as finished
      {-3725, "0"},
      {std::numeric_limits<int32_t>::min(), "0"},
  };
  for (const auto& [sec, want] : cases) {
    SCOPED_TRACE(sec);
    EXPECT_EQ(rules::GetSecToHMS(sec), want);
  }
}

TEST(FormatText, NullOrEmptyAndContainArray) {
  EXPECT_TRUE(rules::IsNullOrEmpty(""));
  // A default view has a null data pointer, not merely zero length, and must count as empty too.
  EXPECT_TRUE(rules::IsNullOrEmpty(std::string_view{}));
  EXPECT_FALSE(rules::IsNullOrEmpty(" "));

  const std::vector<std::string> names = {"Bat", "Sword", ""};
  EXPECT_TRUE(rules::ContainArray(names, "Sword"));
  // An empty string is found like any other element, because the list really holds one; matching
  // is exact in length and case.
  EXPECT_TRUE(rules::ContainArray(names, ""));
  EXPECT_FALSE(rules::ContainArray(names, "Swor"));
  EXPECT_FALSE(rules::ContainArray(names, "sword"));
  EXPECT_FALSE(rules::ContainArray({}, "Bat"));
}

constexpr int64_t k2026Jan5Utc = 1767571200;  // 2026-01-05 00:00:00 UTC

// The seconds around midnight decide the day: adding 86399 stays on 5 January, adding 86400 moves
// to the 6th. Month and day have no leading zeros, and -1 falls on the last day of 1969.
TEST(FormatDate, GetYMDIsTheLocalCalendarDay) {
  {
    // The braces end this zone before the next one is set, so each block starts from the restored
    // environment.
    ScopedTimeZone tz("UTC");
    const struct {
      int64_t t;
      const char* ymd;
      const char* md;
    } cases[] = {
        {k2026Jan5Utc, "2026/1/5", "1/5"},
        {k2026Jan5Utc + 86399, "2026/1/5", "1/5"},
        {k2026Jan5Utc + 86400, "2026/1/6", "1/6"},
        {k2026Jan5Utc - 1, "2026/1/4", "1/4"},
        {1709251199, "2024/2/29", "2/29"},
        {-1, "1969/12/31", "12/31"},
        {0, "1970/1/1", "1/1"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.t);
      EXPECT_EQ(rules::GetYMD(c.t, true), c.ymd);
      EXPECT_EQ(rules::GetYMD(c.t, false), c.md);
    }
  }
  {
    ScopedTimeZone tz("JST-9");  // POSIX form: UTC+9, no zone database needed
    // Nine hours before midnight UTC is 15:00 on 4 January there and exactly 00:00 on the 5th at
    // UTC+9; one second less is still the 4th.
    EXPECT_EQ(rules::GetYMD(k2026Jan5Utc - 9 * 3600, true), "2026/1/5");
    EXPECT_EQ(rules::GetYMD(k2026Jan5Utc - 9 * 3600 - 1, true), "2026/1/4");
  }
}

// Here each field has two digits, including the year, so 2000 prints as "00". Seconds are cut off,
// not rounded.
TEST(FormatDate, FirstBootDatePattern) {
  {
    ScopedTimeZone tz("UTC");
    EXPECT_EQ(qv::FormatFirstBootDate(1767603787), "26/01/05 09:03");  // 09:03:07
    EXPECT_EQ(qv::FormatFirstBootDate(946684800), "00/01/01 00:00");
  }
  ScopedTimeZone tz("JST-9");
  // The same instant as in the first block, nine hours later on the local clock: 09:03 becomes
  // 18:03.
  EXPECT_EQ(qv::FormatFirstBootDate(1767603787), "26/01/05 18:03");
}

// Fractions are counted from the second below, so -0.5 is 23:59:59 plus 500 ms on the previous
// day, not 0 with a negative remainder. The fractions .25 and .5 are exact in binary, which lets
// the milliseconds be compared for equality.
TEST(FormatDate, UnixTimeStampToDateTime) {
  ScopedTimeZone tz("UTC");
  const std::pair<double, qv::LocalDateTime> cases[] = {
      {1767603787.25, {2026, 1, 5, 9, 3, 7, 250}},
      {0.0, {1970, 1, 1, 0, 0, 0, 0}},
      {-0.5, {1969, 12, 31, 23, 59, 59, 500}},
      {253402300799.0, {9999, 12, 31, 23, 59, 59, 0}},
  };
  for (const auto& [ts, want] : cases) {
    SCOPED_TRACE(ts);
    EXPECT_EQ(rules::UnixTimeStampToDateTime(ts), want);
  }
}

TEST(FormatDate, InstantsOutsideTheCalendarFallBackAndLog) {
  ScopedTimeZone tz("UTC");
  ScopedLogCapture log;
  const double inf = std::numeric_limits<double>::infinity();
  // 253402300800 is one second past the last moment of year 9999, which the case above still
  // converts. NaN and the infinities have to be caught before any cast to an integer.
  for (double ts : {std::nan(""), inf, -inf, 1e300, 253402300800.0, -1e20}) {
    SCOPED_TRACE(ts);
    EXPECT_EQ(rules::UnixTimeStampToDateTime(ts), qv::LocalDateTime{});
  }
  EXPECT_EQ(rules::GetYMD(kInt64Max, true), "1970/1/1");
  EXPECT_EQ(qv::FormatFirstBootDate(kInt64Min), "70/01/01 00:00");
  // One line per failed conversion: six from the loop and one from each of the two calls above.
  EXPECT_EQ(log.lines.size(), 8u);
}

// In short forms each digit is doubled, so "F0A" reads as FF, 00, AA, and a fourth digit or pair
// is alpha. Colour names ignore case but may not carry a "#". Failures return transparent black,
// the same value that "00000000" gives, so a caller cannot tell the two apart from the result.
TEST(FormatColor, GetColor16FormsAndFailures) {
  const qv::Color clear{0, 0, 0, 0};
  const auto c = [](int r, int g, int b, int a = 255) {
    // Channels are divided by 255 as floats and then compared for equality, so GetColor16 has to
    // arrive at the very same float values.
    return qv::Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  };
  const std::pair<const char*, qv::Color> cases[] = {
      {"#FF0000", c(255, 0, 0)},
      {"FF0000", c(255, 0, 0)},  // "#" put in front
      {"#ff8800", c(255, 0x88, 0)},
      {"#734e30", c(0x73, 0x4E, 0x30)},
      {"#F00", c(255, 0, 0)},
      {"F0A", c(255, 0, 0xAA)},
      {"#F008", c(255, 0, 0, 0x88)},
      {"#FF000080", c(255, 0, 0, 0x80)},
      {"00000000", c(0, 0, 0, 0)},
      {"red", c(255, 0, 0)},
      {"RED", c(255, 0, 0)},
      {"darkblue", c(0, 0, 0xA0)},
      {"lightblue", c(0xAD, 0xD8, 0xE6)},
      {"grey", c(0x80, 0x80, 0x80)},
      {"orange", c(0xFF, 0xA5, 0x00)},
      {"magenta", c(255, 0, 255)},
      {"black", c(0, 0, 0)},
      // Failures: transparent black.
      {"", clear},
      {"#", clear},
      {"#red", clear},
      {"gray", clear},
      {"#12345", clear},  // five digits is no form
      {"#FFFFFFFFF", clear},
      {"#GG0000", clear},
      {"FF#000", clear},
      {"##FFF", clear},
      {" #FFF", clear},
      {"#FFF ", clear},
  };
  for (const auto& [s, want] : cases) {
    SCOPED_TRACE(s);
    EXPECT_EQ(rules::GetColor16(s), want);
  }
}

}  // namespace
