// The fixture of the web view tests: the real `quorvane-webview` helper (WebKitGTK) on an X
// server of the test program's own (Xvfb), driven through the game's ProcessWebView over the
// area the game gives its pages in a 540 x 960 window.
// With QV_GALLERY_DIR set, Picture() writes a picture of the page shown there.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/web/process_web_view.h"

namespace qv::test {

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

inline Xvfb& X() {
  static Xvfb x;
  return x;
}

inline std::string HelperPath() { return (fs::path(QV_GAME_BIN).parent_path() / "quorvane-webview").string(); }

struct Events {
  std::vector<std::string> messages, errors, started, loaded;
};

class WebViewHost : public ::testing::Test {
 protected:
  static constexpr int kPageW = 540, kPageH = 788;
  void SetUp() override {
    if (X().Display().empty()) GTEST_SKIP() << "Xvfb could not be started";
    setenv("DISPLAY", X().Display().c_str(), 1);
    view = std::make_unique<ProcessWebView>(HelperPath(), [](WebViewArea* a) {
      // The page area of a 540 x 960 window: the reference canvas's 750 × 1094 at 0.72.
      *a = {0, 0, kPageW, kPageH, 0.72f, true, 0};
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

}  // namespace qv::test
