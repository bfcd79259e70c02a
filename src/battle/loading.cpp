// The loading panel: an overlay that, while it is still the newest one after its time limit,
// closes itself and runs its continuation.
#include "battle/com.h"

namespace qv {

void Com::ShowLoading(float endSec, Action callBack) {
  int32_t g = ++_showLoadingCount;
  if (GameObject* o = _Loading.get()) o->SetActive(true);
  if (endSec > 0) {
    _ShowLoading_tween = SetTimeout(
        [this, g, callBack] {
          if (g != _showLoadingCount) return;
          ++_loadSkipCount;
          EndLoading();
          if (callBack) callBack();
        },
        endSec);
  }
}

void Com::EndLoading() {
  if (GameObject* o = _Loading.get()) o->SetActive(false);
  if (_ShowLoading_tween.IsActive()) {
    _ShowLoading_tween.Kill();
    _ShowLoading_tween = {};
  }
}

}  // namespace qv
