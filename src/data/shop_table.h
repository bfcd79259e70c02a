// Fixed table of the sixteen shop items: list object name, the save key each raises, titles and
// amount ranges in both languages, the amount for each rarity (★1..★5) and the gem price.
// Also the caps of the two capped items and the rarity shares of a draw. Data only; see
// growth/shop_math.h.
#pragma once

#include <array>

namespace qv {

inline constexpr int kShopLen = 16;

struct ShopRow {
  const char* btnName;
  const char* key;
  const char* titleEn;
  const char* titleJp;
  const char* rangeEn;
  const char* rangeJp;
  std::array<int, 5> rates;  // amount by rarity, ★1 first
  int gemPrice;
};

inline constexpr std::array<ShopRow, kShopLen> kShopRows = {{
    {"BtnCoinGacha", "coin", "Coin lottery", "コインガチャ", "+36~300", "+36~300", {36, 55, 88, 128, 300}, 1},
    {"BtnItemHeal", "drink", "Heal drink", "魔剤ドリンク", "+3~16", "+3~16", {3, 5, 7, 9, 16}, 1},
    {"BtnItemKyoukaTap", "tapPowRate", "TapPow", "タップ攻撃力", "+25~255%", "+25~255%", {25, 36, 50, 100, 255}, 1},
    {"BtnItemKyoukaTeam", "teamPowRate", "TeamPow", "チーム攻撃力", "+25~255%", "+25~255%", {25, 36, 50, 100, 255}, 1},
    {"BtnItemWinCoin", "winCoinRate", "WinCoin", "勝利コイン", "+10~100%", "+10~100%", {10, 20, 30, 50, 100}, 1},
    {"BtnItemHukiItem", "resumeCoinRate", "ReturnCoin", "復帰コイン", "+10~100%", "+10~100%", {10, 20, 30, 50, 100}, 1},
    {"BtnItemWazax2", "skillDmgRate", "BomDMG", "ボムDMG", "+10~100", "+10~100", {10, 20, 30, 50, 100}, 1},
    {"BtnItemCriticalDmgx2",
     "criticalDmgRate",
     "CriticalDMG",
     "クリティカルDMG",
     "+10~100%",
     "+10~100%",
     {10, 20, 30, 50, 100},
     1},
    {"BtnItemCriticalRatex2",
     "criticalRate",
     "CriticalRate",
     "クリティカル率",
     "+1~16%",
     "+1~16%",
     {1, 2, 5, 9, 16},
     1},
    {"BtnItemBossSpecial",
     "bossDmgRate",
     "BossSpecialDMG",
     "ボス特攻",
     "+10~100%",
     "+10~100%",
     {10, 20, 30, 50, 100},
     1},
    {"BtnItemWarpSpecial",
     "warpDmgRate",
     "QuestSpecialDMG",
     "飛び級特攻",
     "+10~100%",
     "+10~100%",
     {10, 20, 30, 50, 100},
     1},
    {"BtnItemBossRetry",
     "continueSpDmgRate",
     "ContinueSpecialDMG",
     "コンティニュー大打撃",
     "+10~100%",
     "+10~100%",
     {10, 20, 30, 50, 100},
     1},
    {"BtnItemBossTime", "bossTimeAdd", "AddBossTime", "ボス時間の追加", "+1~10Sec", "+1~10秒", {1, 2, 3, 5, 10}, 1},
    {"BtnItemBossHp", "bossGensui", "BossHPdecay", "ボスHP減衰", "-1~10%", "-1~10%", {1, 2, 3, 5, 10}, 1},
    {"BtnItemMeicyuu", "hitRate", "HitRate", "命中率", "+5~64%", "+5~64%", {5, 10, 20, 32, 64}, 1},
    {"BtnItemTensei",
     "tensei",
     "Transfer school(Reincarnation)",
     "転校（転生）",
     "Reset and evolve radically with the number of stages",
     "リセットしてステージ数で根本進化",
     {1, 2, 3, 5, 10},
     3},
}};

// Caps of the stored totals of "bossTimeAdd" (seconds) and "bossGensui" (percent).
inline constexpr int _maxBossTimeEvo = 25;
inline constexpr int _maxBossGensuiEvo = 50;

// Percent chance of ★1..★5 in a draw.
inline constexpr std::array<int, 5> kGachaShares = {54, 25, 15, 5, 1};

}  // namespace qv
