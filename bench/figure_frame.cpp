// Figures, whole game, at 1080 x 1920 through SDL's offscreen driver (llvmpipe here).
// 1. Frames with the heaviest composition the tables allow: an avatar with a weapon in each
//    hand, a body item, an orbit (asked for eight; the orbit component caps it at four) and a
//    spin, standing and then falling as a ragdoll; against the same run with a bare avatar.
// 2. The time to compose one enemy on the main thread, for every boss-table row, with the
//    templates already built (median and p99), and the first, cold pass that builds them;
//    against composing the bare avatar of each row.
// Goals: median frame <= 16.6 ms; median composition <= 2 ms.
#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/app.h"
#include "battle/chara.h"
#include "battle/com.h"
#include "data/boss_looks.h"

#include "window_game.h"

namespace {

using qv::bench::Pct;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

std::shared_ptr<qv::StageData> Record(const qv::BossLook& b, bool bare) {
  auto sd = bare ? std::make_shared<qv::StageData>(b.path, "", "", "", "", "", "", 0, "", "")
                 : std::make_shared<qv::StageData>(b.path, b.motion_path, b.head_path, b.hand_r_wepons, b.hand_l_wepons,
                                                   b.body_path, b.hairCol, b.fanneruCount, b.fanneruPath, b.siruetoCol);
  sd->Init();
  return sd;
}

// The game and one timed frame: update + draw + GPU time in ms.
struct Game : qv::bench::WindowGame {
  using WindowGame::WindowGame;
  double Frame() {
    BeginFrame();
    auto t0 = Clock::now();
    Update(1.0f / 60);
    Draw();
    glFinish();
    return Ms(t0, Clock::now());
  }
};

struct FrameStats {
  std::vector<double> standing, falling;
};

FrameStats RunFrames(qv::SdlWindow& window, bool heavy, const char* dir) {
  Game g(window, dir);
  for (int f = 0; f < 240; ++f) g.Frame();  // boot and the first entrance
  qv::Com* com = g.app->Controller();
  FrameStats st;
  if (!com) return st;
  auto sd = heavy
                ? std::make_shared<qv::StageData>("human_Satomi_UR", "motionkabuki", "", "Sword15_Lava",
                                                  "SchoolDesk_gold", "Giraffe", "FF4488", 8, "Mace1H_Basic_fanneru", "")
                : std::make_shared<qv::StageData>("human_Satomi_UR", "motionkabuki", "", "", "", "", "", 0, "", "");
  sd->Init();
  ++com->_ResetRandomMotionCount;
  com->ComposeEnemyAvatar(sd, 50);
  com->CharaReset(com->_nowEnemy.get());
  com->ResetRandomMotion(true, true);
  for (int f = 0; f < 120; ++f) g.Frame();  // the spin and the orbit start
  for (int f = 0; f < 400; ++f) st.standing.push_back(g.Frame());
  com->EnemyDead(false);  // thrown: ragdoll, orbiters flying off; the next enemy comes 2 s later
  for (int f = 0; f < 110; ++f) st.falling.push_back(g.Frame());
  return st;
}

struct ComposeStats {
  std::vector<double> cold, warm, bareWarm;
};

ComposeStats RunCompose(qv::SdlWindow& window, const char* dir) {
  Game g(window, dir);
  for (int f = 0; f < 240; ++f) g.Frame();
  qv::Com* com = g.app->Controller();
  ComposeStats st;
  if (!com) return st;
  auto compose = [&](const qv::BossLook& b, bool bare) {
    auto sd = Record(b, bare);
    auto t0 = Clock::now();
    com->ComposeEnemyAvatar(sd, 500);
    com->CharaReset(com->_nowEnemy.get());
    double ms = Ms(t0, Clock::now());
    g.Frame();  // the old model goes at the end of the frame, the orbit starts
    return ms;
  };
  for (const qv::BossLook& b : qv::kBossLooks) st.cold.push_back(compose(b, false));
  for (const qv::BossLook& b : qv::kBossLooks) st.warm.push_back(compose(b, false));
  for (const qv::BossLook& b : qv::kBossLooks) st.bareWarm.push_back(compose(b, true));
  return st;
}

}  // namespace

int main() {
  auto window = qv::bench::OpenOffscreenWindow("figure_frame", 1080, 1920);
  if (!window) return 0;
  std::printf("figure_frame: %d x %d, median / p99\n", window->Width(), window->Height());
  FrameStats heavy = RunFrames(*window, true, "/tmp/qv-bench-figure-a");
  FrameStats bare = RunFrames(*window, false, "/tmp/qv-bench-figure-b");
  std::printf("heavy figure standing  %6.2f / %6.2f ms   falling %6.2f / %6.2f ms\n", Pct(heavy.standing, 0.5),
              Pct(heavy.standing, 0.99), Pct(heavy.falling, 0.5), Pct(heavy.falling, 0.99));
  std::printf("bare figure standing   %6.2f / %6.2f ms   falling %6.2f / %6.2f ms\n", Pct(bare.standing, 0.5),
              Pct(bare.standing, 0.99), Pct(bare.falling, 0.5), Pct(bare.falling, 0.99));
  double worst = std::max(Pct(heavy.standing, 0.5), Pct(heavy.falling, 0.5));
  std::printf("ratio heavy / bare median: standing %.2f, falling %.2f; goal median frame <= 16.6 ms: %s\n",
              Pct(heavy.standing, 0.5) / std::max(1e-9, Pct(bare.standing, 0.5)),
              Pct(heavy.falling, 0.5) / std::max(1e-9, Pct(bare.falling, 0.5)), worst <= 16.6 ? "met" : "not met");
  ComposeStats c = RunCompose(*window, "/tmp/qv-bench-figure-c");
  std::printf(
      "compose, %zu boss rows: warm %6.3f / %6.3f ms, cold (building templates) %6.3f / %6.3f ms, bare avatar %6.3f "
      "ms\n",
      c.warm.size(), Pct(c.warm, 0.5), Pct(c.warm, 0.99), Pct(c.cold, 0.5), Pct(c.cold, 0.99), Pct(c.bareWarm, 0.5));
  std::printf("ratio full / bare composition median %.2f; goal median composition <= 2 ms: %s\n",
              Pct(c.warm, 0.5) / std::max(1e-9, Pct(c.bareWarm, 0.5)), Pct(c.warm, 0.5) <= 2.0 ? "met" : "not met");
  return 0;
}
