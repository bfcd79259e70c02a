#include "core/timers.h"

#include "platform/engine.h"

namespace qv {

void AddUpdate::Awake() { _lastTime = engine().time.time; }

void AddUpdate::Update() {
  if (!_callBack) return;
  double now = engine().time.time;
  double elapsed = now - _lastTime;
  if (elapsed > _delaySec) {
    // Copy: the callback may end this timer (EndInterval) or replace its own callback.
    auto cb = _callBack;
    cb();
    // Count the next period from when this call was due, so intervals keep their period on
    // average; after a stall longer than a period count from now instead of firing in a burst.
    // A per-frame callback (delay 0) always lands in the second case and runs every frame.
    double overshoot = elapsed - _delaySec;
    _lastTime = overshoot < _delaySec ? now - overshoot : now;
  }
}

template <class F>
void IntervalOnOff::ForTargets(F f) {
  if (!_commponents.empty()) {
    for (auto& c : _commponents)
      if (Component* p = c.get()) f(*p);
  } else if (Component* p = _commponent.get()) {
    f(*p);
  }
}

void IntervalOnOff::Start() {
  ForTargets([this](Component& c) { c.SetEnabled(_isStartOn); });
  Ref<IntervalOnOff> self(this);
  engine().tweens.DelayedCall(_interval, [self] {
    if (IntervalOnOff* s = self.get()) s->Toggle();
  });
}

void IntervalOnOff::Toggle() {
  ForTargets([](Component& c) { c.SetEnabled(!c.Enabled()); });
  Ref<IntervalOnOff> self(this);
  engine().tweens.DelayedCall(_interval, [self] {
    if (IntervalOnOff* s = self.get()) s->Toggle();
  });
}

}  // namespace qv
