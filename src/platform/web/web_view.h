// The in-app web view: one page surface over the game's battle area that loads addresses or
// HTML text and reports back what its pages say. Pages talk to the game by navigating to
// "zamvi:MESSAGE"; the view cancels that navigation and hands MESSAGE (percent-decoded once)
// to the message handler.
//
// Everything is asynchronous: calls return at once, handlers run later on the main thread from
// Poll(), never from inside a call. A host that cannot show pages (its process missing or
// crashed) reports that as a load error of the page being shown.
#pragma once

#include <functional>
#include <string>

namespace qv {

struct WebViewHandlers {
  std::function<void(const std::string&)> onMessage;  // text after "zamvi:"
  std::function<void(const std::string&)> onError;    // why the page failed to load
  std::function<void(const std::string&)> onStarted;  // address of a page that began loading
  std::function<void(const std::string&)> onHooked;   // a link the view refused to follow
};

// Space kept free around the page inside the battle area, in reference-canvas units.
struct WebViewMargins {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const WebViewMargins&) const = default;
};

class WebViewHost {
 public:
  virtual ~WebViewHost() = default;
  // Replaces every handler; missing handlers drop their events.
  virtual void Init(WebViewHandlers handlers) = 0;
  virtual void SetMargins(const WebViewMargins& m) = 0;
  virtual void SetVisibility(bool visible) = 0;
  virtual bool IsVisible() const = 0;
  virtual void LoadURL(const std::string& url) = 0;
  virtual void LoadHTML(const std::string& html, const std::string& baseUrl) = 0;
  // Delivers what happened since the last call (once per frame).
  virtual void Poll() = 0;
};

// The page message of a "zamvi:" address, or false for any other address. The text after the
// scheme is percent-decoded once; a '%' that does not start a valid escape stays as it is, and
// '+' stays a plus (pages navigate with %20 for spaces).
bool PageMessageOf(const std::string& uri, std::string* message);
std::string PercentDecode(const std::string& s);

}  // namespace qv
