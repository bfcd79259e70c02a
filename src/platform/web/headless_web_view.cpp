#include "platform/web/headless_web_view.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace qv {

std::string HtmlTitle(const std::string& html) {
  std::string lower = html;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  size_t open = lower.find("<title");
  if (open == std::string::npos) return {};
  size_t start = lower.find('>', open);
  if (start == std::string::npos) return {};
  size_t end = lower.find("</title", start);
  if (end == std::string::npos) return {};
  return html.substr(start + 1, end - start - 1);
}

void HeadlessWebView::Init(WebViewHandlers handlers) {
  m_handlers = std::move(handlers);
  // Events of the old handlers' pages are not handed to the new ones.
  m_events.clear();
  ++m_generation;
}

void HeadlessWebView::Loaded(Page page) {
  ++m_loads;
  m_page = std::move(page);
  std::string address = m_page.address;
  m_events.push_back([address](WebViewHandlers& h) {
    if (h.onStarted) h.onStarted(address);
  });
}

void HeadlessWebView::LoadURL(const std::string& url) { Loaded({false, url, {}, {}}); }

namespace {
// The preset value of the name page's input (id nextName), its entities decoded.
bool NamePageValue(const std::string& html, std::string* value) {
  if (html.find("zamvi:close_nameSetting=") == std::string::npos) return false;
  size_t at = html.find("id='nextName'");
  if (at == std::string::npos) return false;
  size_t v = html.find("value='", at);
  if (v == std::string::npos) return false;
  v += 7;
  size_t end = html.find('\'', v);
  if (end == std::string::npos) return false;
  std::string raw = html.substr(v, end - v), out;
  static const std::pair<const char*, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
  for (size_t i = 0; i < raw.size();) {
    bool done = false;
    for (auto& [name, c] : kEntities)
      if (raw.compare(i, std::strlen(name), name) == 0) {
        out += c;
        i += std::strlen(name);
        done = true;
        break;
      }
    if (!done) out += raw[i++];
  }
  *value = out;
  return true;
}
}  // namespace

void HeadlessWebView::LoadHTML(const std::string& html, const std::string& baseUrl) {
  m_lastHtml = html;
  Loaded({true, baseUrl, html, HtmlTitle(html)});
  std::string name;
  if (m_keepName && NamePageValue(html, &name)) {
    // As the page would navigate: the address carries the name percent-encoded once more.
    std::string encoded;
    for (char c : name) encoded += c == '%' ? std::string("%25") : std::string(1, c);
    m_events.push_back([encoded](WebViewHandlers& h) {
      if (h.onMessage) h.onMessage("close_nameSetting=" + encoded);
    });
  }
}

void HeadlessWebView::Navigate(const std::string& uri) {
  std::string message;
  if (PageMessageOf(uri, &message)) {
    m_events.push_back([message](WebViewHandlers& h) {
      if (h.onMessage) h.onMessage(message);
    });
  } else {
    LoadURL(uri);
  }
}

void HeadlessWebView::FailLoad(const std::string& reason) {
  m_events.push_back([reason](WebViewHandlers& h) {
    if (h.onError) h.onError(reason);
  });
}

void HeadlessWebView::Poll() {
  // Handlers may load again or re-initialise; what they queue waits for the next poll.
  auto now = std::move(m_events);
  m_events.clear();
  int generation = m_generation;
  for (auto& e : now) {
    if (generation != m_generation) break;  // re-initialised by a handler
    WebViewHandlers h = m_handlers;         // a handler may replace the handlers while it runs
    e(h);
  }
}

}  // namespace qv
