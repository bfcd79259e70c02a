// The play loop as a player runs it: the game in its window backend (SDL's offscreen driver
// when there is no DISPLAY, else the X server it names, e.g. Xvfb) through RunPlay, tapping
// the enemy five times a second. After a start-up of 5 s it reports the frame rate, the CPU
// the whole process used (all threads, the GL driver's included) in cores, and the resident
// memory at the start and the end of the measured time and its drift.
// As a player would, it reads each notice the game opens (a dialog with an OK button) for
// 2 s and then taps its OK button; --leave-notices leaves them all open instead. Left open
// they stack up (a new one every minute or two) and all of them are drawn every frame; the
// software GL driver's memory follows what a frame draws, so RSS then steps up by about 5 MB
// a notice (flat in between) and the drift says more about the stack than about leaks.
//   bench_play_loop [SECONDS=20] [WxH=540x960] [--leave-notices]
// Goals: 60 frames a second, at most 1.5 cores at 540 x 960, RSS drift <= 5 % over 10 minutes
// (run with SECONDS=600 under each backend).
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/backend.h"
#include "app/play_loop.h"
#include "content/dialog_templates.h"
#include "platform/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/camera.h"
#include "platform/render/canvas_fit.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

double RssMb() {
  std::ifstream f("/proc/self/statm");
  long pages = 0, resident = 0;
  f >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The OK button of the newest open notice, when it can be pressed now (null: none).
const qv::Button* OpenNoticeOk(const qv::Scene& scene) {
  const auto& roots = scene.Roots();
  for (auto r = roots.rbegin(); r != roots.rend(); ++r) {
    const qv::GameObject& root = **r;
    if (!qv::IsMessageDialog(root) || !root.ActiveInHierarchy()) continue;
    const qv::Transform* ok = root.transform().Find("BtnOK");
    const qv::Button* b = ok ? ok->gameObject()->GetComponent<qv::Button>() : nullptr;
    return b && qv::EventSystem::IsPressable(*b) ? b : nullptr;
  }
  return nullptr;
}

// Forwards to the window backend; counts frames, taps, samples memory and ends the run.
class Measured final : public qv::Backend {
 public:
  Measured(std::unique_ptr<qv::Backend> inner, double seconds, bool closeNotices)
      : m_inner(std::move(inner)), m_seconds(seconds), m_closeNotices(closeNotices) {}
  void BeginFrame(qv::Engine& e) override {
    m_inner->BeginFrame(e);
    ++m_frame;
    if (m_closeNotices && CloseNotice(e)) return;
    if (m_frame % 12 == 0) {  // five taps a second at 60 frames a second
      qv::Vec2 s = qv::Camera::ScreenSize();
      e.input.TouchDown(0, {s.x * 0.5f, s.y * 0.55f});
      e.input.TouchUp(0, {s.x * 0.5f, s.y * 0.55f});
    }
  }
  void EndFrame(qv::Engine& e) override {
    m_inner->EndFrame(e);
    auto now = Clock::now();
    if (m_start == Clock::time_point{}) m_start = now;
    double t = std::chrono::duration<double>(now - m_start).count();
    if (!m_measuring && t >= kWarmUp) {
      m_measuring = true;
      m_t0 = now;
      m_cpu0 = CpuSeconds();
      m_rss0 = m_rssMax = RssMb();
      m_frames = 0;
    }
    if (!m_measuring) return;
    ++m_frames;
    if (m_frames % 60 == 0) {
      double rss = RssMb();
      m_rssMax = std::max(m_rssMax, rss);
      if (rss > 3000) m_blownUp = true;  // stop before the machine runs out of memory
    }
    m_elapsed = std::chrono::duration<double>(now - m_t0).count();
    if (m_elapsed >= m_seconds || m_blownUp) {
      m_cpu = CpuSeconds() - m_cpu0;
      m_rss1 = RssMb();
      e.quitRequested = true;
    }
  }
  // Taps the OK button of a notice that has been readable for kReadFrames; true when it did.
  bool CloseNotice(qv::Engine& e) {
    const qv::Scene* scene = e.scenes.Active();
    const qv::Button* ok = scene ? OpenNoticeOk(*scene) : nullptr;
    if (m_notice.get() != ok) m_notice = ok, m_noticeSince = m_frame;
    if (!ok || m_frame - m_noticeSince < kReadFrames) return false;
    qv::Rect r = ok->gameObject()->transform().WorldRect();
    qv::Vec2 at{r.x + r.w * 0.5f, r.y + r.h * 0.5f};                // canvas units
    if (qv::EventSystem::ButtonAt(*scene, at) != ok) return false;  // covered: a player could not tap it either
    qv::Vec2 p = qv::CanvasFit::OfScreen().ToScreen(at);
    e.input.TouchDown(0, p);
    e.input.TouchUp(0, p);
    m_noticeSince = m_frame;  // a tap that did not close it is tried again after a while
    ++m_noticesClosed;
    return true;
  }
  bool Screenshot(const std::string& p, std::string* why) override { return m_inner->Screenshot(p, why); }
  bool HasWindow() const override { return m_inner->HasWindow(); }
  bool PushMouseClick(float x, float y) override { return m_inner->PushMouseClick(x, y); }

  void Report(int w, int h) const {
    double fps = m_elapsed > 0 ? m_frames / m_elapsed : 0;
    double cores = m_elapsed > 0 ? m_cpu / m_elapsed : 0;
    double drift = m_rss0 > 0 ? (m_rss1 - m_rss0) / m_rss0 * 100 : 0;
    std::printf(
        "play_loop %dx%d over %.1f s%s: %.1f frames/s, %.2f cores (%.1f ms CPU a frame), RSS %.0f -> %.0f MB "
        "(max %.0f), drift %+.1f %%\n",
        w, h, m_elapsed, m_blownUp ? " (stopped: RSS past 3 GB)" : "", fps, cores,
        m_frames ? m_cpu / m_frames * 1e3 : 0, m_rss0, m_rss1, m_rssMax, drift);
    std::printf("notices %s: %d\n", m_closeNotices ? "closed with OK" : "left open",
                m_closeNotices ? m_noticesClosed : 0);
    std::printf("goals: 60 frames/s %s, <= 1.5 cores %s, drift <= 5 %% %s\n",
                fps >= 59 && fps <= 61 ? "met" : "not met", cores <= 1.5 ? "met" : "not met",
                drift <= 5 && !m_blownUp ? "met" : "not met");
    std::printf("RESULT %dx%d fps %.2f cores %.3f rss0_mb %.1f rss1_mb %.1f drift_pct %.2f\n", w, h, fps, cores, m_rss0,
                m_rss1, drift);
  }

 private:
  static constexpr double kWarmUp = 5;
  static constexpr long kReadFrames = 120;  // 2 s at 60 frames a second
  std::unique_ptr<qv::Backend> m_inner;
  double m_seconds;
  bool m_closeNotices;
  qv::Ref<const qv::Button> m_notice;  // the notice being read (a handle: null once it is gone)
  long m_noticeSince = 0;
  int m_noticesClosed = 0;
  long m_frame = 0, m_frames = 0;
  Clock::time_point m_start{}, m_t0{};
  bool m_measuring = false, m_blownUp = false;
  double m_cpu0 = 0, m_cpu = 0, m_rss0 = 0, m_rss1 = 0, m_rssMax = 0, m_elapsed = 0;
};

}  // namespace

