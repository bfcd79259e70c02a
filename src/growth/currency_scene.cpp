// The scene objects of coins, gems and boost items: binding the controller's fields to the built
// main scene, and the treasure chest and drink buttons.
#include <string>

#include "battle/com.h"
#include "platform/scene/scene_lookup.h"

namespace qv {

void Com::BindCurrencyScene(Scene& scene) {
  SceneLookup f(scene);
  if (GameObject* takara = f.Obj("Canvas/GameUI/BtnTakara")) {
    _BtnTakara_m = takara;
    _BtnTakara_t = &takara->transform();
  }
  _TxtTakara = f.Get<Text>("Canvas/GameUI/BtnTakara/TxtCount");
  if (GameObject* drink = f.Obj("Canvas/GameUI/BtnDrink")) _BtnDrink_t = &drink->transform();
  _BtnDrink_txt = f.Get<Text>("Canvas/GameUI/BtnDrink/TxtCount");
  // The drink picture is the button's icon.
  if (Image* pic = f.Get<Image>("Canvas/GameUI/BtnDrink/Icon")) {
    _BtnDrinkImg_t = &pic->transform();
    _BtnDrinkImg_img = pic;
  }
  if (GameObject* o = f.Obj("Canvas/GameUI/DrinkAnimeImg")) _ImgDrinkAnime = o->GetComponent<Image>();
}

void Com::InitCurrencyButtons() {
  UpdateDrinkBtn();
  Btn(_BtnTakara_m.get(), [this] { OnBtnTakara(); });
  Btn(_BtnDrink_t.get(), [this] { OnBtnDrink(); });
}

}  // namespace qv
