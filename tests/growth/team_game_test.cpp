// The team in the running game: panel rows, header and level buttons in both languages, buying
// (exact sums, the 10,001-level cap, coins short, acquiring), the members in the battle scene,
// their attack cycle at the skill's speed, and the team falling during the continue offer.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/chara.h"
#include "battle/com.h"
#include "growth/team_clips.h"
#include "growth/team_math.h"
#include "platform/anim/animation.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

// Active labels of the main scene whose text is exactly s.
int CountTexts(Com* c, const std::string& s) {
  int n = 0;
  for (auto& root : c->gameObject()->GetScene()->Roots()) {
    std::vector<Text*> texts;
    root->GetComponentsInChildren<Text>(texts, false);
    for (Text* t : texts) n += t->text == s;
  }
  return n;
}

GameObject* Root(Com* c, const std::string& name) {
  for (auto& root : c->gameObject()->GetScene()->Roots())
    if (root->Name() == name && !root->IsDestroying()) return root.get();
  return nullptr;
}

// A fresh game per case: `setup` stored after the first start, read by a restart.
struct Booted : PlayerGame {
  explicit Booted(const char* lang, const char* setup = "") {
    Boot(lang, std::string("wait 2\n") + setup + "\nrestart", 11);
  }
  std::string Key(const char* k) { return game->Keys({k})[k]; }
};

