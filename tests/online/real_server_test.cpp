// The game against its own server, both for real: a later boot that plays through a few
// stages, goes to the background and comes back; the server then holds the player's snapshots,
// play time and ranking rows, read back from its database.
#include <gtest/gtest.h>

#include <ctime>

#include "server/database.h"
#include "server/harness/server_process.h"
#include "server/store.h"
#include "support/game_run.h"

namespace qv::test {
namespace {

TEST(RealServer, ALaterBootLeavesItsSnapshotPlayTimeAndRankingOnTheServer) {
  server::harness::TempDir serverDir("qv-online-server");
  server::harness::ServerProcess srv({"--data", serverDir.path(), "--rate-limit", "0", "--quiet"});
  ASSERT_TRUE(srv.Ok()) << srv.Error();

  TempDir gameDir;
  GameRun game(gameDir.Path(), "en", 11, 1767225600);
  game.SetSetting("server", srv.BaseUrl());
  game.Run("wait 2\nrestart\nwait 3");  // a first boot, then a later one
  game.Run("repeat 20000 tap until key stageNo = 6");
  game.Run("suspend\nwait 1\nclock +600\nresume\nwait 3");
  game.Run("wait 11");  // the last throttled ranking send
  auto k = game.Keys({"uid", "userName", "totalPlayTime", "maxClearStage", "maxCoin"});
  ASSERT_EQ(k["maxClearStage"], "5");

  auto store = server::OpenStore(server::ParseStoreAddress("", serverDir.path()));
  auto snapshots = store->Run(server::Stmt::kCountSnapshots, {k["uid"]});
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_GE(snapshots[0].Int(0), 2) << "the first boot's and the later boot's at least";
  auto player = store->Run(server::Stmt::kGetPlayer, {k["uid"]});
  ASSERT_EQ(player.size(), 1u);
  EXPECT_EQ(player[0].Text(2), k["totalPlayTime"]) << "the play time of the last snapshot";

  server::BoardView stage = server::ReadBoard(*store, server::Board::kStage, 0, k["uid"]);
  ASSERT_TRUE(stage.own.has_value());
  EXPECT_EQ(stage.own->score, 5);
  EXPECT_EQ(stage.own->name, k["userName"]);
  EXPECT_EQ(stage.own->rank, 1);
  EXPECT_FALSE(stage.ownFlagged);
  server::BoardView coin = server::ReadBoard(*store, server::Board::kCoin, 0, k["uid"]);
  ASSERT_TRUE(coin.own.has_value());
  EXPECT_EQ(std::to_string(coin.own->score), k["maxCoin"]);
  server::BoardView today =
      server::ReadBoard(*store, server::Board::kToday, server::DayOf(std::time(nullptr)), k["uid"]);
  ASSERT_TRUE(today.own.has_value()) << "today's progress has its row on the server's day";
}

}  // namespace
}  // namespace qv::test
