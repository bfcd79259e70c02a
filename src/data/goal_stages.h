// The goal stages: reaching one pays a reward once per installation (the "rewardStage" + goal
// key marks it) and the next one is shown as the player's next goal. Data only; the search is
// checkClearRewardStage in battle/stage_math.h.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

// Strictly increasing. The last goal is only ever shown as the next goal, never paid.
inline constexpr std::array<int64_t, 30> _clearRewardStageArray = {
    100,
    1000,
    5000,
    10000,
    20000,
    50000,
    100000,
    200000,
    500000,
    1000000,
    5000000,
    10000000,
    50000000,
    100000000,
    500000000,
    1000000000,
    5000000000,
    10000000000,
    50000000000,
    100000000000,
    500000000000,
    1000000000000,
    5000000000000,
    10000000000000,
    50000000000000,
    100000000000000,
    500000000000000,
    1000000000000000,
    5000000000000000,
    10000000000000000,
};

}  // namespace qv
