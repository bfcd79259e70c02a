// The top rows of each board as a ranking page last read them, for the pages that follow: a page
// reads them again once they are older than kTopRowsFresh, or as soon as any write of this
// server has committed since they were read. So on one server a page never shows less than its
// own answered writes; writes through other servers on the same database show within
// kTopRowsFresh. The asking player's own row and rank are never cached (see ReadOwn).
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "server/database.h"

namespace qv::server {

inline constexpr std::chrono::milliseconds kTopRowsFresh{1000};

class TopRowsCache {
 public:
  using Clock = std::chrono::steady_clock;

  // `generation`: the write queue's generation now; `now`: the time now.
  std::optional<std::vector<BoardRow>> Get(Board board, int64_t day, uint64_t generation, Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find({board, day});
    if (it == m_entries.end() || it->second.generation != generation || now - it->second.readAt >= kTopRowsFresh)
      return std::nullopt;
    return it->second.rows;
  }

  // `generation` and `readAt` as taken before the rows were read.
  void Put(Board board, int64_t day, uint64_t generation, Clock::time_point readAt, std::vector<BoardRow> rows) {
    std::lock_guard lock(m_mutex);
    // Only the boards asked for within the last moment stay (a past day's board goes).
    std::erase_if(m_entries, [&](const auto& e) { return readAt - e.second.readAt >= kTopRowsFresh; });
    m_entries[{board, day}] = Entry{generation, readAt, std::move(rows)};
  }

 private:
  struct Entry {
    uint64_t generation;
    Clock::time_point readAt;
    std::vector<BoardRow> rows;
  };
  std::mutex m_mutex;
  std::map<std::pair<Board, int64_t>, Entry> m_entries;
};

}  // namespace qv::server
