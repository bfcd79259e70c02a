// The scene objects of the shop and the endless dungeon: binding the controller's fields to the
// built main scene, and the two buttons that open them.
#include <string>

#include "battle/com.h"

namespace qv {

void Com::BindShopMugenScene(Scene& scene) {
  auto find = [&scene](const char* path) {
    GameObject* o = scene.Find(path);
    if (!o) Log(std::string("scene binding: no object at ") + path);
    return o;
  };
  auto text = [&find](const char* path) -> Text* {
    GameObject* o = find(path);
    return o ? o->GetComponent<Text>() : nullptr;
  };
  auto transform = [&find](const char* path) -> Transform* {
    GameObject* o = find(path);
    return o ? &o->transform() : nullptr;
  };

  // The shop.
  _shopContent_t = transform("Canvas/ShopPanel/Scroll/Content");
  _shopPanel_Title_jp = find("Canvas/ShopPanel/Title_jp");
  _shopPanel_Title_en = find("Canvas/ShopPanel/Title_en");
  _shopCoinTxt = text("Canvas/ShopPanel/TxtCoin");
  _shopGemTxt = text("Canvas/ShopPanel/TxtGem");
  _BtnMovieShop = find("Canvas/ShopPanel/BtnMovie");
  _BtnMovie_txt = text("Canvas/ShopPanel/BtnMovie/Txt");

  // The endless dungeon.
  _BtnMugenDungeon = find("Canvas/GameUI/BtnMugen");
  _Mugen = find("Canvas/MugenPanel");
  _ContentMugen = transform("Canvas/MugenPanel/Scroll/Content");
  _TxtMugenInfo = text("Canvas/MugenPanel/TxtMugenInfo");
  _mugenPanel_Title_jp = find("Canvas/MugenPanel/Title_jp");
  _mugenPanel_Title_en = find("Canvas/MugenPanel/Title_en");
  _DialogMugen = find("Canvas/MugenPanel/DialogMugen");
  _mugenCoinTxt = text("Canvas/MugenPanel/TxtCoin");
  _mugenGemTxt = text("Canvas/MugenPanel/TxtGem");
  // The button works from the first frame; InitBtn may call this again.
  InitMugenButton();
}

}  // namespace qv
