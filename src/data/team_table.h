// Fixed tables of the six team members: master rows (icon, avatar, kind), display names, attack
// intervals and base prices, all indexed by member 0..5. Data only; the arithmetic that reads
// them is growth/team_math.h, the per-run records are growth/chara_data.h.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

inline constexpr int _teamLen = 6;

struct CharaMasterRow {
  int id;
  const char* name;    // internal name of the master record (Japanese), not shown to the player
  const char* path;    // icon resource
  const char* path3d;  // avatar resource
  const char* type;    // "human", "bear" or "car"
};

inline constexpr std::array<CharaMasterRow, _teamLen> kCharaMasterRows = {{
    {1, "少女A", "IconChara/CharaAoi", "Avatar/human_f02_schoolwear_200_m", "human"},
    {2, "少女B", "IconChara/CharaHonoka", "Avatar/human_Honoka_SR", "human"},
    {3, "少女C", "IconChara/CharaSatomi", "Avatar/human_Satomi", "human"},
    {4, "少年A", "IconChara/Taichi1", "Avatar/human_m01_blazer_000_l", "human"},
    {5, "動物", "IconChara/Animal1", "Body/Brown_bear", "bear"},
    {6, "車", "IconChara/Car1", "Body/Interceptor", "car"},
}};

// Names shown in the team panel.
inline constexpr std::array<const char*, _teamLen> kTeamNamesEn = {"Aoi", "Honoka", "Satomi", "Taichi", "Pet", "Car"};
inline constexpr std::array<const char*, _teamLen> kTeamNamesJp = {"アオイ", "ホノカ", "サトミ",
                                                                   "タイチ", "ペット", "乗り物"};

// Seconds between two attacks at normal speed; also the divisor of damage per second.
inline constexpr std::array<float, _teamLen> _teamIntervalArray = {1.0f, 1.3f, 1.6f, 2.1f, 2.8f, 3.6f};

// Coins added to every level price of the member.
inline constexpr std::array<int64_t, _teamLen> _teamBasePrice = {0, 10, 500, 1000, 1000, 1000};

}  // namespace qv
