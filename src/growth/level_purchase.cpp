// The payment of a level bought in the team or the skill panel.
#include "battle/com.h"
#include "platform/tween/shortcuts.h"

namespace qv {

Com::LevelBuy Com::PayForLevels(const std::string& levelKey, int64_t price, Image* cover, Transform* icon, bool isAll,
                                const std::function<LevelPurchase(int64_t level, int64_t coins)>& purchase) {
  const int64_t coins = LoadCoin();
  if (coins < price) {
    showNotEnoughCoin(price, coins, cover);
    return {};
  }
  const int64_t f = LoadLocalInt(levelKey, 0);
  if (isAll) SE_btnAll();
  else SE_lvUP(false);
  if (f == 0) SE_firstGet_girl_oh();
  if (icon) DOKill(icon);
  // The payment and the levels bought, with whatever the purchase itself stores.
  SaveBatch batch(*this);
  const LevelPurchase buy = purchase(f, coins);
  AddCoin(-buy.cost, true);
  UpdateCoinTxt(-1);
  const int64_t lv = AddLocal(levelKey, buy.levels);
  // In the row's float area (over its icon), so that it stays in the row and leaves with the panel.
  Transform* row = icon ? icon->Parent() : nullptr;
  Transform* area = row ? row->Find("FloatArea") : nullptr;
  // The row shows its newest level-up only.
  if (area)
    for (int i = 0; i < area->ChildCount(); ++i) area->GetChild(i)->gameObject()->Destroy();
  AddAnimeMoveTxt(lv == 1
                      ? std::string("<color=#FF0>GET!</color>\n<color=#FFF>Lv1</color>")
                      : "<size=20>LvUP!</size>\n<color=#FFF>" + std::to_string(f) + "→</color>" + std::to_string(lv),
                  0, 0, 100, 3, 0, area ? area : row);
  return {true, f, lv};
}

void Com::PopLevelIcon(Transform* icon) {
  if (!icon) return;
  icon->SetLocalScale(Vec3::One() * 2);
  DOScale(icon, 1, 0.4f);
}

}  // namespace qv
