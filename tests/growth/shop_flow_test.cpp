// The shop in the running game: opening it, item texts and locks, a paid draw stored before its
// dialogs, the three kinds of result, the capped items and the refusals.
#include "data/shop_table.h"
#include "presentation/gacha_reveal.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

// Drives the real shop through its buttons, with the same index i for the table row, the item's
// path and its amounts. A purchase test calls Open, then Buy, then Get, because Buy leaves the
// opening dialog standing and Get walks through both dialogs to the end.
class Shop : public InGame {
 protected:
  // Opens the shop through its tab, as the player does.
  void Open() {
    // The assertion ends only this helper when the shop didn't open; the calling test goes on and
    // fails at its next check.
    Click("_tab_shop_btn");
    ASSERT_EQ(com->_state, "shop");
  }
  // Path of item i's button in the scene; its text, lock and clear mark are looked up as children
  // of it, as in Item(5) + "/ShopLock".
  std::string Item(int i) const { return "Canvas/ShopPanel/Scroll/Content/" + std::string(kShopRows[i].btnName); }
  // Presses item i; returns the stars drawn (0 when no draw started).
  int Buy(int i) {
    // Cleared first so that a refused press reads as 0 and not as the stars of the draw before.
    com->_nextGachaRareNo = 0;
    Click("_shopContent_t/" + std::string(kShopRows[i].btnName));
    return com->_nextGachaRareNo;
  }
  // The amount won for a rarity: one star reads rates[0], five stars rates[4]. A refused Buy
  // returns 0, which is no valid index here, so check the stars first.
  int Amount(int i, int stars) const { return kShopRows[i].rates[static_cast<size_t>(stars - 1)]; }
  // GET on the opening dialog, then OK on the result (each once its button has popped in).
  std::string Get() {
    // The GET button pops in over 0.3 s after a delay of 0.1 s, so a press before about 0.4 s
    // would come too early.
    Wait(0.5);
    Click("Dialog/BtnOK");
    // One frame lets the result dialog take the place of the opening one. Both are found under the
    // name "Dialog", so the text must be read after the change and before OK closes it.
    Frames(1);
    std::string result = TextOf("Dialog/Txt");
    Wait(0.8);
    Click("Dialog/BtnOK");
    Wait(0.2);
    return result;
  }
};

TEST_F(Shop, OpeningShowsTheListAndHidesTheBattle) {
  // Five digits of coins make the Japanese grouping visible: 12345 is shown as 1万2345, one
  // ten-thousand and 2345.
  game->Run("set gem int 7\nset coin int 12345");
  Open();
  EXPECT_TRUE(Active("Canvas/ShopPanel"));
  EXPECT_TRUE(Active("Canvas/Header"));
  EXPECT_FALSE(com->_camera3D->Enabled());
  EXPECT_EQ(com->_prebBgm, com->_BGM_shop);
  EXPECT_TRUE(Active("Canvas/ShopPanel/Title_jp"));
  EXPECT_FALSE(Active("Canvas/ShopPanel/Title_en"));
  EXPECT_FALSE(Active("Canvas/TabBar/BtnShop"));
  EXPECT_TRUE(Active("Canvas/TabBar/BtnClose"));
  EXPECT_EQ(TextOf("Canvas/ShopPanel/TxtCoin"), "<sprite=1>1万2345");
  EXPECT_EQ(TextOf("Canvas/ShopPanel/TxtGem"), "<sprite=0>7");
  EXPECT_EQ(TextOf("Canvas/ShopPanel/BtnMovie/Frame/Txt"), "動画で<sprite=0>Get!</size>");
}

