// The autoplayer: its written rules on small fixtures (what it buys, when it continues, retries
// a boss, skips and draws), its answers to the screen through a fake pair of hands, and whole
// runs of the real game: a day of each policy raises the stage, and a seed replays byte for byte.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/autoplay.h"
#include "app/autoplay_rules.h"
#include "app/platform_services.h"
#include "support/game_run.h"

namespace qv::test {
namespace {

AutoplayPolicy Policy(const char* name) { return *FindAutoplayPolicy(name); }

TEST(AutoplayRules, ChoosesTheMostGainPerCoinWithinTheBudget) {
  const std::vector<UpgradeOffer> offers = {
      {UpgradeKind::Team, 0, 10, 1},        // 0.1 per coin
      {UpgradeKind::TapPower, 0, 100, 20},  // 0.2 per coin
      {UpgradeKind::Skill, 1, 1000, 500},   // 0.5 per coin, dear
      {UpgradeKind::Skill, 6, 5, 0},        // gains nothing
  };
  struct Case {
    int64_t coins;
    double share;
    int wantPrice;  // 0: nothing
  };
  const Case cases[] = {
      {200, 0.5, 100},                       // budget 100: the tap power beats the cheap member
      {199, 0.5, 10},                        // budget 99.5: the tap power is over it
      {2000, 0.5, 1000},                     // the skill fits
      {5, 1.0, 0},                           // only the row without gain is affordable
      {9, 1.0, 0},       {1000, 2.0, 1000},  // a share above 1 spends no more than the coins held
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.coins) + " coins, share " + std::to_string(c.share));
    auto got = ChooseUpgrade(offers, c.coins, c.share);
    if (c.wantPrice == 0) {
      EXPECT_FALSE(got.has_value());
    } else {
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(got->price, c.wantPrice);
    }
  }
  // Equal gain per coin: the cheaper one.
  auto tie = ChooseUpgrade({{UpgradeKind::Team, 1, 40, 4}, {UpgradeKind::Team, 2, 20, 2}}, 100, 1);
  ASSERT_TRUE(tie.has_value());
  EXPECT_EQ(tie->row, 2);
}

TEST(AutoplayRules, AFreshTeamBuysTapPowerWhenTappingAndTheTeamWhenIdle) {
  GrowthLevels fresh;
  fresh.chara[0] = 1;
  fresh.skill[0] = 1;
  // The panels' prices: member 0's next level 16, member 1 25, the tap power 18.
  auto tapper = ChooseUpgrade(UpgradeOffers(fresh, 3, true), 30, 1);
  ASSERT_TRUE(tapper.has_value());
  EXPECT_EQ(tapper->kind, UpgradeKind::TapPower);
  EXPECT_EQ(tapper->price, 18);
  auto idle = ChooseUpgrade(UpgradeOffers(fresh, 0, false), 30, 1);
  ASSERT_TRUE(idle.has_value());
  EXPECT_EQ(idle->kind, UpgradeKind::Team);
  // A skill is worth nothing to a player who never presses its button.
  for (const UpgradeOffer& o : UpgradeOffers(fresh, 0, false)) {
    if (o.kind == UpgradeKind::Skill) {
      EXPECT_EQ(o.gain, 0) << "row " << o.row;
    }
  }
}

TEST(AutoplayRules, ContinuesOnlyWithAGemAndWhenThePolicyDoes) {
  EXPECT_FALSE(TakesContinue(Policy("casual"), 0));
  EXPECT_TRUE(TakesContinue(Policy("casual"), 1));
  EXPECT_TRUE(TakesContinue(Policy("active"), 3));
  EXPECT_FALSE(TakesContinue(Policy("idle"), 5));
}

