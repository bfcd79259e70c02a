// Ranking: score sends against a scripted server with their throttle and form, the ranking
// page address, the local day-by-day record and its page, and the ranking hint.
#include "online/local_ranking.h"
#include "online/online_game.h"
#include "online/protocol.h"

namespace qv::test {
namespace {

using Ranking = OnlineGame;

// The tests count the requests to this path and script its answers.
const std::string kSave(protocol::kSaveRankingPath);

// Brings the game to a quiet state before each test, so that every counted request comes from the
// test's own SendRanking calls.
class RankingSends : public OnlineGame {
 protected:
  void SetUp() override {
    OnlineGame::SetUp();
    com->_isPauseGame = true;  // no hits land, so the game changes no stage of its own
    // The start sends, and the name page's close sends again within the spacing: that one is
    // delayed by 10 s. Past both, no send of the start is left to land in a test.
    Wait(21);
    // Has to follow the wait: cleared earlier, the record would still collect the sends of the
    // start.
    server.Clear();
  }
  // Undoes the scrambling with the suffix from the game's own settings. A field that cannot be
  // read gives -1, which no real score can be, since UnscrambleScore refuses negative values.
  int64_t Score(const ScriptedServer::Request& r, const char* name) const {
    return protocol::UnscrambleScore(r.Field(name), com->_settings.Get(protocol::kScoreSuffixSetting)).value_or(-1);
  }
  // Changes the stored best stage without playing; the next SendRanking finds it as a new score.
  void SetStage(int64_t n) { Do("set maxClearStage int " + std::to_string(n)); }
};

// The calls come at about 0 to 24 s. Sends go out near 0, 10 and 20 s, and the delayed one near 34
// s, 10 s after the last call, which makes four.
TEST_F(RankingSends, StageChangesEverySecondSendAtMostEveryTenSecondsAndTheLastTenSecondsLater) {
  // Game time at which each send was first seen. The test looks once per second, so an entry can
  // be up to a second late.
  std::vector<double> sentAt;
  double lastCall = 0;
  for (int i = 0; i < 25; ++i) {
    SetStage(100 + i);
    com->SendRanking(false);
    lastCall = GameTime();
    Wait(1);
    while (sentAt.size() < server.Requests(kSave).size()) sentAt.push_back(GameTime());
  }
  // Twelve more seconds without calls, enough for the delayed send to leave 10 s after the last
  // one.
  for (int i = 0; i < 12; ++i) {
    Wait(1);
    while (sentAt.size() < server.Requests(kSave).size()) sentAt.push_back(GameTime());
  }
  auto sent = server.Requests(kSave);
  ASSERT_GE(sent.size(), 3u);
  ASSERT_LE(sent.size(), 4u);
  // The loop leaves out the final gap, because the delayed send is measured from the last call and
  // not from the send before it.
  for (size_t i = 1; i + 1 < sentAt.size(); ++i) EXPECT_GE(sentAt[i] - sentAt[i - 1], 9.9) << i;
  EXPECT_EQ(Score(sent.back(), "maxClearStage"), 124) << "the last change went out";
  EXPECT_EQ(sent.size(), 4u);
  // It left 10 s after the last call (seen within the second the test steps by).
  EXPECT_GE(sentAt.back() - lastCall, 10 - 0.02);
  EXPECT_LE(sentAt.back() - lastCall, 11 + 0.02);
}

TEST_F(RankingSends, UnchangedScoresAreNotSentAgainUnlessForced) {
  SetStage(40);
  com->SendRanking(false);
  // Long enough for the answer to arrive and for the 10 s spacing to run out, so the next call is
  // held back only by the unchanged score.
  Wait(11);
  ASSERT_EQ(server.Requests(kSave).size(), 1u);
  com->SendRanking(false);  // answered, nothing new: nothing sent, but the spacing restarts
  Wait(5);
  EXPECT_EQ(server.Requests(kSave).size(), 1u);
  SetStage(41);
  com->SendRanking(false);  // within 10 s of the attempt: delayed
  Wait(1);
  EXPECT_EQ(server.Requests(kSave).size(), 1u);
  com->SendRanking(true);  // forced: at once, and the delayed send is cancelled
  Wait(1);
  ASSERT_EQ(server.Requests(kSave).size(), 2u);
  com->SendRanking(true);  // forced with nothing new: sent anyway
  // Longer than the 10 s delay: had the forced send left the delayed one for stage 41 pending, it
  // would arrive here as a fourth request.
  Wait(15);
  EXPECT_EQ(server.Requests(kSave).size(), 3u);
}

TEST_F(RankingSends, AnErrorLeavesTheScoresToBeSentAgain) {
  server.Answer(kSave, {500, "<html>down</html>"});
  SetStage(70);
  com->SendRanking(false);
  // Past the spacing, so that the repeated call below goes out at once instead of being delayed.
  Wait(11);
  // The score counts as sent only after a good answer. It stays 0 here, so the same stage 70 still
  // looks new to the next call.
  EXPECT_EQ(com->_lastSendScore, 0);
  server.Answer(kSave, {200, "OK"});
  com->SendRanking(false);
  Wait(1);
  // The failed send and the repeated one. The failure alone starts no further try during the 11 s.
  ASSERT_EQ(server.Requests(kSave).size(), 2u);
  EXPECT_EQ(com->_lastSendScore, 70);
}

TEST_F(RankingSends, TheFormCarriesScrambledScoresAndThePlayer) {
  // The coin value does not fit in 32 bits, so a narrowing anywhere on the way to the form would
  // show.
  Do("set maxClearStage int 1234\nset maxCoin int 9876543210\nset todaysProgress int 56");
  com->SendRanking(true);
  Wait(1);
  auto sent = server.Requests(kSave);
  ASSERT_EQ(sent.size(), 1u);
  const auto& r = sent[0];
  EXPECT_TRUE(r.query.empty());
  // Compared as an ordered list, so an added, missing or moved field fails.
  EXPECT_EQ(r.Names(), (std::vector<std::string>{"isEnglish", "maxCoin", "dayProgressStage", "maxClearStage", "save",
                                                 "userHash", "userName", "dev", "playCount", "localTime", "ver"}));
  EXPECT_EQ(r.Field("isEnglish"), "false");
  // The three scores travel scrambled and are read back through Score; the other fields are plain
  // text.
  EXPECT_EQ(Score(r, "maxCoin"), 9876543210);
  EXPECT_EQ(Score(r, "dayProgressStage"), 56);
  EXPECT_EQ(Score(r, "maxClearStage"), 1234);
  EXPECT_EQ(r.Field("save"), "1");
  EXPECT_EQ(r.Field("userHash"), Stored("uid"));
  EXPECT_EQ(r.Field("userName"), Stored("userName"));
  EXPECT_EQ(r.Field("dev"), com->GetDeviceInfo());
  EXPECT_EQ(r.Field("playCount"), "2");
  // The clock is read after the wait, later than the form was filled, hence the two seconds of
  // room.
  EXPECT_NEAR(std::stod(r.Field("localTime")), static_cast<double>(DeviceTime()), 2);
  EXPECT_EQ(r.Field("ver"), com->GetAppVersion());
  EXPECT_EQ(com->_lastSendScore, 1234);
  EXPECT_EQ(com->_lastSendProgress, 56);
}

TEST_F(Ranking, PageAddressCarriesTheBoardAndTheLanguage) {
  Do("set lang string jp");
  const std::string uid = Stored("uid");
  // The board name goes into the address in lower case, whatever case the caller uses.
  EXPECT_EQ(com->getRankingURL("Event"),
            server.Url() + "/quorvane/api/ranking/showRanking.php?t=" + std::to_string(DeviceTime()) +
                "&lang=jp&type=event&myID=" + uid + "&isE=false&ver=" + com->GetAppVersion() + "&isIOS=");
  Do("set lang string en");
  std::string en = com->getRankingURL("MaxCoin");
  EXPECT_NE(en.find("&lang=en&type=maxcoin&"), std::string::npos) << en;
  EXPECT_NE(en.find("&isE=true&"), std::string::npos) << en;
  // A type from a page's link cannot add pairs of its own.
  std::string odd = com->getRankingURL("event&myID=other");
  // The type is lowered and then escaped as one value, so the & and = inside it become %26 and %3D
  // and the player's own myID stays the only one.
  EXPECT_NE(odd.find("&type=event%26myid%3Dother&myID=" + uid), std::string::npos) << odd;
}

TEST_F(Ranking, TheDayRecordKeepsTodaysBestInPlace) {
  Do("set stageRanking string x");  // replaced below
  com->SaveLocal(com->_stageRanking_str, "2026/1/1\t5\n2026/1/2\t9\n");
  // 3 is below the stored 5 and changes nothing; the 7 further down replaces it on the same line,
  // and the later day keeps its place.
  com->SaveLocalRanking("2026/1/1", 3);
  EXPECT_EQ(com->LoadLocal(com->_stageRanking_str), "2026/1/1\t5\n2026/1/2\t9\n");
  com->SaveLocalRanking("2026/1/1", 7);
  EXPECT_EQ(com->LoadLocal(com->_stageRanking_str), "2026/1/1\t7\n2026/1/2\t9\n");
}

TEST(LocalRecord, Updates) {
  // A record of exactly 100 days. The dates run on to 2025/1/100, which works because the record
  // treats a date as plain text.
  std::string hundred;
  for (int d = 1; d <= 100; ++d) hundred += "2025/1/" + std::to_string(d) + "\t" + std::to_string(d) + "\n";
  struct Case {
    const char* name;
    std::string stored, date;
    int64_t progress;
    std::string want;
  } cases[] = {
      {"first line of a fresh record", "", "2026/1/1", 0, "2026/1/1\t0\n"},
      {"lower than stored keeps it", "2026/1/1\t5\n2026/1/2\t9", "2026/1/1", 3, "2026/1/1\t5\n2026/1/2\t9\n"},
      {"equal keeps it", "2026/1/1\t5\n", "2026/1/1", 5, "2026/1/1\t5\n"},
      {"higher replaces it in place", "2026/1/1\t5\n2026/1/2\t9\n", "2026/1/1", 6, "2026/1/1\t6\n2026/1/2\t9\n"},
      {"a new day is appended", "2026/1/1\t5\n", "2026/1/2", 2, "2026/1/1\t5\n2026/1/2\t2\n"},
      {"lines without a tab are dropped", "junk\n2026/1/1\t5\n\n", "2026/1/1", 1, "2026/1/1\t5\n"},
      {"an unreadable progress is replaced", "2026/1/1\tlots\n", "2026/1/1", 1, "2026/1/1\t1\n"},
      {"a full record keeps its 100 days and today", hundred, "2026/1/1", 4, hundred + "2026/1/1\t4\n"},
      {"the day after the 100th replaces the current one", hundred + "2026/1/1\t4\n", "2026/1/2", 1,
       hundred + "2026/1/2\t1\n"},
  };
  // Each result is the whole record, with a line end after the last day even where the stored text
  // had none. Past 100 days the record holds one extra line for the current day: the next day
  // overwrites that line, so the first 100 stay and the text stops growing.
  for (const Case& c : cases) EXPECT_EQ(UpdateLocalRecord(c.stored, c.date, c.progress), c.want) << c.name;
}

TEST(LocalRecord, PageRanksDaysWithTheirOwnDatesAndMarksToday) {
  // Two days share 5 clears: they keep their stored order and get ranks 2 and 3, not a shared one.
  // The line without a tab and the one whose progress is no number get no row.
  const std::string page = LocalRankingPage("2026/1/1\t5\n2026/1/2\t9\n2026/1/3\t5\nbad\n2026/1/4\t<b>\n", "2026/1/3");
  EXPECT_EQ(page.rfind("<html>\n<head>", 0), 0u);
  EXPECT_NE(page.find("<meta charset='UTF-8'>"), std::string::npos);
  EXPECT_NE(page.find("content='width=320; minimum-scale=1.0; maximum-scale=2.0;'"), std::string::npos);
  EXPECT_NE(page.find("<h3 style='margin-bottom:10px;'>あなた自身ランキング</h3>"), std::string::npos);
  EXPECT_NE(page.find("<td>Rank</td><td>Date</td><td>クリア数</td></tr>"), std::string::npos);
  const std::string rows =
      "<tr style='font-weight:bold;'><td align='center'>1</td><td><span style='color:#FFFFFF'>2026/1/2</span></td>"
      "<td align='center'>9</td></tr>\n"
      "<tr style='font-weight:bold;'><td align='center'>2</td><td><span style='color:#FFFFFF'>2026/1/1</span></td>"
      "<td align='center'>5</td></tr>\n"
      "<tr style='font-weight:bold;'><td align='center'>3</td><td><span style='color:#FFFF00'>2026/1/3<br>[TODAY]"
      "</span></td><td align='center'>5</td></tr>\n"
      "</table><br></div><br></body></html>";
  // Must stop the test here: with a shorter page the unsigned subtraction below would wrap and
  // substr would throw.
  ASSERT_GE(page.size(), rows.size());
  // Comparing the whole tail, from the first row to the closing tags, also shows that no fourth
  // row follows.
  EXPECT_EQ(page.substr(page.size() - rows.size()), rows);
  EXPECT_EQ(page.find("<b>"), std::string::npos) << "a damaged line shows nothing of its own";
}

TEST_F(Ranking, TheGameServesItsOwnRecordPage) {
  // Taken from the game itself, because the mark appears only where the stored date matches the
  // game's own text for today.
  const std::string today = com->GetYMD(true);
  com->SaveLocal(com->_stageRanking_str, "2020/5/5\t3\n" + today + "\t8\n");
  const std::string page = com->GetLocalRanking();
  EXPECT_NE(page.find("<span style='color:#FFFF00'>" + today + "<br>[TODAY]</span></td><td align='center'>8</td>"),
            std::string::npos);
  // With 3 clears against 8 the older day comes second, in white and without the mark.
  EXPECT_NE(page.find("<td align='center'>2</td><td><span style='color:#FFFFFF'>2020/5/5</span>"), std::string::npos);
}

TEST_F(Ranking, HintPointsToTheRankingTab) {
  for (bool isE : {false, true}) {
    Com::_isE = isE;
    com->showDialog_Notice_Ranking();
    Frames(1);
    // On the second pass this also shows that the dialog of the first language is gone.
    EXPECT_EQ(Roots("DialogForceFront"), 1);
    EXPECT_TRUE(Find("DialogForceFront/Imgs/Img_ranking")->ActiveSelf());
    EXPECT_EQ(TextOf("DialogForceFront/Txt"),
              isE ? "<size=50>The ranking is also very exciting!\n\nLet's see the ranking from the tab at the bottom "
                    "right!</size>"
                  : "<size=50>ランキングも常時更新中！\n\n右下のタブからランキングを見てみよう！</size>");
    Wait(1.2);
    // Closes the dialog before the language changes; left open, it would be counted again in the
    // next pass.
    Click("DialogForceFront/BtnOK");
    Frames(2);
  }
}

}  // namespace
}  // namespace qv::test
