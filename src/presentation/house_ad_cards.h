// The house ads on screen: the game draws what the desktop's ads provider (HouseAds) says is
// showing. A banner strip along the bottom edge of the screen (below the game's canvas on tall
// screens); a full-screen interstitial card whose close button works after a few seconds; a
// full-screen rewarded video card with a countdown to its reward and a close button that leaves
// without it. The cards sit above every dialog and take every touch while up.
#pragma once

#include <memory>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace qv {

class HouseAds;

class HouseAdCards final : public ComponentOf<HouseAdCards> {
 public:
  static constexpr const char* kRootName = "HouseAdCards";
  explicit HouseAdCards(HouseAds* ads = nullptr) : m_ads(ads) {}
  std::unique_ptr<Component> Clone() const override { return std::make_unique<HouseAdCards>(m_ads); }
  bool WantsUpdate() const override { return true; }
  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  void Sync();

  HouseAds* m_ads;
  Ref<GameObject> m_bannerRoot, m_fullBackdrop, m_banner, m_cardRoot, m_interstitial, m_video;
  Ref<Text> m_bannerTxt, m_interstitialClose, m_videoCountdown, m_videoTitle, m_videoHint;
  Ref<Image> m_videoBar;
  Ref<Button> m_interstitialBtn;
  Ref<Transform> m_videoFigure, m_interstitialFigure;
};

}  // namespace qv
