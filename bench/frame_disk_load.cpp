// Headless frame updates of the whole game, paced at 60 Hz as the play loop runs them, while the
// store writes a burst every frame (ten changed values, as a defeat with its statistics, coins
// and today's progress makes), first on a quiet disk and then while another process keeps the
// same disk busy writing and syncing a file. Reports median, p99 and p99.9 of one frame
// (Engine::Frame plus the writes) for both runs and their ratio, and the store's own write p99.
// Goal: p99.9 <= 2 ms on the busy disk.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/backend.h"
#include "app/driver.h"
#include "battle/com.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kFrames = 1200;  // 20 s of play
constexpr int kWritesPerFrame = 10;

double Pct(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

// Another process that keeps the disk busy: 64 KiB written and synced, over and over.
pid_t StartDiskLoad(const fs::path& dir) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const std::string file = (dir / "disk-load.bin").string();
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char> block(65536, 'L');
  for (long i = 0;; ++i) {
    if (::pwrite(fd, block.data(), block.size(), static_cast<off_t>((i % 256) * block.size())) < 0) ::_exit(1);
    ::fdatasync(fd);
  }
}

struct Figures {
  std::vector<double> frameUs, writeUs;
};

Figures Run(const fs::path& dir, bool busyDisk) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  qv::AppOptions options;
  options.headless = true;
  options.dataDir = (dir / "save").string();
  options.seed = 9;
  options.lang = "ja";
  options.clock = 1767225600;
  qv::Settings settings = qv::Settings::FromText("title_en = bench\n");
  auto backend = qv::MakeHeadlessBackend();
  qv::Driver driver(options, settings, *backend);
  std::ostringstream out, err;
  // A later boot, so the battle runs without the first-run pages.
  driver.RunText("wait 2\nrestart\nwait 7", "bench", out, err);
  qv::Com* com = qv::Com::_this;
  Figures f;
  if (!com) {
    std::fprintf(stderr, "the game did not start: %s\n", err.str().c_str());
    return f;
  }
  const pid_t load = busyDisk ? StartDiskLoad(dir) : 0;
  if (busyDisk) ::usleep(300000);  // let the load reach the disk
  int64_t n = 0;
  auto next = Clock::now();
  for (int i = 0; i < kFrames; ++i) {
    std::this_thread::sleep_until(next);
    next += std::chrono::microseconds(16667);
    const auto t0 = Clock::now();
    for (int w = 0; w < kWritesPerFrame; ++w) {
      const auto w0 = Clock::now();
      com->SaveLocalInt("benchCounter" + std::to_string(w), ++n);  // changed every time
      f.writeUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - w0).count());
    }
    driver.Step();
    f.frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  if (load > 0) {
    ::kill(load, SIGKILL);
    ::waitpid(load, nullptr, 0);
  }
  return f;
}

}  // namespace

int main() {
  const fs::path base = fs::temp_directory_path() / ("qv-bench-disk-" + std::to_string(::getpid()));
  const Figures quiet = Run(base / "quiet", false);
  const Figures busy = Run(base / "busy", true);
  fs::remove_all(base);
  if (quiet.frameUs.empty() || busy.frameUs.empty()) return 1;
  auto line = [](const char* name, const Figures& f) {
    std::printf("%-11s frame median %8.1f us  p99 %8.1f us  p99.9 %8.1f us   store write p99 %6.1f us\n", name,
                Pct(f.frameUs, 0.5), Pct(f.frameUs, 0.99), Pct(f.frameUs, 0.999), Pct(f.writeUs, 0.99));
  };
  line("quiet disk", quiet);
  line("busy disk", busy);
  std::printf("busy / quiet: frame p99.9 %.2f, frame p99 %.2f (goal: busy p99.9 <= 2000 us: %s)\n",
              Pct(busy.frameUs, 0.999) / Pct(quiet.frameUs, 0.999), Pct(busy.frameUs, 0.99) / Pct(quiet.frameUs, 0.99),
              Pct(busy.frameUs, 0.999) <= 2000 ? "met" : "missed");
  return 0;
}
