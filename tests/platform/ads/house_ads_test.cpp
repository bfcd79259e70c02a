// House ads: how loads answer for each fill, that no event ever arrives inside the call that
// caused it, the silent fill and its release, showing (and failing to), the interstitial's
// close delay and the rewarded video's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/house_ads.h"

namespace qv {
namespace {

// Keeps what a listener is told, in order of arrival, so a test can compare whole sequences of
// events instead of single callbacks.
struct Recorder {
  std::vector<AdEvent> events;
  AdListener Listener() {
    // The callback holds a pointer to this Recorder, so the Recorder must stay where it is for as
    // long as polls can deliver to it.
    return [this](const AdEvent& e) { events.push_back(e); };
  }
  std::vector<AdEventType> Types() const {
    std::vector<AdEventType> t;
    for (auto& e : events) t.push_back(e.type);
    return t;
  }
};

// Polls at `dt` steps from `from` up to `to` seconds.
void PollSpan(HouseAds& ads, double from, double to, double dt = 0.1) {
  // Both ends are polled: 0 to 0.5 makes six polls. Adding 0.1 repeatedly drifts a little, and the
  // 1e-9 keeps that drift from dropping the last one.
  for (double t = from; t <= to + 1e-9; t += dt) ads.Poll(t);
}

// The messages are the player's: in the game's language, and a load with no ad says "No fill"
// in both (the game branches on those words).
TEST(HouseAds, FailureMessagesFollowTheLanguageAndKeepNoFill) {
  for (const char* lang : {"en", "ja"}) {
    SCOPED_TRACE(lang);
    const bool en = std::string(lang) == "en";
    for (AdFill fill : {AdFill::NoFill, AdFill::NetError}) {
      HouseAds ads({.loadSeconds = 0, .fill = fill});
      ads.SetLanguage(lang);
      Recorder r;
      AdId id = ads.Create(AdKind::Rewarded, "unit", r.Listener());
      ads.Load(id);
      // Even with no latency this takes more than one poll, because one makes the answer and a
      // later one delivers it.
      PollSpan(ads, 0, 0.5);
      ads.Show(id);  // not loaded: fails to show
      PollSpan(ads, 0.5, 1);
      ASSERT_EQ(r.events.size(), 2u);
      const HouseAds::Message& load = fill == AdFill::NoFill ? HouseAds::kNoFillMessage : HouseAds::kNetErrorMessage;
      EXPECT_EQ(r.events[0].message, en ? load.en : load.ja);
      // Compares two truths, so it checks both ways: a no-fill message must hold the words and a
      // network error must not.
      EXPECT_EQ(r.events[0].message.find("No fill") != std::string::npos, fill == AdFill::NoFill);
      EXPECT_EQ(r.events[1].message, en ? HouseAds::kNotReadyMessage.en : HouseAds::kNotReadyMessage.ja);
    }
  }
}

TEST(HouseAds, EachFillAnswersALoadAfterItsLatency) {
  struct Case {
    AdFill fill;
    AdEventType type;
    std::string message;
    bool loaded;
  } cases[] = {
      {AdFill::Fill, AdEventType::Loaded, "", true},
      {AdFill::NoFill, AdEventType::FailedToLoad, HouseAds::kNoFillMessage.en, false},
      {AdFill::NetError, AdEventType::FailedToLoad, HouseAds::kNetErrorMessage.en, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fill));
    HouseAds ads({.loadSeconds = 2, .fill = c.fill});
    Recorder r;
    AdId id = ads.Create(AdKind::Rewarded, "unit", r.Listener());
    ads.Load(id);
    // Stops one step short of the 2 s latency.
    PollSpan(ads, 0, 1.9);
    EXPECT_TRUE(r.events.empty()) << "answered before its latency";
    // The poll at 2.0 finds the answer due; the ones after it give it a chance to be heard.
    PollSpan(ads, 2.0, 2.3);
    ASSERT_EQ(r.events.size(), 1u);
    EXPECT_EQ(r.events[0].type, c.type);
    // No language was set here, so this also holds the default to English.
    EXPECT_EQ(r.events[0].message, c.message);
    EXPECT_EQ(ads.IsLoaded(id), c.loaded);
  }
}

TEST(HouseAds, NothingArrivesInsideTheCallThatCausedIt) {
  HouseAds ads({.loadSeconds = 0});
  Recorder r;
  AdId id = ads.Create(AdKind::Interstitial, "unit", r.Listener());
  ads.Load(id);
  EXPECT_TRUE(r.events.empty());
  ads.Poll(0);  // the answer is made now, heard at the next poll
  EXPECT_TRUE(r.events.empty());
  ads.Poll(0.016);
  ASSERT_EQ(r.Types(), std::vector<AdEventType>{AdEventType::Loaded});
  // A listener that shows the ad at once hears its opening only in a later poll.
  AdId second = 0;
  Recorder r2;
  // Takes `second` by reference because the id is known only once Create returns; it is filled in
  // before any poll can call the listener.
  second = ads.Create(AdKind::Interstitial, "unit", [&](const AdEvent& e) {
    r2.events.push_back(e);
    if (e.type == AdEventType::Loaded) ads.Show(second);
  });
  ads.Load(second);
  ads.Poll(0.03);
  // Delivers Loaded, and the listener calls Show from inside that delivery. Opening must wait for
  // the poll at 0.07 and not slip into this one.
  ads.Poll(0.05);
  EXPECT_EQ(r2.Types(), std::vector<AdEventType>{AdEventType::Loaded});
  ads.Poll(0.07);
  EXPECT_EQ(r2.Types(), (std::vector<AdEventType>{AdEventType::Loaded, AdEventType::Opening}));
}

TEST(HouseAds, SilentLoadsWaitUntilTheFillChanges) {
  HouseAds ads({.loadSeconds = 1, .fill = AdFill::Silent});
  Recorder r;
  AdId id = ads.Create(AdKind::Rewarded, "unit", r.Listener());
  ads.Load(id);
  PollSpan(ads, 0, 60, 1);
  EXPECT_TRUE(r.events.empty());
  EXPECT_EQ(ads.PendingLoads(), 1);
  ads.SetFill(AdFill::NoFill);
  // The second counts from the first poll after the change, at 61. Counted from the last poll
  // before it, at 60, the answer would be due at 61 and heard within this span.
  PollSpan(ads, 61, 61.5);
  EXPECT_TRUE(r.events.empty()) << "the usual latency applies from the change";
  PollSpan(ads, 62, 62.5);
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_EQ(r.events[0].message, HouseAds::kNoFillMessage.en);
  EXPECT_EQ(ads.PendingLoads(), 0);
}

TEST(HouseAds, ShowingNeedsALoadedAdAndUsesItUp) {
  HouseAds ads({.loadSeconds = 0});
  Recorder r;
  AdId id = ads.Create(AdKind::Rewarded, "unit", r.Listener());
  // Nothing was loaded yet, and this failure too comes through a poll rather than from the call.
  ads.Show(id);
  PollSpan(ads, 0, 0.1);
  ASSERT_EQ(r.Types(), std::vector<AdEventType>{AdEventType::FailedToShow});
  EXPECT_EQ(r.events[0].message, HouseAds::kNotReadyMessage.en);
  // Cleared so that the indexes below count from the second attempt.
  r.events.clear();
  ads.Load(id);
  PollSpan(ads, 0.2, 0.4);
  // Switched on only after the load was delivered, so the failure below comes from the show itself
  // and not from a missing ad.
  ads.SetFailShow(true);
  ads.Show(id);
  PollSpan(ads, 0.5, 0.7);
  ASSERT_EQ(r.Types(), (std::vector<AdEventType>{AdEventType::Loaded, AdEventType::FailedToShow}));
  EXPECT_EQ(r.events[1].message, HouseAds::kShowFailedMessage.en);
  EXPECT_FALSE(ads.IsLoaded(id)) << "a failed show uses the ad up";
  EXPECT_FALSE(ads.ShownAd().has_value());
}

TEST(HouseAds, InterstitialClosesOnlyAfterItsDelay) {
  HouseAds ads({.loadSeconds = 0, .interstitialCloseAfter = 3});
  Recorder r;
  AdId id = ads.Create(AdKind::Interstitial, "unit", r.Listener());
  ads.Load(id);
  PollSpan(ads, 0, 0.1);
  ads.Show(id);
  // The ad's time starts at the first poll after Show, at 0.2, so the last poll at 3.1 is 2.9 s
  // in, just short of the 3 s delay.
  PollSpan(ads, 0.2, 3.1);
  ASSERT_TRUE(ads.ShownAd().has_value());
  EXPECT_FALSE(ads.ShownAd()->closable);
  ads.PressClose();
  ASSERT_TRUE(ads.ShownAd().has_value()) << "the close button does not work yet";
  PollSpan(ads, 3.2, 3.3);
  EXPECT_TRUE(ads.ShownAd()->closable);
  ads.FinishVideo();  // not a video: nothing happens
  ASSERT_TRUE(ads.ShownAd().has_value());
  ads.PressClose();
  // The ad leaves the screen at once, while its Closed event still waits for the next poll.
  EXPECT_FALSE(ads.ShownAd().has_value());
  PollSpan(ads, 3.4, 3.5);
  EXPECT_EQ(r.Types(), (std::vector<AdEventType>{AdEventType::Loaded, AdEventType::Opening, AdEventType::Closed}));
}

TEST(HouseAds, VideoEarnsItsRewardAtTheEndOnly) {
  struct Case {
    const char* how;
    bool earned;
  } cases[] = {{"runs out", true}, {"finished by the driver", true}, {"closed early", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    HouseAds ads({.loadSeconds = 0, .videoSeconds = 15});
    Recorder r;
    AdId id = ads.Create(AdKind::Rewarded, "unit", r.Listener());
    ads.Load(id);
    PollSpan(ads, 0, 0.1);
    ads.Show(id);
    PollSpan(ads, 0.2, 10);
    ASSERT_TRUE(ads.ShownAd().has_value());
    // From the poll at 0.2 to the one at 10 is 9.8 s; the tolerance allows for one step of 0.1.
    EXPECT_NEAR(ads.ShownAd()->elapsed, 9.8, 0.11);
    EXPECT_TRUE(ads.ShownAd()->closable) << "a video can always be left";
    // Ends 15.1 s after the start at 0.2, just past the video's 15 s.
    if (std::string(c.how) == "runs out") PollSpan(ads, 10.1, 15.3);
    if (std::string(c.how) == "finished by the driver") ads.FinishVideo();
    if (std::string(c.how) == "closed early") ads.PressClose();
    // Delivers what is still queued. For a video closed early the clock also passes the 15 s mark
    // here, and no reward may follow.
    PollSpan(ads, 15.4, 15.6);
    EXPECT_FALSE(ads.ShownAd().has_value());
    std::vector<AdEventType> want{AdEventType::Loaded, AdEventType::Opening};
    if (c.earned) want.push_back(AdEventType::RewardEarned);
    // The reward must come before Closed, since the sequences are compared in order.
    want.push_back(AdEventType::Closed);
    EXPECT_EQ(r.Types(), want);
  }
}

TEST(HouseAds, DestroyedAdsHearNothingMore) {
  HouseAds ads({.loadSeconds = 0});
  Recorder r;
  AdId id = ads.Create(AdKind::Banner, "unit", r.Listener());
  ads.Load(id);
  // A single poll on purpose: the banner is already up, but its Loaded event is still waiting.
  ads.Poll(0);
  EXPECT_TRUE(ads.BannerShown());
  ads.Destroy(id);
  // This poll would have delivered Loaded; destroying the ad must drop the event already queued
  // for it.
  ads.Poll(0.1);
  EXPECT_TRUE(r.events.empty());
  EXPECT_FALSE(ads.BannerShown());
  ads.Destroy(id);  // twice: ignored
  ads.Load(id);     // unknown: ignored
  ads.Poll(0.2);
  EXPECT_EQ(ads.PendingLoads(), 0);
}

}  // namespace
}  // namespace qv
