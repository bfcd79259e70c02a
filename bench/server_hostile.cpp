// The server under hostile clients, on SQLite (the store plays no part):
//   - 500 slowloris connections (headers that never end) and 64 silent sockets open while a
//     normal client makes requests on fresh connections: its p99 (goal ≤ 50 ms);
//   - a 1 GiB chunked body and 1,000,000 header lines: the answers (413, 431) and the server's
//     resident memory above idle while they stream in (goal ≤ +20 MB each).
// Absolute times depend on the machine's load: the load average is printed beside them.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/harness/raw_connection.h"
#include "server/harness/server_process.h"
#include "server_common.h"

namespace {

using qv::server::harness::RawConnection;
using qv::server::harness::ResidentKiB;
using Clock = std::chrono::steady_clock;

// Streams `send` (until it reports the connection closed) while sampling the server's memory;
// returns the peak resident KiB above `idle` and the answer's status.
template <class Send>
std::pair<long, int> Flood(const qv::server::harness::ServerProcess& server, long idle, Send send) {
  RawConnection c(server.port());
  long peak = idle;
  bool done = false;
  std::thread sampler([&] {
    while (!done) {
      peak = std::max(peak, ResidentKiB(server.pid()));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  std::thread sender([&] { send(c); });
  auto answers = c.Read(1, std::chrono::seconds(60));
  sender.join();
  done = true;
  sampler.join();
  return {peak - idle, answers.empty() ? 0 : answers[0].status};
}

}  // namespace

int main() {
  std::printf("load average before: %s\n", qv::bench::LoadAverage().c_str());
  qv::server::harness::TempDir dir("qv-bench-hostile");
  qv::server::harness::ServerProcess server({"--data", dir.path(), "--quiet", "--rate-limit", "0"});
  if (!server.Ok()) {
    std::printf("server did not start: %s\n", server.Error().c_str());
    return 1;
  }
  int failures = 0;
  const std::string health = "GET /quorvane/health HTTP/1.1\r\nHost: b\r\nConnection: close\r\n\r\n";
  {
    RawConnection warm(server.port());
    warm.Send(health);
    warm.Read(1);
  }
  long idle = ResidentKiB(server.pid());

  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 64; ++i) held.push_back(std::make_unique<RawConnection>(server.port()));
  for (int i = 0; i < 500; ++i) {
    held.push_back(std::make_unique<RawConnection>(server.port()));
    held.back()->Send("POST /quorvane/health HTTP/1.1\r\nHost: b\r\nX-Slow: a");
  }
  std::vector<double> ms;
  auto until = Clock::now() + std::chrono::seconds(5);  // well inside the 10 s header timeout
  while (Clock::now() < until) {
    auto t0 = Clock::now();
    RawConnection c(server.port());
    c.Send(health);
    auto a = c.Read(1);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    if (a.empty() || a[0].status != 200) ++failures;
    for (size_t i = 64 + ms.size() % 500; i < held.size(); i += 97) held[i]->Send("b");  // keep dribbling
  }
  double p50 = qv::bench::Percentile(ms, 0.5), p99 = qv::bench::Percentile(ms, 0.99);
  std::printf(
      "normal client beside 500 slowloris + 64 silent sockets: %zu requests, p50 %.2f ms, p99 %.2f ms"
      "  [goal p99 <= 50 ms: %s]\n",
      ms.size(), p50, p99, p99 <= 50 ? "met" : "MISSED");
  held.clear();

  auto [bodyKiB, bodyStatus] = Flood(server, idle, [](RawConnection& c) {
    c.Send("POST /quorvane/api/ranking/saveRanking.php HTTP/1.1\r\nHost: b\r\nTransfer-Encoding: chunked\r\n\r\n");
    std::string chunk = "100000\r\n" + std::string(0x100000, 'a') + "\r\n";
    for (int i = 0; i < 1024 && c.Send(chunk); ++i) {}
  });
  std::printf("1 GiB chunked body: answer %d, resident memory +%.1f MB over idle  [goal 413 and <= +20 MB: %s]\n",
              bodyStatus, bodyKiB / 1024.0, bodyStatus == 413 && bodyKiB <= 20 * 1024 ? "met" : "MISSED");
  auto [headKiB, headStatus] = Flood(server, idle, [](RawConnection& c) {
    c.Send("GET /quorvane/health HTTP/1.1\r\nHost: b\r\n");
    std::string block;
    for (int i = 0; i < 1000; ++i) block += "X-Line: value\r\n";
    for (int i = 0; i < 1000 && c.Send(block); ++i) {}
    c.Send("\r\n");
  });
  std::printf("1,000,000 header lines: answer %d, resident memory +%.1f MB over idle  [goal 431 and <= +20 MB: %s]\n",
              headStatus, headKiB / 1024.0, headStatus == 431 && headKiB <= 20 * 1024 ? "met" : "MISSED");
  if (server.Stop() != 0) ++failures;
  std::printf("load average after: %s\n", qv::bench::LoadAverage().c_str());
  return failures ? 1 : 0;
}
