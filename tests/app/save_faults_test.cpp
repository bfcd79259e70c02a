// The whole game over a save store under faults: a first start killed at each of its writes, a
// later boot whose "bootCount" is lost or wrong, stored values out of range and counters at their
// limit, a disk that fills up while playing, and a save folder that cannot be used at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <limits>

#include "battle/com.h"
#include "core/save_ranges.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/prefs_test_support.h"
#include "support/game_run.h"

namespace qv::test {
namespace {

constexpr double kClock = 1767225600;  // 2026-01-01 00:00:00 UTC
const std::string kMax = std::to_string(std::numeric_limits<int64_t>::max());

// The keys a complete store holds after any start.
void ExpectCompleteStore(GameRun& game) {
  auto k = game.Keys({"bootCount", "stageNo", "uid", "userName", "realBossStage", "charaLv0", "skillLv0", "lang",
                      "firstBootDate", "totalPlayTime", "stageRanking", "suspendStartSec"});
  for (const auto& [key, value] : k) EXPECT_NE(value, "absent") << key;
  EXPECT_EQ(k["uid"].size(), 10u);
  EXPECT_NE(k["bootCount"], "0");
}

// A first start killed right after its n-th store write, for every n up to the end of the first
// boot: the next start finds either nothing of it (and runs first boot) or all of it.
TEST(SaveFaults, FirstStartKilledAtEachWriteLeavesACompleteStore) {
  for (int killAt = 1; killAt <= 16; ++killAt) {
    SCOPED_TRACE("killed after write " + std::to_string(killAt));
    TempDir dir;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      GameRun game(dir.Path(), "ja", 7, kClock);
      if (!game.GetDriver().Boot()) ::_exit(2);
      int writes = 0;
      game.GetDriver().GetApp().Prefs()->SetWriteHook([&] {
        if (++writes == killAt) ::raise(SIGKILL);
      });
      std::ostringstream out, err;
      game.GetDriver().RunText("wait 2", "kill", out, err);
      ::_exit(3);  // the start made fewer writes than killAt
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the first start made fewer than " << killAt << " writes";
    GameRun next(dir.Path(), "ja", 8, kClock + 60);
    next.Run("wait 2");
    ExpectCompleteStore(next);
    EXPECT_EQ(next.Keys({"stageNo"})["stageNo"], "1");
  }
}

// A store from before first boot was made atomic: "bootCount" written, nothing else.
TEST(SaveFaults, StoreWithOnlyABootCountIsCompletedAtTheNextStart) {
  TempDir dir;
  {
    auto store = PrefsStore::Open(dir.Path());
    ASSERT_TRUE(store);
    store->SetInt("bootCount", 1);
  }
  GameRun game(dir.Path(), "en", 3, kClock);
  game.Run("wait 7");
  ExpectCompleteStore(game);
  auto k = game.Keys({"bootCount", "stageNo", "lang"});
  EXPECT_EQ(k["bootCount"], "2");
  EXPECT_EQ(k["stageNo"], "1");
  EXPECT_EQ(k["lang"], "en");
}

struct BootCountHarm {
  const char* what;
  std::function<void(PrefsStore&)> harm;
};

// A save at stage 209 whose "bootCount" is gone (a damaged row is dropped at open) or wrong is a
// later boot all the same: nothing of the progress or identity is replaced.
TEST(SaveFaults, LostBootCountNeverRunsFirstBootOverASave) {
  const std::vector<BootCountHarm> harms = {
      {"row dropped", [](PrefsStore& s) { s.DeleteKey("bootCount"); }},
      {"zero", [](PrefsStore& s) { s.SetInt("bootCount", 0); }},
      {"negative", [](PrefsStore& s) { s.SetInt("bootCount", -3); }},
  };
  for (const BootCountHarm& h : harms) {
    SCOPED_TRACE(h.what);
    TempDir dir;
    std::map<std::string, std::string> before;
    {
      GameRun first(dir.Path(), "ja", 11, kClock);
      first.Run("wait 2\nset stageNo int 209\nset skillLv0 int 40\nset charaLv0 int 12");
      before = first.Keys({"uid", "userName", "firstBootDate", "stageRanking", "realBossStage"});
    }
    {
      auto store = PrefsStore::Open(dir.Path());
      ASSERT_TRUE(store);
      h.harm(*store);
    }
    GameRun again(dir.Path(), "ja", 12, kClock + 86400);
    again.Run("wait 7");
    ASSERT_NE(Com::_this, nullptr);
    EXPECT_FALSE(Com::_this->_isFirstBootSession);
    auto k = again.Keys({"stageNo", "skillLv0", "charaLv0", "bootCount"});
    EXPECT_EQ(k["stageNo"], "209");
    EXPECT_EQ(k["skillLv0"], "40");
    EXPECT_EQ(k["charaLv0"], "12");
    EXPECT_EQ(k["bootCount"], "1");
    auto after = again.Keys({"uid", "userName", "firstBootDate", "stageRanking", "realBossStage"});
    // The day record keeps its first day; this later day's first stage save adds its own line.
    EXPECT_EQ(after["stageRanking"].rfind(before["stageRanking"], 0), 0u) << after["stageRanking"];
    after["stageRanking"] = before["stageRanking"];
    EXPECT_EQ(after, before);
  }
}

// Stored stages below 1 would be a boss (0) or an enemy with no hit points (negative): they are
// read as stage 1. Counters at the largest value stay there instead of overflowing.
TEST(SaveFaults, StoredValuesOutOfRangeAndCountersAtTheLimit) {
  for (const char* stage : {"0", "-5", "-9223372036854775808"}) {
    SCOPED_TRACE(std::string("stageNo ") + stage);
    TempDir dir;
    GameRun game(dir.Path(), "en", 21, kClock);
    game.Run(std::string("wait 2\nset stageNo int ") + stage + "\nrestart\nwait 7");
    EXPECT_EQ(game.Run("field _isBoss"), "0\n");
    const std::string hp = game.Run("field _nowEnemy._hp");
    EXPECT_GT(std::stoll(hp), 0) << hp;
  }
  TempDir dir;
  GameRun game(dir.Path(), "en", 22, kClock);
  game.Run("wait 2\nset defeatedEnemy int " + kMax + "\nset tapCount int " + kMax + "\nset bootCount int " + kMax +
           "\nset SkipClass int " + kMax + "\nrestart\nwait 7");
  // Tap until one enemy falls (stage 1 has few hit points), then save the taps.
  game.Run("repeat 300 tap until key maxClearStage = 1\nwait 3\nsuspend\nresume");
  auto k = game.Keys({"defeatedEnemy", "bootCount", "tapCount", "maxClearStage"});
  EXPECT_EQ(k["maxClearStage"], "1");
  EXPECT_EQ(k["defeatedEnemy"], kMax);
  EXPECT_EQ(k["bootCount"], kMax);
  EXPECT_EQ(k["tapCount"], kMax);
}

// Absurd balances and levels (a damaged or edited save) are read within their ranges: nothing
// negative is shown, no sum overflows at start (the snapshot upload adds the two gem kinds),
// and tapping with a tap level stored as the lowest int64 deals damage as level 0 does.
TEST(SaveFaults, AbsurdBalancesAndLevelsAreReadWithinTheirRanges) {
  const std::string kMin = std::to_string(std::numeric_limits<int64_t>::min());
  TempDir dir;
  GameRun game(dir.Path(), "en", 23, kClock);
  game.Run("wait 2\nset coin int -9223372036854775266\nset gem int " + kMax + "\nset gem2 int " + kMax +
           "\nset skillLv0 int " + kMin + "\nset charaLv0 int -4\nset drink int -1\nset tapPowRate int " + kMin +
           "\nrestart\nwait 7\nrepeat 20 tap\nwait 1");
  Com* com = Com::_this;
  ASSERT_NE(com, nullptr);
  // Read as 0, then what the taps earned.
  EXPECT_GE(com->LoadLocalInt("coin", 0), 0);
  EXPECT_LT(com->LoadLocalInt("coin", 0), 1000);
  EXPECT_EQ(com->LoadLocalInt("skillLv0", 1), 0);
  EXPECT_EQ(com->LoadLocalInt("charaLv0", 0), 0);
  EXPECT_EQ(com->LoadLocalInt("drink", 0), 0);
  EXPECT_EQ(com->LoadLocalInt("tapPowRate", 0), 0);
  EXPECT_EQ(com->LoadGem(), std::numeric_limits<int64_t>::max());
  for (const char* label : {"_headerCoinTxt", "_headerGemTxt"}) {
    const std::string shown = game.Run(std::string("text ") + label);
    EXPECT_EQ(shown.find('-'), std::string::npos) << label << ": " << shown;
  }
}

// Every stored integer of the catalogue at once at each extreme a damaged or edited save can
// hold, then a session that touches what they feed: the battle and its taps, every panel, a
// time away and its offer. Nothing crashes or overflows (the sanitizer build halts on either)
// and no balance is shown negative.
TEST(SaveFaults, EveryStoredIntegerAtItsExtremesPlaysASession) {
  std::vector<std::string> keys;
  for (std::string_view k : StoredIntKeys()) keys.emplace_back(k);
  for (const auto& [prefix, count] : {std::pair{"skillLv", 7}, {"skillLastTime", 7}, {"charaLv", 6}, {"shopBuy", 16}})
    for (int i = 0; i < count; ++i) keys.push_back(prefix + std::to_string(i));
  for (const char* goal : {"rewardStage100", "rewardStage1000", "rewardStage5000"}) keys.emplace_back(goal);
  for (const std::string& value : {std::to_string(std::numeric_limits<int64_t>::min()), std::string("-1"), kMax}) {
    SCOPED_TRACE("every key = " + value);
    TempDir dir;
    GameRun game(dir.Path(), "en", 24, kClock);
    std::string set = "wait 2\n";
    for (const std::string& k : keys) set += "set " + k + " int " + value + "\n";
    game.Run(set + "restart\nwait 7");
    game.Run("repeat 30 tap\nwait 3");
    for (const char* tab : {"_tab_team_btn", "_tab_skill_btn", "_tab_shop_btn", "_closeBtn"})
      game.Run(std::string("click ") + tab + "\nwait 1");
    game.Run("suspend\nclock +3600\nresume\nwait 1\nrestart\nwait 7\nrepeat 10 tap\nwait 1");
    for (const char* label : {"_headerCoinTxt", "_headerGemTxt"}) {
      const std::string shown = game.Run(std::string("text ") + label);
      EXPECT_EQ(shown.find('-'), std::string::npos) << label << ": " << shown;
    }
  }
}

// The game is told when its writes fail and shows it once; with space back nothing is lost.
TEST(SaveFaults, DiskFillingUpWhilePlayingIsShownOnceAndLosesNothing) {
  SmallDisk disk(4 * 1024 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  GameRun game(disk.path() / "save", "en", 31, kClock);
  game.Run("wait 1.5\nclick DialogForceFront/BtnOK\nwait 5.5");  // the first start's help, then the game
  disk.Fill();
  // Texts large enough that the disk refuses them.
  std::string script;
  for (int i = 0; i < 40; ++i) script += "set filler" + std::to_string(i) + " string " + std::string(2000, 'x') + "\n";
  game.Run(script + "repeat 300 tap until key maxClearStage = 1\nwait 3");
  EXPECT_EQ(game.Run("find Progress is not being saved"), "1\n");
  Com* com = Com::_this;
  ASSERT_NE(com, nullptr);
  EXPECT_EQ(com->_saveFailuresTold, 1u);
  const std::string stage = game.Keys({"stageNo"})["stageNo"];
  disk.Free();
  game.Run("wait 1\ntap\nwait 1\nrestart\nwait 7");
  EXPECT_EQ(game.Keys({"stageNo"})["stageNo"], stage);
  EXPECT_EQ(game.Keys({"maxClearStage"})["maxClearStage"], "1");
}

// The game does not start on a save folder it cannot use, says why in both languages, and
// leaves the files as they were.
TEST(SaveFaults, UnusableSaveFolderStopsTheStartWithAReason) {
  SmallDisk disk(1024 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  const std::filesystem::path dir = disk.path() / "save";
  {
    GameRun first(dir, "en", 41, kClock);
    first.Run("wait 2\nset coin int 777");
  }
  const auto before = Snapshot(dir);
  disk.SetReadOnly(true);
  GameRun blocked(dir, "en", 42, kClock);
  EXPECT_FALSE(blocked.GetDriver().Boot());
  const Bilingual& why = blocked.GetDriver().GetApp().StartFailure();
  EXPECT_NE(why.en.find("cannot start"), std::string::npos) << why.en;
  EXPECT_NE(why.jp.find("開始できません"), std::string::npos) << why.jp;
  disk.SetReadOnly(false);
  EXPECT_EQ(Snapshot(dir), before);
  GameRun later(dir, "en", 43, kClock);
  later.Run("wait 2");
  EXPECT_EQ(later.Keys({"coin"})["coin"], "777");
}

}  // namespace
}  // namespace qv::test
