// Which enemy a stage shows: the shared boss-table records of the first 63 bosses and the random
// looks of later bosses, gem bosses and ordinary enemies, with every random draw in a fixed
// order. It does not compute hit points or coins (battle/stage_math.h, battle/coin_math.h) and
// does not read the save store: the caller passes the counters in.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "battle/stage_data.h"
#include "platform/time/random.h"

namespace qv {

// The 63 hand-made boss records, built once per run. A row is one shared record: whatever the
// figure and motion code writes into it (playback index, spin) is still there when the same
// boss comes back for a retry.
class BossTable {
 public:
  static constexpr int64_t kRowCount = 63;

  BossTable();
  // Row n for the boss counter n, 1 <= n <= kRowCount; null outside that range.
  std::shared_ptr<StageData> Row(int64_t n) const;

 private:
  std::array<std::shared_ptr<StageData>, kRowCount> m_rows;
};

// One gem colour ("#" + six hex digits), drawn uniformly.
std::string_view getRadGemColor(Random& rng);

namespace rules {
// The look record for a stage. realBossStage is the boss counter, boostItem1 the golden eggs
// held (no treasure enemies once more than 999 are held). A boss outside the endless dungeon
// whose counter has a table row gets that shared row and sets *isShowedBoss (when given);
// every other call returns a fresh record.
std::shared_ptr<StageData> GetNowStageEnemy(int64_t stageNo, bool isBoss, bool isMugen, int64_t realBossStage,
                                            int64_t boostItem1, const BossTable& bossTable, Random& rng,
                                            bool* isShowedBoss);
}  // namespace rules

}  // namespace qv
