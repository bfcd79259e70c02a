// The server's storage seam: one connection to SQLite or PostgreSQL that runs the fixed set of
// prepared statements below (and nothing else: no SQL text is ever built from a request), inside
// explicit transactions. Both backends hold the same tables, created by the migrations at open.
// What the statements mean for the game (snapshots, boards, ranks) is in database.h.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qv::server {

// Every statement the server runs. The SQL of each is in statements.cpp, written once for both
// backends with $1, $2, ... placeholders.
enum class Stmt {
  kGetPlayer,
  // The batch statements take $1: a JSON array of rows, each row an array of its columns.
  kTouchPlayers,  // (uid, now): creates or locks each row in uid order; returns the baselines
  kUpsertPlayersFromUpload,
  kUpsertPlayerFromSnapshot,
  kInsertSnapshot,
  kTrimSnapshots,
  kCountSnapshots,
  kInsertLog,
  kScoresOf,  // (board, day, uid) → the rows that exist
  kUpsertScore,
  kUpsertScoresOf,
  kAddRankCountsOf,  // (board, day, lvl, prefix, delta), applied in key order
  kRankAbove,
  kTopScores,
  kOwnScore,
  kPlayerName,
  kInsertFlaggedOf,
  kCountFlagged,
  kSeedPlayer,
  kSeedPlayers,       // kSeedBatch rows at once
  kSeedScores,        // kSeedBatch rows at once
  kTakeToken,         // one request of a client against the shared rate limit; returns granted
  kSweepRateBuckets,  // forgets buckets full since before $1
  kClearRankCounts,
  kRebuildRankCounts,
  kInsertTransfer,
  kPurgeTransfers,
  kTryTransfer,  // takes one password attempt of a live transfer; returns its verifier
  kUseTransfer,  // the attempt was right: gives the attempt back, marks it used, returns its data
  kGetTransfer,  // why an attempt could not be taken
  kCount
};

// Rows per statement of the bulk seeding statements.
inline constexpr int kSeedBatch = 250;

using Value = std::variant<int64_t, std::string>;
using Params = std::vector<Value>;

// One result row; every column is read back as text (integers in decimal, NULL as empty).
struct Row {
  std::vector<std::string> cols;
  const std::string& Text(size_t i) const { return cols.at(i); }
  int64_t Int(size_t i) const;
};

// Thrown by the backends for anything the database reports. Its text is for the server's log
// only; requests answer a short fixed text instead.
struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Store {
 public:
  virtual ~Store() = default;
  virtual void Begin() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() noexcept = 0;
  // Runs one prepared statement with its parameters in order; returns its rows.
  virtual std::vector<Row> Run(Stmt stmt, const Params& params) = 0;
  virtual std::string_view Kind() const = 0;  // "sqlite" or "postgresql"
  // Moves committed pages from SQLite's log into the database file without blocking writers or
  // readers; nothing to do for PostgreSQL.
  virtual void Checkpoint() {}
};

// What --db names: a PostgreSQL URL (postgresql://… or postgres://…) or a SQLite file.
struct StoreAddress {
  bool postgres = false;
  std::string target;  // the connection URL or the SQLite file path
  // SQLite: connections leave checkpoints to a Checkpoint() caller on another thread, so the
  // writer never stalls on one (the server runs such a thread).
  bool backgroundCheckpoint = false;
};
// "" or "sqlite" → DATA/quorvane.db; "sqlite:FILE" → FILE; postgres URLs as given.
StoreAddress ParseStoreAddress(std::string_view db, std::string_view dataDir);

// Opens one connection, runs the migrations (idempotent, safe with several servers starting at
// once) and prepares every statement. Throws StoreError.
std::unique_ptr<Store> OpenStore(const StoreAddress& address);

// The address with any password replaced by "***", for log lines.
std::string RedactAddress(const StoreAddress& address);

}  // namespace qv::server
