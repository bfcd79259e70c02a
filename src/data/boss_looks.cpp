#include "data/boss_looks.h"

namespace qv {

// Columns: path, motions, head, right hand, left hand, body, hair colour, orbiter count,
// orbiter, silhouette colour.
const std::array<BossLook, 63> kBossLooks = std::to_array<BossLook>({
    {"BearGirl", "", "", "", "", "", "", 0, "", ""},                                                     // 1
    {"RoadRoller", "", "", "", "", "", "", 0, "", ""},                                                   // 2
    {"piramid", "", "", "", "", "", "", 0, "", ""},                                                      // 3
    {"AoiRideChicken", "", "", "", "", "", "", 0, "", ""},                                               // 4
    {"human_tomato2_f02_gymclothes_00_m", "", "", "", "", "", "", 0, "", ""},                            // 5
    {"bearHead", "AY_08_pancake_eat", "", "Salmon_old_prefab", "Salmon_old_prefab", "", "", 0, "", ""},  // 6
    {"girlHeadBear", "", "", "", "", "", "", 0, "", ""},                                                 // 7
    {"deerHead", "AZ_05_gollila", "", "", "", "", "", 0, "", ""},                                        // 8
    {"HeriAoi", "", "", "", "", "", "", 0, "", ""},                                                      // 9
    {"gem_bear", "", "", "", "", "", "", 0, "", ""},                                                     // 10
    {"piramid_bear", "", "", "", "", "", "", 0, "", ""},                                                 // 11
    {"kumi_circle", "", "", "", "", "", "", 0, "", ""},                                                  // 12
    {"BikeHuman2", "", "", "", "", "", "", 0, "", ""},                                                   // 13
    {"bikex2_boss", "", "", "", "", "", "", 0, "", ""},                                                  // 14
    {"PanzyanTamanori_3", "", "", "", "", "", "", 0, "", ""},                                            // 15
    {"human_Aoi_SR", "", "", "", "", "", "", 0, "", "#000000"},                                          // 16
    {"human_f02_blazer_020_m_red",
     "sword_hasou_giri,sword_ryoute_idle_hasou,sword_ryoute_idle_hasou,sword_hasou_hurikaburiGiri,sword_hasou_kiriage,"
     "sword_hasou_yokonagi,sword_homerun",
     "hat_kagamimochi", "Katana", "", "", "", 0, "", ""},  // 17
    {"human_f02_uniform_00_m",
     "sword_ryoute_idle_hasou,sword_ryoute_idle_hasou,sword_homerun,sword_hasou_hurikaburiGiri", "Syobon", "Katana", "",
     "", "", 0, "", ""},                                                                                  // 18
    {"human_Aoi_SR", "", "", "", "", "", "", 0, "", "#FFFFFF"},                                           // 19
    {"gem_deer", "", "", "", "", "", "", 0, "", ""},                                                      // 20
    {"human_Aoi_UR", "MotionOtagei", "Pienface", "Mace1H_Basic", "Mace1H_Basic", "", "", 0, "", ""},      // 21
    {"satomi_twinteil_kiseizyuu", "AQ_18_osioki", "", "Tempura_wepon", "", "", "", 0, "", ""},            // 22
    {"human_f02_schoolwear_010_m", "sword_hammer", "BulletCube", "decky", "", "", "", 0, "", ""},         // 23
    {"m01_schoolwear_400_l", "AQ_01_exsile", "Toilet2", "Baseball_Bat_Wood", "", "", "", 0, "", ""},      // 24
    {"human_Aoi_SSR", "f02_punch_22", "Horsemask1_001", "SchoolDesk", "SchoolChair", "", "", 0, "", ""},  // 25
    {"human_SkelMesh_Bodyguard_01", "AQ_04_nanananai", "", "pikohan", "pikohan", "", "", 0, "", ""},      // 26
    {"human_Honoka", "AQ_18_osioki,AT_05_doramu", "Tempura", "Tempura_wepon", "Tempura_wepon", "", "", 0, "",
     ""},  // 27
    {"human_Aoi_Sailor_red", "sword_ryoute_idle_hasou,sword_hasou_giri", "Chicken_head", "ElectricBlade", "", "", "", 0,
     "", ""},  // 28
    {"human_SkelMesh_Bodyguard_01", "AZ_03_dojo_sukui", "", "kanitume", "Shield_Basic", "", "#FFFF00", 0, "",
     ""},                                                                                            // 29
    {"gem_giraffe", "", "", "", "", "", "", 0, "", ""},                                              // 30
    {"human_f02_schoolwear_010_m", "sword_homerun", "", "Negi_long", "", "", "#00FF00", 0, "", ""},  // 31
    {"human_m01_schoolwear_420_l", "AQ_03_gets", "", "Katana", "Katana", "", "", 0, "", ""},         // 32
    {"human_f02_blazer_020_m_white", "sword_ryoute_idle_hasou,sword_ryoute_idle_hasou,sword_hammer,sword_homerun", "",
     "Comodo_dragon_wepon", "", "", "", 0, "", ""},                                                             // 33
    {"human_f02_blazer_020_m_red", "AQ_07_odoly", "", "Chicken_v3_wepon", "Chicken_wepon", "", "", 0, "", ""},  // 34
    {"PanzyanTamanori", "motionguitar", "", "", "", "", "#FF8800", 3, "Chicken_fanneru", ""},                   // 35
    {"human_Satomi_R_blue", "dance", "", "", "", "", "#FF0000", 2, "BretonShield_fanneru", ""},                 // 36
    {"human_Satomi_UR", "", "", "sakurabi", "sakurabi", "Tiger", "#FFCCCC", 0, "", ""},                         // 37
    {"satomi_twinteil_kiseizyuu", "sword_hammer,sword_ryoute_idle_hasou", "", "Axe1H_Basic", "", "", "#FF0000", 2,
     "Axe1H_Basic_fanneru", ""},  // 38
    {"human_f02_schoolwear_200_m", "AQ_09_kira", "", "ArcaneStaff", "", "animal_rabbit_gray", "#8888FF", 0, "",
     ""},                                                                                                // 39
    {"gem_elephant", "", "", "", "", "", "", 0, "", ""},                                                 // 40
    {"human_Honoka_UR", "f02_kick_24", "", "", "", "", "#FFFF00", 1, "animal_rabbit_gray_fanneru", ""},  // 41
    {"human_Honoka_R_blue", "", "", "SchoolChair", "", "Deer_male_prefab", "#734e30", 0, "", ""},        // 42
    {"human_f02_blazer_020_m_white", "AZ_06_solt", "", "", "", "", "", 3, "Mace1H_Basic_fanneru", ""},   // 43
    {"m01_schoolwear_400_l", "motion_avanstrash", "", "Umbrella", "", "", "", 0, "", ""},                // 44
    {"human_Honoka_R_red", "AQ_11_opapi", "", "", "", "Cape_buffalo", "#FF8800", 0, "", ""},             // 45
    {"human_Aoi_Sailor_white", "AQ_13_nyankostar", "", "Chicken_v3_wepon", "Chicken_wepon", "Domestic_pig", "#FF9999",
     0, "", ""},                                                                                         // 46
    {"human_Aoi_SR", "", "", "Sword9_Blue", "", "", "", 0, "", "#FF0000"},                               // 47
    {"human_Male", "AT_04_DJ", "", "", "", "Tucano_bird_v1", "", 0, "", ""},                             // 48
    {"m01_schoolwear_400_l", "", "", "Negi", "Negi", "Interceptor", "", 0, "", ""},                      // 49
    {"gem_bear", "", "", "", "", "", "#88FFFF", 0, "", ""},                                              // 50
    {"m01_schoolwear_400_l", "", "", "Harisen", "", "HippopotamusLowPoly", "FFFFFF", 0, "", ""},         // 51
    {"human_SkelMesh_Bodyguard_01", "AY_06_pororesu_mutou", "", "", "Mace1H_Basic", "", "", 0, "", ""},  // 52
    {"human_Satomi", "AQ_02_kimetu_zenitu", "", "Negi", "", "", "", 0, "", ""},                          // 53
    {"human_Aoi_Sailor_red", "AY_12_urutora_beem", "", "SciFiGunLightBlack", "", "", "", 0, "", ""},     // 54
    {"human_Honoka_SR_red", "motionsyouryuu", "", "kanitume", "", "", "", 0, "", ""},                    // 55
    {"human_m01_swimwear_00_l", "AY_13_sexy_figure", "", "Tempura_wepon", "Tempura_wepon", "", "#FF8800", 0, "",
     ""},                                                                                           // 56
    {"human_Satomi_R_white", "AY_19_ultra_iceRager", "", "", "Chakram", "", "", 0, "", ""},         // 57
    {"human_f02_blazer_020_m_blue", "AY_17_ultra_yatuzaki", "", "Chakram", "", "", "", 0, "", ""},  // 58
    {"human_Honoka_R_red", "AY_18_ultra_specium", "", "Chakram", "Chakram", "", "", 0, "", ""},     // 59
    {"human_Aoi_Sailor_red", "motionforwardroll", "", "SchoolChair", "", "", "", 0, "", ""},        // 60
    {"human_Aoi_Sailor_red", "motionsenpuukyaku", "", "SchoolDesk", "", "", "", 0, "", ""},         // 61
    {"human_f02_blazer_020_m_white", "ED_dance", "Pienface", "MagicalGirlWand1", "MagicalGirlWand1", "", "", 0, "",
     ""},                                                    // 62
    {"gem_bear", "", "", "", "", "", "#FF0000", 0, "", ""},  // 63
});

}  // namespace qv
