// Taps through the whole game: the delayed hit, paused taps, shots per frame, a dropped hit.
#include <gtest/gtest.h>

#include "battle/chara.h"
#include "battle/com.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

class DamageFlow : public InGame {
 protected:
  void SetUp() override {
    // Without the first team member nothing but these hits touches the enemy.
    Boot("en", "wait 1\nset charaLv0 int 0\nrestart", 3);
    ASSERT_NE(com, nullptr);
    enemy = com->_nowEnemy.get();
    ASSERT_NE(enemy, nullptr);
    ASSERT_FALSE(com->_isOpEnemy);
    com->_criticalRate = 0;  // no critical draws in these cases
  }
  int Shots() {
    int n = 0;
    for (auto& root : com->gameObject()->GetScene()->Roots()) n += root->Name() == "Prefab/heart_2022_04";
    return n;
  }
  Chara* enemy = nullptr;
};

TEST_F(DamageFlow, TapLandsHalfASecondLater) {
  int64_t hp = enemy->_hp;
  game->Run("tap");
  EXPECT_EQ(enemy->_hp, hp);
  EXPECT_EQ(com->_nowTapCount, 1);
  game->Run("wait 0.5");
  EXPECT_EQ(enemy->_hp, hp - 1);  // tap power 1 at level 1
}

TEST_F(DamageFlow, PausedTapOnlyCounts) {
  int64_t hp = enemy->_hp;
  com->_isPauseGame = true;
  game->Run("tap\nwait 1");
  EXPECT_EQ(enemy->_hp, hp);
  EXPECT_EQ(com->_nowTapCount, 1);
  EXPECT_EQ(Shots(), 0);
}

TEST_F(DamageFlow, TwoHitsInOneFrameMakeOneShotAndBothLand) {
  int64_t hp = enemy->_hp;
  com->DamageEnemy(0);
  com->DamageEnemy(0);
  EXPECT_EQ(Shots(), 1);
  game->Run("wait 0.6");
  EXPECT_EQ(enemy->_hp, hp - 2);
}

TEST_F(DamageFlow, HitsOnAnEnteringOrDeadEnemyAreLost) {
  int64_t hp = enemy->_hp;
  com->DamageEnemy(0);
  com->_isOpEnemy = true;
  game->Run("wait 0.6");
  EXPECT_EQ(enemy->_hp, hp);
  com->_isOpEnemy = false;
  // Team hits apply at once and never create a shot.
  com->DamageEnemy(5, {.isAuto = true});
  EXPECT_EQ(enemy->_hp, hp - 5);
  EXPECT_EQ(Shots(), 0);
  // Damage never takes the hit points below 0, and a second killing hit does nothing.
  com->DamageEnemy(1000000, {.isAuto = true});
  EXPECT_EQ(enemy->_hp, 0);
  EXPECT_TRUE(enemy->_isDead);
  int64_t defeated = com->LoadLocalInt("defeatedEnemy", 0);
  com->EnemyDead(false);
  EXPECT_EQ(com->LoadLocalInt("defeatedEnemy", 0), defeated);
}

TEST_F(DamageFlow, CoinSkillHitFliesACoinAndTheHeaderFollows) {
  com->_coinAtkRate = 1;
  std::string before = com->_headerCoinTxt->text;
  int64_t coins = com->LoadCoin();
  com->DamageEnemy(1, {.isAuto = true});
  ASSERT_GT(com->LoadCoin(), coins);
  EXPECT_EQ(com->_effect2DPanel->transform().ChildCount(), 1) << "one coin image";
  EXPECT_EQ(com->_headerCoinTxt->text, before) << "the header waits for the coin";
  game->Run("wait 1.5");
  EXPECT_EQ(com->_headerCoinTxt->text, com->LoadCoinStr(true));
  EXPECT_NE(com->_headerCoinTxt->text, before);
}

}  // namespace
}  // namespace qv::test
