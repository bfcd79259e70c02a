// What the whole-game window benchmarks share: an offscreen GL window, a game booted on a fresh
// save in a throwaway folder with a virtual clock, one frame's steps, and percentiles. The
// benchmarks time the steps themselves; nothing here measures.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/prefs/prefs_store.h"
#include "platform/sdl/sdl_window.h"

namespace qv::bench {

// Value at fraction p (0..1) of the sorted samples; 0 without samples.
inline double Pct(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

// A w x h window through SDL's offscreen driver; null (and a line naming `bench`) without GL.
inline std::unique_ptr<SdlWindow> OpenOffscreenWindow(const char* bench, int w, int h) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  unsetenv("DISPLAY");
  std::string why;
  auto window = SdlWindow::Open("bench", w, h, &why);
  if (!window) std::printf("%s: no GL window (%s)\n", bench, why.c_str());
  return window;
}

// The game on a save in `dir` (emptied first) that has booted once and stands at stage 5 in
// Japanese, seed 5, clock at 2026-01-01; `save` adds keys before the game opens the store.
struct WindowGame {
  VirtualClock clock{1767225600};
  AppOptions options;
  Settings settings = Settings::FromText("title_en = bench\n");
  std::unique_ptr<App> app;
  SdlWindow& window;

  WindowGame(SdlWindow& w, const char* dir, const std::function<void(PrefsStore&)>& save = nullptr) : window(w) {
    std::filesystem::remove_all(dir);
    options.dataDir = dir;
    options.seed = 5;
    options.lang = "ja";
    {
      auto store = PrefsStore::Open(dir);
      store->SetInt("bootCount", 1);
      store->SetInt("stageNo", 5);
      store->SetString("lang", "jp");
      if (save) save(*store);
    }
    app = std::make_unique<App>(options, settings, clock);
    app->Boot();
  }
  Engine& GetEngine() { return app->GetEngine(); }
  // The frame's start: input cleared, window events read.
  void BeginFrame() {
    GetEngine().input.BeginFrame();
    window.PumpEvents(GetEngine());
  }
  // The frame's update by dt seconds, the clock following.
  void Update(float dt) {
    GetEngine().Frame(dt);
    clock.Advance(dt);
  }
  void Draw() { window.Draw(GetEngine().scenes.Active()); }
};

}  // namespace qv::bench
