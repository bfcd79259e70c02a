// The shared notices: coins short, gems short, the shop notice, the first-treasure notice and
// the one-time shop hint; and the click binders, the panel close button and the render mode.
#include "platform/render/camera.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

using Notices = InGame;

// The hint needs three conditions at once: a stage of 50 or more, no purchase yet, and no earlier
// showing. The cases break one condition at a time. Stage 49 fails by a single stage, while stage
// 80 fails only because the shown flag is already 1.
TEST_F(Notices, ShopHintOnlyFromStageFiftyBeforeAnyPurchaseAndOnce) {
  struct Case {
    int64_t stageNo, buyCount, shown;
    bool isShown;
  } cases[] = {{49, 0, 0, false}, {50, 0, 0, true}, {120, 0, 0, true}, {50, 1, 0, false}, {80, 0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stageNo << " " << c.buyCount << " " << c.shown);
    // Gems go back to 0 for every case, so the later "1" or "0" is the gift of this case alone.
    // Without the reset the second showing would read 2.
    game->Run("set gem int 0\nset buyCount int " + std::to_string(c.buyCount) + "\nset Dialog_HinShop int " +
              std::to_string(c.shown));
    EXPECT_EQ(com->Check_ShowDialog_HintShop(c.stageNo), c.isShown);
    EXPECT_EQ(Stored("gem"), c.isShown ? "1" : "0");
    EXPECT_EQ(Roots("DialogForceFront"), c.isShown ? 1 : 0);
    // A refused case has made no dialog, so there is nothing to read or close.
    if (!c.isShown) continue;
    EXPECT_EQ(Stored("Dialog_HinShop"), "1");
    Frames(1);
    EXPECT_TRUE(Find("DialogForceFront/Imgs/Img_gem")->ActiveSelf());
    EXPECT_EQ(TextOf("DialogForceFront/Txt"),
              "<size=60>ショップに行ってパワーアップましょう！\n\nショップで使える\n<sprite=0>をプレゼント！</size>");
    // The same stage and purchase count are asked again. Only the flag stored by the first showing
    // can refuse it, and the gem count must stay at 1.
    EXPECT_FALSE(com->Check_ShowDialog_HintShop(c.stageNo)) << "at most once";
    EXPECT_EQ(Stored("gem"), "1");
    // OK only after 0.8 s.
    Wait(1.0);
    EXPECT_FALSE(Pressable("DialogForceFront/BtnOK"));
    Wait(0.2);
    Click("DialogForceFront/BtnOK");
    Frames(1);
  }
  // The language switch is a static of Com, so it is turned on only after the loop, whose expected
  // text is Japanese.
  Com::_isE = true;
  // The last case left Dialog_HinShop at 1, which would block the hint, so it has to be cleared
  // before the English text can appear.
  game->Run("set Dialog_HinShop int 0\nset buyCount int 0");
  com->Check_ShowDialog_HintShop(60);
  EXPECT_EQ(TextOf("DialogForceFront/Txt"),
            "<size=60>Let's go to the shop and power up!\n\nWe will give you free <sprite=0> that you can use at the "
            "shop!</size>");
}

TEST_F(Notices, ShopNoticeIsSilentDuringABossFight) {
  com->_isBoss = true;
  // Se gives a running count, so each sound check compares against a value read just before the
  // action.
  const int oo = Se("SE_oo_girl");
  com->showDialog_Notice_Shop();
  EXPECT_EQ(Roots("Dialog2"), 0);
  EXPECT_EQ(Se("SE_oo_girl"), oo);

  com->_isBoss = false;
  com->showDialog_Notice_Shop();
  EXPECT_EQ(Roots("Dialog2"), 1);
  EXPECT_EQ(Se("SE_oo_girl"), oo + 1);
  EXPECT_TRUE(Find("Dialog2/Imgs/Img_shop")->ActiveSelf());
  EXPECT_TRUE(Active("Dialog2/BtnOK"));
  EXPECT_EQ(
      TextOf("Dialog2/Txt"),
      "<size=50><size=70><color=#FF0>あと一歩！\nショップで進化しよう！</color></size>\n\nショップであらゆる能力を\n"
      "スーパーパワーアップ！\n\n<sprite=1>やドリンクもGET！</size>");
  // The Japanese notice is closed first because the English one is looked up under the same name,
  // Dialog2.
  Click("Dialog2/BtnOK");
  Frames(1);
  Com::_isE = true;
  com->showDialog_Notice_Shop();
  EXPECT_EQ(TextOf("Dialog2/Txt"),
            "<size=50><size=70><color=#FF0>One more step!\nLet's evolve in the shop!</color></size>\n\nYou can super "
            "power up all your abilities in the shop!\n\nYou can also get <sprite=1> and drinks!</size>");
}

