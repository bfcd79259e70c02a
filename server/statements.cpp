#include "server/statements.h"

#include <array>

#include "server/rank_levels.h"

namespace qv::server {

namespace {

// Tables shared by both backends. Integers are BIGINT everywhere (SQLite stores them as its
// 64-bit integers); only the generated row ids are spelled differently.
std::string SchemaV1(std::string_view idColumn, std::string_view clustered) {
  // Copied to strings because std::string and string_view cannot be joined with + here. The id
  // text must define a column named id, which the snapshot index and kTrimSnapshots rely on. The
  // clustered text follows a closing bracket directly, so it has to bring its own leading space or
  // be empty.
  std::string id(idColumn), keyed(clustered);
  return
      // One row per player: the latest name and device, and the baseline the score check
      // measures the next ranking upload against (-1: no accepted upload yet).
      "CREATE TABLE players ("
      " uid TEXT PRIMARY KEY,"
      " name TEXT NOT NULL DEFAULT '',"
      " is_english BIGINT NOT NULL DEFAULT 0,"
      " dev TEXT NOT NULL DEFAULT '',"
      " ver TEXT NOT NULL DEFAULT '',"
      " first_seen BIGINT NOT NULL,"
      " last_seen BIGINT NOT NULL,"
      " accepted_stage BIGINT NOT NULL DEFAULT -1,"
      " accepted_at BIGINT NOT NULL DEFAULT 0,"
      " total_play_time BIGINT NOT NULL DEFAULT 0);"
      // The game's user-data snapshots, the latest few per player (see kSnapshotsKept).
      "CREATE TABLE snapshots (" +
      id +
      ","
      " uid TEXT NOT NULL,"
      " received_at BIGINT NOT NULL,"
      " user_name TEXT NOT NULL,"
      " start_date TEXT NOT NULL,"
      " total_play_time BIGINT NOT NULL,"
      " tap_lv BIGINT NOT NULL,"
      " coin BIGINT NOT NULL,"
      " gem BIGINT NOT NULL,"
      " lang TEXT NOT NULL,"
      " ver TEXT NOT NULL,"
      " dev TEXT NOT NULL,"
      " reward_request BIGINT NOT NULL,"
      " reward_get BIGINT NOT NULL,"
      " is_ios BIGINT NOT NULL,"
      " now_play_time BIGINT NOT NULL,"
      " stage_no BIGINT NOT NULL,"
      " other_data TEXT NOT NULL);"
      "CREATE INDEX snapshots_by_player ON snapshots (uid, id);"
      "CREATE TABLE logs (" +
      id +
      ", uid TEXT NOT NULL, type TEXT NOT NULL, received_at BIGINT NOT NULL);"
      // Board rows: board 1 highest stage cleared, 2 most coins (day 0: all time), 3 today's
      // progress (day YYYYMMDD). Flagged rows are kept and never shown.
      "CREATE TABLE scores ("
      " board BIGINT NOT NULL,"
      " day BIGINT NOT NULL,"
      " uid TEXT NOT NULL,"
      " score BIGINT NOT NULL,"
      " flagged BIGINT NOT NULL,"
      " updated_at BIGINT NOT NULL,"
      " PRIMARY KEY (board, day, uid))" +
      keyed +
      ";"
      "CREATE INDEX scores_by_rank ON scores (board, day, flagged, score DESC, updated_at, uid);"
      // Public scores per prefix of their bits, for exact ranks (rank_levels.h).
      "CREATE TABLE rank_counts ("
      " board BIGINT NOT NULL,"
      " day BIGINT NOT NULL,"
      " lvl BIGINT NOT NULL,"
      " prefix BIGINT NOT NULL,"
      " n BIGINT NOT NULL,"
      " PRIMARY KEY (board, day, lvl, prefix))" +
      keyed +
      ";"
      // Ranking uploads the score check refused to show, with the reason.
      "CREATE TABLE flagged_uploads (" +
      id +
      ","
      " uid TEXT NOT NULL,"
      " received_at BIGINT NOT NULL,"
      " max_clear_stage BIGINT NOT NULL,"
      " max_coin BIGINT NOT NULL,"
      " day_progress BIGINT NOT NULL,"
      " reason TEXT NOT NULL);";
}

constexpr std::string_view kRateBucketsColumns =
    "(client TEXT PRIMARY KEY, tokens BIGINT NOT NULL, at BIGINT NOT NULL, granted BIGINT NOT NULL)";

// $1 client, $2 burst, $3 now, $4 refill per millisecond, all in thousandths of a request and
// milliseconds. Every SET expression reads the row as it was before the statement.
std::string TakeTokenSql() {
  const std::string refill =
      "(CASE WHEN rate_buckets.tokens + ($3 - rate_buckets.at) * $4 > $2 THEN $2"
      " ELSE rate_buckets.tokens + ($3 - rate_buckets.at) * $4 END)";
  return "INSERT INTO rate_buckets (client, tokens, at, granted) VALUES ($1, $2 - 1000, $3, 1)"
         " ON CONFLICT (client) DO UPDATE SET"
         " granted = CASE WHEN " +
         refill +
         " >= 1000 THEN 1 ELSE 0 END,"
         " tokens = CASE WHEN " +
         refill + " >= 1000 THEN " + refill + " - 1000 ELSE " + refill +
         " END,"
         " at = $3 RETURNING granted";
}

// One key range per level (a single OR over the levels would scan the whole board).
std::string RankAboveSql() {
  // Adds up the counts of one prefix range per level, giving the number of public scores above a
  // given one without reading the scores. COALESCE turns the NULL of an empty sum into 0.
  std::string sql = "SELECT COALESCE(SUM(n), 0) FROM (";
  for (int level = 0; level < kRankLevels; ++level) {
    // Each level takes two parameters after board and day: level 0 uses $3 and $4, level 1 uses $5
    // and $6. The lower bound is excluded and the upper included, so a level that should add
    // nothing is bound with two equal values. All 2 + 2 * kRankLevels parameters must be bound.
    int low = 3 + 2 * level, high = low + 1;
    if (level) sql += " UNION ALL ";
    sql += "SELECT n FROM rank_counts WHERE board = $1 AND day = $2 AND lvl = " + std::to_string(level) +
           " AND prefix > $" + std::to_string(low) + " AND prefix <= $" + std::to_string(high);
  }
  // The alias is there for PostgreSQL, which can demand a name for a subquery in FROM.
  sql += ") AS above";
  return sql;
}

// The own row with the number of public scores above it, in one statement (one snapshot on
// either store): one correlated sum per level, each over one key range of rank_counts.
std::string OwnScoreAndRankSql() {
  std::string sql = "SELECT s.score, s.flagged, p.name";
  for (int level = 0; level < kRankLevels; ++level) {
    std::string prefix = "(s.score >> " + std::to_string(RankShift(level)) + ")";
    sql += std::string(level ? " + " : ", ") + "(SELECT COALESCE(SUM(c.n), 0) FROM rank_counts c" +
           " WHERE c.board = s.board AND c.day = s.day AND c.lvl = " + std::to_string(level) + " AND c.prefix > " +
           prefix + " AND c.prefix <= (" + prefix + " | 255))";
  }
  return sql +
         " FROM scores s JOIN players p ON p.uid = s.uid"
         " WHERE s.board = $1 AND s.day = $2 AND s.uid = $3";
}

// Many rows per statement: $1 is the time, then (uid, name) per row.
std::string SeedPlayersSql() {
  std::string sql = "INSERT INTO players (uid, name, first_seen, last_seen) VALUES ";
  for (int i = 0; i < kSeedBatch; ++i) {
    // $1 is shared by all rows, so row 0 takes $2 and $3, row 1 takes $4 and $5.
    int k = 2 + 2 * i;
    sql += (i ? ", ($" : "($") + std::to_string(k) + ", $" + std::to_string(k + 1) + ", $1, $1)";
  }
  // A player who already exists keeps name and times, so seeding again changes nothing for them.
  return sql + " ON CONFLICT (uid) DO NOTHING";
}

// $1 board, $2 day, $3 time, then (uid, score) per row.
std::string SeedScoresSql() {
  std::string sql = "INSERT INTO scores (board, day, uid, score, flagged, updated_at) VALUES ";
  for (int i = 0; i < kSeedBatch; ++i) {
    // The first three parameters are shared, so row 0 takes $4 and $5, row 1 takes $6 and $7.
    int k = 4 + 2 * i;
    sql += (i ? ", ($1, $2, $" : "($1, $2, $") + std::to_string(k) + ", $" + std::to_string(k + 1) + ", 0, $3)";
  }
  // An existing row gets the new score and loses its flag but keeps its updated_at, which decides
  // ties on the board. The rank counts are not touched here, so they need kClearRankCounts and
  // kRebuildRankCounts afterwards to match the scores.
  return sql + " ON CONFLICT (board, day, uid) DO UPDATE SET score = excluded.score, flagged = 0";
}

const std::array<std::string, static_cast<size_t>(Stmt::kCount)>& Table() {
  static const std::array<std::string, static_cast<size_t>(Stmt::kCount)> table = [] {
    std::array<std::string, static_cast<size_t>(Stmt::kCount)> t;
    auto set = [&t](Stmt s, std::string sql) { t[static_cast<size_t>(s)] = std::move(sql); };
    set(Stmt::kGetPlayer, "SELECT accepted_stage, accepted_at, total_play_time FROM players WHERE uid = $1");
    set(Stmt::kTouchPlayers,
        "INSERT INTO players (uid, first_seen, last_seen)"
        " SELECT j.value ->> 0, CAST(j.value ->> 1 AS BIGINT), CAST(j.value ->> 1 AS BIGINT) FROM @rows"
        " WHERE true ORDER BY 1"
        " ON CONFLICT (uid) DO UPDATE SET last_seen = excluded.last_seen"
        " RETURNING uid, accepted_stage, accepted_at, first_seen");
    set(Stmt::kUpsertPlayersFromUpload,
        "INSERT INTO players (uid, name, is_english, dev, ver, first_seen, last_seen, accepted_stage, accepted_at)"
        " SELECT j.value ->> 0, j.value ->> 1, CAST(j.value ->> 2 AS BIGINT), j.value ->> 3, j.value ->> 4,"
        " CAST(j.value ->> 5 AS BIGINT), CAST(j.value ->> 5 AS BIGINT), CAST(j.value ->> 6 AS BIGINT),"
        " CAST(j.value ->> 7 AS BIGINT) FROM @rows WHERE true ORDER BY 1"
        " ON CONFLICT (uid) DO UPDATE SET"
        " name = excluded.name, is_english = excluded.is_english, dev = excluded.dev, ver = excluded.ver,"
        " last_seen = excluded.last_seen, accepted_stage = excluded.accepted_stage,"
        " accepted_at = excluded.accepted_at");
    set(Stmt::kUpsertPlayerFromSnapshot,
        "INSERT INTO players (uid, name, dev, ver, first_seen, last_seen, total_play_time)"
        " VALUES ($1, $2, $3, $4, $5, $5, $6) ON CONFLICT (uid) DO UPDATE SET"
        " name = excluded.name, dev = excluded.dev, ver = excluded.ver, last_seen = excluded.last_seen,"
        " total_play_time = excluded.total_play_time");
    set(Stmt::kInsertSnapshot,
        "INSERT INTO snapshots (uid, received_at, user_name, start_date, total_play_time, tap_lv, coin, gem,"
        " lang, ver, dev, reward_request, reward_get, is_ios, now_play_time, stage_no, other_data)"
        " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17)");
    set(Stmt::kTrimSnapshots,
        "DELETE FROM snapshots WHERE uid = $1 AND id <= "
        "(SELECT id FROM snapshots WHERE uid = $1 ORDER BY id DESC LIMIT 1 OFFSET $2)");
    set(Stmt::kCountSnapshots, "SELECT COUNT(*) FROM snapshots WHERE uid = $1");
    set(Stmt::kInsertLog, "INSERT INTO logs (uid, type, received_at) VALUES ($1, $2, $3)");
    // One key lookup per wanted row: as a join, PostgreSQL keeps a plan that hashes the whole
    // board when it made it while the board was small (prepared statements keep their plans
    // until the table's next ANALYZE).
    set(Stmt::kScoresOf, [] {
      const std::string key =
          " FROM scores s WHERE s.board = CAST(j.value ->> 0 AS BIGINT) AND s.day = CAST(j.value ->> 1 AS BIGINT)"
          " AND s.uid = j.value ->> 2)";
      return "SELECT k.uid, k.board, k.day, k.score, k.flagged FROM (SELECT j.value ->> 2 AS uid,"
             " CAST(j.value ->> 0 AS BIGINT) AS board, CAST(j.value ->> 1 AS BIGINT) AS day, (SELECT s.score" +
             key + " AS score, (SELECT s.flagged" + key + " AS flagged FROM @rows) AS k WHERE k.score IS NOT NULL";
    }());
    set(Stmt::kUpsertScore,
        "INSERT INTO scores (board, day, uid, score, flagged, updated_at) VALUES ($1, $2, $3, $4, $5, $6)"
        " ON CONFLICT (board, day, uid) DO UPDATE SET score = excluded.score, flagged = excluded.flagged,"
        " updated_at = excluded.updated_at");
    set(Stmt::kUpsertScoresOf,
        "INSERT INTO scores (board, day, uid, score, flagged, updated_at)"
        " SELECT CAST(j.value ->> 0 AS BIGINT), CAST(j.value ->> 1 AS BIGINT), j.value ->> 2,"
        " CAST(j.value ->> 3 AS BIGINT), CAST(j.value ->> 4 AS BIGINT), CAST(j.value ->> 5 AS BIGINT)"
        " FROM @rows WHERE true ORDER BY 1, 2, 3"
        " ON CONFLICT (board, day, uid) DO UPDATE SET score = excluded.score, flagged = excluded.flagged,"
        " updated_at = excluded.updated_at");
    // Every server on one database changes count rows in key order, so they never deadlock.
    set(Stmt::kAddRankCountsOf,
        "INSERT INTO rank_counts (board, day, lvl, prefix, n)"
        " SELECT CAST(j.value ->> 0 AS BIGINT), CAST(j.value ->> 1 AS BIGINT), CAST(j.value ->> 2 AS BIGINT),"
        " CAST(j.value ->> 3 AS BIGINT), CAST(j.value ->> 4 AS BIGINT) FROM @rows WHERE true ORDER BY 1, 2, 3, 4"
        " ON CONFLICT (board, day, lvl, prefix) DO UPDATE SET n = rank_counts.n + excluded.n");
    set(Stmt::kRankAbove, RankAboveSql());
    set(Stmt::kTopScores,
        "SELECT s.uid, p.name, s.score FROM scores s JOIN players p ON p.uid = s.uid"
        " WHERE s.board = $1 AND s.day = $2 AND s.flagged = 0"
        " ORDER BY s.score DESC, s.updated_at, s.uid LIMIT $3");
    set(Stmt::kOwnScoreAndRank, OwnScoreAndRankSql());
    set(Stmt::kPlayerName, "SELECT name FROM players WHERE uid = $1");
    set(Stmt::kInsertFlaggedOf,
        "INSERT INTO flagged_uploads (uid, received_at, max_clear_stage, max_coin, day_progress, reason)"
        " SELECT j.value ->> 0, CAST(j.value ->> 1 AS BIGINT), CAST(j.value ->> 2 AS BIGINT),"
        " CAST(j.value ->> 3 AS BIGINT), CAST(j.value ->> 4 AS BIGINT), j.value ->> 5 FROM @rows ORDER BY j.key");
    set(Stmt::kCountFlagged, "SELECT COUNT(*) FROM flagged_uploads WHERE uid = $1");
    set(Stmt::kSeedPlayer,
        "INSERT INTO players (uid, name, first_seen, last_seen) VALUES ($1, $2, $3, $3)"
        " ON CONFLICT (uid) DO NOTHING");
    set(Stmt::kSeedPlayers, SeedPlayersSql());
    set(Stmt::kSeedScores, SeedScoresSql());
    // Players "g<i>" named "player <i>" for i in $1..$2 at time $3, with scores spread over
    // 0..$6-1 by a multiplicative hash of i, on board $4, day $5.
    set(Stmt::kSeedSeriesPlayers,
        "INSERT INTO players (uid, name, first_seen, last_seen)"
        " SELECT 'g' || CAST(g.i AS TEXT), 'player ' || CAST(g.i AS TEXT), $3, $3 FROM @series WHERE true"
        " ON CONFLICT (uid) DO NOTHING");
    set(Stmt::kSeedSeriesScores,
        "INSERT INTO scores (board, day, uid, score, flagged, updated_at)"
        " SELECT $4, $5, 'g' || CAST(g.i AS TEXT), (g.i * 2654435761) % $6, 0, $3 FROM @series WHERE true"
        " ON CONFLICT (board, day, uid) DO UPDATE SET score = excluded.score, flagged = 0");
    set(Stmt::kTakeToken, TakeTokenSql());
    set(Stmt::kSweepRateBuckets, "DELETE FROM rate_buckets WHERE at < $1");
    set(Stmt::kClearRankCounts, "DELETE FROM rank_counts WHERE board = $1 AND day = $2");
    set(Stmt::kRebuildRankCounts,
        "INSERT INTO rank_counts (board, day, lvl, prefix, n)"
        " SELECT board, day, CAST($3 AS BIGINT), score >> CAST($4 AS INTEGER), COUNT(*) FROM scores"
        " WHERE board = $1 AND day = $2 AND flagged = 0 GROUP BY board, day, score >> CAST($4 AS INTEGER)");
    set(Stmt::kInsertTransfer,
        "INSERT INTO transfers (id, verifier, data, created_at, expires_at, fails, used)"
        " VALUES ($1, $2, $3, $4, $5, 0, 0) ON CONFLICT (id) DO NOTHING RETURNING id");
    set(Stmt::kPurgeTransfers, "DELETE FROM transfers WHERE expires_at < $1");
    set(Stmt::kTryTransfer,
        "UPDATE transfers SET fails = fails + 1 WHERE id = $1 AND used = 0 AND expires_at > $2 AND fails < $3"
        " RETURNING verifier");
    set(Stmt::kUseTransfer,
        "UPDATE transfers SET used = 1, fails = fails - 1 WHERE id = $1 AND used = 0 RETURNING data");
    set(Stmt::kGetTransfer, "SELECT used, expires_at, fails FROM transfers WHERE id = $1");
    return t;
  }();
  return table;
}

constexpr const char* kTransfersV2 =
    "CREATE TABLE transfers ("
    " id TEXT PRIMARY KEY,"
    " verifier TEXT NOT NULL,"
    " data TEXT NOT NULL,"
    " created_at BIGINT NOT NULL,"
    " expires_at BIGINT NOT NULL,"
    " fails BIGINT NOT NULL,"
    " used BIGINT NOT NULL);"
    "CREATE INDEX transfers_by_expiry ON transfers (expires_at);";

}  // namespace

const std::vector<Migration>& Migrations() {
  static const std::vector<Migration> migrations = {
      // SQLite keeps the two hot tables in their key's order (no separate key index to update).
      {1, SchemaV1("id INTEGER PRIMARY KEY", " WITHOUT ROWID"), SchemaV1("id BIGSERIAL PRIMARY KEY", "")},
      // Saves on their way to another device: the sealed save under the hash of its code, the
      // password's verifier, and how it may still be used.
      {2, kTransfersV2, kTransfersV2},
      // The request limit shared by every server on one database: a token bucket per client
      // address, in thousandths of a request. PostgreSQL keeps it out of its log (UNLOGGED): a
      // crash forgets the buckets, which only refills them.
      {3, "CREATE TABLE rate_buckets " + std::string(kRateBucketsColumns) + " WITHOUT ROWID;",
       "CREATE UNLOGGED TABLE rate_buckets " + std::string(kRateBucketsColumns) + ";"},
  };
  return migrations;
}

std::string_view StatementSql(Stmt stmt, bool postgres) {
  // "@rows" stands for the rows of $1 as a table j with one JSON array per row in j.value;
  // "@series" for the integers $1..$2 as a table g with one column i.
  static const auto spelled = [](bool pg) {
    std::array<std::string, static_cast<size_t>(Stmt::kCount)> t = Table();
    const std::string rows =
        pg ? "json_array_elements(CAST($1 AS json)) WITH ORDINALITY AS j(value, key)" : "json_each($1) AS j";
    const std::string series =
        pg ? "generate_series(CAST($1 AS BIGINT), CAST($2 AS BIGINT)) AS g(i)"
           : "(WITH RECURSIVE s(i) AS (SELECT CAST($1 AS BIGINT) UNION ALL SELECT i + 1 FROM s WHERE i < $2)"
             " SELECT i FROM s) AS g";
    auto put = [](std::string& sql, std::string_view name, const std::string& text) {
      for (size_t at = sql.find(name); at != std::string::npos; at = sql.find(name, at + text.size()))
        sql.replace(at, name.size(), text);
    };
    for (std::string& sql : t) {
      put(sql, "@rows", rows);
      put(sql, "@series", series);
    }
    return t;
  };
  static const auto sqlite = spelled(false), pg = spelled(true);
  return (postgres ? pg : sqlite).at(static_cast<size_t>(stmt));
}

}  // namespace qv::server
