/*
 * Checks which look an enemy gets for a stage: a fixed boss row, a random boss or a random
 * ordinary enemy. Draw seeds a generator, calls rules::GetNowStageEnemy and returns the record
 * along with the flag that tells whether a table row was used. Random looks go through
 * ExpectRandomBoss or ExpectZako, which accept any outcome the rules permit, while loops over many
 * seeds confirm that the rarer outcomes do turn up. The draws of one test share one BossTable, so
 * a change made to a row's record stays visible to later draws.
 */
#include "battle/stage_enemy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "battle/battle_math.h"
#include "data/enemy_names.h"
#include "data/motion_names.h"

namespace qv {
namespace {

using Names = std::vector<std::string>;

bool In(std::span<const std::string_view> list, std::string_view name) {
  return std::ranges::find(list, name) != list.end();
}

// Copies the views into strings so that a whole name list can be compared directly with a record's
// motions.
Names All(std::span<const std::string_view> list) { return {list.begin(), list.end()}; }

// Accepts upper-case digits with no leading "#": "FFFFFF" passes, "#FF0000" and "ffffff" do not.
bool IsSixHexDigits(const std::string& s) {
  return s.size() == 6 && std::ranges::all_of(s, [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F');
         });
}

// One drawn look: whether it came from the table, and the record.
struct Drawn {
  std::shared_ptr<StageData> sd;
  // Filled by GetNowStageEnemy through a pointer; it starts false so that a call which leaves it
  // untouched reads as not from the table.
  bool isShowedBoss = false;
};

class StageEnemy : public ::testing::Test {
 protected:
  // Each call makes a new generator, so a result depends on the arguments and on the table, not on
  // how many draws came before.
  Drawn Draw(int64_t stage, bool isBoss, bool isMugen, int64_t counter, uint64_t seed, int64_t eggs = 0) {
    Random rng(seed);
    Drawn d;
    d.sd = rules::GetNowStageEnemy(stage, isBoss, isMugen, counter, eggs, table, rng, &d.isShowedBoss);
    return d;
  }
  // Kept for the whole test because several cases compare rows by pointer.
  BossTable table;
};

TEST_F(StageEnemy, TableRowsAsConstructed) {
  struct Case {
    int64_t n;
    const char* path;
    size_t motions;
    const char* handR;
    const char* hairCol;
    const char* silhouette;
  };
  const Case cases[] = {
      {1, "BearGirl", 1, "", "", ""},
      {16, "human_Aoi_SR", 1, "", "", "#000000"},
      {17, "human_f02_blazer_020_m_red", 7, "Katana", "", ""},
      {51, "m01_schoolwear_400_l", 1, "Harisen", "FFFFFF", ""},
      {63, "gem_bear", 1, "", "#FF0000", ""},
  };
  for (const auto& c : cases) {
    const auto row = table.Row(c.n);
    // Must be an ASSERT: the lines below dereference the row, and a missing one is null.
    ASSERT_TRUE(row) << c.n;
    EXPECT_EQ(row->_path, c.path);
    EXPECT_EQ(row->_motions.size(), c.motions) << c.n;
    // An empty hand list is compared as "", so one column covers both armed and unarmed rows.
    EXPECT_EQ(row->_hand_r_wepons.empty() ? "" : row->_hand_r_wepons[0], c.handR) << c.n;
    EXPECT_EQ(row->_hairCol, c.hairCol) << c.n;
    EXPECT_EQ(row->_siruetoCol, c.silhouette) << c.n;
  }
  const auto orbiting = table.Row(35);
  EXPECT_EQ(orbiting->_fanneruCount, 3);
  EXPECT_EQ(orbiting->_fanneruPath, "Chicken_fanneru");
  EXPECT_FALSE(orbiting->_isPanzyan) << "table rows are not Init'ed";
  EXPECT_FALSE(table.Row(10)->_isJuel);
  EXPECT_EQ(table.Row(17)->_motions[6], "sword_homerun");
  // Rows count from 1 to 63; the numbers just outside give null instead of wrapping or clamping.
  EXPECT_FALSE(table.Row(0));
  EXPECT_FALSE(table.Row(64));
}

TEST_F(StageEnemy, FirstBossOfAFreshInstall) {
  const Drawn d = Draw(10, true, false, 1, 1);
  EXPECT_TRUE(d.isShowedBoss);
  EXPECT_EQ(d.sd->_path, "BearGirl");
  Random rng(1);
  // The factor takes its flags from the look just drawn, so the look has to be chosen before the
  // hit points. With factor 1 the stage 10 boss keeps its base of 465.
  EXPECT_EQ(DrawEnemyDifficultyFactor(rng, 10, true, false, d.sd->_isJuel, d.sd->_isTakara), 1.0f);
  EXPECT_EQ(ApplyEnemyDifficulty(GetEnemyBaseHp(10, true), 1.0f).hpMax, 465);
}

// The record is handed out by pointer, not copied. A retry with another seed gets the same object,
// so the _motion_i of 3 written through the first result is still there.
TEST_F(StageEnemy, TableRowIsSharedForTheRun) {
  const Drawn first = Draw(20, true, false, 2, 1);
  first.sd->_motion_i = 3;
  const Drawn retry = Draw(20, true, false, 2, 99);
  EXPECT_EQ(first.sd, retry.sd);
  EXPECT_EQ(retry.sd->_motion_i, 3);
  // Counter 63 is the last one served from the table.
  EXPECT_EQ(Draw(630, true, false, 63, 1).sd, table.Row(63));
}

// Every look a random boss may get, whichever branch the draws take.
void ExpectRandomBoss(const StageData& sd, bool gemAllowed) {
  const bool gem = In(_gemAvatarArray, sd._path);
  // This ASSERT leaves just the helper, not the calling test, so the caller's loop goes on with
  // its next seed.
  ASSERT_TRUE(In(_bossPathArray, sd._path) || (gemAllowed && gem)) << sd._path;
  // Random looks arrive with the gem flag already matching their path, unlike rows read straight
  // from the table.
  EXPECT_EQ(sd._isJuel, sd._path.find("gem_") != std::string::npos);
  EXPECT_TRUE(sd._head_path.empty() || In(_headItems, sd._head_path));
  EXPECT_TRUE(sd._body_path.empty() || In(_bodyItems, sd._body_path));
  EXPECT_GE(sd._fanneruCount, 0);
  EXPECT_LE(sd._fanneruCount, 4);
  EXPECT_FALSE(sd._isTakara);
  for (const auto* hand : {&sd._hand_l_wepons, &sd._hand_r_wepons}) {
    EXPECT_LE(hand->size(), 1u);
    if (!hand->empty()) {
      EXPECT_TRUE(In(_weponBossArray, (*hand)[0]));
    }
  }
  // Gem bosses follow their own rules: no win motion, one empty motion, and a gem colour or none.
  // Returning here keeps them from the checks below, which require a weapon in each hand and a win
  // motion.
  if (gem) {
    EXPECT_TRUE(sd._win_motions.empty());
    EXPECT_EQ(sd._motions, Names{""});
    EXPECT_TRUE(sd._hairCol.empty() || In(kGemColors, sd._hairCol)) << sd._hairCol;
    return;
  }
  ASSERT_EQ(sd._win_motions.size(), 1u);
  EXPECT_TRUE(In(_bossWinMotions, sd._win_motions[0]));
  EXPECT_EQ(sd._hand_l_wepons.size(), 1u);
  EXPECT_EQ(sd._hand_r_wepons.size(), 1u);
  const bool oneBossMotion = sd._motions.size() == 1 && In(_bossMotions, sd._motions[0]);
  // Four shapes are permitted: one boss motion, one empty entry, the full boss list of 48, or the
  // full attack list of 22. A partial list is an error.
  EXPECT_TRUE(oneBossMotion || sd._motions == Names{""} || sd._motions == All(_bossMotions) ||
              sd._motions == All(_attackMotions));
  EXPECT_TRUE(In(kBossHairColors, sd._hairCol) || IsSixHexDigits(sd._hairCol)) << sd._hairCol;
}

TEST_F(StageEnemy, BossesAfterTheTableAndInTheDungeonAreRandom) {
  struct Case {
    int64_t stage;
    bool isMugen;
    int64_t counter;
  };
  // Counter 64 is the first past the table. The two rows with isMugen set have counters 1 and 5,
  // which would otherwise select table rows, and counter 0 has no row at all.
  const Case cases[] = {{640, false, 64}, {20, true, 1}, {1500, true, 5}, {10, false, 0}};
  for (const auto& c : cases) {
    for (uint64_t seed = 1; seed <= 50; ++seed) {
      const Drawn d = Draw(c.stage, true, c.isMugen, c.counter, seed);
      EXPECT_FALSE(d.isShowedBoss);
      // Comparing pointers with each row proves that a random boss is a separate record, so
      // changing it cannot alter the table.
      for (int64_t n = 1; n <= BossTable::kRowCount; ++n) ASSERT_NE(d.sd, table.Row(n));
      // Of these stages just 1500 is high enough to allow a gem.
      ExpectRandomBoss(*d.sd, c.stage >= 1001);
    }
  }
}

// The stages 990 and 1010 lie on either side of the limit of 1001. The 400 seeds serve two ends:
// no gem may show up below it, and each of the three rarer outcomes must show up at least once.
TEST_F(StageEnemy, GemBossesOnlyFromStage1001) {
  std::set<std::string> lowPaths;
  bool sawGem = false, sawWholeMotionList = false, sawRandomHex = false;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    const Drawn low = Draw(990, true, false, 99, seed);
    EXPECT_FALSE(In(_gemAvatarArray, low.sd->_path));
    const Drawn high = Draw(1010, true, false, 101, seed);
    ExpectRandomBoss(*high.sd, true);
    sawGem = sawGem || high.sd->_isJuel;
    // Apart from the full lists a boss has exactly one motion, so a size above 1 is proof of a
    // full list.
    sawWholeMotionList = sawWholeMotionList || low.sd->_motions.size() > 1;
    // A six-digit value also found in the fixed colours would prove nothing, so those are left
    // out.
    sawRandomHex = sawRandomHex || (IsSixHexDigits(low.sd->_hairCol) && !In(kBossHairColors, low.sd->_hairCol));
  }
  EXPECT_TRUE(sawGem);
  EXPECT_TRUE(sawWholeMotionList);
  EXPECT_TRUE(sawRandomHex);
}

// Every look an ordinary enemy may get.
void ExpectZako(const StageData& sd, std::span<const std::string_view> avatars,
                std::span<const std::string_view> lateAvatars, bool headAllowed) {
  // lateAvatars is empty for callers that expect no extra pool, which leaves avatars as the sole
  // source.
  EXPECT_TRUE(In(avatars, sd._path) || In(lateAvatars, sd._path)) << sd._path;
  ASSERT_EQ(sd._motions.size(), 1u);
  const std::string& m = sd._motions[0];
  EXPECT_TRUE(In(_zakoMotions, m) || In(_bossMotions, m) || In(_swordMotions, m)) << m;
  const size_t weapons = sd._hand_l_wepons.size() + sd._hand_r_wepons.size();
  EXPECT_LE(weapons, 1u);
  // An ordinary enemy holds at most one weapon, in either hand. Going without is accepted only if
  // the motion is itself an attack.
  if (weapons == 0) {
    EXPECT_TRUE(rules::IsAttackMotion(m)) << "unarmed only with an attack motion: " << m;
  }
  for (const auto* hand : {&sd._hand_l_wepons, &sd._hand_r_wepons}) {
    if (!hand->empty()) {
      EXPECT_TRUE(In(_weponZakoArray, (*hand)[0]));
    }
  }
  EXPECT_TRUE(sd._win_motions.empty());
  EXPECT_TRUE(sd._body_path.empty());
  EXPECT_EQ(sd._fanneruCount, 0);
  if (headAllowed) {
    EXPECT_TRUE(sd._head_path.empty() || In(_headItems, sd._head_path));
  } else {
    EXPECT_TRUE(sd._head_path.empty());
  }
  EXPECT_TRUE(sd._hairCol.empty() || IsSixHexDigits(sd._hairCol)) << sd._hairCol;
}

TEST_F(StageEnemy, OrdinaryAvatarsFollowTheBossCounter) {
  for (int64_t counter = 1; counter <= 7; ++counter) {
    std::set<std::string> seen;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      // Stage numbers run from 13 to 73 in steps of ten, each with the counter it is paired with.
      const Drawn d = Draw(counter * 10 + 3, false, false, counter, seed);
      EXPECT_FALSE(d.isShowedBoss);
      // Head items are permitted from counter 7 on; for 1 to 6 the head must be empty.
      ExpectZako(*d.sd, ZakoPathsForBossCounter(counter), {}, counter >= 7);
      seen.insert(d.sd->_path);
    }
    const auto list = ZakoPathsForBossCounter(counter);
    // The lists contain repeats, so the comparison is between distinct names; the raw length for
    // counter 2, which is 9, could not be reached.
    EXPECT_EQ(seen.size(), std::set<std::string_view>(list.begin(), list.end()).size())
        << "every avatar of counter " << counter << " turns up";
  }
}

