// Fields of the controller that belong to coins, gems and boost items: the icon tags, the two
// hooks of the gem-reward dialog, and the scene objects that show balances and the treasure and
// drink buttons. The balances themselves live only in the save store.
#pragma once

#include <functional>
#include <string_view>

#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/ui/graphic.h"

namespace qv {

struct CurrencyState {
  static constexpr std::string_view _TAG_COIN = "<sprite=1>";  // coin icon
  static constexpr std::string_view _gemTag = "<sprite=0>";    // gem icon
  static constexpr std::string_view _x_str = "x";

  // One-shot hooks of the gem-reward dialog (set by the boss flow and the ads): called and
  // cleared when the dialog opens and when it closes.
  std::function<void()> _callBack_rewardGet_start;
  std::function<void()> _callBack_rewardGet_end;
  // Price refresh of the last filled scrolling list (set by the endless dungeon's list); AddCoin
  // runs it after every coin change.
  std::function<void()> _updatePriceGrayOut;

  // Treasure chest button: its object (shown while golden eggs are held), transform and count.
  Ref<GameObject> _BtnTakara_m;
  Ref<Transform> _BtnTakara_t;
  Ref<Text> _TxtTakara;  // "x" + eggs
  // Drink button, its count, and the drink picture that the press animations move and tint.
  Ref<Transform> _BtnDrink_t;
  Ref<Text> _BtnDrink_txt;  // "x" + drinks
  Ref<Transform> _BtnDrinkImg_t;
  Ref<Graphic> _BtnDrinkImg_img;
  Ref<Image> _ImgDrinkAnime;  // overlay picture of a drink being used
  Ref<Text> _BtnMovie_txt;    // caption of the shop's free-video button (bound by the shop)
  // Balance texts of the panels (bound by each panel), written while that panel is open.
  Ref<Text> _teamTxtCoin, _skillTxtCoin, _shopCoinTxt, _shopGemTxt, _mugenCoinTxt, _mugenGemTxt;
};

}  // namespace qv
