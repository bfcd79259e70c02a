#include "app/autoplay_run.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/autoplay.h"
#include "app/driver.h"
#include "app/play_loop.h"
#include "content/dialog_templates.h"
#include "platform/ads/house_ads.h"
#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"

namespace qv {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
void OnSignal(int) { g_interrupted = 1; }

// The player's hands on the driver: presses and reads are the driver's own commands.
class DriverHands final : public PlayerHands {
 public:
  explicit DriverHands(Driver& d) : m_d(d) {}

  bool Press(const std::string& path) override { return Run("click " + path); }
  bool Active(const std::string& path) override { return Run("active " + path) && m_value == "1"; }
  std::string Field(const std::string& name) override { return Run("field " + name) ? m_value : std::string(); }
  int64_t Key(const std::string& key, int64_t def) override {
    if (!Run("key " + key) || m_value == "absent") return def;
    char* end = nullptr;
    const long long v = std::strtoll(m_value.c_str(), &end, 10);
    return end && *end == '\0' && !m_value.empty() ? static_cast<int64_t>(v) : def;
  }
  // The aim is taken again four times a second, as the decisions are.
  void TapEnemy() override { m_d.QueueTapAtEnemy(0.25); }
  bool PressNewestNotice() override {
    Button* b = NewestButton(true, "BtnOK");
    if (!b) return false;
    b->Press();
    return true;
  }
  bool NoticeOpen() override { return NewestRoot(true) != nullptr; }
  bool AnswerNewestConfirm(const std::string& button) override {
    Button* b = NewestButton(false, button.c_str());
    if (!b) return false;
    b->Press();
    return true;
  }
  int AdShown(bool* closable) override {
    auto* ads = dynamic_cast<HouseAds*>(m_d.GetApp().GetEngine().ads);
    auto shown = ads ? ads->ShownAd() : std::nullopt;
    if (!shown) return 0;
    *closable = shown->closable;
    return shown->kind == AdKind::Rewarded ? 2 : 1;
  }
  void CloseAd() override {
    if (auto* ads = dynamic_cast<HouseAds*>(m_d.GetApp().GetEngine().ads)) ads->PressClose();
  }
  void LeaveAndReturn(double seconds) override {
    Run("suspend");
    Run("clock +" + std::to_string(seconds));
    Run("resume");
  }
  double DeviceNow() override { return m_d.DeviceNow(); }
  double GameTime() override { return m_d.GetApp().GetEngine().time.unscaledTime; }

 private:
  bool Run(const std::string& line) {
    m_value.clear();
    m_why.clear();
    return m_d.Exec(line, m_sink, &m_value, &m_why);
  }
  // The newest open dialog root: a one-button notice, or else a confirmation ("Dialog2").
  GameObject* NewestRoot(bool notice) {
    Scene* s = m_d.GetApp().GetEngine().scenes.Active();
    if (!s) return nullptr;
    const auto& roots = s->Roots();
    for (auto r = roots.rbegin(); r != roots.rend(); ++r) {
      GameObject& root = **r;
      if (!root.ActiveInHierarchy() || root.IsDestroying()) continue;
      if (notice ? IsMessageDialog(root) : root.Name() == "Dialog2") return &root;
    }
    return nullptr;
  }
  Button* NewestButton(bool notice, const char* name) {
    GameObject* root = NewestRoot(notice);
    Transform* t = root ? root->transform().Find(name) : nullptr;
    Button* b = t ? t->gameObject()->GetComponent<Button>() : nullptr;
    return b && t->gameObject()->ActiveInHierarchy() && EventSystem::IsPressable(*b) ? b : nullptr;
  }

  Driver& m_d;
  std::ostringstream m_sink;  // printing commands' lines, not shown
  std::string m_value, m_why;
};

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
  f.close();
  return static_cast<bool>(f);
}

}  // namespace

std::string BossCsvPath(const std::string& csv) {
  const size_t dot = csv.rfind(".csv");
  if (dot != std::string::npos && dot + 4 == csv.size()) return csv.substr(0, dot) + "_bosses.csv";
  return csv + "_bosses.csv";
}

int RunAutoplay(const AppOptions& options, const Settings& settings, Backend& backend, const std::string& script) {
  auto policy = FindAutoplayPolicy(options.autoplay);
  if (!policy) return 2;  // the command line refuses unknown policies
  const bool simulate = options.days > 0 && script.empty();
  AppOptions run = options;
  // Simulated days run as fast as frames go; free play follows the wall clock.
  run.realtime = !simulate && script.empty() ? true : options.realtime;
  Driver driver(run, settings, backend);
  if (!driver.Boot()) return 1;
  DriverHands hands(driver);
  Autoplayer player(*policy, options.seed, simulate ? options.days : 0);
  driver.SetFrameHook([&] { player.Turn(hands); });

  if (!script.empty()) return driver.RunText(script, options.script, std::cout, std::cerr);

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::ostringstream sink;
  std::string value, why;
  // A simulation never holds game time to the wall clock for the network: each answer (or
  // refusal) reaches the game at the frame after its transfer ends, which keeps runs fast and
  // the same for a seed. The device counts as online, so the house ads' videos can be watched.
  // The answer is handed over a fixed 0.1 game seconds after sending (a transfer can end during
  // the frame that began it, or after it; the latency makes that frame not matter).
  if (simulate) {
    driver.SetRequestTiming(Driver::RequestTiming::Settled);
    driver.Exec("net on", sink, &value, &why);
    driver.Exec("net latency 0.1", sink, &value, &why);
  }
  auto running = [&] { return driver.GetApp().Running() && !driver.GetApp().GetEngine().quitRequested; };
  using Clock = std::chrono::steady_clock;
  auto nextStatus = Clock::now();
  double nextDay = driver.DeviceNow() + 86400;
  int day = 0;
  while (!player.Finished() && running() && !g_interrupted) {
    driver.Step();
    if (simulate) {
      if (driver.DeviceNow() >= nextDay) {
        nextDay += 86400;
        std::fprintf(stderr, "autoplay %s: day %d done, %s\n", policy->name.c_str(), ++day,
                     StatusLine(driver.GetApp()).c_str());
      }
    } else if (!backend.HasWindow() && Clock::now() >= nextStatus) {
      std::printf("%s  [%s]\n", StatusLine(driver.GetApp()).c_str(), player.Activity().c_str());
      std::fflush(stdout);
      nextStatus = Clock::now() + std::chrono::seconds(3);
    }
  }
  if (!options.csv.empty()) {
    std::ostringstream rows, bosses;
    player.WriteCsv(rows);
    player.WriteBossCsv(bosses);
    if (!WriteFile(options.csv, rows.str()) || !WriteFile(BossCsvPath(options.csv), bosses.str())) {
      std::fprintf(stderr, "quorvane: --csv: cannot write %s\n", options.csv.c_str());
      return 1;
    }
  }
  if (!backend.HasWindow()) std::printf("%s  [%s]\n", StatusLine(driver.GetApp()).c_str(), player.Activity().c_str());
  return 0;
}

}  // namespace qv
