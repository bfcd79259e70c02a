// The web view's headless twin: no pages are rendered. It records what the game loaded and
// plays the events a real view would send (a page starts loading after every load), and the
// driver steers it: a page message as if the page had navigated to "zamvi:MESSAGE", or a load
// failure of the page shown. Events wait for the next Poll(), as the real ones do.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/web/web_view.h"

namespace qv {

class HeadlessWebView final : public WebViewHost {
 public:
  struct Page {
    bool isHtml = false;
    std::string address;  // the address loaded, or the base address of the HTML
    std::string html;     // the HTML text (isHtml)
    std::string title;    // the <title> of the HTML, empty for addresses
  };

  void Init(WebViewHandlers handlers) override;
  void SetMargins(const WebViewMargins& m) override { m_margins = m; }
  void SetVisibility(bool visible) override { m_visible = visible; }
  bool IsVisible() const override { return m_visible; }
  void LoadURL(const std::string& url) override;
  void LoadHTML(const std::string& html, const std::string& baseUrl) override;
  void Poll() override;

  // A player who keeps the name offered: every name page is answered at once with the name
  // preset in its input, as two taps on OK would (for runs without a player at the pages).
  void SetKeepName(bool keep) { m_keepName = keep; }

  // Driver controls.
  void Navigate(const std::string& uri);     // a link of the page; "zamvi:" ones become messages
  void FailLoad(const std::string& reason);  // the page shown fails to load
  const Page& Current() const { return m_page; }
  const std::string& LastHtml() const { return m_lastHtml; }
  const WebViewMargins& Margins() const { return m_margins; }
  int LoadCount() const { return m_loads; }

 private:
  void Loaded(Page page);
  WebViewHandlers m_handlers;
  WebViewMargins m_margins;
  bool m_visible = false;
  Page m_page;
  std::string m_lastHtml;
  int m_loads = 0;
  int m_generation = 0;
  bool m_keepName = false;
  std::deque<std::function<void(WebViewHandlers&)>> m_events;
};

// The text of the first <title> element of an HTML page, or empty.
std::string HtmlTitle(const std::string& html);

}  // namespace qv
