// The web pages in the running game: page messages, the status page with its figures, the
// name page, the 30-second reuse of a ranking page, the error page; on the headless web view.
#include "online/protocol.h"
#include "platform/share/headless_share.h"
#include "platform/web/headless_web_view.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

// Each test plays the part of a page: it feeds in a message or a failure, then looks at what the
// headless web view holds, what was stored and what was handed to the system. The WebPages tests
// reach the running game in two ways, by calling com directly and by giving driver commands to
// game->Run. A newly requested address is looked at only after Frames(1), because its load starts
// on the next frame. The clock, com->_state and the load count carry over from step to step, so
// the order of the lines matters.
TEST(PageMessage, SchemeAndOneDecoding) {
  // The scheme matches in either case but only at the start, so an http address containing zamvi:
  // is refused. Escapes are decoded a single time: in %2520 the %25 becomes a percent sign and the
  // 20 after it stays, giving %20. Cut-off or non-hexadecimal escapes stay as written, a plus is
  // not a space, and an empty message still counts as one.
  struct Case {
    const char* uri;
    bool isMessage;
    const char* message;
  } cases[] = {
      {"zamvi:close", true, "close"},
      {"ZAMVI:a%20b", true, "a b"},
      {"zamvi:close_nameSetting=Tomo%2520Y", true, "close_nameSetting=Tomo%20Y"},  // once only
      {"zamvi:100%", true, "100%"},
      {"zamvi:%zz%4", true, "%zz%4"},
      {"zamvi:a+b", true, "a+b"},
      {"zamvi:%E5%90%8D", true, "名"},
      {"zamvi:", true, ""},
      {"http://x/zamvi:close", false, ""},
      {"zamv", false, ""},
  };
  for (const Case& c : cases) {
    std::string m;
    EXPECT_EQ(PageMessageOf(c.uri, &m), c.isMessage) << c.uri;
    if (c.isMessage) EXPECT_EQ(m, c.message) << c.uri;
  }
}

class WebPages : public InGame {
 protected:
  // The cast holds only while the engine runs on the headless web view.
  HeadlessWebView& Web() { return *dynamic_cast<HeadlessWebView*>(com->engine().web); }
  HeadlessShare& ShareTwin() { return *dynamic_cast<HeadlessShare*>(com->engine().share); }
  void Message(const std::string& m) { game->Run("pagemsg " + m); }
  // Built from the server setting at each call, so the expected address follows whichever server
  // the game is set to.
  std::string Base() { return com->_settings.Get("server") + "/quorvane/api/ranking/showRanking.php"; }
};

