// The scene objects of the shop and the endless dungeon: binding the controller's fields to the
// built main scene, and the two buttons that open them.
#include <string>

#include "battle/com.h"
#include "platform/scene/scene_lookup.h"

namespace qv {

void Com::BindShopMugenScene(Scene& scene) {
  SceneLookup f(scene);

  // The shop.
  _shopContent_t = f.Tr("Canvas/ShopPanel/Scroll/Content");
  _shopPanel_Title_jp = f.Obj("Canvas/ShopPanel/Title_jp");
  _shopPanel_Title_en = f.Obj("Canvas/ShopPanel/Title_en");
  _shopCoinTxt = f.Get<Text>("Canvas/ShopPanel/TxtCoin");
  _shopGemTxt = f.Get<Text>("Canvas/ShopPanel/TxtGem");
  _BtnMovieShop = f.Obj("Canvas/ShopPanel/BtnMovie");
  _BtnMovie_txt = f.Get<Text>("Canvas/ShopPanel/BtnMovie/Frame/Txt");

  // The endless dungeon.
  _BtnMugenDungeon = f.Obj("Canvas/GameUI/BtnMugen");
  _Mugen = f.Obj("Canvas/MugenPanel");
  _ContentMugen = f.Tr("Canvas/MugenPanel/Scroll/Content");
  _TxtMugenInfo = f.Get<Text>("Canvas/MugenPanel/TxtMugenInfo");
  _mugenPanel_Title_jp = f.Obj("Canvas/MugenPanel/Title_jp");
  _mugenPanel_Title_en = f.Obj("Canvas/MugenPanel/Title_en");
  _DialogMugen = f.Obj("Canvas/MugenPanel/DialogMugen");
  _mugenCoinTxt = f.Get<Text>("Canvas/MugenPanel/TxtCoin");
  _mugenGemTxt = f.Get<Text>("Canvas/MugenPanel/TxtGem");
  // The button works from the first frame; InitBtn may call this again.
  InitMugenButton();
}

}  // namespace qv
