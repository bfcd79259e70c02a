// Coin and gem balances: additions that saturate instead of wrapping, the highest balance, the
// two gem counters, and the displays that each change refreshes.
#include "core/numbers.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

using Balances = InGame;

TEST_F(Balances, AddCoinSaturatesAndKeepsTheHighestBalance) {
  struct Case {
    int64_t coin, maxCoin, add;
    int64_t wantCoin, wantMax;
  } cases[] = {
      {100, 100, 50, 150, 150},
      {150, 500, -120, 30, 500},  // spending never lowers the highest balance
      {0, 0, 0, 0, 0},
      {kInt64Max - 5, kInt64Max - 5, 10, kInt64Max, kInt64Max},
      {kInt64Max, kInt64Max, kInt64Max, kInt64Max, kInt64Max},
      {kInt64Min + 5, 0, 10, 10, 10},  // a stored balance below 0 is read as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.coin << " + " << c.add);
    game->Run("set coin int " + std::to_string(c.coin) + "\nset maxCoin int " + std::to_string(c.maxCoin));
    EXPECT_EQ(com->AddCoin(c.add), c.wantCoin);
    EXPECT_EQ(com->LoadCoin(), c.wantCoin);
    EXPECT_EQ(Stored("coin"), std::to_string(c.wantCoin));
    EXPECT_EQ(Stored("maxCoin"), std::to_string(c.wantMax));
  }
}

TEST_F(Balances, GemBalanceIsTheSumAndTheFirstCounterMayGoNegative) {
  game->Run("set gem int 2\nset gem2 int 10");
  // Spending 5 from 2 leaves -3 in the first counter and takes nothing from the second, so the
  // balance is -3 + 10 = 7.
  com->AddGem(-5, 0);
  EXPECT_EQ(Stored("gem"), "-3");
  EXPECT_EQ(Stored("gem2"), "10");
  EXPECT_EQ(com->LoadGem1(), -3);
  EXPECT_EQ(com->LoadGem2_free(), 10);
  EXPECT_EQ(com->LoadGem(), 7);
  com->AddGem(1, 2);
  EXPECT_EQ(com->LoadGem(), 10);
  // The counters stand at -2 and 12 here, so the single-counter calls end at 2 and 11.
  com->AddGem1(4, false);
  com->AddGem2(-1);
  EXPECT_EQ(Stored("gem"), "2");
  EXPECT_EQ(Stored("gem2"), "11");
}

TEST_F(Balances, GemAdditionsSaturate) {
  struct Case {
    int64_t gem, gem2, add1, add2;
    int64_t wantGem, wantGem2, wantBalance;
  } cases[] = {
      {kInt64Max - 1, 0, 5, 0, kInt64Max, 0, kInt64Max},
      {kInt64Min + 1, 0, -5, 0, kInt64Min, 0, 0},                     // a balance below 0 is shown and spent as none
      {kInt64Max, kInt64Max, 0, 0, kInt64Max, kInt64Max, kInt64Max},  // the sum saturates too
      {5, kInt64Max - 1, 0, 3, 5, kInt64Max, kInt64Max},
  };
  for (const Case& c : cases) {
    game->Run("set gem int " + std::to_string(c.gem) + "\nset gem2 int " + std::to_string(c.gem2));
    com->AddGem(c.add1, c.add2);
    EXPECT_EQ(com->LoadGem1(), c.wantGem);
    EXPECT_EQ(com->LoadGem2_free(), c.wantGem2);
    EXPECT_EQ(com->LoadGem(), c.wantBalance);
  }
}

TEST_F(Balances, TextsInBothLanguages) {
  // The gem texts print the sum 12000 + 345 = 12345. Japanese splits it at ten thousand, English
  // groups it by thousands.
  game->Run("set coin int 1234567\nset gem int 12000\nset gem2 int 345");
  struct Case {
    bool isE;
    const char* coin;
    const char* coinPref;
    const char* gem;
    const char* gemPref;
  } cases[] = {{false, "123万4567", "<sprite=1>123万4567", "1万2345", "<sprite=0>1万2345"},
               {true, "1,234,567", "<sprite=1>1,234,567", "12,345", "<sprite=0>12,345"}};
  for (const Case& c : cases) {
    Com::_isE = c.isE;
    EXPECT_EQ(com->LoadCoinStr(), c.coin);
    EXPECT_EQ(com->LoadCoinStr(true), c.coinPref);
    // An amount passed in is printed in place of the stored balance.
    EXPECT_EQ(com->LoadCoinStr(true, 9999), "<sprite=1>9,999");
    EXPECT_EQ(com->LoadGemStr(), c.gem);
    EXPECT_EQ(com->LoadGemStr(true), c.gemPref);
  }
}

