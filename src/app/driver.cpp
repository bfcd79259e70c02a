#include "app/driver.h"

#include "app/args.h"
#include "app/driver_commands.h"
#include "app/film_strip.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "battle/chara.h"
#include "battle/com.h"
#include "battle/splash.h"
#include "platform/audio/audio_clip.h"
#include "platform/log.h"
#include "platform/net/http_client.h"
#include "platform/prefs/prefs_store.h"
#include "platform/read_file.h"
#include "platform/render/bounds.h"
#include "platform/render/camera.h"
#include "platform/render/canvas_fit.h"
#include "platform/ui/event_system.h"

namespace qv {

// Figures (driver_figures.cpp): the `has` command and the current enemy record's fields.
bool StageDataField(const StageData* sd, const std::string& field, std::string* value, std::string* why);

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// A point of the reference canvas given from its top-left corner, as scripts write them.
Vec2 FromTop(double x, double y) { return {static_cast<float>(x), kReferenceCanvas.y - static_cast<float>(y)}; }

// Words split at white space, as a stream reads them (without a stream: the autoplayer sends
// thousands of commands a simulated minute).
std::vector<std::string> Split(const std::string& s) {
  static constexpr const char* kSpace = " \t\n\v\f\r";
  std::vector<std::string> out;
  for (size_t at = s.find_first_not_of(kSpace); at != std::string::npos; at = s.find_first_not_of(kSpace, at)) {
    const size_t end = s.find_first_of(kSpace, at);
    out.push_back(s.substr(at, end - at));
    at = end;
  }
  return out;
}

// The rest of the line after the first n words (keeps inner spaces, for string values).
std::string Rest(const std::string& line, int n) {
  size_t i = 0;
  for (int k = 0; k < n; ++k) {
    i = line.find_first_not_of(" \t", i);
    if (i == std::string::npos) return {};
    i = line.find_first_of(" \t", i);
    if (i == std::string::npos) return {};
  }
  i = line.find_first_not_of(" \t", i);
  return i == std::string::npos ? std::string{} : line.substr(i);
}

std::string FloatText(float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}

bool ParseDouble(const std::string& s, double* v) {
  char* end = nullptr;
  *v = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && !s.empty() && std::isfinite(*v);
}

// Frame and repeat counts: whole, from 0 to kMaxCount (about 19 days of frames), so that the
// conversion to an integer is always defined.
constexpr double kMaxCount = 1e8;
bool ParseCount(const std::string& s, long* n) {
  double d;
  if (!ParseDouble(s, &d) || d < 0 || d > kMaxCount || d != std::floor(d)) return false;
  *n = static_cast<long>(d);
  return true;
}

// `repeat` and `expect` run commands inside commands; deeper than this is a mistake in the
// script, not a plan.
constexpr int kMaxNesting = 16;

// The value of a stored key in the kind it was stored as: a Get of another kind returns the
// default, so two different defaults tell the kinds apart.
std::string StoredValue(const PrefsStore& p, const std::string& key) {
  if (p.GetString(key, "\x01") != "\x01" || p.GetString(key, "\x02") != "\x02") return p.GetString(key);
  if (p.GetInt(key, 1) == p.GetInt(key, 2)) return std::to_string(p.GetInt(key, 0));
  float a = p.GetFloat(key, 1.5f), b = p.GetFloat(key, 2.5f);
  if (a == b) return FloatText(a);
  return p.GetBool(key, false) ? "true" : "false";
}

// The command sets of the subsystems, each in its own driver_<subsystem>.cpp.
const std::vector<DriverCommands> kDriverCommandSets = {
    DriverNetCommands, DriverFiguresCommands, DriverAdsCommands,      DriverNotifyCommands,
    DriverWebCommands, DriverSoundCommands,   DriverTransferCommands, DriverFilmCommands,
};

}  // namespace

void DriverPrint(DriverLine& l, const std::string& v) {
  *l.value = v;
  l.out << v << "\n";
}

Driver::Driver(const AppOptions& options, const Settings& settings, Backend& backend)
    : m_options(options),
      m_settings(settings),
      m_backend(backend),
      m_clock(options.clock >= 0 ? options.clock : SystemClock().Now()) {}

Driver::~Driver() = default;

bool Driver::Boot() {
  m_app = std::make_unique<App>(m_options, m_settings, m_clock, m_backend.Window());
  return m_app->Boot();
}

