// The desktop web view: pages are shown by the helper process `quorvane-webview` (WebKitGTK in a
// window of its own, so GTK's main loop stays out of the game), driven over its standard input
// and output with the line protocol of web_wire.h.
//
// The helper starts on first use and is kept. Nothing here waits for it: commands are queued
// and written as the socket takes them, events are read without blocking in Poll(). When the
// helper is missing or ends, the page being shown is reported as a load error and the helper is
// started again on the next use; one that dies before it ever said it was ready is not started
// again until the page has been hidden, so a missing helper costs one error per page, not one
// per frame.
//
// The page sits over the game window's battle area: `area` reports that rectangle in
// root-window pixels each frame, and the helper's window follows it (moves, resizes, hiding).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/web/web_view.h"

namespace qv {

struct WebViewArea {
  int x = 0, y = 0, w = 0, h = 0;  // root-window pixels
  float scale = 1;                 // pixels per reference-canvas unit (for the margins)
  bool shown = false;              // the game window is visible (not hidden or minimised)
  uint64_t parentWindow = 0;       // the game window's X11 id, 0 when unknown
  bool operator==(const WebViewArea&) const = default;
};

class ProcessWebView final : public WebViewHost {
 public:
  // `helperPath`: the helper executable; `area`: the battle area now, false when unknown.
  ProcessWebView(std::string helperPath, std::function<bool(WebViewArea*)> area);
  ~ProcessWebView() override;
  ProcessWebView(const ProcessWebView&) = delete;
  ProcessWebView& operator=(const ProcessWebView&) = delete;

  void Init(WebViewHandlers handlers) override;
  void SetMargins(const WebViewMargins& m) override;
  void SetVisibility(bool visible) override;
  bool IsVisible() const override { return m_visible; }
  void LoadURL(const std::string& url) override;
  void LoadHTML(const std::string& html, const std::string& baseUrl) override;
  void Poll() override;

  // Tests and the gallery: run a script in the page, write a picture of the page.
  void RunScript(const std::string& js);
  void Snapshot(const std::string& pngPath);
  // Called with every event line as it arrives (tests wait on "loaded" and "snapshot").
  void SetEventTap(std::function<void(const std::string& ev, const std::string& line)> tap) { m_tap = std::move(tap); }
  bool Running() const { return m_fd >= 0; }
  pid_t Pid() const { return m_pid; }

 private:
  enum class State { Idle, Running, Broken };
  void Use();  // starts the helper when it is not running (and may be)
  bool Start();
  void Stop();
  void Send(const std::string& line);
  void Flush();
  void HandleLine(const std::string& line);
  void Died(const std::string& why);
  void SendFrame(bool force);

  std::string m_helperPath;
  std::function<bool(WebViewArea*)> m_area;
  WebViewHandlers m_handlers;
  WebViewMargins m_margins;
  bool m_visible = false;
  State m_state = State::Idle;
  bool m_ready = false;
  int m_fd = -1;
  pid_t m_pid = -1;
  std::string m_out, m_in;
  WebViewArea m_lastArea;
  bool m_haveArea = false;
  uint64_t m_sentParent = 0;
  std::string m_lastFrame;
  std::function<void(const std::string&, const std::string&)> m_tap;
  std::string m_pendingError;  // a failure to report from the next Poll, never from inside a call
};

}  // namespace qv
