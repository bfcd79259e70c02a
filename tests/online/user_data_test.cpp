// Snapshot and log uploads against a scripted server: every field in its order, the 10 s
// spacing, the play-time total and when the continuation runs.
#include "online/online_game.h"
#include "online/protocol.h"

namespace qv::test {
namespace {

using UserData = OnlineGame;

// The tests trigger an upload, let game time pass so the answer can arrive, then compare the
// recorded form with the game's stored values. Uploads depend on the device clock in two ways: the
// time since the last one decides whether anything is sent, and the time since _appStartTime is
// added to the stored play time. Tests therefore move the clock before calling SaveUserData, and
// clear the server's record where earlier uploads would be counted.
const std::string kSnapshot(protocol::kSaveUserDataPath);

// Empty pieces are kept: a text ending in a newline yields an extra empty last line, and an empty
// text yields one empty line. A count of lines therefore also shows whether the text ends in a
// newline.
std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  for (size_t a = 0;;) {
    size_t b = s.find('\n', a);
    out.push_back(s.substr(a, b == std::string::npos ? b : b - a));
    if (b == std::string::npos) return out;
    a = b + 1;
  }
}

TEST_F(UserData, TheStartUpSnapshotCarriesEveryFieldInOrder) {
  // Nothing is triggered here; the upload was already made by the time the test body starts.
  auto sent = server.Requests(kSnapshot);
  ASSERT_EQ(sent.size(), 1u);
  const auto& r = sent[0];
  // The query and the form each carry a field named p, filled from two different settings.
  EXPECT_EQ(r.Query(), (protocol::Form{{"p", com->_settings.Get(protocol::kUserQueryTokenSetting)}}));
  EXPECT_EQ(r.Names(), (std::vector<std::string>{"p", "userName", "uid", "startDate", "totalPlayTime", "tapLv", "coin",
                                                 "gem", "lang", "ver", "dev", "rewardRequest", "rewardGet", "isIOS",
                                                 "nowPlayTime", "stageNo", "otherData"}));
  EXPECT_EQ(r.Field("p"), com->_settings.Get(protocol::kUserFormTokenSetting));
  EXPECT_EQ(r.Field("userName"), Stored("userName"));
  EXPECT_EQ(r.Field("uid"), Stored("uid"));
  EXPECT_EQ(r.Field("startDate"), Stored("firstBootDate"));
  EXPECT_EQ(r.Field("totalPlayTime"), Stored("totalPlayTime"));
  EXPECT_EQ(r.Field("tapLv"), "1");
  EXPECT_EQ(r.Field("coin"), std::to_string(com->LoadCoin()));
  EXPECT_EQ(r.Field("gem"), std::to_string(com->LoadGem1() + com->LoadGem2_free()));
  EXPECT_EQ(r.Field("lang"), "Japanese");
  EXPECT_EQ(r.Field("ver"), com->GetAppVersion());
  EXPECT_EQ(r.Field("dev"), com->GetDeviceInfo());
  EXPECT_EQ(r.Field("rewardRequest"), "0");
  EXPECT_EQ(r.Field("rewardGet"), "0");
  EXPECT_EQ(r.Field("isIOS"), "") << "sent, empty off iOS";
  EXPECT_EQ(r.Field("nowPlayTime"), "0");
  EXPECT_EQ(r.Field("stageNo"), Stored("stageNo"));
  EXPECT_EQ(r.Field("otherData"), com->getSaveData());
}

TEST_F(UserData, OtherDataListsSkillsTeamPurchasesBonusesAndEggs) {
  // Key numbers count from zero, so skillLv3 is the fourth skill value and shopBuy15 the sixteenth
  // purchase value below.
  Do("set skillLv3 int 5\nset charaLv2 int 4\nset shopBuy15 int 2\nset boostItem1 int 9");
  const std::string key0 = com->UpdateShopTxts()[0]._key;
  Do("set " + key0 + " int 12");
  std::vector<std::string> lines = Lines(com->getSaveData());
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "1,0,0,5,0,0,0,") << "skill levels, tap first";
  EXPECT_EQ(lines[1], "1,0,4,0,0,0,");
  EXPECT_EQ(lines[2], "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2,");
  EXPECT_EQ(lines[3].substr(0, 3), "12,");
  // Every value in this list is followed by a comma, the last included, so 16 commas mean 16
  // values.
  EXPECT_EQ(std::count(lines[3].begin(), lines[3].end(), ','), 16);
  EXPECT_EQ(lines[3].back(), ',');
  EXPECT_EQ(lines[4], "9");
}

