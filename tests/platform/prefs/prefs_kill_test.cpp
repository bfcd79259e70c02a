// A child process writes a burst of changing values and reports each one on a pipe only after
// its Set returned; the parent kills it with SIGKILL at a random moment and reopens the store.
// Every reported write must read back: the last reported value per key, or the one write that
// was in flight when the child died. Values only grow, so a stale value cannot pass.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <random>

#include "platform/prefs/prefs_store.h"
#include "platform/prefs/prefs_test_support.h"

namespace qv {
namespace {

constexpr int kKeys = 5;
constexpr int64_t kAbsent = -1;

std::string KeyName(int k) { return "key" + std::to_string(k); }

// Even keys hold strings, odd keys integers, so both kinds of row are under test.
void Write(PrefsStore& store, int64_t v) {
  const int k = static_cast<int>(v % kKeys);
  if (k % 2 == 0) store.SetString(KeyName(k), "value " + std::to_string(v));
  else store.SetInt(KeyName(k), v);
}

int64_t Read(const PrefsStore& store, int k) {
  if (k % 2) return store.GetInt(KeyName(k), kAbsent);
  const std::string s = store.GetString(KeyName(k));
  return s.empty() ? kAbsent : std::stoll(s.substr(6));
}

[[noreturn]] void ChildBurst(const std::filesystem::path& dir, int64_t first, int out) {
  auto store = PrefsStore::Open(dir);
  if (!store) ::_exit(2);
  for (int64_t v = first; v < first + 100000; ++v) {
    Write(*store, v);
    if (::write(out, &v, sizeof v) != sizeof v) ::_exit(3);
  }
  ::_exit(0);
}

TEST(PrefsStoreKill, EveryReportedWriteSurvivesSigkill) {
  test::ScratchDir dir;
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> reportsBeforeKill(0, 40);  // 0: may die inside Open
  std::uniform_int_distribution<int> delayUs(0, 400);
  std::array<int64_t, kKeys> durable;
  durable.fill(kAbsent);
  int64_t next = 0;

  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      ChildBurst(dir.path(), next, fds[1]);
    }
    ::close(fds[1]);

    int64_t last = next - 1, v = 0;
    auto report = [&] {
      if (::read(fds[0], &v, sizeof v) != sizeof v) return false;  // 8 bytes < PIPE_BUF: atomic
      EXPECT_EQ(v, last + 1);
      last = v;
      durable[v % kKeys] = v;
      return true;
    };
    for (int n = reportsBeforeKill(rng); n > 0 && report(); --n) {}
    ::usleep(static_cast<useconds_t>(delayUs(rng)));
    ::kill(pid, SIGKILL);
    while (report()) {}
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited early with status " << WEXITSTATUS(status);

    const int64_t inFlight = last + 1;
    auto store = PrefsStore::Open(dir.path());
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Damage().empty());
    for (int k = 0; k < kKeys; ++k) {
      const int64_t got = Read(*store, k);
      if (inFlight % kKeys == k && got == inFlight) durable[k] = inFlight;
      else EXPECT_EQ(got, durable[k]) << KeyName(k);
    }
    next = inFlight + 1;
  }
}

}  // namespace
}  // namespace qv
