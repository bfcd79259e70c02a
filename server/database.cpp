#include "server/database.h"

#include <ctime>
#include <nlohmann/json.hpp>
#include <tuple>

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
    // Both halves of a change would add -1 and +1 to this same key; skipping them keeps zero
    // entries out of the map.
    if (other && RankPrefix(*other, level) == p) continue;
    deltas.byKey[{B(board), day, int64_t{level}, p}] += delta;
  }
}

// The row a player already has on a board; a flagged one is hidden and has no part in the rank
// counts.
struct OldScore {
  int64_t score;
  bool flagged;
};

using ScoreKey = std::tuple<int64_t, int64_t, std::string>;  // (board, day, uid)

// The rows of a batch statement: a JSON array with one array of columns per row. Texts are
// whatever the request carried; the JSON encoder escapes them, the statement reads them as data.
struct JsonRows {
  nlohmann::json rows = nlohmann::json::array();
  void Add(nlohmann::json row) { rows.push_back(std::move(row)); }
  bool Empty() const { return rows.empty(); }
  Params Param() const { return {rows.dump()}; }
};

// Ranks a score without walking the rows above it: one prefix range per level goes into a single
// query that returns how many public scores lie above. No result row counts as none above, which
// gives rank 1.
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
  // tm_year counts from 1900 and tm_mon from 0, so 2026-01-01 (126, 0, 1) becomes 20260000 + 100 +
  // 1 = 20260101. The numbers sort by date but are not consecutive across months.
  return (tm.tm_year + 1900) * 10000LL + (tm.tm_mon + 1) * 100LL + tm.tm_mday;
}

void SaveSnapshot(Store& store, const SnapshotUpload& up, int64_t now) {
  store.Defer(Stmt::kUpsertPlayerFromSnapshot, {up.uid, up.userName, up.dev, up.ver, now, up.totalPlayTime});
  store.Defer(Stmt::kInsertSnapshot,
              {up.uid, now, up.userName, up.startDate, up.totalPlayTime, up.tapLv, up.coin, up.gem, up.lang, up.ver,
               up.dev, up.rewardRequest, up.rewardGet, up.isIOS, up.nowPlayTime, up.stageNo, up.otherData});
  store.Defer(Stmt::kTrimSnapshots, {up.uid, kSnapshotsKept});
}

void SaveLog(Store& store, const std::string& uid, const std::string& type, int64_t now) {
  store.Defer(Stmt::kInsertLog, {uid, type, now});
}

void FlushRankDeltas(Store& store, RankDeltas& deltas) {
  JsonRows rows;
  for (const auto& [key, delta] : deltas.byKey)
    if (delta != 0) rows.Add({key[0], key[1], key[2], key[3], delta});  // 0: left and came back
  if (!rows.Empty()) store.Defer(Stmt::kAddRankCountsOf, rows.Param());
  deltas.byKey.clear();
}

void SaveRankings(Store& store, std::span<RankingWrite* const> writes, RankDeltas& deltas) {
  if (writes.empty()) return;
  // Creates each player on first sight and locks its row until the commit, in uid order, so
  // that uploads of one player from several servers on one database change its rank counts one
  // after the other and two servers never wait on each other's locks in a cycle.
  std::map<std::string, ScoreBaseline> players;
  JsonRows touch;
  for (const RankingWrite* w : writes)
    if (players.try_emplace(w->up.uid).second) touch.Add({w->up.uid, w->now});
  for (const Row& r : store.Run(Stmt::kTouchPlayers, touch.Param()))
    players.at(r.Text(0)) = ScoreBaseline{r.Int(1), r.Int(2), r.Int(3)};
  if (touch.rows.size() != players.size()) throw StoreError("player rows not returned");

  // Every board row the batch may change, as stored before it; nullopt: no row yet.
  std::map<ScoreKey, std::optional<OldScore>> scores;
  for (const RankingWrite* w : writes) {
    int64_t today = DayOf(w->now);
    for (const ScoreKey& k : {ScoreKey{B(Board::kStage), 0, w->up.uid}, ScoreKey{B(Board::kCoin), 0, w->up.uid},
                              ScoreKey{B(Board::kToday), today, w->up.uid}})
      scores.try_emplace(k);
  }
  JsonRows wanted;
  for (const auto& [k, old] : scores) wanted.Add({std::get<0>(k), std::get<1>(k), std::get<2>(k)});
  for (const Row& r : store.Run(Stmt::kScoresOf, wanted.Param()))
    scores.at(ScoreKey{r.Int(1), r.Int(2), r.Text(0)}) = OldScore{r.Int(3), r.Int(4) != 0};

  // The uploads in order, each judged against what the ones before it left, as if each ran on
  // its own; only the last state of every row is written.
  std::map<std::string, nlohmann::json> playerRows;
  std::map<ScoreKey, nlohmann::json> scoreRows;
  JsonRows flaggedRows;
  for (RankingWrite* w : writes) {
    const RankingUpload& up = w->up;
    ScoreBaseline& base = players.at(up.uid);
    // The coin baseline is the public coin row as the uploads before this one left it.
    const std::optional<OldScore>& coinRow = scores.at({B(Board::kCoin), 0, up.uid});
    base.coin = coinRow && !coinRow->flagged ? coinRow->score : 0;
    Verdict v = JudgeRankingUpload(base, up.maxClearStage, up.dayProgress, up.maxCoin, w->now);
    if (!v.flagged) base = ScoreBaseline{up.maxClearStage, w->now, base.firstSeen, base.coin};
    playerRows[up.uid] = {up.uid, up.userName, int64_t{up.isEnglish}, up.dev, up.ver, w->now, base.stage, base.at};
    int64_t today = DayOf(w->now);
    const std::array<std::pair<ScoreKey, int64_t>, 3> rows{{{{B(Board::kStage), 0, up.uid}, up.maxClearStage},
                                                            {{B(Board::kCoin), 0, up.uid}, up.maxCoin},
                                                            {{B(Board::kToday), today, up.uid}, up.dayProgress}}};
    // The game sends its maxima, so an accepted score never lowers a public row; a flagged one
    // replaces the row, which is then hidden.
    for (const auto& [key, score] : rows) {
      std::optional<OldScore>& old = scores.at(key);
      Board board = static_cast<Board>(std::get<0>(key));
      int64_t day = std::get<1>(key);
      bool oldPublic = old && !old->flagged;
      if (!v.flagged && oldPublic && old->score >= score) continue;  // nothing new
      if (oldPublic && !v.flagged) {
        CountScore(deltas, board, day, old->score, -1, score);
        CountScore(deltas, board, day, score, +1, old->score);
      } else {
        if (oldPublic) CountScore(deltas, board, day, old->score, -1);
        if (!v.flagged) CountScore(deltas, board, day, score, +1);
      }
      old = OldScore{score, v.flagged};
      scoreRows[key] = {std::get<0>(key), day, up.uid, score, int64_t{v.flagged}, w->now};
    }
    if (v.flagged) flaggedRows.Add({up.uid, w->now, up.maxClearStage, up.maxCoin, up.dayProgress, v.reason});
    w->verdict = std::move(v);
  }

  JsonRows upserts;
  for (auto& [uid, row] : playerRows) upserts.Add(std::move(row));
  store.Defer(Stmt::kUpsertPlayersFromUpload, upserts.Param());
  if (!scoreRows.empty()) {
    JsonRows changed;
    for (auto& [key, row] : scoreRows) changed.Add(std::move(row));
    store.Defer(Stmt::kUpsertScoresOf, changed.Param());
  }
  if (!flaggedRows.Empty()) store.Defer(Stmt::kInsertFlaggedOf, flaggedRows.Param());
}

