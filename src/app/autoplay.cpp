/*
 * Plays the game through PlayerHands as a person would, reading keys and fields and pressing
 * buttons by name, and keeps a record for the CSV files. Turn runs the show: a few times a second
 * Decide counts income, follows the boss fight, answers whatever screen is in front and then takes
 * at most one kind of action, and between decisions Turn only taps. Two clocks are in use: game
 * time paces decisions, taps and reading, while device time sets sessions, skill cooldowns and the
 * times in the record. m_levels is a copy of the upgrade levels that the estimates work from, so
 * ReadLevels has to run before a result that must be current.
 */
#include "app/autoplay.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "battle/battle_math.h"
#include "core/numbers.h"
#include "data/mugen_table.h"
#include "growth/skill_math.h"
#include "growth/team_math.h"

namespace qv {

namespace {

// A player looks at the screen about four times a second.
constexpr double kDecideEvery = 0.25;
// Seconds a dialog or offer is read before it is answered.
constexpr double kReadSec = 1.5;
// Game seconds between two rounds of purchases, skip checks and shop visits.
constexpr double kPurchaseEvery = 15;
// Waits for a skip, a shop visit and a chest, each kept by its own timer, so one does not delay
// another.
constexpr double kSkipEvery = 60;
constexpr double kDrawEvery = 30;
constexpr double kTreasureEvery = 30;
// Game seconds between two CSV rows while playing.
constexpr double kRowEvery = 60;
// Sessions of a day start within these waking hours after the day's first, each moved by up
// to ±kSessionJitter.
constexpr double kWakingSec = 14 * 3600.0;
// In seconds, applied both ways, so a slot can move by 15 minutes earlier or later.
constexpr double kSessionJitter = 15 * 60.0;
constexpr double kDaySec = 86400;
// Most purchases in one round: a player stops pressing after a while.
constexpr int kMaxPurchasesPerRound = 60;
// Boss time limit in seconds before the bossTimeAdd key is added, and the most it can reach: 15 +
// 10 gives 25, while 15 + 50 is cut to 60.
constexpr int64_t kBaseBossTime = 15;
constexpr int64_t kMaxBossTime = 60;

// Gives def for an empty text or one with anything after the number, such as "12x", so a field
// that cannot be read does not pass for 0.
int64_t ParseInt(const std::string& s, int64_t def) {
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  return s.empty() || !end || *end != '\0' ? def : static_cast<int64_t>(v);
}

// Record writes its values by position, so a column added or moved here must change there too: 4
// leading columns, 7 of state, 13 levels and 16 totals.
const char* const kCsvHeader =
    "time_s,day,event,session,stage,max_stage,coins,gems,tap_power,team_dps,dps_estimate,"
    "skill_lv0,skill_lv1,skill_lv2,skill_lv3,skill_lv4,skill_lv5,skill_lv6,"
    "team_lv0,team_lv1,team_lv2,team_lv3,team_lv4,team_lv5,"
    "boss_attempts,boss_wins,boss_losses,continues,skips,draws,purchases,"
    "income_taps,income_team,income_offline,income_rewards,gems_earned,gems_spent,ads_watched,"
    "drinks_used,chests_opened\n";

}  // namespace

// m_rng drives only the tapping rhythm. Session times are drawn from m_seed directly, so the
// number of taps does not shift them.
Autoplayer::Autoplayer(AutoplayPolicy policy, uint64_t seed, double days)
    : m_policy(std::move(policy)), m_seed(seed), m_rng(seed ^ 0xA5A5F00DCAFEull), m_days(days) {}

double Autoplayer::Dps() const {
  // Pauses take their share of the tapping time.
  const double share = m_policy.pauseEvery / (m_policy.pauseEvery + m_policy.pauseSeconds);
  // With a pause of 5 s after every 20 s the share is 0.8, so 10 taps a second count as 8. The
  // result is only as fresh as the last ReadLevels.
  return EffectiveDps(m_levels, m_policy.tapsPerSecond * share, m_policy.usesSkills);
}

void Autoplayer::Turn(PlayerHands& h) {
  if (m_finished) return;
  const double g = h.GameTime();
  m_lastGameTime = g;
  if (!m_started) {
    // The first call sets the starting points of both clocks. The levels are read before the
    // "start" row because Record takes power and levels from that copy.
    m_started = true;
    m_start = h.DeviceNow();
    m_sessionEnd = m_start + m_policy.sessionSeconds;
    m_sessions = 1;
    m_lastCountGame = g;
    m_tapRunEnd = g + m_policy.pauseEvery;
    ReadLevels(h);
    Record(h, "start");
    m_nextRow = g + kRowEvery;
  }
  if (g >= m_nextDecide) {
    // Counted from now and not from the missed time, so a long frame is followed by one decision
    // and not by several in a row.
    m_nextDecide = g + kDecideEvery;
    Decide(h);
  }
  // Decide may just have ended the run, and then no tap may follow.
  if (!m_finished) MaybeTap(h);
}

// The order matters: income and the boss fight are updated before a screen can end the decision,
// so a fight that ends behind a dialog is still noticed. Each action that succeeds returns, which
// leaves the game time to react before the next one.
void Autoplayer::Decide(PlayerHands& h) {
  const double g = h.GameTime();
  bool closable = false;
  // 0 is no ad, 1 an interstitial and 2 a video, as HandleScreens treats them.
  const int ad = h.AdShown(&closable);
  // The session ends at its time unless an ad is on screen (it is watched or closed first).
  if (ad == 0 && h.DeviceNow() >= m_sessionEnd) {
    EndSession(h);
    return;
  }
  const bool notice = h.NoticeOpen();
  CountIncome(h, notice);
  TrackBoss(h);
  // Stays false when a screen holds the player, so MaybeTap does nothing until a later decision
  // finds the battle free.
  m_canTap = false;
  if (HandleScreens(h)) return;
  m_canTap = true;
  if (g >= m_nextRow) {
    m_nextRow = g + kRowEvery;
    Record(h, "play");
  }
  if (g >= m_nextPurchase) {
    m_nextPurchase = g + kPurchaseEvery;
    if (BuyUpgrades(h)) return;
  }
  if (m_policy.usesSkills && UseSkills(h)) return;
  if (MaybeDrink(h) || MaybeTreasure(h)) return;
  if (!m_inBoss && h.Active("_BtnBoss")) {
    // Dps must reflect the upgrades bought since the loss, as RetriesBoss weighs them against it.
    // Without a loss on record the boss is tried at once.
    ReadLevels(h);
    if (!m_haveLoss || RetriesBoss(m_loss, Dps(), g)) {
      h.Press("_BtnBoss");
      return;
    }
  }
  if (MaybeSkip(h)) return;
  MaybeDraw(h);
}

// Dialogs, offers, ads and panels in front of the battle; true while one holds the player.
bool Autoplayer::HandleScreens(PlayerHands& h) {
  const double g = h.GameTime();
  // The clock starts when the screen's name changes. A notice first seen at 100.0 is answered by
  // the first decision at 101.5 or later.
  auto readFor = [&](const char* screen, double sec) {
    if (m_screen != screen) {
      m_screen = screen;
      m_screenSince = g;
    }
    return g - m_screenSince >= sec;
  };
  // Forgets the screen, so a second notice straight after the first gets its own reading time
  // instead of being answered at once.
  auto answered = [&] { m_screen.clear(); };

  bool closable = false;
  const int ad = h.AdShown(&closable);
  if (ad != 0) {
    // Counted only when the ad appears, since the same video is seen again by each decision while
    // it plays.
    if (!m_adWasShown && ad == 2) ++m_adsWatched;
    m_adWasShown = true;
    // A video is watched to its end (it closes itself); an interstitial is closed once it can be.
    if (ad == 1 && closable && readFor("interstitial", 1)) {
      h.CloseAd();
      answered();
    }
    return true;
  }
  m_adWasShown = false;
  // Until the game is set up there are no battle fields worth reading, so only notices are
  // answered here.
  if (h.Field("_isInitGame") != "1") {
    // The first help and the name page come before the battle is built.
    if (h.NoticeOpen() && readFor("notice", kReadSec)) h.PressNewestNotice(), answered();
    return true;
  }
  if (h.Active("DialogLoginBonuse")) {
    if (readFor("return offer", kReadSec)) {
      // Read before the press. The expected sum is kept in m_pendingOffline, doubled when the
      // video is chosen, so that CountIncome can tell these coins from defeat coins.
      const int64_t reward = ParseInt(h.Field("_last_rewardCoin"), 0);
      const int64_t rate = h.Key("resumeCoinRate", 0);
      const bool video = m_policy.watchesVideos && h.Active("DialogLoginBonuse/BtnMovie");
      if (h.Press(video ? "DialogLoginBonuse/BtnMovie" : "DialogLoginBonuse/BtnCancel"))
        m_pendingOffline = rules::AddPer(video ? SaturatingMul(reward, 2) : reward, rate);
      answered();
    }
    return true;
  }
  if (h.Active("DialogLoginBonuseComp")) {
    if (readFor("return result", kReadSec)) h.Press("DialogLoginBonuseComp/BtnOK"), answered();
    return true;
  }
  if (h.Field("_isDead") == "1") {
    // The continue buttons grow in after a second.
    if (readFor("continue", kReadSec)) {
      const int64_t gems = GetGemBalance(h.Key("gem", 0), h.Key("gem2", 0));
      // When the policy declines, or the continue button does not take the press, the fight is
      // given up, so the dialog does not hold the player for good.
      if (TakesContinue(m_policy, gems) && h.Press("_BtnOKContinue")) {
        ++m_continues;
        ++m_bosses[m_bossStage].continues;
        // Only the countdown starts again. m_bossStartGame stays, so the recorded seconds cover
        // the whole fight with its continues.
        m_bossClockStart = g;
        m_bossContinued = true;
        m_drankThisFight = false;
      } else {
        h.Press("_BtnCancelContinue");
      }
      answered();
    }
    return true;
  }
  if (h.NoticeOpen()) {
    if (readFor("notice", kReadSec)) h.PressNewestNotice(), answered();
    return true;
  }
  if (h.Active("Dialog2")) {
    // The chest's video is watched; confirmations this player did not ask for (unlocks for
    // gems, other video offers) are declined.
    if (readFor("confirm", kReadSec)) {
      // The video is accepted only for a chest this player has just opened. If that dialog has no
      // such button, it is cancelled like the others.
      if (!(m_askedTreasure && h.AnswerNewestConfirm("BtnMovie"))) h.AnswerNewestConfirm("BtnCancel");
      // Cleared whatever the answer was, so the next confirmation is not mistaken for the chest's.
      m_askedTreasure = false;
      answered();
    }
    return true;
  }
  const std::string state = h.Field("_state");
  if (state != "game") {
    if (readFor("panel", 0.5)) {
      // The dungeon and the settings have their own close buttons; the tab panels the tab bar's.
      if (state == "mugen") h.Press("_Mugen/BtnClose");
      else if (state == "setting") h.Press("_Setting/BtnClose");
      else h.Press("_closeBtn");
      answered();
    }
    return true;
  }
  if (h.Active("_Loading")) return true;
  // Nothing is in front any more, so a screen that closed by itself does not leave its old reading
  // time behind.
  answered();
  // A thrown or entering enemy is not tapped at: a tap there may land on the header's buttons.
  m_enemyStands = h.Field("_nowEnemy._isDead") == "0" && h.Field("_isOpEnemy") == "0";
  return false;
}

// Finds the start and end of a fight by comparing _isBoss with m_inBoss from the decision before.
// The start resets what belongs to one fight, and the end books it as a win or a loss.
void Autoplayer::TrackBoss(PlayerHands& h) {
  const double g = h.GameTime();
  const bool isBoss = h.Field("_isBoss") == "1";
  const int64_t stage = h.Key("stageNo", 1);
  // A boss stands on every tenth stage, or at the end of a skip.
  if (isBoss && !m_inBoss && (stage % 10 == 0 || h.Field("_isMugen") == "1")) {
    m_inBoss = true;
    const int64_t mugen = ParseInt(h.Field("_mugenStageNo"), -1);
    // In a skip the fight is booked under the stage it leads to; if that number is missing or not
    // positive, the current stage is used.
    m_bossStage = h.Field("_isMugen") == "1" && mugen > 0 ? mugen : stage;
    m_bossStartGame = m_bossClockStart = g;
    m_bossContinued = m_drankThisFight = false;
    m_bossHpMax = m_bossHpLeft = 0;
    ++m_bosses[m_bossStage].attempts;
    ReadLevels(h);  // what the fight is weighed with
  }
  if (isBoss && m_inBoss) {
    const int64_t hpMax = ParseInt(h.Field("_nowEnemy._hp_max"), 0);
    // A maximum of 0 means that the enemy cannot be read now, so the last known health is kept for
    // weighing a loss.
    if (hpMax > 0) {
      m_bossHpMax = hpMax;
      m_bossHpLeft = ParseInt(h.Field("_nowEnemy._hp"), m_bossHpLeft);
    }
    return;
  }
  // Reached with no boss standing, or with one that is not followed: only the end of a followed
  // fight goes on.
  if (!m_inBoss) return;
  m_inBoss = false;
  BossRecord& r = m_bosses[m_bossStage];
  r.seconds += g - m_bossStartGame;
  // Judged by progress: after a boss on stage 20, stageNo 21 is a win and 20 is a loss. A win
  // drops the remembered loss, so the next boss is tried without waiting.
  if (stage > m_bossStage) {
    ++r.wins;
    m_haveLoss = false;
    return;
  }
  ++r.losses;
  // Upgrades bought since the fight began must be in the strength stored with the loss, as later
  // retries are compared with it.
  ReadLevels(h);
  m_loss = {m_bossHpMax, m_bossHpLeft, Dps(), g};
  m_haveLoss = true;
}

void Autoplayer::ReadLevels(PlayerHands& h) {
  // A key that is not there counts as level 0, which the skill code takes as not acquired.
  for (int i = 0; i < _teamLen; ++i) m_levels.chara[static_cast<size_t>(i)] = h.Key("charaLv" + std::to_string(i), 0);
  for (int i = 0; i < kSkillLen; ++i) m_levels.skill[static_cast<size_t>(i)] = h.Key("skillLv" + std::to_string(i), 0);
  m_levels.tapPowRate = h.Key("tapPowRate", 0);
  m_levels.teamPowRate = h.Key("teamPowRate", 0);
  m_levels.skillDmgRate = h.Key("skillDmgRate", 0);
}

// Buys one level at a time, choosing again after each, since a purchase changes both the coins and
// what the next level is worth. Returns true only if something was bought.
bool Autoplayer::BuyUpgrades(PlayerHands& h) {
  ReadLevels(h);
  const double share = m_policy.pauseEvery / (m_policy.pauseEvery + m_policy.pauseSeconds);
  const double taps = m_policy.tapsPerSecond * share;
  std::string panel;
  int bought = 0;
  for (; bought < kMaxPurchasesPerRound; ++bought) {
    const int64_t coins = h.Key("coin", 0);
    // Taps are reduced by the pauses, as in Dps, so the offers are valued at the pace really kept.
    auto offer = ChooseUpgrade(UpgradeOffers(m_levels, taps, m_policy.usesSkills), coins, m_policy.budgetShare);
    if (!offer) break;
    const bool team = offer->kind == UpgradeKind::Team;
    const std::string want = team ? "team" : "skill";
    // The tab is pressed only when the kind of upgrade changes, so several purchases of one kind
    // need one press.
    if (panel != want) {
      if (!h.Press(team ? "_tab_team_btn" : "_tab_skill_btn")) break;
      panel = want;
    }
    const std::string row = std::to_string(offer->row);
    const std::string key = (team ? "charaLv" : "skillLv") + row;
    const int64_t before = h.Key(key, 0);
    // A press may be taken without a purchase, so the level itself must have risen. Otherwise the
    // round ends, because the same choice would come up again.
    if (!h.Press((team ? "_teamPanelBtns[" : "_skillPanelBtns[") + row + "]") || h.Key(key, 0) <= before) break;
    // Takes the real drop in coins. CountIncome adds it back, so spending does not hide what was
    // earned.
    m_spentCoins += coins - h.Key("coin", 0);
    ++m_purchases;
    ReadLevels(h);
  }
  // Closed even when nothing was bought, or HandleScreens would find the panel open and hold up
  // the battle.
  if (!panel.empty()) h.Press("_closeBtn");
  return bought > 0;
}

bool Autoplayer::UseSkills(PlayerHands& h) {
  // Cooldowns are compared in whole seconds of device time, so they also run down while the player
  // is away.
  const int64_t now = static_cast<int64_t>(std::floor(h.DeviceNow()));
  for (int b = 0; b < kSkillButtonLen; ++b) {
    // Button b belongs to skill b + 1: button 0 uses skillLv1 and skillLastTime1. Skill 0 has no
    // button here.
    if (m_levels.skill[static_cast<size_t>(b + 1)] <= 0) continue;
    if (!rules::isSkillTimeOk(b, h.Key("skillLastTime" + std::to_string(b + 1), 0), now)) continue;
    // The bomb hits the enemy standing now: not while one is entering or down.
    if (b == 0 && (h.Field("_nowEnemy._isDead") != "0" || h.Field("_isOpEnemy") != "0")) continue;
    // One skill for each decision. If a press is not taken, the next button is tried.
    if (h.Press("_BtnSkillBtns[" + std::to_string(b) + "]")) return true;
  }
  return false;
}

bool Autoplayer::MaybeSkip(PlayerHands& h) {
  const double g = h.GameTime();
  // The boss button has priority: while it shows, Decide is waiting for a retry and no skip is
  // bought.
  if (!m_policy.skipsStages || g < m_nextSkip || m_inBoss || h.Active("_BtnBoss")) return false;
  // Set before the other checks, so a skip that cannot be afforded is not worked out again for
  // another 60 s.
  m_nextSkip = g + kSkipEvery;
  const int64_t stage = h.Key("stageNo", 1);
  if (stage <= _mugenOpenStage || !h.Active("_BtnMugenDungeon")) return false;
  ReadLevels(h);
  const int64_t coins = h.Key("coin", 0);
  const int64_t stageCoin = rules::GetSelectStageCoin(stage, false, h.Key("winCoinRate", 0));
  const double limit = static_cast<double>(std::min(kBaseBossTime + h.Key("bossTimeAdd", 0), kMaxBossTime));
  auto row = ChooseSkip(stage, coins, m_policy.budgetShare, stageCoin, Dps(), limit, h.Key("bossGensui", 0));
  if (!row || !h.Press("_BtnMugenDungeon")) return false;
  if (h.Press("_ContentMugen/Item" + std::to_string(*row) + "/BtnGet")) {
    // Booked as spending like an upgrade, or the next income count would come out too low by the
    // price.
    m_spentCoins += coins - h.Key("coin", 0);
    ++m_skips;
  } else {
    h.Press("_Mugen/BtnClose");
  }
  // True even without a purchase, since the panel was opened and closed and that used up this
  // decision.
  return true;
}

bool Autoplayer::MaybeDraw(PlayerHands& h) {
  const double g = h.GameTime();
  if (!m_policy.drawsShop || g < m_nextDraw) return false;
  m_nextDraw = g + kDrawEvery;
  const int64_t gems = GetGemBalance(h.Key("gem", 0), h.Key("gem2", 0));
  // At least one gem must be left above the reserve, or the shop is not opened at all.
  if (gems - ShopGemReserve(m_policy) < 1 || !h.Press("_tab_shop_btn")) return false;
  ShopView view;
  // Reads locks and caps from what the open shop shows, so the tab has to be pressed before this
  // loop.
  for (int i = 0; i < kShopLen; ++i) {
    const auto k = static_cast<size_t>(i);
    const std::string item = std::string("_shopContent_t/") + kShopRows[k].btnName;
    view.locked[k] = h.Active(item + "/ShopLock");
    view.capped[k] = h.Active(item + "/Clear");
    view.draws[k] = h.Key("shopBuy" + std::to_string(i), 0);
  }
  auto item = ChooseShopItem(m_policy, view, gems);
  if (item && h.Press(std::string("_shopContent_t/") + kShopRows[static_cast<size_t>(*item)].btnName)) ++m_draws;
  // The draw's dialogs follow; the shop is closed once they are answered.
  return true;
}

bool Autoplayer::MaybeTreasure(PlayerHands& h) {
  const double g = h.GameTime();
  // The timer moves only once the policy agrees, so a chest refused during a boss fight can be
  // opened soon after it.
  if (g < m_nextTreasure || !OpensTreasure(m_policy, h.Key("boostItem1", 0), m_inBoss)) return false;
  m_nextTreasure = g + kTreasureEvery;
  if (!h.Active("_BtnTakara_m") || !h.Press("_BtnTakara")) return false;
  // Tells HandleScreens that the confirmation about to appear is this player's own and its video
  // may be watched.
  m_askedTreasure = true;
  ++m_treasures;
  return true;
}

bool Autoplayer::MaybeDrink(PlayerHands& h) {
  // One drink for a fight, allowed again after a continue, and none until the boss's health has
  // been read.
  if (!m_inBoss || m_drankThisFight || m_bossHpMax <= 0) return false;
  const int64_t now = static_cast<int64_t>(std::floor(h.DeviceNow()));
  BossFight fight;
  for (int b = 0; b < kSkillButtonLen; ++b) {
    if (m_levels.skill[static_cast<size_t>(b + 1)] <= 0) continue;
    ++fight.acquired;
    if (!rules::isSkillTimeOk(b, h.Key("skillLastTime" + std::to_string(b + 1), 0), now)) ++fight.cooling;
  }
  // The limit as the fight's countdown sets it: the base and the shop's seconds, 31 at least
  // after a continue, 60 at most.
  int64_t limit = kBaseBossTime + h.Key("bossTimeAdd", 0);
  if (m_bossContinued) limit = std::max<int64_t>(limit, 31);
  // With bossTimeAdd 5 the limit is 20 s, so 12 s into the fight 8 s are left. After a continue
  // the limit is 31 s, counted from the continue.
  fight.secondsLeft = static_cast<double>(std::min(limit, kMaxBossTime)) - (h.GameTime() - m_bossClockStart);
  fight.hpLeft = static_cast<double>(m_bossHpLeft);
  fight.dps = Dps();
  if (!TakesDrink(m_policy, h.Key("drink", 0), fight) || !h.Press("_BtnDrink_t")) return false;
  m_drankThisFight = true;
  ++m_drinks;
  return true;
}

// Sends at most one tap a call, so the rate cannot exceed the frame rate. It relies on the flags
// of the last decision, which can be up to about a quarter of a second old.
void Autoplayer::MaybeTap(PlayerHands& h) {
  if (m_policy.tapsPerSecond <= 0 || !m_canTap || !m_enemyStands) return;
  const double g = h.GameTime();
  if (g >= m_tapRunEnd) {
    m_pauseEnd = g + m_policy.pauseSeconds * m_rng.Range(0.5f, 1.5f);
    // Counted from the end of the pause. With pauseSeconds 4 the pause lasts 2 to 6 s, and the
    // next run varies by the same factors.
    m_tapRunEnd = m_pauseEnd + m_policy.pauseEvery * m_rng.Range(0.5f, 1.5f);
  }
  if (g < m_pauseEnd || g < m_nextTap) return;
  h.TapEnemy();
  // CountIncome weighs these taps against the team's damage when it splits the coins.
  ++m_tapsSinceCount;
  // At 5 taps a second the gap varies from 0.15 to 0.25 s.
  m_nextTap = g + m_rng.Range(0.75f, 1.25f) / m_policy.tapsPerSecond;
}

// Finds a planned start more than a minute after now. With 3 sessions a day the slots lie 0 h, 4 h
// 40 min and 9 h 20 min after the day's start, each then moved by its jitter.
double Autoplayer::NextSessionStart(double now) {
  // At least one, which also keeps the division by n below valid.
  const int n = std::max(1, m_policy.sessionsPerDay);
  const double day0 = std::floor((now - m_start) / kDaySec);
  for (double d = std::max(0.0, day0); d < day0 + 3; ++d)
    for (int k = 0; k < n; ++k) {
      // Each slot's jitter is its own draw, the same however often it is asked for.
      Random r(m_seed ^ (static_cast<uint64_t>(d) * 977 + static_cast<uint64_t>(k) * 131 + 1));
      const double jitter = d == 0 && k == 0 ? 0 : r.Range(-1.0f, 1.0f) * kSessionJitter;
      const double t = m_start + d * kDaySec + kWakingSec * k / n + jitter;
      // Passes over slots that went by during the session or are less than a minute away.
      if (t > now + 60) return t;
    }
  return now + kDaySec;
}

void Autoplayer::EndSession(PlayerHands& h) {
  Record(h, "leave");
  const double now = h.DeviceNow();
  const double next = NextSessionStart(now);
  // Without a number of days the run has no end of its own. Otherwise it finishes here when the
  // next session would start at or after the last day's end, and the player does not leave again.
  if (m_days > 0 && next >= m_start + m_days * kDaySec) {
    m_finished = true;
    return;
  }
  // Turn still calls MaybeTap after this decision, and the screen after the return has not been
  // looked at yet.
  m_canTap = false;
  h.LeaveAndReturn(next - now);
  m_lastAway = next - now;
  m_returnedAt = h.GameTime();
  ++m_sessions;
  // The device time is read again, as it has moved on by the time away.
  m_sessionEnd = h.DeviceNow() + m_policy.sessionSeconds;
  m_screen.clear();
  Record(h, "return");
}

// Sorts the coins gained since the last count into offline, reward, tap and team income. It has to
// run regularly, as what happens between two counts is seen only as one sum.
void Autoplayer::CountIncome(PlayerHands& h, bool isReward) {
  const double g = h.GameTime();
  const int64_t coins = h.Key("coin", 0);
  const int64_t gems = GetGemBalance(h.Key("gem", 0), h.Key("gem2", 0));
  // A negative balance means that there is none to compare with yet, so the first count only
  // stores its starting values.
  if (m_lastCoins >= 0) {
    // With 1000 coins before, 300 spent and 750 now, the gain is 750 - 1000 + 300 = 50.
    int64_t delta = coins - m_lastCoins + m_spentCoins;
    if (delta > 0) {
      // Expected offline coins are taken first: of a gain of 620 with 500 pending, 500 are offline
      // and 120 go on to be split. What has not arrived yet stays pending.
      const int64_t offline = std::min(delta, m_pendingOffline);
      m_incomeOffline += offline;
      m_pendingOffline -= offline;
      delta -= offline;
      if (isReward) {
        m_incomeRewards += delta;
      } else if (delta > 0) {
        // Defeat coins go to taps and team by their shares of the damage dealt since the last count.
        const double tapDmg = static_cast<double>(m_tapsSinceCount) * static_cast<double>(TapPowerOf(m_levels));
        const double teamDmg = static_cast<double>(rules::GetTotalTeamDPS(m_levels.chara, true, m_levels.teamPowRate)) *
                               (g - m_lastCountGame);
        // With tap damage 300 and team damage 100, a gain of 100 is split 75 to 25. When neither
        // did damage, the share is 0 and the team gets it all.
        const double tapShare = tapDmg + teamDmg > 0 ? tapDmg / (tapDmg + teamDmg) : 0;
        const auto fromTaps = static_cast<int64_t>(std::llround(static_cast<double>(delta) * tapShare));
        m_incomeTaps += fromTaps;
        // Takes the remainder instead of rounding a second share, so the two parts add up to the
        // gain exactly.
        m_incomeTeam += delta - fromTaps;
      }
    }
  }
  if (m_lastGems >= 0) {
    // Only the net change is seen: gems earned and spent between two counts cancel out.
    if (gems > m_lastGems) m_gemsEarned += gems - m_lastGems;
    else m_gemsSpent += m_lastGems - gems;
  }
  m_lastCoins = coins;
  m_lastGems = gems;
  // Spending and taps belong to one interval; kept any longer, they would be counted twice.
  m_spentCoins = 0;
  m_tapsSinceCount = 0;
  m_lastCountGame = g;
}

// Balances are read live, but power and levels come from m_levels and may date from the last
// ReadLevels.
void Autoplayer::Record(PlayerHands& h, const char* event) {
  const double t = h.DeviceNow() - m_start;
  char head[96];
  // Time and day are device time since the start, so time away is included: 43200 s is day 0.5000.
  std::snprintf(head, sizeof head, "%.1f,%.4f,%s,%" PRId64, t, t / kDaySec, event, m_sessions);
  std::string row = head;
  auto add = [&](int64_t v) { row += "," + std::to_string(v); };
  add(h.Key("stageNo", 1));
  add(h.Key("maxClearStage", 0));
  add(h.Key("coin", 0));
  add(GetGemBalance(h.Key("gem", 0), h.Key("gem2", 0)));
  add(TapPowerOf(m_levels));
  add(rules::GetTotalTeamDPS(m_levels.chara, true, m_levels.teamPowRate));
  add(static_cast<int64_t>(std::llround(Dps())));
  for (int64_t v : m_levels.skill) add(v);
  for (int64_t v : m_levels.chara) add(v);
  int64_t attempts = 0, wins = 0, losses = 0;
  // The totals are added up afresh from the fights of each stage, so a fight still going on is in
  // attempts but not yet in wins or losses.
  for (const auto& [stage, r] : m_bosses) attempts += r.attempts, wins += r.wins, losses += r.losses;
  for (int64_t v : {attempts, wins, losses, m_continues, m_skips, m_draws, m_purchases, m_incomeTaps, m_incomeTeam,
                    m_incomeOffline, m_incomeRewards, m_gemsEarned, m_gemsSpent, m_adsWatched, m_drinks, m_treasures})
    add(v);
  m_rows.push_back(std::move(row));
}

// Rows are held in memory until this is called, so nothing is written while the run goes on.
void Autoplayer::WriteCsv(std::ostream& out) const {
  out << kCsvHeader;
  for (const std::string& r : m_rows) out << r << '\n';
}

// One line for each stage with a recorded fight. The seconds are game time and are added when a
// fight ends.
void Autoplayer::WriteBossCsv(std::ostream& out) const {
  out << "stage,attempts,wins,losses,continues,seconds\n";
  for (const auto& [stage, r] : m_bosses) {
    char line[160];
    std::snprintf(line, sizeof line, "%" PRId64 ",%" PRId64 ",%" PRId64 ",%" PRId64 ",%" PRId64 ",%.1f\n", stage,
                  r.attempts, r.wins, r.losses, r.continues, r.seconds);
    out << line;
  }
}

std::string Autoplayer::Activity() const {
  if (m_finished) return "autoplay " + m_policy.name + ": finished";
  const char* doing = m_inBoss ? "fighting a boss" : (m_canTap && m_policy.tapsPerSecond > 0 ? "tapping" : "watching");
  char away[64] = "";
  // The note shows for the first 30 game seconds after a return; 5400 s away reads as 1.5 h.
  if (m_returnedAt >= 0 && m_lastGameTime - m_returnedAt < 30)
    std::snprintf(away, sizeof away, ", back after %.1f h away", m_lastAway / 3600);
  char s[200];
  std::snprintf(s, sizeof s, "autoplay %s: session %" PRId64 "%s, %s", m_policy.name.c_str(), m_sessions, away, doing);
  return s;
}

}  // namespace qv
