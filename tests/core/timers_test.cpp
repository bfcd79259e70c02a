// Frame timers: per-frame and interval callbacks, delayed calls, blinking components.
#include <gtest/gtest.h>

#include "battle/com.h"
#include "core/timers.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

// The tests register callbacks through com, advance the game a fixed number of frames and check
// counters that the callbacks raise, or the enabled flag of a blinking component. The assertions
// take 60 frames as about one second.
class Timers : public InGame {};

TEST_F(Timers, PerFrameCallbackRunsEveryFrameUntilEnded) {
  int calls = 0;
  Ref<AddUpdate> u = com->SetUpdate([&calls] { ++calls; });
  Frames(10);
  EXPECT_EQ(calls, 10);
  com->EndInterval(u);
  com->EndInterval(u);        // twice: ignored
  com->EndInterval(nullptr);  // empty: ignored
  Frames(3);
  EXPECT_EQ(calls, 10);
}

TEST_F(Timers, IntervalWaitsMoreThanItsPeriodAndKeepsItsRate) {
  int calls = 0;
  com->SetInterval([&calls] { ++calls; }, 1);
  Frames(59);  // just under 1 s
  EXPECT_EQ(calls, 0);
  Frames(2);  // past 1 s
  EXPECT_EQ(calls, 1);
  // One call is already counted and ten periods follow, which makes 11; the lower bound of 10
  // leaves room for one late firing.
  Frames(60 * 10);
  EXPECT_GE(calls, 10);
  EXPECT_LE(calls, 11);
}

TEST_F(Timers, TimeoutNeverFiresInsideTheCallAndCanBeKilled) {
  int fired = 0, killed = 0;
  com->SetTimeout([&fired] { ++fired; }, 0);
  EXPECT_EQ(fired, 0);
  TweenRef t = com->SetTimeout([&killed] { ++killed; }, 0.5f);
  Frames(1);
  EXPECT_EQ(fired, 1);
  t.Kill();
  Frames(60);
  EXPECT_EQ(killed, 0);
}

TEST_F(Timers, TimeoutRunsInRealTimeWhateverTheTimeScale) {
  int fired = 0;
  // With scaled time frozen, the 0.5 s delay can only elapse in unscaled time; 31 frames take it
  // just past the half second.
  com->engine().time.timeScale = 0;
  com->SetTimeout([&fired] { ++fired; }, 0.5f);
  Frames(31);
  com->engine().time.timeScale = 1;
  EXPECT_EQ(fired, 1);
}

TEST_F(Timers, IntervalOnOffBlinksFromItsStartState) {
  GameObject* host = GameObject::Create(*com->gameObject()->GetScene(), "blink");
  auto* target = host->AddComponent<Image>();
  auto* blink = host->AddComponent<IntervalOnOff>();
  blink->_commponent = target;
  blink->_interval = 1;
  blink->_isStartOn = false;
  Frames(1);
  EXPECT_FALSE(target->Enabled());
  // These frames complete the first 1 s interval; the next 60 bring the switch back.
  Frames(61);
  EXPECT_TRUE(target->Enabled());
  Frames(60);
  EXPECT_FALSE(target->Enabled());
}

}  // namespace
}  // namespace qv::test
