#include "app/platform_services.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/app.h"
#include "app/window_system.h"
#include "content/ranking_panel.h"
#include "content/sound/sound_bank.h"
#include "platform/audio/audio_device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/net/http_client.h"
#include "platform/notify/desktop_notifier.h"
#include "platform/notify/reminder_handoff.h"
#include "platform/render/canvas_fit.h"
#include "platform/share/desktop_share.h"
#include "platform/share/headless_share.h"
#include "platform/web/headless_web_view.h"
#include "platform/web/process_web_view.h"

namespace qv {

namespace {

bool Seconds(const std::string& s, double* out) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (s.empty() || !end || *end || !std::isfinite(v) || v < 0 || v > 3600) return false;
  *out = v;
  return true;
}

// The helper sits beside the game's executable.
std::string HelperPath() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ((ec ? std::filesystem::path(".") : exe.parent_path()) / "quorvane-webview").string();
}

// The battle area of the game window in root-window pixels.
bool GameWindowArea(const WindowSystem& window, WebViewArea* a) {
  WindowGeometry g;
  if (!window.Geometry(&g)) return false;
  const int dw = g.drawableW, dh = g.drawableH;
  CanvasFit fit = CanvasFit::Of({static_cast<float>(dw), static_cast<float>(dh)}, kReferenceCanvas);
  namespace L = ranking_layout;
  Rect r = fit.RectToScreen({L::kPageX, L::kPageY, L::kPageW, L::kPageH});  // drawable pixels, y up
  float sx = static_cast<float>(g.w) / dw, sy = static_cast<float>(g.h) / dh;
  a->x = g.x + static_cast<int>(std::lround(r.x * sx));
  a->y = g.y + static_cast<int>(std::lround((dh - (r.y + r.h)) * sy));
  a->w = static_cast<int>(std::lround(r.w * sx));
  a->h = static_cast<int>(std::lround(r.h * sy));
  a->scale = fit.scale * sx;
  a->shown = g.shown;
  a->parentWindow = g.x11Window;
  return true;
}

// Sound: the real device whenever one opens (headless too, so a run can be recorded), else the
// silent twin; it is opened at the first sound, so a start pays nothing for it. Only a real
// device needs the clips' samples: render them in the background from then on. A script run
// without --realtime plays its frames as fast as the machine allows: sound at that pace is
// neither heard nor recorded right, so such a run opens no device at all, unless it records
// into a file (--sound-file): that output is stepped by the game's frames.
std::unique_ptr<AudioDevice> MakeAudio(const AppOptions& options) {
  auto warmUp = [] { sound::SoundBank::Shared().WarmUp(); };
  if (!options.soundFile.empty()) {
    return OpenAudioDevice([path = options.soundFile](std::string* why) { return OpenOpenAlFileDevice(path, why); },
                           warmUp);
  }
  if (!options.script.empty() && !options.realtime) {
    LogLine("audio: a script run without --realtime plays no sound; sound runs silent");
    return MakeSilentAudioDevice();
  }
  return OpenAudioDevice(OpenOpenAlDevice, warmUp);
}

// A headless run (a test, a simulation), a simulated player and a program that embeds the game
// record their notifications and hand nothing to the desktop; a person's reminders outlive the
// game (see reminder_handoff.h).
}  // namespace

bool RemindersReachDesktop(const AppOptions& options) {
  return !options.headless && options.autoplay.empty() && !options.gameExecutable.empty();
}

namespace {

std::unique_ptr<Notifier> MakeNotifier(const AppOptions& options, const Settings& settings) {
  if (!RemindersReachDesktop(options)) return std::make_unique<RecordingNotifier>();
  const std::string appName = settings.Get("title_en", "Quorvane");
  auto n = std::make_unique<DesktopNotifier>(appName, "");
  ReminderHandoffConfig c;
  c.dataDir = options.dataDir;
  c.appName = appName;
  c.executable = options.gameExecutable;
  c.scheduler = ReminderSchedulerFrom(settings.Get("reminders", "auto"));
  n->SetHandoff(std::make_unique<ReminderHandoff>(std::move(c)));
  return n;
}

std::unique_ptr<HttpClient> MakeHttp(Engine& engine, const AppOptions& options) {
  auto http = MakeCurlHttpClient(engine.time);  // libcurl is loaded at the first request
  // A headless run is a test or a simulation: its device is online unless the driver says
  // otherwise, whatever this machine's routes are, so that runs agree between machines.
  if (options.headless) http->SetReachableOverride(true);
  http->SetStartHold(engine.time.unscaledTime + kStartHoldSeconds);
  return http;
}

std::unique_ptr<WebViewHost> MakeWebView(const AppOptions& options, WindowSystem* window) {
  if (window && window->VideoDriver() == "x11")
    return std::make_unique<ProcessWebView>(HelperPath(),
                                            [window](WebViewArea* a) { return GameWindowArea(*window, a); });
  // No display the helper could use (headless, or SDL's offscreen driver): the twin. With no
  // script, or in a window where nobody can reach a page, a fresh install keeps its name.
  auto twin = std::make_unique<HeadlessWebView>();
  twin->SetKeepName(options.keepName || options.script.empty() || !options.headless);
  return twin;
}

std::unique_ptr<ShareService> MakeShare(Engine& engine, WindowSystem* window) {
  if (!window) return std::make_unique<HeadlessShare>(engine);
  DesktopHooks hooks;
  hooks.setClipboard = [window](const std::string& t) { return window->SetClipboard(t); };
  hooks.getClipboard = [window] { return window->Clipboard(); };
  hooks.openUrl = [window](const std::string& url) { return window->OpenUrl(url); };
  return std::make_unique<DesktopShare>(engine, PicturesDir(), std::move(hooks));
}

}  // namespace

PlatformServices MakePlatformServices(Engine& engine, const AppOptions& options, const Settings& settings,
                                      WindowSystem* window, std::vector<std::string>* notices) {
  if (options.headless) window = nullptr;
  PlatformServices s;
  s.audio = MakeAudio(options);
  std::string adProblems;
  s.ads = std::make_unique<HouseAds>(HouseAdsConfigFrom(settings, &adProblems));
  if (!adProblems.empty()) notices->push_back("settings: " + adProblems);
  s.notify = MakeNotifier(options, settings);
  s.http = MakeHttp(engine, options);
  s.web = MakeWebView(options, window);
  s.share = MakeShare(engine, window);
  return s;
}

HouseAdsConfig HouseAdsConfigFrom(const Settings& settings, std::string* problems) {
  HouseAdsConfig c;
  auto bad = [&](const char* key, const std::string& v) {
    if (problems) *problems += std::string(problems->empty() ? "" : "; ") + key + " = " + v + " is not understood";
  };
  if (settings.Has("ads.load_seconds")) {
    std::string v = settings.Get("ads.load_seconds");
    if (!Seconds(v, &c.loadSeconds)) bad("ads.load_seconds", v);
  }
  if (settings.Has("ads.video_seconds")) {
    std::string v = settings.Get("ads.video_seconds");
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

}  // namespace qv
