// Requests per second with wrk on loopback (4 threads, 64 connections), on SQLite and on
// PostgreSQL, against the trivial health handler of the same server in the same run (same
// connections, same body):
//   - saveRanking raising one of 5,000 players' scores (every request a real write);
//   - saveRanking with a new player on every request (player row, three board rows, their rank
//     counts all new);
//   - showRanking of the stage board with the asking player's own row and exact rank.
//   - on PostgreSQL, saveRanking with new players through three servers on one database (the
//     64 connections split over them) against one server.
// Goals: saveRanking with new players ≥ 50 % of the trivial rate on SQLite, ≥ 25 % on
// PostgreSQL; showRanking with the own row ≥ 50 %; three servers ≥ 2× one.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <pqxx/pqxx>
#include <string>
#include <thread>
#include <vector>

#include "core/settings.h"
#include "server/harness/server_process.h"
#include "server_common.h"

namespace {

// wrk script: each request a saveRanking form with a rising score, scrambled as the game does
// (Base64 of 7 characters + decimal + the score suffix).
enum class Mode { kRising, kNewPlayers, kPage };

std::string WrkScript(const std::string& path, const std::string& suffix, Mode mode = Mode::kRising) {
  const char* player = mode == Mode::kNewPlayers ? R"(string.format("n%07d%07d", salt, counter))"
                                                 : R"(string.format("b%04d", counter % 5000))";
  return R"(
local b64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
local function enc(s)
  local out, n = {}, #s
  for i = 1, n, 3 do
    local a, b, c = s:byte(i, i + 2)
    local v = a * 65536 + (b or 0) * 256 + (c or 0)
    local c1 = math.floor(v / 262144) % 64
    local c2 = math.floor(v / 4096) % 64
    local c3 = math.floor(v / 64) % 64
    local c4 = v % 64
    out[#out + 1] = b64:sub(c1 + 1, c1 + 1) .. b64:sub(c2 + 1, c2 + 1) ..
      (b and b64:sub(c3 + 1, c3 + 1) or "=") .. (c and b64:sub(c4 + 1, c4 + 1) or "=")
  end
  return table.concat(out)
end
local function esc(s) return (s:gsub("[^%w%-%._~]", function(ch) return string.format("%%%02X", ch:byte()) end)) end
local suffix = ")" +
         suffix + R"("
local counter = 0
local salt = 0
-- Every wrk thread has its own Lua state with the same unseeded random numbers: what keeps the
-- players of threads, of wrk processes run at once (their number is the script's argument) and
-- of earlier runs apart is the thread's index (a global that setup gives each thread's state:
-- a local of the same name would hide it), that number and the clock.
local threads = 0
function setup(thread)
  threads = threads + 1
  thread:set("index", threads)
end
function init(args) salt = (os.time() % 100000) * 100 + (tonumber(args[1]) or 0) * 10 + index end
function request()
  counter = counter + 1
  local player = )" +
         std::string(player) + R"(
  if )" + (mode == Mode::kPage ? "true" : "false") +
         R"( then
    return wrk.format("GET", ")" +
         path + R"(?t=1766500000&lang=en&type=event&myID=" .. player .. "&isE=true&ver=0.1.0&isIOS=")
  end
  local stage = 100 + counter
  local function sc(v) return esc(enc("abc1234" .. tostring(v) .. suffix)) end
  local body = "isEnglish=true&maxCoin=" .. sc(stage * 37) .. "&dayProgressStage=" .. sc(math.floor(stage / 2)) ..
    "&maxClearStage=" .. sc(stage) .. "&save=1&userHash=" .. player .. "&userName=bench%20" .. player ..
    "&dev=Desktop%7Cbench%7Cmodel%7CDebian%2012&playCount=2&localTime=1766500000&ver=0.1.0"
  return wrk.format("POST", ")" +
         path + R"(", {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end
)";
}

// A field stays 0 when its line is absent from wrk's output. For non2xx that is the normal case,
// as wrk prints that line only when there were such answers.
struct WrkResult {
  double rps = 0, p50ms = 0, p99ms = 0;
  long non2xx = 0;
};

// `tag`: tells apart the players of wrk processes that run at the same time (0 to 9).
WrkResult RunWrk(const std::string& url, const std::string& script, int seconds, int threads = 4, int connections = 64,
                 int tag = 0) {
  std::string cmd = "wrk -t" + std::to_string(threads) + " -c" + std::to_string(connections) + " -d" +
                    std::to_string(seconds) + "s --latency -s " + script + " " + url + " -- " + std::to_string(tag) +
                    " 2>&1";
  WrkResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char line[512];
  auto ms = [](const char* s) {
    double v = std::atof(s);
    if (std::strstr(s, "us")) return v / 1000;
    if (std::strstr(s, "ms")) return v;
    return v * 1000;  // "s"
  };
  while (std::fgets(line, sizeof line, p)) {
    if (std::sscanf(line, " Requests/sec: %lf", &r.rps) == 1) continue;
    char val[64];
    if (std::sscanf(line, " 50%% %63s", val) == 1) r.p50ms = ms(val);
    if (std::sscanf(line, " 99%% %63s", val) == 1) r.p99ms = ms(val);
    std::sscanf(line, " Non-2xx or 3xx responses: %ld", &r.non2xx);
  }
  pclose(p);
  return r;
}

}  // namespace

