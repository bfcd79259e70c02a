// Driver commands that steer the house ads: how loads answer from now on (`ads fill`,
// `ads nofill`, `ads neterror`, `ads silent`), showing failing (`ads failshow`; `ads fill`
// clears it), and the player's part in a running ad (`ads finish`: the video reaches its end;
// `ads close`: the close button is pressed). `ads` alone prints the state, e.g.
// "fill=fill failshow=0 pending=1 banner=0 shown=rewarded 3/15".
#include <cmath>
#include <string>

#include "app/driver_commands.h"
#include "platform/ads/house_ads.h"
#include "platform/engine.h"

namespace qv {

namespace {
const char* FillName(AdFill f) {
  switch (f) {
    case AdFill::Fill: return "fill";
    case AdFill::NoFill: return "nofill";
    case AdFill::NetError: return "neterror";
    case AdFill::Silent: return "silent";
  }
  return "?";
}
}  // namespace

DriverResult DriverAdsCommands(DriverLine& l) {
  if (l.w[0] != "ads") return DriverResult::NotMine;
  auto* ads = dynamic_cast<HouseAds*>(l.engine.ads);
  if (!ads) {
    *l.why = "this run has no house ads";
    return DriverResult::Failed;
  }
  if (l.w.size() == 1) {
    std::string s =
        std::string("fill=") + FillName(ads->Config().fill) + " failshow=" + (ads->Config().failShow ? "1" : "0") +
        " pending=" + std::to_string(ads->PendingLoads()) + " banner=" + (ads->BannerShown() ? "1" : "0") + " shown=";
    if (auto shown = ads->ShownAd()) {
      if (shown->kind == AdKind::Rewarded)
        s += "rewarded " + std::to_string(static_cast<int>(std::floor(shown->elapsed))) + "/" +
             std::to_string(static_cast<int>(shown->length));
      else s += std::string("interstitial") + (shown->closable ? " closable" : "");
    } else {
      s += "none";
    }
    DriverPrint(l, s);
    return DriverResult::Ok;
  }
  const std::string& what = l.w[1];
  if (what == "fill") {
    ads->SetFailShow(false);
    ads->SetFill(AdFill::Fill);
  } else if (what == "nofill") {
    ads->SetFill(AdFill::NoFill);
  } else if (what == "neterror") {
    ads->SetFill(AdFill::NetError);
  } else if (what == "silent") {
    ads->SetFill(AdFill::Silent);
  } else if (what == "failshow") {
    ads->SetFailShow(true);
  } else if (what == "finish" || what == "close") {
    auto shown = ads->ShownAd();
    if (!shown) {
      *l.why = "no ad is on screen";
      return DriverResult::Failed;
    }
    if (what == "finish") {
      if (shown->kind != AdKind::Rewarded) {
        *l.why = "the ad on screen is not a video";
        return DriverResult::Failed;
      }
      ads->FinishVideo();
    } else {
      if (!shown->closable) {
        *l.why = "the ad's close button does not work yet";
        return DriverResult::Failed;
      }
      ads->PressClose();
    }
  } else {
    *l.why = "ads fill|nofill|neterror|silent|failshow|finish|close";
    return DriverResult::Failed;
  }
  return DriverResult::Ok;
}

}  // namespace qv
