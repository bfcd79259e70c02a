// What the server stores for the game, on any Store: user-data snapshots (the latest
// kSnapshotsKept per player), log events, and the three ranking boards with the score check.
// Writers run inside the caller's transaction (the write queue's); readers open their own.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "server/plausibility.h"
#include "server/store.h"

namespace qv::server {

inline constexpr int64_t kSnapshotsKept = 20;
inline constexpr int64_t kBoardTop = 100;

// The boards the ranking pages show. Stage and coins are all-time (day 0); today's progress
// has one board per server calendar day (YYYYMMDD in the server's local time).
enum class Board : int64_t { kStage = 1, kCoin = 2, kToday = 3 };

struct SnapshotUpload {
  std::string uid, userName, startDate, lang, ver, dev, otherData;
  int64_t totalPlayTime = 0, tapLv = 0, coin = 0, gem = 0, rewardRequest = 0, rewardGet = 0, isIOS = 0, nowPlayTime = 0,
          stageNo = 0;
};

struct RankingUpload {
  std::string uid, userName, dev, ver;
  bool isEnglish = false;
  int64_t maxCoin = 0, dayProgress = 0, maxClearStage = 0;
};

struct BoardRow {
  std::string uid, name;
  int64_t score = 0;
  int64_t rank = 0;  // 1 + the number of public scores above; 0 when not on the public board
};

struct BoardView {
  std::vector<BoardRow> top;    // best first; equal scores keep who reached them first
  std::optional<BoardRow> own;  // the asking player's row: its score, or 0 for a known player without one
  bool ownFlagged = false;      // the own row is hidden from everyone else
};

// Server calendar day of a Unix time, as YYYYMMDD.
int64_t DayOf(int64_t unixSeconds);

// Changes to the rank counts of one write transaction, merged per count row: the write queue
// applies them once, with many rows per statement, right before its commit.
struct RankDeltas {
  std::map<std::array<int64_t, 4>, int64_t> byKey;  // (board, day, level, prefix) → change
};
void FlushRankDeltas(Store& store, RankDeltas& deltas);

void SaveSnapshot(Store& store, const SnapshotUpload& up, int64_t now);
void SaveLog(Store& store, const std::string& uid, const std::string& type, int64_t now);
// The rank counts change in `deltas`; they are right once FlushRankDeltas has run.
Verdict SaveRanking(Store& store, const RankingUpload& up, int64_t now, RankDeltas& deltas);

// One ranking upload of a write batch, with the server time it arrived and, once saved, the
// score check's verdict.
struct RankingWrite {
  RankingUpload up;
  int64_t now = 0;
  Verdict verdict;
};
// The same as SaveRanking on each upload in order, with a few multi-row statements for the
// whole batch instead of several statements per upload.
void SaveRankings(Store& store, std::span<RankingWrite* const> writes, RankDeltas& deltas);

// Opens its own read transaction.
BoardView ReadBoard(Store& store, Board board, int64_t day, const std::string& uid, int64_t limit = kBoardTop);

// Benchmark and repair tools: rows written in the caller's transaction without the score check,
// then the rank counts of that board rebuilt from its rows.
struct SeedRow {
  std::string uid, name;
  int64_t score;
};
void SeedBoard(Store& store, Board board, int64_t day, std::span<const SeedRow> rows, int64_t now);
void RebuildRankCounts(Store& store, Board board, int64_t day);

}  // namespace qv::server
