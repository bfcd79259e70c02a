// The tween core driven directly: timing, delays, loops, callbacks, kills and value tweens.
// Steps are powers of two so that the sums of deltas are exact.
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace qv {
namespace {

// Updates with the same delta on both clocks.
void Step(TweenManager& m, int frames, float dt) {
  for (int i = 0; i < frames; ++i) m.Update(dt, dt);
}

// A linear 0 -> 1 float tween that records its value.
struct Probe {
  float value = -1;
  int completes = 0;
  TweenRef Start(TweenManager& m, float duration) {
    return m.To([] { return 0.0f; }, [this](float v) { value = v; }, 1, duration)
        .SetEase(Ease::Linear)
        .OnComplete([this] { ++completes; });
  }
};

TEST(TweenDelayedCall, FiresOnceWhenItsDelayHasPassedNeverAtCreation) {
  struct Case {
    float delay, dt;
    int firesOnFrame;  // 1-based
  };
  const Case cases[] = {{0, 0.25f, 1},
                        {0, 0, 1},
                        {1, 0.25f, 4},
                        {0.3f, 0.25f, 2},
                        {2, 0.5f, 4},
                        {-1, 0.5f, 1},
                        {std::numeric_limits<float>::quiet_NaN(), 0.5f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    TweenManager m;
    int fired = 0;
    TweenRef r = m.DelayedCall(c.delay, [&] { ++fired; });
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(r.IsActive());
    for (int f = 1; f <= c.firesOnFrame + 3; ++f) {
      m.Update(c.dt, c.dt);
      EXPECT_EQ(fired, f >= c.firesOnFrame ? 1 : 0) << "frame " << f;
    }
    EXPECT_FALSE(r.IsActive());
    EXPECT_EQ(m.ActiveCount(), 0u);
  }
}

TEST(TweenDelayedCall, KillBeforeFiringPreventsTheCall) {
  TweenManager m;
  int fired = 0;
  TweenRef r = m.DelayedCall(0.5f, [&] { ++fired; });
  Step(m, 1, 0.25f);
  r.Kill();
  EXPECT_FALSE(r.IsActive());
  Step(m, 4, 0.25f);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(m.ActiveCount(), 0u);
  r.Kill();  // killing twice, or a default handle, is harmless
  TweenRef().Kill(true);
}

TEST(TweenTimeScale, ScaledTweensFollowGameTimeAndIgnoringOnesRealTime) {
  TweenManager m;
  int real = 0, game = 0;
  m.DelayedCall(1, [&] { ++real; });  // ignores the time scale by default
  m.DelayedCall(
      1, [&] { ++game; }, /*ignoreTimeScale=*/false);
  Probe p;
  p.Start(m, 1).SetUpdate(true);
  for (int i = 0; i < 4; ++i) m.Update(0, 0.25f);  // game time stands still
  EXPECT_EQ(real, 1);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(p.completes, 1);
  for (int i = 0; i < 4; ++i) m.Update(0.25f, 0);
  EXPECT_EQ(game, 1);
}

TEST(TweenTimeScale, OwnScaleSpeedsUpTheDelayAndCanChangeWhileWaiting) {
  TweenManager m;
  int fired = 0;
  // A wait of 1 s at scale 2 lasts 0.5 s.
  TweenRef a = m.DelayedCall(
                    1, [&] { ++fired; }, false)
                   .SetTimeScale(2);
  Step(m, 3, 0.125f);
  EXPECT_EQ(fired, 0);
  Step(m, 1, 0.125f);
  EXPECT_EQ(fired, 1);
  // 0.25 s at scale 1 leaves 0.75 s of its clock; at scale 4 that is 0.1875 s more.
  TweenRef b = m.DelayedCall(
      1, [&] { ++fired; }, false);
  Step(m, 2, 0.125f);
  b.SetTimeScale(4);
  EXPECT_EQ(b.TimeScale(), 4);
  Step(m, 1, 0.125f);
  EXPECT_EQ(fired, 1);
  Step(m, 1, 0.0625f);
  EXPECT_EQ(fired, 2);
  // Scale 0 freezes it; a negative scale counts as 0.
  TweenRef c = m.DelayedCall(0.125f, [&] { ++fired; }).SetTimeScale(-3);
  Step(m, 10, 0.125f);
  EXPECT_EQ(fired, 2);
  EXPECT_TRUE(c.IsActive());
}

TEST(TweenTiming, StartValueIsReadWhenTheDelayEnds) {
  TweenManager m;
  float source = 10, value = 0;
  int starts = 0;
  m.To([&] { return source; }, [&](float v) { value = v; }, 20, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] {
    ++starts;
  });
  Step(m, 1, 0.25f);
  source = 16;  // changed during the delay
  Step(m, 1, 0.25f);
  EXPECT_EQ(starts, 1);
  EXPECT_FLOAT_EQ(value, 16);
  Step(m, 2, 0.25f);
  EXPECT_FLOAT_EQ(value, 18);
  Step(m, 2, 0.25f);
  EXPECT_FLOAT_EQ(value, 20);
  EXPECT_EQ(starts, 1);
}

TEST(TweenTiming, DelayLeftoverCountsTowardsTheTween) {
  TweenManager m;
  Probe p;
  p.Start(m, 1).SetDelay(0.375f);
  Step(m, 1, 0.5f);  // 0.125 s past the delay
  EXPECT_FLOAT_EQ(p.value, 0.125f);
}

TEST(TweenTiming, RelativeEndCountsFromTheStart) {
  TweenManager m;
  float value = 0;
  m.To([] { return 5.0f; }, [&](float v) { value = v; }, 3, 0.5f).SetRelative();
  Step(m, 2, 0.25f);
  EXPECT_FLOAT_EQ(value, 8);
}

TEST(TweenLoops, RestartAndYoyoSamples) {
  struct Case {
    LoopType type;
    int loops;
    float time;  // seconds played, 1 s per loop
    float value;
    bool complete;
  };
  const Case cases[] = {
      {LoopType::Restart, 3, 0.25f, 0.25f, false},
      {LoopType::Restart, 3, 1.25f, 0.25f, false},
      {LoopType::Restart, 3, 2.5f, 0.5f, false},
      {LoopType::Restart, 3, 3, 1, true},
      {LoopType::Restart, 3, 9, 1, true},
      {LoopType::Yoyo, 2, 0.75f, 0.75f, false},
      {LoopType::Yoyo, 2, 1.25f, 0.75f, false},
      {LoopType::Yoyo, 2, 2, 0, true},
      {LoopType::Yoyo, 3, 2.25f, 0.25f, false},
      {LoopType::Yoyo, 3, 3, 1, true},
      {LoopType::Yoyo, 0, 1, 1, true},  // 0 loops play once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " x" << c.loops << " @" << c.time);
    for (int frames : {1, 0}) {  // in one big step, and in steps of 0.125 s
      TweenManager m;
      Probe p;
      TweenRef r = p.Start(m, 1).SetLoops(c.loops, c.type);
      if (frames == 1) Step(m, 1, c.time);
      else Step(m, static_cast<int>(c.time * 8), 0.125f);
      EXPECT_FLOAT_EQ(p.value, c.value);
      EXPECT_EQ(p.completes, c.complete ? 1 : 0);
      EXPECT_EQ(r.IsActive(), !c.complete);
    }
  }
}

TEST(TweenLoops, EndlessLoopsNeverCompleteAndKeepTheirDirection) {
  for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
    TweenManager m;
    Probe p;
    TweenRef r = p.Start(m, 1).SetLoops(-1, type);
    Step(m, 81, 0.125f);  // 10.125 s: loop 10, an even one
    EXPECT_FLOAT_EQ(p.value, 0.125f);
    Step(m, 8, 0.125f);  // loop 11: backwards on a yoyo
    EXPECT_FLOAT_EQ(p.value, type == LoopType::Yoyo ? 0.875f : 0.125f);
    m.Update(1e7f, 1e7f);  // a huge step neither completes nor breaks it
    r.Complete();          // no end to go to
    Step(m, 1, 0.125f);
    EXPECT_EQ(p.completes, 0);
    EXPECT_TRUE(r.IsActive());
    EXPECT_GE(p.value, 0);
    EXPECT_LE(p.value, 1);
    r.Kill(/*complete=*/true);
    EXPECT_EQ(p.completes, 0);
    EXPECT_FALSE(r.IsActive());
  }
}

TEST(TweenCallbacks, OrderAndCounts) {
  TweenManager m;
  std::vector<char> log;
  m.DelayedCall(0, [] {});
  Probe p;
  p.Start(m, 0.5f)
      .SetDelay(0.25f)
      .OnStart([&] { log.push_back('S'); })
      .OnUpdate([&] { log.push_back('U'); })
      .OnComplete([&] { log.push_back('C'); });
  Step(m, 6, 0.125f);
  // Two frames of delay without callbacks; the start frame updates too; the last one completes.
  EXPECT_EQ(std::string(log.begin(), log.end()), "SUUUUUC");
}

TEST(TweenCompleteAndKill, CompleteJumpsToTheEndWithCallbacksOnce) {
  TweenManager m;
  Probe p;
  int starts = 0;
  TweenRef r = p.Start(m, 1).SetDelay(5).OnStart([&] { ++starts; });
  r.Complete();  // before it even started
  EXPECT_EQ(starts, 1);
  EXPECT_FLOAT_EQ(p.value, 1);
  EXPECT_EQ(p.completes, 1);
  EXPECT_FALSE(r.IsActive());
  r.Complete();
  Step(m, 10, 0.5f);
  EXPECT_EQ(p.completes, 1);

  Probe q;
  TweenRef s = q.Start(m, 1).SetLoops(2, LoopType::Yoyo);
  Step(m, 1, 0.25f);
  s.Kill(/*complete=*/true);  // a yoyo with an even count ends on its start
  EXPECT_FLOAT_EQ(q.value, 0);
  EXPECT_EQ(q.completes, 1);

  Probe k;
  TweenRef t = k.Start(m, 1);
  Step(m, 1, 0.25f);
  t.Kill();
  Step(m, 8, 0.25f);
  EXPECT_FLOAT_EQ(k.value, 0.25f);
  EXPECT_EQ(k.completes, 0);
}

TEST(TweenCompleteAndKill, PauseHoldsItAndPlayResumes) {
  TweenManager m;
  Probe p;
  TweenRef r = p.Start(m, 1);
  Step(m, 1, 0.25f);
  r.Pause();
  EXPECT_TRUE(r.IsActive());
  EXPECT_FALSE(r.IsPlaying());
  Step(m, 8, 0.25f);
  EXPECT_FLOAT_EQ(p.value, 0.25f);
  r.Play();
  EXPECT_TRUE(r.IsPlaying());
  Step(m, 3, 0.25f);
  EXPECT_EQ(p.completes, 1);
  EXPECT_FALSE(r.IsPlaying());
}

TEST(TweenCallbacks, TweensMadeInACallbackStartOnTheNextUpdate) {
  TweenManager m;
  int inner = 0;
  m.DelayedCall(0, [&] { m.DelayedCall(0, [&] { ++inner; }); });
  m.Update(0.25f, 0.25f);
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(m.ActiveCount(), 1u);
  m.Update(0.25f, 0.25f);
  EXPECT_EQ(inner, 1);
}

TEST(TweenCallbacks, CallbacksMayKillCompleteAndClearTweens) {
  TweenManager m;
  int fired = 0;
  // A (earlier) kills B, which would fire in the same update.
  TweenRef b;
  m.DelayedCall(0.25f, [&] { b.Kill(); });
  b = m.DelayedCall(0.25f, [&] { ++fired; });
  // C completes D from its update; D's completion runs once.
  Probe d;
  TweenRef dRef = d.Start(m, 10);
  Probe c;
  c.Start(m, 1).OnUpdate([&] { dRef.Complete(); });
  // E kills itself from its first update: no completion.
  Probe e;
  TweenRef eRef;
  eRef = e.Start(m, 0.25f).OnUpdate([&] { eRef.Kill(); });
  m.Update(0.25f, 0.25f);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(d.completes, 1);
  EXPECT_EQ(e.completes, 0);
  // Clearing everything from inside a callback is safe; nothing runs afterwards.
  m.DelayedCall(0, [&] { m.KillAll(); });
  Probe f;
  f.Start(m, 0.25f);
  m.Update(0.25f, 0.25f);
  EXPECT_EQ(m.ActiveCount(), 0u);
  Step(m, 8, 0.25f);
  EXPECT_EQ(c.completes, 0);
  EXPECT_EQ(f.completes, 0);
}

TEST(TweenCallbacks, UpdateCallbackMayReplaceItself) {
  TweenManager m;
  int first = 0, second = 0;
  TweenRef r = m.To([] { return 0.0f; }, [](float) {}, 1, 1);
  r.OnUpdate([&] {
    ++first;
    r.OnUpdate([&] { ++second; });
  });
  Step(m, 3, 0.125f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST(TweenValue, Int64ReachesLargeValuesExactlyAndRoundsHalfToEven) {
  struct Case {
    int64_t from, to;
    float progress;  // of a linear tween
    int64_t expected;
  };
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  const Case cases[] = {
      {0, 9'000'000'000'000'000'123, 1, 9'000'000'000'000'000'123},
      {0, 9'000'000'000'000'000'123, 0.5f, 4'500'000'000'000'000'062},  // .5 -> even
      {123'456'789'012'345'678, 123'456'789'012'345'679, 0.5f, 123'456'789'012'345'678},
      {kMin, kMax, 1, kMax},
      {kMax, kMin, 1, kMin},
      {0, 1, 0.5f, 0},
      {0, 3, 0.5f, 2},
      {-3, 0, 0.5f, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " @" << c.progress);
    TweenManager m;
    int64_t value = 0;
    m.ToInt64([&] { return c.from; }, [&](int64_t v) { value = v; }, c.to, 1).SetEase(Ease::Linear);
    Step(m, 1, c.progress);
    EXPECT_EQ(value, c.expected);
  }
}

TEST(TweenValue, Int64StepsStayInOrderAndOvershootSaturates) {
  TweenManager m;
  const int64_t goal = 987'654'321'987'654'321;
  std::vector<int64_t> seen, over;
  m.ToInt64([] { return int64_t{0}; }, [&](int64_t v) { seen.push_back(v); }, goal, 1);
  m.ToInt64([] { return int64_t{0}; }, [&](int64_t v) { over.push_back(v); }, std::numeric_limits<int64_t>::max(), 1)
      .SetEase(Ease::OutBack);
  Step(m, 64, 1.0f / 64);
  ASSERT_EQ(seen.size(), 64u);  // every update hands its value over
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]);
  EXPECT_EQ(seen.back(), goal);
  // OutBack passes the end around 70 %: held at the largest value, never wrapped negative.
  for (int64_t v : over) EXPECT_GE(v, 0);
  EXPECT_EQ(over[44], std::numeric_limits<int64_t>::max());

  // Relative past the end of the range saturates instead of wrapping.
  int64_t rel = 0;
  m.ToInt64([] { return std::numeric_limits<int64_t>::max() - 5; }, [&](int64_t v) { rel = v; }, 100, 0.5f)
      .SetRelative();
  Step(m, 1, 0.5f);
  EXPECT_EQ(rel, std::numeric_limits<int64_t>::max());
}

TEST(TweenCompleteAndKill, ActiveCountTracksLiveTweens) {
  TweenManager m;
  TweenRef a = m.DelayedCall(1, [] {});
  m.DelayedCall(0.5f, [] {});
  EXPECT_EQ(m.ActiveCount(), 2u);
  a.Kill();
  EXPECT_EQ(m.ActiveCount(), 1u);
  Step(m, 1, 0.5f);
  EXPECT_EQ(m.ActiveCount(), 0u);
}

}  // namespace
}  // namespace qv
