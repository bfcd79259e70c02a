/*
 * Brings one run of the game up and takes it down again. Boot opens the save store first, since
 * nothing else is worth starting without it, then builds the engine, hands it the platform
 * services, registers the two scene builders and loads "Boot". The App owns the store and the
 * services while the engine holds plain pointers to them, so the engine has to be gone before they
 * are released. The two free functions at the end derive the data directory and the language from
 * environment variables.
 */
#include "app/app.h"

#include "app/backend.h"

#include <cstdio>
#include <cstdlib>

#include "app/platform_services.h"
#include "app/scene_binding.h"
#include "battle/com.h"
#include "battle/splash.h"
#include "content/boot_scene.h"
#include "content/game_scene.h"
#include "content/registry.h"
#include "core/save_notices.h"
#include "platform/audio/audio_device.h"
#include "platform/log.h"
#include "platform/net/http_client.h"
#include "platform/prefs/prefs_store.h"
#include "platform/services/user_dirs.h"
#include "platform/share/share_service.h"
#include "platform/web/web_view.h"

namespace qv {

App::App(const AppOptions& options, const Settings& settings, DeviceClock& clock, WindowSystem* window)
    : m_options(options), m_settings(settings), m_clock(clock), m_window(window) {}

App::~App() {
  // Scenes (and the controller) go before the store they write to, the transfers they started and
  // the sound they play.
  m_engine.reset();
  m_http.reset();
  m_web.reset();
  m_share.reset();
  m_audio.reset();
  m_prefs.reset();
}

// False comes either from a store that would not open, with m_startFailure set and no engine
// created, or from a failed load of the "Boot" scene.
bool App::Boot() {
  PrefsOpenFailure failure;
  m_prefs = PrefsStore::Open(m_options.dataDir, &failure);
  if (!m_prefs) {
    // Nothing was changed on disk; the player is told why in both languages and the game does
    // not start, rather than play a session that could not be saved.
    const Bilingual text = SaveOpenFailureNotice(failure);
    std::fprintf(stderr, "%s\n%s\n", text.en.c_str(), text.jp.c_str());
    std::fflush(stderr);
    if (!m_options.headless && m_options.script.empty())
      ShowErrorDialog(m_settings.Get("title_en", "Quorvane"), text.en + "\n\n" + text.jp);
    m_startFailure = text;
    return false;
  }
  for (auto& d : m_prefs->Damage()) m_notices.push_back(d);
  for (auto& p : m_settings.Problems()) m_notices.push_back("settings: " + p);

  // A seed option of 0 counts as not given; the clock reading times 1000 is used then, so 12.5
  // gives 12500.
  uint64_t seed = m_options.seed ? m_options.seed : static_cast<uint64_t>(m_clock.Now() * 1000.0);
  m_engine = std::make_unique<Engine>(m_clock, seed);
  Engine& e = *m_engine;
  e.prefs = m_prefs.get();
  PlatformServices services = MakePlatformServices(e, m_options, m_settings, m_window, &m_notices);
  m_audio = std::move(services.audio);
  m_ads = std::move(services.ads);
  m_notify = std::move(services.notify);
  m_http = std::move(services.http);
  m_web = std::move(services.web);
  m_share = std::move(services.share);
  e.audio = m_audio.get();
  e.ads = m_ads.get();
  e.notify = m_notify.get();
  e.http = m_http.get();
  e.web = m_web.get();
  e.share = m_share.get();
  e.facts.headless = m_options.headless;
  e.facts.dataDir = m_options.dataDir;
  e.facts.tempDir = m_options.dataDir + "/tmp";
  e.facts.documentsDir = UserDir("DOCUMENTS", "Documents");
  e.facts.device = ReadDeviceFacts();
  // Only exactly "ja" or "en" overrides the environment; any other value, empty included, falls
  // through to it.
  if (m_options.lang == "ja") e.facts.systemLanguage = "Japanese";
  else if (m_options.lang == "en") e.facts.systemLanguage = "English";
  else e.facts.systemLanguage = SystemLanguageFromEnvironment();

  // Static flags of the controller belong to the run, not to a scene: start them clean.
  Com::_isE = false;
  Com::_isInit_isIOS = false;
  Com::_isInit_systemLanguage = false;
  Com::_isInit_isEditor = false;

  RegisterGameContent(e.resources);
  // The builders run after this local is gone, so they capture the pointer by value; it points at
  // the App's own member.
  const Settings* settings = &m_settings;
  e.scenes.Register("Boot", [settings](Scene& s) {
    BuildBootScene(s);
    GameObject* host = GameObject::Create(s, "Splash");
    auto* splash = host->AddComponent<Splash>(settings);
    splash->_titleJp = s.Find("Canvas/TitleJp");
    splash->_titleEn = s.Find("Canvas/TitleEn");
    // The texts need a found object before GetComponent can be called on it, while the titles
    // above simply take a null.
    if (GameObject* o = s.Find("Canvas/MessageTxt")) splash->_messageTxt = o->GetComponent<Text>();
    if (GameObject* o = s.Find("Canvas/LoadingTxt")) splash->_loadingTxt = o->GetComponent<Text>();
    if (GameObject* o = s.Find("Canvas/PerTxt")) splash->_perTxt = o->GetComponent<Text>();
  });
  e.scenes.Register("Game", [settings](Scene& s) {
    BuildGameScene(s);
    GameObject* host = GameObject::Create(s, "Com");
    Com* com = host->AddComponent<Com>(*settings);
    BindGameScene(*com, s);
  });
  for (auto& n : m_notices) LogLine(n);
  // Filled before the load below, so the first scene already finds them.
  for (const PrefsDamage& d : m_prefs->Findings()) e.facts.startNotices.push_back(SaveDamageNotice(d));
  return e.scenes.Load("Boot");
}

Com* App::Controller() const { return Com::_this; }

// A variable set to an empty string counts as unset. With only HOME=/home/u the result is
// /home/u/.local/share/quorvane; the last fallback is relative to the working directory.
std::string DefaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/quorvane";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/quorvane";
  return "quorvane-data";
}

// The first non-empty variable decides alone, by its first two letters: "ja_JP.UTF-8" is Japanese,
// but LANGUAGE=en:ja gives English even when LANG starts with "ja".
std::string SystemLanguageFromEnvironment() {
  for (const char* var : {"LANGUAGE", "LC_ALL", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return std::string(v).rfind("ja", 0) == 0 ? "Japanese" : "English";
  }
  return "English";
}

}  // namespace qv
