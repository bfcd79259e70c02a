// Cold start to the first interactive enemy, headless, with the sound output real and without.
// Each start runs in a fresh child process (clips are rendered once per process), on a save
// that has been through its first start (so no help waits for a click): from the app's boot to
// the frame whose touch poll makes the enemy tappable. "silent" has no sound device (the
// silent twin, nothing rendered); "device" opens OpenAL's null output, so the clips render on
// their background threads while the game starts and the first music track is taken on the
// main thread. Prints the median of 5 starts of each and the ratio device / silent.
// Goal: device <= 400 ms.
//
// Then the same in a window (1080 x 1920, SDL's offscreen driver without a display), as whole
// processes from exec to the first drawn battle frame, frames paced to real time as a player's
// are: "sound off" finds no device (the silent twin), "sound on" opens OpenAL's null output at
// the boot jingle, with the render cache as the warm-ups below leave it (a returning player's).
// Interleaved; prints the medians of 5 and their ratio. Goal: sound on <= 400 ms.
//
// Then the sound bank's warm-up on its own, in fresh child processes on one cache folder: the
// first with the folder empty (every track rendered through FluidSynth), the second with the
// folder as the first left it. Prints for each the milliseconds until the first cue can be
// played (its stand-in or itself) and until every clip is ready, and FluidSynth's share.
// Goals: the first cue playable within 50 ms; the second warm-up renders at least 10 x faster.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

#include "app/backend.h"
#include "app/driver.h"
#include "battle/com.h"
#include "content/sound/sound_bank.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

qv::Settings LoadSettings() { return qv::Settings::Load(QV_BENCH_SETTINGS); }

