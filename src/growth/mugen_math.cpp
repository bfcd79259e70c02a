/*
 * Works out what a dungeon jump costs and where it lands, keeping each result inside the int64
 * range. The functions share no state, so they can be called in any order.
 */
#include "growth/mugen_math.h"

#include "core/numbers.h"

namespace qv {

namespace {

inline constexpr int64_t kMaxBossStage = kInt64Max - kInt64Max % 10;

}  // namespace

int64_t rules::GetMugenPrice(int id, int64_t priceBaseNowStageCoin) {
  if (id < 2 || id > kMugenRowLen) return 0;
  __int128 p = static_cast<__int128>(priceBaseNowStageCoin) * _mugenStages[id - 1] / 5;
  if (p > kInt64Max) return kInt64Max;
  if (p < kInt64Min) return kInt64Min;
  return static_cast<int64_t>(p);
}

int64_t GetMugenGemCost(int64_t stages) {
  // Divides first and adds one for a remainder, so no sum can overflow: 3001 stages give 1 + 1 = 2
  // gems.
  if (stages <= 0) return 0;
  return stages / _MAX_SKIP_STAGE + (stages % _MAX_SKIP_STAGE != 0 ? 1 : 0);
}

int64_t GetMugenMaxStage(int64_t gems) {
  if (gems < 1) return _MAX_SKIP_STAGE;
  int64_t r;
  return __builtin_mul_overflow(gems, _MAX_SKIP_STAGE, &r) ? kInt64Max : r;
}

int64_t GetMugenTargetStage(int64_t stageNo, int64_t jump) {
  int64_t s = SaturatingAdd(stageNo, jump);
  // This clamp leaves room for the rounding below. For example 123 + 3000 = 3123 has remainder 3
  // and becomes 3130, while -13 becomes -10.
  if (s > kMaxBossStage) return kMaxBossStage;
  int64_t rem = s % 10;  // C++ remainder takes the sign of s
  return rem > 0 ? s + (10 - rem) : s - rem;
}

}  // namespace qv
