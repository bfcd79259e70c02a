// The ads interface the game speaks: set-up, one banner, interstitials and rewarded videos as
// ad objects made from a unit name, loaded, asked whether they are loaded, shown and destroyed.
// Every outcome reaches the game as an event through the object's listener, delivered by Poll
// on the main thread, and never inside the call that caused it (a load answered "at once" is
// still heard in a later frame). A phone port puts its SDK behind this; the desktop serves house
// ads that the game draws itself (house_ads.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qv {

enum class AdKind { Banner, Interstitial, Rewarded };

enum class AdEventType {
  Loaded,
  FailedToLoad,  // message: the reason ("No fill", a network error text)
  FailedToShow,  // message: the reason
  Opening,       // a full-screen ad came on screen
  RewardEarned,  // a rewarded video reached its end
  Closed,        // a full-screen ad left the screen
};

struct AdEvent {
  AdEventType type;
  std::string message;
};

using AdId = int;  // 0 is never a valid ad object
using AdListener = std::function<void(const AdEvent&)>;

class AdsProvider {
 public:
  virtual ~AdsProvider() = default;

  // The language of the provider's own error messages, which the game shows to the player
  // ("ja" or "en"; a phone's ad service follows the device). Default: English.
  virtual void SetLanguage(std::string_view /*lang*/) {}

  // Starts the service; `done` runs once (later) with a status line for the log.
  virtual void Initialize(std::function<void(const std::string&)> done) = 0;

  // A new ad object of a kind for a unit. The banner is anchored at the bottom over the full
  // screen width. Events of the object go to `listener` until it is destroyed.
  virtual AdId Create(AdKind kind, const std::string& unit, AdListener listener) = 0;
  // Requests an ad for the object (an empty request: no targeting).
  virtual void Load(AdId id) = 0;
  virtual bool IsLoaded(AdId id) const = 0;
  // Shows a loaded full-screen ad; showing anything else is reported as FailedToShow.
  virtual void Show(AdId id) = 0;
  // Forgets the object; its pending events are dropped. Unknown ids are ignored.
  virtual void Destroy(AdId id) = 0;

  // Delivers due events; called once per frame from the main thread. `now` is real seconds
  // (the engine's unscaled time): load latency and video length are real time, not game time.
  virtual void Poll(double now) = 0;
};

}  // namespace qv