TEST_F(Notices, TreasureNoticeComesOneSecondLaterInFront) {
  com->showDialog_Notice_Takarabako();
  // The two waits bracket the delay: nothing at 0.9 s, one dialog at 1.1 s.
  Wait(0.9);
  EXPECT_EQ(Roots("DialogForceFront"), 0);
  Wait(0.2);
  // An ASSERT, because the picture lookup below dereferences what Find returns and would crash
  // without the dialog.
  ASSERT_EQ(Roots("DialogForceFront"), 1);
  Frames(1);
  EXPECT_TRUE(Find("DialogForceFront/Imgs/Img_goldenEgg")->ActiveSelf());
  EXPECT_EQ(
      TextOf("DialogForceFront/Txt"),
      "<size=50>宝箱や宝石キャラを倒すと<color=#FF0>金の卵</color>をもらえるよ！\n\n動画で<sprite=0>が<color=#FF0>2倍</"
      "color>に！</size>");
  // The OK button does not take a press at once, so the click has to wait.
  Wait(0.8);
  Click("DialogForceFront/BtnOK");
  Frames(1);
  Com::_isE = true;
  com->showDialog_Notice_Takarabako();
  Wait(1.1);
  EXPECT_EQ(TextOf("DialogForceFront/Txt"),
            "<size=50>If you defeat the treasure chest or jewel enemy, you will get a <color=#FF0> golden egg "
            "</color>!\n\nThe <sprite=0> will be <color=#FF0> x2 </color> in the video!</size>");
}

TEST_F(Notices, GemsShortOffersTheVideo) {
  int started = 0, rewarded = 0;
  const int error = Se("SE_error");
  // The first callback counts video starts and the second counts rewards. Both must stand at
  // exactly 1 once the video has been watched.
  com->ShowDialogGemNotEnough([&] { ++started; }, [&] { ++rewarded; });
  EXPECT_EQ(Se("SE_error"), error + 1);
  EXPECT_TRUE(Active("Dialog2/BtnMovie"));
  EXPECT_TRUE(Find("Dialog2/Imgs/ImgPien")->ActiveSelf());
  EXPECT_EQ(TextOf("Dialog2/Txt"),
            "<size=50><sprite=0>がたりません..！\n\n<color=#FF0>無料動画</color>で\nGETできます！</size>");
  Click("Dialog2/BtnMovie");
  WatchVideo();
  EXPECT_EQ(started, 1);
  EXPECT_EQ(rewarded, 1);
  Frames(1);
  Com::_isE = true;
  // Both callbacks may be left out.
  com->ShowDialogGemNotEnough();
  EXPECT_EQ(TextOf("Dialog2/Txt"),
            "<size=50><sprite=0> is not enough..!\n\nYou can get <sprite=0> from \n\n<color=#FF0>free "
            "movie!</color></size>");
  Click("Dialog2/BtnCancel");  // asks for an interstitial; nothing is granted
  Frames(1);
  EXPECT_EQ(Roots("Dialog2"), 0);
}

TEST_F(Notices, CoinsShortFloatsTheMissingAmountAndFlashesTheRow) {
  GameObject* row = GameObject::Create(*scene, "Row", T("Canvas"));
  row->transform().MakeRect();
  Image* cover = row->AddComponent<Image>();
  // The cover starts disabled, so finding it enabled later proves that the call switched it on.
  cover->SetEnabled(false);
  const int cancel = Se("SE_btn_cancel");
  // The text shows the difference, not the price: 1234567 - 34567 = 1200000, written in groups of
  // four digits as 120万0000.
  com->showNotEnoughCoin(1234567, 34567, cover);
  EXPECT_EQ(Se("SE_btn_cancel"), cancel + 1);
  EXPECT_TRUE(
      OnScreen("<color=#EEE><size=14><sprite=1>が<color=#FF0>120万0000</color>枚\nたりません..</size></color>"));
  EXPECT_TRUE(cover->Enabled());
  Wait(0.1);
  // The flash is sampled twice. At 0.1 s the cover is mid-grey and nearly opaque, and at 0.45 s
  // its alpha has run down to 0.
  EXPECT_NEAR(cover->color.r, 0.5f, 0.02f);
  EXPECT_GT(cover->color.a, 0.8f);
  Wait(0.35);
  EXPECT_NEAR(cover->color.a, 0, 0.001f);
  Com::_isE = true;
  // The row image is optional. Here 1500 - 1000 leaves 500, which is too small for a 万 group.
  com->showNotEnoughCoin(1500, 1000);
  EXPECT_TRUE(OnScreen("<color=#EEE><size=14>Not enough <sprite=1><color=#FF0>500</color></size></color>"));
  Wait(3.1);
  EXPECT_FALSE(OnScreen("Not enough")) << "gone after 3 s";
}