bool Driver::Restart(std::string* why) {
  // The device's network state outlives the app.
  std::optional<bool> net;
  double latency = 0;
  if (HttpClient* h = m_app->GetEngine().http) net = h->ReachableOverride(), latency = h->Latency();
  m_app.reset();
  m_pacing = false;
  if (!Boot()) {
    m_app.reset();
    return *why = "the app did not start again", false;
  }
  if (HttpClient* h = m_app->GetEngine().http) h->SetReachableOverride(net), h->SetLatency(latency);
  m_aimTime = -1;
  WaitOutBootHold();
  return true;
}

// In a window the boot scene stays on show for its first second, where a headless run hands
// over at once. A script's commands after a restart are timed from the game scene as headless
// ones are, so the frames of that hold pass here: up to the frame that switches scenes.
void Driver::WaitOutBootHold() {
  if (m_options.headless) return;
  SceneManager& scenes = m_app->GetEngine().scenes;
  // The boot scene asks for the game scene within its first frames; the hold itself lasts
  // Splash::kShownSeconds. Bounded, so that a boot scene that never asks cannot hang a script.
  const long limit = std::lround((Splash::kShownSeconds + 1) / kFrame);
  for (long i = 0; i < limit && m_app->Running() && (!scenes.IsLoading() || scenes.IsHeldBack()); ++i) Step();
}

void Driver::Step() {
  if (m_frameHook) m_frameHook();
  if (!m_app || !m_app->Running()) return;
  Engine& e = m_app->GetEngine();
  PaceForRequests(e);
  e.input.BeginFrame();
  m_backend.BeginFrame(e);
  if (m_tapPending) {
    e.input.TouchDown(0, {m_tapX, m_tapY});
    e.input.TouchUp(0, {m_tapX, m_tapY});
    m_tapPending = false;
  }
  if (m_film) m_film->BeforeFrame(e);
  e.Frame(kFrame);
  m_clock.Advance(kFrame);
  m_backend.EndFrame(e);
  if (m_options.realtime) DriverPaceFrame(kFrame);
}

// Game time here runs far faster than real time, and a real server answers in real time: while
// a request is on its way, frames are held back so that game time advances no faster than the
// wall clock from the moment the wait began. Without requests in transit frames run at once.
void Driver::PaceForRequests(Engine& e) {
  using Clock = std::chrono::steady_clock;
  if (m_requestTiming == RequestTiming::Settled) {
    m_pacing = false;
    if (!e.http || e.http->InTransit() == 0) return;
    const auto limit =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kSettleLimitSec));
    e.http->Poll();
    while (e.http->InTransit() > 0 && Clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::microseconds(50));
      e.http->Poll();
    }
    return;
  }
  if (!e.http || e.http->InTransit() == 0) {
    m_pacing = false;
    return;
  }
  if (!m_pacing) {
    m_pacing = true;
    m_paceRealStart = Clock::now().time_since_epoch().count();
    m_paceGameStart = e.time.unscaledTime;
    return;
  }
  auto due =
      Clock::time_point(Clock::duration(m_paceRealStart)) +
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(e.time.unscaledTime - m_paceGameStart));
  std::this_thread::sleep_until(due);
}

void Driver::QueueTapAtEnemy(double reaimAfter) {
  Com* c = m_app->Controller();
  const void* enemy = c ? c->_nowEnemy.get() : nullptr;
  const double now = m_app->GetEngine().time.unscaledTime;
  if (reaimAfter <= 0 || enemy != m_aimEnemy || m_aimTime < 0 || now - m_aimTime >= reaimAfter) {
    // Where a player taps: the middle of the enemy figure as drawn, or the middle of the battle
    // view without one.
    Vec2 at = CanvasFit::OfScreen().ToScreen(FromTop(kReferenceCanvas.x * 0.5, 560));
    Box3 box;
    Rect r;
    if (c && c->_nowEnemy && c->_camera3D && c->_nowEnemy->_m && RenderedBounds(*c->_nowEnemy->_m, &box) &&
        ScreenRect(*c->_camera3D, box, &r))
      at = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    m_aimX = at.x;
    m_aimY = at.y;
    m_aimEnemy = enemy;
    m_aimTime = now;
  }
  m_tapX = m_aimX;
  m_tapY = m_aimY;
  m_tapPending = true;
}

GameObject* Driver::Resolve(const std::string& path) const {
  Engine& e = m_app->GetEngine();
  Scene* s = e.scenes.Active();
  if (!s) return nullptr;
  if (!path.empty() && path[0] == '_')
    if (Com* c = m_app->Controller())
      if (GameObject* o = c->FieldObject(path)) return o;
  return s->Find(path);
}

