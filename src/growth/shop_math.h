// Shop arithmetic: the item list in one language, unlock days and locks, gem prices, the
// rarity draw, the capped amount of "bossTimeAdd" / "bossGensui" and the coins of a coin draw.
// Pure functions; the caller reads the stored values, applies the results and shows dialogs.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "data/shop_table.h"
#include "growth/shop_data.h"
#include "platform/time/random.h"

namespace qv {

// The sixteen items with titles, ranges and extra titles in English (isE) or Japanese.
std::array<ShopData, kShopLen> MakeShopData(bool isE);

namespace rules {
// Play day from which item i is open: −1 (always open) for the first two items, else i − 1.
int GetUnlockDay(int i);

// True while an item with this unlock day is locked: a positive day not yet reached by
// progressDay and the item never bought ("unlock_" + key is not 1).
bool isLockShop(int unlockDay, int64_t unlockFlag, int64_t progressDay);
}  // namespace rules

// Gems one draw of item i costs (3 for "tensei", else 1); 0 for an out-of-range i.
int GetShopGemPrice(int i);

// Cap of the stored total of key, or −1 when the key has none.
int GetShopCap(std::string_view key);

// True when a capped item's stored total has reached its cap (the item is "cleared").
bool isShopCleared(std::string_view key, int64_t stored);

// Rarity (1..5 stars) of a uniform draw r in [0, 100]: ★5 below 1, ★4 below 6, ★3 below 21,
// ★2 below 46, else ★1.
int GetGachaRareNo(float r);
int DrawGachaRareNo(Random& rng);

// What a drawn amount adds to a stored total: the amount, or for a capped key just enough to
// reach the cap (isCorrected then set, and the result dialog adds its note).
struct ShopGain {
  int64_t added = 0;
  bool isCorrected = false;
};
ShopGain GetShopGain(std::string_view key, int64_t stored, int64_t amount);

// One draw on an item whose key's stored total is `stored`. For "coin" the amount counts
// enemies' worth of coins (see GetGachaCoin); for every other key `gain.added` is what to add.
struct GachaDraw {
  int stars = 1;
  int amount = 0;  // the item's amount for the stars, shown as drawn
  ShopGain gain;
};
GachaDraw DrawGacha(const ShopData& item, int64_t stored, Random& rng);

// Coins of a coin draw: the current stage coin times the drawn amount, saturating.
int64_t GetGachaCoin(int64_t stageCoin, int64_t amount);

}  // namespace qv
