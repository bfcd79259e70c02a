// The platform services of one run, made in one place from its options and settings: sound,
// house ads, local notifications, HTTP, the web view and sharing. A desktop run gets the
// desktop's own providers (OpenAL, D-Bus notifications, libcurl, the `quorvane-webview` helper
// over the game window, the pictures folder and the clipboard) where it can use them, the
// headless twins otherwise. It makes the services only; the App owns them and sets the
// engine's slots.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/ads/house_ads.h"

namespace qv {

class AudioDevice;
class Engine;
class HttpClient;
class Notifier;
class ShareService;
class WebViewHost;
class WindowSystem;
struct AppOptions;

struct PlatformServices {
  std::unique_ptr<AudioDevice> audio;
  std::unique_ptr<AdsProvider> ads;
  std::unique_ptr<Notifier> notify;
  std::unique_ptr<HttpClient> http;
  std::unique_ptr<WebViewHost> web;
  std::unique_ptr<ShareService> share;
};

// `window`: the window system of the run's window, null headless. Problems with the settings
// are added to `notices`, one sentence each.
PlatformServices MakePlatformServices(Engine& engine, const AppOptions& options, const Settings& settings,
                                      WindowSystem* window, std::vector<std::string>* notices);

// Whether the run's reminders go to the desktop's notifications: only for a person playing in a
// window of the game's own program (AppOptions::gameExecutable). Headless runs, simulated players
// (--autoplay) and programs that embed the game keep them in the game's own record.
bool RemindersReachDesktop(const AppOptions& options);

// ads.load_seconds (default 1), ads.fill = always | never, ads.fail_show = true | false,
// ads.video_seconds (default 15). A bad value is reported in `problems` and the default kept.
HouseAdsConfig HouseAdsConfigFrom(const Settings& settings, std::string* problems);

// Requests of a run's first second wait, in order, and go out together after it (see
// HttpClient::SetStartHold): the start's save upload needs no answer, and loading the transport
// for it (libcurl with its TLS stack, ~10 ms of CPU) would hold up the first enemy.
inline constexpr double kStartHoldSeconds = 1.0;

}  // namespace qv
