// One run of the game on one data folder: opens the save store, makes the engine, registers the
// boot and main scenes and starts from the boot scene. Backends (window, headless) drive it
// frame by frame; `restart` in the driver is a new App on the same folder and clock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/ads/ads_provider.h"
#include "platform/engine.h"
#include "platform/notify/notifier.h"

namespace qv {

class Com;
class HttpClient;
class PrefsStore;
class ShareService;
class WebViewHost;
class WindowSystem;
class AudioDevice;

struct AppOptions {
  bool headless = false;
  std::string dataDir;            // save store folder
  uint64_t seed = 0;              // 0: from the device clock
  std::string lang;               // "ja", "en" or empty (device language from the environment)
  double clock = -1;              // headless device clock start (Unix seconds); < 0: now
  std::string server;             // overrides the settings' server address
  std::string script;             // driver script (headless)
  std::string settingsFile;       // build settings
  int width = 540, height = 960;  // window size
  bool keepName = false;          // headless: a fresh install keeps the name its name page offers
  bool realtime = false;          // driver frames paced to real time (--realtime)
  // --sound-file: headless, the sound output is recorded into this wave file on game time.
  std::string soundFile;
  std::string exportFile;     // --export: write the save to this file and end
  std::string importFile;     // --import: replace the save with this file and end
  bool yes = false;           // --yes: --import replaces without asking
  std::string remindersDir;   // --reminders: be the reminder process of that data folder
  int postReminder = -1;      // --post: with --reminders, show that one reminder
  std::string reminderToken;  // --token: with --reminders, the hand-over it belongs to
  // The game's own program, which the reminder process runs: set by the game's main only. A
  // program that embeds the game (a benchmark, a test) leaves it empty and hands nothing to the
  // desktop: its own program would run again in place of the reminder process.
  std::string gameExecutable;
  // The autoplayer's policy (--autoplay; app/autoplay_policy.h), empty: a person plays. Nothing
  // is handed to the desktop (reminders) for a simulated player.
  std::string autoplay;
  bool noAutoplay = false;  // --no-autoplay: headless free play waits for a person
  double days = 0;          // --days: simulated days of device time, as fast as frames go
  std::string csv;          // --csv: the autoplayer's record
};

class App {
 public:
  // `window`: the window system of the run's window (Backend::Window), null headless.
  App(const AppOptions& options, const Settings& settings, DeviceClock& clock, WindowSystem* window = nullptr);
  ~App();

  // False when the save store cannot be used as it is (full disk, read-only, permission): the
  // reason goes to stderr in both languages (and a message box in an interactive window) and
  // stays in StartFailure(). Nothing on disk is changed then.
  bool Boot();
  const Bilingual& StartFailure() const { return m_startFailure; }
  Engine& GetEngine() { return *m_engine; }
  bool Running() const { return m_engine != nullptr; }  // Boot succeeded
  PrefsStore* Prefs() { return m_prefs.get(); }
  Com* Controller() const;  // the main scene's controller once it exists
  // Problems found at start (damaged save files, settings), one sentence each.
  const std::vector<std::string>& Notices() const { return m_notices; }

 private:
  const AppOptions& m_options;
  const Settings& m_settings;
  DeviceClock& m_clock;
  WindowSystem* m_window;
  std::unique_ptr<PrefsStore> m_prefs;
  std::unique_ptr<AudioDevice> m_audio;  // outlives the engine: its sources release into it
  std::unique_ptr<AdsProvider> m_ads;
  std::unique_ptr<Notifier> m_notify;
  std::unique_ptr<Engine> m_engine;
  std::unique_ptr<HttpClient> m_http;     // the engine's `http` slot
  std::unique_ptr<WebViewHost> m_web;     // the engine's `web` slot
  std::unique_ptr<ShareService> m_share;  // the engine's `share` slot
  std::vector<std::string> m_notices;
  Bilingual m_startFailure;
};

// Where saves live when no --data-dir is given: $XDG_DATA_HOME/quorvane, else
// ~/.local/share/quorvane.
std::string DefaultDataDir();
// "Japanese" when LANGUAGE or LANG starts with "ja", else "English".
std::string SystemLanguageFromEnvironment();

}  // namespace qv
