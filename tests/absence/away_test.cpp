// Time away inside the running game: the return-reward formula, a reminder that comes due
// while playing, and the play-day count across midnight.
#include <ctime>

#include "absence/offline_math.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

TEST(ResumeBonusCoin, SixMinutesMakeOneEnemyUpTo255) {
  struct Case {
    int64_t sec, stageCoin, want;
  } cases[] = {
      {119, 13, 4},  // below the offer threshold the formula still counts
      {120, 13, 4},  // a third of an enemy, truncated
      {120, 1, 0},   // rounds below 1: nothing
      {360, 13, 13},
      {3600, 13, 130},
      {91800, 13, 3315},    // the cap is reached at 25.5 h
      {2592000, 13, 3315},  // 30 days: still 255 enemies
      {2592000, 37045, 9446475},
      {-500, 13, 0},                        // a clock set back counts as nothing
      {2592000, INT64_MAX / 2, INT64_MAX},  // saturates instead of wrapping
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sec);
    EXPECT_EQ(ResumeBonusCoin(c.sec, c.stageCoin), c.want);
  }
}

class Away : public InGame {};

TEST_F(Away, AReminderDueWhilePlayingShowsItselfOnceAfterTheResumeCheck) {
  com->SetLastReturnRewardCheckTime();
  com->addNotification(5, "Quorvane", "early");
  game->Run("clock +6");
  Frames(1);
  EXPECT_EQ(Roots("Dialog"), 0) << "within 3 s of the resume check: ignored";
  Wait(3.2);
  com->addNotification(5, "Quorvane", "13 coins earned!");
  game->Run("clock +6");
  Frames(1);
  ASSERT_EQ(Roots("Dialog"), 1);
  EXPECT_TRUE(OnScreen("\n .Title: Quorvane\n .Body: 13 coins earned!\n .Channel: app.quorvane"));
  EXPECT_TRUE(com->engine().notify->Pending().empty());
}

TEST_F(Away, SwitchedOffNothingIsScheduled) {
  game->Run("set noticeOff int 1");
  com->setAllNotifications();
  EXPECT_TRUE(com->engine().notify->Pending().empty());
  game->Run("set noticeOff int 0");
  com->setAllNotifications();
  EXPECT_EQ(com->engine().notify->Pending().size(), 19u);
  com->RemoveAllNotifications();
  EXPECT_TRUE(com->engine().notify->Pending().empty());
}

TEST_F(Away, PlayingAcrossMidnightCountsTheNewDayWithinAMinute) {
  // Half a minute before the next local midnight.
  std::time_t now = static_cast<std::time_t>(com->GetUnixTime());
  std::tm local{};
  localtime_r(&now, &local);
  local.tm_mday += 1;
  local.tm_hour = local.tm_min = local.tm_sec = 0;
  local.tm_isdst = -1;
  const int64_t midnight = static_cast<int64_t>(std::mktime(&local));
  game->Run("clock =" + std::to_string(midnight - 30));
  const std::string before = Stored("playDayCount");
  Wait(29);
  EXPECT_EQ(Stored("playDayCount"), before) << "still the old day";
  Wait(62);  // midnight, then at most a minute until the next check
  EXPECT_EQ(std::stoll(Stored("playDayCount")), std::stoll(before) + 1);
  EXPECT_EQ(Stored("playDayCountDate"), com->GetYMD(true));
  Wait(120);
  EXPECT_EQ(std::stoll(Stored("playDayCount")), std::stoll(before) + 1) << "one day counts once";
}

}  // namespace
}  // namespace qv::test
