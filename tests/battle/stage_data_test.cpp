/*
 * Pins down how StageData turns its text arguments into fields, how Init sets flags from the path,
 * and how ToString prints the result. Construction and Init are separate steps: the constructor
 * splits and stores, and flags change only once Init runs. Each case builds its own records, so
 * nothing carries over between them.
 */
#include "battle/stage_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

using Names = std::vector<std::string>;

TEST(StageData, DefaultsOfAnEmptyRecord) {
  const StageData sd;
  // The default is one empty motion, not an empty list, the same result as splitting empty text.
  EXPECT_EQ(sd._motions, Names{""});
  EXPECT_TRUE(sd._hand_r_wepons.empty());
  EXPECT_TRUE(sd._win_motions.empty());
  EXPECT_EQ(sd._weponLenRate, 1.0f);
  EXPECT_EQ(sd._fanneruCount, 0);
}

// A comma always separates two parts, even empty ones: "a,,b," has three commas and so gives four
// motions, the second and last of them empty.
TEST(StageData, MotionTextSplitsAtEveryComma) {
  const std::pair<const char*, Names> cases[] = {
      {"", {""}},
      {"dance", {"dance"}},
      {"sword_hammer,sword_ryoute_idle_hasou", {"sword_hammer", "sword_ryoute_idle_hasou"}},
      {"a,,b,", {"a", "", "b", ""}},
  };
  for (const auto& [text, motions] : cases) {
    const StageData sd("human_Male", text, "", "", "", "", "", 0, "", "");
    EXPECT_EQ(sd._motions, motions) << '"' << text << '"';
  }
}

// For hands, an empty argument gives an empty list, unlike motions, where it gives one empty
// entry.
TEST(StageData, EmptyArgumentsMeanNone) {
  const StageData none("human_Male", "", "", "", "", "", "", 0, "", "");
  EXPECT_TRUE(none._hand_r_wepons.empty());
  EXPECT_TRUE(none._hand_l_wepons.empty());
  EXPECT_TRUE(none._head_path.empty());

  // Nearly all arguments are strings, so a swapped pair would still compile. Distinct values here
  // fix the order: path, motions, head, right hand, left hand, body, hair colour, count, its path,
  // silhouette colour.
  const StageData full("human_Honoka_R_blue", "dance", "Syobon", "SchoolChair", "Negi", "Deer_male_prefab", "#734e30",
                       2, "BretonShield_fanneru", "#000000");
  EXPECT_EQ(full._hand_r_wepons, Names{"SchoolChair"});
  EXPECT_EQ(full._hand_l_wepons, Names{"Negi"});
  EXPECT_EQ(full._head_path, "Syobon");
  EXPECT_EQ(full._body_path, "Deer_male_prefab");
  EXPECT_EQ(full._hairCol, "#734e30");
  EXPECT_EQ(full._fanneruCount, 2);
  EXPECT_EQ(full._fanneruPath, "BretonShield_fanneru");
  EXPECT_EQ(full._siruetoCol, "#000000");
  EXPECT_FALSE(full._isJuel) << "the constructor does not derive flags";
}

TEST(StageData, InitDerivesGemAndPanzyanFlags) {
  struct Case {
    const char* path;
    bool isJuel, isPanzyan;
  };
  const Case cases[] = {
      {"gem_bear", true, false}, {"obj_PanzyanTamanori_avatar", false, true}, {"human_Male", false, false}};
  for (const auto& c : cases) {
    StageData sd;
    sd._path = c.path;
    sd.Init();
    EXPECT_EQ(sd._isJuel, c.isJuel) << c.path;
    EXPECT_EQ(sd._isPanzyan, c.isPanzyan) << c.path;
  }
  StageData empty;
  // Starting from true makes the early exit visible; deriving from an empty path would have reset
  // it to false.
  empty._isJuel = true;
  empty.Init();
  EXPECT_TRUE(empty._isJuel) << "an empty path leaves the flags alone";
}

TEST(StageData, ToStringListsPathMotionsAndHands) {
  const StageData bare("BearGirl", "", "", "", "", "", "", 0, "", "");
  // Each motion is followed by a comma and a space, so the single empty motion prints as "1/, /".
  EXPECT_EQ(bare.ToString(), "_path=BearGirl/_motions.len=1/, /_hand_r_wepons=null/_hand_l_wepons=null/");

  const StageData armed("bearHead", "AY_08_pancake_eat", "", "Salmon_old_prefab", "Salmon_old_prefab", "", "", 0, "",
                        "");
  // The hands print differently: the right one gives just its length, the left one also its first
  // weapon. Both hold the same prefab here to show that.
  EXPECT_EQ(armed.ToString(),
            "_path=bearHead/_motions.len=1/AY_08_pancake_eat, /_hand_r_wepons.len=1/"
            "_hand_l_wepons.len=1[0]=Salmon_old_prefab/");

  StageData noMotions("human_Male", "a,b", "", "", "Katana", "", "", 0, "", "");
  EXPECT_EQ(noMotions.ToString(),
            "_path=human_Male/_motions.len=2/a, b, /_hand_r_wepons=null/"
            "_hand_l_wepons.len=1[0]=Katana/");
  // With no motions at all the whole _motions segment disappears, whereas an empty hand prints as
  // null.
  noMotions._motions.clear();
  EXPECT_EQ(noMotions.ToString(), "_path=human_Male/_hand_r_wepons=null/_hand_l_wepons.len=1[0]=Katana/");
}

}  // namespace
}  // namespace qv
