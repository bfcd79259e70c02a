// The endless dungeon in the running game: the lock and the open notice around stage 110, the
// unlock for a gem, the panel's rows and prices, and the jumps into the target boss fight.
#include "battle/chara.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

// The jumps are played by clicks on a freshly booted game: BootAt sets the stage and balances by
// script, a test clicks the dungeon button and then a row or a dialog, and the store, texts and
// state are read back. An accepted jump charges its coins or gems at once and puts the target in
// _mugenStageNo, while stageNo keeps the stage the player came from. ExpectBossFightAt closes most
// paths by checking that the fight at the target has begun.
class Mugen : public InGame {
 protected:
  // Restarts the game on stage `stage` (so that the battle and the lock start from it).
  void BootAt(int64_t stage, const std::string& lang = "ja", const std::string& more = {}) {
    // The old game is released before the next one is booted, so objects looked up before this
    // call must not be used after it.
    game.reset();
    // The keys are written before the restart so that the new scene starts from them. Text in
    // `more` is inserted as further script lines, and the wait lets the scene settle before the
    // test acts.
    Boot(lang, "set stageNo int " + std::to_string(stage) + "\nset lang string " + (lang == "en" ? "en" : "jp") + "\n" +
                   more + "\nrestart\nwait 6");
  }
  std::string Row(int id) const { return "Canvas/MugenPanel/Scroll/Content/Item" + std::to_string(id); }
  // Returns the sprite of a row's button, by which tests tell an affordable row from a grey one. A
  // missing button or image gives a readable marker, so a failed lookup shows up as a mismatch
  // instead of a null access.
  std::string Face(int id) const {
    GameObject* b = Find(Row(id) + "/BtnGet");
    Image* img = b ? b->GetComponent<Image>() : nullptr;
    return img ? img->sprite : "<no face>";
  }
  // Counts the rows that will remain. A row being destroyed can still be among the children for
  // the rest of the frame, so it is left out.
  int LiveRows() const {
    int n = 0;
    for (auto& ch : Find("Canvas/MugenPanel/Scroll/Content")->Children())
      n += ch->Name().find("Item") != std::string::npos && !ch->IsDestroying();
    return n;
  }
  // The jump's boss fight has started once its entrance has run.
  void ExpectBossFightAt(int64_t target) {
    EXPECT_EQ(com->_state, "game");
    EXPECT_EQ(com->_mugenStageNo, target);
    EXPECT_TRUE(com->_isMugen);
    EXPECT_TRUE(com->_isBoss);
    EXPECT_FALSE(Active("Canvas/MugenPanel"));
    EXPECT_TRUE(Active("Canvas/GameUI"));
    // The state above is set as soon as the jump is accepted, but the countdown and the enemy are
    // checked only after the entrance. The enemy's level equals the target stage.
    Wait(4);
    EXPECT_TRUE(Active("Canvas/GameUI/LimitTimeTxt")) << "the boss countdown runs";
    EXPECT_EQ(com->_nowEnemy->_lv, target);
  }
};

