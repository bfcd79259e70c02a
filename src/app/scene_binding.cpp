/*
 * Fills the controller's scene fields in one pass by looking up each object under its full path in
 * the scene. Plain objects are stored as found, labels through a typed lookup, and cameras,
 * sliders, images and transforms through a check that the object exists. Afterwards the same scene
 * goes to six binders of the controller itself. The paths are plain strings, so the compiler
 * notices nothing when an object is renamed or moved in the scene: the path here has to change
 * with it.
 */
#include "app/scene_binding.h"

#include <string>

#include "battle/com.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_lookup.h"

namespace qv {

void BindGameScene(Com& c, Scene& scene) {
  SceneLookup b(scene);
  // The check is needed because the component is read through the object. When the object is
  // missing the field keeps its earlier value, unlike the plain Obj lines, which assign whatever
  // the lookup returns.
  if (GameObject* cam = b.Obj("Main Camera")) c._camera3D = cam->GetComponent<Camera>();
  c._Canvas = b.Obj("Canvas");
  c._Header = b.Obj("Canvas/Header");
  c._headerCoinTxt = b.Get<Text>("Canvas/Header/CoinTxt");
  c._headerGemTxt = b.Get<Text>("Canvas/Header/GemTxt");
  c._GamePanel = b.Obj("Canvas/GamePanel");
  c._UI = b.Obj("Canvas/GameUI");
  c._stageName_txt = b.Get<Text>("Canvas/GameUI/StageName");
  c._LimitTimeTxt_txt = b.Get<Text>("Canvas/GameUI/LimitTimeTxt");
  c._BtnBoss = b.Obj("Canvas/GameUI/BtnBoss");
  c._BtnRetireBoss = b.Obj("Canvas/GameUI/BtnRetireBoss");
  c._BtnMugen_jp = b.Obj("Canvas/GameUI/BtnMugen/Jp");
  c._BtnMugen_en = b.Obj("Canvas/GameUI/BtnMugen/En");
  c._DrinkAnimeImg = b.Obj("Canvas/GameUI/DrinkAnimeImg");
  c._CanvasTab = b.Obj("Canvas/TabBar");
  c._skillPanel = b.Obj("Canvas/SkillPanel");
  c._teamPanel = b.Obj("Canvas/TeamPanel");
  c._ShopPanel = b.Obj("Canvas/ShopPanel");
  c._Setting = b.Obj("Canvas/SettingPanel");
  c._Ranking = b.Obj("Canvas/RankingPanel");
  c._ranking_Loading_txt = b.Get<Text>("Canvas/RankingPanel/LoadingTxt");
  c._NameSetting = b.Obj("Canvas/NameSettingPanel");
  c._logoDefeat = b.Obj("Canvas/DefeatLogo");
  c._DebugConsole = b.Obj("Canvas/DebugConsole");
  // Both fields name the same object, so hiding or showing it through one affects the other.
  c._Console = c._DebugConsole;
  // CanvasContinue is a root of its own beside Canvas, while CanvasCancel on the next line sits
  // under Canvas; the paths are not interchangeable.
  c._CanvasContinue = b.Obj("CanvasContinue");
  c._CanvasCancel = b.Obj("Canvas/CanvasCancel");
  c._Celebration = b.Obj("Canvas/Celebration");
  c._Loading = b.Obj("Canvas/Loading");
  c._loading_txt = b.Get<Text>("Canvas/Loading/LoadingTxt");
  c._BossWarning = b.Obj("Canvas/BossWarning");
  // This field holds the address of the camera's transform, not the object, so it is only good
  // while the camera object lives.
  if (GameObject* cam = b.Obj("Main Camera")) c._camera_t = &cam->transform();
  if (GameObject* bg = b.Obj("CanvasBg/BgGame")) c._bgGameImg = bg->GetComponent<Image>();
  if (GameObject* o = b.Obj("Canvas/GameUI/HpGauge/Front")) c._EnemyHpGauge = o->GetComponent<Slider>();
  if (GameObject* o = b.Obj("Canvas/GameUI/HpGauge/Red")) c._EnemyHpGauge_red = o->GetComponent<Slider>();
  c._EnemyHpTxt = b.Get<Text>("Canvas/GameUI/HpGauge/HpTxt");
  c._TxtHpHosei = b.Get<Text>("Canvas/GameUI/TxtHpHosei");
  c._BtnTakara = b.Obj("Canvas/GameUI/BtnTakara");
  c._TakaraMarker = b.Obj("Canvas/GameUI/BtnTakara/Marker");
  c._BtnRetireBossTxt = b.Get<Text>("Canvas/GameUI/BtnRetireBoss/Text");
  // Slots 0 to 5 match BtnSkill0 to BtnSkill5. The joined path is a temporary string that lasts
  // until the lookup returns.
  for (int i = 0; i < 6; ++i)
    c._BtnSkills[static_cast<size_t>(i)] = b.Obj(("Canvas/GameUI/Skills/BtnSkill" + std::to_string(i)).c_str());
  c._BtnOKContinue = b.Obj("CanvasContinue/BtnOKContinue");
  c._BtnCancelContinue = b.Obj("CanvasContinue/BtnCancelContinue");
  c._ContinueLimitTxt = b.Get<Text>("CanvasContinue/ContinueLimitTxt");
  c._ContinueInfo_jp = b.Obj("CanvasContinue/ContinueInfo_jp");
  c._ContinueInfo_en = b.Obj("CanvasContinue/ContinueInfo_en");
  c._logoDefeat_jp = b.Obj("Canvas/DefeatLogo/Jp");
  c._logoDefeat_en = b.Obj("Canvas/DefeatLogo/En");
  if (GameObject* o = b.Obj("Canvas/GameAnimeTxt")) c._CanvasGameAnimeTxt_t = &o->transform();
  if (GameObject* o = b.Obj("Canvas/UIAnimeTxt")) c._CanvasUIAnimeTxt_t = &o->transform();
  c._CanvasTxtAnimeInfo = b.Obj("Canvas/TxtAnimeInfo");
  c._effect2DPanel = b.Obj("Canvas/Effect2DPanel");
  c._coin2D_prefab = b.Obj("Canvas/Coin2D");
  c._CanvasWhite = b.Obj("Canvas/CanvasWhite");
  // The tab bar fields take the whole object, including those ending in _btn.
  c._closeBtn = b.Obj("Canvas/TabBar/BtnClose");
  c._BtnHome_btn = b.Obj("Canvas/TabBar/BtnHome");
  c._tab_team_btn = b.Obj("Canvas/TabBar/BtnTeam");
  c._tab_skill_btn = b.Obj("Canvas/TabBar/BtnSkill");
  c._tab_shop_btn = b.Obj("Canvas/TabBar/BtnShop");
  c._tab_ranking_btn = b.Obj("Canvas/TabBar/BtnRanking");
  // The Txt_jp and Txt_en entries are bound as objects too, not as Text components like the labels
  // above.
  c._BtnTeam_Txt_jp = b.Obj("Canvas/TabBar/BtnTeam/Txt_jp");
  c._BtnTeam_Txt_en = b.Obj("Canvas/TabBar/BtnTeam/Txt_en");
  c._BtnSkill_Txt_jp = b.Obj("Canvas/TabBar/BtnSkill/Txt_jp");
  c._BtnSkill_Txt_en = b.Obj("Canvas/TabBar/BtnSkill/Txt_en");
  c._BtnShop_Txt_jp = b.Obj("Canvas/TabBar/BtnShop/Txt_jp");
  c._BtnShop_Txt_en = b.Obj("Canvas/TabBar/BtnShop/Txt_en");
  c._BtnRank_Txt_jp = b.Obj("Canvas/TabBar/BtnRanking/Txt_jp");
  c._BtnRank_Txt_en = b.Obj("Canvas/TabBar/BtnRanking/Txt_en");
  c._BtnSetting = b.Obj("Canvas/Header/BtnSetting");
  c._BtnShare_btn = b.Obj("Canvas/Header/BtnShare");
  c._BtnCancelMovie = b.Obj("Canvas/CanvasCancel/BtnCancelMovie");
  // These run last, so a binder that reads a field set above finds it filled.
  c.BindCurrencyScene(scene);
  c.BindAbsenceScene(scene);
  c.BindShopMugenScene(scene);
  c.BindTeamAndSkillScene(scene);
  c.BindSoundScene(scene);
  c.BindTutorialScene(scene);
}

}  // namespace qv
