// Names the enemy looks are drawn from: avatars of ordinary enemies and random bosses, hand
// weapons, head and body items, gem statues, and the colour texts of random bosses. Data only;
// the draws are in battle/stage_enemy.h. A name listed twice is drawn twice as often.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace qv {

// Avatars ("Avatar/" + name) of random bosses, of ordinary enemies once the first seven bosses
// are beaten, and the extra pool of ordinary enemies from stage 1001 on.
extern const std::array<std::string_view, 60> _bossPathArray;
extern const std::array<std::string_view, 41> _zakoPathArray;
extern const std::array<std::string_view, 25> _zakoPath10000Array;

// Hand weapons ("Wepon/" + name) of bosses and of ordinary enemies.
extern const std::array<std::string_view, 83> _weponBossArray;
extern const std::array<std::string_view, 51> _weponZakoArray;

// Head items ("Head/" + name), body items ("Body/" + name) and gem statues ("Gem/" + name) that
// random enemies may get. Never empty: a draw from an empty list has no answer.
extern const std::array<std::string_view, 8> _headItems;
extern const std::array<std::string_view, 38> _bodyItems;
extern const std::array<std::string_view, 4> _gemAvatarArray;

// The avatar list of ordinary enemies while the boss counter is 1..7 (the bosses beaten so far
// plus one); empty for any other counter, where _zakoPathArray applies.
std::span<const std::string_view> ZakoPathsForBossCounter(int64_t realBossStage);

// Hair colours of random bosses (six hex digits, no "#") and of gem bosses ("#" + six digits).
extern const std::array<std::string_view, 7> kBossHairColors;
extern const std::array<std::string_view, 10> kGemColors;

}  // namespace qv
