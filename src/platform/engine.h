// Engine: the services one running game uses, and the frame that drives them.
//
// Owns frame time, the seeded random generator, scenes, tweens, resource templates, input and
// UI click routing, app lifecycle notifications and per-frame pollers (HTTP, service events).
// The device clock and the preferences store are owned by the app and handed in. A backend
// (SDL window or headless) fills input and calls Frame(); nothing here reads a real clock.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/resources/resources.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/services/device_facts.h"
#include "platform/time/clock.h"
#include "platform/time/random.h"
#include "platform/tween/tween.h"
#include "platform/ui/event_system.h"

namespace qv {

class PrefsStore;
class AdsProvider;
class Notifier;
class HttpClient;
class WebViewHost;
class ShareService;
class AudioDevice;

// A text in both languages; the game picks one when it shows it.
struct Bilingual {
  std::string en, jp;
  const std::string& In(bool english) const { return english ? en : jp; }
};

// Facts about the device and build that the game asks for.
struct AppFacts {
  std::string systemLanguage = "English";  // as the engine names it: "Japanese", "English", ...
  std::string platform = "Linux";          // "Android", "IPhonePlayer", "Linux", ...
  std::string version = "0.1.0";
  std::string identifier = "app.quorvane";
  std::string dataDir;       // where the save store lives
  std::string tempDir;       // temporary files (screenshots)
  std::string documentsDir;  // the player's documents folder: exported saves go there
  bool isEditor = false;
  bool headless = false;
  DeviceFacts device;  // type, host name, model, operating system (read at start)
  // Problems found while starting (a damaged save set aside), to be shown to the player once.
  std::vector<Bilingual> startNotices;
};

class Engine {
 public:
  Engine(DeviceClock& clock, uint64_t seed);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  FrameTime time;
  DeviceClock& clock;
  Random random;
  SceneManager scenes;
  TweenManager tweens;
  Resources resources;
  Input input;
  EventSystem events;
  AppFacts facts;
  PrefsStore* prefs = nullptr;
  // Platform services a phone has and a desktop imitates, each an interface in its own folder
  // (platform/ads, notify, net, web, share, audio). Owned by the app and handed in like the
  // store; null means the service is missing and the game takes its documented fallback.
  AdsProvider* ads = nullptr;
  Notifier* notify = nullptr;
  HttpClient* http = nullptr;
  WebViewHost* web = nullptr;
  ShareService* share = nullptr;
  AudioDevice* audio = nullptr;

  // Pause notifications (true = going to the background). A listener lives as long as its
  // owner object; it is dropped once the owner is gone.
  void AddPauseListener(Object* owner, std::function<void(bool)> f);
  void NotifyPause(bool paused);
  // Called once per frame after tweens (HTTP completions, web view and ad events).
  void AddPoller(Object* owner, std::function<void()> f);

  // One frame of `unscaledDt` real seconds, in the order: scene switch, UI pointer routing,
  // components (frame timers included), tweens and delayed calls, HTTP transfers, pollers,
  // deferred destruction. Drawing is the backend's, after this returns.
  void Frame(float unscaledDt);

  // Work that waits until the frame has been drawn (a screenshot). Each function runs once,
  // when the backend has drawn the frame it was asked in, with a reader of that picture (RGBA
  // rows, top row first; the reader fails headless, where nothing is drawn).
  using FrameReader = std::function<bool(int* w, int* h, std::string* rgba)>;
  void AtEndOfFrame(std::function<void(const FrameReader&)> f) { m_endOfFrame.push_back(std::move(f)); }
  bool HasEndOfFrameWork() const { return !m_endOfFrame.empty(); }
  // Called by the backend after drawing (before showing) each frame.
  void EndOfFrame(const FrameReader& read);

  // Set by the game or the backend to end the run.
  bool quitRequested = false;
  // Set by the game to end this app and start a new one on the same data at once (its save was
  // replaced): everything of the run, its scenes, timers and services, starts afresh.
  bool restartRequested = false;

 private:
  struct Listener {
    Ref<Object> owner;
    std::function<void(bool)> f;
  };
  struct Poller {
    Ref<Object> owner;
    std::function<void()> f;
  };
  void RoutePointer();
  std::vector<Listener> m_pause;
  std::vector<Poller> m_pollers;
  std::vector<std::function<void(const FrameReader&)>> m_endOfFrame;
};

}  // namespace qv
