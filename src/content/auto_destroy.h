// AutoDestroy: destroys its object a fixed time after it starts (one-shot effects, stray shots).
#pragma once

#include "platform/engine.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace qv {

class AutoDestroy final : public ComponentOf<AutoDestroy> {
 public:
  float seconds = 1;  // game time

  void Start() override { m_startTime = engine().time.time; }
  void Update() override {
    if (engine().time.time - m_startTime >= seconds) gameObject()->Destroy();
  }
  bool WantsUpdate() const override { return true; }

 private:
  double m_startTime = 0;
};

}  // namespace qv