bool Driver::PrintField(const std::string& name, std::string* value, std::string* why) {
  Com* c = m_app->Controller();
  if (!c) {
    *why = "the controller has not started";
    return false;
  }
  if (name.rfind("_stageData.", 0) == 0) return StageDataField(c->_stageData.get(), name.substr(11), value, why);
  if (name.rfind("_nowEnemy.", 0) == 0) {
    Chara* ch = c->_nowEnemy.get();
    if (!ch) {
      *why = "there is no enemy";
      return false;
    }
    std::string f = name.substr(10);
    if (f == "_hp") *value = std::to_string(ch->_hp);
    else if (f == "_hp_max") *value = std::to_string(ch->_hp_max);
    else if (f == "_isDead") *value = ch->_isDead ? "1" : "0";
    else if (f == "_lv") *value = std::to_string(ch->_lv);
    else if (f == "_stateName") *value = ch->_stateName;
    else {
      *why = "unknown enemy field " + f;
      return false;
    }
    return true;
  }
  auto& fields = c->Fields();
  auto it = fields.find(name);
  if (it == fields.end()) {
    *why = "unknown field " + name;
    return false;
  }
  using K = Com::FieldRef::Kind;
  void* p = it->second.p;
  switch (it->second.kind) {
    case K::Bool: *value = *static_cast<bool*>(p) ? "1" : "0"; break;
    case K::Int32: *value = std::to_string(*static_cast<int32_t*>(p)); break;
    case K::Int64: *value = std::to_string(*static_cast<int64_t*>(p)); break;
    case K::Float: *value = FloatText(*static_cast<float*>(p)); break;
    case K::String: *value = *static_cast<std::string*>(p); break;
    case K::Clip: {
      const AudioClip* clip = *static_cast<const AudioClip* const*>(p);
      *value = clip ? clip->name() : "null";
      break;
    }
    case K::Object:
    case K::TextRef:
    case K::TransformRef:
    case K::ComponentRef:
    case K::ObjectList: {
      GameObject* o = c->FieldObject(name);
      *value = o ? Com::GetPath(o) : "null";
      break;
    }
  }
  return true;
}