TEST(TeamPanel, RowsAndHeaderInBothLanguages) {
  struct Case {
    const char* lang;
    const char* row0;  // member 0 at level 1
    const char* row5;  // member 5 not acquired
    const char* header;
  } cases[] = {
      {"en", "Aoi　Lv<color=#FF0>1</color>\n<sprite=1>16\n<color=#FF0>1</color> DPS",
       "？？？（NotYet）\n<sprite=1>79,156", "Total <color=#FF0>1 <color=#FFF> + </color> 20</color>％</color> DPS"},
      {"ja", "アオイ　Lv<color=#FF0>1</color>\n<sprite=1>16\n<color=#FF0>1</color> DPS",
       "？？？（未取得）\n<sprite=1>7万9156", "合計 <color=#FF0>1 <color=#FFF> + </color> 20</color>％</color> DPS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    Booted b(c.lang, "set teamPowRate int 20");
    Com* com = b.com;
    ASSERT_NE(com, nullptr);
    com->ShowTeam();
    EXPECT_EQ(com->_state, "game");
    EXPECT_EQ(com->_state2, "team");
    EXPECT_TRUE(com->_teamPanel->ActiveSelf());
    EXPECT_FALSE(com->_UI->ActiveSelf());  // the battle view is hidden behind the panel
    EXPECT_EQ(com->_teamPanelNameTxts[0]->text, c.row0);
    EXPECT_EQ(com->_teamPanelNameTxts[5]->text, c.row5);
    EXPECT_FALSE(com->_teamPanelTs[0]->Find("Hatena")->gameObject()->ActiveSelf());
    EXPECT_TRUE(com->_teamPanelTs[5]->Find("Hatena")->gameObject()->ActiveSelf());
    // The bonus shows in the header only; rows stay unbuffed while a hit carries the bonus.
    EXPECT_EQ(com->_teamPanel_HeaderTxt->text, c.header);
    EXPECT_EQ(com->GetCharaPow(0, true, -1), rules::AddPer(1, 20));
    EXPECT_EQ(com->GetTotalTeamDPS(true), rules::CastLong(1.2f * 1));
    EXPECT_EQ(com->_teamTxtCoin->text, "<sprite=1>" + Com::AddComma(com->LoadCoin()));
  }
}

TEST(TeamPanel, LevelButtonCaptionFaceAndPlace) {
  struct Case {
    const char* lang;
    bool isEnough, isGet;
    const char* caption;
    Color face;
    bool allShown;
  } cases[] = {
      {"en", true, true, "LvUP", TeamState::_btnBase_green, true},
      {"en", true, false, "GET", TeamState::_btnBase_orange, false},
      {"en", false, true, "<size=29.3>Not\nEnough</size>", TeamState::_btnBase_gray, false},
      {"ja", false, false, "不足", TeamState::_btnBase_gray, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.caption);
    Booted b(c.lang);
    Com* com = b.com;
    for (bool isTeam : {true, false}) {
      const size_t row = 2;
      Button* lv = (isTeam ? com->_teamPanelBtns[row] : com->_skillPanelBtns[row]).get();
      Button* all = (isTeam ? com->_teamPageAllBtns[row] : com->_skillPageAllBtns[row]).get();
      Text* txt = (isTeam ? com->_teamPanelBtnTxts[row] : com->_skillPanelBtnTxts[row]).get();
      ASSERT_TRUE(lv && all && txt);
      com->UpdateLvBtn(lv, txt, c.isEnough, c.isGet, all, isTeam, static_cast<int>(row));
      EXPECT_EQ(txt->text, c.caption);
      EXPECT_FLOAT_EQ(txt->lineSpacing, -65.2f);
      Color f = lv->gameObject()->GetComponent<Image>()->color;
      EXPECT_TRUE(f.r == c.face.r && f.g == c.face.g && f.b == c.face.b);
      EXPECT_EQ(all->gameObject()->ActiveSelf(), c.allShown);
      Vec3 p = lv->transform().LocalPosition(), a = all->transform().LocalPosition();
      if (c.allShown) {
        Vec3 want = isTeam ? com->_teamBtnLvPosArray[row] : com->_skillBtnLvPosArray[row];
        EXPECT_NEAR(p.y, want.y, 1e-3);
        EXPECT_GT(p.y, a.y);  // the level button above the buy-max button
      } else {
        EXPECT_NEAR(p.x, a.x, 1e-3);
        EXPECT_NEAR(p.y, isTeam ? -23.4f : -14.0f, 1e-3);
      }
    }
  }
}

TEST(TeamPanel, BuyMaxSpendsExactlyTheSummedPrice) {
  for (int64_t k : {1, 2, 7}) {
    SCOPED_TRACE(k);
    Booted b("en");
    Com* com = b.com;
    int64_t sum = 0;
    for (int64_t n = 0; n < k; ++n) sum += rules::GetTeamPrice(0, 1 + n);
    const int64_t spare = rules::GetTeamPrice(0, 1 + k) - 1;  // one coin short of a further level
    b.game->Run("set coin int " + std::to_string(sum + spare));
    com->ShowTeam();
    b.game->Run("click _teamPageAllBtns[0]");
    EXPECT_EQ(b.Key("coin"), std::to_string(spare));
    EXPECT_EQ(b.Key("charaLv0"), std::to_string(1 + k));
    EXPECT_EQ(com->_seCounts["SE_btnAll"], 1);
    EXPECT_EQ(CountTexts(com, "<size=20>LvUP!</size>\n<color=#FFF>1→</color>" + std::to_string(1 + k)), 1);
  }
}

TEST(TeamPanel, UnlimitedCoinsBuyTenThousandAndOneLevels) {
  Booted b("en");
  Com* com = b.com;
  const int64_t coins = 9'000'000'000'000'000'000;
  b.game->Run("set coin int " + std::to_string(coins));
  com->ShowTeam();
  b.game->Run("click _teamPageAllBtns[0]");
  const LevelPurchase want = GetTeamPurchase(0, 1, coins, true);
  ASSERT_EQ(want.levels, 10001);
  EXPECT_EQ(b.Key("charaLv0"), "10002");
  EXPECT_EQ(b.Key("coin"), std::to_string(coins - want.cost));
}

TEST(TeamPanel, CoinsShortChangesNothingAndFlashesTheRow) {
  Booted b("ja");
  Com* com = b.com;
  com->ShowTeam();
  b.game->Run("set coin int 30\nclick _teamPanelBtns[1]");
  EXPECT_EQ(b.Key("coin"), "30");
  EXPECT_EQ(b.Key("charaLv1"), "absent");
  EXPECT_EQ(CountTexts(com, "<color=#EEE><size=14><sprite=1>が<color=#FF0>10</color>枚\nたりません..</size></color>"),
            1);
  EXPECT_TRUE(com->_teamPageCovers[1]->Enabled());
  EXPECT_EQ(com->_seCounts["SE_btn_cancel"], 1);
  EXPECT_FALSE(com->_init_charas[1]);
  // Opening the panel again puts the cover away.
  com->ShowTeam();
  EXPECT_FALSE(com->_teamPageCovers[1]->Enabled());
}

TEST(TeamPanel, AcquiringAMemberPutsItInTheBattle) {
  Booted b("en");
  Com* com = b.com;
  com->ShowTeam();
  b.game->Run("set coin int 40\nclick _teamPanelBtns[1]");
  EXPECT_EQ(b.Key("charaLv1"), "1");
  EXPECT_EQ(CountTexts(com, "<color=#FF0>GET!</color>\n<color=#FFF>Lv1</color>"), 1);
  EXPECT_EQ(com->_seCounts["SE_firstGet_girl_oh"], 1);
  EXPECT_EQ(com->_seCounts["SE_lvUP"], 1);
  ASSERT_TRUE(com->_init_charas[1]);
  GameObject* m = Root(com, "Auto1");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Layer(), 10);
  Vec3 p = m->transform().Position();
  EXPECT_NEAR(p.x, com->_BtnSkillBtns_2d_x[1] * 1.17f - 0.02f, 1e-4);
  EXPECT_NEAR(p.y, -2.05f, 1e-4);  // on the stage floor, where the enemy stands
  EXPECT_NEAR(p.z, 0.5f, 1e-4);
  EXPECT_NEAR(m->transform().LocalScale().x, 0.25f, 1e-6);
  // The members stand in a row, left to right under their skill buttons.
  EXPECT_LT(Root(com, "Auto0")->transform().Position().x, p.x);
  TeamClips* clips = m->GetComponent<TeamClips>();
  ASSERT_NE(clips, nullptr);
  EXPECT_EQ(clips->state, "idle");
  for (const char* s : {"idle", "atk", "atk2", "dead"}) EXPECT_TRUE(clips->HasState(s)) << s;
  // A second level creates nothing more.
  b.game->Run("set coin int 1000\nclick _teamPanelBtns[1]");
  int views = 0;
  for (auto& root : com->gameObject()->GetScene()->Roots()) views += root->Name() == "Auto1";
  EXPECT_EQ(views, 1);
  // Within one cycle (delay 0.1, rest 1.3, then the punch "atk2" for member 2 and the kick
  // "atk" for the others) it shoots.
  bool kicked = false;
  for (int f = 0; f < 150 && !kicked; ++f) {
    b.game->Run("frames 1");
    kicked = clips->state == "atk";
  }
  EXPECT_TRUE(kicked);
  b.game->Run("wait 0.2");
  EXPECT_GT(com->_team_lastShootTime_Array[1], 0);
}

