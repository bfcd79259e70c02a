// House ads in a real window on a 1080 x 2160 screen (1:2): the banner strip fills the band
// below the game's canvas while a rewarded video card counts down above the game. (Which
// screens get a banner at all is tested headless, tests/ads/banner_test.cpp.)
#include <gtest/gtest.h>

#include <string>

#include "support/game_process.h"

namespace qv::test {
namespace {

TEST(AdsWindow, VideoCardAndBannerOnATallScreen) {
  TempDir dir;
  Picture pic;
  // The first start's interstitial once its help is closed, then a video from the shop's
  // free-video button.
  if (!ShootInWindow(dir,
                     "wait 2.5\nclick DialogForceFront/BtnOK\nwait 3.5\nads close\nwait 0.2\n"
                     "expect active HouseAdBanner/Banner = 1\nclick _tab_shop_btn\nclick _BtnMovieShop\nwait 0.4\n"
                     "expect active HouseAdCards/RewardedVideo = 1",
                     "1080x2160", {"--lang", "en", "--seed", "4"}, &pic))
    return;
  ASSERT_EQ(pic.w, 1080);
  ASSERT_EQ(pic.h, 2160);
  // The game's canvas (1080 x 1920) sits in the middle; the banner fills the 120 px below it:
  // a dark strip with an orange edge and a line of text.
  Color accent = pic.Mean(0.0f, 0.955f, 0.012f, 0.995f);
  EXPECT_GT(accent.r, 0.8f);
  EXPECT_LT(accent.b, 0.4f);
  EXPECT_LT(Luma(pic.Mean(0.05f, 0.945f, 0.1f, 0.995f)), 0.2f);
  EXPECT_GT(pic.DistinctColours(0.15f, 0.95f, 0.85f, 0.995f), 4) << "the banner's text";
  // The video card: its blue screen with the bouncing coin above the countdown and its bar.
  Color screen = pic.Mean(0.1f, 0.25f, 0.2f, 0.3f);
  EXPECT_GT(screen.b, 0.6f);
  EXPECT_LT(screen.r, 0.35f);
  EXPECT_GT(pic.DistinctColours(0.3f, 0.3f, 0.7f, 0.5f), 12) << "the coin";
  EXPECT_GT(pic.DistinctColours(0.2f, 0.79f, 0.8f, 0.83f), 4) << "the countdown";
}

}  // namespace
}  // namespace qv::test
