// Chara: one figure on stage. The enemy `_nowEnemy` carries the battle's hit points and flags;
// team members use the same class. The model and its motions are attached under this object.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"

namespace qv {

class Chara final : public ComponentOf<Chara> {
 public:
  int64_t _hp = 0;
  int64_t _hp_max = 0;
  int64_t _lv = 0;
  bool _isDead = false;
  bool _isNoDmgMotion = false;  // damage plays no reaction motion
  bool _isNextMotion = false;   // the low-hp motion change already happened
  float _scale = 1;             // base uniform scale of the figure
  float _defo_z = 0;            // resting z of the figure
  float _posHosei_z = 0;        // z correction of the figure's look
  std::string _stateName;       // the animation state playing
};

}  // namespace qv
