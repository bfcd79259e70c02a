// The pages in the real engine: the `quorvane-webview` helper (WebKitGTK) on an X server of the
// test's own (Xvfb), driven through the game's ProcessWebView. Each page the game builds and
// the server's ranking and policy pages are loaded, their links and buttons clicked by script,
// and the messages that come back checked; a crashed and a missing helper are load errors.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "online/web_pages.h"
#include "server/harness/server_process.h"
#include "webview/web_view_fixture.h"

namespace qv::test {
namespace {

TEST_F(WebViewHost, NamePageTakesTwoTapsAndRefusesBadNames) {
  struct Case {
    bool isE;
    std::string typed;
    std::string error;  // shown after the first tap, empty when the name is taken
    std::string sent;   // the message of the second tap
  } cases[] = {
      {false, "", "※正しい文字を入力してください", ""},
      {false, " ", "※正しい文字を入力してください", ""},
      {false, "\u3000", "※正しい文字を入力してください", ""},
      {true, "", "*Please enter the correct characters", ""},
      {true, std::string(31, 'x'), "*The name can be up to 30 characters", ""},
      {false, "  ", "", "close_nameSetting=  "},  // longer runs of spaces are a name
      {false, "a<b>&c", "", "close_nameSetting=a\uFF1Cb\uFF1E\uFF06c"},
      {true, "Tomo Y\t#1 50% \"q\" 'x' $", "",
       "close_nameSetting=Tomo Y \uFF03"
       "1 50\uFF05 \uFF02q\uFF02 \u2019x\u2019 \uFF04"},
      {false, "😁" + std::string(29, 'z'), "", "close_nameSetting=😁" + std::string(29, 'z')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    LoadHtml(NamePageHtml(c.isE, "😁Student12", NamePageOkButtonBase64()));
    EXPECT_EQ(Probe("document.getElementById('nextName').value"), "probe=😁Student12");
    EXPECT_EQ(Probe("document.title"), std::string("probe=") + (c.isE ? "Name setting" : "名前の設定"));
    // The typed text goes in as script data, escaped for a JavaScript string.
    std::string js;
    for (char ch : c.typed)
      js += ch == '\''   ? std::string("\\'")
            : ch == '\\' ? std::string("\\\\")
            : ch == '\t' ? std::string("\\t")
                         : std::string(1, ch);
    view->RunScript("document.getElementById('nextName').value = '" + js + "'; document.getElementById('ok').click();");
    EXPECT_EQ(Probe("document.getElementById('err').textContent"), "probe=" + c.error);
    if (!c.error.empty()) continue;
    EXPECT_NE(
        Probe("document.getElementById('msg').textContent").find(c.isE ? "You set the name!" : "名前を設定しました！"),
        std::string::npos);
    EXPECT_EQ(Script("document.getElementById('ok').click();"), c.sent);
  }
}

TEST_F(WebViewHost, GameBuiltPagesLinkBackToTheGame) {
  LoadHtml(LoadingPageHtml(false), "ShowLoadingWebView");
  EXPECT_EQ(Probe("document.body.textContent"), "probe=ロードしています。。");

  std::vector<StatusRow> rows = {{"名前", "&lt;b&gt;Tomo&lt;/b&gt;<br>"}, {"次の目標", "ステージ 60<br>", true}};
  LoadHtml(StatusPageHtml(rows, false));
  EXPECT_EQ(Probe("document.querySelector('td:nth-child(3)').textContent"), "probe=<b>Tomo</b>");
  EXPECT_EQ(Script("document.querySelector('a').click();"), "close_status");
  LoadHtml(StatusPageHtml(rows, true));
  EXPECT_EQ(Script("document.querySelectorAll('a')[1].click();"), "close_status");

  LoadHtml(ErrorPageHtml(true), "http://127.0.0.1:8099/failed");
  EXPECT_EQ(Script("document.querySelector('a').click();"), "close");
  EXPECT_TRUE(ev.errors.empty());
}

TEST_F(WebViewHost, ServerPagesLoadAndTheirLinksReachTheGame) {
  server::harness::TempDir data("qv-webview-test");
  server::harness::ServerProcess srv({"--db", "sqlite", "--data", data.path(), "--settings",
                                      std::string(QV_SOURCE_DIR) + "/settings/game.conf", "--quiet"});
  ASSERT_TRUE(srv.Ok()) << srv.Error();
  std::string base = srv.BaseUrl();
  LoadUrl(base +
          "/quorvane/api/ranking/showRanking.php?t=1&lang=en&type=event&myID=abc1234567&isE=true&ver=0.1.0&isIOS=");
  EXPECT_TRUE(ev.errors.empty());
  // Every zamvi: link of the ranking page, clicked in turn (a click does not leave the page).
  std::string count = Probe("String(document.querySelectorAll(\"a[href^='zamvi:']\").length)");
  int links = std::atoi(count.substr(6).c_str());
  ASSERT_GT(links, 0) << count;
  std::vector<std::string> sent;
  for (int i = 0; i < links; ++i)
    sent.push_back(Script("document.querySelectorAll(\"a[href^='zamvi:']\")[" + std::to_string(i) + "].click();"));
  auto has = [&](const std::string& m) { return std::find(sent.begin(), sent.end(), m) != sent.end(); };
  EXPECT_TRUE(has("close_ranking"));
  EXPECT_TRUE(has("link_coin"));
  EXPECT_TRUE(has("link_today"));
  EXPECT_TRUE(has("nameSetting"));

  for (const char* page : {"/quorvane/privacypolicy.php?lang=en", "/quorvane/kiyaku.php?lang=jp"}) {
    SCOPED_TRACE(page);
    LoadUrl(base + page);
    std::string close = Script("document.querySelector(\"a[href^='zamvi:']\").click();");
    EXPECT_TRUE(close == "close" || close == "close_kiyaku") << close;
  }

  // A server that is not there: the load error reaches the game.
  view->LoadURL("http://127.0.0.1:8099/quorvane/api/ranking/showRanking.php");
  EXPECT_TRUE(PollUntil([&] { return !ev.errors.empty(); }));
}

TEST_F(WebViewHost, CrashedHelperIsALoadErrorAndStartsAgainOnNextUse) {
  LoadHtml(LoadingPageHtml(true), "ShowLoadingWebView");
  pid_t first = view->Pid();
  kill(first, SIGKILL);
  ASSERT_TRUE(PollUntil([&] { return !ev.errors.empty(); }));
  EXPECT_EQ(ev.errors[0], "the page viewer stopped");
  EXPECT_FALSE(view->Running());
  LoadHtml(ErrorPageHtml(true));
  EXPECT_TRUE(view->Running());
  EXPECT_NE(view->Pid(), first);
  EXPECT_EQ(Script("document.querySelector('a').click();"), "close");
}

TEST_F(WebViewHost, MissingHelperIsOneErrorPerPage) {
  view = std::make_unique<ProcessWebView>("/nonexistent/quorvane-webview", [](WebViewArea*) { return false; });
  Handlers();
  view->SetVisibility(true);
  view->LoadURL("http://127.0.0.1:8099/");
  for (int i = 0; i < 5; ++i) view->Poll();
  ASSERT_EQ(ev.errors.size(), 1u);
  // The game answers with its error page: no second error, no new attempt while it is open.
  view->LoadHTML(ErrorPageHtml(true), "x");
  for (int i = 0; i < 5; ++i) view->Poll();
  EXPECT_EQ(ev.errors.size(), 1u);
  // Closed, then opened again: tried again, and reported again.
  view->SetVisibility(false);
  view->LoadURL("http://127.0.0.1:8099/");
  for (int i = 0; i < 5; ++i) view->Poll();
  EXPECT_EQ(ev.errors.size(), 2u);
}

}  // namespace
}  // namespace qv::test
