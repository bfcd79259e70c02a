// The CPU cost of a tap in battle, headless: the game booted on a returning player's save with
// the enemy on stage, then frames with one tap on the enemy interleaved with frames without,
// on this thread's CPU clock. The difference of the medians is what a tap adds to its frame:
// the pointer routing through the UI, the tap poll, the damage decision and scheduling the
// shot. The UI hit test of the tap point alone is timed as well.
// Goal: <= 20 us from the input event to the damage decision.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/app.h"
#include "battle/chara.h"
#include "battle/com.h"
#include "platform/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/camera.h"
#include "platform/render/canvas_fit.h"
#include "platform/ui/event_system.h"

namespace {

double ThreadUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main() {
  const char* dir = "/tmp/qv-bench-tap";
  std::filesystem::remove_all(dir);
  {
    auto store = qv::PrefsStore::Open(dir);
    store->SetInt("bootCount", 3);
    store->SetInt("stageNo", 5);
    store->SetString("lang", "jp");
  }
  qv::AppOptions options;
  options.dataDir = dir;
  options.seed = 5;
  options.lang = "ja";
  qv::Settings settings = qv::Settings::FromText("title_en = bench\n");
  qv::VirtualClock clock(1767225600);
  qv::Camera::SetScreenSize(750, 1334);
  qv::App app(options, settings, clock);
  app.Boot();
  qv::Engine& e = app.GetEngine();
  const float dt = 1.0f / 60;
  auto frame = [&](bool tap, qv::Vec2 at) {
    e.input.BeginFrame();
    if (tap) {
      e.input.TouchDown(0, at);
      e.input.TouchUp(0, at);
    }
    double t0 = ThreadUs();
    e.Frame(dt);
    double t1 = ThreadUs();
    clock.Advance(dt);
    return t1 - t0;
  };
  for (int i = 0; i < 180; ++i) frame(false, {});  // boot, the first enemy on stage
  qv::Com* com = app.Controller();
  if (!com || !com->_nowEnemy || !com->_camera3D) {
    std::printf("tap_cpu: no enemy on stage\n");
    return 0;
  }
  qv::Vec3 p = com->_camera3D->WorldToScreenPoint(com->_nowEnemy->transform().Position() + qv::Vec3{0, 0.9f, 0});
  const qv::Vec2 at{p.x, p.y};
  // Frames in groups of four, a tap in one of them: the taps' effects (shots, damage texts)
  // play out over the following frames in both series alike.
  std::vector<double> with, without;
  for (int i = 0; i < 2000; ++i) {
    with.push_back(frame(true, at));
    for (int k = 0; k < 3; ++k) without.push_back(frame(false, {}));
  }
  std::vector<double> hit;
  qv::Scene* scene = e.scenes.Active();
  qv::Vec2 canvasAt = qv::CanvasFit::OfScreen().ToCanvas(at);
  for (int i = 0; i < 2000; ++i) {
    double t0 = ThreadUs();
    volatile qv::GameObject* o = qv::EventSystem::HitTest(*scene, canvasAt);
    (void)o;
    hit.push_back(ThreadUs() - t0);
  }
  double tap = Median(with) - Median(without);
  std::printf(
      "tap_cpu: frame with a tap %.1f us, without %.1f us: a tap adds %.1f us (goal <= 20 us: %s); one UI hit "
      "test %.1f us; taps counted %lld\n",
      Median(with), Median(without), tap, tap <= 20 ? "met" : "not met", Median(hit),
      static_cast<long long>(com->_nowTapCount));
  std::printf("RESULT tap_us %.2f hit_test_us %.2f frame_us %.2f\n", tap, Median(hit), Median(without));
  return 0;
}