Verdict SaveRanking(Store& store, const RankingUpload& up, int64_t now, RankDeltas& deltas) {
  RankingWrite w{up, now, {}};
  RankingWrite* one = &w;
  SaveRankings(store, std::span<RankingWrite* const>(&one, 1), deltas);
  return w.verdict;
}

std::vector<BoardRow> ReadTop(Store& store, Board board, int64_t day, int64_t limit) {
  std::vector<BoardRow> top;
  auto rows = store.Run(Stmt::kTopScores, {B(board), day, limit});
  int64_t rank = 0, prevScore = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    BoardRow r{rows[i].Text(0), rows[i].Text(1), rows[i].Int(2), 0};
    rank = (i == 0 || r.score != prevScore) ? static_cast<int64_t>(i) + 1 : rank;
    prevScore = r.score;
    r.rank = rank;
    top.push_back(std::move(r));
  }
  return top;
}

std::optional<BoardRow> ReadOwn(Store& store, Board board, int64_t day, const std::string& uid, bool& flagged) {
  flagged = false;
  if (uid.empty()) return std::nullopt;
  if (auto own = store.Run(Stmt::kOwnScoreAndRank, {B(board), day, uid}); !own.empty()) {
    flagged = own[0].Int(1) != 0;
    return BoardRow{uid, own[0].Text(2), own[0].Int(0), flagged ? 0 : 1 + own[0].Int(3)};
  }
  // Known from a snapshot but nothing on this board yet (a fresh player before the first stage,
  // or a new day): the player stands at 0, behind every positive score.
  if (auto player = store.Run(Stmt::kPlayerName, {uid}); !player.empty())
    return BoardRow{uid, player[0].Text(0), 0, RankOf(store, board, day, 0)};
  return std::nullopt;
}

BoardView ReadBoard(Store& store, Board board, int64_t day, const std::string& uid, int64_t limit) {
  BoardView view;
  store.Begin();
  try {
    view.top = ReadTop(store, board, day, limit);
    view.own = ReadOwn(store, board, day, uid, view.ownFlagged);
    store.Commit();
  } catch (...) {
    store.Rollback();
    throw;
  }
  return view;
}

void SeedBoard(Store& store, Board board, int64_t day, std::span<const SeedRow> rows, int64_t now) {
  // Rounds down to whole batches; if kSeedBatch were 100, 250 rows would give 200 here and leave
  // 50 for the single statements below.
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

void SeedSeries(Store& store, Board board, int64_t day, int64_t from, int64_t to, int64_t spread, int64_t now) {
  store.Run(Stmt::kSeedSeriesPlayers, {from, to, now});
  store.Run(Stmt::kSeedSeriesScores, {from, to, now, B(board), day, spread});
}

void RebuildRankCounts(Store& store, Board board, int64_t day) {
  // Cleared first, so prefixes no row has any more do not linger. Deltas still pending for this
  // board would be counted twice if flushed after the rebuild.
  store.Run(Stmt::kClearRankCounts, {B(board), day});
  for (int level = 0; level < kRankLevels; ++level)
    store.Run(Stmt::kRebuildRankCounts, {B(board), day, int64_t{level}, int64_t{RankShift(level)}});
}

}  // namespace qv::server