TEST_F(StageEnemy, LateOrdinaryEnemiesUseTheExtraPool) {
  bool sawLate = false, sawHead = false, sawSword = false, sawBossMotion = false;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    const Drawn early = Draw(503, false, false, 50, seed);
    ExpectZako(*early.sd, _zakoPathArray, {}, true);
    // At stage 503 a motion found solely in the boss list is an error; sawBossMotion below expects
    // such motions at stage 5003.
    EXPECT_FALSE(In(_bossMotions, early.sd->_motions[0]) && !In(_zakoMotions, early.sd->_motions[0]));
    const Drawn late = Draw(5003, false, false, 500, seed);
    ExpectZako(*late.sd, _zakoPathArray, _zakoPath10000Array, true);
    sawLate = sawLate || !In(_zakoPathArray, late.sd->_path);
    sawHead = sawHead || !early.sd->_head_path.empty();
    sawSword = sawSword || In(_swordMotions, early.sd->_motions[0]);
    // ExpectZako has already limited motions to three lists, so one outside the ordinary and sword
    // lists has to be a boss motion.
    sawBossMotion =
        sawBossMotion || (!In(_zakoMotions, late.sd->_motions[0]) && !In(_swordMotions, late.sd->_motions[0]));
  }
  EXPECT_TRUE(sawLate);
  EXPECT_TRUE(sawHead);
  EXPECT_TRUE(sawSword);
  EXPECT_TRUE(sawBossMotion);
}