TEST_F(Balances, CoinChangesRefreshTheOpenDisplaysOnly) {
  // Stand-ins for the panels' balance texts, which the panels bind when they exist.
  auto label = [&](const char* name) {
    GameObject* o = GameObject::Create(*scene, name, T("Canvas"));
    return o->AddComponent<Text>();
  };
  // The new labels start with empty text, so a view that no refresh reaches can be told by its "".
  com->_shopCoinTxt = label("ShopCoin");
  com->_shopGemTxt = label("ShopGem");
  com->_mugenCoinTxt = label("MugenCoin");
  com->_mugenGemTxt = label("MugenGem");
  com->_teamTxtCoin = label("TeamCoin");
  game->Run("set coin int 5000\nset gem int 12345\nset gem2 int 0");
  Find("Canvas/ShopPanel")->SetActive(true);
  com->AddCoin(1000);
  EXPECT_EQ(TextOf("Canvas/Header/CoinTxt"), "<sprite=1>6,000");
  // The gem views in front are expected to be current too, although only coins were added.
  EXPECT_EQ(TextOf("Canvas/Header/GemTxt"), "<sprite=0>1万2345");
  EXPECT_EQ(com->_shopCoinTxt->text, "<sprite=1>6,000");
  EXPECT_EQ(com->_shopGemTxt->text, "<sprite=0>1万2345");
  EXPECT_EQ(com->_mugenCoinTxt->text, "") << "the dungeon panel is closed";
  EXPECT_EQ(com->_teamTxtCoin->text, "");

  // Behind a panel the battle interface is hidden: the header keeps its text until it returns.
  Find("Canvas/GameUI")->SetActive(false);
  Find("Canvas/ShopPanel")->SetActive(false);
  Find("Canvas/MugenPanel")->SetActive(true);
  com->AddCoin(-500);
  EXPECT_EQ(TextOf("Canvas/Header/CoinTxt"), "<sprite=1>6,000");
  EXPECT_EQ(com->_mugenCoinTxt->text, "<sprite=1>5,500");
  EXPECT_EQ(com->_mugenGemTxt->text, "<sprite=0>1万2345");
  EXPECT_EQ(com->_shopCoinTxt->text, "<sprite=1>6,000");
  // The balance becomes 5,507 while the view still says 5,500; the difference shows up in the
  // header check at the end.
  com->AddCoin(7, false);  // no refresh asked for
  EXPECT_EQ(com->_mugenCoinTxt->text, "<sprite=1>5,500");
  // The view takes the number it is given, not the stored balance.
  com->UpdateCoinTxt(42);
  EXPECT_EQ(com->_mugenCoinTxt->text, "<sprite=1>42");

  // The gem refresh writes every view of the balance in the one form, the header included.
  game->Run("set gem int 23456");
  // Unlike the coin refresh after AddCoin, this one also reaches the shop's view, whose panel is
  // closed.
  com->UpdateGemTxt();
  for (Text* view : {com->_mugenGemTxt.get(), com->_shopGemTxt.get(), com->_headerGemTxt.get()})
    EXPECT_EQ(view->text, "<sprite=0>2万3456") << view->gameObject()->Name();
  // A direct call writes the header even though GameUI is still inactive. The value is 5000 + 1000
  // - 500 + 7.
  com->UpdateHeaderCoin();
  EXPECT_EQ(TextOf("Canvas/Header/CoinTxt"), "<sprite=1>5,507");
}

TEST_F(Balances, EveryCoinChangeRunsTheListRefresh) {
  int refreshed = 0;
  com->_updatePriceGrayOut = [&] { ++refreshed; };
  com->AddCoin(5);
  // Passing false holds back the balance texts only; the price hook still runs, so lists that
  // depend on the balance stay current.
  com->AddCoin(-5, false);
  EXPECT_EQ(refreshed, 2);
}

TEST_F(Balances, ProgressDayIsThePlayDayCount) {
  game->Run("set playDayCount int 12");
  EXPECT_EQ(com->GetProgressDay(), 12);
}

}  // namespace
}  // namespace qv::test