TEST(TeamPanel, BearAndCarAreCreatedAtTheirPlaces) {
  Booted b("en", "set charaLv4 int 1\nset charaLv5 int 1");
  Com* com = b.com;
  GameObject* bear = Root(com, "Auto4");
  GameObject* car = Root(com, "Auto5");
  ASSERT_TRUE(bear && car);
  EXPECT_EQ(com->_charaMaster[4]._type, "bear");
  EXPECT_EQ(com->_charaMaster[5]._type, "car");
  EXPECT_NEAR(bear->transform().Position().z, 1.05f, 1e-4);
  EXPECT_NEAR(car->transform().Position().z, 1.0f, 1e-4);
  EXPECT_NEAR(car->transform().LocalScale().x, 0.178965f, 1e-6);
  EXPECT_EQ(com->_team_auto_anime_Array[5].get(), nullptr);  // the car plays no clips
  // The bear plays its own animal clips with their own lengths: its attack lunges the head, it
  // does not kick on human legs.
  TeamClips* bearClips = com->_team_auto_anime_Array[4].get();
  ASSERT_NE(bearClips, nullptr);
  const Animation* bearAnim = bear->GetComponentInChildren<Animation>(true);
  ASSERT_NE(bearAnim, nullptr);
  for (const char* state : {"idle", "atk", "atk2", "dead"}) {
    ASSERT_TRUE(bearAnim->HasState(state)) << state;
    EXPECT_FLOAT_EQ(bearClips->Length(state), bearAnim->StateLength(state)) << state;
    for (const BoneTrack& t : bearAnim->StateClip(state)->tracks)
      EXPECT_EQ(t.bone.find("J_Bip"), std::string::npos) << state << " moves a human bone " << t.bone;
  }
  EXPECT_NE(bearClips->Length("atk"), 0.9f);  // not the human kick's length
  // The car's attack is a bump: it moves forward and comes back to its place.
  const Vec3 home = com->_team_defoLocalPos_Array[5];
  bool bumped = false;
  for (int f = 0; f < 400 && !bumped; ++f) {
    b.game->Run("frames 1");
    bumped = car->transform().LocalPosition().z > home.z + 0.1f;
  }
  EXPECT_TRUE(bumped);
  b.game->Run("wait 0.5");
  EXPECT_NEAR(car->transform().LocalPosition().z, home.z, 1e-3);
  EXPECT_NEAR(car->transform().LocalPosition().x, home.x, 1e-3);
}

