// The autoplayer: a simulated player who plays the whole game by a policy (app/autoplay_policy.h)
// with what a player has: presses of buttons, taps at the enemy, leaving the game and coming back
// later. It reads the screen through the fields, keys and objects the driver reads (PlayerHands)
// and decides by the written rules of app/autoplay_rules.h. It runs one turn before every frame
// and never changes the game's state other than through those hands.
//
// What it records for the balance lab: a CSV row per minute of play and at each leaving and
// return (device time since the start, stage, balances, powers, levels, boss fights, income by
// source, ads, drinks and chests), and a table of boss fights by stage.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "app/autoplay_policy.h"
#include "app/autoplay_rules.h"
#include "platform/time/random.h"

namespace qv {

// What the player can see and do. Paths and names are the driver's: "_field", "_field[i]",
// "_field/child" or a scene path.
class PlayerHands {
 public:
  virtual ~PlayerHands() = default;
  // Presses the button when it is on screen and can be pressed; false otherwise.
  virtual bool Press(const std::string& path) = 0;
  virtual bool Active(const std::string& path) = 0;
  // A controller field as the driver prints it; "" when it cannot be read.
  virtual std::string Field(const std::string& name) = 0;
  // A stored whole number (what the panels and the header show); `def` when absent.
  virtual int64_t Key(const std::string& key, int64_t def) = 0;
  // A tap at the enemy, seen by the next frame.
  virtual void TapEnemy() = 0;
  // The OK button of the newest open one-button notice, pressed; false when none can be.
  virtual bool PressNewestNotice() = 0;
  // Whether a one-button notice is open.
  virtual bool NoticeOpen() = 0;
  // The newest open confirmation dialog ("Dialog2") is answered with its button of that name
  // ("BtnCancel", "BtnMovie"); false when it is not there to be pressed.
  virtual bool AnswerNewestConfirm(const std::string& button) = 0;
  // The full-screen ad on screen: 0 none, 1 an interstitial, 2 a video; its close works.
  virtual int AdShown(bool* closable) = 0;
  virtual void CloseAd() = 0;
  // Leaves the game (to the background), the device clock moves on `seconds`, and comes back.
  virtual void LeaveAndReturn(double seconds) = 0;
  virtual double DeviceNow() = 0;  // Unix seconds
  virtual double GameTime() = 0;   // unscaled seconds since the app started
};

// Boss fights at one stage.
struct BossRecord {
  int64_t attempts = 0, wins = 0, losses = 0, continues = 0;
  double seconds = 0;  // game seconds spent fighting it
};

class Autoplayer {
 public:
  // `days` > 0: the run ends after that many days of device time from the first turn.
  Autoplayer(AutoplayPolicy policy, uint64_t seed, double days);

  // One turn before a frame.
  void Turn(PlayerHands& hands);
  bool Finished() const { return m_finished; }

  // CSV of the rows recorded so far (header first) and the boss table.
  void WriteCsv(std::ostream& out) const;
  void WriteBossCsv(std::ostream& out) const;
  // One line for a status display: what the player is doing now.
  std::string Activity() const;
  const AutoplayPolicy& Policy() const { return m_policy; }

 private:
  void Decide(PlayerHands& h);
  bool HandleScreens(PlayerHands& h);
  void TrackBoss(PlayerHands& h);
  bool Shop(PlayerHands& h);
  bool BuyUpgrades(PlayerHands& h);
  bool UseSkills(PlayerHands& h);
  bool MaybeSkip(PlayerHands& h);
  bool MaybeDraw(PlayerHands& h);
  bool MaybeTreasure(PlayerHands& h);
  bool MaybeDrink(PlayerHands& h);
  void MaybeTap(PlayerHands& h);
  void EndSession(PlayerHands& h);
  double NextSessionStart(double now);
  void ReadLevels(PlayerHands& h);
  void CountIncome(PlayerHands& h, bool isReward);
  void Record(PlayerHands& h, const char* event);
  double Dps() const;

  AutoplayPolicy m_policy;
  uint64_t m_seed;
  Random m_rng;  // tap rhythm and pauses
  double m_days;
  bool m_finished = false;
  bool m_started = false;
  double m_start = 0;         // device seconds of the first turn
  double m_sessionEnd = 0;    // device seconds
  double m_nextDecide = 0;    // game seconds
  double m_nextPurchase = 0;  // game seconds
  double m_nextSkip = 0;
  double m_nextDraw = 0;
  double m_nextTreasure = 0;
  bool m_askedTreasure = false;  // the chest's video offer is this player's own
  double m_nextTap = 0;
  double m_tapRunEnd = 0;  // the current run of taps ends, then a pause until m_pauseEnd
  double m_pauseEnd = 0;
  double m_nextRow = 0;
  double m_screenSince = 0;    // game seconds the current blocking screen has been seen
  std::string m_screen;        // which one
  bool m_canTap = false;       // the battle is in front and nothing covers it
  bool m_enemyStands = false;  // an enemy is there to be hit (not down, not entering)
  int64_t m_sessions = 0;
  double m_lastAway = 0;     // seconds the device clock moved on at the last return
  double m_returnedAt = -1;  // game seconds of that return
  double m_lastGameTime = 0;
  GrowthLevels m_levels;

  // Boss fights.
  bool m_inBoss = false;
  int64_t m_bossStage = 0;
  double m_bossStartGame = 0;
  double m_bossClockStart = 0;  // game seconds the time limit last started (the fight, a continue)
  bool m_bossContinued = false;
  bool m_drankThisFight = false;
  int64_t m_bossHpMax = 0, m_bossHpLeft = 0;
  bool m_haveLoss = false;
  BossLoss m_loss;
  std::map<int64_t, BossRecord> m_bosses;

  // Income and spending, cumulative.
  int64_t m_lastCoins = -1, m_lastGems = -1;
  int64_t m_spentCoins = 0;      // by this player's purchases since the last count
  int64_t m_pendingOffline = 0;  // return reward announced, not yet seen in the balance
  int64_t m_incomeTaps = 0, m_incomeTeam = 0, m_incomeOffline = 0, m_incomeRewards = 0;
  int64_t m_gemsEarned = 0, m_gemsSpent = 0;
  int64_t m_tapsSinceCount = 0;
  double m_lastCountGame = 0;
  int64_t m_adsWatched = 0, m_continues = 0, m_skips = 0, m_draws = 0, m_purchases = 0, m_drinks = 0, m_treasures = 0;
  bool m_adWasShown = false;

  std::vector<std::string> m_rows;
};

}  // namespace qv
