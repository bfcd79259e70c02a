// House ads: the desktop's ads provider. There is no ad network on a desktop, so the ads are
// the game's own cards (drawn by the game from Shown() and BannerShown()): a banner strip, an
// interstitial card whose close button works after a few seconds, and a rewarded video card
// with a countdown whose end earns the reward. How loads answer (latency, fill, failures to
// show) comes from the build settings and can be changed while running (the driver's `ads`).
// Times are real seconds as given to Poll.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/ads/ads_provider.h"

namespace qv {

enum class AdFill {
  Fill,      // every load is answered with an ad
  NoFill,    // every load fails with "No fill"
  NetError,  // every load fails with a network error
  Silent,    // loads are never answered (until the fill changes)
};

struct HouseAdsConfig {
  double loadSeconds = 1;  // latency of every load answer
  AdFill fill = AdFill::Fill;
  bool failShow = false;              // showing fails as if the device were out of memory
  double videoSeconds = 15;           // length of the rewarded video
  double interstitialCloseAfter = 3;  // the interstitial's close button works from then on
};

class HouseAds final : public AdsProvider {
 public:
  // The failure messages, short sentences for the player in each language. A load with no ad
  // says "No fill" in both: the game tells that case apart by those words.
  struct Message {
    const char *en, *ja;
  };
  static constexpr Message kNoFillMessage{"No fill: there is no video to show right now.",
                                          "No fill：いま見られる動画がありません。"};
  static constexpr Message kNetErrorMessage{"The video could not be fetched. Please check your connection.",
                                            "動画を読み込めませんでした。通信環境を確かめてください。"};
  static constexpr Message kNotReadyMessage{"The video is not ready yet.", "動画の準備がまだできていません。"};
  static constexpr Message kShowFailedMessage{"The video could not be played on this device right now.",
                                              "いまこの端末では動画を再生できませんでした。"};

  explicit HouseAds(HouseAdsConfig config) : m_config(config) {}

  void SetLanguage(std::string_view lang) override { m_english = lang != "ja"; }
  void Initialize(std::function<void(const std::string&)> done) override;
  AdId Create(AdKind kind, const std::string& unit, AdListener listener) override;
  void Load(AdId id) override;
  bool IsLoaded(AdId id) const override;
  void Show(AdId id) override;
  void Destroy(AdId id) override;
  void Poll(double now) override;

  // The full-screen ad on screen, for the game to draw.
  struct Shown {
    AdId id = 0;
    AdKind kind = AdKind::Interstitial;
    std::string unit;
    double elapsed = 0;  // seconds on screen
    double length = 0;   // rewarded: the video's length; interstitial: 0
    bool closable = false;
  };
  std::optional<Shown> ShownAd() const;
  // A banner has loaded and not been destroyed.
  bool BannerShown() const;

  // The player's close button on the full-screen ad: ignored while it is not closable. A video
  // closed before its end earns nothing.
  void PressClose();
  // The running video reaches its end at once (the driver's `ads finish`).
  void FinishVideo();

  // Run-time steering (the driver's `ads` commands).
  void SetFill(AdFill fill);
  void SetFailShow(bool failShow) { m_config.failShow = failShow; }
  void SetLoadSeconds(double s) { m_config.loadSeconds = s < 0 ? 0 : s; }
  const HouseAdsConfig& Config() const { return m_config; }
  // Loads asked for and not answered yet (parked silent loads included).
  int PendingLoads() const;

 private:
  struct Ad {
    AdKind kind;
    std::string unit;
    AdListener listener;
    bool loaded = false;
    bool loading = false;
    bool parked = false;  // asked while silent: waits for another fill
    double dueAt = 0;     // when the load answers
    bool dueSet = false;  // dueAt still to be set from the next Poll's time
  };
  struct Queued {
    AdId id;
    AdEvent event;
  };
  void Emit(AdId id, AdEventType type, std::string message = {});
  void Answer(AdId id, Ad& ad);
  void EndShown(bool earned);

  const char* Say(const Message& m) const { return m_english ? m.en : m.ja; }

  HouseAdsConfig m_config;
  bool m_english = true;
  std::map<AdId, Ad> m_ads;
  std::vector<Queued> m_queue;
  AdId m_next = 1;
  double m_now = 0;
  std::optional<Shown> m_shown;
  double m_shownSince = 0;
  bool m_shownStartPending = false;  // shown during a call; its clock starts at the next Poll
  std::function<void(const std::string&)> m_initDone;
};

}  // namespace qv
