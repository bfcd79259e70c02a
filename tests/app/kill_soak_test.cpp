// The game process itself killed by SIGKILL at random moments, many times, across first starts
// and play on the same save: after each kill the next look at the store finds it complete (all
// of the first boot or none of it) and no counter or stage gone backwards. Half a minute.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <fstream>
#include <random>

#include "platform/prefs/prefs_store.h"
#include "support/game_run.h"

namespace qv::test {
namespace {

using Clock = std::chrono::steady_clock;

// Monotone while only tapping: none of these ever goes down in play.
constexpr const char* kCounters[] = {"bootCount", "tapCount", "defeatedEnemy", "maxClearStage"};
constexpr const char* kFirstBoot[] = {"bootCount",     "stageNo",       "uid",          "userName",
                                      "realBossStage", "charaLv0",      "skillLv0",     "lang",
                                      "firstBootDate", "totalPlayTime", "stageRanking", "suspendStartSec"};

pid_t StartGame(const std::string& data, const std::string& script) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(QV_GAME_BIN, QV_GAME_BIN, "--headless", "--data-dir", data.c_str(), "--seed", "3", "--script",
            script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

TEST(KillSoak, StoreStaysCompleteAndNeverGoesBackwards) {
  TempDir dir;
  const std::string script = (dir.Path() / "play.qvs").string();
  // Taps, with a trip to the background now and then (it saves the tap counter).
  {
    std::ofstream s(script);
    for (int i = 0; i < 400; ++i) s << "repeat 30 tap\nsuspend\nresume\n";
  }
  std::mt19937 rng(20261223);
  const auto budget = std::chrono::seconds(30);  // each of ./check's two builds
  const auto start = Clock::now();
  int kills = 0, installs = 0;
  std::map<std::string, int64_t> last;
  std::string data;
  while (Clock::now() - start < budget || kills < 20) {
    // Every twelfth round is a fresh install, killed during its first start.
    const bool fresh = kills % 12 == 0;
    if (fresh) {
      data = (dir.Path() / ("save" + std::to_string(installs++))).string();
      last.clear();
    }
    const pid_t pid = StartGame(data, script);
    ASSERT_GT(pid, 0);
    const int delayMs =
        fresh ? std::uniform_int_distribution<int>(0, 120)(rng) : std::uniform_int_distribution<int>(0, 700)(rng);
    ::usleep(static_cast<useconds_t>(delayMs) * 1000);
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ++kills;
    SCOPED_TRACE("kill " + std::to_string(kills) + " after " + std::to_string(delayMs) + " ms");

    auto store = PrefsStore::Open(data);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Damage().empty()) << store->Damage()[0];
    size_t present = 0;
    for (const char* k : kFirstBoot) present += store->HasKey(k);
    EXPECT_TRUE(present == 0 || present == std::size(kFirstBoot))
        << present << " of " << std::size(kFirstBoot) << " first-boot keys";
    if (store->HasKey("stageNo")) EXPECT_GE(store->GetInt("stageNo"), 1);
    for (const char* k : kCounters) {
      const int64_t v = store->GetInt(k, 0);
      EXPECT_GE(v, last[k]) << k << " went backwards";
      last[k] = v;
    }
  }
  std::printf("%d kills over %d installs in %.0f s\n", kills, installs,
              std::chrono::duration<double>(Clock::now() - start).count());
}

}  // namespace
}  // namespace qv::test
