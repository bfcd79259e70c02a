/*
 * Turns the command line into an AppOptions, one argument at a time from left to right, and stops
 * at the first argument it refuses. Helpers check the text of numbers, clock times, window sizes
 * and save folders, while ParseArgs maps each name to its field. Rules about options that need or
 * exclude one another run after the loop, so the order on the command line does not matter to
 * them. Fields set before a refusal stay set, so a caller must not use the options unless the
 * result is Run.
 */
#include "app/args.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string>
#include <utility>

#include <string_view>
#include "app/autoplay_policy.h"

namespace qv {
namespace {

// The device clock may be set anywhere from the epoch to the end of year 9999 (seconds).
constexpr double kLatestClock = 253402300799.0;
// Limit for each side on its own, so 8192x8192 is accepted and 8193x1 is not.
constexpr int kMaxWindowSide = 8192;
constexpr double kMaxDays = 366;

// A save folder's path must leave room for the store's own file names under the system's path
// limit (4096 bytes with its end), and no folder name may pass the file system's 255 bytes.
constexpr size_t kMaxDataDirBytes = 4096 - 64;
// Applies to each part between slashes, not to the path as a whole.
constexpr size_t kMaxNameBytes = 255;

// Folders of the system itself, or of its pseudo file systems: never a place for a save.
constexpr std::string_view kSystemFolders[] = {"/",      "/bin",  "/boot", "/dev",  "/etc", "/lib",
                                               "/lib64", "/proc", "/run",  "/sbin", "/sys", "/usr"};

// Why `dir` cannot hold a save, or empty when it may.
std::string DataDirProblem(const std::string& dir) {
  // Checked first, because an empty path would otherwise be made absolute and judged as the
  // current folder.
  if (dir.empty()) return "the save folder must not be empty";
  if (dir.size() > kMaxDataDirBytes) return "the path is longer than " + std::to_string(kMaxDataDirBytes) + " bytes";
  // Walks the parts between slashes. With "a/b" the parts are bytes 0 to 1 and 2 to 3, then start
  // becomes 4 and the loop ends. A trailing or doubled slash gives an empty part, which passes.
  for (size_t start = 0; start <= dir.size();) {
    size_t end = dir.find('/', start);
    if (end == std::string::npos) end = dir.size();
    if (end - start > kMaxNameBytes) return "a folder name is longer than " + std::to_string(kMaxNameBytes) + " bytes";
    start = end + 1;
  }
  std::error_code ec;
  // Made absolute and normalized as text, so "/home/../etc/" compares as "/etc/" and a relative
  // path is judged by where it leads. Symbolic links are not resolved by this. If the current
  // folder cannot be read, the path is compared as it was given.
  const std::filesystem::path abs = std::filesystem::absolute(dir, ec).lexically_normal();
  std::string a = ec ? dir : abs.string();
  while (a.size() > 1 && a.back() == '/') a.pop_back();
  // Ordinary system folders are refused by exact match only, so "/usr/local/x" passes; the pseudo
  // file systems are refused with all below them. The added slash keeps "/process" from matching
  // "/proc".
  for (std::string_view sys : kSystemFolders) {
    const bool pseudo = sys == "/proc" || sys == "/sys" || sys == "/dev";
    if (a == sys || (pseudo && a.starts_with(std::string(sys) + "/")))
      return "\"" + std::string(sys) + "\" is a folder of the system, not one for a save";
  }
  return {};
}

// An empty text is not a number: this is what refuses "12." and ".5" in ParseClock and "x960" in
// ParseSize.
bool AllDigits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

// Whole decimal digits only: no sign, no base prefix, no trailing text.
template <class T>
bool ParseUnsigned(std::string_view s, T* v) {
  if (!AllDigits(s)) return false;
  // from_chars reports a value too large for T as an error and leaves *v as it was, so
  // 18446744073709551616 is refused for a 64-bit seed instead of wrapping round.
  auto r = std::from_chars(s.data(), s.data() + s.size(), *v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// "D" or "D.D" in decimal digits, within the clock's range.
bool ParseClock(std::string_view s, double* v) {
  const size_t dot = s.find('.');
  // The digits check keeps out what from_chars would accept for a double: a minus sign, an
  // exponent, "inf" and "nan". In "1.2.3" the part after the first dot is "2.3", which is refused
  // too.
  if (!AllDigits(s.substr(0, dot)) || (dot != std::string_view::npos && !AllDigits(s.substr(dot + 1)))) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), *v);
  // *v is already written when the range check fails, so callers must go by the result and not by
  // the value.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && *v <= kLatestClock;
}

bool ParseSize(std::string_view s, int* w, int* h) {
  // Splits at the first "x": "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" for the
  // height and is refused.
  const size_t x = s.find('x');
  if (x == std::string_view::npos) return false;
  return ParseUnsigned(s.substr(0, x), w) && ParseUnsigned(s.substr(x + 1), h) && *w >= 1 && *h >= 1 &&
         *w <= kMaxWindowSide && *h <= kMaxWindowSide;
}

}  // namespace

ArgsResult ParseArgs(int argc, char** argv, AppOptions* o, std::string* why) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Acts as soon as it is reached: a wrong argument before it is still refused, and those after
    // it are not looked at.
    if (a == "--help" || a == "-h") return ArgsResult::Help;
    // The switches without a value.
    static constexpr std::pair<std::string_view, bool AppOptions::*> kSwitches[] = {
        {"--headless", &AppOptions::headless},
        {"--realtime", &AppOptions::realtime},
        {"--yes", &AppOptions::yes},
        {"--no-autoplay", &AppOptions::noAutoplay}};
    if (auto sw =
            std::find_if(std::begin(kSwitches), std::end(kSwitches), [&a](const auto& s) { return a == s.first; });
        sw != std::end(kSwitches)) {
      // The table holds pointers to members, so a new switch needs only a field and a row here.
      o->*sw->second = true;
      continue;
    }
    // Two names for one field, so the last one given wins.
    if (a == "--keep-name" || a == "--name-page") {
      o->keepName = a == "--keep-name";
      continue;
    }
    static const char* const kWithValue[] = {"--data-dir", "--seed",      "--lang",   "--clock",     "--server",
                                             "--settings", "--script",    "--size",   "--autoplay",  "--days",
                                             "--csv",      "--export",    "--import", "--reminders", "--post",
                                             "--token",    "--sound-file"};
    // Settled before the value is asked for, so a mistyped last argument is reported as unknown
    // and not as lacking a value. A name added here also needs a branch below, or its value is
    // dropped silently.
    bool known = false;
    for (const char* k : kWithValue) known = known || a == k;
    if (!known) {
      *why = "unknown argument \"" + a + "\" (see --help)";
      return ArgsResult::Refused;
    }
    if (i + 1 >= argc) {
      *why = a + " needs a value";
      return ArgsResult::Refused;
    }
    // The next argument is taken as the value even when it begins with dashes: "--csv --yes" names
    // a file "--yes" and does not set the switch.
    const std::string v = argv[++i];
    auto refuse = [&](const std::string& what) {
      *why = a + " \"" + v + "\": " + what;
      return ArgsResult::Refused;
    };
    if (a == "--data-dir") {
      if (const std::string problem = DataDirProblem(v); !problem.empty()) {
        // A path too long to use is named by its start only.
        *why = a + " \"" + (v.size() > 80 ? v.substr(0, 80) + "…" : v) + "\": " + problem;
        return ArgsResult::Refused;
      }
      o->dataDir = v;
    } else if (a == "--seed") {
      if (!ParseUnsigned(v, &o->seed)) return refuse("not a whole number from 0 to 18446744073709551615");
    } else if (a == "--lang") {
      if (v != "ja" && v != "en") return refuse("the language is ja or en");
      o->lang = v;
    } else if (a == "--clock") {
      if (!ParseClock(v, &o->clock))
        return refuse("not a time in seconds from 0 to " + std::to_string(static_cast<int64_t>(kLatestClock)));
    } else if (a == "--server") {
      if (v.empty()) return refuse("the server address must not be empty");
      o->server = v;
    } else if (a == "--settings" || a == "--script") {
      if (v.empty()) return refuse("the file name must not be empty");
      (a == "--settings" ? o->settingsFile : o->script) = v;
    } else if (a == "--reminders") {
      if (v.empty()) return refuse("the save folder must not be empty");
      o->remindersDir = v;
    } else if (a == "--token") {
      o->reminderToken = v;
    } else if (a == "--post") {
      // The digits check keeps out a negative number, so -1 stays the mark for an option that was
      // not given.
      if (!ParseUnsigned(v, &o->postReminder) || o->postReminder > 1000) return refuse("not a reminder number");
    } else if (a == "--export" || a == "--import") {
      if (v.empty()) return refuse("the file name must not be empty");
      (a == "--export" ? o->exportFile : o->importFile) = v;
    } else if (a == "--autoplay") {
      if (!FindAutoplayPolicy(v)) return refuse("the policies are " + AutoplayPolicyNames());
      o->autoplay = v;
    } else if (a == "--days") {
      // Whole or decimal days, at most a year of simulated play.
      if (!ParseClock(v, &o->days) || o->days <= 0 || o->days > kMaxDays)
        return refuse("not a number of days above 0 and at most " + std::to_string(static_cast<int>(kMaxDays)));
    } else if (a == "--sound-file") {
      if (v.empty()) return refuse("the file name must not be empty");
      o->soundFile = v;
    } else if (a == "--csv") {
      if (v.empty()) return refuse("the file name must not be empty");
      o->csv = v;
    } else if (a == "--size") {
      if (!ParseSize(v, &o->width, &o->height))
        return refuse("not WIDTHxHEIGHT with each side from 1 to " + std::to_string(kMaxWindowSide));
    }
  }
  if (!o->exportFile.empty() && !o->importFile.empty()) {
    *why = "--export and --import cannot be given together";
    return ArgsResult::Refused;
  }
  if (!o->autoplay.empty() && o->noAutoplay) {
    *why = "--autoplay and --no-autoplay exclude each other";
    return ArgsResult::Refused;
  }
  // Needs both switches as they ended up, so it cannot be checked where --sound-file is read.
  if (!o->soundFile.empty() && (!o->headless || o->realtime)) {
    *why = "--sound-file records a headless run on game time: it needs --headless and no --realtime";
    return ArgsResult::Refused;
  }
  // Zero days is refused above, so a value over 0 means that --days was given.
  if ((o->days > 0 || !o->csv.empty()) && o->autoplay.empty()) {
    *why = "--days and --csv need --autoplay POLICY";
    return ArgsResult::Refused;
  }
  return ArgsResult::Run;
}

}  // namespace qv