TEST_F(Mugen, LockedUpToStage110AndRefused) {
  // Stage 110 is a boss fight, which hides the button; the lock is set all the same.
  BootAt(110);
  // ActiveSelf reads the lock's own flag, which holds even while its parent button is hidden. At
  // stage 109 the button is visible, so Active can be used there.
  EXPECT_TRUE(Find("Canvas/GameUI/BtnMugen/MugenLock")->ActiveSelf());
  EXPECT_TRUE(Find("Canvas/GameUI/BtnMugen/MugenLockGray")->ActiveSelf());
  EXPECT_FALSE(com->_isHideMugenLock);
  BootAt(109);
  EXPECT_TRUE(Active("Canvas/GameUI/BtnMugen/MugenLock"));
  const int cancel = Se("SE_btn_cancel");
  Click("_BtnMugenDungeon");
  EXPECT_EQ(Se("SE_btn_cancel"), cancel + 1);
  EXPECT_EQ(com->_state, "game");
  EXPECT_FALSE(Active("Canvas/MugenPanel"));
  Frames(1);
  EXPECT_TRUE(Find("Dialog2/Imgs/Img_lock")->ActiveSelf());
  EXPECT_EQ(
      TextOf("Dialog2/Txt"),
      "<size=50>飛び級はステージ<color=#FF0>110</color>を\nクリア後から挑戦できます！\n\n今すぐアンロックしたい時は"
      "<sprite=0>x1</size>");
  EXPECT_EQ(TextOf("Dialog2/Txt2"), "");
  Click("Dialog2/BtnCancel");
  Frames(1);
  // Cancelling must not write the unlock key at all: "absent" stands for a key that is not in the
  // store, as opposed to a stored 0.
  EXPECT_EQ(Stored("isUnlockMugen"), "absent");

  Com::_isE = true;
  com->OnBtnMugenDungeon();
  EXPECT_EQ(TextOf("Dialog2/Txt"),
            "<size=50>You can challenge the skipping class after clearing \nstage <color=#FF0>110</color>!\n\nIf you "
            "want to unlock now<sprite=0>x1</size>");
}

TEST_F(Mugen, OpenPastStage110) {
  // Stage 111 is the first one past the limit, so it shows the lock open with no unlock key set by
  // the script.
  BootAt(111);
  EXPECT_FALSE(Active("Canvas/GameUI/BtnMugen/MugenLock"));
  EXPECT_TRUE(com->_isHideMugenLock);
  Click("_BtnMugenDungeon");
  EXPECT_EQ(com->_state, "mugen");
  EXPECT_EQ(com->_state2, "mugen");
  EXPECT_TRUE(Active("Canvas/MugenPanel"));
  EXPECT_EQ(com->_prebBgm, com->_BGM_mugen);
  EXPECT_FALSE(Active("Canvas/GameUI"));
  EXPECT_TRUE(Active("Canvas/MugenPanel/Title_jp"));
  EXPECT_EQ(TextOf("Canvas/MugenPanel/TxtMugenInfo"), "※飛び級したステージのボスステージでバトルになります。");
  EXPECT_EQ(TextOf(Row(1) + "/BtnGet/Txt"), "挑戦");
}

TEST_F(Mugen, OpenNoticeOnceAfterStage110IsCleared) {
  BootAt(109);
  EXPECT_FALSE(com->Check_Dialog_MugenOpen(109));
  EXPECT_TRUE(com->Check_Dialog_MugenOpen(110));
  // The flag is stored by the check itself, about a second before the notice appears. That is why
  // the second call returns false while no dialog is open yet.
  EXPECT_EQ(Stored("Dialog_MugenOpen"), "1");
  EXPECT_FALSE(com->Check_Dialog_MugenOpen(110)) << "shown once";
  // The stage moves on as it would after the win, so the lock can open when the notice is
  // confirmed.
  game->Run("set stageNo int 111");
  EXPECT_EQ(Roots("DialogForceFront"), 0);
  const int fanfare = Se("SE_dialogInfo_donpahu");
  Wait(1.1);
  ASSERT_EQ(Roots("DialogForceFront"), 1);
  EXPECT_EQ(Se("SE_dialogInfo_donpahu"), fanfare + 1);
  EXPECT_EQ(
      TextOf("DialogForceFront/Txt"),
      "\n<size=50><color=#FF0>飛び級</color>がオープンしました！\n\n左上の飛び級ボタンから１度に多くのステージをクリア"
      "して、ランクインをめざしましょう！</size>");
  EXPECT_TRUE(Active("Canvas/GameUI/BtnMugen/MugenLock")) << "the lock goes with the notice's OK";
  Wait(1.2);
  Click("DialogForceFront/BtnOK");
  EXPECT_FALSE(Active("Canvas/GameUI/BtnMugen/MugenLock"));
  Click("_BtnMugenDungeon");
  EXPECT_EQ(com->_state, "mugen");
}

