// Cost of the tween pass in one engine frame: Engine::Frame with 1,000 running tweens on 1,000
// objects (a mix of local moves, rotations, scales and single-axis moves, looping forever)
// against the same frame over the same objects with no tweens, in the same run. Heap
// allocations per frame are counted by replacing the global operator new and reported as the
// counter "allocs"; the ratio of the two frame times is printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/tween/shortcuts.h"

#include "alloc_counter.h"

namespace {

constexpr int kObjects = 1000;
constexpr float kDt = 1.0f / 60;

struct World {
  qv::VirtualClock clock{0};
  qv::Engine engine{clock, 1};

  explicit World(bool withTweens) {
    engine.scenes.Register("Game", [](qv::Scene&) {});
    engine.scenes.Load("Game");
    qv::Scene& scene = *engine.scenes.Active();
    qv::Transform* root = &qv::GameObject::Create(scene, "root")->transform();
    for (int i = 0; i < kObjects; ++i) {
      qv::Transform* t = &qv::GameObject::Create(scene, "o" + std::to_string(i), root)->transform();
      t->SetLocalPosition({static_cast<float>(i % 40), static_cast<float>(i / 40), 0});
      if (!withTweens) continue;
      const float d = 0.5f + static_cast<float>(i % 7) * 0.25f;
      qv::TweenRef r;
      switch (i % 4) {
        case 0: r = qv::DOLocalMove(t, t->LocalPosition() + qv::Vec3{1, 2, 0}, d); break;
        case 1: r = qv::DOLocalRotate(t, {0, 540, 0}, d, qv::RotateMode::FastBeyond360); break;
        case 2: r = qv::DOScale(t, 1.5f, d); break;
        default: r = qv::DOLocalMoveY(t, -1, d).SetRelative(); break;
      }
      r.SetLoops(-1, i % 4 == 1 ? qv::LoopType::Restart : qv::LoopType::Yoyo);
    }
    engine.Frame(kDt);  // starts every tween; the measured frames are the steady state
  }
};

void Measure(benchmark::State& state, World& w) {
  const int64_t before = g_allocations;
  for (auto _ : state) w.engine.Frame(kDt);
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(g_allocations - before), benchmark::Counter::kAvgIterations);
  state.counters["tweens"] = static_cast<double>(w.engine.tweens.ActiveCount());
}

void BM_FrameNoTweens(benchmark::State& state) {
  World w(false);
  Measure(state, w);
}

void BM_FrameWith1000Tweens(benchmark::State& state) {
  World w(true);
  Measure(state, w);
}

BENCHMARK(BM_FrameNoTweens);
BENCHMARK(BM_FrameWith1000Tweens);

// Prints the usual table, then the ratio of the two frame times (real time).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions the mean (reported last) wins.
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "mean")
        m_ns[r.run_name.function_name] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto base = m_ns.find("BM_FrameNoTweens"), with = m_ns.find("BM_FrameWith1000Tweens");
    if (base != m_ns.end() && with != m_ns.end() && base->second > 0)
      std::printf("frame with 1000 tweens / frame without: %.2f\n", with->second / base->second);
  }

 private:
  std::map<std::string, double> m_ns;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
