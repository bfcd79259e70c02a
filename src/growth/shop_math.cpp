/*
 * Turns the fixed shop table and the values passed in by the caller into what the shop shows and
 * what a draw gives. A draw picks its stars from one random number, reads the item's amount for
 * those stars and trims it to the cap, if the key has one. No state is kept here, and only the
 * random generator passed in is changed.
 */
#include "growth/shop_math.h"

#include <algorithm>
#include <string>

#include "core/numbers.h"

namespace qv {

std::array<ShopData, kShopLen> MakeShopData(bool isE) {
  std::array<ShopData, kShopLen> out;
  for (int i = 0; i < kShopLen; ++i) {
    const ShopRow& r = kShopRows[i];
    out[i] = ShopData{r.btnName, r.key, isE ? r.titleEn : r.titleJp, isE ? r.rangeEn : r.rangeJp, r.rates, ""};
  }
  // Items 12 and 13 are addressed by position, so reordering kShopRows would move these texts to
  // other items.
  out[12]._sub_title = std::string("<size=13>(") + (isE ? "Max+" : "最大+") + std::to_string(_maxBossTimeEvo) +
                       (isE ? "Sec" : "秒") + ")</size>";
  out[13]._sub_title =
      std::string("<size=13>(") + (isE ? "Max-" : "最大-") + std::to_string(_maxBossGensuiEvo) + "%" + ")</size>";
  return out;
}

int rules::GetUnlockDay(int i) { return i < 2 ? -1 : i - 1; }

bool rules::isLockShop(int unlockDay, int64_t unlockFlag, int64_t progressDay) {
  return unlockDay > 0 && unlockFlag != 1 && progressDay < unlockDay;
}

int GetShopGemPrice(int i) { return i >= 0 && i < kShopLen ? kShopRows[i].gemPrice : 0; }

int GetShopCap(std::string_view key) {
  if (key == "bossTimeAdd") return _maxBossTimeEvo;
  if (key == "bossGensui") return _maxBossGensuiEvo;
  return -1;
}

bool isShopCleared(std::string_view key, int64_t stored) {
  int cap = GetShopCap(key);
  return cap >= 0 && stored >= cap;
}

int GetGachaRareNo(float r) {
  // Walk from the rarest: ★5 takes the lowest share of [0, 100), ★4 the next, and so on.
  float upper = 0.0f;
  for (int stars = 5; stars >= 2; --stars) {
    upper += static_cast<float>(kGachaShares[stars - 1]);
    // With running limits 1, 6, 21 and 46, a draw of 4 fails the first test and passes the second,
    // giving four stars. A draw of exactly 100 falls through to one star.
    if (r < upper) return stars;
  }
  return 1;
}

int DrawGachaRareNo(Random& rng) { return GetGachaRareNo(rng.Range(0.0f, 100.0f)); }

ShopGain GetShopGain(std::string_view key, int64_t stored, int64_t amount) {
  int cap = GetShopCap(key);
  if (cap < 0 || SaturatingAdd(stored, amount) <= cap) return {amount, false};
  // With a cap of 30, a stored 28 and an amount of 5, this adds 2. Reaching 30 exactly is not a
  // correction, and a total already above the cap adds 0, never a negative amount.
  return {std::max<int64_t>(cap - stored, 0), true};
}

GachaDraw DrawGacha(const ShopData& item, int64_t stored, Random& rng) {
  GachaDraw d;
  d.stars = DrawGachaRareNo(rng);
  d.amount = item._rateArray[d.stars - 1];
  d.gain = GetShopGain(item._key, stored, d.amount);
  return d;
}

int64_t GetGachaCoin(int64_t stageCoin, int64_t amount) {
  int64_t r;
  // On overflow the signs of the factors tell which end of the range the true product lies beyond.
  if (__builtin_mul_overflow(stageCoin, amount, &r)) return (stageCoin < 0) != (amount < 0) ? kInt64Min : kInt64Max;
  return r;
}

}  // namespace qv
