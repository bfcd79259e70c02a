/*
 * Checks the static name, look and stage tables, mostly by walking each list and comparing it with
 * facts written in the test. Shared lists are checked through one table of cases, where Repeated
 * reports duplicates so that a deliberate repeat can be told from a slip. Other cases tie tables
 * to each other, such as gem, head and body entries of kBossLooks to the lists they must appear
 * in. The last two cases run the motion rules over the same lists. The cases share no mutable
 * state and may run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <span>
#include <string>

#include "data/boss_looks.h"
#include "data/enemy_names.h"
#include "data/goal_stages.h"
#include "data/motion_names.h"
#include "data/name_emoji.h"
#include "platform/time/random.h"

namespace qv {
namespace {

// Names that occur more than once in a list.
std::map<std::string_view, int> Repeated(std::span<const std::string_view> list) {
  std::map<std::string_view, int> count;
  for (std::string_view n : list) ++count[n];
  // Dropping counts below 2 leaves an empty map for a list of unique names, which is what {} in a
  // case row expects.
  std::erase_if(count, [](const auto& kv) { return kv.second < 2; });
  return count;
}

// One expected row: the list, its exact length, and the names allowed to repeat with their total
// number of occurrences, so {"sakurabi", 2} means two entries in all.
struct ListCase {
  const char* name;
  std::span<const std::string_view> list;
  size_t size;
  std::map<std::string_view, int> repeated;
};

TEST(DataTables, NameListsHaveTheirSizesAndOnlyTheIntendedRepeats) {
  // Adding or removing a name means changing the length here too. The last three rows take the
  // length from the list itself, so these may grow freely and are held by the other checks.
  const ListCase cases[] = {
      {"_bossPathArray", _bossPathArray, 60, {}},
      {"_zakoPathArray", _zakoPathArray, 41, {}},
      {"_zakoPath10000Array", _zakoPath10000Array, 25, {}},
      {"_weponBossArray",
       _weponBossArray,
       83,
       {{"sakurabi", 2}, {"Sword9_Purple", 2}, {"Sword1_Bronze", 2}, {"Sword6_Red", 2}}},
      {"_weponZakoArray", _weponZakoArray, 51, {}},
      {"_bossMotions", _bossMotions, 48, {}},
      {"_bossWinMotions", _bossWinMotions, 27, {}},
      {"_zakoMotions", _zakoMotions, 50, {{"motionkosihuri", 2}}},
      {"_attackMotions", _attackMotions, 22, {{"RightHand@Attack01", 2}}},
      {"_swordMotions", _swordMotions, 8, {}},
      {"kBossHairColors", kBossHairColors, 7, {}},
      {"kGemColors", kGemColors, 10, {}},
      {"_headItems", _headItems, _headItems.size(), {}},
      {"_bodyItems", _bodyItems, _bodyItems.size(), {}},
      {"_gemAvatarArray", _gemAvatarArray, _gemAvatarArray.size(), {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.list.size(), c.size) << c.name;
    EXPECT_FALSE(c.list.empty()) << c.name;
    EXPECT_EQ(Repeated(c.list), c.repeated) << c.name;
    for (std::string_view n : c.list) {
      EXPECT_FALSE(n.empty()) << c.name;
      // StageData splits motion text at each comma, so a motion name holding one would turn into
      // two motions. Quotes are barred in the same pass.
      EXPECT_EQ(n.find_first_of("\","), std::string_view::npos) << c.name << ": " << n;
    }
  }
}

TEST(DataTables, ZakoListsPerBossCounter) {
  const std::pair<int64_t, size_t> sizes[] = {{1, 4}, {2, 9}, {3, 9}, {4, 4}, {5, 9}, {6, 11}, {7, 12}};
  for (const auto& [counter, size] : sizes) {
    EXPECT_EQ(ZakoPathsForBossCounter(counter).size(), size) << counter;
  }
  // This counts distinct names that repeat, not surplus entries: counter 2 has 9 entries, of which
  // 4 names occur at least twice.
  EXPECT_EQ(Repeated(ZakoPathsForBossCounter(2)).size(), 4u);
  EXPECT_EQ(Repeated(ZakoPathsForBossCounter(6)).size(), 5u);
  EXPECT_EQ(ZakoPathsForBossCounter(7).back(), "HumanBike_satomi");
  // Counters outside 1 to 7 give an empty list rather than falling back to a neighbour, so a
  // caller must have another source of avatars for them.
  for (int64_t other : {-1, 0, 8, 64}) EXPECT_TRUE(ZakoPathsForBossCounter(other).empty());
}

TEST(DataTables, EditorListsMatchTheLooksTheyComeFrom) {
  for (std::string_view g : _gemAvatarArray) EXPECT_NE(g.find("gem_"), std::string_view::npos);
  for (const BossLook& b : kBossLooks) {
    // The check runs from the looks to the lists: a list may hold extra names, but a gem path,
    // head or body used by a look must be present in its list.
    if (b.path.find("gem_") != std::string_view::npos) {
      EXPECT_NE(std::ranges::find(_gemAvatarArray, b.path), _gemAvatarArray.end()) << b.path;
    }
    if (!b.head_path.empty()) {
      EXPECT_NE(std::ranges::find(_headItems, b.head_path), _headItems.end()) << b.head_path;
    }
    if (!b.body_path.empty()) {
      EXPECT_NE(std::ranges::find(_bodyItems, b.body_path), _bodyItems.end()) << b.body_path;
    }
  }
}

TEST(DataTables, BossLooks) {
  EXPECT_EQ(kBossLooks.size(), 63u);
  EXPECT_EQ(kBossLooks.front().path, "BearGirl");
  // The array is zero-based while bosses count from 1, hence index 36 for boss 37.
  EXPECT_EQ(kBossLooks[36].body_path, "Tiger");  // boss 37
  EXPECT_EQ(kBossLooks[40].fanneruPath, "animal_rabbit_gray_fanneru");
  EXPECT_EQ(kBossLooks.back().hairCol, "#FF0000");
  for (const BossLook& b : kBossLooks) {
    EXPECT_FALSE(b.path.empty());
    // Both directions count: a positive number needs a path, and a path needs a positive number.
    EXPECT_EQ(b.fanneruCount > 0, !b.fanneruPath.empty()) << b.path;
  }
}

TEST(DataTables, GoalStagesRiseFrom100To10e16) {
  EXPECT_EQ(_clearRewardStageArray.size(), 30u);
  EXPECT_EQ(_clearRewardStageArray.front(), 100);
  EXPECT_EQ(_clearRewardStageArray.back(), 10000000000000000LL);
  // Passing less_equal makes the sort check strict: it fails as soon as a stage is less than or
  // equal to the one before, so 100, 100 is rejected as well as 500, 100.
  EXPECT_TRUE(std::ranges::is_sorted(_clearRewardStageArray, std::ranges::less_equal{}) &&
              std::ranges::adjacent_find(_clearRewardStageArray) == _clearRewardStageArray.end());
}

TEST(DataTables, NameEmojiKeepTheirBytes) {
  EXPECT_EQ(kNameEmoji.size(), 331u);
  EXPECT_EQ(kNameEmoji.front(), "\xF0\x9F\x98\x81");                      // grinning face
  EXPECT_EQ(kNameEmoji.back(), "\xE2\x98\xAF\xEF\xB8\x8F");               // yin yang + VS16
  // Eight bytes, two code points side by side with no joiner between them; inserting one would
  // change the entry.
  EXPECT_EQ(kNameEmoji[57], "\xF0\x9F\x91\xA8\xF0\x9F\x8E\x93");          // man, graduation cap
  EXPECT_EQ(kNameEmoji[61], "\xF0\x9F\xA7\x9C\xE2\x99\x80\xEF\xB8\x8F");  // merperson, female
  for (std::string_view e : kNameEmoji) {
    EXPECT_FALSE(e.empty());
    EXPECT_EQ(e.find(' '), std::string_view::npos);
    // The cast matters where char is signed: a stray continuation byte such as 0x98 would
    // otherwise convert to a huge unsigned value and pass. Letters and digits, below 0x80, fail
    // too.
    EXPECT_GE(static_cast<unsigned char>(e[0]), 0xE2u) << "each entry opens with an emoji";
  }
}

TEST(MotionNames, AttackMotionsByNamePartOrList) {
  // Z_Attack fails while Zombie@Z_Attack passes, so the word Attack alone is not enough and the
  // prefix belongs to the name.
  const std::pair<const char*, bool> cases[] = {
      {"f02_kick_22", true},   {"punch_23", true},      {"f02_punch_20", true},         {"f02_special_21", true},
      {"sword_homerun", true}, {"KarateKata", true},    {"Zombie@Z_Attack", true},      {"Z_Attack", false},
      {"dance", false},        {"motionkabuki", false}, {"motion_double_sword", false}, {"", false},
  };
  for (const auto& [name, attack] : cases) EXPECT_EQ(rules::IsAttackMotion(name), attack) << name;
  EXPECT_TRUE(rules::IsBossMotion("motionballet"));
  EXPECT_FALSE(rules::IsBossMotion("f02_kick_22"));
}

TEST(MotionNames, RandomPicksComeFromTheirLists) {
  // The fixed seed makes the 40 rounds repeatable; both pickers draw from the same generator in
  // turn.
  Random rng(4);
  for (int i = 0; i < 40; ++i) {
    EXPECT_NE(std::ranges::find(_swordMotions, rules::GetRandomSwordMotion(rng)), _swordMotions.end());
    EXPECT_NE(std::ranges::find(_attackMotions, rules::GetRandomAttackMotion(rng)), _attackMotions.end());
  }
}

}  // namespace
}  // namespace qv
