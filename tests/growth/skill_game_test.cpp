// Skills in the running game: refused presses in both languages (with the message placed at its
// button), the auto tap's 20-taps-per-second cap and damage share, the bomb, the drink's heal,
// the skill panel's rows and what a purchase changes beyond its row.
#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_math.h"
#include "battle/chara.h"
#include "battle/com.h"
#include "core/format.h"
#include "growth/skill_math.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

// Searches every root of the scene for a text equal to the whole string, markup included, and
// returns the first match or nullptr. Callers must spell the tags exactly as the game writes them.
Text* FindText(Com* c, const std::string& s) {
  for (auto& root : c->gameObject()->GetScene()->Roots()) {
    std::vector<Text*> texts;
    root->GetComponentsInChildren<Text>(texts, false);
    for (Text* t : texts)
      if (t->text == s) return t;
  }
  return nullptr;
}

// A fresh game per case: `setup` stored after the first start, read by a restart.
struct Booted : PlayerGame {
  // The setup is stored two seconds after the first start, and the restart then makes the game
  // load it as a saved game. Values that are only read at start-up therefore take effect too.
  explicit Booted(const char* lang, const std::string& setup = "") {
    Boot(lang, std::string("wait 2\n") + setup + "\nrestart", 21);
  }
  // Reads one stored value as text; a key that was never written comes back as "absent".
  std::string Key(const std::string& k) { return game->Keys({k.c_str()})[k]; }
};

TEST(SkillButtons, RefusedPressesInBothLanguages) {
  // The start of the test clock plus the two seconds waited before the setup. A skill stored with
  // this time has only just been fired and is still charging.
  const int64_t now = 1767225600 + 2;  // the test clock when the setup is stored
  struct Case {
    const char* lang;
    int b;
    std::string setup;
    bool pressTwice;  // the first press fires the skill
    const char* word;
  } cases[] = {
      {"en", 3, "", false, "NoSkill"},
      {"ja", 3, "", false, "スキル無し"},
      {"en", 1, "set skillLv2 int 1\nset skillLastTime2 int " + std::to_string(now), false, "Charging"},
      {"ja", 1, "set skillLv2 int 1\nset skillLastTime2 int " + std::to_string(now), false, "チャージ中"},
      {"en", 4, "set skillLv5 int 1", true, "Doing"},
      {"ja", 4, "set skillLv5 int 1", true, "発動中.."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.word);
    Booted run(c.lang, c.setup);
    Com* com = run.com;
    // Buttons count from 0 and stored skills from 1, so button b belongs to skillLv and
    // skillLastTime b + 1.
    const std::string press = "click _BtnSkillBtns[" + std::to_string(c.b) + "]";
    // The first press fires the skill; its message is let go first, so that the refusal's
    // message has its place to itself.
    if (c.pressTwice) run.game->Run(press + "\nwait 3.1");
    // Taken after the first press of the "Doing" cases, which does store a time; the refused press
    // must leave this value as it is.
    const std::string before = run.Key("skillLastTime" + std::to_string(c.b + 1));
    const int cancels = com->_seCounts["SE_btn_cancel"];
    run.game->Run(press);
    Text* msg = FindText(com, std::string("<size=12><color=#FFFFFF>") + c.word + "</color></font>");
    ASSERT_NE(msg, nullptr);
    // The message rises from just above its button, shifted by the button's offset.
    Transform* layer = com->_CanvasUIAnimeTxt_t.get();
    // The button lies in another part of the canvas, so its position is converted into the text
    // layer's coordinates before the two are compared.
    Vec3 at = layer->InverseTransformPoint(com->_BtnSkillBtns_t[static_cast<size_t>(c.b)]->Position());
    // The offset for each button: the first three messages shift right and the last three left,
    // most strongly at both ends.
    const int dx[] = {20, 10, 5, -5, -10, -20};
    EXPECT_EQ(msg->transform().Parent(), layer);
    // The position is cut to a whole number before the offset is added: a button at -120.6 with
    // offset -5 gives -125. The tolerance of 1 leaves room for that.
    EXPECT_NEAR(msg->transform().LocalPosition().x, static_cast<int>(at.x) + dx[c.b], 1);
    EXPECT_NEAR(msg->transform().LocalPosition().y, static_cast<int>(at.y) + 120, 1);
    // The grey flash fades out.
    Image* cover =
        com->_BtnSkills[static_cast<size_t>(c.b)]->transform().Find("CoverGray")->gameObject()->GetComponent<Image>();
    EXPECT_TRUE(cover->gameObject()->ActiveSelf());
    // The cover is at its full strength right after the press and has faded to nothing half a
    // second later, though the object itself is not checked again.
    EXPECT_FLOAT_EQ(cover->color.a, 0.7f);
    run.game->Run("wait 0.5");
    EXPECT_FLOAT_EQ(cover->color.a, 0);
    EXPECT_EQ(com->_seCounts["SE_btn_cancel"], cancels + 1);
    EXPECT_EQ(run.Key("skillLastTime" + std::to_string(c.b + 1)), before);
  }
}