// Seconds between member 0's next two shots.
double ShotPeriod(GameRun& game, Com* com) {
  std::vector<double> shots;
  double last = com->_team_lastShootTime_Array[0];
  for (int f = 0; f < 60 * 10 && shots.size() < 3; ++f) {
    game.Run("frames 1");
    if (com->_team_lastShootTime_Array[0] != last) shots.push_back(last = com->_team_lastShootTime_Array[0]);
  }
  return shots.size() == 3 ? shots[2] - shots[1] : -1;
}

TEST(TeamCycle, SpeedRateTwoHalvesEveryWaitAndMotion) {
  Booted b("en");
  Com* com = b.com;
  // Rest 1.0 s, then the kick (0.9 s) until the next rest.
  const double normal = ShotPeriod(*b.game, com);
  EXPECT_NEAR(normal, 1.0 + 0.9, 2.5 / 60);
  com->_autoSpeedRate = 2;
  com->UpdateTeamKasoku();
  const double fast = ShotPeriod(*b.game, com);
  EXPECT_NEAR(fast, normal / 2, 2.5 / 60);
}

TEST(TeamCycle, TheContinueOfferStopsTheTeamAndTheSkillClock) {
  // A boss never tapped: the offer opens when its limit runs out.
  Booted b("en", "set stageNo int 10\nset skillLv3 int 1");
  Com* com = b.com;
  b.game->Run("click _BtnSkillBtns[2]");
  ASSERT_EQ(com->_limit_powUp, 30);
  for (int i = 0; i < 300 && !com->_isDead; ++i) b.game->Run("wait 0.1");
  ASSERT_TRUE(com->_isDead);
  TeamClips* clips = com->_team_auto_anime_Array[0].get();
  ASSERT_NE(clips, nullptr);
  EXPECT_EQ(clips->state, "dead");
  EXPECT_TRUE(clips->_isNoMotion);
  b.game->Run("wait 0.5");
  const int counter = com->_limit_powUp;
  const double shot = com->_team_lastShootTime_Array[0];
  EXPECT_GT(counter, 0);
  b.game->Run("wait 5");
  EXPECT_EQ(com->_limit_powUp, counter);
  EXPECT_EQ(com->_team_lastShootTime_Array[0], shot);
  EXPECT_EQ(clips->state, "dead");
  // Declined: the team stands up and attacks again, and the skill counts on.
  b.game->Run("click _BtnCancelContinue");
  EXPECT_FALSE(com->_isDead);
  EXPECT_EQ(clips->state, "idle");
  EXPECT_FALSE(clips->_isNoMotion);
  b.game->Run("wait 3");
  EXPECT_GT(com->_team_lastShootTime_Array[0], shot);
  EXPECT_LE(com->_limit_powUp, counter - 2);
}

}  // namespace
}  // namespace qv::test