TEST_F(UserData, OneSnapshotPerTenSecondsAndThePlayTimeAddsUp) {
  struct Case {
    int64_t since;  // device seconds since the last upload
    bool sent;
  } cases[] = {{9, false}, {10, true}, {0, false}, {60, true}};
  // The limit is inclusive: 9 s after the last upload nothing is sent, at 10 s it is.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.since);
    server.Clear();
    // The clock is set from the last upload's time, not from the previous row, and the .2 keeps it
    // off the edge of a second.
    Do("clock =" + std::to_string(com->_lastSaveUserDataTime + c.since) + ".2");
    // Both numbers must be read before the call, because a successful upload rewrites the stored
    // total.
    const int64_t total = std::stoll(Stored("totalPlayTime"));
    const int64_t stretch = DeviceTime() - com->_appStartTime;
    int ran = 0;
    com->SaveUserData([&ran] { ++ran; });
    Wait(1);
    auto sent = server.Requests(kSnapshot);
    ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
    EXPECT_EQ(ran, c.sent ? 1 : 0) << "the continuation runs after the answer only";
    if (!c.sent) continue;
    EXPECT_EQ(sent[0].Field("nowPlayTime"), std::to_string(stretch));
    EXPECT_EQ(sent[0].Field("totalPlayTime"), std::to_string(total + stretch));
    EXPECT_EQ(Stored("totalPlayTime"), std::to_string(total + stretch));
  }
}

TEST_F(UserData, TheContinuationRunsOnAnErrorButNotWhenAbandoned) {
  struct Case {
    const char* name;
    int status;
    const char* net;
    bool runs;
  } cases[] = {{"HTTP 500", 500, "net latency 0", true},
               {"no network", 200, "net off", true},
               {"no answer within 5 s", 200, "net latency 6", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Answer(kSnapshot, {c.status, "<html>error</html>"});
    // The 20 s step clears the 10 s spacing; without it the upload could be held back and the
    // continuation would stay silent for the wrong reason.
    Do(std::string(c.net) + "\nclock +20");
    int ran = 0;
    com->SaveUserData([&ran] { ++ran; });
    // Eight seconds outlast the 6 s latency, so an answer that comes after the 5 s limit is also
    // shown not to run the continuation.
    Wait(8);
    EXPECT_EQ(ran, c.runs ? 1 : 0);
    Do("net on\nnet latency 0");
  }
}

TEST_F(UserData, AClockSetBackCountsNoPlayTime) {
  // This first upload banks the time played so far, so the total read next is the one that must
  // stay unchanged.
  Do("clock +30");
  com->SaveUserData(nullptr);
  Wait(1);
  const std::string total = Stored("totalPlayTime");
  // An hour back puts the clock before the start of the current stretch; the negative difference
  // must count as 0 instead of lowering the total.
  Do("clock -3600");
  com->_lastSaveUserDataTime = 0;  // the spacing is not what this is about
  server.Clear();
  com->SaveUserData(nullptr);
  Wait(1);
  auto sent = server.Requests(kSnapshot);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Field("nowPlayTime"), "0");
  EXPECT_EQ(Stored("totalPlayTime"), total);
}

TEST_F(UserData, LogEventsCarryThePlayerAndTheType) {
  com->SaveLog("tutorial <end>");
  Wait(1);
  auto sent = server.Requests(std::string(protocol::kSaveLogPath));
  ASSERT_EQ(sent.size(), 1u);
  // Comparing the whole form also rules out extra fields, and the space and angle brackets show
  // that the type survives encoding.
  EXPECT_EQ(sent[0].form, (protocol::Form{{"uid", Stored("uid")}, {"type", "tutorial <end>"}}));
}

}  // namespace
}  // namespace qv::test