// Each binding adds a different power of ten, so the digits of n show which listeners ran and how
// often: 1111 means all four ran exactly once.
TEST_F(Notices, BindersAccumulateListenersOnEveryKindOfTarget) {
  GameObject* o = GameObject::Create(*scene, "NoticeTestButton", T("Canvas"));
  Button* b = o->AddComponent<Button>();
  int n = 0;
  com->Btn(b, [&] { n += 1; });
  com->Btn(&o->transform(), [&] { n += 10; });
  EXPECT_EQ(com->Btn(o, [&] { n += 100; }), o);
  EXPECT_EQ(com->Btn("NoticeTestButton", [&] { n += 1000; }), o);
  b->Press();
  EXPECT_EQ(n, 1111);
  // A failed binding must leave no listener behind. Its callback would set n to -1, which would
  // spoil the sum checked after the second press.
  EXPECT_EQ(com->Btn("NoSuchObject", [&] { n = -1; }), nullptr);
  GameObject* plain = GameObject::Create(*scene, "NoButtonHere");
  EXPECT_EQ(com->Btn(plain, [&] { n = -1; }), plain);  // nothing to bind: logged
  EXPECT_EQ(com->Btn(static_cast<GameObject*>(nullptr), [&] { n = -1; }), nullptr);
  // The second press adds another 1111 to reach 2222, so listeners stay bound after they have
  // fired.
  b->Press();
  EXPECT_EQ(n, 2222);
}

TEST_F(Notices, CloseButtonHidesItsPanelAndRestoresTheGameView) {
  for (bool withPanel : {true, false}) {
    SCOPED_TRACE(withPanel);
    GameObject* panel = Find("Canvas/SkillPanel");
    panel->SetActive(true);
    GameObject* holder = GameObject::Create(*scene, "Holder", &panel->transform());
    Button* close = GameObject::Create(*scene, "Close", &holder->transform())->AddComponent<Button>();
    // The 3D camera is switched off first, so finding it enabled after the press proves that
    // closing restored it.
    com->Set3DCamera(false);
    int calls = 0;
    com->BtnClose(&close->transform(), withPanel ? panel : nullptr, [&] { ++calls; });
    close->Press();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(com->_camera3D->Enabled());
    EXPECT_TRUE(Active("Canvas/Header"));
    EXPECT_TRUE(Active("Canvas/GameUI"));
    // Exactly one of the two objects is hidden: the panel when it was passed, otherwise the
    // holder, which is the button's parent.
    EXPECT_EQ(panel->ActiveSelf(), !withPanel);
    EXPECT_EQ(holder->ActiveSelf(), withPanel) << "without a panel the button's parent is hidden";
    // The panel outlives the loop pass, so the holder is removed from it and the panel is hidden
    // again before the next pass.
    holder->Destroy();
    panel->SetActive(false);
  }
}

TEST_F(Notices, RenderModeSwitchesBetweenOverlayAndTheMainCamera) {
  GameObject* c = Find("CanvasContinue");
  com->SetRenderMode(c, true);
  EXPECT_EQ(c->GetComponent<Canvas>()->renderMode, Canvas::RenderMode::ScreenSpaceCamera);
  // Screen-space camera mode also needs a camera assigned, so the mode alone would not be enough
  // to check.
  EXPECT_EQ(c->GetComponent<Canvas>()->worldCamera.get(), com->_camera3D.get());
  com->SetRenderMode(c, false);
  EXPECT_EQ(c->GetComponent<Canvas>()->renderMode, Canvas::RenderMode::ScreenSpaceOverlay);
  com->SetRenderMode(Find("Canvas/GameUI"), true);  // no canvas there: logged, nothing changes
}

}  // namespace
}  // namespace qv::test
