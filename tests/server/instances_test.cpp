// Several servers on one PostgreSQL database: concurrent uploads through all of them leave every
// board with exact ranks, and the request limit holds across them.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "server/database.h"
#include "server/server.h"
#include "server_fixture.h"

namespace qv::server::test {
namespace {

class InstancesTest : public ServerTest {
 protected:
  // Two more servers on this test's database, beside the fixture's.
  void StartMore(const std::vector<std::string>& extra) {
    for (int i = 0; i < 2; ++i) {
      std::vector<std::string> args{"--data", m_dir->path() + "/data", "--db", m_address.target};
      args.insert(args.end(), extra.begin(), extra.end());
      m_more.push_back(std::make_unique<harness::ServerProcess>(args));
      ASSERT_TRUE(m_more.back()->Ok()) << m_more.back()->Error();
    }
  }
  std::vector<const harness::ServerProcess*> All() const {
    return {m_server.get(), m_more.at(0).get(), m_more.at(1).get()};
  }
  void TearDown() override {
    m_more.clear();
    ServerTest::TearDown();
  }
  std::vector<std::unique_ptr<harness::ServerProcess>> m_more;
};

TEST_P(InstancesTest, ConcurrentUploadsThroughThreeServersKeepRanksExact) {
  StartMore({"--rate-limit", "0"});
  constexpr int kPlayers = 8, kWritersPerServer = 4, kUploads = 100;
  std::mutex mutex;
  std::map<std::string, std::array<int64_t, 3>> best;  // stage, coin, today per player
  std::vector<std::thread> writers;
  for (const harness::ServerProcess* s : All())
    for (int w = 0; w < kWritersPerServer; ++w)
      writers.emplace_back([&, s, seed = writers.size()] {
        httplib::Client c(s->BaseUrl());
        std::mt19937_64 rng(seed);
        for (int i = 0; i < kUploads; ++i) {
          std::string uid = "m" + std::to_string(rng() % kPlayers);
          // Few distinct scores, so that many ties and many shared rank-count rows change at once.
          // Today's progress stays within the stage, so that no upload is flagged.
          int64_t stage = 50 + static_cast<int64_t>(rng() % 500), coin = static_cast<int64_t>(rng() % 300) << 20,
                  today = static_cast<int64_t>(rng() % 50);
          auto r =
              c.Post(protocol::kSaveRankingPath.data(), protocol::EncodeForm(RankingForm(uid, uid, stage, coin, today)),
                     "application/x-www-form-urlencoded");
          ASSERT_TRUE(r);
          ASSERT_EQ(r->status, 200) << r->body;
          std::lock_guard lock(mutex);
          auto [it, fresh] = best.try_emplace(uid, std::array<int64_t, 3>{stage, coin, today});
          if (!fresh)
            it->second = {std::max(it->second[0], stage), std::max(it->second[1], coin),
                          std::max(it->second[2], today)};
        }
      });
  for (auto& t : writers) t.join();

  auto db = OpenDb();
  int64_t day = DayOf(NowSeconds());
  const std::pair<Board, int64_t> boards[] = {{Board::kStage, 0}, {Board::kCoin, 0}, {Board::kToday, day}};
  for (size_t b = 0; b < 3; ++b) {
    for (const auto& [uid, scores] : best) {
      int64_t above = 0;
      for (const auto& [other, s2] : best) above += s2[b] > scores[b];
      auto view = ReadBoard(*db, boards[b].first, boards[b].second, uid, 1);
      ASSERT_TRUE(view.own) << uid;
      EXPECT_EQ(view.own->score, scores[b]) << "board " << b + 1 << " " << uid;
      EXPECT_EQ(view.own->rank, above + 1) << "board " << b + 1 << " " << uid;
    }
  }
}

TEST_P(InstancesTest, TheRateLimitHoldsAcrossServers) {
  StartServer({"--rate-limit", "1", "--rate-burst", "6"});
  StartMore({"--rate-limit", "1", "--rate-burst", "6"});
  int ok = 0, limited = 0;
  for (int i = 0; i < 12; ++i) {
    httplib::Client c(All()[i % 3]->BaseUrl());
    auto r = c.Get("/quorvane/health");
    ASSERT_TRUE(r);
    (r->status == 200 ? ok : limited)++;
  }
  // One bucket of six for the client, whichever server it asks; at most one more refills.
  EXPECT_GE(ok, 6);
  EXPECT_LE(ok, 7);
  EXPECT_EQ(ok + limited, 12);
}

INSTANTIATE_TEST_SUITE_P(Postgres, InstancesTest, ::testing::Values("postgresql"));

}  // namespace
}  // namespace qv::server::test
