// The clock guard and the game's server: when the server's time shows that the latest device
// time seen was never reached (a clock once set far ahead), counting starts again from the
// present, also for absences that span a reboot of the device.
#include "online/online_game.h"
#include "online/protocol.h"

namespace qv::test {
namespace {

constexpr int64_t kYear = 31536000;

// An absence as driver lines, then the resume check's server request heard; the reward on
// offer (0: none), taken as it is.
class ClockGuardOnline : public OnlineGame {
 protected:
  void AnswerTime(int64_t t) {
    server.Answer(std::string(protocol::kTimePath),
                  {200, protocol::EncodeTimeAnswer("7chars!", t, com->_settings.Get(protocol::kTimeKeySetting))});
  }
  int64_t Away(const std::string& lines) {
    Do("suspend\n" + lines + "\nresume\nwait 6");
    com = Com::_this;
    const int64_t offered = com->_last_rewardCoin;
    if (offered > 0) Do("click DialogLoginBonuse/BtnCancel\nwait 0.5");
    return offered;
  }
};

TEST_F(ClockGuardOnline, TheServersTimeResetsAMarkThatWasNeverReached) {
  const int64_t hour = com->GetResumeBonuseCoin(3600);
  AnswerTime(DeviceTime() + kYear);  // the server agrees while the clock is a year ahead
  EXPECT_EQ(Away("clock +" + std::to_string(kYear)), com->GetResumeBonuseCoin(91800));
  EXPECT_TRUE(server.Requests(std::string(protocol::kTimePath)).empty()) << "nothing to doubt yet";
  Do("clock -" + std::to_string(kYear));
  // A server that says the mark is real changes nothing.
  EXPECT_EQ(Away("sleep 3600\nreboot\nwait 2"), 0);
  ASSERT_EQ(server.Requests(std::string(protocol::kTimePath)).size(), 1u);
  EXPECT_GT(std::stoll(Stored("latestDeviceSec")), DeviceTime() + kYear / 2);
  // The real time: this absence pays nothing (its stamp was at the mark); the next one does,
  // also across a reboot.
  AnswerTime(DeviceTime());
  EXPECT_EQ(Away("sleep 3600\nreboot\nwait 2"), 0);
  EXPECT_LE(std::stoll(Stored("latestDeviceSec")), DeviceTime());
  server.Clear();
  EXPECT_EQ(Away("sleep 3600\nreboot\nwait 2"), hour);
  EXPECT_TRUE(server.Requests(std::string(protocol::kTimePath)).empty()) << "the clock is no longer doubted";
}

}  // namespace
}  // namespace qv::test
