// The busiest battle moment, whole game, through SDL's offscreen driver (llvmpipe here) at
// 1080 x 1920 and 1440 x 2560 (or the sizes given as WxH arguments): 10 taps a second (about a
// third of them critical), a 20-coin burst every 2 s, up to ten damage texts, all six team
// members attacking, defeats thrown. Per frame it times the update (Engine::Frame), the draw
// submission (Renderer::Draw) and the GPU finish (glFinish), and the CPU time of all the
// process's threads over the whole frame (the GL driver rasterises on threads of its own),
// median and p99 over 600 frames; then the same run without the hit feel (flashes, hit sparks,
// the boss ring), and with the UI canvases and every particle effect switched off, and the
// ratios.
// Goals: at 1080 x 1920 median frame <= 4 ms and p99 <= 6 ms (a quiet machine); CPU per frame
// with the hit feel <= 1.3 x without it, same run; at 1440 x 2560 median <= 12 ms.
#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "app/app.h"
#include "battle/chara.h"
#include "battle/com.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "presentation/hit_feedback.h"

#include "window_game.h"

namespace {

using qv::bench::Pct;
using Clock = std::chrono::steady_clock;

struct Stats {
  std::vector<double> update, draw, finish, total, cpu;
};

// CPU time of every thread of this process so far, in ms.
double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto ms = [](timeval t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

enum class Scene { Full, NoHitFeel, Bare };
const char* Name(Scene k) { return k == Scene::Full ? "full" : k == Scene::NoHitFeel ? "no hit feel" : "bare"; }

void SetVisible(qv::Scene& s, Scene kind) {
  const bool uiAndEffects = kind != Scene::Bare;
  for (auto& root : s.Roots()) {
    if (root->Name() == "Canvas" || root->Name() == "CanvasBg") root->SetActive(uiAndEffects);
    if (kind != Scene::Full && root->Name().rfind("Effect/HitSpark", 0) == 0) root->SetActive(false);
    if (kind != Scene::Full && root->Name() == "Stage")
      if (qv::Transform* ring = root->transform().Find("BossRing")) ring->gameObject()->SetActive(false);
    if (kind != Scene::Full) {
      std::vector<qv::HitFlash*> flashes;
      root->GetComponentsInChildren<qv::HitFlash>(flashes, true);
      for (auto* f : flashes) f->SetEnabled(false);
    }
    std::vector<qv::ParticleSystem*> ps;
    root->GetComponentsInChildren<qv::ParticleSystem>(ps, true);
    for (auto* p : ps) p->gameObject()->SetActive(uiAndEffects);
  }
}

Stats Run(qv::SdlWindow& window, Scene kind, const char* dir) {
  // A save with the whole team and strong taps, at an ordinary stage.
  qv::bench::WindowGame g(window, dir, [](qv::PrefsStore& store) {
    store.SetInt("realBossStage", 1);
    store.SetInt("skillLv0", 30);
    store.SetInt("criticalRate", 30);
    for (int i = 0; i < 6; ++i) store.SetInt("charaLv" + std::to_string(i), 40);
    store.SetFloat("volSE", 0.5f);
  });
  qv::App& app = *g.app;
  qv::Engine& e = g.GetEngine();
  const float dt = 1.0f / 60;
  auto step = [&](bool measure, int frame, Stats* st) {
    g.BeginFrame();
    if (frame % 6 == 0) {  // 10 taps a second on the enemy
      qv::Vec2 s = qv::Camera::ScreenSize();
      e.input.TouchDown(0, {s.x * 0.5f, s.y * 0.55f});
      e.input.TouchUp(0, {s.x * 0.5f, s.y * 0.55f});
    }
    qv::Com* com = app.Controller();
    if (com && frame % 120 == 0) com->AnimeCoinZakuzaku2D(20, true, 0.8f);
    if (com && com->gameObject()) SetVisible(*com->gameObject()->GetScene(), kind);
    double c0 = ProcessCpuMs();
    auto t0 = Clock::now();
    g.Update(dt);
    auto t1 = Clock::now();
    g.Draw();
    auto t2 = Clock::now();
    glFinish();
    auto t3 = Clock::now();
    double c1 = ProcessCpuMs();
    if (measure) {
      auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
      st->update.push_back(ms(t0, t1));
      st->draw.push_back(ms(t1, t2));
      st->finish.push_back(ms(t2, t3));
      st->total.push_back(ms(t0, t3));
      st->cpu.push_back(c1 - c0);
    }
  };
  Stats st;
  for (int f = 0; f < 300; ++f) step(false, f, &st);  // boot, first enemy, team on stage
  for (int f = 0; f < 600; ++f) step(true, f, &st);
  if (qv::Com* com = app.Controller())
    std::printf("  (%s: stage %lld, coins %lld, enemies defeated %lld)\n", Name(kind),
                static_cast<long long>(com->LoadLocalInt("stageNo", 0)), static_cast<long long>(com->LoadCoin()),
                static_cast<long long>(com->LoadLocalInt("defeatedEnemy", 0)));
  return st;
}

void Print(const char* name, const Stats& s) {
  std::printf(
      "%-22s update %6.2f / %6.2f   draw %6.2f / %6.2f   finish %6.2f / %6.2f   frame %6.2f / %6.2f ms   cpu %6.2f / "
      "%6.2f ms\n",
      name, Pct(s.update, 0.5), Pct(s.update, 0.99), Pct(s.draw, 0.5), Pct(s.draw, 0.99), Pct(s.finish, 0.5),
      Pct(s.finish, 0.99), Pct(s.total, 0.5), Pct(s.total, 0.99), Pct(s.cpu, 0.5), Pct(s.cpu, 0.99));
}

void RunSize(int w, int h) {
  auto window = qv::bench::OpenOffscreenWindow("battle_frame", w, h);
  if (!window) return;
  std::printf("battle_frame: %d x %d, 600 frames each, median / p99\n", window->Width(), window->Height());
  // QV_BENCH_DIR: data folders of its own, so two builds can run side by side.
  const char* base = std::getenv("QV_BENCH_DIR");
  const std::string dir = base ? base : "/tmp/qv-bench-battle";
  // Alternated, so that a change in the machine's load falls on all three alike.
  Stats full, plain, bare;
  auto add = [](Stats& to, const Stats& from) {
    for (auto [a, b] : {std::pair{&to.update, &from.update},
                        {&to.draw, &from.draw},
                        {&to.finish, &from.finish},
                        {&to.total, &from.total},
                        {&to.cpu, &from.cpu}})
      a->insert(a->end(), b->begin(), b->end());
  };
  for (int round = 0; round < 2; ++round) {
    add(full, Run(*window, Scene::Full, (dir + "-a").c_str()));
    add(plain, Run(*window, Scene::NoHitFeel, (dir + "-c").c_str()));
    add(bare, Run(*window, Scene::Bare, (dir + "-b").c_str()));
  }
  Print("full battle", full);
  Print("without the hit feel", plain);
  Print("no UI, no effects", bare);
  const double median = Pct(full.total, 0.5), p99 = Pct(full.total, 0.99);
  auto ratio = [](const Stats& a, const Stats& b, const char* name) {
    std::printf("ratio full / %s: median %.2f, p99 %.2f, cpu %.2f\n", name,
                Pct(a.total, 0.5) / std::max(1e-9, Pct(b.total, 0.5)),
                Pct(a.total, 0.99) / std::max(1e-9, Pct(b.total, 0.99)),
                Pct(a.cpu, 0.5) / std::max(1e-9, Pct(b.cpu, 0.5)));
  };
  ratio(full, plain, "without the hit feel");
  ratio(full, bare, "bare");
  const double feelCpu = Pct(full.cpu, 0.5) / std::max(1e-9, Pct(plain.cpu, 0.5));
  if (w * h <= 1080 * 1920)
    std::printf(
        "goal median frame <= 4 ms: %s; p99 <= 6 ms: %s (judge on a quiet machine); cpu with the hit feel "
        "<= 1.3 x without: %s\n",
        median <= 4 ? "met" : "not met", p99 <= 6 ? "met" : "not met", feelCpu <= 1.3 ? "met" : "not met");
  else std::printf("goal median frame <= 12 ms: %s\n", median <= 12 ? "met" : "not met");
  std::printf("RESULT %dx%d median_ms %.3f p99_ms %.3f cpu_median_ms %.3f cpu_p99_ms %.3f\n", w, h, median, p99,
              Pct(full.cpu, 0.5), Pct(full.cpu, 0.99));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<int, int>> sizes;
  for (int i = 1; i < argc; ++i) {
    int w = 0, h = 0;
    if (std::sscanf(argv[i], "%dx%d", &w, &h) == 2 && w > 0 && h > 0) sizes.push_back({w, h});
  }
  if (sizes.empty()) sizes = {{1080, 1920}, {1440, 2560}};
  for (auto [w, h] : sizes) RunSize(w, h);
  return 0;
}
