// The one-button message dialog: pop-in timing of OK, one answer per dialog, pictures, stars,
// faces of the OK button, the fanfare request and which dialog draws on top.
#include <cmath>

#include "support/in_game.h"

namespace qv::test {
namespace {

using MessageDialog = InGame;

TEST_F(MessageDialog, OkIsPressableOnlyOnceItHasPoppedIn) {
  // Runs the same check with several delays, since the time at which OK unlocks depends on d_btn.
  for (float d_btn : {0.0f, 0.1f, 0.4f, 0.8f}) {
    SCOPED_TRACE(d_btn);
    GameObject* d = com->ShowDialog("msg", nullptr, "", d_btn);
    ASSERT_NE(d, nullptr);
    Transform* ok = com->GetChildTransform(&d->transform(), "BtnOK");
    Button* b = ok->gameObject()->GetComponent<Button>();
    EXPECT_FALSE(EventSystem::IsPressable(*b));
    EXPECT_EQ(ok->LocalScale().x, 0);
    // The pop-in takes d_btn + 0.3 s; two frames before its end OK is still locked.
    const int total = static_cast<int>(std::lround((d_btn + 0.3f) * 60));
    Frames(total - 2);
    EXPECT_FALSE(EventSystem::IsPressable(*b));
    // The scale is already above 0 while OK is locked, so the lock lasts until the pop-in ends and
    // not just through the delay.
    EXPECT_GT(ok->LocalScale().x, 0.0f) << "popping in";
    Frames(4);
    EXPECT_TRUE(EventSystem::IsPressable(*b));
    EXPECT_FLOAT_EQ(ok->LocalScale().x, 1);
    // Answering closes the dialog, which is why no root named "Dialog" remains after the loop.
    b->Press();
    Frames(1);
  }
  EXPECT_EQ(Roots("Dialog"), 0);
}

TEST_F(MessageDialog, OkPressedTwiceAnswersOnceAfterTheDialogIsGone) {
  int calls = 0;
  bool goneFirst = false;
  GameObject* d = com->ShowDialog("msg", [&] {
    ++calls;
    // Counted inside the callback, so it records what the caller sees at that moment: the dialog
    // must no longer be among the roots.
    goneFirst = Roots("Dialog") == 0;
  });
  Wait(0.8);
  const int btn = Se("SE_btn");
  Button* ok = ButtonOf("Dialog/BtnOK");
  ASSERT_NE(ok, nullptr);
  ok->Press();
  ok->Press();  // the same frame: the dialog is not gone yet
  // Checked before a frame runs, so the answer has to be given during the press itself.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(goneFirst);
  EXPECT_EQ(Se("SE_btn"), btn + 1);
  Frames(1);
  EXPECT_EQ(Roots("Dialog"), 0);
  (void)d;
}

TEST_F(MessageDialog, ShowsOnlyThePictureAskedFor) {
  struct Case {
    const char* imgName;
    // An empty name and an unknown one both leave the whole set of pictures hidden.
    const char* shown;  // nullptr: no picture
  } cases[] = {{"Img_gem", "Img_gem"},
               {"Img_takara3", "Img_takara3"},
               {"Img_coin", "Img_coin"},
               {"", nullptr},
               {"Img_nothing", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.imgName);
    GameObject* d = com->ShowDialog("msg", nullptr, c.imgName);
    Transform* imgs = com->GetChildTransform(&d->transform(), "Imgs");
    ASSERT_NE(imgs, nullptr);
    Wait(0.5);
    int active = 0;
    for (int i = 0; i < imgs->ChildCount(); ++i) {
      GameObject* p = imgs->GetChild(i)->gameObject();
      if (!p->ActiveSelf()) continue;
      ++active;
      EXPECT_EQ(p->Name(), c.shown);
      EXPECT_FLOAT_EQ(p->transform().LocalScale().x, 0.8f);
    }
    // Counting the active pictures catches an extra one as well as a missing one, which the name
    // check alone would not.
    EXPECT_EQ(active, c.shown ? 1 : 0);
    d->Destroy();
    Frames(1);
  }
}

TEST_F(MessageDialog, RarityShowsExactlyThatStar) {
  for (int rare : {-1, 1, 3, 5}) {
    SCOPED_TRACE(rare);
    GameObject* d = com->ShowDialog("msg", nullptr, "", 0.4f, rare);
    Transform* stars = com->GetChildTransform(&d->transform(), "Stars");
    ASSERT_NE(stars, nullptr);
    // A rarity of -1 hides the whole Stars group, so its children are looked at only for the other
    // values.
    EXPECT_EQ(stars->gameObject()->ActiveSelf(), rare != -1);
    if (rare != -1) {
      for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(stars->Find("Star" + std::to_string(n))->gameObject()->ActiveSelf(), n == rare);
      // The group starts at scale 0 and pops in to 0.7, not to 1.
      EXPECT_EQ(stars->LocalScale().x, 0);
      Wait(0.6);
      EXPECT_FLOAT_EQ(stars->LocalScale().x, 0.7f);
    }
    d->Destroy();
    Frames(1);
  }
}

TEST_F(MessageDialog, TextFacesAndHiddenParts) {
  for (bool isGetBtn : {false, true}) {
    // isGetBtn is the ninth argument, so those before it are spelled out: no picture, a delay of
    // 0.4, no rarity and three flags off.
    GameObject* d = com->ShowDialog("<size=50>hello</size>", nullptr, "", 0.4f, -1, false, false, false, isGetBtn);
    EXPECT_EQ(TextOf("Dialog/Txt"), "<size=50>hello</size>");
    EXPECT_EQ(Find("Dialog/BtnOK/BtnImg_GET")->ActiveSelf(), isGetBtn);
    EXPECT_EQ(Find("Dialog/BtnOK/BtnImg_OK")->ActiveSelf(), !isGetBtn);
    EXPECT_FALSE(Find("Dialog/BtnAllOK")->ActiveSelf());
    EXPECT_FALSE(Find("Dialog/ImgTakaraInfo")->ActiveSelf());
    d->Destroy();
    Frames(1);
  }
}

TEST_F(MessageDialog, TreasureInfoDialogClosesWithTheGachaSound) {
  for (bool isImgTakaraInfo : {false, true}) {
    com->ShowDialog("msg", nullptr, "", 0, -1, false, false, isImgTakaraInfo);
    // With a delay of 0 the pop-in takes 0.3 s, so OK is ready after 0.4.
    Wait(0.4);
    const int btn = Se("SE_btn"), open = Se("SE_gachaOpen");
    Click("Dialog/BtnOK");
    // Exactly one of the two sounds plays: the gacha sound replaces the usual button sound and
    // does not add to it.
    EXPECT_EQ(Se("SE_btn") - btn, isImgTakaraInfo ? 0 : 1);
    EXPECT_EQ(Se("SE_gachaOpen") - open, isImgTakaraInfo ? 1 : 0);
    Frames(1);
  }
}

TEST_F(MessageDialog, FanfareRequestPlaysForOneDialogOnly) {
  const int before = Se("SE_dialogInfo_donpahu");
  com->_isSE_Donpahu = true;
  com->ShowDialog("first");
  // Opening a dialog uses up the request. The flag is already cleared before the second one opens,
  // so the count rises by one and not by two.
  EXPECT_FALSE(com->_isSE_Donpahu);
  com->ShowDialog("second");
  EXPECT_EQ(Se("SE_dialogInfo_donpahu"), before + 1);
}

TEST_F(MessageDialog, FloatingPicturesBobSixtyUnitsDown) {
  GameObject* d = com->ShowDialog("msg", nullptr, "Img_gem", 0.4f, -1, false, true);
  Transform* imgs = com->GetChildTransform(&d->transform(), "Imgs");
  // Read before a frame runs, so it is the resting height from which the movement is measured.
  const float y0 = imgs->LocalPosition().y;
  float lo = y0, hi = y0;
  // Samples 100 frames, about 1.67 s, and keeps the extremes, so the check does not depend on the
  // exact frame of the turning point.
  for (int i = 0; i < 100; ++i) {
    Frames(1);
    lo = std::min(lo, imgs->LocalPosition().y);
    hi = std::max(hi, imgs->LocalPosition().y);
  }
  EXPECT_NEAR(lo, y0 - 60, 0.5f);
  // The highest point is the starting height: the picture moves down from it and back, never
  // above.
  EXPECT_NEAR(hi, y0, 0.5f);
  EXPECT_LT(imgs->LocalPosition().y, y0 - 1) << "still moving after 1.6 s";
}

TEST_F(MessageDialog, ForceFrontDrawsAboveNewerDialogsAndNewestOnTopOtherwise) {
  // Opened first, so creation order alone would put it at the bottom. Its root is named
  // DialogForceFront, so the search for "Dialog" below finds only the other two.
  com->ShowDialog("front", nullptr, "", 0, -1, true);
  com->ShowDialog("older");
  com->ShowDialog("newer");
  Wait(0.4);
  // Every OK button sits in the same place; a click there reaches the top dialog's.
  Rect r = T("DialogForceFront/BtnOK")->WorldRect();
  Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
  Button* top = EventSystem::ButtonAt(*scene, centre);
  EXPECT_EQ(top, ButtonOf("DialogForceFront/BtnOK"));
  // Closes the front dialog so that the same point can then be tested against the two ordinary
  // ones.
  top->Press();
  Frames(1);
  GameObject* newer = nullptr;
  // Keeps overwriting the pointer, so it ends on the last matching root.
  for (auto& root : scene->Roots())
    if (root->Name() == "Dialog") newer = root.get();  // the last one is the newest
  ASSERT_NE(newer, nullptr);
  EXPECT_EQ(EventSystem::ButtonAt(*scene, centre),
            com->GetChildTransform(&newer->transform(), "BtnOK")->gameObject()->GetComponent<Button>());
}

TEST_F(MessageDialog, DialogCoversTheGameAndUsesTheMainCamera) {
  GameObject* d = com->ShowDialog("msg");
  // The dialog must fill the whole 750 x 1334 reference area from the corner (0, 0), or the game
  // could be clicked around its edges.
  Rect r = d->transform().WorldRect();
  EXPECT_FLOAT_EQ(r.x, 0);
  EXPECT_FLOAT_EQ(r.y, 0);
  EXPECT_FLOAT_EQ(r.w, 750);
  EXPECT_FLOAT_EQ(r.h, 1334);
  EXPECT_EQ(d->GetComponent<Canvas>()->worldCamera.get(), com->_camera3D.get());
  // The game's own buttons cannot be reached through it.
  Rect boss = T("Canvas/GameUI/BtnTakara")->WorldRect();
  // Null means that no button is found at the centre of the game's button: the dialog catches the
  // point and has none of its own there.
  EXPECT_EQ(EventSystem::ButtonAt(*scene, {boss.x + boss.w / 2, boss.y + boss.h / 2}), nullptr);
}

}  // namespace
}  // namespace qv::test
