// showRanking on a board of 10,000,000 players: the page of the top 100 plus the asking player's
// own rank and row, for players picked at random over the whole board, one request at a time on
// a kept-alive connection. Same-run baseline: the trivial health handler on the same server.
// Goal: p99 ≤ 5 ms. The database generates the board's rows itself, a million per transaction,
// then its rank counts are rebuilt from the rows.
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "server/database.h"
#include "server/harness/server_process.h"
#include "server/store.h"
#include "server_common.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPlayers = 10'000'000;
constexpr int kSeedChunk = 1'000'000;
constexpr int kRequests = 2'000;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string Uid(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "g%d", i);
  return b;
}

std::vector<double> Time(httplib::Client& c, const std::vector<std::string>& paths, long& failures) {
  std::vector<double> ms;
  ms.reserve(paths.size());
  for (const auto& p : paths) {
    auto t0 = Clock::now();
    auto r = c.Get(p.c_str());
    ms.push_back(Ms(Clock::now() - t0));
    if (!r || r->status != 200) ++failures;
  }
  return ms;
}

}  // namespace

int main() {
  qv::bench::BenchStores stores;
  int failures = 0;
  std::mt19937_64 rng(12);

  for (const auto& store : stores.All("bench_board")) {
    auto t0 = Clock::now();
    {
      auto db = qv::server::OpenStore(qv::server::ParseStoreAddress(store.dbUrl, ""));
      for (int from = 0; from < kPlayers; from += kSeedChunk) {
        db->Begin();
        qv::server::SeedSeries(*db, qv::server::Board::kStage, 0, from, from + kSeedChunk - 1, 3'000'000,
                               1'766'500'000);
        db->Commit();
      }
      db->Begin();
      qv::server::RebuildRankCounts(*db, qv::server::Board::kStage, 0);
      db->Commit();
    }
    std::printf("%-10s seeded %d players in %.1f s\n", store.name.c_str(), kPlayers, Ms(Clock::now() - t0) / 1000);

    std::vector<std::string> args = store.serverArgs;
    args.insert(args.end(), {"--quiet", "--rate-limit", "0"});
    qv::server::harness::ServerProcess server(args);
    if (!server.Ok()) {
      std::printf("%s: server did not start: %s\n", store.name.c_str(), server.Error().c_str());
      ++failures;
      continue;
    }
    httplib::Client c(server.BaseUrl());
    c.set_keep_alive(true);
    std::vector<std::string> pages, health(kRequests, "/quorvane/health");
    for (int i = 0; i < kRequests; ++i)
      pages.push_back("/quorvane/api/ranking/showRanking.php?t=1&lang=en&type=event&myID=" +
                      Uid(static_cast<int>(rng() % kPlayers)) + "&isE=true&ver=0.1.0&isIOS=");
    long bad = 0;
    Time(c, std::vector<std::string>(pages.begin(), pages.begin() + 200), bad);  // warm-up
    auto base = Time(c, health, bad);
    auto page = Time(c, pages, bad);
    double p99 = qv::bench::Percentile(page, 0.99);
    std::printf("%-10s trivial handler  p50 %6.2f ms  p99 %6.2f ms\n", store.name.c_str(),
                qv::bench::Percentile(base, 0.5), qv::bench::Percentile(base, 0.99));
    std::printf("%-10s showRanking      p50 %6.2f ms  p99 %6.2f ms  [goal p99 <= 5 ms: %s]\n", store.name.c_str(),
                qv::bench::Percentile(page, 0.5), p99, p99 <= 5 ? "met" : "MISSED");
    if (bad) {
      std::printf("%-10s %ld requests failed\n", store.name.c_str(), bad);
      ++failures;
    }
    if (server.Stop() != 0) ++failures;
  }
  return failures ? 1 : 0;
}
