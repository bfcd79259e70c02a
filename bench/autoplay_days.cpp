// Simulated days of the autoplayer, headless, on a fresh save: the game's own 1/60 s frame step
// for every second played, the device clock moved on while the player is away. Reports the
// simulated device seconds per real second, the played (framed) seconds per real second and
// the CPU the process used; the real time of the whole run is the goal's figure.
//   bench_autoplay_days [DAYS=30] [POLICY=active] [SEED=1] [CSV_COPY]
// CSV_COPY: where to keep the run's CSV (runs of several builds side by side are compared byte
// for byte that way; each run works in a folder of its own process id).
// Goal: 30 days of the active policy in <= 60 s on one core (judge it on a quiet machine:
// the load average is printed before and after).
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/app.h"
#include "app/autoplay_policy.h"
#include "app/autoplay_run.h"
#include "app/backend.h"

namespace {

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

std::string LoadAverage() {
  std::ifstream f("/proc/loadavg");
  std::string one, five, fifteen;
  f >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// Seconds of play in the CSV: the device time between each "return" (or "start") and the
// following "leave".
double PlayedSeconds(const std::string& csv) {
  std::ifstream f(csv);
  std::string line;
  std::getline(f, line);
  double played = 0, since = -1;
  while (std::getline(f, line)) {
    const size_t a = line.find(','), b = line.find(',', a + 1), c = line.find(',', b + 1);
    const double t = std::atof(line.c_str());
    const std::string event = line.substr(b + 1, c - b - 1);
    if (event == "start" || event == "return") since = t;
    if (event == "leave" && since >= 0) played += t - since, since = -1;
  }
  return played;
}

}  // namespace

int main(int argc, char** argv) {
  const double days = argc > 1 ? std::atof(argv[1]) : 30;
  const std::string policy = argc > 2 ? argv[2] : "active";
  const uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
  if (!(days > 0) || !qv::FindAutoplayPolicy(policy) || seed == 0) {
    std::fprintf(stderr, "usage: bench_autoplay_days [DAYS>0] [%s] [SEED>0]\n", qv::AutoplayPolicyNames().c_str());
    return 2;
  }
  const std::string dir = "/tmp/qv-bench-autoplay-" + std::to_string(getpid());
  std::filesystem::remove_all(dir);
  qv::AppOptions options;
  options.headless = true;
  options.dataDir = dir + "/data";
  options.lang = "en";
  options.seed = seed;
  options.clock = 1767254400;             // 2026-01-01 08:00 UTC
  options.server = "http://127.0.0.1:1";  // no game server: every request refused at once
  options.autoplay = policy;
  options.keepName = true;
  options.days = days;
  options.csv = dir + "/run.csv";
  qv::Settings settings = qv::Settings::Load(QV_BENCH_SETTINGS);
  settings.Set("server", options.server);
  auto backend = qv::MakeHeadlessBackend();

  std::printf("load average before: %s\n", LoadAverage().c_str());
  const double cpu0 = CpuSeconds();
  const auto t0 = std::chrono::steady_clock::now();
  const int status = qv::RunAutoplay(options, settings, *backend, "");
  const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double cpu = CpuSeconds() - cpu0;
  std::printf("load average after: %s\n", LoadAverage().c_str());
  if (status != 0) {
    std::fprintf(stderr, "the run failed (%d)\n", status);
    return 1;
  }
  const double simulated = days * 86400, played = PlayedSeconds(options.csv);
  std::printf("%g days of %s (seed %llu): %.1f s real, %.1f s CPU (%.2f cores)\n", days, policy.c_str(),
              static_cast<unsigned long long>(seed), real, cpu, cpu / real);
  std::printf("simulated seconds per real second: %.0f (device time), %.0f (played, framed at 60 Hz)\n",
              simulated / real, played / real);
  std::printf("goal (30 days of active in <= 60 s): %s\n",
              policy != "active" || days != 30 ? "not this run" : (real <= 60 ? "met" : "not met"));
  std::printf("RESULT days %g policy %s real_s %.2f cpu_s %.2f sim_per_real %.0f played_per_real %.0f\n", days,
              policy.c_str(), real, cpu, simulated / real, played / real);
  std::error_code kept, removed;
  if (argc > 4)
    std::filesystem::copy_file(options.csv, argv[4], std::filesystem::copy_options::overwrite_existing, kept);
  std::filesystem::remove_all(dir, removed);
  if (kept) std::fprintf(stderr, "the CSV was not kept: %s\n", kept.message().c_str());
  return kept ? 1 : 0;
}
