#include "app/play_loop.h"

#include <chrono>
#include <csignal>
#include <cstdio>

#include "app/frame_pacer.h"
#include "battle/com.h"
#include "content/dialog_templates.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/web/web_view.h"

namespace qv {

namespace {
volatile std::sig_atomic_t g_interrupted = 0;
void OnSignal(int) { g_interrupted = 1; }

void PrintStatus(App& app) {
  std::printf("%s\n", StatusLine(app).c_str());
  std::fflush(stdout);
}

// What only the player can answer now; "" when the game goes on by itself.
std::string WaitsFor(App& app) {
  Com* c = app.Controller();
  Engine& e = app.GetEngine();
  Scene* s = e.scenes.Active();
  if (!c || !s) return "";
  if (e.web && e.web->IsVisible()) return "a web page (close it to go on)";
  if (c->_isDead) return "the continue offer";
  for (auto r = s->Roots().rbegin(); r != s->Roots().rend(); ++r) {
    const GameObject& root = **r;
    if (!root.ActiveInHierarchy() || root.IsDestroying()) continue;
    if (root.Name() == "DialogLoginBonuse") return "the return reward offer";
    if (IsMessageDialog(root)) return "a notice (its OK button)";
    if (root.Name() == "Dialog2") return "a question (OK or cancel)";
  }
  return "";
}
}  // namespace

std::string StatusLine(App& app) {
  Com* c = app.Controller();
  PrefsStore* p = app.Prefs();
  std::string line = "stage " + std::to_string(p->GetInt("stageNo", 1)) + "  coins " +
                     std::to_string(p->GetInt("coin", 0)) + "  state " + (c ? c->_state : std::string("booting"));
  if (const std::string w = WaitsFor(app); !w.empty()) line += "  waits for the player: " + w;
  return line;
}

namespace {

// Plays until the app ends; true when it asked to start again.
bool RunApp(App& app, Backend& backend) {
  Engine& e = app.GetEngine();
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  auto nextStatus = last;
  // 60 frames a second in the window too: vsync may be missing (offscreen, a bare X server)
  // or faster than 60, and an unpaced loop burns every core the GL driver can get.
  FramePacer pacer(60);
  while (!e.quitRequested && !e.restartRequested && !g_interrupted) {
    auto start = Clock::now();
    float dt = std::chrono::duration<float>(start - last).count();
    last = start;
    // Long stalls (a debugger, a suspended laptop) count as one slow frame, not a time jump.
    if (dt > 0.25f) dt = 0.25f;
    e.input.BeginFrame();
    backend.BeginFrame(e);
    e.Frame(dt);
    backend.EndFrame(e);
    if (!backend.HasWindow() && start >= nextStatus) {
      PrintStatus(app);
      nextStatus = start + std::chrono::seconds(3);
    }
    pacer.Wait();
  }
  if (!backend.HasWindow()) PrintStatus(app);
  return e.restartRequested && !e.quitRequested && !g_interrupted;
}

}  // namespace

int RunPlay(const AppOptions& options, const Settings& settings, Backend& backend) {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  SystemClock clock;
  for (;;) {
    App app(options, settings, clock, backend.Window());
    if (!app.Boot()) return 1;
    if (!RunApp(app, backend)) return 0;
  }
}

}  // namespace qv
