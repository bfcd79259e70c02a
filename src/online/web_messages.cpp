// What the pages of ShowWebView say to the game (the text after "zamvi:"), and outside links.
#include <cctype>

#include "battle/com.h"
#include "platform/log.h"
#include "platform/web/web_view.h"

namespace qv {

namespace {

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// An absolute http or https address without white space or control characters: the only kind
// a page may hand to the desktop's browser (anything else could name a file or a program).
bool IsWebAddress(std::string_view url) {
  auto startsWith = [&](std::string_view p) {
    if (url.size() <= p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  if (!startsWith("https://") && !startsWith("http://")) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

void Com::OnWebViewMessage(const std::string& msg) {
  if (Contains(msg, "https")) {
    SE_btn();
    CloseWebPage();
    Set3DCamera(true);
    ShowGame();
    GetURL(msg);
  } else if (msg == "close_kiyaku") {
    SE_btn_cancel();
    CloseWebPage();
    ShowInterstital(120, false);
  } else if (msg == "close_status") {
    SE_btn_cancel();
    EndWebView();
    ResetTab();
    ShowSetting();
    SetActive(_Header, true);
    ShowInterstital(120, false);
  } else if (msg == "close_ranking") {
    SE_btn_cancel();
    CloseWebPage();
    Set3DCamera(true);
    ShowGame();
    ShowInterstital(120, false);
  } else if (msg == "close") {
    SE_btn_cancel();
    CloseWebPage();
    ShowGame();
    ShowInterstital(120, false);
  } else if (msg == "nameSetting") {
    EndWebView();
    // Back on the page the name was changed from, reloaded so that it shows the new name.
    std::string back = _lastURL;
    bool wasRanking = _isLastRanking;
    showNameSettingWebView([this, back, wasRanking] {
      _lastRankingTime = 0;
      ShowWebView(back, {}, wasRanking);
    });
  } else if (msg == "share") {
    Share();
  } else if (Contains(msg, "link_")) {
    std::string type = msg;
    for (size_t at; (at = type.find("link_")) != std::string::npos;) type.erase(at, 5);
    std::string u = getRankingURL(type);
    if (u != _lastURL) {
      // The loading page stands until the board's first bytes replace it.
      ShowLoadingWebView();
      SetTimeout([this, u] { NextWebView(u); }, 0);
    }
  }
}

void Com::GetURL(std::string_view url) {
  std::string u(url);
  if (!IsWebAddress(u)) {
    LogLine("GetURL: not a web address, not opened: " + u);
    return;
  }
  OpenAddress(u);
}

}  // namespace qv
