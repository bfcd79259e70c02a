// Floating texts: battle texts belong to the battle view and go under an opened panel; the
// other floating texts stay above the panels; a row's level-up text stays in its row and ends
// when the panel closes; a notice takes its place from the damage numbers.
#include <gtest/gtest.h>

#include "support/in_game.h"

namespace qv::test {
namespace {

class FloatingText : public InGame {
 protected:
  static int LiveChildren(Transform* t) {
    int n = 0;
    for (int i = 0; i < t->ChildCount(); ++i) n += !t->GetChild(i)->gameObject()->IsDestroying();
    return n;
  }
  // Position among the canvas's children of the child that holds `o` (later children draw on top).
  int DrawSlot(GameObject* o) {
    GameObject* canvas = Find("Canvas");
    while (o && o->ParentObject() != canvas) o = o->ParentObject();
    return o ? o->transform().GetSiblingIndex() : -1;
  }
};

TEST_F(FloatingText, BattleTextsUnderPanelsOtherTextsOverThem) {
  GameObject* battle = com->AddAnimeMoveTxt("HPx1.1", {.isGameAnimeTxt = true});
  GameObject* info = com->AddAnimeMoveTxt("NoDrink");
  ASSERT_NE(battle, nullptr);
  ASSERT_NE(info, nullptr);
  Click("_tab_team_btn");
  ASSERT_TRUE(Active("Canvas/TeamPanel"));
  const int panel = DrawSlot(Find("Canvas/TeamPanel"));
  EXPECT_LT(DrawSlot(battle), panel);
  EXPECT_GT(DrawSlot(info), panel);
  // With the battle camera off, no battle text is made at all.
  EXPECT_EQ(com->AddAnimeMoveTxt("HPx1.1", {.isGameAnimeTxt = true}), nullptr);
}

TEST_F(FloatingText, LevelUpTextStaysInItsRowAndEndsWithThePanel) {
  game->Run("set coin int 5000000");
  Click("_tab_team_btn");
  Click("Canvas/TeamPanel/Row0/BtnLv");
  Click("Canvas/TeamPanel/Row0/BtnLv");
  Transform* area = T("Canvas/TeamPanel/Row0/FloatArea");
  ASSERT_NE(area, nullptr);
  ASSERT_EQ(LiveChildren(area), 1) << "the row shows its newest level-up only";
  Transform* text = area->GetChild(area->ChildCount() - 1);
  game->Run("wait 2.9");
  Rect row = T("Canvas/TeamPanel/Row0")->WorldRect();
  Vec3 p = text->Position();
  EXPECT_TRUE(row.Contains({p.x, p.y})) << "still in its row near the end of its rise";
  Click("Canvas/TeamPanel/Row0/BtnLv");
  ASSERT_EQ(LiveChildren(area), 1);
  Click("Canvas/TabBar/BtnHome");
  game->Run("frames 2");
  EXPECT_EQ(LiveChildren(area), 0) << "closing the panel ends its texts";
}

TEST_F(FloatingText, NoticeDropsTheDamageNumbersItCannotAvoid) {
  std::vector<GameObject*> numbers;
  for (int i = 0; i < 10; ++i) {
    numbers.push_back(com->AddAnimeMoveTxt(
        "<size=14>1DMG</size>", {.y = -50, .ty = 80, .sec = 0.7f, .isGameAnimeTxt = true, .isRemoveTarget = true}));
    ASSERT_NE(numbers.back(), nullptr);
  }
  // A banner as wide as the battle texts' area, over every lane.
  com->AddAnimeMoveTxt("<size=13>xxxxxxxxxxxxxxxxxxxxxxxxxxx\nxxxxxxxxxxxxxxxxxxxxxxxxxxx</size>",
                       {.y = -50, .ty = 150, .sec = 2.5f, .isGameAnimeTxt = true});
  int gone = 0;
  for (GameObject* n : numbers) gone += n->IsDestroying();
  EXPECT_GT(gone, 0);
  EXPECT_LT(gone, 10) << "only the numbers in its way";
}

}  // namespace
}  // namespace qv::test