TEST(SkillButtons, BombWaitsForTheEnemyThenHitsWithItsBonus) {
  // Level 3 sets the base damage and skillDmgRate adds 10 % on top, so a bomb that ignored the
  // bonus would miss the expected value.
  Booted run("en", "set skillLv1 int 3\nset skillDmgRate int 10");
  Com* com = run.com;
  Chara* enemy = com->_nowEnemy.get();
  ASSERT_NE(enemy, nullptr);
  // Enough hit points for the enemy to survive the bomb, so the loss can be compared with the full
  // damage.
  enemy->_hp = enemy->_hp_max = 1'000'000;
  // Walks through two flags of the enemy by pointer to member; either one alone must hold the bomb
  // back.
  for (auto wait : {&Chara::_isNoDmgMotion, &Chara::_isDead}) {
    enemy->*wait = true;
    run.game->Run("click _BtnSkillBtns[0]");
    EXPECT_NE(FindText(com, "<size=12><color=#FFFFFF>WaitEnemy</color></font>"), nullptr);
    // A bomb that has to wait must not start its cool-down, or the player would lose it without a
    // hit.
    EXPECT_EQ(run.Key("skillLastTime1"), "absent");
    enemy->*wait = false;
    // The next refusal shows the same words, so the old message has to be gone or the search would
    // find that one instead.
    run.game->Run("wait 3.1");  // the messages have gone
  }
  // The third reason to wait belongs to the game and not to the enemy; it is cleared again before
  // the real shot.
  com->_isWarning = true;
  run.game->Run("click _BtnSkillBtns[0]");
  EXPECT_NE(FindText(com, "<size=12><color=#FFFFFF>WaitEnemy</color></font>"), nullptr);
  com->_isWarning = false;
  // The expected damage is built from the rules directly, at level 3 with the current tap power
  // and then 10 % more, and compared with what Com works out for itself.
  const int64_t dmg = rules::AddPer(rules::GetDmgSuperAtk(3, com->GetTapPow(true, -1, false), 0), 10);
  EXPECT_EQ(com->GetDmgSuperAtk(-1, -1, true), dmg);
  // Read just before the shot, so damage taken during the earlier waits doesn't count.
  const int64_t hp = enemy->_hp;
  run.game->Run("click _BtnSkillBtns[0]");
  EXPECT_EQ(enemy->_hp, hp - dmg);  // a super attack lands at once
  EXPECT_NE(FindText(com, "<size=12>Skill activation</font>"), nullptr);
  EXPECT_EQ(com->_seCounts["SE_bom"], 1);
  EXPECT_EQ(com->_seCounts["SE_skillSpeed"], 0);  // the timed skills' cue only
  // Firing stores the current time, and the full cool-down of 600 s appears on the button as
  // 10:00.
  EXPECT_EQ(run.Key("skillLastTime1"), std::to_string(com->GetUnixTime()));
  EXPECT_EQ(com->_BtnSkillTxts[0]->text, "10:00");
  EXPECT_FALSE(com->_gameSkillBtn_bgs[0]->ActiveSelf());
}

