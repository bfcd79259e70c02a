// Cost of one preferences write on the main thread (one committed SQLite transaction; the sync
// to the disk happens on the store's background thread) against the obvious alternative
// measured in the same run: persisting the whole key set of the game's size by sealing it as
// one blob, writing a temporary file, fsync and rename. Reports median and p99 per write in
// microseconds, their ratios, and the goal: store p99 <= 50 us and >= 10x faster than the
// rewrite.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/prefs/prefs_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Both values are in microseconds. They stay 0 when a benchmark records no sample, and main relies
// on that to skip the comparison.
struct Percentiles {
  double median = 0;
  double p99 = 0;
};
// Benchmark functions return nothing, so the results reach main through these two. The library may
// call a benchmark several times while it settles on an iteration count; each call overwrites the
// values, and the last one stands.
Percentiles g_store, g_file;

// The process id keeps simultaneous runs apart, and the removal clears what an earlier process
// with the same id left behind. The caller deletes the folder when done.
fs::path FreshDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("qv-bench-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// About 80 keys shaped like the game's: mostly 64-bit counters, a few texts and two volumes.
std::map<std::string, std::string> GameSizedKeySet() {
  // The groups add up to 7 + 7 + 6 + 16 + 29 + 11 + 6 = 82 keys. Both benchmarks only change
  // "coin", which is among them, so the set keeps its size during a run.
  std::map<std::string, std::string> keys;
  for (int i = 0; i < 7; ++i) keys["skillLv" + std::to_string(i)] = std::to_string(120 + i);
  for (int i = 0; i < 7; ++i) keys["skillLastTime" + std::to_string(i)] = "1714550400";
  for (int i = 0; i < 6; ++i) keys["charaLv" + std::to_string(i)] = std::to_string(40 + i);
  for (int i = 0; i < 16; ++i) keys["shopBuy" + std::to_string(i)] = std::to_string(i);
  for (int i = 0; i < 29; ++i) keys["rewardStage" + std::to_string(i * 50)] = "1";
  for (const char* k : {"stageNo", "maxClearStage", "defeatedEnemy", "coin", "maxCoin", "gem", "gem2", "tapCount",
                        "bootCount", "totalPlayTime", "suspendStartSec"})
    keys[k] = "98765432101";
  keys["uid"] = "3f9a1c07be";
  keys["userName"] = "😁Student42";
  keys["firstBootDate"] = "24/05/01 10:00";
  keys["stageRanking"] = "2024/05/01\t120\n2024/05/02\t480\n2024/05/03\t1210";
  keys["volBGM"] = "0.6";
  keys["volSE"] = "0.5";
  return keys;
}

// Sorts the caller's samples in place, so their order in time is lost. With no samples it leaves
// both the counters and *out untouched.
void Report(benchmark::State& state, std::vector<double>& us, Percentiles* out) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  out->median = us[us.size() / 2];
  // With 1000 samples this takes index 990, and with a single sample index 0.
  out->p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  state.counters["median_us"] = out->median;
  state.counters["p99_us"] = out->p99;
}

double Micros(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::micro>(b - a).count();
}

void BM_StoreWrite(benchmark::State& state) {
  const fs::path dir = FreshDir("store");
  {
    // The inner block ends the store's life before remove_all deletes the folder under it.
    auto store = qv::PrefsStore::Open(dir);
    if (!store) {
      state.SkipWithError("store did not open");
      return;
    }
    // Filled before the timed loop, so the measured write meets a table of the game's size.
    for (const auto& [k, v] : GameSizedKeySet()) store->SetString(k, v);
    std::vector<double> us;
    int64_t coin = 0;
    for (auto _ : state) {
      const auto t0 = Clock::now();
      store->SetInt("coin", ++coin);  // a changed value, so SQLite cannot skip the write
      // The clock is read while the argument is evaluated, before push_back runs, so growth of the
      // vector never counts in a sample.
      us.push_back(Micros(t0, Clock::now()));
    }
    Report(state, us, &g_store);
  }
  fs::remove_all(dir);
}

void BM_WholeFileRewrite(benchmark::State& state) {
  const fs::path dir = FreshDir("file");
  // The temporary file lies in the same folder as the target because rename can only replace a
  // file atomically within one file system.
  const std::string path = (dir / "prefs.bin").string(), tmp = path + ".tmp";
  std::map<std::string, std::string> keys = GameSizedKeySet();
  unsigned char key[crypto_aead_xchacha20poly1305_ietf_KEYBYTES];
  crypto_aead_xchacha20poly1305_ietf_keygen(key);
  std::vector<double> us;
  int64_t coin = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    keys["coin"] = std::to_string(++coin);
    std::string plain;
    for (const auto& [k, v] : keys) plain += k + '\t' + v + '\n';
    // The box holds the 24-byte nonce, then the ciphertext, which is as long as the text, then the
    // 16-byte tag: 1000 bytes of text need 1040.
    std::string box(
        crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
    auto* out = reinterpret_cast<unsigned char*>(box.data());
    // The key stays the same for the whole run, so each write needs a new nonce; 24 random bytes
    // are enough to make a repeat negligible.
    randombytes_buf(out, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
    crypto_aead_xchacha20poly1305_ietf_encrypt(out + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, nullptr,
                                               reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                                               nullptr, 0, nullptr, out, key);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // A short write counts as a failure too. The fsync comes before the rename, so the final name
    // never points to data that has not reached the disk.
    const bool ok = fd >= 0 && ::write(fd, box.data(), box.size()) == ssize_t(box.size()) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
      // SkipWithError does not leave the loop by itself, hence the break. Report then still gets
      // the samples taken so far.
      state.SkipWithError("file write failed");
      break;
    }
    us.push_back(Micros(t0, Clock::now()));
  }
  Report(state, us, &g_file);
  fs::remove_all(dir);
}

// Wall time decides when the minimum of one second is reached. By CPU time, a benchmark that
// mostly waits for fsync would run far longer.
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_WholeFileRewrite)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // A return of 1 means the library was already initialised, so only negative values are failures.
  if (sodium_init() < 0) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // A benchmark that was filtered out or failed early leaves zeros, which would make the ratios
  // meaningless.
  if (g_store.median > 0 && g_file.median > 0) {
    std::printf(
        "store write / whole-file rewrite: median %.2f (%.1f us vs %.1f us), p99 %.2f "
        "(%.1f us vs %.1f us)\n",
        g_store.median / g_file.median, g_store.median, g_file.median, g_store.p99 / g_file.p99, g_store.p99,
        g_file.p99);
    // This is the inverse of the ratio printed above: 40 us against 1000 us prints as p99 0.04
    // there and as 25.0x here, which meets the goal. A missed goal does not change the exit code.
    const double speedup = g_file.p99 / g_store.p99;
    std::printf("goal p99 <= 50 us and >= 10x faster: p99 %.1f us, %.1fx faster at p99 (%s)\n", g_store.p99, speedup,
                g_store.p99 <= 50 && speedup >= 10 ? "met" : "missed");
  }
  return 0;
}
