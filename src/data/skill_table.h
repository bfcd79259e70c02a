// Fixed tables of the seven skill rows: row 0 is the tap power, rows 1..6 the skills behind the
// six game-screen buttons (button b belongs to row b + 1). Names, base prices, cool-downs and
// the banner shown when a timed skill fires. Data only; see growth/skill_math.h.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

inline constexpr int kSkillLen = 7;        // rows, tap power included
inline constexpr int kSkillButtonLen = 6;  // game-screen buttons

inline constexpr std::array<const char*, kSkillLen> kSkillNamesEn = {"TapPow",     "Bom",     "AutoTap",   "TapPowUp",
                                                                     "CriticalUp", "SpeedUp", "CoinGetAtk"};
inline constexpr std::array<const char*, kSkillLen> kSkillNamesJp = {
    "タップ力", "ボム", "自動タップ", "タップパワーUP", "クリティカルUP", "仲間加速", "ざくざくコイン"};

// Coins added to every level price of the row.
inline constexpr std::array<int64_t, kSkillLen> skillBasePrice = {10, 100, 300, 500, 2500, 10000, 50000};

// Cool-down of button b in seconds (row b + 1).
inline constexpr std::array<int64_t, kSkillButtonLen> _skillLimitArray = {600, 1800, 3600, 5400, 7200, 10800};

// Banner of a timed skill when it fires, by button; the bomb (button 0) has none.
inline constexpr std::array<const char*, kSkillButtonLen> kSkillFireNamesEn = {
    "", "AutoTap!", "Tap power up!", "Critical UP!", "Team speed up!", "<sprite=1>Coin up!"};
inline constexpr std::array<const char*, kSkillButtonLen> kSkillFireNamesJp = {
    "", "自動タップ！", "TapパワーUP！", "クリティカルUP！", "仲間加速！", "<sprite=1>ざくざくコイン！"};

}  // namespace qv