TEST(AutoplayRules, DrinksOnlyInAFightItWouldLoseWithHalfItsSkillsCooling) {
  struct Case {
    const char* policy;
    int64_t drinks;
    BossFight fight;
    bool drinks_;
  };
  // 10,000 hit points left at 500 per second: 20 s are needed.
  const Case cases[] = {
      {"casual", 1, {10000, 500, 19, 6, 3}, true},
      {"casual", 1, {10000, 500, 21, 6, 6}, false},  // the time left is enough
      {"casual", 1, {10000, 500, 5, 6, 2}, false},   // most skills are ready: fire those first
      {"casual", 0, {10000, 500, 5, 6, 6}, false},
      {"casual", 1, {10000, 500, 5, 0, 0}, false},  // no skill to make ready
      {"casual", 1, {10000, 500, -3, 2, 1}, true},  // past the limit, the continue's fight
      {"idle", 5, {10000, 500, 5, 6, 6}, false},    // never uses skills
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.policy) + " " + std::to_string(c.fight.secondsLeft) + " s left, " +
                 std::to_string(c.fight.cooling) + " of " + std::to_string(c.fight.acquired) + " cooling");
    EXPECT_EQ(TakesDrink(Policy(c.policy), c.drinks, c.fight), c.drinks_);
  }
  EXPECT_TRUE(OpensTreasure(Policy("casual"), 1, false));
  EXPECT_FALSE(OpensTreasure(Policy("casual"), 1, true));
  EXPECT_FALSE(OpensTreasure(Policy("casual"), 0, false));
  EXPECT_FALSE(OpensTreasure(Policy("idle"), 4, false));
}

TEST(AutoplayRules, RetriesABossOnceTheMissingDamageIsThereOrAfterAFewMinutes) {
  // Half the boss's 1,000 hit points dealt at 10 per second: 22 per second is needed.
  const BossLoss half{1000, 500, 10, 0};
  EXPECT_FALSE(RetriesBoss(half, 21.9, 100));
  EXPECT_TRUE(RetriesBoss(half, 22.1, 100));
  EXPECT_FALSE(RetriesBoss(half, 10, kBossRetryAfterSec - 1));
  EXPECT_TRUE(RetriesBoss(half, 10, kBossRetryAfterSec));
  // Nothing dealt: only the time brings it back.
  const BossLoss none{1000, 1000, 10, 0};
  EXPECT_FALSE(RetriesBoss(none, 1e9, 1));
  EXPECT_TRUE(RetriesBoss(none, 0, kBossRetryAfterSec));
}

TEST(AutoplayRules, SkipsTheLongestAffordableJumpItExpectsToWin) {
  constexpr int64_t kRich = 1'000'000'000'000;
  EXPECT_FALSE(ChooseSkip(110, kRich, 1, 100, 1e12, 15, 0).has_value()) << "closed until stage 110 is cleared";
  EXPECT_EQ(ChooseSkip(111, kRich, 1, 100, 1e12, 15, 0), 2) << "+300";
  // Stage coin 100: +20 costs 400 coins, +50 1,000.
  EXPECT_EQ(ChooseSkip(111, 999, 1, 100, 1e12, 15, 0), 6);
  EXPECT_EQ(ChooseSkip(111, 1999, 0.5, 100, 1e12, 15, 0), 6) << "+50 is over half the coins";
  EXPECT_FALSE(ChooseSkip(111, 399, 1, 100, 1e12, 15, 0).has_value());
  // Too weak for the boss at 140 (+20 from 111 lands on 140).
  const double need = static_cast<double>(SkipBossHp(140, 0)) / 15;
  EXPECT_FALSE(ChooseSkip(111, 999, 1, 100, need * 0.99, 15, 0).has_value());
  EXPECT_EQ(ChooseSkip(111, 999, 1, 100, need, 15, 0), 6);
  EXPECT_LT(SkipBossHp(140, 50), SkipBossHp(140, 0)) << "the shop's decay lowers what is needed";
}

