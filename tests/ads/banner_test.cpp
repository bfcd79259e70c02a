// The banner: only on screens at most as wide as 1:2, one per scene, never loaded again after
// it failed.
#include "platform/render/camera.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

class Banner : public InGame {
 protected:
  void TearDown() override { Camera::SetScreenSize(750, 1334); }
  HouseAds& Ads() { return *dynamic_cast<HouseAds*>(com->engine().ads); }
};

TEST_F(Banner, OnlyOnScreensNarrowerThanOneToTwo) {
  struct Case {
    int w, h;
    bool shown;
  } cases[] = {{1080, 2160, true}, {1080, 2400, true}, {1080, 1920, false}, {750, 1334, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Camera::SetScreenSize(c.w, c.h);
    if (com->_bannerView) com->engine().ads->Destroy(com->_bannerView);
    com->_bannerView = 0;
    com->ShowBanner();
    Wait(1.3);
    EXPECT_EQ(Ads().BannerShown(), c.shown);
    EXPECT_EQ(Active("HouseAdBanner/Banner"), c.shown);
    EXPECT_FALSE(com->_isFailedBanner);
  }
}

TEST_F(Banner, OneBannerAndAFailureIsNotRetried) {
  Camera::SetScreenSize(1080, 2160);
  game->Run("ads nofill");
  com->_bannerView = 0;
  com->ShowBanner();
  const AdId first = com->_bannerView;
  com->ShowBanner();
  EXPECT_EQ(com->_bannerView, first) << "one banner";
  Wait(1.3);
  EXPECT_TRUE(com->_isFailedBanner);
  EXPECT_EQ(Ads().PendingLoads(), 0);
  game->Run("ads fill");
  com->ShowBanner();
  // An interstitial request that is too early shows the banner only when it has not failed.
  com->_lastInterstital_time = com->GetUnixTime();
  com->ShowInterstital(120, false);
  Wait(1.3);
  EXPECT_EQ(Ads().PendingLoads(), 0) << "the failed banner is not loaded again";
  EXPECT_FALSE(Ads().BannerShown());
}

}  // namespace
}  // namespace qv::test
