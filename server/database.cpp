#include "server/database.h"

#include <ctime>

#include "server/rank_levels.h"

namespace qv::server {

namespace {

int64_t B(Board b) { return static_cast<int64_t>(b); }

// Moves one public score into (+1) or out of (−1) the rank counts, level by level. `other` is
// the other score of a change: levels where both share the prefix are left alone.
void CountScore(RankDeltas& deltas, Board board, int64_t day, int64_t score, int64_t delta,
                std::optional<int64_t> other = std::nullopt) {
  for (int level = 0; level < kRankLevels; ++level) {
    int64_t p = RankPrefix(score, level);
    if (other && RankPrefix(*other, level) == p) continue;
    deltas.byKey[{B(board), day, int64_t{level}, p}] += delta;
  }
}

struct OldScore {
  int64_t score;
  bool flagged;
};

struct BoardScore {
  Board board;
  int64_t day;
  int64_t score;
  std::optional<OldScore> old;
};

// The rows of an upload that change, with their rank counts. The game sends its maxima, so an
// accepted score never lowers a public row; a flagged one replaces the row, which is then hidden.
void PutScores(Store& store, std::array<BoardScore, 3>& rows, const std::string& uid, bool flagged, int64_t now,
               RankDeltas& deltas) {
  Params changed;
  size_t n = 0;
  for (BoardScore& r : rows) {
    bool oldPublic = r.old && !r.old->flagged;
    if (!flagged && oldPublic && r.old->score >= r.score) continue;  // nothing new
    changed.insert(changed.end(), {B(r.board), r.day, uid, r.score, int64_t{flagged}, now});
    ++n;
    if (oldPublic && !flagged) {
      CountScore(deltas, r.board, r.day, r.old->score, -1, r.score);
      CountScore(deltas, r.board, r.day, r.score, +1, r.old->score);
    } else {
      if (oldPublic) CountScore(deltas, r.board, r.day, r.old->score, -1);
      if (!flagged) CountScore(deltas, r.board, r.day, r.score, +1);
    }
  }
  if (n == rows.size()) {
    store.Run(Stmt::kUpsertScores, changed);
    return;
  }
  for (size_t i = 0; i < n; ++i)
    store.Run(Stmt::kUpsertScore, Params(changed.begin() + 6 * i, changed.begin() + 6 * (i + 1)));
}

int64_t RankOf(Store& store, Board board, int64_t day, int64_t score) {
  Params p{B(board), day};
  for (int level = 0; level < kRankLevels; ++level) {
    PrefixRange r = RankAboveRange(score, level);
    p.emplace_back(r.low);
    p.emplace_back(r.high);
  }
  auto rows = store.Run(Stmt::kRankAbove, p);
  return 1 + (rows.empty() ? 0 : rows[0].Int(0));
}

}  // namespace

int64_t DayOf(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  return (tm.tm_year + 1900) * 10000LL + (tm.tm_mon + 1) * 100LL + tm.tm_mday;
}

void SaveSnapshot(Store& store, const SnapshotUpload& up, int64_t now) {
  store.Run(Stmt::kUpsertPlayerFromSnapshot, {up.uid, up.userName, up.dev, up.ver, now, up.totalPlayTime});
  store.Run(Stmt::kInsertSnapshot,
            {up.uid, now, up.userName, up.startDate, up.totalPlayTime, up.tapLv, up.coin, up.gem, up.lang, up.ver,
             up.dev, up.rewardRequest, up.rewardGet, up.isIOS, up.nowPlayTime, up.stageNo, up.otherData});
  store.Run(Stmt::kTrimSnapshots, {up.uid, kSnapshotsKept});
}

void SaveLog(Store& store, const std::string& uid, const std::string& type, int64_t now) {
  store.Run(Stmt::kInsertLog, {uid, type, now});
}

void FlushRankDeltas(Store& store, RankDeltas& deltas) {
  Params batch;
  int rows = 0;
  for (const auto& [key, delta] : deltas.byKey) {
    if (delta == 0) continue;  // a score that left and came back within the batch
    batch.insert(batch.end(), {key[0], key[1], key[2], key[3], delta});
    if (++rows == kCountBatch) {
      store.Run(Stmt::kAddRankCounts, batch);
      batch.clear();
      rows = 0;
    }
  }
  for (int i = 0; i < rows; ++i)
    store.Run(Stmt::kAddRankCount, Params(batch.begin() + 5 * i, batch.begin() + 5 * (i + 1)));
  deltas.byKey.clear();
}

Verdict SaveRanking(Store& store, const RankingUpload& up, int64_t now, RankDeltas& deltas) {
  // Creates the player on first sight and locks its row until the commit, so that uploads of one
  // player from several servers on one database change its rank counts one after the other.
  auto player = store.Run(Stmt::kTouchPlayer, {up.uid, now});
  if (player.empty()) throw StoreError("player row not returned");
  ScoreBaseline base{player[0].Int(0), player[0].Int(1), player[0].Int(2)};
  Verdict v = JudgeRankingUpload(base, up.maxClearStage, up.dayProgress, now);
  int64_t acceptedStage = v.flagged ? base.stage : up.maxClearStage;
  int64_t acceptedAt = v.flagged ? base.at : now;
  store.Run(Stmt::kUpsertPlayerFromUpload,
            {up.uid, up.userName, int64_t{up.isEnglish}, up.dev, up.ver, now, acceptedStage, acceptedAt});
  int64_t today = DayOf(now);
  std::array<BoardScore, 3> rows{{{Board::kStage, 0, up.maxClearStage, {}},
                                  {Board::kCoin, 0, up.maxCoin, {}},
                                  {Board::kToday, today, up.dayProgress, {}}}};
  for (const Row& r : store.Run(Stmt::kGetScores, {up.uid, today}))
    rows.at(static_cast<size_t>(r.Int(0) - 1)).old = OldScore{r.Int(1), r.Int(2) != 0};
  PutScores(store, rows, up.uid, v.flagged, now, deltas);
  if (v.flagged) store.Run(Stmt::kInsertFlagged, {up.uid, now, up.maxClearStage, up.maxCoin, up.dayProgress, v.reason});
  return v;
}

BoardView ReadBoard(Store& store, Board board, int64_t day, const std::string& uid, int64_t limit) {
  BoardView view;
  store.Begin();
  try {
    auto top = store.Run(Stmt::kTopScores, {B(board), day, limit});
    int64_t rank = 0, prevScore = 0;
    for (size_t i = 0; i < top.size(); ++i) {
      BoardRow r{top[i].Text(0), top[i].Text(1), top[i].Int(2), 0};
      rank = (i == 0 || r.score != prevScore) ? static_cast<int64_t>(i) + 1 : rank;
      prevScore = r.score;
      r.rank = rank;
      view.top.push_back(std::move(r));
    }
    if (!uid.empty()) {
      auto own = store.Run(Stmt::kOwnScore, {B(board), day, uid});
      if (!own.empty()) {
        BoardRow r{uid, own[0].Text(2), own[0].Int(0), 0};
        view.ownFlagged = own[0].Int(1) != 0;
        if (!view.ownFlagged) r.rank = RankOf(store, board, day, r.score);
        view.own = std::move(r);
      } else if (auto player = store.Run(Stmt::kPlayerName, {uid}); !player.empty()) {
        // Known from a snapshot but nothing on this board yet (a fresh player before the first
        // stage, or a new day): the player stands at 0, behind every positive score.
        view.own = BoardRow{uid, player[0].Text(0), 0, RankOf(store, board, day, 0)};
      }
    }
    store.Commit();
  } catch (...) {
    store.Rollback();
    throw;
  }
  return view;
}

void SeedBoard(Store& store, Board board, int64_t day, std::span<const SeedRow> rows, int64_t now) {
  size_t full = rows.size() / kSeedBatch * kSeedBatch;
  Params players, scores;
  for (size_t at = 0; at < full; at += kSeedBatch) {
    players.assign({now});
    scores.assign({B(board), day, now});
    for (size_t i = at; i < at + kSeedBatch; ++i) {
      players.insert(players.end(), {rows[i].uid, rows[i].name});
      scores.insert(scores.end(), {rows[i].uid, rows[i].score});
    }
    store.Run(Stmt::kSeedPlayers, players);
    store.Run(Stmt::kSeedScores, scores);
  }
  for (const SeedRow& r : rows.subspan(full)) {
    store.Run(Stmt::kSeedPlayer, {r.uid, r.name, now});
    store.Run(Stmt::kUpsertScore, {B(board), day, r.uid, r.score, int64_t{0}, now});
  }
}

void RebuildRankCounts(Store& store, Board board, int64_t day) {
  store.Run(Stmt::kClearRankCounts, {B(board), day});
  for (int level = 0; level < kRankLevels; ++level)
    store.Run(Stmt::kRebuildRankCounts, {B(board), day, int64_t{level}, int64_t{RankShift(level)}});
}

}  // namespace qv::server