TEST_F(WebPages, StatusPageShowsTheFiguresWithStoredTextsEscaped) {
  // Figures above 9999 show the digit grouping of both languages: 123456 becomes 123,456 in
  // English and 12万3456 in Japanese, which is 12 times 10000 plus 3456. The name carries the
  // characters that HTML must escape, and the stored date has a two-digit year and a time, of
  // which the page shows 2024/03/07.
  game->Run(
      "set userName string <b>Tomo</b> & 'Y'\nset firstBootDate string 24/03/07 12:34\nset playDayCount int 12\n"
      "set maxClearStage int 123456\nset todaysProgress int 45\nset SkipClass int 300\nset maxCoin int 98765\n"
      "set rewardGet int 12345\nset defeatedEnemy int 4321\nset tapCount int 20000\nset stageNo int 57");
  for (bool isE : {false, true}) {
    SCOPED_TRACE(isE);
    // The language has to be set before ShowStatus, since the page text is built inside that call.
    Com::_isE = isE;
    // Read afresh on each pass, because the pass before has already raised the counter by one.
    int64_t before = com->LoadLocalInt("ShowStatus", 0);
    com->ShowStatus();
    const auto& page = Web().Current();
    EXPECT_TRUE(page.isHtml);
    EXPECT_EQ(page.address, Base());
    EXPECT_EQ(com->LoadLocalInt("ShowStatus", 0), before + 1);
    const std::string& h = page.html;
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // page begins.
    EXPECT_EQ(h.rfind("<html>\n<head>", 0), 0u);
    EXPECT_NE(h.find("<style>td{font-size:13px;}</style></head><body style='font-family:helvetica;"),
              std::string::npos);
    EXPECT_EQ(h.find("<b>Tomo"), std::string::npos) << "the name is text, not markup";
    // Rebuilds one table row exactly as the page must write it. The number is passed in because
    // the rows do not count up without gaps: the Japanese list goes from 5 to 10.
    auto cell = [&](int n, const std::string& label, const std::string& value, bool goal = false) {
      return std::string("<tr style='font-weight:bold;") + (goal ? "background-color:#0088FF;" : "") +
             "'><td align='center'>" + std::to_string(n) + "</td><td><span style='color:#FFFFFF'>" + label +
             "</span></td><td align='center'>" + value + "</td></tr>\n";
    };
    // The tap power and the next goal come from the game's own calculation, so their rows check
    // label, place and format, not the figures themselves.
    std::string tap = Com::AddComma(com->GetTapPow(true, -1, false));
    std::string goal = Com::AddComma(com->checkClearRewardStage(57, false)[1], false, false, !isE);
    // The video count stays ungrouped, 12345, in both languages, and the goal row ends in a line
    // break only in Japanese. Rows 6, 7, 8 and 12 are looked for on the English page alone.
    std::vector<std::string> rows =
        isE ? std::vector<std::string>{cell(1, "Name", "&lt;b&gt;Tomo&lt;/b&gt; &amp; &#39;Y&#39;<br>"),
                                       cell(2, "Admission date", "2024/03/07<br>"),
                                       cell(3, "Play days", "12days<br>"),
                                       cell(4, "Max stages", "123,456stages<br>"),
                                       cell(5, "NextGoal", "Stage " + goal, true),
                                       cell(6, "Max progress/day", "45stages<br>"),
                                       cell(7, "Skipping class counts", "300 stages<br>"),
                                       cell(8, "Tap pow", tap + " DMG<br>"),
                                       cell(10, "Max coins", "98,765<br>"),
                                       cell(11, "Video views", "12345<br>"),
                                       cell(12, "Defeated enemy", "4,321<br>"),
                                       cell(13, "TapCount", "20,000<br>")}
            : std::vector<std::string>{cell(1, "名前", "&lt;b&gt;Tomo&lt;/b&gt; &amp; &#39;Y&#39;<br>"),
                                       cell(2, "入学日", "2024/03/07<br>"),
                                       cell(3, "プレイ日数", "12日<br>"),
                                       cell(4, "到達ステージ", "12万3456ステージ<br>"),
                                       cell(5, "次の目標", "ステージ " + goal + "<br>", true),
                                       cell(10, "最大獲得コイン", "9万8765枚<br>"),
                                       cell(11, "動画ガチャ回数", "12345回<br>"),
                                       cell(13, "タップ回数", Com::AddComma(20000) + "回<br>")};
    for (const std::string& r : rows) EXPECT_NE(h.find(r), std::string::npos) << r;
    EXPECT_NE(h.find(isE ? "[x] CLOSE</a>" : "[x] 閉じる</a>"), std::string::npos);
    const std::string tail = std::string(
                                 "</table><br><br><div align='right'><a href='zamvi:close_status' "
                                 "style='color:#FFFF00;font-size:13px'>[x] ") +
                             (isE ? "CLOSE" : "閉じる") + "</a></div></div><br></body></html>";
    EXPECT_EQ(h.substr(h.size() - tail.size()), tail);
  }
}

TEST_F(WebPages, PageMessagesCloseOpenAndRefuse) {
  // Each message from an open address page, then what is on screen.
  struct Case {
    const char* msg;
    bool pageStays;
    const char* opened;  // handed to the system
    // Closing a ranking returns the state to game, but close_kiyaku takes the page away and leaves
    // the state as it was.
    const char* state;
  } cases[] = {
      {"close", false, "none", "game"},
      {"close_ranking", false, "none", "game"},
      {"close_kiyaku", false, "none", "ranking"},
      {"https://example.com/a?b=1", false, "https://example.com/a?b=1", "game"},
      {"file:///etc/passwd#https", false, "none", "game"},  // closes, but nothing is opened
      {"somethingElse", true, "none", "ranking"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.msg);
    // Set again for each case, as most of the messages before have moved the state to game.
    com->_state = "ranking";
    com->ShowWebView("http://127.0.0.1:1/page", {}, false);
    Frames(1);  // the page starts loading and shows
    ASSERT_TRUE(Web().IsVisible());
    // The header is hidden while a page is up and must return exactly when the page goes.
    EXPECT_FALSE(Active("Canvas/Header"));
    size_t opened = ShareTwin().Opened().size();
    Message(c.msg);
    EXPECT_EQ(Web().IsVisible(), c.pageStays);
    EXPECT_EQ(Active("Canvas/Header"), !c.pageStays);
    // The list of opened addresses grows over the cases. Without the size check, the file case
    // would see the https address opened by the case before it and take it for its own.
    EXPECT_EQ(ShareTwin().Opened().size() > opened ? ShareTwin().Opened().back() : std::string("none"), c.opened);
    EXPECT_EQ(com->_state, c.state);
  }
}

