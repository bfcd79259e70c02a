// The loading panel's texts and its time-out.
#include <gtest/gtest.h>

#include "support/in_game.h"

namespace qv::test {
namespace {

class Loading : public InGame {};

// The second text also shows that a lower stage after a higher one still finds its next goal
// (the search start only moves forward otherwise).
TEST_F(Loading, GoalTextInBothLanguages) {
  Com::_isE = false;
  EXPECT_EQ(com->GetGoalLoadingStr(15000),
            "次のゴール\nステージ <color=#FFF>2万</color>\n\n現在\nステージ <color=#FFF>1万5000</color>");
  Com::_isE = true;
  EXPECT_EQ(com->GetGoalLoadingStr(1500),
            "NextGoal\nStage <color=#FFF>5,000</color>\n\nNow\nStage <color=#FFF>1,500</color>");
}

TEST_F(Loading, TimesOutOnceAndOnlyTheNewestPanelCounts) {
  int calls = 0;
  com->ShowLoading(1, [&calls] { ++calls; });
  com->ShowLoading(2, [&calls] { calls += 10; });  // newer: the first one's time-out is void
  EXPECT_TRUE(Active("Canvas/Loading"));
  EXPECT_NE(TextOf("Canvas/Loading/LoadingTxt").find("<size=32>Loading..</size>"), std::string::npos);
  Wait(1.2);
  EXPECT_EQ(calls, 0);
  Wait(1);
  EXPECT_EQ(calls, 10);
  EXPECT_FALSE(Active("Canvas/Loading"));
  EXPECT_FALSE(com->isSameSkipCount());  // a time-out happened since the ad layer's mark
}

// Every hint is drawn over enough panels; the golden-egg hint, which carries its own prefix,
// never reads with it twice.
TEST_F(Loading, HintsCarryTheirPrefixOnce) {
  for (bool isE : {false, true}) {
    Com::_isE = isE;
    int hints = 0;
    for (int i = 0; i < 400; ++i) {
      com->SetLoadingTxt();
      const std::string t = TextOf("Canvas/Loading/LoadingTxt");
      hints += t.find(isE ? "Hint：" : "ヒント：") != std::string::npos;
      EXPECT_EQ(t.find(isE ? "Hint：Hint：" : "ヒント：ヒント："), std::string::npos) << t;
    }
    EXPECT_GT(hints, 300) << "day 1 draws mostly hints";
  }
}

}  // namespace
}  // namespace qv::test
