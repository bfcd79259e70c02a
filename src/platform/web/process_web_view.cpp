/*
 * Runs the page viewer as a child process and exchanges JSON lines with it over one socket pair.
 * Page calls first make sure the helper runs, then queue a command that is written as far as the
 * socket accepts; Poll sends the remainder, reads events and passes them to the handlers. The
 * state decides what is possible: commands are dropped unless it is Running, and Broken blocks
 * restarts until the view is hidden. Failures met while sending or starting are stored and
 * reported by a later Poll, so callers are not re-entered by their own error handler.
 */
#include "platform/web/process_web_view.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/web/web_wire.h"

extern char** environ;

namespace qv {

using nlohmann::json;

namespace {
// The dump is compact and JSON escapes newlines inside strings, so the added newline is the only
// one and marks the end of the command.
std::string Line(std::string_view op, json fields = json::object()) {
  fields["op"] = op;
  // Invalid UTF-8 in a page text is replaced rather than failing the whole command.
  return fields.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}
}  // namespace

ProcessWebView::ProcessWebView(std::string helperPath, std::function<bool(WebViewArea*)> area)
    : m_helperPath(std::move(helperPath)), m_area(std::move(area)) {}

ProcessWebView::~ProcessWebView() { Stop(); }

bool ProcessWebView::Start() {
  int sv[2];
  // Close-on-exec keeps both ends out of the spawned program; the copies that dup2 makes on
  // descriptors 0 and 1 do not inherit the flag, so just those survive.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
    LogLine(std::string("web view: no socket: ") + std::strerror(errno));
    return false;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, sv[1], 0);
  posix_spawn_file_actions_adddup2(&fa, sv[1], 1);
  char* argv[] = {const_cast<char*>(m_helperPath.c_str()), nullptr};
  pid_t pid = -1;
  int rc = posix_spawn(&pid, m_helperPath.c_str(), &fa, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  // The parent must drop its copy of the helper's end, or recv would not see end of stream when
  // the helper exits.
  close(sv[1]);
  if (rc != 0) {
    close(sv[0]);
    LogLine("web view: cannot start " + m_helperPath + ": " + std::strerror(rc));
    return false;
  }
  // Poll and Flush rely on this: a blocking socket would stall the game whenever the helper is
  // silent or slow to read.
  fcntl(sv[0], F_SETFL, fcntl(sv[0], F_GETFL) | O_NONBLOCK);
  m_fd = sv[0];
  m_pid = pid;
  // Per-process state starts afresh, so a new helper gets the parent window and frame again and no
  // leftover bytes from the previous one.
  m_ready = false;
  m_in.clear();
  m_out.clear();
  m_sentParent = 0;
  m_lastFrame.clear();
  m_state = State::Running;
  return true;
}

void ProcessWebView::Stop() {
  if (m_fd >= 0) {
    // Closing its input ends the helper; the signal covers one that no longer reads.
    close(m_fd);
    m_fd = -1;
  }
  if (m_pid > 0) {
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }
}

void ProcessWebView::Died(const std::string& why) {
  bool wasReady = m_ready;
  if (m_fd >= 0) {
    close(m_fd);
    m_fd = -1;
  }
  if (m_pid > 0) {
    // Zero means the child is still running, so it is killed first to let the blocking wait
    // return. Either way the child is reaped and leaves no zombie.
    if (waitpid(m_pid, nullptr, WNOHANG) == 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    m_pid = -1;
  }
  m_out.clear();
  m_in.clear();
  m_ready = false;
  // A helper that had reported ready may be restarted on next use; one that never did counts as
  // broken. The state is settled before onError runs, so a handler that loads another page from
  // there already sees it.
  m_state = wasReady ? State::Idle : State::Broken;
  LogLine("web view: " + why);
  if (m_handlers.onError) m_handlers.onError(why);
}

void ProcessWebView::Use() {
  if (m_state == State::Running || m_state == State::Broken) return;
  if (!Start()) {
    m_state = State::Broken;
    m_pendingError = "the page viewer could not be started";
    return;
  }
  // A fresh helper knows nothing of the view, so position and visibility are sent ahead of the
  // command that caused the start.
  SendFrame(true);
  if (m_visible) Send(Line(webwire::kShow));
}

void ProcessWebView::Send(const std::string& line) {
  if (m_state != State::Running) return;
  m_out += line;
  Flush();
}

void ProcessWebView::Flush() {
  while (m_fd >= 0 && !m_out.empty()) {
    ssize_t n = send(m_fd, m_out.data(), m_out.size(), MSG_NOSIGNAL);
    if (n > 0) {
      // A partial write removes just the bytes taken; the tail keeps its place ahead of later
      // commands.
      m_out.erase(0, static_cast<size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      return;  // the helper is busy; the rest goes out on a later poll
    } else {
      m_pendingError = "the page viewer stopped";
      return;
    }
  }
}

void ProcessWebView::Init(WebViewHandlers handlers) { m_handlers = std::move(handlers); }

void ProcessWebView::SetMargins(const WebViewMargins& m) {
  m_margins = m;
  SendFrame(false);
}

void ProcessWebView::SetVisibility(bool visible) {
  m_visible = visible;
  // Hiding is what lifts the Broken state. There is no helper to tell, so nothing is sent.
  if (!visible && m_state == State::Broken) {
    // The page was closed: the next page may try the helper again.
    m_state = State::Idle;
    return;
  }
  // Only showing starts the helper; hiding a view that has none sends nothing.
  if (visible) Use();
  Send(Line(visible ? webwire::kShow : webwire::kHide));
}

void ProcessWebView::LoadURL(const std::string& url) {
  Use();
  Send(Line(webwire::kLoad, {{"url", url}}));
}

void ProcessWebView::LoadHTML(const std::string& html, const std::string& baseUrl) {
  Use();
  Send(Line(webwire::kHtml, {{"html", html}, {"base", baseUrl}}));
}

void ProcessWebView::RunScript(const std::string& js) { Send(Line(webwire::kScript, {{"js", js}})); }

void ProcessWebView::Snapshot(const std::string& pngPath) { Send(Line(webwire::kSnapshot, {{"path", pngPath}})); }

void ProcessWebView::SendFrame(bool force) {
  if (m_state != State::Running) return;
  WebViewArea a;
  if (!m_area || !m_area(&a)) return;
  // The parent goes out before the frame, and again only when the window id changes.
  if (a.parentWindow && a.parentWindow != m_sentParent) {
    Send(Line(webwire::kParent, {{"xid", a.parentWindow}}));
    m_sentParent = a.parentWindow;
  }
  // Margins are in canvas units, the area in pixels. With scale 0.8, x 100, width 600 and side
  // margins of 10, each margin is 8 pixels, giving x 108 and width 584. Sizes stay at least 1 when
  // margins exceed the area.
  int l = static_cast<int>(std::lround(m_margins.left * a.scale));
  int t = static_cast<int>(std::lround(m_margins.top * a.scale));
  int r = static_cast<int>(std::lround(m_margins.right * a.scale));
  int b = static_cast<int>(std::lround(m_margins.bottom * a.scale));
  json f = {{"x", a.x + l},
            {"y", a.y + t},
            {"w", std::max(1, a.w - l - r)},
            {"h", std::max(1, a.h - t - b)},
            {"shown", a.shown}};
  std::string line = Line(webwire::kFrame, f);
  // Poll calls this every time, so an unchanged frame is recognised by its serialised line and not
  // sent again.
  if (!force && line == m_lastFrame) return;
  m_lastFrame = line;
  Send(line);
}

void ProcessWebView::HandleLine(const std::string& line) {
  json j = json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("ev") || !j["ev"].is_string()) {
    LogLine("web view: unreadable line from the helper: " + line.substr(0, 200));
    return;
  }
  std::string ev = j["ev"];
  auto text = [&](const char* k) {
    return j.contains(k) && j[k].is_string() ? j[k].get<std::string>() : std::string();
  };
  // The tap sees each well-formed event before the handlers do, including kinds that no branch
  // below handles.
  if (m_tap) m_tap(ev, line);
  // A handler may re-initialise the view; each event uses the handlers current when it arrives.
  if (ev == webwire::kReady) {
    m_ready = true;
  } else if (ev == webwire::kMessage) {
    if (m_handlers.onMessage) m_handlers.onMessage(text("text"));
  } else if (ev == webwire::kError) {
    if (m_handlers.onError) m_handlers.onError(text("text"));
  } else if (ev == webwire::kStarted) {
    if (m_handlers.onStarted) m_handlers.onStarted(text("url"));
  } else if (ev == webwire::kHooked) {
    if (m_handlers.onHooked) m_handlers.onHooked(text("url"));
  }
}

void ProcessWebView::Poll() {
  if (!m_pendingError.empty()) {
    std::string why = std::move(m_pendingError);
    m_pendingError.clear();
    // A failed write leaves the process to be cleaned up by Died; a failed start left none, so
    // only the error is reported.
    if (m_state == State::Running) {
      Died(why);
    } else {
      LogLine("web view: " + why);
      if (m_handlers.onError) m_handlers.onError(why);
    }
    return;
  }
  if (m_state != State::Running) return;
  SendFrame(false);
  Flush();
  char buf[8192];
  for (;;) {
    ssize_t n = recv(m_fd, buf, sizeof buf, 0);
    if (n > 0) {
      m_in.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
    // End of stream: the helper ended (crashed, killed or could not open a display). Lines it
    // wrote before are still handled first.
    std::string rest = std::move(m_in);
    // Handling these lines may still set m_ready, which selects the message below and whether Died
    // allows a restart. An unfinished last line is discarded.
    for (size_t p; (p = rest.find('\n')) != std::string::npos; rest.erase(0, p + 1)) HandleLine(rest.substr(0, p));
    Died(m_ready ? "the page viewer stopped" : "the page viewer could not be started");
    return;
  }
  // Bytes after the last newline stay in m_in until a later poll completes them. Each line is
  // removed before it is handled, so a handler that polls again does not receive it twice.
  for (size_t p; m_fd >= 0 && (p = m_in.find('\n')) != std::string::npos;) {
    std::string one = m_in.substr(0, p);
    m_in.erase(0, p + 1);
    HandleLine(one);
  }
}

}  // namespace qv
