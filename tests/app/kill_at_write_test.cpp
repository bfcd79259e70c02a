// The game process killed at each disk write of scripted player actions (a boss defeat at a
// goal stage with its rewards, team levels, a skill level, a shop draw, a trip to the
// background and the return payout taken): strace's fault injection sends SIGKILL at the N-th
// write to the store's log, for every N the clean run made. After each kill the store must open
// undamaged and hold exactly one of the states the clean run passed through between two script
// lines: before or after each action, never half of one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/prefs/prefs_store.h"
#include "support/game_run.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr double kClock = 1767225600;  // 2026-01-01 00:00:00 UTC
constexpr const char* kStrace = "/usr/bin/strace";

// Every key the actions below write, read together as one state.
const std::vector<std::string> kStateKeys = {"coin",
                                             "maxCoin",
                                             "gem",
                                             "gem2",
                                             "charaLv0",
                                             "charaLv1",
                                             "charaLv2",
                                             "skillLv0",
                                             "skillLv1",
                                             "buyCount",
                                             "shopBuy2",
                                             "tapPowRate",
                                             "isResumeBonuseEnd",
                                             "suspendStartSec",
                                             "drink",
                                             "stageNo",
                                             "tapCount",
                                             "boostItem1",
                                             "maxClearStage",
                                             "defeatedEnemy",
                                             "realBossStage",
                                             "allClearBossStage",
                                             "enemyBossKaihiLv",
                                             "rewardStage5000",
                                             "todaysProgress"};

// The actions, one script line each; the state is read after every line.
const std::vector<std::string> kActions = {
    "wait 3",
    // The boss of goal stage 5000 falls to one tap (the tap bonus is set sky-high): its coins,
    // counters, the goal's gem and the stage advance are one action; then its two dialogs.
    "tap",
    "wait 1",
    "wait 3.5",
    "click DialogForceFront/BtnOK",
    "wait 1",
    "click DialogForceFront/BtnOK",
    "wait 1",
    "click _tab_team_btn",
    "click _teamPanelBtns[1]",
    "click _teamPanelBtns[1]",
    "click _teamPageAllBtns[1]",
    "click _tab_skill_btn",
    "click _skillPanelBtns[0]",
    "click _skillPanelBtns[1]",
    "click _tab_shop_btn",
    "click _shopContent_t/BtnItemKyoukaTap",
    "wait 0.5",
    "click Dialog/BtnOK",
    "wait 1",
    "click Dialog/BtnOK",
    "wait 0.5",
    "click _closeBtn",
    "suspend",
    "clock +3600",
    "resume",
    "wait 0.5",
    "click DialogLoginBonuse/BtnCancel",
    "wait 1",
};

// The traced run's clock starts at kRunClock and moves with real time, so a time it stamps
// depends on how fast the build runs: it is compared as "stamped in this run", a time from
// before the run as it is.
constexpr int64_t kRunClock = static_cast<int64_t>(kClock) + 20;
const std::set<std::string> kStampKeys = {"suspendStartSec"};

std::string Shown(const std::string& key, const std::string& value) {
  if (value == "absent" || !kStampKeys.count(key)) return value;
  return std::strtoll(value.c_str(), nullptr, 10) >= kRunClock ? "stamped in the run" : value;
}

std::string StateOf(const PrefsStore& store) {
  std::string s;
  for (const std::string& k : kStateKeys)
    s += k + "=" + Shown(k, store.HasKey(k) ? std::to_string(store.GetInt(k, 0)) : std::string("absent")) + " ";
  return s;
}

// The script of the traced run: each action followed by the state as the driver prints it.
std::string ActionScript() {
  std::string script;
  for (const std::string& a : kActions) {
    script += a + "\n";
    for (const std::string& k : kStateKeys) script += "key " + k + "\n";
  }
  return script;
}

// The driver prints "KEY=VALUE" or "KEY absent"; every block of kStateKeys lines is one state.
std::set<std::string> StatesPrinted(const std::string& out) {
  std::set<std::string> states;
  std::istringstream in(out);
  std::string line, state;
  size_t n = 0;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    const std::string key = eq == std::string::npos ? line.substr(0, line.find(' ')) : line.substr(0, eq);
    if (n >= kStateKeys.size() || key != kStateKeys[n]) continue;
    state += key + "=" + Shown(key, eq == std::string::npos ? std::string("absent") : line.substr(eq + 1)) + " ";
    if (++n == kStateKeys.size()) {
      states.insert(state);
      state.clear();
      n = 0;
    }
  }
  return states;
}

struct TracedRun {
  int status = 0;
  std::string out;
};

