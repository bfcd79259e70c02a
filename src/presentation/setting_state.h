// Fields of the controller that belong to the settings panel.
#pragma once

#include "platform/scene/game_object.h"
#include "platform/scene/object.h"

namespace qv {

struct SettingState {           // the panel itself is _Setting (battle state)
  bool _isInitSetting = false;  // its controls are bound (on the first opening of the run)
  Ref<GameObject> _Console;     // the on-screen log console, hidden at start
};

}  // namespace qv
