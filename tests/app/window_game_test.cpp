// The game in a real window (SDL's offscreen driver, software GL): a screenshot of the battle
// shows the header, the battle view with its figure, and the tab bar where the layout puts them.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "support/game_run.h"

namespace qv::test {
namespace {

struct Picture {
  int w = 0, h = 0;
  unsigned char* px = nullptr;
  ~Picture() { stbi_image_free(px); }
  // Mean colour of a rectangle given in fractions of the picture (y from the top).
  Color Mean(float x0, float y0, float x1, float y1) const {
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
      for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x) {
        const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 4;
        r += p[0], g += p[1], b += p[2], ++n;
      }
    return n ? Color(static_cast<float>(r / n / 255), static_cast<float>(g / n / 255), static_cast<float>(b / n / 255))
             : Color{};
  }
  int DistinctColours(float x0, float y0, float x1, float y1) const {
    std::set<uint32_t> seen;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); y += 2)
      for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); x += 2) {
        const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 4;
        seen.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
      }
    return static_cast<int>(seen.size());
  }
};

float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

TEST(GameWindow, BattleScreenshotHasHeaderBattleViewAndTabBar) {
  TempDir dir;
  std::string shot = (dir.Path() / "battle.png").string();
  std::string script = (dir.Path() / "shot.qvs").string();
  std::ofstream(script) << "wait 1.5\nclick DialogForceFront/BtnOK\nwait 3\nrepeat 6 tap\nwait 0.3\nscreenshot " << shot << "\n";
  std::string cmd = "SDL_VIDEODRIVER=offscreen DISPLAY= " + std::string(QV_GAME_BIN) + " --data-dir " +
                    (dir.Path() / "data").string() + " --lang ja --seed 4 --size 540x960 --script " + script +
                    " > " + (dir.Path() / "log").string() + " 2>&1";
  int rc = std::system(cmd.c_str());
  std::ifstream log(dir.Path() / "log");
  std::string logText((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  if (rc != 0 && logText.find("No display available") != std::string::npos) GTEST_SKIP() << "no GL context here";
  ASSERT_EQ(rc, 0) << logText;
  Picture pic;
  int n = 0;
  pic.px = stbi_load(shot.c_str(), &pic.w, &pic.h, &n, 4);
  ASSERT_NE(pic.px, nullptr);
  EXPECT_EQ(pic.w, 540);
  EXPECT_EQ(pic.h, 960);
  // The header (top 110 of 1334 units) and the tab bar (bottom 130) are dark bars.
  EXPECT_LT(Luma(pic.Mean(0.02f, 0.01f, 0.2f, 0.07f)), 0.25f);
  EXPECT_LT(Luma(pic.Mean(0.0f, 0.905f, 1.0f, 0.995f)), 0.35f);
  // The battle view between them is lit and shows a figure: many colours, not a flat fill.
  EXPECT_GT(Luma(pic.Mean(0.0f, 0.3f, 0.15f, 0.6f)), 0.35f);
  EXPECT_GT(pic.DistinctColours(0.3f, 0.25f, 0.7f, 0.7f), 12);
  // Not blank overall.
  EXPECT_GT(pic.DistinctColours(0, 0, 1, 1), 40);
}

// Played with the mouse through the window system's events, from a fresh install to the first
// boss: hits on the figure, every tab opening its panel, the close button (now where the tab
// was) going home.
TEST(GameWindow, PlayedWithTheMouse) {
  TempDir dir;
  std::string script = (dir.Path() / "mouse.qvs").string();
  std::ofstream(script) << "wait 1.5\n"
                           "mouse 375 1067\n"  // OK of the first start's help
                           "wait 3\n"
                           "repeat 40 mouse 375 620\n"
                           "wait 0.6\n"
                           "expect field _nowTapCount = 40\n"
                           "expect key stageNo = 2\n"
                           "mouse 225 1269\n"
                           "expect active _teamPanel = 1\n"
                           "expect field _state2 = team\n"
                           "mouse 225 1269\n"
                           "expect active _teamPanel = 0\n"
                           "expect field _state2 = game\n"
                           "mouse 375 1269\n"
                           "expect active _skillPanel = 1\n"
                           "mouse 525 1269\n"
                           "expect active _ShopPanel = 1\n"
                           "expect active _skillPanel = 0\n"
                           "mouse 75 1269\n"
                           "expect active _ShopPanel = 0\n"
                           "repeat 6000 mouse 375 620 until field _isBoss = 1\n"
                           "wait 2\n"
                           "expect active _LimitTimeTxt_txt = 1\n"
                           "expect text _stageName_txt = Stage 10\n";
  std::string cmd = "SDL_VIDEODRIVER=offscreen DISPLAY= " + std::string(QV_GAME_BIN) + " --data-dir " +
                    (dir.Path() / "data").string() + " --lang en --seed 4 --size 540x960 --script " + script +
                    " > " + (dir.Path() / "log").string() + " 2>&1";
  int rc = std::system(cmd.c_str());
  std::ifstream log(dir.Path() / "log");
  std::string logText((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  if (rc != 0 && logText.find("No display available") != std::string::npos) GTEST_SKIP() << "no GL context here";
  EXPECT_EQ(rc, 0) << logText;
}

}  // namespace
}  // namespace qv::test
