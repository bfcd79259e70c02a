// Endless-dungeon arithmetic: coin prices of the jump rows, the gem cost of a gem jump, the
// largest gem jump, the boss stage a jump lands on, and whether the feature is open.
// Pure functions of stage numbers, coin values and balances.
#pragma once

#include <cstdint>

#include "data/mugen_table.h"

namespace qv {

namespace rules {
// Coin price of row id 2..6: stage coin × the row's stages / 5, truncating, computed without
// intermediate overflow and saturating. Row 1 (paid in gems) and unknown ids price 0.
int64_t GetMugenPrice(int id, int64_t priceBaseNowStageCoin);
}  // namespace rules

// Gems a jump of `stages` costs: ⌈stages / 3000⌉, exact; 0 for a non-positive count.
int64_t GetMugenGemCost(int64_t stages);

// Largest gem jump the input accepts: 3000 per gem held, 3000 when no gem is held.
int64_t GetMugenMaxStage(int64_t gems);

// Boss stage of a jump from `stageNo` by `jump` stages: the sum raised to the next multiple of
// 10 (kept when already one). Saturates at the largest multiple of 10 in range.
int64_t GetMugenTargetStage(int64_t stageNo, int64_t jump);

// The dungeon opens once unlocked with a gem or once the current stage is past stage 110.
inline bool isMugenOpen(int64_t isUnlockMugen, int64_t stageNo) {
  return isUnlockMugen > 0 || stageNo > _mugenOpenStage;
}

}  // namespace qv
