// The pages in the real engine: the `quorvane-webview` helper (WebKitGTK) on an X server of the
// test's own (Xvfb), driven through the game's ProcessWebView. Each page the game builds and
// the server's ranking and policy pages are loaded, their links and buttons clicked by script,
// and the messages that come back checked; a crashed and a missing helper are load errors.
// With QV_GALLERY_DIR set, a picture of every page is written there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "online/web_pages.h"
#include "platform/web/process_web_view.h"
#include "server/harness/server_process.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One Xvfb for the whole binary, on a display it picks itself.
class Xvfb {
 public:
  Xvfb() {
    int fds[2];
    if (pipe(fds) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x1000x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The number comes with a line break, possibly in pieces; the pipe stays open for as long as
    // the server runs (it treats a closed one as fatal).
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    m_fd = fds[0];
    if (!number.empty()) m_display = ":" + number;
  }
  ~Xvfb() {
    if (m_fd >= 0) close(m_fd);
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
  }
  const std::string& Display() const { return m_display; }

 private:
  pid_t m_pid = -1;
  int m_fd = -1;
  std::string m_display;
};

Xvfb& X() {
  static Xvfb x;
  return x;
}

std::string HelperPath() { return (fs::path(QV_GAME_BIN).parent_path() / "quorvane-webview").string(); }

struct Events {
  std::vector<std::string> messages, errors, started, loaded;
};

class WebViewHost : public ::testing::Test {
 protected:
  void SetUp() override {
    if (X().Display().empty()) GTEST_SKIP() << "Xvfb could not be started";
    setenv("DISPLAY", X().Display().c_str(), 1);
    view = std::make_unique<ProcessWebView>(HelperPath(), [](WebViewArea* a) {
      *a = {20, 30, 375, 547, 0.5f, true, 0};
      return true;
    });
    Handlers();
    view->SetEventTap([this](const std::string& ev, const std::string& line) {
      if (ev == "loaded") ++loads;
      if (ev == "snapshot") ++snapshots;
      if (std::getenv("QV_WEBVIEW_TRACE")) std::fprintf(stderr, "<< %s", (line + "\n").c_str());
    });
    view->SetVisibility(true);
  }
  void Handlers() {
    WebViewHandlers h;
    h.onMessage = [this](const std::string& m) { ev.messages.push_back(m); };
    h.onError = [this](const std::string& e) { ev.errors.push_back(e); };
    h.onStarted = [this](const std::string& u) { ev.started.push_back(u); };
    view->Init(h);
  }
  // Polls as the game's frames would until `done` holds (at most 15 s of real time).
  bool PollUntil(const std::function<bool()>& done) {
    auto end = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < end) {
      view->Poll();
      if (done()) return true;
      if (!view->Running()) return false;  // the helper ended: nothing more will come
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  void LoadHtml(const std::string& html,
                const std::string& base = "http://127.0.0.1:8086/quorvane/api/ranking/showRanking.php") {
    int before = loads;
    view->LoadHTML(html, base);
    ASSERT_TRUE(PollUntil([&] { return loads > before; })) << "the page did not load";
  }
  void LoadUrl(const std::string& url) {
    int before = loads;
    view->LoadURL(url);
    ASSERT_TRUE(PollUntil([&] { return loads > before; })) << url;
  }
  // Runs a script in the page and returns the next page message it causes.
  std::string Script(const std::string& js) {
    size_t before = ev.messages.size();
    view->RunScript(js);
    if (!PollUntil([&] { return ev.messages.size() > before; })) return "<no message>";
    return ev.messages.back();
  }
  // A page's own state, reported through a message as a page would.
  std::string Probe(const std::string& expr) {
    return Script("location.href = 'zamvi:probe=' + encodeURIComponent(" + expr + ");");
  }
  void Picture(const std::string& name) {
    const char* dir = std::getenv("QV_GALLERY_DIR");
    if (!dir || !*dir) return;
    fs::create_directories(dir);
    int before = snapshots;
    view->Snapshot((fs::path(dir) / (name + ".png")).string());
    EXPECT_TRUE(PollUntil([&] { return snapshots > before; }));
  }
  std::unique_ptr<ProcessWebView> view;
  Events ev;
  int loads = 0, snapshots = 0;
};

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
  bool pictured = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    LoadHtml(NamePageHtml(c.isE, "😁Student12", NamePageOkButtonBase64()));
    if (!pictured) {
      Picture("page_name");
      pictured = true;
    }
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
  Picture("page_loading");

  std::vector<StatusRow> rows = {{"名前", "&lt;b&gt;Tomo&lt;/b&gt;<br>"}, {"次の目標", "ステージ 60<br>", true}};
  LoadHtml(StatusPageHtml(rows, false));
  EXPECT_EQ(Probe("document.querySelector('td:nth-child(3)').textContent"), "probe=<b>Tomo</b>");
  Picture("page_status");
  EXPECT_EQ(Script("document.querySelector('a').click();"), "close_status");
  LoadHtml(StatusPageHtml(rows, true));
  EXPECT_EQ(Script("document.querySelectorAll('a')[1].click();"), "close_status");

  LoadHtml(ErrorPageHtml(true), "http://127.0.0.1:8099/failed");
  Picture("page_error");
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
  Picture("page_ranking");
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
  Picture("page_privacy");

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
