/*
 * Holds the name pools that enemy looks are drawn from, and turns a compact weighted table into
 * one plain list per boss counter. Avatar, item and colour pools are written out in full, while
 * the two weapon pools are joined from shared pieces so that a common weapon is edited in one
 * place. Weights are expressed by repetition: a name that fills two slots has two chances in a
 * uniform draw. The per-counter lists are expanded once, on the first lookup, and later lookups
 * return views into that stored result. That first lookup must run after the source table has been
 * constructed, so not from another global's initializer.
 */
#include "data/enemy_names.h"

#include <algorithm>
#include <vector>

namespace qv {

// The size is part of the type here and in the header, so adding or removing a name means changing
// both numbers, or the build fails. No name repeats, which gives each a 1 in 60 chance in a
// uniform draw. The gem statues are kept apart in _gemAvatarArray.
const std::array<std::string_view, 60> _bossPathArray = std::to_array<std::string_view>({
    "obj_PanzyanTamanori_avatar_red",
    "human_Satomi_red",
    "human_Satomi_black",
    "human_Honoka_red",
    "human_Honoka_black",
    "f02_blazer_220_m_red",
    "f02_blazer_220_m_black",
    "human_f02_uniform_00_m_black",
    "human_f02_uniform_00_m_red",
    "human_f02_uniform_00_m_purple",
    "human_m01_schoolwear_200_l_w",
    "m01_schoolwear_400_l_purple",
    "m01_schoolwear_400_l_red",
    "m01_schoolwear_400_l_black",
    "BearGirl",
    "RoadRoller",
    "piramid",
    "AoiRideChicken",
    "human_tomato2_f02_gymclothes_00_m",
    "bearHead",
    "girlHeadBear",
    "deerHead",
    "HeriAoi",
    "piramid_bear",
    "kumi_circle",
    "BikeHuman2",
    "bikex2_boss",
    "PanzyanTamanori_3",
    "animal_chicken",
    "animal_rabbit_gray",
    "human_Aoi_Sailor_red",
    "human_f02_blazer_020_m_blue",
    "human_f02_blazer_020_m_red",
    "human_f02_blazer_020_m_white",
    "human_Aoi_SSR",
    "human_Aoi_UR",
    "human_f02_swimwear_20_m",
    "human_Honoka_R_blue",
    "human_Honoka_R_red",
    "human_Honoka_R_white",
    "human_Honoka_SR_red",
    "human_Honoka_SSR",
    "human_Honoka_UR",
    "human_m01_schoolwear_200_l",
    "human_m01_casualwear_01_l",
    "human_m01_schoolwear_420_l",
    "human_m01_bathtowel_00_l",
    "human_m01_swimwear_00_l",
    "human_Satomi_R_blue",
    "human_Satomi_R_red",
    "human_Satomi_R_white",
    "human_Satomi_SR_red",
    "human_Satomi_SSR",
    "human_Satomi_UR",
    "human_SkelMesh_Bodyguard_01",
    "human_SkelMesh_Bodyguard_02",
    "HumanBike_satomi",
    "PanzyanTamanori",
    "PanzyanTamanori_m",
    "satomi_twinteil_kiseizyuu",
});

// Some names also stand in _bossPathArray, for example animal_chicken. The pools are independent,
// so removing a name from one leaves it available in the other.
const std::array<std::string_view, 41> _zakoPathArray = std::to_array<std::string_view>({
    "human_Satomi_blue",
    "human_Satomi_black",
    "human_Honoka_blue",
    "human_Honoka_black",
    "f02_blazer_220_m_blue",
    "f02_blazer_220_m_black",
    "m01_schoolwear_400_l_black",
    "m01_schoolwear_400_l_blue",
    "m01_schoolwear_400_l_pink",
    "animal_chicken",
    "animal_rabbit_gray",
    "f02_blazer_220_m",
    "human_Aoi_Sailor_white",
    "human_Aoi_SR",
    "human_f02_blazer_020_m",
    "human_f02_schoolwear_010_m",
    "human_f02_schoolwear_200_m",
    "human_f02_uniform_00_m",
    "human_f02_uniform_00_m_blue",
    "human_Honoka",
    "human_Honoka_R",
    "human_Honoka_SR",
    "human_Honoka_SR_white",
    "human_m01_bathtowel_00_l",
    "human_m01_blazer_000_l",
    "human_m01_casualwear_00_l",
    "human_m01_casualwear_01_l",
    "human_m01_jersey_00_l",
    "human_m01_schoolwear_000_l",
    "human_m01_schoolwear_420_l",
    "human_m01_swimwear_00_l",
    "human_Male",
    "human_Satomi",
    "human_Satomi_R",
    "human_Satomi_SR",
    "human_Satomi_SR_white",
    "human_SkelMesh_Bodyguard_01",
    "human_SkelMesh_Bodyguard_02",
    "m01_schoolwear_400_l",
    "obj_PanzyanTamanori_avatar",
    "obj_PanzyanTamanori_avatar_w",
});

// Three names are in _zakoPathArray too: human_Aoi_Sailor_white, human_Honoka_SR_white and
// human_Satomi_SR_white. Code that pools both lists would therefore hold those three twice.
const std::array<std::string_view, 25> _zakoPath10000Array = std::to_array<std::string_view>({
    "human_Aoi_Sailor_red",
    "human_Aoi_Sailor_white",
    "human_Aoi_SSR",
    "human_Aoi_UR",
    "human_f02_blazer_020_m_blue",
    "human_f02_blazer_020_m_red",
    "human_f02_blazer_020_m_white",
    "human_f02_swimwear_20_m",
    "human_Honoka_R_blue",
    "human_Honoka_R_red",
    "human_Honoka_R_white",
    "human_Honoka_SR_red",
    "human_Honoka_SR_white",
    "human_Honoka_SSR",
    "human_Honoka_UR",
    "human_m01_schoolwear_200_l",
    "human_m01_schoolwear_200_l_w",
    "human_Satomi_R_blue",
    "human_Satomi_R_red",
    "human_Satomi_R_white",
    "human_Satomi_SR_red",
    "human_Satomi_SR_white",
    "human_Satomi_SSR",
    "human_Satomi_UR",
    "satomi_twinteil_kiseizyuu",
});

namespace {

// Bosses' and ordinary enemies' weapons are drawn from lists that share most of their end: each
// list is its own names, then the shared ones (the boss list has four more of its own before the
// last five).
constexpr auto kBossOwnWepons = std::to_array<std::string_view>({
    "Comodo_dragon_wepon",
    "Chicken_v3_wepon",
    "buki_w",
    "buki_k",
    "ArcaneStaff",
    "Axe2H_Epic",
    "BretonShield",
    "Wand_Epic",
    "Sword15_Lava",
    "Sword15_Frost",
    "Sword14_Yellow",
    "Sword14_Blue",
    "Sword13_Orange",
    "Sword12_Red",
    "Sword12_Purple",
    "Sword12_Green",
    "Sword9_Red",
    "Sword9_Purple",
    "Sword9_Blue",
    "Sword8_White",
    "Sword8_Gold",
    "Sword7_Red",
    "Sword7_Blue",
    "Sword5_Red",
    "Sword5_Blue",
    "Sword3_Red",
    "Staff_Medium",
    "Staff_05",
    "Staff_04",
    "Staff_02",
    "Spear2H_Epic",
    "Spear1H_Epic",
    "sakurabi",
    "Mace1H_Epic",
    "kanitume",
    "kanban002_wh",
    "ElectricBlade",
    "ElectricLance",
    "SciFiGunLightBlack",
    "Negi_long",
    "SchoolDesk_kira",
    "SchoolDesk_gold",
    "sakurabi",
    "dumbel_gold",
    "DogBone_gold",
    "Sword9_Purple",
    "MagicalGirlWand1",
    "MagicalGirlWand_gold",
    "MagicalGirlWand_UR",
    "Sword1_Bronze",
    "Sword6_Red",
    "Bow 002",
});
// Sword1_Bronze and Sword6_Red are already in kBossOwnWepons, so each fills two slots of the
// joined boss list and has a 2 in 83 chance in a uniform draw. Removing the repeats would change
// the odds and the list size.
constexpr auto kBossMoreWepons = std::to_array<std::string_view>({
    "Shield_Epic",
    "Sword14_Red",
    "Sword1_Bronze",
    "Sword6_Red",
});
// These 24 names reach ordinary enemies only; a weapon meant for bosses as well belongs in one of
// the shared lists.
constexpr auto kZakoOwnWepons = std::to_array<std::string_view>({
    "Arrow",    "Bardiche", "BokutoWepon", "Bow",     "chikuwa", "crazy_crowbar", "crazy_hockey_stick", "Dagger",
    "Dango",    "decky",    "DogBone",     "Espadon", "Harisen", "ice_suicaBar",  "JeweledBlade",       "NailsBat",
    "nazoniku", "niboshi",  "pikohan",     "plunger", "pocky",   "RuneSword",     "RunicMace",          "StoneHammer",
});
// An edit here changes both joined lists, so the sizes of _weponBossArray and _weponZakoArray must
// both be adjusted, in the header too.
constexpr auto kSharedWepons = std::to_array<std::string_view>({
    "Axe1H_Basic",
    "baseball_bat",
    "Baseball_Bat_Wood",
    "BrigandAxe",
    "Chakram",
    "Chicken_wepon",
    "ChokoBanana",
    "ColorCone2",
    "dumbel",
    "Kama",
    "Katana",
    "KonkuriBlock",
    "Locker",
    "Mace1H_Basic",
    "Mace2H_Basic",
    "Negi",
    "Penguin_wepon",
    "RocketHammer",
    "Salmon_old_prefab",
    "SchoolChair",
    "SchoolDesk",
    "Shield_Basic",
});
// Kept apart from kSharedWepons because the boss list puts kBossMoreWepons between the two.
// Merging them would shift the positions of names in the boss list, and so which name a given
// index yields.
constexpr auto kSharedLastWepons = std::to_array<std::string_view>({
    "syoukaki_fire",
    "Syuriken",
    "TeacherDesk",
    "Tempura_wepon",
    "Tire",
});

// The lists one after another, as one list.
template <size_t... N>
constexpr std::array<std::string_view, (N + ...)> Join(const std::array<std::string_view, N>&... lists) {
  // The result length is the sum of the argument lengths, worked out at compile time, so the
  // copies below fill the array exactly.
  std::array<std::string_view, (N + ...)> all{};
  // Start of the next list in the result. The comma fold runs left to right, copying a list and
  // then advancing by its length: for the boss list the starts are 0, 52, 74 and 78, ending at 83.
  size_t at = 0;
  ((std::copy(lists.begin(), lists.end(), all.begin() + at), at += N), ...);
  // Copying the views is enough: they point at string literals, which live as long as the program.
  return all;
}

}  // namespace

// The declared size must equal the joined length, 52 + 22 + 4 + 5 = 83, or this does not compile.
const std::array<std::string_view, 83> _weponBossArray =
    Join(kBossOwnWepons, kSharedWepons, kBossMoreWepons, kSharedLastWepons);
// 24 + 22 + 5 = 51 names, with the shared ones starting at index 24.
const std::array<std::string_view, 51> _weponZakoArray = Join(kZakoOwnWepons, kSharedWepons, kSharedLastWepons);

// Head and body items that the figure builders know, and the gem statues of the boss rows.
const std::array<std::string_view, 8> _headItems = std::to_array<std::string_view>({
    "hat_kagamimochi",
    "Syobon",
    "Pienface",
    "BulletCube",
    "Toilet2",
    "Horsemask1_001",
    "Tempura",
    "Chicken_head",
});

// The body items named in kBossLooks also appear here, so a renamed item has to be changed in both
// places.
const std::array<std::string_view, 38> _bodyItems = std::to_array<std::string_view>({
    "animal_rabbit_gray",
    "Box_turtle",
    "Camel",
    "Brown_bear",
    "Cape_buffalo",
    "Cattle_male_prefab",
    "Chick_v1",
    "Chicken_prefab",
    "Chicken_v3_prefab",
    "Comodo_dragon",
    "Crocodile_prefab",
    "DarumaAvatar",
    "Deer_male_prefab",
    "Domestic_pig",
    "Domestic_sheep",
    "Giraffe",
    "goat_prefab",
    "Great_white_shark_prefab",
    "Helicopter",
    "HippopotamusLowPoly",
    "Horse_v6",
    "Ibex_prefab",
    "Interceptor",
    "Scottland_cattle",
    "Orca",
    "panzyandoramu",
    "Penguin",
    "Pug",
    "Rat_prefab",
    "Rhinoceros",
    "schoolbus",
    "Snapping_turtle",
    "Swan_goose_prefab",
    "Tiger",
    "Tucano_bird_v1",
    "Wild_boar_prefab",
    "Wolf_prefab",
    "Zebra",
});

// The same four names serve as avatar paths in kBossLooks rows, such as gem_deer in row 20.
const std::array<std::string_view, 4> _gemAvatarArray = std::to_array<std::string_view>({
    "gem_bear",
    "gem_deer",
    "gem_giraffe",
    "gem_elephant",
});

namespace {

// The avatars of ordinary enemies per boss counter, in list order; a name with a count is listed
// that many times in a row (drawn that much more often).
struct Listed {
  // A view, not a copy: the text must outlive the table, which string literals do.
  std::string_view name;
  int times = 1;
};
// The position is the key: row 0 belongs to counter 1, so inserting or reordering rows moves lists
// to other counters. Counter 2 expands to 2 + 2 + 2 + 2 + 1 = 9 entries, so animal_chicken has a 1
// in 9 chance and the others 2 in 9.
const std::vector<std::vector<Listed>> kZakoPathsByCounter = {
    /* 1 */ {{"f02_blazer_220_m"}, {"human_Honoka"}, {"human_Satomi"}, {"m01_schoolwear_400_l"}},
    /* 2 */
    {{"human_m01_jersey_00_l", 2},
     {"human_Honoka_R", 2},
     {"human_Satomi_R", 2},
     {"human_m01_blazer_000_l", 2},
     {"animal_chicken"}},
    /* 3 */
    {{"human_Aoi_SR", 2},
     {"human_Honoka_SR", 2},
     {"human_Satomi_SR", 2},
     {"human_m01_schoolwear_000_l", 2},
     {"animal_rabbit_gray"}},
    /* 4 */
    {{"human_SkelMesh_Bodyguard_01"}, {"human_SkelMesh_Bodyguard_02"}, {"human_f02_schoolwear_010_m"}, {"human_Male"}},
    /* 5 */
    {{"human_Aoi_Sailor_white", 2},
     {"human_Honoka_SR_white", 2},
     {"human_Satomi_SR_white", 2},
     {"m01_schoolwear_400_l", 2},
     {"human_f02_uniform_00_m"}},
    /* 6 */
    {{"f02_blazer_220_m_blue", 2},
     {"human_f02_uniform_00_m_blue", 2},
     {"human_Honoka_blue", 2},
     {"human_Satomi_blue", 2},
     {"human_m01_jersey_00_l", 2},
     {"obj_PanzyanTamanori_avatar"}},
    /* 7 */
    {{"f02_blazer_220_m_black"},
     {"human_Aoi_SR"},
     {"human_f02_schoolwear_010_m"},
     {"human_f02_uniform_00_m_black"},
     {"human_Honoka_black"},
     {"human_Honoka_SR"},
     {"human_m01_casualwear_00_l"},
     {"human_m01_schoolwear_000_l"},
     {"human_Satomi_SR"},
     {"human_Satomi_black"},
     {"m01_schoolwear_400_l_black"},
     {"HumanBike_satomi"}},
};

}  // namespace

// The returned span refers to the static lists and owns nothing. Callers must handle the empty
// result before drawing from it.
std::span<const std::string_view> ZakoPathsForBossCounter(int64_t realBossStage) {
  // Built on the first call and never changed afterwards, so spans handed out earlier stay valid.
  // Initialization of a local static runs once even if threads race to it.
  static const std::vector<std::vector<std::string_view>> lists = [] {
    std::vector<std::vector<std::string_view>> out;
    for (const auto& row : kZakoPathsByCounter) {
      out.emplace_back();
      // Appends the name l.times times. A count of 0 would drop the name, and a negative one would
      // become a huge size in the cast.
      for (const Listed& l : row) out.back().insert(out.back().end(), static_cast<size_t>(l.times), l.name);
    }
    return out;
  }();
  // Checked before the subtraction and cast below, since counter 0 would otherwise become a huge
  // index. With seven rows, 1 and 7 pass while 0 and 8 give an empty span.
  if (realBossStage < 1 || realBossStage > static_cast<int64_t>(lists.size())) return {};
  return lists[static_cast<size_t>(realBossStage - 1)];
}

// The seven combinations of fully on or off red, green and blue, leaving out black.
const std::array<std::string_view, 7> kBossHairColors = std::to_array<std::string_view>({
    "FFFFFF",
    "FF0000",
    "00FF00",
    "0000FF",
    "FF00FF",
    "FFFF00",
    "00FFFF",
});

// Unlike kBossHairColors, these texts carry the "#", so code that takes entries from both lists
// must handle the two forms.
const std::array<std::string_view, 10> kGemColors = std::to_array<std::string_view>({
    "#FF0000",
    "#FF8800",
    "#354BD2",
    "#88FFFF",
    "#88FF00",
    "#888888",
    "#FFFFFF",
    "#F360EC",
    "#A604E3",
    "#E2A303",
});

}  // namespace qv
