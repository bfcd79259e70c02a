#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace qv {
namespace {

using namespace std::chrono_literals;
using Time = FramePacer::Time;

// A fake clock the pacer sleeps on: sleeping moves it to the deadline plus a wake-up delay.
struct FakeTime {
  Time now{};
  std::chrono::microseconds wakeLate{0};
  std::vector<Time> sleeps;
  FramePacer Pacer(double fps) {
    return FramePacer(
        fps, [this] { return now; },
        [this](Time t) {
          sleeps.push_back(t);
          now = t + wakeLate;
        });
  }
};

TEST(FramePacer, HoldsTheRateWhenSleepsWakeLateAndWorkVaries) {
  FakeTime ft;
  ft.wakeLate = 300us;
  FramePacer p = ft.Pacer(60);
  const Time start = ft.now;
  const std::chrono::microseconds work[] = {2000us, 9000us, 500us, 12000us};
  for (int f = 0; f < 600; ++f) {
    ft.now += work[f % 4];
    p.Wait();
  }
  // The schedule starts when the first frame ends (after its 2 ms of work); 600 frames at 60
  // a second end 10 s later, give or take the last wake-up.
  auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(ft.now - (start + work[0]));
  EXPECT_NEAR(static_cast<double>(elapsed.count()), 10e6, 400);
  EXPECT_EQ(ft.sleeps.size(), 600u);  // every frame slept: the loop never spins
}

TEST(FramePacer, AnOverrunRestartsTheScheduleInsteadOfCatchingUp) {
  FakeTime ft;
  FramePacer p = ft.Pacer(60);
  ft.now += 1ms;
  p.Wait();         // first frame: due one period later
  ft.now += 100ms;  // a stall of six frames
  p.Wait();
  EXPECT_EQ(ft.sleeps.size(), 1u);  // overdue: no sleep
  Time resumed = ft.now;
  ft.now += 1ms;
  p.Wait();
  // The next frames are spaced a whole period from the stall's end, not squeezed together.
  ASSERT_EQ(ft.sleeps.size(), 2u);
  EXPECT_EQ(ft.sleeps.back(), resumed + p.Period());
}

TEST(FramePacer, AVsyncThatBlocksAWholePeriodLeavesNothingToSleep) {
  FakeTime ft;
  FramePacer p = ft.Pacer(60);
  p.Wait();
  const size_t slept = ft.sleeps.size();
  const Time due = p.NextDeadline();
  for (int f = 0; f < 10; ++f) {
    ft.now += p.Period();  // the swap waited for the display
    p.Wait();
  }
  EXPECT_EQ(ft.sleeps.size(), slept);
  EXPECT_EQ(p.NextDeadline(), due + 10 * p.Period());  // still on the first frame's schedule
}

}  // namespace
}  // namespace qv