TEST(SkillButtons, AutoTapAtLevel16TapsTwentyTimesASecondCarryingTheShare) {
  // No team member, no critical hits: every point of damage is an auto tap.
  Booted run("en", "set charaLv0 int 0\nset skillLv2 int 16\nset skillLv0 int 11");
  Com* com = run.com;
  Chara* enemy = com->_nowEnemy.get();
  ASSERT_NE(enemy, nullptr);
  // So many hit points that the same enemy stands through the whole skill and its loss is the sum
  // of all taps.
  enemy->_hp = enemy->_hp_max = 1'000'000'000;
  com->_criticalRate = 0;
  const int64_t tapPow = com->GetTapPow(true, -1, false);
  // Level 16 asks for 21 taps a second, one every 0.0476 s, but the timer goes no faster than 0.05
  // s. Each tap therefore carries 0.05 × 21 = 1.05 times the tap power to make up for the missing
  // ones.
  const int64_t share = rules::CastLong(0.05f / (1.0f / 21.0f) * static_cast<float>(tapPow));
  // With a small tap power the extra 5 % would vanish in the whole number; this makes sure
  // skillLv0 is high enough to show it.
  ASSERT_GT(share, tapPow);
  const int64_t taps0 = com->_nowTapCount;
  run.game->Run("click _BtnSkillBtns[1]");
  ASSERT_TRUE(com->_skillFingerUpdate);
  EXPECT_FLOAT_EQ(com->_skillFingerUpdate->_delaySec, 0.05f);
  EXPECT_TRUE(com->_SkillFinger->ActiveSelf());
  EXPECT_TRUE(com->IsAutoTapRunning());
  // Runs in steps of one second until the skill's time is below zero; the limit of 40 steps keeps
  // a skill that never ends from hanging the test.
  for (int i = 0; i < 40 && com->_limit_autoTap >= 0; ++i) run.game->Run("wait 1");
  EXPECT_FALSE(com->_SkillFinger->ActiveSelf());
  EXPECT_FALSE(com->IsAutoTapRunning());
  run.game->Run("wait 1");  // the last taps land 0.5 s after they were made
  const int64_t taps = com->_nowTapCount - taps0;
  // The lower bound only shows that the timer kept going. The upper one is the cap itself: 31 s at
  // 20 taps a second make 620.
  EXPECT_GT(taps, 30 * 10);
  EXPECT_LE(taps, 31 * 20);
  // Every tap must have landed with exactly the share, so neither a lost tap nor a different
  // source of damage can hide here.
  EXPECT_EQ(1'000'000'000 - enemy->_hp, taps * share);
  run.game->Run("wait 2");
  EXPECT_EQ(com->_nowTapCount - taps0, taps);  // the timer is gone
}

TEST(SkillButtons, EachTimedSkillSetsItsEffectAndItsEndUndoesIt) {
  Booted run("en",
             "set skillLv3 int 4\nset skillLv4 int 7\nset skillLv5 int 2\nset skillLv6 int 3\nset charaLv1 int 1");
  Com* com = run.com;
  // All four presses come in one script without a wait, so the effects and their banners are up
  // together.
  run.game->Run("click _BtnSkillBtns[2]\nclick _BtnSkillBtns[3]\nclick _BtnSkillBtns[4]\nclick _BtnSkillBtns[5]");
  // Level 4 gives 4 / 10 + 2 = 2.4; the other three follow their own formulas, 0.57 at level 7, 6
  // at level 2 and 0.15 at level 3.
  EXPECT_FLOAT_EQ(com->_atkRate, 4 / 10.0f + 2);
  EXPECT_FLOAT_EQ(com->_criticalAddRate, 57 / 100.0f);
  EXPECT_FLOAT_EQ(com->_autoSpeedRate, 6);
  EXPECT_FLOAT_EQ(com->_coinAtkRate, 3 / 20.0f);
  for (const char* banner : {"Tap power up!", "Critical UP!", "Team speed up!", "<sprite=1>Coin up!"})
    EXPECT_NE(FindText(com, std::string("<size=20><color=#FF0>") + banner + "</color></size>"), nullptr) << banner;
  // The team's running timers take the new speed.
  for (size_t i : {0u, 1u})
    if (com->_team_tween_Array[i].IsActive()) {
      // Only timers that are running can be checked; a team slot without one is passed over.
      EXPECT_FLOAT_EQ(com->_team_tween_Array[i].TimeScale(), 6);
    }
  // Longer than any of the four skills runs, so a single wait sees all of them end.
  run.game->Run("wait 31.1");
  EXPECT_FLOAT_EQ(com->_atkRate, 0);
  EXPECT_FLOAT_EQ(com->_criticalAddRate, 0);
  // The speed returns to 1, its neutral value, while the other three are additions that return to
  // 0.
  EXPECT_FLOAT_EQ(com->_autoSpeedRate, 1);
  EXPECT_FLOAT_EQ(com->_coinAtkRate, 0);
  for (size_t b = 2; b < 6; ++b) EXPECT_FALSE(com->_gameSkillBtn_bgs[b]->ActiveSelf()) << b;
}

TEST(SkillButtons, HealMakesEveryAcquiredSkillReadyWithAPop) {
  Booted run("en", "set skillLv1 int 1\nset skillLv4 int 2");
  Com* com = run.com;
  run.game->Run("click _BtnSkillBtns[0]\nclick _BtnSkillBtns[3]\nwait 1.1");
  EXPECT_FALSE(com->isSkillTimeOk(0));
  EXPECT_FALSE(com->isSkillTimeOk(3));
  // Read before the heal, since the stored times are expected relative to this moment.
  const int64_t now = com->GetUnixTime();
  com->HealSkill();
  // Healing dates the last use back by a whole day, 86400 s, far beyond a cool-down such as the
  // bomb's 600 s, so the skill counts as ready.
  EXPECT_EQ(run.Key("skillLastTime1"), std::to_string(now - 86400));
  EXPECT_EQ(run.Key("skillLastTime4"), std::to_string(now - 86400));
  EXPECT_EQ(run.Key("skillLastTime2"), "absent");  // not acquired: untouched
  run.game->Run("wait 0.3");                       // button 3 pops from 0.21 s
  EXPECT_GT(com->_BtnSkillBtns_t[3]->LocalScale().x, 1.2f);
  // The heal doesn't cut short an effect that is running: the background of button 3 stays on.
  EXPECT_TRUE(com->_gameSkillBtn_bgs[3]->ActiveSelf());
  run.game->Run("wait 0.5");
  EXPECT_FLOAT_EQ(com->_BtnSkillBtns_t[3]->LocalScale().x, 1);
  EXPECT_EQ(com->_BtnSkillTxts[0]->text, "<color=#FF0>GO!</color>");
  // Critical up keeps running; its caption returns to the countdown on the next tick.
  run.game->Run("wait 1");
  // A search from position 0 that must match at 0 is a test for the beginning of the text; the
  // countdown behind the colour tag changes every second.
  EXPECT_EQ(com->_BtnSkillTxts[3]->text.rfind("<color=#8F8>", 0), 0u);
  EXPECT_TRUE(com->isSkillTimeOk(3));
}

TEST(SkillPanel, RowsInBothLanguages) {
  const std::string setup =
      "set skillLv0 int 3\nset tapPowRate int 10\nset skillLv1 int 2\nset skillLv2 int 16\nset skillLv4 int 5\n"
      "set skillLv5 int 2\nset skillLv6 int 3";
  // A new game for each language, since the language is chosen at boot.
  for (bool isE : {true, false}) {
    SCOPED_TRACE(isE ? "en" : "ja");
    Booted run(isE ? "en" : "ja", setup);
    Com* com = run.com;
    com->ShowSkill();
    EXPECT_EQ(com->_state2, "skill");
    EXPECT_EQ(com->_skillPanel_Title_en->ActiveSelf(), isE);
    EXPECT_EQ(com->_skillPanel_Title_jp->ActiveSelf(), !isE);
    // Price as the panel prints it, with the number grouped for the language of the run.
    auto price = [isE](int row, int64_t lv) {
      return "<sprite=1>" + rules::AddComma(rules::GetSkillPrice(row, lv), false, false, false, isE);
    };
    // The part shared by the rows of acquired skills: name, level and the price at that level; the
    // effect line is added behind it for each row.
    auto head = [&](int row, int64_t lv) {
      return std::string(rules::GetSkillNames(row, isE)) + " Lv<color=#FF0>" + std::to_string(lv) + "</color>\n" +
             price(row, lv) + "\n";
    };
    // The bomb's row is computed from this same tap power, bonus included, so a stale value would
    // show up in two places.
    const int64_t tapPow = rules::AddPer(7, 10);  // "skillLv0" 3 taps for 7, plus 10 %
    EXPECT_EQ(com->_skillPanelTapPow, tapPow);
    EXPECT_EQ(com->_skillPageTapPow->text, "");
    // In panel order, row 0 being the tap power. Row 3 has no stored level and so shows question
    // marks and the price at level 0 instead of an effect.
    const std::string rows[] = {
        head(0, 3) + "<color=#FF0>7 </color>DMG + <color=#FF0>10</color>%",
        head(1, 2) + "<color=#FF0>" + rules::AddComma(rules::GetDmgSuperAtk(2, tapPow, 0), false, false, false, isE) +
            "</color> DMG ",
        head(2, 16) + "<color=#FF0>21 </color>" + (isE ? "taps" : "回") + "/sec",
        std::string("？？？（") + (isE ? "NotYet" : "未取得") + "）\n" + price(3, 0),
        head(4, 5) + "+<color=#FF0>55</color> %",
        head(5, 2) + "+<color=#FF0>6</color>倍",
        head(6, 3) + "タップで敵<color=#FF0>0.15</color>体分",
    };
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(com->_skillPanelNameTxts[i]->text, rows[i]) << i;
    EXPECT_TRUE(com->_skillPanelTs[3]->Find("Hatena")->gameObject()->ActiveSelf());
    EXPECT_FALSE(com->_skillPanelTs[2]->Find("Hatena")->gameObject()->ActiveSelf());
  }
  // Japanese prices of 10,000 or more use ten-thousand units.
  EXPECT_EQ(rules::AddComma(rules::GetSkillPrice(5, 2), false, false, false, false), "1万6777");
}

TEST(SkillPanel, PowerUpRowShowsItsFactorAsAPlainDecimal) {
  // The factor is 2 plus a tenth of the level: 2 + 0.1, 2 + 1 and 2 + 2.5. Level 10 must read "3",
  // with no trailing zero.
  for (auto [lv, factor] : {std::pair{1, "2.1"}, {10, "3"}, {25, "4.5"}}) {
    Booted run("en", "set skillLv3 int " + std::to_string(lv));
    run.com->ShowSkill();
    EXPECT_NE(run.com->_skillPanelNameTxts[3]->text.find(std::string("\nTap DMG<color=#FF0> x") + factor + "</color>"),
              std::string::npos)
        << run.com->_skillPanelNameTxts[3]->text;
  }
}

TEST(SkillPanel, AcquiringASkillMakesItsButtonReadyAtOnce) {
  Booted run("en");
  Com* com = run.com;
  // Exactly the price of the bomb's first level, so the purchase succeeds and leaves 0 coins.
  run.game->Run("set coin int 111");
  com->ShowSkill();
  GameObject* btn = com->_BtnSkills[0].get();
  EXPECT_TRUE(btn->transform().Find("Question")->gameObject()->ActiveSelf());
  // Panel row 1 is the skill of battle button 0, because row 0 is the tap power and has no button.
  run.game->Run("click _skillPanelBtns[1]");
  EXPECT_EQ(run.Key("coin"), "0");
  EXPECT_EQ(run.Key("skillLv1"), "1");
  // A newly acquired skill gets a last use one day back, the same value a heal stores, so it can
  // be fired at once.
  EXPECT_EQ(run.Key("skillLastTime1"), std::to_string(com->GetUnixTime() - 86400));
  EXPECT_EQ(com->_seCounts["SE_firstGet_girl_oh"], 1);
  EXPECT_TRUE(btn->transform().Find("Icon")->gameObject()->ActiveSelf());
  EXPECT_FALSE(btn->transform().Find("Question")->gameObject()->ActiveSelf());
  EXPECT_EQ(com->_BtnSkillTxts[0]->text, "OK");
  EXPECT_TRUE(com->isSkillTimeOk(0));
  // The caption says "OK" right after the purchase and changes to "GO!" once the button's regular
  // update has run.
  run.game->Run("wait 1.1");
  EXPECT_EQ(com->_BtnSkillTxts[0]->text, "<color=#FF0>GO!</color>");
  // Out of coins: the next row refuses and flashes.
  run.game->Run("set coin int 0\nclick _skillPanelBtns[2]");
  // The refused purchase leaves no trace in storage; only the cover and the message react.
  EXPECT_EQ(run.Key("skillLv2"), "absent");
  EXPECT_TRUE(com->_skillPageCovers[2]->Enabled());
  EXPECT_NE(FindText(com, "<color=#EEE><size=14>Not enough <sprite=1><color=#FF0>341</color></size></color>"), nullptr);
}

TEST(SkillPanel, TapPowerPurchaseRefreshesTheBombRowAndCallsTheTutorialOnce) {
  Booted run("en", "set skillLv1 int 1");
  Com* com = run.com;
  int tutorial = 0;
  // Stands in for the tutorial's callback and counts how often a purchase reports to it.
  com->_callBack_CursorSkillLvUp = [&tutorial] { ++tutorial; };
  run.game->Run("set coin int 100000");
  com->ShowSkill();
  // Kept for comparison: buying tap power must also rewrite the bomb's row, whose damage depends
  // on it.
  const std::string bomb = com->_skillPanelNameTxts[1]->text;
  run.game->Run("click _skillPanelBtns[0]");
  EXPECT_EQ(run.Key("skillLv0"), "2");
  EXPECT_EQ(tutorial, 1);
  // The panel keeps its own copy of the tap power, which must follow the purchase before the rows
  // are written from it.
  EXPECT_EQ(com->_skillPanelTapPow, com->GetTapPow(true, -1, false));
  EXPECT_NE(com->_skillPanelNameTxts[1]->text, bomb);
  EXPECT_NE(com->_skillPanelNameTxts[1]->text.find(
                "<color=#FF0>" + Com::AddComma(com->GetDmgSuperAtk(1, com->_skillPanelTapPow, true)) + "</color> DMG "),
            std::string::npos);
  run.game->Run("click _skillPageAllBtns[0]");
  EXPECT_EQ(tutorial, 1);  // buy-max does not count for the tutorial
  // Two purchases in sequence: one level from level 1, then as many as possible from level 2 with
  // what is left. The second budget is therefore 100000 less the first price.
  EXPECT_EQ(run.Key("coin"), std::to_string(100000 - GetSkillPurchase(0, 1, 100000, false).cost -
                                            GetSkillPurchase(0, 2, 100000 - rules::GetSkillPrice(0, 1), true).cost));
}

}  // namespace
}  // namespace qv::test
