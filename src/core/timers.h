// Frame timers. AddUpdate calls its callback on every frame (delay 0) or whenever more than
// _delaySec seconds of game time passed since the last call; IntervalOnOff blinks components on
// and off. One-shot delayed calls are tweens (Com::SetTimeout). Main thread, inside the frame.
#pragma once

#include <functional>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace qv {

class AddUpdate final : public ComponentOf<AddUpdate> {
 public:
  std::function<void()> _callBack;  // nothing happens while empty
  float _delaySec = 0;              // minimum seconds between calls; 0 = every frame
  double _lastTime = 0;             // game time the next call counts from

  void Awake() override;
  void Update() override;
  bool WantsUpdate() const override { return true; }
};

class IntervalOnOff final : public ComponentOf<IntervalOnOff> {
 public:
  Ref<Component> _commponent;                // target when the list is empty
  std::vector<Ref<Component>> _commponents;  // targets, each toggled separately
  float _interval = 1;                       // seconds between toggles (real time)
  bool _isStartOn = false;                   // enabled state set at start

  void Start() override;

 private:
  void Toggle();
  template <class F>
  void ForTargets(F f);
};

}  // namespace qv
