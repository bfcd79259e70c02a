// The controller's frame timers: per-frame and interval callbacks as AddUpdate components on
// the host object _script, and one-shot delayed calls in real time.
#include "battle/com.h"
#include "core/timers.h"

namespace qv {

AddUpdate* Com::SetUpdate(Action callBack) { return SetInterval(std::move(callBack), 0); }

AddUpdate* Com::SetInterval(Action callBack, float delaySec) {
  GameObject* host = _script.get();
  if (!host) return nullptr;
  auto* u = host->AddComponent<AddUpdate>();
  u->_callBack = std::move(callBack);
  u->_delaySec = delaySec;
  return u;
}

void Com::EndInterval(Ref<AddUpdate> tAddUpdate) {
  AddUpdate* u = tAddUpdate.get();
  if (!u || u->IsDestroying()) return;
  u->_callBack = nullptr;  // never fires again, even later in this frame
  u->gameObject()->DestroyComponent(u);
}

TweenRef Com::SetTimeout(Action callback, float delaySec) {
  return engine().tweens.DelayedCall(delaySec, std::move(callback), /*ignoreTimeScale=*/true);
}

}  // namespace qv
