// Rewarded video until the ad layer exists: there is no video to watch, so the reward is
// granted at once (one log line says so). The ad layer replaces this file.
#include "battle/com.h"

namespace qv {

void Com::ShowReward(std::function<void()> callBack) {
  Log("ShowReward: no video layer yet; the reward is granted at once");
  if (callBack) callBack();
}

}  // namespace qv