TEST_F(WebPages, BoardLinksLoadTheirBoardAndYouIsTheLocalRecord) {
  com->ShowRanking("Event");
  Frames(1);
  ASSERT_FALSE(Web().Current().isHtml);
  EXPECT_NE(Web().Current().address.find("&type=event&"), std::string::npos) << Web().Current().address;
  // A board link shows the loading page, then the board's address on the next frame.
  Message("link_coin");
  EXPECT_EQ(Web().Current().address, "ShowLoadingWebView");
  Frames(1);
  EXPECT_EQ(Web().Current().address.rfind(Base() + "?t=", 0), 0u) << Web().Current().address;
  EXPECT_NE(Web().Current().address.find("&type=coin&"), std::string::npos);
  EXPECT_EQ(com->_lastURL, Web().Current().address);
  // "You" is the page the game builds from its own day record, not a server page.
  game->Run("set stageRanking string 24/03/07\t120\nclock +31");  // past the page's reuse
  // The record set above is one line of date, tab and figure. The page built from it has the
  // board's name in place of an address.
  com->ShowRanking("You");
  Frames(1);
  EXPECT_TRUE(Web().Current().isHtml);
  EXPECT_EQ(Web().Current().address, "You");
  EXPECT_EQ(Web().Current().html, com->GetLocalRanking());
}

TEST_F(WebPages, RankingPageReusedWithin30SecondsAndReloadedAfterAnError) {
  com->ShowWebView("http://127.0.0.1:1/r1", {}, true);
  Frames(1);
  // Taken after the first load, so the later counts are relative to it.
  int loads = Web().LoadCount();
  com->EndWebView();
  // 28 seconds leaves room below the limit of 30.
  game->Run("clock +28");
  com->ShowWebView("http://127.0.0.1:1/r1", {}, true);
  EXPECT_TRUE(Web().IsVisible());
  EXPECT_EQ(Web().LoadCount(), loads) << "shown as it was left";
  game->Run("pagefail Could not connect");
  EXPECT_TRUE(Web().Current().isHtml);
  EXPECT_EQ(Web().Current().address, "http://127.0.0.1:1/r1") << "the error page sits on the failed address";
  EXPECT_NE(Web().Current().html.find("<a href='zamvi:close' style='color:#FF0'>[x] 閉じる</a>"), std::string::npos);
  // A zero time puts the next request outside the reuse window. Otherwise the same address, asked
  // for within 30 seconds, would bring back the error page as it was left.
  EXPECT_EQ(com->_lastRankingTime, 0);
  com->ShowWebView("http://127.0.0.1:1/r1", {}, true);
  EXPECT_EQ(Web().LoadCount(), loads + 2) << "error page, then the ranking again";
  EXPECT_FALSE(Web().Current().isHtml);
}

TEST_F(WebPages, NamePageSavesTheNameOnceAndNothingElseCounts) {
  Web().SetKeepName(false);  // this test is the player
  game->Run("set userName string 😁Student12 <i>");
  int closed = 0;
  com->showNameSettingWebView([&] { ++closed; });
  const auto& page = Web().Current();
  EXPECT_EQ(page.title, "名前の設定");
  EXPECT_EQ(page.address, Base());
  // The name sits inside a quoted attribute, so its angle brackets must be escaped there too,
  // while the emoji passes unchanged.
  EXPECT_NE(page.html.find("id='nextName' value='😁Student12 &lt;i&gt;' size='20' maxlength='30'"), std::string::npos);
  Frames(1);
  Message("close");  // ignored while the name page is open
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(Web().IsVisible());
  // The escapes stand for full-width signs, three UTF-8 bytes each. They are not markup and are
  // stored as they are.
  Message("close_nameSetting=a%EF%BC%9Cb%EF%BC%9E%EF%BC%86c");
  // The first answer has already ended the name page, so this one neither changes the name nor
  // calls back again.
  Message("close_nameSetting=again");
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Stored("userName"), "a＜b＞＆c");
  EXPECT_FALSE(Web().IsVisible());

  // An empty name keeps the stored one; a page that cannot be shown does not hold the game.
  com->showNameSettingWebView([&] { ++closed; });
  Message("close_nameSetting=");
  EXPECT_EQ(Stored("userName"), "a＜b＞＆c");
  com->showNameSettingWebView([&] { ++closed; });
  game->Run("pagefail the page viewer could not be started");
  // One call for each of the three openings: a name given, an empty name, and a page that failed.
  EXPECT_EQ(closed, 3);
}

TEST_F(WebPages, NameChangeFromARankingPageReturnsToThatPage) {
  Web().SetKeepName(false);
  com->ShowWebView("http://127.0.0.1:1/board", {}, true);
  Frames(1);
  Message("nameSetting");
  EXPECT_EQ(Web().Current().title, "名前の設定");
  Message("close_nameSetting=Tomo%20Y");
  EXPECT_EQ(Stored("userName"), "Tomo Y");
  // The board comes back on the frame after the name page closes.
  Frames(1);
  EXPECT_EQ(Web().Current().address, "http://127.0.0.1:1/board");
  EXPECT_TRUE(Web().IsVisible());
  Message("close_ranking");  // the ranking's own handler is back
  EXPECT_FALSE(Web().IsVisible());
}

}  // namespace
}  // namespace qv::test
