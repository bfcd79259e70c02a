// Every page the web view shows, in both languages, laid out by the real engine in the page
// area of a 540 x 960 window (the layout test of the game's screens, for its pages): the page
// reports where its texts and links stand through its message channel, and no text stands
// outside the page or on another text, no text is smaller than 12 CSS pixels (20 screen pixels
// here), and every link back to the game is a button a thumb can hit. The pages come from
// where the game takes them: the status and local-record pages from a running game with some
// progress, the ranking and policy pages from a real server holding a few players.
// With QV_GALLERY_DIR set, a picture of every page is written there (page_NAME_LANG.png).
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/com.h"
#include "online/protocol.h"
#include "online/web_pages.h"
#include "server/harness/server_process.h"
#include "support/in_game.h"
#include "webview/web_view_fixture.h"

namespace qv::test {
namespace {

// What the page says about its own layout, in CSS pixels of the page.
constexpr const char* kMeasure = R"js((function () {
  var width = document.documentElement.clientWidth, boxes = [], faults = [], smallest = 1000;
  var walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (var n; (n = walk.nextNode());) {
    var text = n.textContent.trim();
    if (!text) continue;
    var style = getComputedStyle(n.parentElement);
    if (style.visibility === 'hidden' || style.display === 'none') continue;
    smallest = Math.min(smallest, parseFloat(style.fontSize));
    var range = document.createRange();
    range.selectNodeContents(n);
    var rects = range.getClientRects();
    for (var i = 0; i < rects.length; ++i) {
      var r = rects[i];
      if (r.width < 1 || r.height < 1) continue;
      boxes.push({node: n, text: text.slice(0, 24), x: r.left + scrollX, y: r.top + scrollY, w: r.width, h: r.height});
    }
  }
  boxes.forEach(function (b) {
    if (b.x < -1 || b.x + b.w > width + 1 || b.y < -1) faults.push('outside the page: ' + b.text);
  });
  for (var i = 0; i < boxes.length; ++i)
    for (var j = i + 1; j < boxes.length; ++j) {
      var a = boxes[i], b = boxes[j];
      if (a.node === b.node) continue;
      var w = Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x);
      var h = Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y);
      if (w > 2 && h > 2) faults.push('"' + a.text + '" runs into "' + b.text + '"');
    }
  if (document.documentElement.scrollWidth > width + 1)
    faults.push('scrolls sideways: ' + document.documentElement.scrollWidth + ' > ' + width);
  var links = document.querySelectorAll("a[href^='zamvi:']");
  links.forEach(function (a) {
    var r = a.getBoundingClientRect(), bg = getComputedStyle(a).backgroundColor;
    if (r.height < 36 || r.width < 60 || bg === 'rgba(0, 0, 0, 0)' || bg === 'transparent')
      faults.push('not a button: ' + a.textContent + ' (' + Math.round(r.width) + ' x ' + Math.round(r.height) +
                  ', ' + bg + ')');
  });
  return JSON.stringify({width: width, texts: boxes.length, links: links.length, smallest: smallest, faults: faults});
})())js";

struct PageLayout {
  int width = 0, texts = 0, links = 0;
  double smallest = 0;
  std::vector<std::string> faults;
};

class PageLayoutTest : public WebViewHost {
 protected:
  PageLayout Measure() {
    std::string m = Probe(kMeasure);
    PageLayout l;
    if (m.rfind("probe=", 0) != 0) {
      l.faults.push_back("no answer from the page: " + m);
      return l;
    }
    auto j = nlohmann::json::parse(m.substr(6), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      l.faults.push_back("unreadable answer: " + m);
      return l;
    }
    l.width = j.value("width", 0);
    l.texts = j.value("texts", 0);
    l.links = j.value("links", 0);
    l.smallest = j.value("smallest", 0.0);
    for (auto& f : j["faults"]) l.faults.push_back(f.get<std::string>());
    return l;
  }
};

