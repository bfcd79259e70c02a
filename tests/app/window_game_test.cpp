// The game in a real window (SDL's offscreen driver, software GL): a screenshot of the battle
// shows the header, the battle view with its figure, and the tab bar where the layout puts them.
#include <gtest/gtest.h>

#include <string>

#include "support/game_process.h"

namespace qv::test {
namespace {

TEST(GameWindow, BattleScreenshotHasHeaderBattleViewAndTabBar) {
  TempDir dir;
  Picture pic;
  // The first start's help is closed, then its interstitial with its own button.
  if (!ShootInWindow(dir,
                     "wait 2.5\nclick DialogForceFront/BtnOK\nwait 4.2\nmouse 680 70\nwait 0.5\n"
                     "expect active HouseAdCards = 0\nrepeat 6 tap\nwait 0.3",
                     "540x960", {"--lang", "ja", "--seed", "4"}, &pic))
    return;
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

// In a window the boot scene stays on show for its first second; a restart inside a script waits
// that out, so that the script goes on timed from the game scene, as it would headless.
TEST(GameWindow, ARestartWaitsOutTheBootHold) {
  TempDir dir;
  GameProcess run;
  PlayInWindow(dir,
               "frames 3\nexpect active Canvas/TitleEn = 1\nwait 1.2\nexpect field _state = game\n"
               "restart\nwait 0.2\nexpect field _state = game",
               "540x960", {"--lang", "en"}, &run);
}

// The frames across the boot scene's hand-over to the game scene (it stays on show for its first
// second), each read back as drawn: every one shows a whole screen, none is blank, and the boot
// scene's frames are followed by the game scene's without a gap.
TEST(GameWindow, TheBootSceneHandsOverWithoutABlankFrame) {
  TempDir dir;
  constexpr int kFirst = 54, kLast = 70;  // frames around the switch at 1 s (60 frames)
  std::string script = "frames " + std::to_string(kFirst - 1);
  for (int f = kFirst; f <= kLast; ++f)
    script += "\nframes 1\nscreenshot " + (dir.Path() / ("f" + std::to_string(f) + ".png")).string();
  GameProcess run;
  if (!PlayInWindow(dir, script, "540x960", {"--lang", "en"}, &run)) return;
  int boot = 0, game = 0;
  for (int f = kFirst; f <= kLast; ++f) {
    SCOPED_TRACE(f);
    Picture pic;
    ASSERT_TRUE(pic.Load((dir.Path() / ("f" + std::to_string(f) + ".png")).string()));
    EXPECT_GT(pic.DistinctColours(0, 0, 1, 1), 40) << "a blank or flat frame";
    // The boot scene is a light screen; the game scene has its dark header bar on top.
    const bool isBoot = Luma(pic.Mean(0.0f, 0.0f, 1.0f, 0.07f)) > 0.6f;
    if (isBoot) EXPECT_EQ(game, 0) << "the boot scene came back after the game scene";
    else EXPECT_LT(Luma(pic.Mean(0.02f, 0.01f, 0.2f, 0.07f)), 0.25f) << "neither the boot nor the game scene";
    (isBoot ? boot : game)++;
  }
  EXPECT_GT(boot, 0);
  EXPECT_GT(game, 0);
}

// A film strip: every third frame of nine, half size, side by side with a dark gap between them,
// each a whole screen of the game.
TEST(GameWindow, AFilmStripIsItsFramesSideBySide) {
  TempDir dir;
  const std::string film = (dir.Path() / "film.png").string();
  GameProcess run;
  if (!PlayInWindow(dir, "wait 1.5\nfilm start " + film + " 3\nframes 9\nfilm end", "540x960", {"--lang", "en"}, &run))
    return;
  Picture pic;
  ASSERT_TRUE(pic.Load(film));
  EXPECT_EQ(pic.w, 3 * 270 + 2 * 4);
  EXPECT_EQ(pic.h, 480);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const float x0 = static_cast<float>(i * 274) / static_cast<float>(pic.w);
    const float x1 = static_cast<float>(i * 274 + 270) / static_cast<float>(pic.w);
    EXPECT_GT(pic.DistinctColours(x0, 0, x1, 1), 40) << "a whole screen";
    EXPECT_LT(Luma(pic.Mean(x0, 0.01f, x1, 0.07f)), 0.25f) << "with the header on top";
  }
  EXPECT_LT(Luma(pic.Mean(271.0f / static_cast<float>(pic.w), 0.3f, 273.0f / static_cast<float>(pic.w), 0.7f)), 0.15f)
      << "the gap";
}

// Played with the mouse through the window system's events, from a fresh install to the first
// boss: hits on the figure, every tab opening its panel, the close button (now where the tab
// was) going home.
TEST(GameWindow, PlayedWithTheMouse) {
  TempDir dir;
  const char* script =
      "ads nofill\n"
      "wait 2.5\n"        // the boot scene's second, then the first start's help
      "mouse 375 1067\n"  // OK of the first start's help
      "repeat 60 wait 0.1 until active Canvas/Loading = 0\n"
      "wait 1\n"
      "expect active HouseAdCards = 0\n"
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
  GameProcess run;
  PlayInWindow(dir, script, "540x960", {"--lang", "en", "--seed", "4"}, &run);
}

}  // namespace
}  // namespace qv::test
