#include "app/play_loop.h"

#include <chrono>
#include <csignal>
#include <cstdio>

#include "app/frame_pacer.h"
#include "battle/com.h"
#include "platform/prefs/prefs_store.h"

namespace qv {

namespace {
volatile std::sig_atomic_t g_interrupted = 0;
void OnSignal(int) { g_interrupted = 1; }

void PrintStatus(App& app) {
  Com* c = app.Controller();
  PrefsStore* p = app.Prefs();
  long long stage = p->GetInt("stageNo", 1), coins = p->GetInt("coin", 0);
  const char* state = c ? c->_state.c_str() : "booting";
  std::printf("stage %lld  coins %lld  state %s%s\n", stage, coins, state, c && c->_isDead ? " (continue offer)" : "");
  std::fflush(stdout);
}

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
