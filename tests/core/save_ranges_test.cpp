// Every stored integer is read within its range: stages from 1, counts, amounts, levels, bonuses
// and times from 0, flags 0 or 1, each up to the int64 limit; composed keys by their family.
#include "core/save_ranges.h"

#include <gtest/gtest.h>

#include "core/numbers.h"

namespace qv {
namespace {

TEST(SaveRanges, EveryIntegerKeyIsReadWithinItsRange) {
  struct Case {
    const char* key;
    int64_t stored;
    int64_t read;
  };
  const Case cases[] = {
      {"stageNo", 0, 1},
      {"stageNo", kInt64Min, 1},
      {"stageNo", kInt64Max, kInt64Max},
      {"mugenInputStage", -3, 1},
      {"coin", -9223372036854775266, 0},
      {"gem", -1, -1},  // the first counter may go below 0; the balance is the sum
      {"gem2", kInt64Max, kInt64Max},
      {"maxCoin", -7, 0},
      {"skillLv0", kInt64Min, 0},
      {"skillLv6", -1, 0},
      {"charaLv5", -2, 0},
      {"charaLv3", 12, 12},
      {"skillLastTime1", -100, 0},
      {"shopBuy15", -1, 0},
      {"rewardStage100", 5, 1},
      {"rewardStage100", -5, 0},
      {"unlock_tapPowRate", 2, 1},
      {"isResumeBonuseEnd", 7, 1},
      {"noticeOff", -1, 0},
      {"Skill3Lv", 0, 1},
      {"tapPowRate", -50, 0},
      {"bossTimeAdd", -1, 0},
      {"suspendStartSec", -1, 0},
      {"waitBossStage", -10, 0},
      {"todayStart", 0, 1},
      // Not integer keys of the catalogue, or not one of a family: read as stored.
      {"skillLv", -1, -1},
      {"skillLv01", -1, -1},
      {"skillLvX", -1, -1},
      {"unlock_", 9, 9},
      {"volSE", -1, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StoredIntInRange(c.key, c.stored), c.read) << c.key << " stored as " << c.stored;
}

}  // namespace
}  // namespace qv