// One start on `data`, in this process: milliseconds to the first tappable enemy (-1: never).
double StartOnce(const std::string& data) {
  qv::AppOptions o;
  o.headless = true;
  o.dataDir = data;
  o.lang = "en";
  o.seed = 3;
  qv::Settings settings = LoadSettings();
  auto backend = qv::MakeHeadlessBackend();
  qv::Driver driver(o, settings, *backend);
  auto t0 = Clock::now();
  if (!driver.Boot()) return -1;
  for (int i = 0; i < 600; ++i) {
    driver.Step();
    qv::Com* c = qv::Com::_this;
    if (c && c->_tapPoll.get()) return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
  return -1;
}

// The same in a child process with ALSOFT_DRIVERS set to `drivers`.
double StartInChild(const std::string& data, const char* drivers) {
  int fd[2];
  if (pipe(fd) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    setenv("ALSOFT_DRIVERS", drivers, 1);
    double ms = StartOnce(data);
    if (write(fd[1], &ms, sizeof ms) != sizeof ms) _exit(1);
    _exit(0);
  }
  close(fd[1]);
  double ms = -1;
  if (read(fd[0], &ms, sizeof ms) != sizeof ms) ms = -1;
  close(fd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return ms;
}

struct WarmUp {
  double firstCueMs = -1, readyMs = -1, renderSeconds = -1;
};

// One warm-up of a fresh bank on `cache`, in a child process (the SoundFont and everything
// else loaded anew, as at a start).
WarmUp WarmUpInChild(const std::string& cache) {
  int fd[2];
  if (pipe(fd) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    WarmUp w;
    auto t0 = Clock::now();
    auto ms = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); };
    qv::sound::SoundBank bank(cache);
    bank.WarmUp();
    const qv::AudioClip* cue = bank.Clip("SE_btn");
    while (w.firstCueMs < 0 || !bank.Ready()) {
      if (w.firstCueMs < 0 && cue && (cue->IsRendered() || (cue->standIn() && cue->standIn()->IsRendered())))
        w.firstCueMs = ms();
      if (bank.Ready() && w.readyMs < 0) w.readyMs = ms();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (w.readyMs < 0) w.readyMs = ms();
    w.renderSeconds = bank.MusicRenderSeconds();
    if (write(fd[1], &w, sizeof w) != sizeof w) _exit(1);
    _exit(0);
  }
  close(fd[1]);
  WarmUp w;
  if (read(fd[0], &w, sizeof w) != sizeof w) w = {};
  close(fd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return w;
}

// Wall milliseconds of the game run as its own process with `env` added (-1: it failed).
double WindowedStart(const std::string& game, const std::vector<std::string>& args, std::vector<std::string> env) {
  std::vector<char*> argv{const_cast<char*>(game.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  auto t0 = Clock::now();
  pid_t pid = 0;
  const bool spawned = posix_spawn(&pid, game.c_str(), &fa, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&fa);
  if (!spawned) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main() {
  auto dir = std::filesystem::temp_directory_path() / ("qv-bench-startup-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string data = (dir / "data").string();
  // The first start (and its help) once, in a child, silent.
  pid_t pid = fork();
  if (pid == 0) {
    setenv("ALSOFT_DRIVERS", "none", 1);
    qv::AppOptions o;
    o.headless = true;
    o.dataDir = data;
    o.lang = "en";
    qv::Settings settings = LoadSettings();
    auto backend = qv::MakeHeadlessBackend();
    qv::Driver driver(o, settings, *backend);
    std::ostringstream out, err;
    _exit(driver.RunText("wait 1.5\nclick DialogForceFront/BtnOK\nwait 2\n", "first start", out, err));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::vector<double> silent, device;
  for (int i = 0; i < 5; ++i) {  // interleaved, so drift of the machine hits both alike
    silent.push_back(StartInChild(data, "none"));
    device.push_back(StartInChild(data, "null"));
  }
  double s = Median(silent), d = Median(device);
  std::printf("start to first tappable enemy, median of 5: silent %.1f ms, device %.1f ms, ratio %.2f\n", s, d,
              s > 0 ? d / s : 0);
  std::printf("goal: device <= 400 ms: %s\n", d > 0 && d <= 400 ? "met" : "NOT met");

  // The render cache where a start with XDG_CACHE_HOME=dir looks for it.
  const std::string cache = (dir / "quorvane").string();
  WarmUp cold = WarmUpInChild(cache), warm = WarmUpInChild(cache);
  for (auto [name, w] : {std::pair{"empty cache", cold}, std::pair{"warm cache ", warm}})
    std::printf("sound warm-up, %s: first cue playable %.1f ms, every clip ready %.0f ms, FluidSynth %.2f s\n", name,
                w.firstCueMs, w.readyMs, w.renderSeconds);
  const double speedup = warm.readyMs > 0 ? cold.readyMs / warm.readyMs : 0;
  std::printf("goal: first cue playable within 50 ms: %s\n",
              cold.firstCueMs >= 0 && cold.firstCueMs <= 50 && warm.firstCueMs <= 50 ? "met" : "NOT met");
  std::printf("goal: the cache makes the warm-up >= 10 x faster: %.1f x, %s\n", speedup,
              speedup >= 10 ? "met" : "NOT met");
  {
    const std::string game =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / ".." / "quorvane").string();
    const std::string script = (dir / "first_frame.qvs").string();
    std::ofstream(script) << "repeat 600 frames 1 until field _isInit = 1\nframes 1\nquit\n";
    const std::string xdg = "XDG_CACHE_HOME=" + dir.string();  // as the warm-ups above left it
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::vector<std::string> args = {"--data-dir", data, "--size", "1080x1920", "--realtime", "--script", script};
    const std::vector<std::string> off = {"ALSOFT_DRIVERS=alsa", "ALSA_CARD=QvNoSuchCard", "ALSOFT_CONF=/dev/null",
                                          xdg},
                                   on = {"ALSOFT_DRIVERS=null", "ALSOFT_CONF=/dev/null", xdg};
    WindowedStart(game, args, off);  // the page cache
    std::vector<double> a, b;
    for (int i = 0; i < 5; ++i) {
      a.push_back(WindowedStart(game, args, off));
      b.push_back(WindowedStart(game, args, on));
    }
    const double ma = Median(a), mb = Median(b);
    std::printf(
        "windowed start to the first drawn battle frame, median of 5: sound off %.1f ms, sound on %.1f ms, "
        "ratio %.2f\n",
        ma, mb, ma > 0 ? mb / ma : 0);
    std::printf("goal: sound on <= 400 ms: %s\n", mb > 0 && mb <= 400 ? "met" : "NOT met");
  }
  std::filesystem::remove_all(dir);
  return 0;
}
