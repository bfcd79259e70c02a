// Interstitials at natural breaks: more than the interval since the last full-screen ad, never
// during a boss fight, its warning or a running skill unless forced, 91 s after a failed load,
// and a rewarded video postpones them too.
#include "support/in_game.h"

namespace qv::test {
namespace {

// Tests of the timing rules call Preload first, so that a missing ad cannot pass for a refusal;
// the two tests about loading leave the request to ShowInterstital.
class Interstitial : public InGame {
 protected:
  HouseAds& Ads() { return *dynamic_cast<HouseAds*>(com->engine().ads); }
  // A rewarded video on screen does not count; has_value comes first because reading an empty
  // optional is undefined.
  bool Showing() { return Ads().ShownAd().has_value() && Ads().ShownAd()->kind == AdKind::Interstitial; }
  // An interstitial loaded in advance, as the game keeps one (a new load may start only 5 s
  // after the last).
  void Preload() {
    // Asks again on each frame with no load pending, since a request inside the 5 s gap may start
    // nothing; the cap of 900 frames ends the loop if no ad arrives.
    for (int i = 0; i < 900 && !Ads().IsLoaded(com->_interstitial); ++i) {
      if (Ads().PendingLoads() == 0) com->InitInterstital();
      Frames(1);
    }
    ASSERT_TRUE(Ads().IsLoaded(com->_interstitial));
  }
  void CloseShown() {
    Wait(3.1);
    game->Run("ads close");
    Wait(0.2);
  }
};

TEST_F(Interstitial, NeedsMoreThanTheIntervalSinceTheLastFullScreenAd) {
  // The limit is strict: with an interval of 120, an ad 120 s ago still blocks and 121 s passes.
  struct Case {
    int64_t ago;
    bool shown;
  } cases[] = {{120, false}, {121, true}, {3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ago);
    Preload();
    // Set after Preload, whose frames may let the clock run: 120 s ago could otherwise have become
    // 121.
    com->_lastInterstital_time = com->GetUnixTime() - c.ago;
    com->ShowInterstital(120, false);
    Frames(3);
    EXPECT_EQ(Showing(), c.shown);
    EXPECT_EQ(Active("Canvas/Loading"), c.shown) << "the loading panel waits for the ad";
    if (c.shown) {
      EXPECT_EQ(com->_lastInterstital_time, com->GetUnixTime()) << "stamped when it opens";
      CloseShown();
      EXPECT_FALSE(Showing());
      EXPECT_FALSE(Active("Canvas/Loading"));
    }
  }
}

TEST_F(Interstitial, WaitsForBossesWarningsAndRunningSkillsUnlessForced) {
  // Each setter makes one condition true; a limit of 0 has to count as a running skill too.
  struct Case {
    const char* what;
    void (*set)(Com&);
  } cases[] = {
      {"boss", [](Com& c) { c._isBoss = true; }},          {"warning", [](Com& c) { c._isWarning = true; }},
      {"auto tap", [](Com& c) { c._limit_autoTap = 3; }},  {"power up", [](Com& c) { c._limit_powUp = 0; }},
      {"critical", [](Com& c) { c._limit_critical = 9; }}, {"speed up", [](Com& c) { c._limit_autoSpeedUp = 1; }},
      {"coins", [](Com& c) { c._limit_coin = 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Preload();
    // The cases share one game, so the old values are put back after each; a leftover boss or
    // skill would block the next case in place of its own condition.
    bool boss = com->_isBoss, warning = com->_isWarning;
    int limits[] = {com->_limit_autoTap, com->_limit_powUp, com->_limit_critical, com->_limit_autoSpeedUp,
                    com->_limit_coin};
    c.set(*com);
    com->_lastInterstital_time = com->GetUnixTime() - 1000;
    com->ShowInterstital(120, false);
    Frames(3);
    EXPECT_FALSE(Showing());
    EXPECT_FALSE(Active("Canvas/Loading"));
    // Only the force flag differs from the refused call, so the refusal was not for want of a
    // loaded ad.
    com->ShowInterstital(120, true);
    Frames(3);
    EXPECT_TRUE(Showing()) << "forced";
    CloseShown();
    com->_isBoss = boss;
    com->_isWarning = warning;
    com->_limit_autoTap = limits[0];
    com->_limit_powUp = limits[1];
    com->_limit_critical = limits[2];
    com->_limit_autoSpeedUp = limits[3];
    com->_limit_coin = limits[4];
  }
}

TEST_F(Interstitial, AFailedLoadAllowsTheNextTry91sLater) {
  Wait(3.5);  // past the 5 s in which the start-up load blocks a new one
  game->Run("ads nofill");
  com->_lastInterstital_time = com->GetUnixTime() - 1000;
  com->ShowInterstital(120, false);
  EXPECT_TRUE(Active("Canvas/Loading"));
  Wait(1.3);
  EXPECT_FALSE(Showing());
  EXPECT_FALSE(Active("Canvas/Loading")) << "the panel closes after the failure";
  // The stamp is the failure time minus 30, and up to 2 s may have passed since: now - 31 with a
  // tolerance of 1 covers both ends.
  EXPECT_NEAR(static_cast<double>(com->_lastInterstital_time), static_cast<double>(com->GetUnixTime() - 31), 1)
      << "30 s back from the failure";
  const int64_t failedAt = com->_lastInterstital_time + 30;
  Wait(4);  // a new load may start 5 s after the last
  // With the stamp at failedAt - 30, a clock of failedAt + 90 makes 120 s, not more than the
  // interval; failedAt + 91 makes 121.
  game->Run("ads fill\nclock =" + std::to_string(failedAt + 90));
  com->ShowInterstital(120, false);
  Frames(2);
  EXPECT_FALSE(Active("Canvas/Loading")) << "90 s after the failure: still too early";
  game->Run("clock =" + std::to_string(failedAt + 91));
  com->ShowInterstital(120, false);
  EXPECT_TRUE(Active("Canvas/Loading"));
  Wait(1.2);
  EXPECT_TRUE(Showing()) << "loaded while the player waits: shown";
  CloseShown();
}

TEST_F(Interstitial, ALoadSlowerThanTheLoadingPanelIsNotShown) {
  Wait(3.5);
  game->Run("ads silent");
  com->_lastInterstital_time = com->GetUnixTime() - 1000;
  com->ShowInterstital(120, false);
  Wait(5.2);
  EXPECT_FALSE(Active("Canvas/Loading")) << "the panel's own limit";
  // ShowInterstital is not called again: an ad that arrives now must not open by itself.
  game->Run("ads fill");
  Wait(1.3);
  EXPECT_FALSE(Showing()) << "the player is back in the game";
  EXPECT_TRUE(Ads().IsLoaded(com->_interstitial)) << "kept for the next break";
}

TEST_F(Interstitial, ARewardedVideoPostponesTheNext) {
  game->Run("set gem int 0");
  com->ShowReward([] {});
  WatchVideo();
  EXPECT_EQ(com->_lastInterstital_time, com->GetUnixTime());
  Preload();
  // 100 s plus the few seconds Preload may take stays under 120, so the video's stamp still blocks
  // the ad.
  game->Run("clock +100");
  com->ShowInterstital(120, false);
  Frames(3);
  EXPECT_FALSE(Showing());
}

}  // namespace
}  // namespace qv::test