TEST_F(Mugen, GemUnlockBeforeStage110SuppressesTheNotice) {
  BootAt(51, "en", "set gem int 2");
  Click("_BtnMugenDungeon");
  Click("Dialog2/BtnOK");
  EXPECT_EQ(Stored("isUnlockMugen"), "1");
  EXPECT_EQ(Stored("gem"), "1");
  EXPECT_FALSE(Active("Canvas/GameUI/BtnMugen/MugenLock"));
  EXPECT_EQ(TextOf("DialogForceFront/Txt"), "<size=70><color=#FF0>Unlocked skipping class!</color></size>\n\n\n");
  Wait(0.8);
  Click("DialogForceFront/BtnOK");
  // Unlocking also marks the open notice as shown, so reaching stage 110 later does not announce a
  // feature the player already has.
  EXPECT_EQ(Stored("Dialog_MugenOpen"), "1");
  EXPECT_EQ(com->_state, "mugen");
  EXPECT_TRUE(Active("Canvas/MugenPanel/Title_en"));
  EXPECT_FALSE(com->Check_Dialog_MugenOpen(110));

  // Once open it stays open: the button goes straight to the panel.
  Click("Canvas/MugenPanel/BtnClose");
  EXPECT_EQ(com->_state, "game");
  EXPECT_FALSE(Active("Canvas/MugenPanel"));
  Click("_BtnMugenDungeon");
  EXPECT_EQ(com->_state, "mugen");
}

TEST_F(Mugen, UnlockWithoutGemsGoesThroughTheVideo) {
  BootAt(21, "ja", "set gem int 0");
  Click("_BtnMugenDungeon");
  Click("Dialog2/BtnOK");
  Frames(1);
  // Without a gem the OK click unlocks nothing and leads to a second dialog that offers the video.
  EXPECT_EQ(Stored("isUnlockMugen"), "absent");
  ASSERT_TRUE(Find("Dialog2/Imgs/ImgPien")->ActiveSelf());
  Click("Dialog2/BtnMovie");
  WatchVideo();
  EXPECT_TRUE(com->_isPauseGame);
  EXPECT_EQ(Stored("gem"), "1");
  Wait(0.8);
  // The gem from the video stays in the balance until the reward dialog is closed. Only then is
  // the pending unlock carried out, taking the balance from 1 back to 0.
  Click("Dialog/BtnOK");
  EXPECT_EQ(Stored("isUnlockMugen"), "1");
  EXPECT_EQ(Stored("gem"), "0");
  EXPECT_EQ(TextOf("DialogForceFront/Txt"), "<size=52><color=#FF0>飛び級をアンロックしました！</color></size>\n\n\n");
}

TEST_F(Mugen, RowsAndPricesAtStage1234) {
  BootAt(1234, "en", "set coin int 1000000000");
  // Read before the panel opens, for comparison with the base price that the panel keeps for all
  // its coin rows.
  const int64_t stageCoin = com->GetNowStageCoin(false, -1);
  Click("_BtnMugenDungeon");
  EXPECT_EQ(com->_priceBaseNowStageCoin, stageCoin);
  EXPECT_EQ(com->GetMugenPrice(2), 60 * stageCoin);
  struct Case {
    int id;
    const char* label;
    int64_t times;  // price in stage coins
  } cases[] = {{2, "+300 stages", 60},
               {3, "+200 stages", 40},
               {4, "+100 stages", 20},
               {5, "+50 stages", 10},
               {6, "+20 stages", 4}};
  // Each coin row costs one stage coin for every five stages: 300 / 5 = 60, 200 / 5 = 40, down to
  // 20 / 5 = 4.
  for (const Case& c : cases)
    EXPECT_EQ(TextOf(Row(c.id) + "/Txt1"), std::string(c.label) + " \n<sprite=1>" + Com::AddComma(c.times * stageCoin));
  EXPECT_EQ(TextOf(Row(1) + "/Txt1"),
            "<size=30>Challenge as much as you like</size> \n<size=28><sprite=0></size>1 ~ ∞");
  EXPECT_EQ(TextOf(Row(6) + "/BtnGet/Txt"), "TRY");
  // Rows are spaced 130 units apart starting at 547, so the third one lies at 547 - 260 = 287.
  EXPECT_FLOAT_EQ(T(Row(3))->AnchoredPosition().y, 547 - 130 * 2);
  EXPECT_FLOAT_EQ(T(Row(3))->AnchoredPosition().x, 8.5f);
  EXPECT_TRUE(Find(Row(2) + "/Icon")->GetComponent<Image>()->color.r < 1) << "rows carry their colours";

  // +300 sends the player to the boss of stage 1,540 for 60 stage coins.
  Click("_ContentMugen/Item2/BtnGet");
  EXPECT_EQ(Stored("coin"), std::to_string(1000000000 - 60 * stageCoin));
  EXPECT_EQ(Stored("StartMugen"), "1");
  EXPECT_EQ(TextOf("Canvas/GameUI/StageName"), "Stage 1,540");
  ExpectBossFightAt(1540);
}

