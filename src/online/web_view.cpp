// Opening, closing and loading pages in the one web view, and the pages the game builds
// (status, loading, error, name).
#include <memory>

#include "battle/com.h"
#include "online/protocol.h"
#include "online/web_pages.h"
#include "platform/log.h"
#include "platform/web/web_view.h"

namespace qv {

WebViewHost* Com::WebView() {
  // The pointer doubles as the mark that the poller is registered: once it is set, later calls
  // skip this block and Poll is not added twice. While the engine has no web host, each call tries
  // again and returns null, so callers must test the result.
  if (!_webView && engine().web) {
    _webView = engine().web;
    // Page events arrive only through this poll, so they never outlive the controller.
    engine().AddPoller(gameObject(), [this] {
      if (_webView) _webView->Poll();
    });
  }
  return _webView;
}

std::string Com::WebPagesBase() const {
  return _settings.Get(protocol::kServerSetting) + std::string(protocol::kShowRankingPath);
}

// `url` is either an address or one of the words "Status" and "You", whose pages are built here in
// the game and loaded as HTML.
void Com::ShowWebView(std::string_view url, std::string_view /*type0*/, bool isRanking) {
  WebViewHost* web = WebView();
  // 1.
  int64_t now = GetUnixTime();
  // The 30 seconds count from the last load, as this branch leaves _lastRankingTime alone. After a
  // load at 1000, a request at 1029 only shows the view again and one at 1030 loads.
  if (isRanking && now - _lastRankingTime < 30) {
    if (web) web->SetVisibility(true);
    return;
  }
  // 2.
  _lastRankingTime = isRanking ? now : 0;
  _lastURL = std::string(url);
  _isLastRanking = isRanking;
  SetActive(_Header, false);
  if (!web) {
    LogLine("ShowWebView: no web view on this device, " + _lastURL + " not shown");
    return;
  }
  // 3.
  WebViewHandlers h;
  // showNameSettingWebView puts its own handlers on the same view, so this method installs its
  // full set before every load it starts.
  h.onMessage = [this](const std::string& msg) { OnWebViewMessage(msg); };
  h.onError = [this](const std::string& why) {
    LogLine("web page failed: " + why);
    ShowErrorWebView();
  };
  // The view becomes visible only once the page reports its start; until then the settings panel
  // stays as it was.
  h.onStarted = [this](const std::string&) {
    if (_webView) _webView->SetVisibility(true);
    SetActive(_Setting, false);
  };
  h.onHooked = [](const std::string& link) { LogLine("web page link not followed: " + link); };
  web->Init(std::move(h));
  web->SetMargins({});
  // 4.
  if (url == "Status") web->LoadHTML(GetStatusHTML(), WebPagesBase());
  else if (url == "You") web->LoadHTML(GetLocalRanking(), "You");
  else web->LoadURL(_lastURL);
}

// Uses the member instead of WebView(), so closing never sets the view up. The page is only
// hidden, which lets ShowWebView bring a recent ranking page back without loading it.
void Com::EndWebView() {
  if (_webView) _webView->SetVisibility(false);
}

void Com::ShowLoadingWebView() {
  if (WebViewHost* web = WebView()) web->LoadHTML(LoadingPageHtml(_isE), "ShowLoadingWebView");
}

// Goes on within the page session that ShowWebView opened: handlers, margins and the ranking marks
// stay as they are, and only the address changes.
void Com::NextWebView(std::string_view url) {
  _lastURL = std::string(url);
  if (WebViewHost* web = WebView()) web->LoadURL(_lastURL);
}

void Com::ShowErrorWebView() {
  // Without this reset, a ranking request soon after a failure would take the 30-second shortcut
  // and show the error page again.
  _lastRankingTime = 0;
  if (WebViewHost* web = WebView()) web->LoadHTML(ErrorPageHtml(_isE), _lastURL);
}

void Com::CloseWebPage() {
  EndWebView();
  ResetTab();
  SetActive(_Header, true);
}

std::string Com::GetStatusHTML() {
  AddLocal(_ShowStatus_str, 1);
  const bool e = _isE;
  auto n = [this](std::string_view key) { return LoadLocalInt(key, 0); };
  int64_t goal = checkClearRewardStage(LoadLocalInt(_stageNo_str, 1), false)[1];
  std::string stages = e ? "stages" : "ステージ";
  std::string date = LoadLocal(_firstBootDate_str);
  // Keeps the text before the first space, or all of it when there is none. A stored "23/05/01
  // 09:30" gives "23/05/01", and the row below puts "20" in front: "2023/05/01".
  date = date.substr(0, date.find(' '));
  // Values go into the cells as HTML, so the two stored texts, name and date, are escaped here;
  // the others are formatted numbers.
  std::vector<StatusRow> rows = {
      {e ? "Name" : "名前", protocol::HtmlEscape(LoadLocal(_userName_str)) + "<br>"},
      {e ? "Admission date" : "入学日", "20" + protocol::HtmlEscape(date) + "<br>"},
      {e ? "Play days" : "プレイ日数", std::to_string(n(_playDayCount_str)) + (e ? "days" : "日") + "<br>"},
      {e ? "Max stages" : "到達ステージ", AddComma(n(_maxClearStage_str)) + stages + "<br>"},
      {e ? "NextGoal" : "次の目標",
       e ? "Stage " + AddComma(goal) : "ステージ " + AddComma(goal, false, false, true) + "<br>", true},
      {e ? "Max progress/day" : "最大進行/日", AddComma(n(_todaysProgress_str)) + stages + "<br>"},
      {e ? "Skipping class counts" : "飛び級数", AddComma(n(_SkipClass_str)) + (e ? " stages" : " ステージ") + "<br>"},
      {e ? "Tap pow" : "タップ攻撃力", AddComma(GetTapPow(true, -1, false)) + " DMG<br>"},
      {e ? "Team pow" : "チーム攻撃力", AddComma(GetTotalTeamDPS(true)) + " DPS<br>"},
      {e ? "Max coins" : "最大獲得コイン", AddComma(n(_maxCoin_str)) + (e ? "" : "枚") + "<br>"},
      {e ? "Video views" : "動画ガチャ回数", std::to_string(n(_rewardGet_str)) + (e ? "" : "回") + "<br>"},
      {e ? "Defeated enemy" : "倒した敵", AddComma(n(_defeatedEnemy_str)) + (e ? "" : "体") + "<br>"},
      {e ? "TapCount" : "タップ回数", AddComma(n(_tapCount_str)) + (e ? "" : "回") + "<br>"},
  };
  return StatusPageHtml(rows, e);
}

void Com::showNameSettingWebView(Action callBack) {
  WebViewHost* web = WebView();
  // Each close of this page runs the continuation once, whatever the page sends after.
  auto done = std::make_shared<bool>(false);
  // The message and error handlers each hold a copy of this lambda, so the flag must be shared: a
  // plain bool captured by value would let each copy run callBack. It is set before callBack, so a
  // nested call does nothing.
  auto finish = [this, done, callBack] {
    if (*done) return;
    *done = true;
    if (_webView) _webView->SetVisibility(false);
    if (callBack) callBack();
  };
  if (!web) {
    // Without a web view the generated name stays, and the game goes on.
    LogLine("name page: no web view on this device; the name stays " + LoadLocal(_userName_str));
    SetTimeout(finish, 0);
    return;
  }
  WebViewHandlers h;
  h.onMessage = [this, finish, done](const std::string& msg) {
    if (*done) return;  // a tap that arrives after the page closed changes nothing
    static constexpr std::string_view kClose = "close_nameSetting";
    size_t at = msg.find(kClose);
    if (at == std::string::npos) return;  // nothing else counts while the name page is open
    std::string name;
    // The name is everything after the "=". In "close_nameSetting=Ann%20B" the key has 17
    // characters, so the text from index 18 is decoded to "Ann B". A message without "=", or with
    // nothing after it, leaves the name empty and the stored one unchanged.
    if (size_t eq = msg.find("close_nameSetting="); eq != std::string::npos)
      name = PercentDecode(msg.substr(eq + kClose.size() + 1));
    if (name.empty()) {
      LogLine("name page: closed without a name; the name stays");
    } else {
      // Stored as decoded, not escaped; the page builders escape it on output. Saving comes before
      // finish(), so callBack already reads the new name.
      SaveLocal(_userName_str, name);
      SendRanking(false);
    }
    SE_btn();
    finish();
  };
  // A page that cannot be shown at all (the viewer missing or crashed) must not hold the game:
  // the name stays and the page counts as closed.
  h.onError = [finish](const std::string& why) {
    LogLine("name page cannot be shown (" + why + "); the name stays");
    finish();
  };
  web->Init(std::move(h));
  // Shown at once, since this handler set has no onStarted to do it later.
  web->SetVisibility(true);
  web->SetMargins({});
  web->LoadHTML(NamePageHtml(_isE, LoadLocal(_userName_str), NamePageOkButtonBase64()), WebPagesBase());
}

// Passing false for isRanking clears _lastRankingTime, so the next ranking request loads its page
// instead of revealing the policy page.
void Com::ShowPrivacyPolicy() {
  ShowWebView(_settings.Get(protocol::kServerSetting) + std::string(protocol::kPrivacyPolicyPath) +
                  "?lang=" + (_isE ? "en" : "jp"),
              {}, false);
}

void Com::ShowKiyakuGem() {
  ShowWebView(
      _settings.Get(protocol::kServerSetting) + std::string(protocol::kKiyakuPath) + "?lang=" + (_isE ? "en" : "jp"),
      {}, false);
}

}  // namespace qv
