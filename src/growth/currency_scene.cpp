// The scene objects of coins, gems and boost items: binding the controller's fields to the built
// main scene, and the treasure chest and drink buttons.
#include <string>

#include "battle/com.h"

namespace qv {

void Com::BindCurrencyScene(Scene& scene) {
  auto find = [&scene](const char* path) {
    GameObject* o = scene.Find(path);
    if (!o) Log(std::string("scene binding: no object at ") + path);
    return o;
  };
  auto text = [&find](const char* path) -> Text* {
    GameObject* o = find(path);
    return o ? o->GetComponent<Text>() : nullptr;
  };
  if (GameObject* takara = find("Canvas/GameUI/BtnTakara")) {
    _BtnTakara_m = takara;
    _BtnTakara_t = &takara->transform();
  }
  _TxtTakara = text("Canvas/GameUI/BtnTakara/TxtCount");
  if (GameObject* drink = find("Canvas/GameUI/BtnDrink")) _BtnDrink_t = &drink->transform();
  _BtnDrink_txt = text("Canvas/GameUI/BtnDrink/TxtCount");
  // The drink picture is the button's emoji label.
  if (Text* pic = text("Canvas/GameUI/BtnDrink/Text")) {
    _BtnDrinkImg_t = &pic->transform();
    _BtnDrinkImg_img = pic;
  }
  if (GameObject* o = find("Canvas/GameUI/DrinkAnimeImg")) _ImgDrinkAnime = o->GetComponent<Image>();
}

void Com::InitCurrencyButtons() {
  UpdateDrinkBtn();
  Btn(_BtnTakara_m.get(), [this] { OnBtnTakara(); });
  Btn(_BtnDrink_t.get(), [this] { OnBtnDrink(); });
}

}  // namespace qv
