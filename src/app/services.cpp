/*
 * Turns the text of the ads settings into a house-ads configuration, and picks the notifier for a
 * headless or a desktop run.
 */
#include "app/services.h"

#include <cmath>
#include <cstdlib>

#include "platform/notify/desktop_notifier.h"

namespace qv {

namespace {
// Accepts a number from 0 to 3600 that uses up the whole string, so "5s" fails. On failure `out`
// is left alone, which keeps the caller's default.
bool Seconds(const std::string& s, double* out) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (s.empty() || !end || *end || !std::isfinite(v) || v < 0 || v > 3600) return false;
  *out = v;
  return true;
}
}  // namespace

HouseAdsConfig HouseAdsConfigFrom(const Settings& settings, std::string* problems) {
  HouseAdsConfig c;
  // Joins several problems with "; " and accepts a null `problems`.
  auto bad = [&](const char* key, const std::string& v) {
    if (problems) *problems += std::string(problems->empty() ? "" : "; ") + key + " = " + v + " is not understood";
  };
  if (settings.Has("ads.load_seconds")) {
    std::string v = settings.Get("ads.load_seconds");
    if (!Seconds(v, &c.loadSeconds)) bad("ads.load_seconds", v);
  }
  if (settings.Has("ads.video_seconds")) {
    std::string v = settings.Get("ads.video_seconds");
    // Zero passes Seconds and is already stored by then, so the default has to be put back by
    // hand. A load time of zero is allowed.
    if (!Seconds(v, &c.videoSeconds) || c.videoSeconds <= 0) {
      c.videoSeconds = 15;
      bad("ads.video_seconds", v);
    }
  }
  if (settings.Has("ads.fill")) {
    std::string v = settings.Get("ads.fill");
    if (v == "always") c.fill = AdFill::Fill;
    else if (v == "never") c.fill = AdFill::NoFill;
    else bad("ads.fill", v);
  }
  if (settings.Has("ads.fail_show")) {
    std::string v = settings.Get("ads.fail_show");
    if (v == "true" || v == "1") c.failShow = true;
    else if (v == "false" || v == "0") c.failShow = false;
    else bad("ads.fail_show", v);
  }
  return c;
}

std::unique_ptr<Notifier> MakeNotifier(bool headless, const std::string& appName) {
  if (headless) return std::make_unique<RecordingNotifier>();
  return std::make_unique<DesktopNotifier>(appName, "");
}

}  // namespace qv