TEST_F(Mugen, CoinJumpsLandOnTheNextBossStage) {
  struct Case {
    int64_t stage;
    int id;
    int64_t target;
  } cases[] = {{1231, 6, 1260}, {1229, 6, 1250}, {1221, 4, 1330}, {115, 5, 170}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    // Each case boots again because the jump before it left a boss fight running. The row's
    // distance is added and the result raised to a multiple of ten: 1231 + 20 = 1251 gives 1260,
    // 1229 + 20 = 1249 gives 1250, and 115 + 50 = 165 gives 170.
    BootAt(c.stage, "ja", "set coin int 1000000000");
    Click("_BtnMugenDungeon");
    Click("_ContentMugen/Item" + std::to_string(c.id) + "/BtnGet");
    ExpectBossFightAt(c.target);
    EXPECT_EQ(Stored("stageNo"), std::to_string(c.stage)) << "the stage moves only when the boss falls";
  }
}

TEST_F(Mugen, ABalanceExactlyAtThePriceIsEnough) {
  BootAt(301);
  const int64_t price = 4 * com->GetNowStageCoin(false, -1);
  // One coin short of the price of row 6, set before the panel opens so that the rows are drawn
  // from it. The refusal names the shortfall of 1 and charges nothing.
  game->Run("set coin int " + std::to_string(price - 1));
  Click("_BtnMugenDungeon");
  EXPECT_EQ(Face(6), com->_BtnOk_gray_img);
  Click("_ContentMugen/Item6/BtnGet");
  EXPECT_TRUE(OnScreen("<color=#EEE><size=14><sprite=1>が<color=#FF0>1</color>枚\nたりません..</size></color>"));
  EXPECT_EQ(com->_state, "mugen");
  EXPECT_EQ(Stored("coin"), std::to_string(price - 1));

  // A coin gained while the panel is open redraws the rows (AddCoin's price refresh).
  com->AddCoin(1, true);
  EXPECT_EQ(Face(6), com->_BtnOk_img);
  EXPECT_EQ(Face(2), com->_BtnOk_gray_img);
  EXPECT_EQ(TextOf("Canvas/MugenPanel/TxtCoin"), "<sprite=1>" + Com::AddComma(price));
  // The balance now equals the price, so the jump leaves exactly 0 coins. 301 + 20 = 321 leads to
  // stage 330.
  Click("_ContentMugen/Item6/BtnGet");
  EXPECT_EQ(Stored("coin"), "0");
  ExpectBossFightAt(330);
}