TEST(AutoplayRules, DrawsTheLeastDrawnOpenItemAndKeepsAGemForAContinue) {
  ShopView shop;
  for (int i = 3; i < kShopLen; ++i) shop.locked[static_cast<size_t>(i)] = true;
  const AutoplayPolicy casual = Policy("casual");
  EXPECT_FALSE(ChooseShopItem(casual, shop, 1).has_value()) << "the last gem is kept";
  EXPECT_EQ(ChooseShopItem(casual, shop, 2), 2) << "the tap power first";
  shop.draws[2] = 1;
  EXPECT_EQ(ChooseShopItem(casual, shop, 2), 2) << "every other wanted item is locked";
  shop.locked[3] = false;
  EXPECT_EQ(ChooseShopItem(casual, shop, 2), 3);
  shop.capped[3] = true;
  EXPECT_EQ(ChooseShopItem(casual, shop, 2), 2) << "a capped item is not drawn";
  // The idle player spends every gem and wants the team.
  EXPECT_EQ(ChooseShopItem(Policy("idle"), ShopView{}, 1), 3);
}

// A screen the test sets up, and the presses the player makes on it.
class FakeHands final : public PlayerHands {
 public:
  std::map<std::string, std::string> fields{{"_isInitGame", "1"}, {"_state", "game"},         {"_isDead", "0"},
                                            {"_isBoss", "0"},     {"_nowEnemy._isDead", "0"}, {"_isOpEnemy", "0"}};
  std::map<std::string, int64_t> keys{{"stageNo", 20}, {"charaLv0", 1}, {"skillLv0", 1}};
  std::set<std::string> active;
  std::vector<std::string> pressed;
  double game = 0, device = 1767225600;

  bool Press(const std::string& path) override {
    pressed.push_back(path);
    return true;
  }
  bool Active(const std::string& path) override { return active.count(path) > 0; }
  std::string Field(const std::string& name) override {
    auto it = fields.find(name);
    return it == fields.end() ? std::string() : it->second;
  }
  int64_t Key(const std::string& key, int64_t def) override {
    auto it = keys.find(key);
    return it == keys.end() ? def : it->second;
  }
  void TapEnemy() override { ++taps; }
  bool PressNewestNotice() override { return false; }
  bool NoticeOpen() override { return false; }
  bool AnswerNewestConfirm(const std::string& button) override {
    if (!active.count("Dialog2/" + button)) return false;
    pressed.push_back("Dialog2/" + button);
    return true;
  }
  int AdShown(bool*) override { return 0; }
  void CloseAd() override {}
  void LeaveAndReturn(double seconds) override { device += seconds; }
  double DeviceNow() override { return device; }
  double GameTime() override { return game; }

  // Turns of the player over `seconds` of frames.
  void Play(Autoplayer& p, double seconds) {
    for (double end = game + seconds; game < end; game += 1.0 / 60, device += 1.0 / 60) p.Turn(*this);
  }
  bool Pressed(const std::string& path) const {
    return std::find(pressed.begin(), pressed.end(), path) != pressed.end();
  }
  int taps = 0;
};

