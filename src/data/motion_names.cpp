/*
 * Lists motion names by use and answers two kinds of question about them: whether a name counts as
 * an attack or boss motion, and which sword or attack motion to play at random. The tests compare
 * text only, by fragment or by whole name, and the random picks index straight into a table. The
 * tables are constant and hold views of string literals, so returned names never expire; the only
 * state that changes is the caller's random generator.
 */
#include "data/motion_names.h"

#include <algorithm>

namespace qv {

// motionkosihuri is listed twice, giving it 2 chances in 50 in an even draw. Several names, such
// as plane and handstand, are in _bossMotions too.
const std::array<std::string_view, 50> _zakoMotions = std::to_array<std::string_view>({
    "AC_07_odeko_beem",
    "AC_17_idle_step",
    "AC_19_komikaru_step",
    "AF_20_step_spotu",
    "AT_11_kouzi",
    "AT_15_syatiku",
    "AT_18_macyo",
    "AY_05_syounen_taisi",
    "f02_guard_20",
    "f02_idle_20",
    "f02_jump_20",
    "f02_kamae_20",
    "f02_kick_21",
    "f02_kick_22",
    "f02_kick_22_p",
    "f02_kick_23",
    "f02_kick_24",
    "f02_kick_25",
    "f02_kick_26",
    "f02_kick_27",
    "f02_punch_20",
    "f02_punch_21",
    "f02_punch_22",
    "f02_special_20_p",
    "f02_special_21",
    "punch_23",
    "ybalance",
    "MotionGenbaneko",
    "motionguitar",
    "jojo",
    "motionjurassic",
    "motionkosihuri",
    "motionkabuki",
    "motionkaiou",
    "kancyo",
    "motionkosihuri",
    "motionkyonsea",
    "motionmacho",
    "motionporunarehu",
    "motionpunchup",
    "motionranranru",
    "MotionShee",
    "motionspeciumu",
    "motionvegadachi",
    "motionyogafly",
    "1H-RH@Attack01",
    "plane",
    "handstand",
    "mummy",
    "Z_Attack",
});

// Besides being a pool of names, this list decides the answer of IsBossMotion, so adding a name
// here also changes that test.
const std::array<std::string_view, 48> _bossMotions = std::to_array<std::string_view>({
    "AQ_02_kimetu_zenitu",
    "ED_dance",
    "KarateKata",
    "dance",
    "motion_avanstrash",
    "motionforwardroll",
    "MotionOtagei",
    "motionsenpuukyaku",
    "motionspiningbird",
    "motionsyouryuu",
    "plane",
    "handstand",
    "motionyogafly",
    "AC_04_bakyun",
    "AF_16_atk_bakabaka",
    "AQ_01_exsile",
    "AQ_03_gets",
    "AQ_04_nanananai",
    "AQ_06_kamehame_slow",
    "AQ_07_odoly",
    "AQ_08_keen",
    "AQ_09_kira",
    "AQ_11_opapi",
    "AQ_13_nyankostar",
    "AQ_16_nanana_huri",
    "AQ_18_osioki",
    "AT_02_bar_shake",
    "AT_04_DJ",
    "AT_05_doramu",
    "AT_20_z_fasyon",
    "AY_01_yama",
    "AY_04_ponpon",
    "AY_06_pororesu_mutou",
    "AY_07_yeyyey",
    "AY_08_pancake_eat",
    "AY_12_urutora_beem",
    "AY_13_sexy_figure",
    "AY_16_gunya_gunya",
    "AY_17_ultra_yatuzaki",
    "AY_18_ultra_specium",
    "AY_19_ultra_iceRager",
    "AZ_03_dojo_sukui",
    "AZ_05_gollila",
    "AZ_06_solt",
    "f02_special_20_p",
    "f02_special_21",
    "f02_jump_20",
    "motionballet",
});

// Overlaps _bossMotions only in part: IsBossMotion is true for dance but false for motiongrico.
const std::array<std::string_view, 27> _bossWinMotions = std::to_array<std::string_view>({
    "AC_20_idle_arigato_tehuri",
    "plane",
    "motionyogafly",
    "motionvegadachi",
    "motionsyouryuu",
    "MotionShee",
    "motionranranru",
    "motionpunchup",
    "motionmacho",
    "motionkabuki",
    "motionidlepose1",
    "MotionJojo",
    "motiongrico",
    "motionburiko",
    "motionballet",
    "dance",
    "ED_dance",
    "AZ_19_bugiwugi",
    "AY_16_gunya_gunya",
    "AY_08_pancake_eat",
    "AY_07_yeyyey",
    "AY_03_mikaeri",
    "AT_12_pose",
    "AC_15_eio_eio",
    "motionkira",
    "AC_18_idle_kosi_step",
    "MotionNioudachi",
});

// Includes all the sword motions that kBossLooks names in its motion column.
const std::array<std::string_view, 8> _swordMotions = std::to_array<std::string_view>({
    "motion_double_sword",
    "sword_hammer",
    "sword_hasou_giri",
    "sword_hasou_hurikaburiGiri",
    "sword_hasou_kiriage",
    "sword_hasou_yokonagi",
    "sword_homerun",
    "sword_ryoute_idle_hasou",
});

// Serves both as the exact-name part of IsAttackMotion and as the pool of GetRandomAttackMotion,
// so an entry added for one affects the other. RightHand@Attack01 is there twice, which changes
// nothing for the test but doubles its share of the draw to 2 in 22.
const std::array<std::string_view, 22> _attackMotions = std::to_array<std::string_view>({
    "AY_17_ultra_yatuzaki", "AY_18_ultra_specium", "AY_19_ultra_iceRager",
    "f02@f02_guard_20",     "f02@f02_jump_20",     "f02@f02_kamae_20",
    "KarateKata",           "motion_avanstrash",   "motionforwardroll",
    "MotionJojo",           "motionkyonsea",       "motionmacho",
    "MotionOtagei",         "motionsenpuukyaku",   "motionspeciumu",
    "motionspiningbird",    "motionsyouryuu",      "MotionYogaFly",
    "RightHand@Attack01",   "RightHand@Attack01",  "WalkMammy",
    "Zombie@Z_Attack",
});

// Expects one motion name, not a comma-separated list: "MotionOtagei,dance" contains none of the
// fragments and equals no entry, so it gives false. An empty name gives false too.
bool rules::IsAttackMotion(std::string_view motionName) {
  // Fragments cover whole families without listing each member: f02_kick_21 matches "_kick_".
  // "punch_" has no leading underscore so that punch_23 matches as well as f02_punch_20, while
  // motionpunchup does not.
  for (std::string_view part : {"_kick_", "punch_", "_special_", "sword_"}) {
    if (motionName.find(part) != std::string_view::npos) return true;
  }
  // Names without a telling fragment, such as KarateKata, must equal a list entry exactly,
  // including upper and lower case.
  return std::ranges::find(_attackMotions, motionName) != _attackMotions.end();
}

// True does not mean that only bosses use the motion, since some names are in _zakoMotions as
// well. The whole name must match, so an empty text gives false.
bool rules::IsBossMotion(std::string_view name) { return std::ranges::find(_bossMotions, name) != _bossMotions.end(); }

// Relies on Range leaving out its upper bound: with eight names the index has to be 0 to 7, and 8
// would read past the end.
std::string_view rules::GetRandomSwordMotion(Random& rng) {
  return _swordMotions[rng.Range(0, static_cast<int32_t>(_swordMotions.size()))];
}

// The result always passes IsAttackMotion, being an entry of the list that test searches. Motions
// that count as attacks only by a fragment, such as f02_kick_21, are never returned.
std::string_view rules::GetRandomAttackMotion(Random& rng) {
  return _attackMotions[rng.Range(0, static_cast<int32_t>(_attackMotions.size()))];
}

}  // namespace qv
