// The store seam on both backends: statements whose rows nobody reads may travel with the next
// one (PostgreSQL sends them in one pipeline), yet they keep their order, a failure among them
// fails the whole transaction, and the connection serves on afterwards.
#include <gtest/gtest.h>

#include "server/database.h"
#include "server_fixture.h"

namespace qv::server::test {
namespace {

TEST_P(ServerTest, DeferredWritesKeepTheirOrderAndFailWithTheirTransaction) {
  auto db = OpenDb();
  // A read in the same transaction sees the deferred writes before it.
  db->Begin();
  db->Defer(Stmt::kSeedPlayer, {"s1", "first", int64_t{5}});
  db->Defer(Stmt::kUpsertScore, {int64_t{1}, int64_t{0}, "s1", int64_t{40}, int64_t{0}, int64_t{5}});
  auto name = db->Run(Stmt::kPlayerName, {"s1"});
  ASSERT_EQ(name.size(), 1u);
  EXPECT_EQ(name[0].Text(0), "first");
  db->Commit();

  // The second rebuild of one level's counts collides with the first (same keys): the log line
  // deferred before them must not land either.
  bool failed = false;
  try {
    db->Begin();
    db->Defer(Stmt::kInsertLog, {"s1", "lost", int64_t{6}});
    for (int i = 0; i < 2; ++i) db->Defer(Stmt::kRebuildRankCounts, {int64_t{1}, int64_t{0}, int64_t{0}, int64_t{56}});
    db->Commit();
  } catch (const StoreError&) {
    failed = true;
    db->Rollback();
  }
  EXPECT_TRUE(failed);
  EXPECT_EQ(CountRows("logs", "s1"), 0);

  db->Begin();
  db->Defer(Stmt::kInsertLog, {"s1", "kept", int64_t{7}});
  db->Commit();
  EXPECT_EQ(CountRows("logs", "s1"), 1);
  bool flagged = true;
  auto own = ReadOwn(*db, Board::kStage, 0, "s1", flagged);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->score, 40);
  EXPECT_FALSE(flagged);
}

}  // namespace
}  // namespace qv::server::test