// The measure itself: a page with each fault is caught.
TEST_F(PageLayoutTest, FindsTextOutsideThePageTextOnTextAndLinksThatAreNoButtons) {
  LoadHtml(
      "<html><head><meta charset='UTF-8'></head><body style='margin:0;font-size:14px'>"
      "<div style='white-space:nowrap'>a line wider than the page, far wider than its 320 pixels</div>"
      "<p>first</p><p style='margin-top:-30px'>second</p><a href='zamvi:close'>x</a></body></html>");
  PageLayout l = Measure();
  auto has = [&](const std::string& part) {
    for (const std::string& f : l.faults)
      if (f.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("outside the page: a line wider")) << ::testing::PrintToString(l.faults);
  EXPECT_TRUE(has("scrolls sideways"));
  EXPECT_TRUE(has("\"first\" runs into \"second\""));
  EXPECT_TRUE(has("not a button: x"));
}

class PagesLook : public PageLayoutTest, public ::testing::WithParamInterface<std::string> {
 protected:
  bool English() const { return GetParam() == "en"; }
  // Pictures the page shown and checks its layout; `links` is how many buttons it must have.
  void Check(const std::string& name, int links) {
    SCOPED_TRACE(name);
    Picture("page_" + name + "_" + GetParam());
    PageLayout l = Measure();
    EXPECT_EQ(l.width, 320) << "the page is laid out for its viewport's width";
    EXPECT_GT(l.texts, 0);
    EXPECT_EQ(l.links, links);
    EXPECT_GE(l.smallest, 12);
    for (const std::string& f : l.faults) ADD_FAILURE() << f;
  }
};

TEST_P(PagesLook, EveryPageFitsThePhoneScreenWithRealButtons) {
  const bool en = English();
  // The game's own pages, as the running game builds them.
  {
    PlayerGame g;
    g.Boot(GetParam());
    ASSERT_NE(g.com, nullptr);
    g.game->Run(
        "set userName string Tomo the Great 2nd\nset firstBootDate string 24/03/07 12:34\n"
        "set playDayCount int 412\nset maxClearStage int 123456\nset todaysProgress int 4520\n"
        "set SkipClass int 30000\nset maxCoin int 987654321098765\nset rewardGet int 12345\n"
        "set defeatedEnemy int 4321987\nset tapCount int 20000000\nset stageNo int 123457");
    g.com->SaveLocal(Com::_stageRanking_str, "2025/12/30\t310\n2025/12/31\t4520\n" + g.com->GetYMD(true) + "\t120\n");
    LoadHtml(g.com->GetStatusHTML());
    Check("status", 2);
    LoadHtml(g.com->GetLocalRanking(), "You");
    Check("record", 0);
  }
  LoadHtml(NamePageHtml(en, "😁Student12", NamePageOkButtonBase64()));
  Check("name", 0);
  LoadHtml(LoadingPageHtml(en), "ShowLoadingWebView");
  Check("loading", 0);
  LoadHtml(ErrorPageHtml(en), "http://127.0.0.1:8099/failed");
  Check("error", 1);

  // The server's pages, with the sheet the server serves.
  server::harness::TempDir data("qv-page-look");
  const std::string conf = std::string(QV_SOURCE_DIR) + "/settings/game.conf";
  server::harness::ServerProcess srv(
      {"--db", "sqlite", "--data", data.path(), "--settings", conf, "--quiet", "--rate-limit", "0"});
  ASSERT_TRUE(srv.Ok()) << srv.Error();
  Settings settings = Settings::Load(conf);
  httplib::Client client(srv.BaseUrl());
  auto scramble = [&](int64_t v) {
    return protocol::ScrambleScore("abc1234", std::to_string(v), settings.Get("score_suffix"));
  };
  const struct {
    const char* uid;
    const char* name;
    int64_t stage, coin, today;
  } players[] = {{"abc1234567", "Tomo the Great 2nd", 1520, 98765432, 120},
                 {"bcd2345678", "さくら🌸", 2210, 123456789, 340},
                 {"cde3456789", "", 870, 5432100, 90},
                 {"def4567890", "A_name_of_thirty_characters_xy", 3005, 999999999, 15}};
  for (const auto& p : players) {
    protocol::Form form = {{"isEnglish", en ? "true" : "false"},
                           {"maxCoin", scramble(p.coin)},
                           {"dayProgressStage", scramble(p.today)},
                           {"maxClearStage", scramble(p.stage)},
                           {"save", "1"},
                           {"userHash", p.uid},
                           {"userName", p.name},
                           {"dev", "Desktop|host|model|Debian 12"},
                           {"playCount", "2"},
                           {"localTime", "1766500000"},
                           {"ver", "0.1.0"}};
    auto r = client.Post(std::string(protocol::kSaveRankingPath), protocol::EncodeForm(form),
                         "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
  }
  const std::string lang = en ? "en" : "jp";
  LoadUrl(srv.BaseUrl() + std::string(protocol::kShowRankingPath) + "?t=1&lang=" + lang +
          "&type=event&myID=abc1234567&isE=" + (en ? "true" : "false") + "&ver=0.1.0&isIOS=");
  // The sheet came from the server: the page wears it.
  EXPECT_EQ(Probe("getComputedStyle(document.querySelector(\"a[href^='zamvi:close']\")).borderTopLeftRadius"),
            "probe=12px");
  Check("ranking", 5);  // two closes, two other boards, the name change
  LoadUrl(srv.BaseUrl() + std::string(protocol::kPrivacyPolicyPath) + "?lang=" + lang);
  Check("privacy", 2);
  LoadUrl(srv.BaseUrl() + std::string(protocol::kKiyakuPath) + "?lang=" + lang);
  Check("kiyaku", 2);
  EXPECT_TRUE(ev.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, PagesLook, ::testing::Values("ja", "en"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace qv::test