TEST(Autoplayer, AnswersTheContinueOfferAsItsPolicyAllows) {
  struct Case {
    const char* policy;
    int64_t gems;
    const char* want;
  };
  const Case cases[] = {
      {"casual", 1, "_BtnOKContinue"},
      {"casual", 0, "_BtnCancelContinue"},
      {"idle", 3, "_BtnCancelContinue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.policy) + " with " + std::to_string(c.gems) + " gems");
    FakeHands h;
    Autoplayer p(Policy(c.policy), 1, 0);
    h.Play(p, 1);
    h.keys["gem"] = c.gems;
    h.fields["_isBoss"] = "1";
    h.fields["_isDead"] = "1";
    // The offer is read before it is answered, and nothing is tapped meanwhile.
    const int taps = h.taps;
    h.Play(p, 1);
    EXPECT_FALSE(h.Pressed("_BtnOKContinue") || h.Pressed("_BtnCancelContinue"));
    h.Play(p, 1);
    EXPECT_TRUE(h.Pressed(c.want));
    EXPECT_LE(h.taps, taps + 2) << "a tap already on its way at most";
  }
}

TEST(Autoplayer, OpensTheChestForItsVideoAndDrinksOnceInALosingBossFight) {
  for (const char* policy : {"casual", "idle"}) {
    SCOPED_TRACE(policy);
    const bool plays = std::string(policy) == "casual";
    FakeHands h;
    Autoplayer p(Policy(policy), 1, 0);
    h.keys["boostItem1"] = 2;
    h.active.insert("_BtnTakara_m");
    h.Play(p, 1);
    EXPECT_EQ(h.Pressed("_BtnTakara"), plays);
    // The chest's offer: its video is watched; any other offer is declined.
    h.active.insert({"Dialog2", "Dialog2/BtnMovie", "Dialog2/BtnCancel"});
    h.Play(p, 2);
    EXPECT_EQ(h.Pressed("Dialog2/BtnMovie"), plays);
    EXPECT_NE(h.Pressed("Dialog2/BtnCancel"), plays);
    h.active = {};
    h.keys["boostItem1"] = 0;

    // A boss fight far from won, every skill just fired: one drink, not one per decision.
    for (int i = 1; i <= 6; ++i) {
      h.keys["skillLv" + std::to_string(i)] = 1;
      h.keys["skillLastTime" + std::to_string(i)] = static_cast<int64_t>(h.device);
    }
    h.keys["drink"] = 3;
    h.fields["_isBoss"] = "1";
    h.fields["_nowEnemy._hp_max"] = h.fields["_nowEnemy._hp"] = "1000000000";
    h.Play(p, 3);
    EXPECT_EQ(std::count(h.pressed.begin(), h.pressed.end(), "_BtnDrink_t"), plays ? 1 : 0);
  }
}

TEST(Autoplayer, RetriesAWaitingBossWhenStrongEnough) {
  FakeHands h;
  Autoplayer p(Policy("casual"), 1, 0);
  h.keys["coin"] = 0;
  h.Play(p, 1);
  // A boss fight at stage 20, lost with most of its hit points left; the boss then waits.
  h.fields["_isBoss"] = "1";
  h.fields["_nowEnemy._hp_max"] = "100000";
  h.fields["_nowEnemy._hp"] = "90000";
  h.Play(p, 5);
  h.fields["_isBoss"] = "0";
  h.keys["stageNo"] = 19;
  h.active.insert("_BtnBoss");
  h.Play(p, 60);
  EXPECT_FALSE(h.Pressed("_BtnBoss")) << "no stronger than when it lost";
  // Much stronger now (levels bought elsewhere): it goes back to the boss.
  h.keys["charaLv0"] = 2000;
  h.Play(p, 1);
  EXPECT_TRUE(h.Pressed("_BtnBoss"));
  std::ostringstream bosses;
  p.WriteBossCsv(bosses);
  EXPECT_EQ(bosses.str().substr(bosses.str().find('\n') + 1, 11), "20,1,0,1,0,") << bosses.str();
}

TEST(Autoplayer, TapsAtThePolicysRateWithPausesAndLeavesWhenTheSessionEnds) {
  FakeHands h;
  Autoplayer p(Policy("active"), 1, 0);
  const double start = h.device;
  h.Play(p, 600);
  // Six taps a second less the pauses (about 2 s in every 40).
  EXPECT_GT(h.taps, 600 * 6 * 0.85);
  EXPECT_LT(h.taps, 600 * 6 * 1.02);
  Autoplayer idle(Policy("idle"), 1, 0);
  FakeHands h2;
  h2.Play(idle, 60);
  EXPECT_EQ(h2.taps, 0);
  // Nothing is tapped while the enemy is down (thrown through the air, over the header's buttons).
  h.fields["_nowEnemy._isDead"] = "1";
  int before = h.taps;
  h.Play(p, 10);
  EXPECT_LE(h.taps, before + 2);
  h.fields["_nowEnemy._isDead"] = "0";
  // A 20-minute session, then the device clock moves on to the next one hours later.
  h.Play(p, 20 * 60 - 610 + 1);
  EXPECT_GT(h.device - start, 3 * 3600);
}

TEST(Autoplayer, ItsRemindersNeverReachTheDesktop) {
  // A program that embeds the game (a benchmark) has no game executable: started as the
  // reminder process, its own program would run again, and again at its own end.
  struct Case {
    bool headless;
    const char* autoplay;
    const char* executable;
    bool desktop;
  };
  for (const Case& c : {Case{false, "", "/opt/quorvane", true}, Case{false, "casual", "/opt/quorvane", false},
                        Case{true, "", "/opt/quorvane", false}, Case{true, "idle", "/opt/quorvane", false},
                        Case{false, "", "", false}}) {
    AppOptions o;
    o.headless = c.headless;
    o.autoplay = c.autoplay;
    o.gameExecutable = c.executable;
    EXPECT_EQ(RemindersReachDesktop(o), c.desktop) << c.headless << " " << c.autoplay << " " << c.executable;
  }
}

struct RunResult {
  int status = -1;
  std::string csv;
};

RunResult RunDays(const TempDir& dir, const std::string& name, const std::string& policy, const std::string& days,
                  const std::string& seed) {
  const std::string data = (dir.Path() / (name + "_data")).string();
  const std::string csv = (dir.Path() / (name + ".csv")).string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::freopen("/dev/null", "w", stderr);
    ::freopen("/dev/null", "w", stdout);
    ::execl(QV_GAME_BIN, QV_GAME_BIN, "--headless", "--data-dir", data.c_str(), "--lang", "en", "--seed", seed.c_str(),
            "--clock", "1767254400", "--server", "http://127.0.0.1:1", "--autoplay", policy.c_str(), "--days",
            days.c_str(), "--csv", csv.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  RunResult r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream f(csv, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  r.csv = ss.str();
  return r;
}

// The stage column of the last row.
int64_t LastStage(const std::string& csv) {
  const size_t end = csv.find_last_not_of('\n');
  const size_t begin = csv.rfind('\n', end) + 1;
  std::istringstream row(csv.substr(begin, end - begin + 1));
  std::string cell;
  for (int i = 0; i < 5 && std::getline(row, cell, ','); ++i) {}
  return std::stoll(cell);
}

// A whole simulated day per policy (an hour of frames for "active"): each policy is its own
// test so that they run side by side; ./check leaves them out of its sanitizer pass, where the
// rules and the short runs below cover the same code.
class AutoplayDay : public ::testing::TestWithParam<const char*> {};

TEST_P(AutoplayDay, BeatsTheFirstBosses) {
  TempDir dir;
  const RunResult r = RunDays(dir, GetParam(), GetParam(), "1", "3");
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.csv.rfind("time_s,day,event,session,stage,", 0), 0u) << r.csv.substr(0, 200);
  EXPECT_GT(LastStage(r.csv), 20) << "past the bosses of stages 10 and 20";
}

INSTANTIATE_TEST_SUITE_P(Policies, AutoplayDay, ::testing::Values("active", "casual", "idle"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

TEST(AutoplayRun, TheSameSeedAndPolicyGiveTheSameCsv) {
  TempDir dir;
  // The first casual session (taps, purchases, the first bosses), and idle play over a return
  // with its reward.
  const RunResult casual = RunDays(dir, "casual_a", "casual", "0.1", "7");
  const RunResult idle = RunDays(dir, "idle_a", "idle", "0.5", "7");
  ASSERT_EQ(casual.status, 0);
  ASSERT_EQ(idle.status, 0);
  ASSERT_GT(casual.csv.size(), 300u);
  ASSERT_NE(idle.csv.find(",return,"), std::string::npos) << idle.csv;
  EXPECT_EQ(RunDays(dir, "casual_b", "casual", "0.1", "7").csv, casual.csv);
  EXPECT_EQ(RunDays(dir, "idle_b", "idle", "0.5", "7").csv, idle.csv);
  EXPECT_NE(RunDays(dir, "casual_c", "casual", "0.1", "8").csv, casual.csv) << "another seed plays another game";
}

}  // namespace
}  // namespace qv::test