TEST_F(Shop, ItemTextsInBothLanguages) {
  // Play day 30 is past the last unlock day, 14 for item 15, so no row is locked. The stored 4
  // drinks and 7 % appear in yellow, while amounts never bought show a white 0.
  game->Run("set drink int 4\nset bossGensui int 7\nset playDayCount int 30");
  struct Case {
    bool isE;
    int i;
    const char* text;
  } cases[] = {
      {false, 0, "コインガチャ\n<size=15>敵+36~300 体分 <sprite=0>1</size>"},
      {true, 0, "Coin lottery\n<size=15>+36~300 enemies' coins <sprite=0>1</size>"},
      {false, 1,
       "魔剤ドリンク<size=13>(スキル回復)</size>\n<size=16>3~16個</size>/<size=15>現在<color=#FFFF00>4個 </color> "
       "<sprite=0>1</size>"},
      {true, 1,
       "Heal drink<size=13>(Skill recovery)</size>\n<size=16>3~16drinks</size>/<size=15>Now<color=#FFFF00>4 </color> "
       "<sprite=0>1</size>"},
      {false, 2, "タップ攻撃力\n<size=16>+25~255%</size>/<size=15>現在<color=#FFFFFF>0</color>% <sprite=0>1"},
      {true, 12,
       "AddBossTime<size=13>(Max+25Sec)</size>\n<size=16>+1~10Sec</size>/<size=15>Now<color=#FFFFFF>0</color>Sec "
       "<sprite=0>1"},
      {false, 13,
       "ボスHP減衰<size=13>(最大-50%)</size>\n<size=16>-1~10%</size>/<size=15>現在<color=#FFFF00>-7</color>% "
       "<sprite=0>1"},
      {true, 15,
       "Transfer school(Reincarnation)\n<size=16>Reset and evolve radically with the number of stages</size>/<size=15>"
       "Now<color=#FFFFFF>0</color>% <sprite=0>3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.i);
    Com::_isE = c.isE;
    // ShowShop is called again for each case because the texts are written for the language set at
    // that moment.
    com->ShowShop();
    EXPECT_EQ(TextOf(Item(c.i) + "/Txt"), c.text);
    EXPECT_EQ(Active(Item(c.i) + "/ShopLock"), false);
  }
}

TEST_F(Shop, LockedItemOnPlayDayThreeUnlocksForGoodWhenBought) {
  // Item i unlocks on play day i - 1: on day 3 item 4 is open and item 5, due on day 4, is the
  // first locked one. The single gem pays for exactly one draw.
  game->Run("set playDayCount int 3\nset gem int 1");
  Open();
  EXPECT_FALSE(Active(Item(4) + "/ShopLock")) << "unlock day 3 is reached";
  ASSERT_TRUE(Active(Item(5) + "/ShopLock"));
  EXPECT_EQ(TextOf(Item(5) + "/ShopLock/LockTxt"),
            "<size=30>4 日プレイor <size=25><sprite=0></size>1でアンロック</size>");
  EXPECT_TRUE(Active(Item(15) + "/ShopLock"));

  const int stars = Buy(5);
  ASSERT_GT(stars, 0) << "a locked item can be bought";
  // Buying while locked stores a flag of its own for the item, which keeps it open although the
  // day hasn't been reached.
  EXPECT_EQ(Stored("unlock_resumeCoinRate"), "1");
  // Nothing was stored for this item before, so the new total equals the amount drawn.
  EXPECT_EQ(Stored("resumeCoinRate"), std::to_string(Amount(5, stars)));
  Get();
  EXPECT_FALSE(Active(Item(5) + "/ShopLock"));
  // The flag opens only the item bought; its neighbour still waits for day 5.
  EXPECT_TRUE(Active(Item(6) + "/ShopLock"));

  // Later openings on the same day keep it open; an open item bought leaves no unlock key.
  Click("Canvas/TabBar/BtnClose");
  // Closing and opening again shows that the lock state comes from the stored flag and not from
  // what the last purchase left on screen.
  Open();
  EXPECT_FALSE(Active(Item(5) + "/ShopLock"));
  EXPECT_EQ(Stored("unlock_tapPowRate"), "absent");
}

TEST_F(Shop, LockTextsInEnglish) {
  Com::_isE = true;
  game->Run("set playDayCount int 0");
  Open();
  // Item 2 waits for day 1 and item 9 for day 8, which covers both "Day" and "Days".
  EXPECT_EQ(TextOf(Item(2) + "/ShopLock/LockTxt"), "<size=32>Unlock Play 1 Day or <size=28><sprite=0>1</size></size>");
  EXPECT_EQ(TextOf(Item(9) + "/ShopLock/LockTxt"), "<size=32>Unlock Play 8 Days or <size=28><sprite=0>1</size></size>");
  // These items have no lock object at all, so the check is that none is found, not that one is
  // inactive.
  EXPECT_FALSE(Find(Item(0) + "/ShopLock")) << "the first two items are always open";
}

TEST_F(Shop, BuyingWithAGemRaisesTheStoredValue) {
  game->Run("set gem int 3\nset playDayCount int 30");
  Open();
  const int stars = Buy(2);
  // Amount needs one to five stars, so the range is asserted before the result is used as an
  // index.
  ASSERT_GE(stars, 1);
  ASSERT_LE(stars, 5);
  const std::string a = std::to_string(Amount(2, stars));
  // Stored and paid before any dialog is answered.
  EXPECT_EQ(Stored("tapPowRate"), a);
  // All four values are read while the opening dialog still waits for GET: 3 gems less the price
  // of 1 leave 2, and both purchase counters stand at 1.
  EXPECT_EQ(Stored("gem"), "2");
  EXPECT_EQ(Stored("buyCount"), "1");
  EXPECT_EQ(Stored("shopBuy2"), "1");
  EXPECT_EQ(TextOf("Dialog/Txt"), "<size=88>タップ攻撃力</size>\n\n<size=44></size>\n\n\n\n\n\n\n\n\n\n\n\n\n\n");
  Frames(1);  // pictures appear as their pop-in starts
  // The chest picture and the star picture are both chosen by the rarity, so a three-star draw
  // shows Img_takara3 and Star3.
  EXPECT_TRUE(Find("Dialog/Imgs/Img_takara" + std::to_string(stars))->ActiveSelf());
  EXPECT_TRUE(Find("Dialog/Stars/Star" + std::to_string(stars))->ActiveSelf());
  EXPECT_TRUE(Find("Dialog/BtnOK/BtnImg_GET")->ActiveSelf());
  EXPECT_FLOAT_EQ(T("Dialog/Stars")->LocalPosition().y, -100);
  EXPECT_FALSE(Active("Canvas/TabBar"));
  EXPECT_EQ(Music(), "") << "the music stops for the draw";

  Wait(0.5);
  Click("Dialog/BtnOK");
  Frames(1);
  // The total starts from 0 because the item was never bought, so the amount appears both as the
  // gain and as the new total.
  EXPECT_EQ(TextOf("Dialog/Txt"), "\n<size=60>タップ攻撃力が\n<size=130><color=#FF0>" + a +
                                      "</color>%</size>\n 進化しました！</size>\n\n<size=45>合計 0 → <color=#FF0>" + a +
                                      "</color>%</size>");
  // The prize picture and the draw's own music come in after the result text, so they are checked
  // only after this wait.
  Wait(1.1);
  EXPECT_TRUE(Find("Dialog/Imgs/Img_tapPowRate")->ActiveSelf());
  EXPECT_EQ(com->_prebBgm, com->_BGM_gacha);
  // OK on the result hands the screen back: the shop music and the tab bar return, and the item
  // row and gem count show the new values.
  Click("Dialog/BtnOK");
  EXPECT_EQ(com->_prebBgm, com->_BGM_shop);
  EXPECT_TRUE(Active("Canvas/TabBar"));
  Wait(0.2);
  EXPECT_EQ(TextOf(Item(2) + "/Txt"),
            "タップ攻撃力\n<size=16>+25~255%</size>/<size=15>現在<color=#FFFF00>" + a + "</color>% <sprite=0>1");
  EXPECT_EQ(TextOf("Canvas/ShopPanel/TxtGem"), "<sprite=0>2");
}

// The opening dialog's chest opens on what was won while the dialog stands; its GET button keeps
// the dialog's own timing, also when pressed before the chest has opened.
TEST_F(Shop, TheChestOpensOnThePrizeWithinTheDialogsTiming) {
  game->Run("set gem int 3\nset playDayCount int 30");
  Open();
  int stars = Buy(2);
  ASSERT_GE(stars, 1);
  const std::string chest = "Dialog/Imgs/Img_takara" + std::to_string(stars);
  // Just past the 0.4 s that the button needs (0.1 s delay and 0.3 s pop) and still before the
  // chest opens.
  Wait(0.45);
  EXPECT_TRUE(Pressable("Dialog/BtnOK")) << "GET pops in after 0.1 s and 0.3 s, as before";
  EXPECT_GT(T(chest)->LocalScale().x, 0.5f) << "the chest stands until it opens";
  EXPECT_FALSE(Active("Dialog/Reveal"));
  EXPECT_FALSE(Active("Dialog/Imgs/Img_tapPowRate"));
  // Together with the 0.45 s already waited this ends 0.05 s after kPrizeShownAt, whatever that
  // constant is set to.
  Wait(kPrizeShownAt - 0.45 + 0.05);
  EXPECT_LT(T(chest)->LocalScale().x, 0.01f) << "the chest has burst open";
  EXPECT_TRUE(Active("Dialog/Reveal"));
  ASSERT_TRUE(Active("Dialog/Imgs/Img_tapPowRate")) << "the prize stands where the chest was";
  EXPECT_NEAR(T("Dialog/Imgs/Img_tapPowRate")->LocalScale().x, 0.8f, 0.01f);
  EXPECT_NEAR(T("Dialog/Imgs/Img_tapPowRate")->LocalPosition().y, 0, 0.5f);
  // Both dialogs must be gone before the second draw, which would otherwise be looked up among the
  // remains of the first.
  Get();

  // GET before the chest opens: the result comes at once, in a dialog of its own.
  stars = Buy(2);
  ASSERT_GE(stars, 1);
  Wait(0.45);
  Click("Dialog/BtnOK");
  // "Dialog" now names the result dialog, so the inactive reveal below means that the chest's show
  // didn't carry over into it.
  Frames(1);
  EXPECT_NE(TextOf("Dialog/Txt").find("進化しました！"), std::string::npos);
  EXPECT_FALSE(Active("Dialog/Reveal"));
}

TEST_F(Shop, ResultTextsOfDrinksAndOtherItemsInEnglish) {
  Com::_isE = true;
  // Starting from 2 drinks and 40 % keeps the total different from the amount drawn, so a result
  // text that mixed them up would fail.
  game->Run("set gem int 5\nset drink int 2\nset criticalDmgRate int 40\nset playDayCount int 30");
  Open();
  int stars = Buy(1);
  std::string a = std::to_string(Amount(1, stars));
  EXPECT_EQ(Get(), "<size=60>You get\nheal drinks \n<size=100><color=#FF0>x" + a +
                       "</color></size>\n </size>\n\n<size=45>Total 2 → <color=#FF0>" +
                       std::to_string(2 + Amount(1, stars)) + "</color></size>");
  EXPECT_EQ(Stored("drink"), std::to_string(2 + Amount(1, stars)));

  // A title over nine characters is set smaller; the opening title has its own size.
  stars = Buy(7);
  // "CriticalDMG" has eleven characters, so its opening title is set at 77 where a shorter one
  // gets 88, and its result text at 55 where the others use 60.
  EXPECT_EQ(TextOf("Dialog/Txt"), "<size=77>CriticalDMG</size>\n\n<size=44></size>\n\n\n\n\n\n\n\n\n\n\n\n\n\n");
  a = std::to_string(Amount(7, stars));
  EXPECT_EQ(Get(), "\n<size=55>CriticalDMG\n<size=130><color=#FF0>" + a +
                       "</color>%</size>\n has evolved!</size>\n\n<size=45>TOTAL 40 → <color=#FF0>" +
                       std::to_string(40 + Amount(7, stars)) + "</color>%</size>");
}

TEST_F(Shop, DrinkResultInJapanese) {
  game->Run("set gem int 1\nset drink int 0");
  Open();
  const int stars = Buy(1);
  const std::string a = std::to_string(Amount(1, stars));
  EXPECT_EQ(Get(), "<size=60>魔剤を\n<size=100><color=#FF0>+" + a +
                       "個</color></size>\n ゲットしました！</size>\n\n<size=45>合計 0 → <color=#FF0>" + a +
                       "</color>個</size>");
  // The drink button of the battle screen shows the new count too, not only the shop row.
  EXPECT_EQ(TextOf("Canvas/GameUI/BtnDrink/TxtCount"), "x" + a);
}

TEST_F(Shop, CoinDrawPaysStageCoinsTimesTheAmount) {
  game->Run("set gem int 1\nset coin int 5000");
  // Read before the draw, so that the expected gain doesn't depend on anything the purchase
  // changes.
  const int64_t stageCoin = com->GetNowStageCoin(false, -1);
  Open();
  const int stars = Buy(0);
  ASSERT_GT(stars, 0);
  // The amount counts enemies and not coins: with a stage coin of 10, a draw of 36 adds 360 and
  // 5000 becomes 5360.
  const int64_t add = stageCoin * Amount(0, stars);
  EXPECT_EQ(Stored("coin"), std::to_string(5000 + add));
  Wait(0.5);
  Click("Dialog/BtnOK");
  Frames(1);
  EXPECT_EQ(TextOf("Dialog/Txt"), "\n\n<size=50>敵<color=#FF0><size=77>" + std::to_string(Amount(0, stars)) +
                                      "</size></color>体分の<sprite=1>\n<color=#FF0><size=55>" + Com::AddComma(add) +
                                      "</color>枚</size>\nゲットしました！</size>\n\n<size=35><sprite=1>" +
                                      Com::AddComma(5000) + " → <color=#FF0>" + Com::AddComma(5000 + add) +
                                      "</color>枚</size>");
  // The cue counters keep adding up over the whole game, so their values are kept here and only
  // the difference is judged after the wait.
  const int syarara = Se("SE_gacha_syarara"), coinCue = Se("SE_coin_gacya");
  Wait(1.2);
  EXPECT_EQ(Se("SE_gacha_syarara"), syarara) << "no sparkle for coins";
  EXPECT_EQ(Se("SE_coin_gacya"), coinCue + 1);
}

TEST_F(Shop, CappedItemsAreCorrectedToTheCapThenCleared) {
  struct Case {
    int i;
    const char* key;
    int start;  // one below the cap
    const char* unit;
  } cases[] = {{12, "bossTimeAdd", 24, "秒"}, {13, "bossGensui", 49, "%"}};
  // One gem a draw and at most 30 draws for each of the two items need 60 gems, so 100 can't run
  // out.
  game->Run("set playDayCount int 30\nset gem int 100");
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Draw until the amount passes the cap (any draw above one star does).
    int stars = 0;
    // About 54 % of draws have one star, so thirty of them in a row are practically impossible;
    // the limit only keeps the loop from running on.
    for (int n = 0; n < 30 && stars < 2; ++n) {
      // Set back before each draw, because a one-star draw adds exactly 1, which reaches the cap
      // without a correction and would make the next press a refusal.
      game->Run("set " + std::string(c.key) + " int " + std::to_string(c.start));
      stars = Buy(c.i);
      // Called for one-star draws as well, since their dialogs must be closed before the next
      // press.
      std::string result = Get();
      if (stars < 2) continue;
      const std::string a = std::to_string(Amount(c.i, stars));
      const std::string title = c.i == 12 ? "ボス時間の追加" : "ボスHP減衰";
      // The text names the full amount drawn but the corrected total: a draw of 10 at 49 shows 10,
      // then 49 → 50 and the note about the correction.
      EXPECT_EQ(result, "\n<size=60>" + title + "が\n<size=130><color=#FF0>" + a + "</color>" + c.unit +
                            "</size>\n 進化しました！</size>\n\n<size=45>合計 " + std::to_string(c.start) +
                            " → <color=#FF0>" + std::to_string(c.start + 1) + "</color>" + c.unit +
                            "</size>\n<size=25>※最大値に到達したので、値が補正されました</size>");
    }
    ASSERT_GE(stars, 2);
    EXPECT_EQ(Stored(c.key), std::to_string(c.start + 1));
    EXPECT_TRUE(Active(Item(c.i) + "/Clear"));

    const std::string gems = Stored("gem"), bought = Stored("buyCount");
    // A cleared item is refused before anything is paid: no stars, no dialog, and the same gems
    // and purchase count as before.
    EXPECT_EQ(Buy(c.i), 0);
    EXPECT_TRUE(OnScreen("<color=#FFF><size=14>クリア済みです..</size></color>"));
    EXPECT_EQ(Roots("Dialog"), 0);
    EXPECT_EQ(Stored("gem"), gems);
    EXPECT_EQ(Stored("buyCount"), bought);
  }
}

