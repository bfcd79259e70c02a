// Floating texts: battle texts belong to the battle view and go under an opened panel; the
// other floating texts stay above the panels.
#include <gtest/gtest.h>

#include "support/in_game.h"

namespace qv::test {
namespace {

class FloatingText : public InGame {
 protected:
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

}  // namespace
}  // namespace qv::test