TEST_F(StageEnemy, TreasureChests) {
  struct Case {
    int64_t stage, eggs;
    bool always, never;
  };
  // Stage 25 gives a chest for each seed up to 999 eggs and for none at 1000. Its neighbours 24
  // and 26 give none even with 0 eggs, and at 1000 eggs stage 31 gives none either.
  const Case cases[] = {
      {25, 0, true, false}, {25, 999, true, false},      {25, 1000, false, true},
      {24, 0, false, true}, {30 + 1, 1000, false, true}, {26, 0, false, true},
  };
  for (const auto& c : cases) {
    for (uint64_t seed = 1; seed <= 100; ++seed) {
      const bool takara = Draw(c.stage, false, false, 3, seed, c.eggs).sd->_isTakara;
      if (c.always) {
        EXPECT_TRUE(takara) << c.stage << " eggs " << c.eggs;
      }
      if (c.never) {
        EXPECT_FALSE(takara) << c.stage << " eggs " << c.eggs;
      }
    }
  }
  // Stage 31 without eggs is left to chance, so both outcomes must occur among the 400 seeds; the
  // conditional picks which flag to set.
  bool sawTakara = false, sawPlain = false;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    (Draw(31, false, false, 3, seed).sd->_isTakara ? sawTakara : sawPlain) = true;
  }
  EXPECT_TRUE(sawTakara);
  EXPECT_TRUE(sawPlain);
}

TEST_F(StageEnemy, SameSeedSameLook) {
  for (bool isBoss : {false, true}) {
    const auto a = Draw(5000, isBoss, true, 80, 1234).sd;
    const auto b = Draw(5000, isBoss, true, 80, 1234).sd;
    // ToString leaves out hair colour and head item, so these are compared separately.
    EXPECT_EQ(a->ToString(), b->ToString());
    EXPECT_EQ(a->_hairCol, b->_hairCol);
    EXPECT_EQ(a->_head_path, b->_head_path);
  }
}

TEST(GemColor, DrawnFromTheGemColours) {
  Random rng(8);
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(In(kGemColors, getRadGemColor(rng)));
}

}  // namespace
}  // namespace qv
