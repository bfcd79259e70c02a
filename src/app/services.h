// The platform services a desktop run provides in place of a phone's: house ads configured from
// the build settings, and local notifications over D-Bus (recorded only in headless runs).
#pragma once

#include <memory>
#include <string>

#include "core/settings.h"
#include "platform/ads/house_ads.h"
#include "platform/notify/notifier.h"

namespace qv {

// ads.load_seconds (default 1), ads.fill = always | never, ads.fail_show = true | false,
// ads.video_seconds (default 15). A bad value is reported in `problems` and the default kept.
HouseAdsConfig HouseAdsConfigFrom(const Settings& settings, std::string* problems);
std::unique_ptr<Notifier> MakeNotifier(bool headless, const std::string& appName);

}  // namespace qv
