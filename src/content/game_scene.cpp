#include "content/game_scene.h"

#include <string>
#include <tuple>

#include "content/celebration.h"
#include "content/currency_objects.h"
#include "content/mugen_panel.h"
#include "content/palette.h"
#include "content/ranking_panel.h"
#include "content/setting_panel.h"
#include "content/shop_panel.h"
#include "content/skill_panel.h"
#include "content/sound/sound_sources.h"
#include "content/stage_set.h"
#include "content/team_panel.h"
#include "content/tutorial_cursors.h"
#include "content/ui_kit.h"
#include "platform/render/camera.h"
#include "platform/render/canvas_fit.h"
#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"

namespace qv {

using namespace ui;

namespace {

// A panel between the header and the tab bar, hidden until opened. Its content is laid out in
// that space, but its backdrop covers the whole screen: the header and the tab bar are drawn
// after the panels and stand over it, and where a panel or a dialog hides them the backdrop
// shows instead of the battle behind.
GameObject* Panel(Scene& s, Transform* canvas, const char* name, const char* title) {
  // From the tab bar (130 units) up to the header (110 units from the top).
  GameObject* p = Box(s, canvas, name, {0.5f, 0.5f}, {0, 10}, {750, 1094});
  AddImage(Box(s, &p->transform(), "Backdrop", {0.5f, 0.5f}, {0, -10}, kReferenceCanvas), palette::kPanel);
  MakeLabel(s, &p->transform(), "Title", {0.5f, 1}, {0, -40}, {700, 70}, title, 40);
  return p;
}

GameObject* Overlay(Scene& s, Transform* canvas, const char* name) {
  GameObject* o = Fill(s, canvas, name);
  AddImage(o, palette::kOverlay);
  return o;
}

}  // namespace

void BuildGameScene(Scene& s) {
  // The battle camera draws layer 10 only: the enemy, the team, projectiles and effects.
  GameObject* camObj = GameObject::Create(s, game_paths::kCamera);
  auto* cam = camObj->AddComponent<Camera>();
  cam->cullingMask = 1u << 10;
  cam->fieldOfView = 40;
  cam->backgroundColor = {0.55f, 0.78f, 0.95f, 1};
  // The enemy stands with its feet at y -2.05 at z 0.5, facing the camera; it fills the
  // battle view between the header and the skill buttons.
  camObj->transform().SetPosition({0, -0.8f, -6.2f});
  camObj->transform().SetEulerAngles({4, 0, 0});

  // The stage the figures stand on, in front of the background picture.
  BuildStageSet(s);

  // The battle background: a camera-space canvas of its own camera, drawn first; the battle
  // camera then draws the 3D over it, clearing only depth.
  cam->clearColor = false;
  GameObject* bgCamObj = GameObject::Create(s, "Bg Camera");
  auto* bgCam = bgCamObj->AddComponent<Camera>();
  bgCam->cullingMask = 0;
  bgCam->depth = -1;
  bgCam->backgroundColor = {0.55f, 0.78f, 0.95f, 1};
  GameObject* bgCanvas = GameObject::Create(s, "CanvasBg");
  auto* bgc = bgCanvas->AddComponent<Canvas>();
  bgc->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
  bgc->worldCamera = bgCam;
  bgc->planeDistance = 60;
  bgc->sortingOrder = -100;
  bgCanvas->transform().MakeRect();
  bgCanvas->transform().Rect().sizeDelta = kReferenceCanvas;
  bgCanvas->transform().SetLocalPosition({kReferenceCanvas.x / 2, kReferenceCanvas.y / 2, 0});
  ui::AddImage(ui::Fill(s, &bgCanvas->transform(), "BgGame"), Color::White(), "bg/classroom")->type =
      Image::Type::Sliced;

  GameObject* canvasObj = GameObject::Create(s, game_paths::kCanvas);
  canvasObj->AddComponent<Canvas>();
  Transform& cv = canvasObj->transform();
  cv.MakeRect();
  cv.Rect().sizeDelta = kReferenceCanvas;
  cv.SetLocalPosition({kReferenceCanvas.x / 2, kReferenceCanvas.y / 2, 0});
  Transform* canvas = &cv;

  // Battle view frame: the 3D camera shows through it.
  Box(s, canvas, "GamePanel", {0.5f, 0.5f}, {0, 90}, {750, 760});

  // The battle interface.
  GameObject* gameUi = Fill(s, canvas, "GameUI");
  Transform* gu = &gameUi->transform();
  MakeLabel(s, gu, "StageName", {0.5f, 1}, {0, -150}, {600, 70}, "", 40, {0.22f, 0.16f, 0.3f, 1});
  GameObject* gauge = Box(s, gu, "HpGauge", {0.5f, 1}, {0, -205}, {520, 34});
  AddImage(gauge, {0.15f, 0.15f, 0.15f, 1});
  for (const char* bar : {"Red", "Front"}) {
    GameObject* b = Fill(s, &gauge->transform(), bar, 3);
    AddImage(b, bar[0] == 'R' ? Color{0.9f, 0.2f, 0.2f, 1} : Color{0.3f, 0.9f, 0.35f, 1})->type = Image::Type::Filled;
    b->AddComponent<Slider>()->interactable = false;
  }
  MakeLabel(s, &gauge->transform(), "HpTxt", {0.5f, 0.5f}, {0, 0}, {500, 34}, "", 26);
  MakeLabel(s, gu, "TxtHpHosei", {0.5f, 1}, {0, -240}, {400, 34}, "", 24, {1, 1, 0, 1});
  MakeLabel(s, gu, "LimitTimeTxt", {0.5f, 1}, {0, -290}, {400, 60}, "", 44, {1, 0.3f, 0.3f, 1});
  MakeButton(s, gu, "BtnBoss", {1, 1}, {-90, -300}, {150, 80}, {0.85f, 0.15f, 0.2f, 1}, "BOSS", 34);
  MakeButton(s, gu, "BtnRetireBoss", {1, 1}, {-90, -300}, {150, 80}, {0.4f, 0.4f, 0.45f, 1}, "", 26);
  Button* mugen = MakeButton(s, gu, "BtnMugen", {0, 1}, {90, -300}, {150, 80}, {0.45f, 0.3f, 0.8f, 1}, "", 24);
  MakeLabel(s, &mugen->transform(), "Jp", {0.5f, 0.5f}, {0, 0}, {150, 80}, "サボる", 26);
  MakeLabel(s, &mugen->transform(), "En", {0.5f, 0.5f}, {0, 0}, {150, 80}, "Skip class", 22);
  // The treasure and drink buttons stand on the wall, above the heads of the team's row.
  Button* takara = MakeButton(s, gu, "BtnTakara", {1, 0}, {-80, 680}, {110, 110}, palette::kAction, "", 50);
  AddIcon(s, &takara->transform(), "Icon", {0.5f, 0.5f}, {0, 0}, 84, "icon/takara");
  AddImage(Box(s, &takara->transform(), "Marker", {1, 1}, {-10, -10}, {30, 30}), {1, 0.2f, 0.2f, 1}, "ui/dot")
      ->gameObject()
      ->SetActive(false);
  Button* drink = MakeButton(s, gu, "BtnDrink", {0, 0}, {80, 680}, {110, 110}, palette::kAction, "", 50);
  AddIcon(s, &drink->transform(), "Icon", {0.5f, 0.5f}, {0, 0}, 84, "icon/drink");
  AddImage(Box(s, gu, "DrinkAnimeImg", {0.5f, 0.5f}, {0, 0}, {200, 200}), Color::White(), "icon/drink");
  GameObject* skills = Box(s, gu, "Skills", {0.5f, 0}, {0, 250}, {750, 120});
  for (int i = 0; i < 6; ++i)
    MakeButton(s, &skills->transform(), "BtnSkill" + std::to_string(i), {0.5f, 0.5f}, {-312.5f + 125 * i, 0},
               {110, 110}, palette::kTab, "", 22);

  // Battle texts (damage, HP factor) float over the battle view, under the panels.
  // They rise in the middle column, clear of the side buttons, the skill row and the boss
  // button (the area's bounds are the layout's, below it is no picture).
  Box(s, &Fill(s, canvas, "GameAnimeTxt")->transform(), "TextArea", {0.5f, 0.5f}, {0, 3}, {420, 680});

  // Panels and overlays (hidden at start-up).
  Panel(s, canvas, "SkillPanel", "");
  Panel(s, canvas, "TeamPanel", "");
  Panel(s, canvas, "ShopPanel", "");
  Panel(s, canvas, "MugenPanel", "");
  Panel(s, canvas, "SettingPanel", "");
  Panel(s, canvas, "RankingPanel", "");
  Panel(s, canvas, "NameSettingPanel", "");
  // The header and the tab bar stand over the panels' backdrops.
  // Header: coins, gems, settings gear, share.
  GameObject* header = Box(s, canvas, "Header", {0.5f, 1}, {0, -55}, {750, 110});
  AddImage(header, palette::kBar);
  MakeLabel(s, &header->transform(), "CoinTxt", {0, 0.5f}, {200, 0}, {360, 70}, "<sprite=1>0", 38);
  MakeLabel(s, &header->transform(), "GemTxt", {0.5f, 0.5f}, {120, 0}, {200, 70}, "<sprite=0>0", 34);
  for (auto [name, x, icon] :
       {std::tuple{"BtnSetting", -50.0f, "icon/setting"}, std::tuple{"BtnShare", -140.0f, "icon/share"}}) {
    Button* b = MakeButton(s, &header->transform(), name, {1, 0.5f}, {x, 0}, {80, 80}, palette::kTab, "", 40);
    AddIcon(s, &b->transform(), "Icon", {0.5f, 0.5f}, {0, 0}, 60, icon);
  }

  // Tab bar.
  GameObject* tab = Box(s, canvas, "TabBar", {0.5f, 0}, {0, 65}, {750, 130});
  AddImage(tab, palette::kBar);
  struct TabDef {
    const char *name, *jp, *en, *icon;
  };
  const TabDef tabs[] = {{"BtnHome", "ホーム", "Home", "icon/home"},
                         {"BtnTeam", "チーム", "Team", "icon/team"},
                         {"BtnSkill", "スキル", "Skill", "icon/skill"},
                         {"BtnShop", "ショップ", "Shop", "icon/shop"},
                         {"BtnRanking", "ランキング", "Ranking", "icon/ranking"}};
  // Each tab: its icon above its caption (home is the icon alone, in both languages).
  for (int i = 0; i < 5; ++i) {
    Button* b = MakeButton(s, &tab->transform(), tabs[i].name, {0.5f, 0.5f}, {-300.0f + 150 * i, 0}, {140, 110},
                           palette::kTab, "", 24);
    if (i == 0) {
      AddIcon(s, &b->transform(), "Icon", {0.5f, 0.5f}, {0, 0}, 76, tabs[i].icon);
      continue;
    }
    AddIcon(s, &b->transform(), "Icon", {0.5f, 0.5f}, {0, 16}, 60, tabs[i].icon);
    MakeLabel(s, &b->transform(), "Txt_jp", {0.5f, 0}, {0, 22}, {132, 32}, tabs[i].jp, 24)->bestFit = true;
    MakeLabel(s, &b->transform(), "Txt_en", {0.5f, 0}, {0, 22}, {132, 32}, tabs[i].en, 24)->bestFit = true;
  }
  MakeButton(s, &tab->transform(), "BtnClose", {1, 1}, {-50, 40}, {80, 80}, palette::kClose, "×", 36)
      ->gameObject()
      ->SetActive(false);

  GameObject* logo = Box(s, canvas, "DefeatLogo", {0.5f, 0.5f}, {0, 200}, {600, 200});
  AddImage(Box(s, &logo->transform(), "Jp", {0.5f, 0.5f}, {0, 0}, {600, 200}), Color::White(), "logo/defeat_jp");
  AddImage(Box(s, &logo->transform(), "En", {0.5f, 0.5f}, {0, 0}, {600, 200}), Color::White(), "logo/defeat_en");
  Panel(s, canvas, "DebugConsole", "Debug");
  // The continue offer is a canvas of its own: in battle it overlays the screen; on another
  // screen the battle camera draws it, behind the panels (a nested canvas could not change how
  // it is drawn).
  GameObject* cont = GameObject::Create(s, "CanvasContinue");
  cont->AddComponent<Canvas>();
  cont->transform().MakeRect();
  cont->transform().Rect().sizeDelta = kReferenceCanvas;
  cont->transform().SetLocalPosition({kReferenceCanvas.x / 2, kReferenceCanvas.y / 2, 0});
  AddImage(cont, palette::kOverlay);
  Transform* ct = &cont->transform();
  MakeLabel(s, ct, "ContinueLimitTxt", {0.5f, 0.5f}, {0, 330}, {500, 120}, "", 40);
  MakeLabel(s, ct, "ContinueInfo_jp", {0.5f, 0.5f}, {0, 130}, {680, 200},
            "<size=44>コンティニューする？</size>\n<size=28><sprite=0>1個で復活！</size>", 36);
  MakeLabel(s, ct, "ContinueInfo_en", {0.5f, 0.5f}, {0, 130}, {680, 200},
            "<size=44>Continue?</size>\n<size=28>Revive for <sprite=0>1!</size>", 36);
  MakeButton(s, ct, "BtnOKContinue", {0.5f, 0.5f}, {0, -80}, {110, 40}, {0.2f, 0.75f, 0.3f, 1}, "OK", 20);
  MakeButton(s, ct, "BtnCancelContinue", {0.5f, 0.5f}, {0, -220}, {110, 40}, {0.5f, 0.5f, 0.55f, 1}, "×", 20);
  GameObject* cancel = Overlay(s, canvas, "CanvasCancel");
  MakeButton(s, &cancel->transform(), "BtnCancelMovie", {0.5f, 0.5f}, {0, -300}, {300, 100}, {0.5f, 0.5f, 0.55f, 1},
             "×", 44);
  BuildCelebration(s, &Fill(s, canvas, "Celebration")->transform());
  GameObject* loading = Overlay(s, canvas, "Loading");
  MakeLabel(s, &loading->transform(), "LoadingTxt", {0.5f, 0.5f}, {0, 0}, {700, 400}, "", 30);
  // Floating feedback layers, above the battle interface and the panels.
  Fill(s, canvas, "UIAnimeTxt");
  Fill(s, canvas, "TxtAnimeInfo");
  Fill(s, canvas, "Effect2DPanel");
  GameObject* coin = Box(s, canvas, "Coin2D", {0.5f, 0.5f}, {0, 0}, {60, 60});
  AddImage(coin, Color::White(), "icon/coin")->raycastTarget = false;
  coin->SetActive(false);

  // The full-screen white fade, above everything of this canvas.
  GameObject* white = Fill(s, canvas, "CanvasWhite");
  white->AddComponent<Canvas>()->overrideSorting = true;
  white->GetComponent<Canvas>()->sortingOrder = 100;
  AddImage(Fill(s, &white->transform(), "Image"), {1, 1, 1, 0});
  white->SetActive(false);

  GameObject* warn = Box(s, canvas, "BossWarning", {0.5f, 0.5f}, {0, 250}, {750, 220});
  AddImage(warn, {0.8f, 0.05f, 0.1f, 0.85f});
  AddImage(Box(s, &warn->transform(), "ImgBoss", {0.5f, 0.5f}, {0, 0}, {500, 160}), Color::White(), "logo/boss");
  BuildCurrencyObjects(s);
  BuildShopPanel(s);
  BuildMugenPanel(s);
  BuildTeamPanel(s);
  BuildSkillPanel(s);
  BuildRankingPanel(s);
  BuildSoundSources(s);
  BuildSettingPanel(s);
  BuildTutorialCursors(s);
}

}  // namespace qv