bool Driver::Exec(const std::string& line, std::ostream& out, std::string* value, std::string* why) {
  std::vector<std::string> w = Split(line);
  if (w.empty()) return true;
  const std::string& cmd = w[0];
  auto need = [&](size_t n) {
    if (w.size() < n + 1) {
      *why = cmd + " needs " + std::to_string(n) + " argument(s)";
      return false;
    }
    return true;
  };
  if (!m_app || !m_app->Running()) return *why = "the game is not running", false;
  // The game asked to start again (a save was replaced): the next command runs on the new app.
  if (m_app->GetEngine().restartRequested && !Restart(why)) return false;
  Engine& e = m_app->GetEngine();
  // Read afresh each time: a `restart` inside `repeat` replaces the engine.
  auto quit = [this] {
    return !m_app || !m_app->Running() || m_app->GetEngine().quitRequested || m_app->GetEngine().restartRequested;
  };
  value->clear();

  if (cmd == "wait") {
    double s;
    if (!need(1) || !ParseDouble(w[1], &s) || s < 0 || s * 60.0 > kMaxCount)
      return *why = why->empty() ? "bad seconds" : *why, false;
    long frames = std::lround(s * 60.0);
    for (long i = 0; i < frames && !quit(); ++i) Step();
    return true;
  }
  if (cmd == "frames") {
    long n;
    if (!need(1) || !ParseCount(w[1], &n)) return *why = why->empty() ? "bad count" : *why, false;
    for (long i = 0; i < n && !quit(); ++i) Step();
    return true;
  }
  if (cmd == "tap") {
    if (w.size() >= 3) {
      double x, y;
      if (!ParseDouble(w[1], &x) || !ParseDouble(w[2], &y)) return *why = "bad tap position", false;
      Vec2 at = CanvasFit::OfScreen().ToScreen(FromTop(x, y));
      m_tapX = at.x;
      m_tapY = at.y;
      m_tapPending = true;
    } else {
      QueueTapAtEnemy();
    }
    Step();
    return true;
  }
  if (cmd == "mouse") {
    // A real mouse click through the window system's event queue, at X Y of the reference
    // canvas (top-left origin); it reaches the game as a player's click would.
    double x, y;
    if (!need(2) || !ParseDouble(w[1], &x) || !ParseDouble(w[2], &y)) return *why = "mouse X Y", false;
    Vec2 p = CanvasFit::OfScreen().ToScreen(FromTop(x, y));
    // Window events count y down from the top.
    if (!m_backend.PushMouseClick(p.x, Camera::ScreenSize().y - p.y))
      return *why = "mouse needs a window backend", false;
    Step();
    return true;
  }
  if (cmd == "click") {
    if (!need(1)) return false;
    GameObject* o = Resolve(w[1]);
    if (!o) return *why = w[1] + " is missing", false;
    auto* b = o->GetComponent<Button>();
    if (!b) return *why = w[1] + " has no button", false;
    if (!o->ActiveInHierarchy()) return *why = w[1] + " is inactive", false;
    if (!EventSystem::IsPressable(*b)) return *why = w[1] + " is not interactable", false;
    b->Press();
    return true;
  }
  if (cmd == "key") {
    if (!need(1)) return false;
    PrefsStore* p = m_app->Prefs();
    *value = p->HasKey(w[1]) ? StoredValue(*p, w[1]) : "absent";
    out << (p->HasKey(w[1]) ? w[1] + "=" + *value : w[1] + " absent") << "\n";
    return true;
  }
  if (cmd == "set") {
    if (!need(3)) return false;
    PrefsStore* p = m_app->Prefs();
    const std::string& key = w[1];
    const std::string& kind = w[2];
    std::string v = Rest(line, 3);
    if (kind == "int") {
      int64_t n = 0;
      auto r = std::from_chars(v.data(), v.data() + v.size(), n);
      if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return *why = "bad int " + v, false;
      p->SetInt(key, n);
    } else if (kind == "float") {
      double d;
      if (!ParseDouble(v, &d)) return *why = "bad float " + v, false;
      p->SetFloat(key, static_cast<float>(d));
    } else if (kind == "string") {
      p->SetString(key, v);
    } else if (kind == "bool") {
      if (v != "true" && v != "false" && v != "1" && v != "0") return *why = "bad bool " + v, false;
      p->SetBool(key, v == "true" || v == "1");
    } else {
      return *why = "unknown kind " + kind, false;
    }
    p->Flush();
    // A fixture write is seen by the running game as a fresh value, not a cached one.
    if (Com* c = m_app->Controller()) c->_LoadLocalLongMap.erase(key);
    return true;
  }
  if (cmd == "text") {
    if (!need(1)) return false;
    GameObject* o = Resolve(w[1]);
    if (!o) return *why = w[1] + " is missing", false;
    Text* t = o->GetComponent<Text>();
    if (!t) t = o->GetComponentInChildren<Text>(true);
    if (!t) return *why = w[1] + " has no text", false;
    *value = t->text;
    out << *value << "\n";
    return true;
  }
  if (cmd == "find") {
    // 1 when a label active on screen contains the text (floating texts have no fixed path).
    std::string needle = Rest(line, 1);
    if (needle.empty()) return *why = "find needs a text", false;
    *value = "0";
    if (Scene* s = e.scenes.Active())
      for (auto& root : s->Roots()) {
        std::vector<Text*> texts;
        root->GetComponentsInChildren<Text>(texts, false);
        for (Text* t : texts)
          if (t->Enabled() && t->text.find(needle) != std::string::npos) *value = "1";
      }
    out << *value << "\n";
    return true;
  }
  if (cmd == "active") {
    if (!need(1)) return false;
    GameObject* o = Resolve(w[1]);
    *value = o && o->ActiveInHierarchy() ? "1" : "0";
    out << *value << "\n";
    return true;
  }
  if (cmd == "field") {
    if (!need(1) || !PrintField(w[1], value, why)) return false;
    out << *value << "\n";
    return true;
  }
  if (cmd == "clock") {
    if (!need(1) || w[1].size() < 2) return *why = "clock +S or clock =T", false;
    double v;
    if (!ParseDouble(w[1].substr(1), &v)) return *why = "bad clock value", false;
    // The player sets the device clock: the time since boot does not move.
    if (w[1][0] == '+') m_clock.Shift(v);
    else if (w[1][0] == '=') m_clock.Set(v);
    else if (w[1][0] == '-') m_clock.Shift(-v);
    else return *why = "clock +S or clock =T", false;
    return true;
  }
  if (cmd == "sleep") {
    // The device sleeps: both clocks move on and no frame runs.
    double v;
    if (!need(1) || !ParseDouble(w[1], &v) || v < 0) return *why = "sleep S (seconds, 0 or more)", false;
    m_clock.Advance(v);
    return true;
  }
  if (cmd == "reboot") {
    // The device restarts, and the game with it.
    m_clock.Reboot();
    return Restart(why);
  }
  if (cmd == "suspend" || cmd == "resume") {
    e.NotifyPause(cmd == "suspend");
    return true;
  }
  if (cmd == "restart") return Restart(why);
  if (cmd == "repeat") {
    // repeat N CMD ARGS [until CMD2 ARGS2 = VALUE]: runs CMD up to N times, stopping as soon as
    // the condition (checked before each run) holds.
    long n;
    if (!need(2) || !ParseCount(w[1], &n)) return *why = why->empty() ? "repeat N CMD" : *why, false;
    if (m_depth >= kMaxNesting) return *why = "repeat nested too deeply", false;
    struct Nest {
      int& d;
      explicit Nest(int& depth) : d(++depth) {}
      ~Nest() { --d; }
    } nest(m_depth);
    std::string body = Rest(line, 2), cond;
    if (size_t u = body.find(" until "); u != std::string::npos) {
      cond = body.substr(u + 7);
      body = body.substr(0, u);
    }
    for (long i = 0; i < n && !quit(); ++i) {
      if (!cond.empty()) {
        std::ostringstream sink;
        std::string v, ignored;
        if (Exec("expect " + cond, sink, &v, &ignored)) return true;
      }
      std::ostringstream sink;
      std::string v;
      if (!Exec(body, sink, &v, why)) return false;
    }
    if (!cond.empty()) {
      std::ostringstream sink;
      std::string v, ignored;
      if (!Exec("expect " + cond, sink, &v, &ignored)) return *why = "repeat ended before " + cond, false;
    }
    return true;
  }
  if (cmd == "expect") {
    size_t eq = line.rfind(" = ");
    if (eq == std::string::npos) return *why = "expect CMD ARGS = VALUE", false;
    std::string inner = Rest(line.substr(0, eq), 1);
    if (inner.empty()) return *why = "expect needs a command before \" = \"", false;
    if (m_depth >= kMaxNesting) return *why = "expect nested too deeply", false;
    // "\n" in the expected value stands for a line break of a multi-line text.
    std::string want;
    for (size_t i = eq + 3; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
        want += '\n';
        ++i;
      } else {
        want += line[i];
      }
    }
    std::ostringstream sink;
    std::string got;
    ++m_depth;
    const bool ran = Exec(inner, sink, &got, why);
    --m_depth;
    if (!ran) return false;
    // Only a printing command has a value to compare; any other would pass unchecked.
    if (sink.str().empty()) return *why = "expect: " + inner + " prints nothing to compare", false;
    out << sink.str();
    if (got != want) return *why = "expected \"" + want + "\", got \"" + got + "\"", false;
    return true;
  }
  if (cmd == "screenshot") {
    if (!need(1)) return false;
    return m_backend.Screenshot(Rest(line, 1), why);
  }
  if (cmd == "quit") {
    e.quitRequested = true;
    return true;
  }
  DriverLine l{*this, *m_app, e, line, w, out, value, why};
  for (DriverCommands set : kDriverCommandSets) {
    DriverResult r = set(l);
    if (r != DriverResult::NotMine) return r == DriverResult::Ok;
  }
  *why = "unknown command " + cmd;
  return false;
}

int Driver::RunFile(const std::string& path, std::ostream& out, std::ostream& err) {
  std::string text, why;
  if (!ReadSmallFile(path, kMaxScriptBytes, &text, &why)) {
    err << why << "\n";
    return 1;
  }
  return RunText(text, path, out, err);
}

int Driver::RunText(const std::string& script, const std::string& name, std::ostream& out, std::ostream& err) {
  if (!m_app && !Boot()) {
    err << "the game did not start\n";
    return 1;
  }
  std::istringstream in(script);
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    // Whole-line comments only: values may hold '#' ("<color=#FF0>").
    if (first == std::string::npos || line[first] == '#') continue;
    std::string value, why;
    bool ok = false;
    try {
      ok = Exec(line, out, &value, &why);
    } catch (const std::exception& ex) {
      // A test tool must report, not abort: the line fails with what went wrong.
      why = std::string("the command failed: ") + ex.what();
    }
    if (!ok) {
      out.flush();
      err << name << ":" << lineNo << ": " << line << "\n  " << why << "\n";
      return 1;
    }
    if (!m_app || !m_app->Running() || m_app->GetEngine().quitRequested) break;
  }
  out.flush();
  return 0;
}

}  // namespace qv