TEST_F(Shop, ShortOfGemsOpensTheVideoOfferAndStoresNothing) {
  // One gem short of the price of 3, so the refusal comes from the price and not from an empty
  // purse.
  game->Run("set gem int 2\nset playDayCount int 30");
  Open();
  EXPECT_EQ(Buy(15), 0) << "transfer school costs three gems";
  EXPECT_TRUE(Find("Dialog2/Imgs/ImgPien")->ActiveSelf());
  EXPECT_TRUE(Active("Dialog2/BtnMovie"));
  Click("Dialog2/BtnCancel");
  Frames(1);
  // The refused press has written nothing: the item's key and the purchase counter don't exist
  // yet.
  EXPECT_EQ(Stored("tensei"), "absent");
  EXPECT_EQ(Stored("buyCount"), "absent");
  EXPECT_EQ(Stored("gem"), "2");

  game->Run("set gem int 3");
  const int stars = Buy(15);
  ASSERT_GT(stars, 0);
  EXPECT_EQ(TextOf("Dialog/Txt"), "<size=70>転校（転生）</size>\n\n<size=44></size>\n\n\n\n\n\n\n\n\n\n\n\n\n\n");
  EXPECT_EQ(Stored("gem"), "0");
  EXPECT_EQ(Stored("tensei"), std::to_string(Amount(15, stars)));
  Get();

  // With the gems now at 0 the one-gem items are refused too. The offer is cancelled each time so
  // that the next press reaches the shop.
  for (int i : {0, 1, 2, 14}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Buy(i), 0);
    EXPECT_TRUE(Find("Dialog2/Imgs/ImgPien")->ActiveSelf());
    Click("Dialog2/BtnCancel");
    Frames(1);
  }
  // Only the one paid draw is counted; the five refusals left the counter alone.
  EXPECT_EQ(Stored("buyCount"), "1");
}

TEST_F(Shop, VideoButtonGrantsGemsAndTheDrawResetsTheGiveUpCount) {
  game->Run("set gem int 0\nset boostItem1 int 0");
  Open();
  Click("_BtnMovieShop");
  WatchVideo();
  EXPECT_EQ(Stored("gem"), "1");
  Wait(0.8);
  Click("Dialog/BtnOK");
  // Set above zero by hand so that the reset by the draw can be seen. The gem from the video pays
  // for that draw.
  com->_retireCount = 4;
  ASSERT_GT(Buy(1), 0);
  EXPECT_EQ(com->_retireCount, 0);
  Get();
}

}  // namespace
}  // namespace qv::test
