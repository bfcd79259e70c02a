// The save-store layer on the controller: the integer read cache and its edge cases.
#include <gtest/gtest.h>

#include "battle/com.h"
#include "platform/prefs/prefs_store.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

class SaveStore : public InGame {};

TEST_F(SaveStore, IntegerReadsCacheTheFirstResultIncludingTheDefault) {
  EXPECT_EQ(com->LoadLocalInt("mugenInputStage", 1000), 1000);
  com->SaveLocalLong("mugenInputStage", 5);
  // Served from the cache even when the store changes behind it.
  com->Store().SetInt("mugenInputStage", 77);
  EXPECT_EQ(com->LoadLocalInt("mugenInputStage", 1000), 5);

  EXPECT_EQ(com->LoadLocalInt("neverWritten", 0), 0);
  EXPECT_EQ(com->LoadLocalInt("neverWritten", 1), 0);   // the first default stays
  EXPECT_EQ(com->LoadLocalLong("neverWritten", 9), 0);  // both names share the cache
  EXPECT_FALSE(com->IsExistSave("neverWritten"));
}

TEST_F(SaveStore, AddLocalOnAnAbsentKeyStoresTheAddition) {
  EXPECT_EQ(com->AddLocal("counter", 3), 3);
  EXPECT_EQ(com->Store().GetInt("counter", -1), 3);
  EXPECT_EQ(com->AddLocal("counter", -5), -2);
}

TEST_F(SaveStore, DeleteKeepsTheCachedValueUntilTheSceneRestarts) {
  com->SaveLocalInt("waitBossStage", 20);
  com->SaveLocalInt("waitBossStage", 0);
  com->DeleteKey("waitBossStage");
  EXPECT_FALSE(com->IsExistSave("waitBossStage"));
  EXPECT_EQ(com->LoadLocalInt("waitBossStage", 0), 0);

  com->SaveLocalInt("other", 8);
  com->DeleteKey("other");
  EXPECT_EQ(com->LoadLocalInt("other", 0), 8);  // the cache is not touched by a delete
  game->Run("restart\nwait 1");
  EXPECT_EQ(Com::_this->LoadLocalInt("other", 0), 0);  // a new scene reads the store again
}

TEST_F(SaveStore, KindsAndPresence) {
  com->SaveLocalFloat("volSE", 0);
  EXPECT_TRUE(com->IsExistSave("volSE"));
  EXPECT_EQ(com->LoadLocalFloat("volSE"), 0);
  EXPECT_EQ(com->LoadLocal("absentString"), "");
  EXPECT_EQ(com->LoadLocalFloat("absentFloat"), 0);
  com->SaveLocal("userName", "🐱Student12 <b>x</b>");
  EXPECT_EQ(com->LoadLocal("userName"), "🐱Student12 <b>x</b>");
  com->SaveLocalBool("isShowIosRequestStoreReview", true);
  EXPECT_TRUE(com->LoadLocalBool("isShowIosRequestStoreReview"));
  EXPECT_FALSE(com->LoadLocalBool("isSuccessIosRequestStoreReview"));
}

}  // namespace
}  // namespace qv::test
