// Fields of the controller that belong to the online services: the spacing of snapshot uploads
// and the throttle of ranking sends. Data only; the operations are in online/online_ops.inc.
#pragma once

#include <cstdint>
#include <limits>

#include "platform/tween/tween.h"

namespace qv {

struct OnlineState {
  int64_t _lastSaveUserDataTime = 0;  // Unix seconds of the last snapshot upload (SaveUserData)
  // Engine seconds of the last ranking send that passed the 10 s spacing (SendRanking); the
  // lowest float so that the first send goes out at once.
  float _lastSendTime = std::numeric_limits<float>::lowest();
  TweenRef _SendRanking_timeout;  // the pending delayed send, if any (SendRanking)
  int64_t _lastSendScore = 0;     // "maxClearStage" of the last send the server answered
  int64_t _lastSendProgress = 0;  // "todaysProgress" of the last send the server answered
};

}  // namespace qv