TEST_F(Mugen, GemJumpChargesOneGemPerThreeThousandStages) {
  struct Case {
    const char* entry;
    const char* offered;  // the entry the dialog starts with: the last accepted one
    int64_t gemsLeft;
    int64_t target;
  } cases[] = {{"3001", "1000", 0, 3020}, {"3000", "3001", 1, 3020}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // From stage 11, 3001 leads to 3012 and 3000 to 3011, both raised to 3020. They differ in
    // cost: 3000 still takes one gem, while 3001 begins a second block and takes both.
    BootAt(11, "ja", "set gem int 2\nset isUnlockMugen int 1");
    Click("_BtnMugenDungeon");
    EXPECT_EQ(Face(1), com->_BtnOk_img);
    Click("_ContentMugen/Item1/BtnGet");
    GameObject* field = Find("DialogPanelInput/inputField");
    ASSERT_NE(field, nullptr);
    // The first case finds the default of 1000. The second finds 3001, because the accepted entry
    // outlives the reboot, so the order of the cases matters.
    EXPECT_EQ(field->GetComponent<InputField>()->GetText(), c.offered);
    field->GetComponent<InputField>()->SetText(c.entry);
    Click("DialogPanelInput/BtnOK");
    EXPECT_EQ(Stored("mugenInputStage"), c.entry);
    EXPECT_EQ(Stored("gem"), std::to_string(c.gemsLeft));
    ExpectBossFightAt(c.target);
  }
}

TEST_F(Mugen, GemJumpRefusesBadEntriesAndOffersVideoWithoutGems) {
  BootAt(11, "ja", "set gem int 1\nset mugenInputStage int 2500\nset isUnlockMugen int 1");
  Click("_BtnMugenDungeon");
  Click("_ContentMugen/Item1/BtnGet");
  InputField* input = Find("DialogPanelInput/inputField")->GetComponent<InputField>();
  EXPECT_EQ(input->GetText(), "2500") << "the last accepted entry";
  // Zero, a negative, a fraction, letters and a number too large are each refused without touching
  // the gem or the remembered entry. The input dialog stays open behind the message, so the same
  // field is used for the whole loop.
  for (const char* bad : {"0", "-5", "12.5", "abc", "99999999999"}) {
    SCOPED_TRACE(bad);
    input->SetText(bad);
    Click("DialogPanelInput/BtnOK");
    Frames(1);
    EXPECT_EQ(Roots("DialogForceFront"), 1);
    EXPECT_EQ(Stored("gem"), "1");
    EXPECT_EQ(Stored("mugenInputStage"), "2500");
    Wait(0.8);
    Click("DialogForceFront/BtnOK");
    Frames(1);
  }
  Click("DialogPanelInput/BtnCancel");
  Frames(1);
  EXPECT_EQ(com->_state, "mugen");

  game->Run("set gem int 0");
  // The script changes the gem count without a refresh, so the rows are redrawn by hand before the
  // button face is checked.
  com->UpdateMugenItems();
  EXPECT_EQ(Face(1), com->_BtnOk_gray_img);
  Click("_ContentMugen/Item1/BtnGet");
  Frames(1);
  // The gem check comes before the input: with none left the entry dialog does not open, and the
  // video offer takes its place.
  EXPECT_EQ(Roots("DialogPanelInput"), 0);
  EXPECT_TRUE(Find("Dialog2/Imgs/ImgPien")->ActiveSelf());
}

TEST_F(Mugen, ReopeningRebuildsTheSixRows) {
  BootAt(201);
  for (int n = 0; n < 3; ++n) {
    Click("_BtnMugenDungeon");
    EXPECT_EQ(LiveRows(), 6);
    // Right after the click, rows from the previous opening may still await destruction, so only
    // live ones are counted. A frame later the complete child list must also be six, which shows
    // that reopening does not pile up old rows.
    Frames(1);
    EXPECT_EQ(LiveRows(), 6);
    EXPECT_EQ(Find("Canvas/MugenPanel/Scroll/Content")->Children().size(), 6u);
    Click("Canvas/MugenPanel/BtnClose");
    EXPECT_EQ(com->_state, "game");
    EXPECT_TRUE(Active("Canvas/GameUI"));
  }
}

}  // namespace
}  // namespace qv::test
