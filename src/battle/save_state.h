// Fields of the controller that belong to the save-store layer beyond its read cache (which is
// in core_state.h). Data only; the operations are in battle/save_store_ops.inc.
#pragma once

#include <cstdint>

namespace qv {

struct SaveState {
  // Store failure episodes already told to the player (battle/save_store.cpp).
  uint64_t _saveFailuresTold = 0;
};

}  // namespace qv