int main(int argc, char** argv) {
  bool closeNotices = true;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--leave-notices") closeNotices = false;
    else args.emplace_back(argv[i]);
  }
  double seconds = args.size() > 0 ? std::atof(args[0].c_str()) : 20;
  int w = 540, h = 960;
  if (args.size() > 1) std::sscanf(args[1].c_str(), "%dx%d", &w, &h);
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // QV_BENCH_DIR: a data folder of its own, so runs under two backends can go side by side.
  const char* dir = std::getenv("QV_BENCH_DIR") ? std::getenv("QV_BENCH_DIR") : "/tmp/qv-bench-play-loop";
  std::filesystem::remove_all(dir);
  {
    // A save with the whole team attacking, at an ordinary stage.
    auto store = qv::PrefsStore::Open(dir);
    store->SetInt("bootCount", 1);
    store->SetInt("stageNo", 5);
    store->SetInt("realBossStage", 1);
    store->SetInt("skillLv0", 30);
    for (int i = 0; i < 6; ++i) store->SetInt("charaLv" + std::to_string(i), 40);
    store->SetString("lang", "jp");
  }
  qv::AppOptions options;
  options.dataDir = dir;
  options.seed = 5;
  options.lang = "ja";
  options.width = w;
  options.height = h;
  qv::Settings settings = qv::Settings::FromText("title_en = bench\n");
  std::string why;
  auto window = qv::MakeWindowBackend("bench", w, h, &why);
  if (!window) {
    std::printf("play_loop: no window (%s)\n", why.c_str());
    return 0;
  }
  Measured backend(std::move(window), seconds, closeNotices);
  qv::RunPlay(options, settings, backend);
  backend.Report(w, h);
  return 0;
}
