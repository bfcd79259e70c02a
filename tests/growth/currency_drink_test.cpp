// The drink button: a drink is used only while some skill is cooling down; with no drink or
// every skill ready nothing is used and a message says why.
#include <algorithm>

#include "platform/render/canvas_fit.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

class Drink : public InGame {
 protected:
  // Skill 1 (button 0, the bomb: 600 s cool-down) acquired and fired `ago` seconds before now.
  void SkillFired(int64_t ago) {
    const int64_t now = com->GetUnixTime();
    game->Run("set skillLv1 int 1\nset skillLastTime1 int " + std::to_string(now - ago));
  }
};

TEST_F(Drink, UsedOnlyWhileASkillCoolsDown) {
  struct Case {
    int64_t drinks;
    int64_t firedAgo;  // -1: no skill acquired
    bool used;
    const char* message;
  } cases[] = {
      {0, 10, false, "ドリンクが\nありません"},
      {3, -1, false, "スキルは回復\nしています"},
      {3, 601, false, "スキルは回復\nしています"},  // the bomb has cooled down
      {3, 10, true, "スキル回復！"},
      {1, 599, true, "スキル回復！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drinks << " " << c.firedAgo);
    game->Run("set drink int " + std::to_string(c.drinks) + "\nset skillLv1 int 0\nset skillLastTime1 int 0");
    if (c.firedAgo >= 0) SkillFired(c.firedAgo);
    com->UpdateDrinkBtn();  // as the shop does after a purchase
    const std::string lastBefore = Stored("skillLastTime1");
    const int drinkSe = Se("SE_drink"), cancel = Se("SE_btn_cancel");
    Click("_BtnDrink_t");
    EXPECT_TRUE(OnScreen(c.message));
    EXPECT_EQ(Stored("drink"), std::to_string(c.used ? c.drinks - 1 : c.drinks));
    EXPECT_EQ(TextOf("Canvas/GameUI/BtnDrink/TxtCount"), "x" + Stored("drink"));
    EXPECT_EQ(Se("SE_drink") - drinkSe, c.used ? 1 : 0);
    EXPECT_EQ(Se("SE_btn_cancel") - cancel, c.used ? 0 : 1);
    if (c.used) EXPECT_EQ(Stored("skillLastTime1"), std::to_string(com->GetUnixTime() - 86400)) << "healed";
    else EXPECT_EQ(Stored("skillLastTime1"), lastBefore);
    Wait(3.2);  // the messages are gone
  }
}

TEST_F(Drink, MessagesInEnglishAndTheirPlaces) {
  Com::_isE = true;
  // Each message starts at its offset from the drink picture, in the text layer's coordinates,
  // when no other floating text is in its way (each is looked at alone here).
  Transform* layer = T("Canvas/UIAnimeTxt");
  Vec3 pic = layer->InverseTransformPoint(T("Canvas/GameUI/BtnDrink/Icon")->Position());
  struct Where {
    const char* needle;
    float dx, dy;
  } where[] = {{"NoDrink", 210, 80}, {"No skills", 170, 80}, {"recovered!", 0, 140}};
  for (const Where& w : where) {
    Wait(3.2);  // the message before is gone
    if (w.dy == 140) {
      SkillFired(5);
      com->OnBtnDrink();
      EXPECT_TRUE(OnScreen("<align=\"left\"><size=15><color=#FF0>Skill\nrecovered!</color></size></align>"));
    } else if (w.dx == 170) {
      game->Run("set drink int 2");
      com->OnBtnDrink();
      EXPECT_TRUE(
          OnScreen("<align=\"left\"><size=11><color=#FFFFFF>No skills\ncan be\nrecovered</color></size></align>"));
    } else {
      game->Run("set drink int 0");
      com->OnBtnDrink();
      EXPECT_TRUE(OnScreen("<align=\"left\"><size=12><color=#FFFFFF><line-height=90%>NoDrink</color></size></align>"));
    }
    bool found = false;
    for (int i = 0; i < layer->ChildCount(); ++i) {
      Text* t = layer->GetChild(i)->gameObject()->GetComponent<Text>();
      if (!t || t->text.find(w.needle) == std::string::npos) continue;
      found = true;
      EXPECT_EQ(t->lineSpacing, -10);
      // ... moved only right, and only where its text would leave the screen's left edge (the
      // layout test measures the glyphs themselves).
      float want = static_cast<float>(static_cast<int>(pic.x) + w.dx);
      float x = layer->GetChild(i)->LocalPosition().x;
      EXPECT_GE(x, want - 1) << w.needle;
      if (x > want + 1) EXPECT_LT(want, -kReferenceCanvas.x / 2 + 150) << w.needle << " moved with room to spare";
    }
    EXPECT_TRUE(found) << w.needle;
  }
}

TEST_F(Drink, UsingOnePopsThePictureAndPlaysTheOverlay) {
  game->Run("set drink int 1");
  SkillFired(5);
  Transform* pic = T("Canvas/GameUI/BtnDrink/Icon");
  GameObject* overlay = Find("Canvas/GameUI/DrinkAnimeImg");
  EXPECT_FALSE(overlay->ActiveSelf());
  Click("_BtnDrink_t");
  EXPECT_TRUE(overlay->ActiveSelf());
  EXPECT_EQ(overlay->transform().LocalScale().x, 0);
  Wait(0.2);
  EXPECT_GT(pic->LocalScale().x, 1.8f);
  Wait(0.25);
  EXPECT_NEAR(overlay->transform().LocalScale().x, 1, 1e-4f);
  EXPECT_NEAR(overlay->transform().LocalEulerAngles().z, 0, 0.01f);
  Wait(0.1);
  EXPECT_NEAR(pic->LocalScale().x, 1, 1e-4f);
  Wait(0.8);
  EXPECT_FALSE(overlay->ActiveSelf()) << "shrunk away and hidden";
}

TEST_F(Drink, ANoUsePressGreysThePictureAndComesBack) {
  game->Run("set drink int 0");
  Graphic* img = Find("Canvas/GameUI/BtnDrink/Icon")->GetComponent<Image>();
  Transform* pic = &img->transform();
  Click("_BtnDrink_t");
  Wait(0.1);
  EXPECT_NEAR(img->color.r, 0.7f, 0.03f);
  EXPECT_NEAR(pic->LocalScale().x, 0.7f, 0.03f);
  Wait(0.5);
  EXPECT_FLOAT_EQ(img->color.r, 1);
  EXPECT_FLOAT_EQ(pic->LocalScale().x, 1);
}

}  // namespace
}  // namespace qv::test
