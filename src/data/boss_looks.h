// The hand-made looks of the first 63 bosses, one row per value of the boss counter
// "realBossStage" (row 1 is the first boss). Data only: battle/stage_enemy.h turns each row into
// the shared StageData record the battle uses.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qv {

// The StageData constructor arguments of one boss, in constructor order. An empty text means
// none; a motion text with commas lists several motions.
struct BossLook {
  std::string_view path;
  std::string_view motion_path;
  std::string_view head_path;
  std::string_view hand_r_wepons;
  std::string_view hand_l_wepons;
  std::string_view body_path;
  std::string_view hairCol;
  int32_t fanneruCount;
  std::string_view fanneruPath;
  std::string_view siruetoCol;
};

extern const std::array<BossLook, 63> kBossLooks;

}  // namespace qv
