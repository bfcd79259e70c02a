// Golden eggs and the video's gem reward: double gems for an egg, the reward dialog and its
// hooks, the treasure chest button and the shop's video caption.
#include "support/in_game.h"

namespace qv::test {
namespace {

using BoostItems = InGame;

// ConsumeBoostItem returns the gems it granted: 1 without an egg, 2 with one. It uses a single egg
// however many there are, so 3 eggs become 2.
TEST_F(BoostItems, AnEggDoublesTheGemsOfOneReward) {
  struct Case {
    int64_t eggs, granted, eggsAfter;
  } cases[] = {{0, 1, 0}, {1, 2, 0}, {3, 2, 2}};
  for (const Case& c : cases) {
    // Balance and eggs are set anew for each case, so the gems of the case before do not add up:
    // the result is 4 + 1 or 4 + 2.
    game->Run("set gem int 4\nset gem2 int 0\nset boostItem1 int " + std::to_string(c.eggs));
    EXPECT_EQ(com->ConsumeBoostItem(), c.granted);
    EXPECT_EQ(Stored("boostItem1"), std::to_string(c.eggsAfter));
    EXPECT_EQ(com->LoadGem(), 4 + c.granted);
    // The chest button is to be seen only while eggs are left, and using an egg has to bring it up
    // to date.
    EXPECT_EQ(Active("Canvas/GameUI/BtnTakara"), c.eggsAfter > 0);
  }
}

TEST_F(BoostItems, RewardDialogShowsTheGainAndTheEggLine) {
  struct Case {
    bool isE;
    int64_t eggs;
    const char* text;
  } cases[] = {
      {false, 3,
       "\n<line-height=130%><size=60><size=10></size><size=120>x<color=#FF0>2</color></size><line-height=140%>\n"
       "<line-height=130%>ゲットしました！</size> <line-height=240%>\n</size><size=50><size=40><sprite=0></size>5 → "
       "<color=#FF0>7</color></size><line-height=140%>\n<size=30><sprite=3>消費で2倍ゲットしました！</size>"},
      {false, 0,
       "\n<line-height=130%><size=60><size=10></size><size=120>x<color=#FF0>1</color></size><line-height=140%>\n"
       "<line-height=130%>ゲットしました！</size> <line-height=240%>\n</size><size=50><size=40><sprite=0></size>5 → "
       "<color=#FF0>6</color></size><line-height=140%>\n"},
      {true, 1,
       "\n<line-height=130%><size=60><size=10></size><size=120>x<color=#FF0>2</color></size><line-height=140%>\n"
       "<line-height=130%>Get!</size> <line-height=240%>\n</size><size=50><size=40><sprite=0></size>5 → "
       "<color=#FF0>7</color></size><line-height=140%>\n<size=30><sprite=3>You got double the consumption of "
       "<sprite=3></size>"},
  };
  // With 3 eggs the dialog shows x2, 5 to 7 and the line about the egg; with none it shows x1, 5
  // to 6, and that line is missing. The gem is granted as the dialog opens, so the text holds the
  // balance before and after.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eggs);
    Com::_isE = c.isE;
    game->Run("set gem int 5\nset gem2 int 0\nset boostItem1 int " + std::to_string(c.eggs));
    GameObject* d = com->ShowDialogGemAdd();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(TextOf("Dialog/Txt"), c.text);
    // The text is complete from the start but has scale 0; it grows to full size within the 0.7 s
    // waited below.
    EXPECT_EQ(T("Dialog/Txt")->LocalScale().x, 0);
    Wait(0.7);
    EXPECT_FLOAT_EQ(T("Dialog/Txt")->LocalScale().x, 1);
    EXPECT_TRUE(Find("Dialog/Imgs/Img_gem")->ActiveSelf());
    // The dialog is closed and a frame passes before the next case, which looks up its own dialog
    // under the same name.
    Click("Dialog/BtnOK");
    Frames(1);
  }
}

// The start hook runs while the dialog opens; the end hook and the callback passed in wait for the
// OK button. Both hooks are emptied once they have run, so a later dialog does not call them
// again.
TEST_F(BoostItems, RewardDialogRunsItsHooksOnceAndRestoresTheGame) {
  int start = 0, end = 0, after = 0;
  com->_callBack_rewardGet_start = [&] { ++start; };
  com->_callBack_rewardGet_end = [&] { ++end; };
  // As the treasure chest's reward does: the game is paused and hidden behind the dialog.
  com->_isPauseGame = true;
  Find("Canvas/GameUI")->SetActive(false);
  com->Set3DCamera(false);
  // Se gives a running count, so the count from before is kept and the sound is checked as one
  // more than that.
  const int gem = Se("SE_btn_gem");
  const AudioClip* battleMusic = com->_prebBgm;
  com->ShowDialogGemAdd([&] { ++after; });
  EXPECT_EQ(start, 1);
  EXPECT_FALSE(com->_callBack_rewardGet_start);
  EXPECT_EQ(Se("SE_btn_gem"), gem + 1);
  // The gacha music plays from the shop only; over the battle its music goes on.
  EXPECT_EQ(com->_prebBgm, battleMusic);
  EXPECT_FALSE(Active("Canvas/TabBar"));
  // Still 0 with the dialog open: the end hook belongs to the closing.
  EXPECT_EQ(end, 0);
  Wait(0.8);
  Click("Dialog/BtnOK");
  EXPECT_EQ(end, 1);
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(com->_callBack_rewardGet_end);
  // OK alone has to undo everything set up above: the pause, the hidden interface and the camera
  // that was switched off. It also brings back the tab bar that the dialog hid.
  EXPECT_FALSE(com->_isPauseGame);
  EXPECT_TRUE(Active("Canvas/TabBar"));
  EXPECT_TRUE(Active("Canvas/GameUI"));
  EXPECT_TRUE(Active("Canvas/Header"));
  EXPECT_TRUE(com->_camera3D->Enabled());
  // Back in the battle, the music that fits it.
  EXPECT_EQ(com->_prebBgm, com->_isBoss ? com->_BGM_bossArray[0] : com->_BGM_gameArray[0]);

  // Away from the battle the view stays as the screen in front has it.
  com->_state = "shop";
  com->Set3DCamera(false);
  // Opened without a callback and with both hooks empty, which the dialog has to accept.
  com->ShowDialogGemAdd();
  Wait(0.8);
  Click("Dialog/BtnOK");
  EXPECT_FALSE(com->_camera3D->Enabled());
  EXPECT_EQ(end, 1) << "the hook ran once and was cleared";
}

// The way through is chest button, offer in Dialog2, video, reward in Dialog, and OK back to the
// battle. The egg is used after the video, not when the offer is opened or accepted.
TEST_F(BoostItems, TreasureChestOffersAVideoForDoubleGems) {
  game->Run("set boostItem1 int 1\nset gem int 0");
  com->UpdateTakaraBtn();
  EXPECT_TRUE(Active("Canvas/GameUI/BtnTakara"));
  EXPECT_EQ(TextOf("Canvas/GameUI/BtnTakara/TxtCount"), "x1");
  const int open = Se("SE_takaraOpen");
  Click("_BtnTakara_m");
  EXPECT_EQ(Se("SE_takaraOpen"), open + 1);
  EXPECT_TRUE(Find("Dialog2/Imgs/ImgTakara")->ActiveSelf());
  EXPECT_TRUE(Active("Dialog2/BtnMovie"));
  EXPECT_EQ(
      TextOf("Dialog2/Txt"),
      "\n<size=65>宝箱の中身</size>\n\n<size=70><sprite=3><color=#FF0>x1</color></size>\n\n<size=50>１つ消費して\n"
      "<sprite=0>を<color=#FF0>2倍</color>ゲットする？</size>");
  Click("Dialog2/BtnMovie");
  WatchVideo();
  EXPECT_TRUE(com->_isPauseGame);
  EXPECT_FALSE(Active("Canvas/GameUI"));
  // One egg doubles the single gem of the video, so the balance goes from 0 to 2 and the eggs from
  // 1 to 0.
  EXPECT_EQ(Stored("gem"), "2");
  EXPECT_EQ(Stored("boostItem1"), "0");
  EXPECT_FALSE(Active("Canvas/GameUI/BtnTakara")) << "the last egg is gone";
  Wait(0.8);
  Click("Dialog/BtnOK");
  EXPECT_TRUE(Active("Canvas/GameUI"));
  // The interface returns as a whole, but the chest button in it has to stay hidden because no egg
  // is left.
  EXPECT_FALSE(Active("Canvas/GameUI/BtnTakara"));

  Com::_isE = true;
  game->Run("set boostItem1 int 4");
  // The handler is called directly, since the button was last seen hidden.
  com->OnBtnTakara();
  EXPECT_EQ(TextOf("Dialog2/Txt"),
            "\n<size=65>Contents of the Treasure Chest</size>\n\n<size=70><sprite=3><color=#FF0>x4</color></size>\n\n"
            "Consume 1 and get <sprite=0><color=#FF0>x2</color>?");
  Click("Dialog2/BtnCancel");
  EXPECT_EQ(Stored("boostItem1"), "4") << "nothing used without the video";
}

TEST_F(BoostItems, VideoCaptionTellsOfTheEggs) {
  Text* caption = GameObject::Create(*scene, "Caption", T("Canvas"))->AddComponent<Text>();
  // UpdateMovieBtn writes to the text bound here, so the binding has to come before the first
  // call.
  com->_BtnMovie_txt = caption;
  // With eggs the caption has more lines and sits higher and a little to the left: y goes from
  // -13.3 to -2.2 and x from 41 to 38.9. The bytes E3 80 80 in the expected texts are the
  // full-width space U+3000.
  struct Case {
    bool isE;
    int64_t eggs;
    const char* text;
    Vec3 pos;
  } cases[] = {
      {true, 0, "<size=18>Get <size=20><sprite=0></size> from a movie!</size>", {41, -13.3f, 0}},
      {false, 0, "動画で<sprite=0>Get!</size>", {41, -13.3f, 0}},
      {true,
       2,
       "<size=18>Get <size=20><sprite=0></size> from a movie!<size=15>\nIf you consume <sprite=3>,\nYou'll get "
       "x2!</font>\xE3\x80\x80Now<sprite=3>x2</size>",
       {38.9f, -2.2f, 0}},
      {false,
       7,
       "動画で<sprite=0>Get!\n<size=15><sprite=3>で2倍!\xE3\x80\x80現在<sprite=3>x7</size>",
       {38.9f, -2.2f, 0}},
  };
  for (const Case& c : cases) {
    Com::_isE = c.isE;
    game->Run("set boostItem1 int " + std::to_string(c.eggs));
    com->UpdateMovieBtn();
    EXPECT_EQ(caption->text, c.text);
    EXPECT_NEAR(caption->transform().LocalPosition().x, c.pos.x, 1e-4f);
    EXPECT_NEAR(caption->transform().LocalPosition().y, c.pos.y, 1e-4f);
  }
  // Using an egg refreshes it.
  game->Run("set boostItem1 int 1");
  com->ConsumeBoostItem();
  // The language is still Japanese from the last case. That case left the caption with 7 eggs, so
  // the plain text can only come from the refresh after the one egg was used.
  EXPECT_EQ(caption->text, "動画で<sprite=0>Get!</size>");
}

}  // namespace
}  // namespace qv::test
