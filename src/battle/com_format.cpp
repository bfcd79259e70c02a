// The controller's formatting, clock, random-pick and platform-flag operations: thin members
// over core/format.h that supply the language flag, the device clock and the engine's random
// generator.
#include <cstdio>

#include "battle/com.h"
#include "core/numbers.h"
#include "platform/log.h"

namespace qv {

// Formats numbers and times, reads the clock, draws random values and answers platform questions
// for the controller. Many members simply forward to the rules functions, adding where needed what
// those cannot know, such as the language flag or the current time. The language, platform and
// editor queries read the engine's facts on first use and keep the answer in static fields, so a
// later change of those facts goes unnoticed.
std::string Com::AddComma(int64_t num, bool isCoin, bool isGem, bool isRemZero) {
  return rules::AddComma(num, isCoin, isGem, isRemZero, _isE);
}
std::string Com::AddComma_OkuMan(int64_t n, bool isRemZero) { return rules::AddComma_OkuMan(n, isRemZero); }
std::string Com::AddZeroSyousuu(float n, int keta) { return rules::AddZeroSyousuu(n, keta); }
int64_t Com::AddPer(int64_t num, int64_t per) { return rules::AddPer(num, per); }
int64_t Com::CastLong(float f) { return rules::CastLong(f); }
bool Com::IsInt(std::string_view s) { return rules::IsInt(s); }
std::string Com::GetSecToHMS(int32_t sec) { return rules::GetSecToHMS(sec); }
std::string Com::GetYMD(bool isY) const { return rules::GetYMD(GetUnixTime(), isY); }
int64_t Com::GetUnixTime() const { return static_cast<int64_t>(engine().clock.Now()); }
LocalDateTime Com::UnixTimeStampToDateTime(double t) const { return rules::UnixTimeStampToDateTime(t); }
float Com::Rad(float start, float goal) { return engine().random.Range(start, goal); }
// The cast cuts toward zero, so RadInt(0, 3) gives 0, 1 or 2, and 3 only if the draw hits the
// upper end exactly.
int32_t Com::RadInt(float start, float goal) { return static_cast<int32_t>(Rad(start, goal)); }
Color Com::RadColor(float max) { return {Rad(0, max), Rad(0, max), Rad(0, max), 1}; }
Color Com::GetColor16(std::string_view s) { return rules::GetColor16(s); }
bool Com::IsNullOrEmpty(std::string_view s) { return rules::IsNullOrEmpty(s); }
bool Com::ContainArray(const std::vector<std::string>& a, std::string_view name) {
  return rules::ContainArray(a, name);
}

std::string Com::Application_systemLanguage() {
  if (!_isInit_systemLanguage) {
    _Application_systemLanguage = engine().facts.systemLanguage;
    _isInit_systemLanguage = true;
  }
  return _Application_systemLanguage;
}

bool Com::IsJpDevice() { return Application_systemLanguage() == "Japanese"; }

bool Com::IsIOS() {
  // A separate flag is needed because false is a valid answer and cannot also mean "not determined
  // yet".
  if (!_isInit_isIOS) {
    _isIOS = engine().facts.platform == "IPhonePlayer";
    _isInit_isIOS = true;
  }
  return _isIOS;
}

bool Com::Application_isEditor() {
  if (!_isInit_isEditor) {
    _isEditor = engine().facts.isEditor;
    _isInit_isEditor = true;
  }
  return _isEditor;
}

std::string Com::GetAppVersion() const { return engine().facts.version; }

void Com::Log(std::string_view s) { LogLine(s); }

// First n characters of a new random 128-bit identifier written as 32 lower-case hex digits.
std::string Com::GetUID(int n) {
  char hex[33];
  uint64_t a = engine().random.NextU64(), b = engine().random.NextU64();
  // Each half is padded to 16 digits; without the padding, leading zeros would be lost and the
  // text could be shorter than 32. With the terminator it fills the 33 bytes exactly.
  std::snprintf(hex, sizeof hex, "%016llx%016llx", static_cast<unsigned long long>(a),
                static_cast<unsigned long long>(b));
  // Out-of-range lengths are clamped: 40 gives all 32 digits, -1 an empty string.
  return std::string(hex, static_cast<size_t>(std::clamp(n, 0, 32)));
}

}  // namespace qv
