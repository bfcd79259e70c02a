// Fields of the controller that belong to the shop and its gacha: the item list in the current
// language, the rarity of the draw in progress, the play day the locks are judged by, and the
// shop's scene objects. The stored totals live only in the save store.
#pragma once

#include <array>
#include <cstdint>

#include "data/shop_table.h"
#include "growth/shop_data.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"

namespace qv {

struct ShopState {
  std::array<ShopData, kShopLen> _shopData;  // rebuilt in the current language by UpdateShopTxts
  int _nextGachaRareNo = 0;                  // stars of the current draw (showGachaStart)
  int64_t _progressDay = 0;                  // "playDayCount", read each time the shop opens
  bool _isInitShop = false;                  // the item and video buttons have their handlers

  // Scene objects (bound by BindShopMugenScene).
  Ref<Transform> _shopContent_t;  // the scrolling item list; item i is the child _btnName
  Ref<GameObject> _shopPanel_Title_jp, _shopPanel_Title_en;
  Ref<GameObject> _BtnMovieShop;  // the free-video button
};

}  // namespace qv
