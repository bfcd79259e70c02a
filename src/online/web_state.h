// Fields of the controller that belong to the web pages (the ranking screen, status, name and
// policy pages) and to sharing, rating and the bug mail. Data only; the operations are in
// online/web_ops.inc and online/share_ops.inc.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/ui/widgets.h"

namespace qv {

class WebViewHost;

struct WebState {
  WebViewHost* _webView = nullptr;  // the one web view (the engine's), set on first use
  std::string _lastURL;             // address (or "Status"/"You") of the page last asked for
  int64_t _lastRankingTime = 0;     // Unix s of the last ranking page load; 0 after an error or another page
  bool _isLastRanking = false;      // the page last asked for was a ranking page
  std::string _rankingType;         // board of the ranking page last asked for ("Event", "Coin", ...)
  Ref<Text> _ranking_Loading_txt;   // the ranking panel's text under a page still loading
  bool _isInitRankingBtn = false;   // the ranking panel's board buttons are bound

  // Sharing and rating.
  int64_t _lastReviewShowTime = 0;  // Unix s (device clock) of the last rating dialog
  Ref<GameObject> _rateDialog;      // the open rating dialog, or none
  std::string _RATE_ANDROID;        // the store page rated on (build setting "store_android"), read on first use
  std::string _lastShareNotice;     // what the last share told the player (also in the log)
};

}  // namespace qv