// The game under strace, on `data`, killed at its `killAt`-th write to the log (0: never).
// `traceFile` receives the traced writes.
TracedRun Traced(const fs::path& data, const fs::path& script, int killAt, const fs::path& traceFile) {
  const fs::path outFile = data.parent_path() / "out.txt";
  const std::string wal = (data / "prefs.db-wal").string();
  const std::string clock = std::to_string(kRunClock);
  const std::string inject = "inject=pwrite64:signal=KILL:when=" + std::to_string(killAt);
  std::vector<std::string> args = {kStrace, "-f", "-qq", "-P", wal, "-e", "trace=pwrite64", "-o", traceFile.string()};
  if (killAt > 0) args.insert(args.end(), {"-e", inject});
  args.insert(args.end(), {QV_GAME_BIN, "--headless", "--data-dir", data.string(), "--lang", "en", "--seed", "9",
                           "--clock", clock, "--script", script.string()});
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(out, 1);
    ::dup2(null, 2);
    // The leak check at exit stops the process's threads with ptrace, which a traced process
    // cannot: the sanitizer build would fail every clean run.
    const char* asan = std::getenv("ASAN_OPTIONS");
    ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(kStrace, argv.data());
    ::_exit(127);
  }
  TracedRun r;
  ::waitpid(pid, &r.status, 0);
  std::ifstream in(outFile);
  r.out.assign(std::istreambuf_iterator<char>(in), {});
  return r;
}

size_t LinesIn(const fs::path& p) {
  std::ifstream in(p);
  size_t n = 0;
  for (std::string line; std::getline(in, line);) n += line.find("pwrite64(") != std::string::npos;
  return n;
}

TEST(KillAtWrite, EveryKillLeavesTheStateBeforeOrAfterAnAction) {
  if (::access(kStrace, X_OK) != 0) GTEST_SKIP() << "strace is not installed (scripts/setup installs it)";
  TempDir dir;
  const fs::path saved = dir.Path() / "saved";
  {
    // A later boot of a quiet game: no team member attacks, and after the boss of stage 5000
    // the enemy of stage 5001 outlives the script (team damage does not draw on the tap bonus),
    // so nothing but the actions changes the state.
    GameRun game(saved, "en", 8, kClock);
    game.Run(
        "wait 1.5\nclick DialogForceFront/BtnOK\nwait 3\nset charaLv0 int 0\nset stageNo int 5000\n"
        "set coin int 2000000\nset gem int 10\nset playDayCount int 3\nset tapPowRate int 1000000000000000\n"
        // A start on these values, so that the traced start's own writes (today's progress,
        // the resume check) find them made.
        "restart\nwait 3");
  }
  const fs::path script = dir.Path() / "actions.qvs";
  std::ofstream(script) << ActionScript();
  const fs::path data = dir.Path() / "play";
  ASSERT_TRUE(PrefsStore::Open(saved));
  auto fresh = [&] {
    fs::remove_all(data);
    fs::copy(saved, data, fs::copy_options::recursive);
  };

  fresh();
  const TracedRun clean = Traced(data, script, 0, dir.Path() / "trace.txt");
  ASSERT_TRUE(WIFEXITED(clean.status) && WEXITSTATUS(clean.status) == 0) << clean.out;
  std::set<std::string> states = StatesPrinted(clean.out);
  states.insert(StateOf(*PrefsStore::Open(saved)));  // killed before the start's first write
  // The end of the script quits, and quitting is an action too (the suspend stamp and its
  // cycle flag); whether its commit is followed by another log write (a checkpoint's restart of
  // the log) hangs on the background sync, so a kill can come after it.
  states.insert(StateOf(*PrefsStore::Open(data)));
  ASSERT_GE(states.size(), 6u) << "the actions changed too little:\n" << clean.out;
  const size_t writes = LinesIn(dir.Path() / "trace.txt");
  ASSERT_GE(writes, 10u);

  int killed = 0;
  for (size_t n = 1; n <= writes; ++n) {
    SCOPED_TRACE("killed at log write " + std::to_string(n) + " of " + std::to_string(writes));
    fresh();
    const TracedRun r = Traced(data, script, static_cast<int>(n), dir.Path() / "trace-kill.txt");
    killed += WIFSIGNALED(r.status) || (WIFEXITED(r.status) && WEXITSTATUS(r.status) == 128 + SIGKILL);
    auto store = PrefsStore::Open(data);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Damage().empty()) << store->Damage()[0];
    const std::string state = StateOf(*store);
    EXPECT_TRUE(states.count(state)) << "a state between two actions: " << state;
  }
  // The writes of a run vary a little with the background sync; most kill points must hit.
  EXPECT_GE(killed, static_cast<int>(writes) * 3 / 4);
  if (HasFailure())
    for (const std::string& s : states) std::printf("consistent: %s\n", s.c_str());
  std::printf("%zu kill points, %d killed, %zu consistent states\n", writes, killed, states.size());
}

}  // namespace
}  // namespace qv::test