int main() {
  if (std::system("command -v wrk >/dev/null 2>&1") != 0) {
    std::printf("server_throughput: wrk is not installed (scripts/setup installs it)\n");
    return 1;
  }
  qv::Settings settings = qv::Settings::Load(std::string(QV_SOURCE_DIR) + "/settings/game.conf");
  qv::bench::BenchStores stores;
  qv::server::harness::TempDir dir("qv-bench-wrk");
  std::string trivial = dir.path() + "/trivial.lua", save = dir.path() + "/save.lua", fresh = dir.path() + "/fresh.lua",
              page = dir.path() + "/page.lua";
  const std::string suffix = settings.Get("score_suffix");
  std::ofstream(trivial) << WrkScript("/quorvane/health", suffix);
  std::ofstream(save) << WrkScript("/quorvane/api/ranking/saveRanking.php", suffix);
  std::ofstream(fresh) << WrkScript("/quorvane/api/ranking/saveRanking.php", suffix, Mode::kNewPlayers);
  std::ofstream(page) << WrkScript("/quorvane/api/ranking/showRanking.php", suffix, Mode::kPage);
  std::printf("load average before: %s\n", qv::bench::LoadAverage().c_str());
  int failures = 0;
  for (const auto& store : stores.All("bench_wrk")) {
    std::vector<std::string> args = store.serverArgs;
    args.insert(args.end(), {"--data", dir.path(), "--quiet", "--rate-limit", "0", "--threads", "64"});
    qv::server::harness::ServerProcess server(args);
    if (!server.Ok()) {
      std::printf("%s: server did not start: %s\n", store.name.c_str(), server.Error().c_str());
      ++failures;
      continue;
    }
    // Warm-up: connections (the read pool's too), pages, prepared statements.
    for (const std::string* script : {&trivial, &save, &page}) RunWrk(server.BaseUrl(), *script, 1);
    // The statistics autovacuum gathers within a minute of a database's growth (and with them
    // new plans for every prepared statement): without them PostgreSQL keeps planning for the
    // empty tables of the start, and this run is shorter than that minute.
    if (store.name == "postgresql") {
      pqxx::connection c(store.dbUrl);
      pqxx::nontransaction(c).exec("ANALYZE");
    }
    // Trivial and measured runs alternate, each ratio against the trivial run next to it.
    struct Step {
      const char* what;
      const std::string* script;
      double goal;  // 0: none
    };
    double freshGoal = store.name == "sqlite" ? 0.5 : 0.25;
    const Step steps[] = {{"saveRanking, rising", &save, 0},
                          {"saveRanking, new players", &fresh, freshGoal},
                          {"showRanking, own row", &page, 0.5}};
    for (const Step& st : steps) {
      WrkResult base = RunWrk(server.BaseUrl(), trivial, 4);
      WrkResult r = RunWrk(server.BaseUrl(), *st.script, 4);
      double ratio = base.rps > 0 ? r.rps / base.rps : 0;
      std::printf("%-10s %-26s %8.0f req/s (p50 %.2f ms, p99 %.2f ms) vs trivial %8.0f req/s = %3.0f %%",
                  store.name.c_str(), st.what, r.rps, r.p50ms, r.p99ms, base.rps, 100 * ratio);
      if (st.goal > 0) std::printf("  [goal >= %.0f %%: %s]", 100 * st.goal, ratio >= st.goal ? "met" : "MISSED");
      std::printf("\n");
      if (r.non2xx || base.non2xx) {
        std::printf("%-10s non-2xx answers: %ld trivial, %ld %s\n", store.name.c_str(), base.non2xx, r.non2xx, st.what);
        ++failures;
      }
    }
    if (store.name == "postgresql") {
      // Two more servers on the same database; the same 64 connections split over the three.
      std::vector<std::unique_ptr<qv::server::harness::ServerProcess>> more;
      for (int i = 0; i < 2; ++i) more.push_back(std::make_unique<qv::server::harness::ServerProcess>(args));
      std::vector<const qv::server::harness::ServerProcess*> all{&server, more[0].get(), more[1].get()};
      bool up = more[0]->Ok() && more[1]->Ok();
      if (up) {
        WrkResult one = RunWrk(server.BaseUrl(), fresh, 4);
        std::vector<WrkResult> parts(3);
        std::vector<std::thread> runs;
        for (size_t i = 0; i < 3; ++i)
          runs.emplace_back(
              [&, i] { parts[i] = RunWrk(all[i]->BaseUrl(), fresh, 4, 2, i == 0 ? 22 : 21, static_cast<int>(i)); });
        for (auto& t : runs) t.join();
        double sum = 0;
        for (const WrkResult& r : parts) sum += r.rps;
        double ratio = one.rps > 0 ? sum / one.rps : 0;
        std::printf(
            "%-10s saveRanking, new players: three servers %8.0f req/s vs one %8.0f req/s = %.2fx"
            "  [goal >= 2x: %s]\n",
            store.name.c_str(), sum, one.rps, ratio, ratio >= 2 ? "met" : "MISSED");
      } else {
        std::printf("%-10s the two more servers did not start\n", store.name.c_str());
        ++failures;
      }
    }
    if (server.Stop() != 0) ++failures;
  }
  std::printf("load average after: %s\n", qv::bench::LoadAverage().c_str());
  return failures ? 1 : 0;
}
