// Cold start, as whole processes: the game headless from exec to the first enemy a tap reaches,
// against an empty C++ program (process time, user + system, of the child), and the game in a
// window at 1080 x 1920 from exec to its first drawn frame (the boot scene's, measured to the
// exit of a run that quits right after it, so an upper bound) and to its first drawn battle
// frame (wall time; SDL's offscreen driver when there is no DISPLAY). A script's frames run
// unpaced, so the boot scene's first second on show (60 frames) passes faster than real time
// here. Each is run 15 times on a returning player's save; medians; the load average is printed
// before and after.
// Also: the shared objects the headless game maps.
//   bench_cold_start [GAME=<build>/quorvane]
// Goals: headless <= 10 ms of process time beyond the empty program; windowed first frame
// <= 200 ms; windowed battle frame <= 400 ms.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/prefs/prefs_store.h"

extern char** environ;

namespace {

struct Run {
  double cpuMs = 0, wallMs = 0;
  int status = -1;
};

Run Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  Run r;
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) return r;
  rusage u{};
  int status = 0;
  wait4(pid, &status, 0, &u);
  r.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  auto ms = [](timeval t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  r.cpuMs = ms(u.ru_utime) + ms(u.ru_stime);
  r.status = status;
  posix_spawn_file_actions_destroy(&fa);
  return r;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Series {
  std::vector<double> cpu, wall;
  bool ok = true;
};

Series Repeat(const std::vector<std::string>& args, int n) {
  Series s;
  for (int i = 0; i < n; ++i) {
    Run r = Spawn(args);
    s.ok = s.ok && WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0;
    s.cpu.push_back(r.cpuMs);
    s.wall.push_back(r.wallMs);
  }
  return s;
}

std::string LoadAverage() {
  std::ifstream f("/proc/loadavg");
  std::string one, five, fifteen;
  f >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

std::string Beside(const char* self, const std::string& name) {
  std::string dir = std::filesystem::absolute(self).parent_path().string();
  return dir + "/" + name;
}

}  // namespace

int main(int argc, char** argv) {
  std::string game = argc > 1 ? argv[1] : Beside(argv[0], "../quorvane");
  std::string empty = Beside(argv[0], "bench_empty_program");
  const std::string dir = "/tmp/qv-bench-cold-start";
  std::filesystem::remove_all(dir);
  {
    auto store = qv::PrefsStore::Open(dir);
    store->SetInt("bootCount", 3);
    store->SetInt("stageNo", 5);
    store->SetString("lang", "jp");
  }
  // The first enemy a tap reaches: the tap poll runs and counts the tap.
  const std::string script = dir + "/first_enemy.qvs";
  std::ofstream(script) << "repeat 3000 tap until field _nowTapCount = 1\nquit\n";
  const std::string drawn = dir + "/first_frame.qvs";
  // The battle scene's first frame: its controller has started (a few boot-scene frames
  // before it), then one frame drawn and shown.
  std::ofstream(drawn) << "repeat 600 frames 1 until field _isInit = 1\nframes 1\nquit\n";
  // The first frame of all: the boot scene's.
  const std::string first = dir + "/boot_frame.qvs";
  std::ofstream(first) << "frames 1\nquit\n";
  std::printf("cold_start: load average before %s\n", LoadAverage().c_str());

  const int n = 15;
  Repeat({empty}, 3);  // warm the page cache
  Repeat({game, "--headless", "--data-dir", dir, "--script", script}, 3);
  Series base = Repeat({empty}, n);
  Series headless = Repeat({game, "--headless", "--data-dir", dir, "--script", script}, n);
  double extra = Median(headless.cpu) - Median(base.cpu);
  std::printf(
      "cold_start: empty program %.2f ms CPU (%.2f ms wall); headless to the first tappable enemy %.2f ms CPU "
      "(%.2f ms wall)%s; beyond the empty program %.2f ms CPU: goal <= 10 ms %s\n",
      Median(base.cpu), Median(base.wall), Median(headless.cpu), Median(headless.wall),
      headless.ok ? "" : " (a run failed)", extra, extra <= 10 && headless.ok ? "met" : "not met");

  // What the headless game maps: its shared objects at exit of a run that stops at once.
  {
    std::string maps = dir + "/libs.txt";
    std::string cmd = "LD_DEBUG=files " + game + " --headless --data-dir " + dir + " --script " + script +
                      " 2>&1 >/dev/null | grep -c 'calling init:' > " + maps;
    if (std::system(cmd.c_str()) == 0) {
      std::ifstream f(maps);
      int libs = 0;
      f >> libs;
      std::printf("cold_start: headless game initialises %d shared objects\n", libs);
    }
  }

  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Repeat({game, "--data-dir", dir, "--size", "1080x1920", "--script", drawn}, 2);
  Series boot = Repeat({game, "--data-dir", dir, "--size", "1080x1920", "--script", first}, n);
  Series window = Repeat({game, "--data-dir", dir, "--size", "1080x1920", "--script", drawn}, n);
  std::printf(
      "cold_start: windowed 1080x1920 to the boot scene's first drawn frame (and exit) %.1f ms wall (%.1f ms "
      "CPU)%s: goal <= 200 ms %s\n",
      Median(boot.wall), Median(boot.cpu), boot.ok ? "" : " (a run failed)",
      Median(boot.wall) <= 200 && boot.ok ? "met" : "not met");
  std::printf(
      "cold_start: windowed 1080x1920 to the first drawn battle frame (frames unpaced) %.1f ms wall (%.1f ms CPU)%s: "
      "goal <= 400 ms %s\n",
      Median(window.wall), Median(window.cpu), window.ok ? "" : " (a run failed)",
      Median(window.wall) <= 400 && window.ok ? "met" : "not met");
  std::printf("cold_start: load average after %s\n", LoadAverage().c_str());
  std::printf(
      "RESULT empty_cpu_ms %.3f headless_cpu_ms %.3f extra_ms %.3f boot_frame_wall_ms %.1f window_wall_ms %.1f\n",
      Median(base.cpu), Median(headless.cpu), extra, Median(boot.wall), Median(window.wall));
  return 0;
}
