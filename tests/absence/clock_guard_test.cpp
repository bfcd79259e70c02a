// The clock guard: the same stretch away never pays twice however the device clock is set, and a
// clock once set far ahead and corrected does not stop honest absences from paying.
#include "absence/clock_guard.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

TEST(AwaySeconds, TheGuardedStretchOrWhatBothClocksAgreeOn) {
  constexpr int64_t T = 1767225600;
  const ClockReading at{T, 5000, "boot-a"};
  struct Case {
    const char* name;
    int64_t stamp, nowTime;
    ClockReading start, end;
    int64_t want;
  } cases[] = {
      {"an hour away, clocks agree", T, T + 3600, at, {T + 3600, 8600, "boot-a"}, 3600},
      {"clock moved forward while away: paid by the device clock", T, T + 3600, at, {T + 3600, 5010, "boot-a"}, 3600},
      {"set back an hour, forward again: only the real ten seconds",
       T,
       T,
       {T - 3600, 5000, "boot-a"},
       {T, 5010, "boot-a"},
       10},
      {"set back, ten honest minutes, forward: only those",
       T,
       T + 600,
       {T - 3600, 5000, "boot-a"},
       {T + 600, 5600, "boot-a"},
       600},
      {"mark a year ahead, an honest hour", T + 31536000, T + 31536000, at, {T + 3600, 8600, "boot-a"}, 3600},
      {"clock set back while away",
       T + 31536000,
       T + 31536000,
       {T + 31536000, 5000, "boot-a"},
       {T + 3600, 8600, "boot-a"},
       0},
      {"another boot confirms nothing", T + 31536000, T + 31536000, at, {T + 3600, 8600, "boot-b"}, 0},
      {"no boot read confirms nothing", T + 31536000, T + 31536000, {T, 5000, ""}, {T + 3600, 8600, ""}, 0},
      {"before the stamp, nothing confirms more", T, T - 50, at, {T - 50, 4990, "boot-a"}, -50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AwaySeconds(c.stamp, c.nowTime, c.start, c.end), c.want);
  }
}

constexpr int64_t kYear = 31536000;

// The reward on offer after one absence written as driver lines; 0 when none was offered.
// An offer is taken as it is, so the cycle ends and the next suspend stamps again.
class ClockGuard : public InGame {
 protected:
  int64_t Away(const std::string& lines) {
    game->Run("suspend\n" + lines + "\nresume\nwait 0.5");
    com = Com::_this;
    const int64_t offered = com->_last_rewardCoin;
    if (offered > 0) game->Run("click DialogLoginBonuse/BtnCancel\nwait 0.5");
    return offered;
  }
  int64_t Pay(int64_t sec) { return com->GetResumeBonuseCoin(sec); }
};

TEST_F(ClockGuard, AYearAheadThenCorrectedStillPaysHonestAbsencesAndNoStretchTwice) {
  ASSERT_GT(Pay(3600), 0);
  // The clock set a year ahead while away: paid once, by the device clock (at most 25.5 h).
  EXPECT_EQ(Away("clock +" + std::to_string(kYear)), Pay(91800));
  // Set right again: an honest hour away pays an hour, though the mark stays a year ahead.
  game->Run("clock -" + std::to_string(kYear));
  EXPECT_EQ(Away("sleep 3600"), Pay(3600));
  // Set back an hour and forward again while away: that hour was paid; nothing new.
  game->Run("clock -3600");
  EXPECT_EQ(Away("clock +3600"), 0);
  EXPECT_EQ(Stored("isResumeBonuseEnd"), "1");
  // Back an hour, ten honest minutes, forward: only the ten minutes.
  game->Run("clock -3600");
  EXPECT_EQ(Away("sleep 600\nclock +3600"), Pay(600));
  // The clock set back while away pays nothing, and the next honest absence pays again.
  EXPECT_EQ(Away("sleep 1200\nclock -7200"), 0);
  EXPECT_EQ(Away("sleep 1800"), Pay(1800));
  // An offer left open by the end of the process counts from the offer (not from the suspend
  // before it) at the next start.
  game->Run("suspend\nsleep 720\nresume\nwait 0.5");
  ASSERT_EQ(com->_last_rewardCoin, Pay(720));
  const int64_t next = Away("sleep 720\nrestart\nwait 2");  // and the start's few seconds
  EXPECT_GE(next, Pay(720));
  EXPECT_LE(next, Pay(780));
}

TEST_F(ClockGuard, AcrossARebootOnlyTheGuardedClockCounts) {
  EXPECT_EQ(Away("clock +" + std::to_string(kYear)), Pay(91800));
  game->Run("clock -" + std::to_string(kYear));
  // Nothing read in the old boot confirms the stretch: the mark a year ahead holds.
  EXPECT_EQ(Away("sleep 3600\nreboot\nwait 2"), 0);
  // Within the new boot both clocks agree again.
  EXPECT_EQ(Away("sleep 3600"), Pay(3600));
}

}  // namespace
}  // namespace qv::test
