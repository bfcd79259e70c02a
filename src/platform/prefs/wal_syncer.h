// Makes committed writes survive a power loss without the writer waiting for the disk. The
// store commits with synchronous=NORMAL: a commit reaches the operating system (so a killed
// process loses nothing committed) but is not forced to the disk. This thread, on a connection
// of its own, checkpoints the log — SQLite syncs the log before and the database after — at
// most kDelay after the first unsynced commit and at once when asked (suspend, a long log).
// It opens that connection at its first checkpoint, on its own thread, so a start pays
// nothing for it. When it stops, what is still unsynced is left to the store's close, which
// checkpoints the same way (a second checkpoint just before it would sync everything twice).
// While the game plays, its main thread never runs a checkpoint or an fsync.
//
// It does not write values, retry failed writes or decide what is damaged.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace qv {

class WalSyncer {
 public:
  // A commit is on the disk at most this long after it returned (plus the sync's own time).
  static constexpr std::chrono::milliseconds kDelay{500};

  // Starts the thread for `db`; nullptr (with the reason in *why) when it cannot. A connection
  // that cannot be opened later is reported and retried as a failed checkpoint.
  static std::unique_ptr<WalSyncer> Start(const std::filesystem::path& db, std::string* why);
  ~WalSyncer();  // stops; the store's close syncs what is pending
  WalSyncer(const WalSyncer&) = delete;
  WalSyncer& operator=(const WalSyncer&) = delete;

  // A commit happened (any thread): sync within kDelay.
  void Committed();
  // Sync as soon as possible (suspend, a log past its soft size).
  void SyncNow();
  // Blocks until every commit made before the call is synced, or the timeout passes. True
  // when synced. Tests and shutdown only; never called on a frame.
  bool WaitSynced(std::chrono::milliseconds timeout);
  // Checkpoints that failed (disk full, I/O error); logged as they happen.
  uint64_t Failures() const;

 private:
  enum class Outcome { Synced, Busy, Failed };
  static constexpr std::chrono::milliseconds kBusyRetry{20};

  explicit WalSyncer(std::filesystem::path path);
  void Run();
  Outcome Checkpoint();

  sqlite3* m_db = nullptr;  // the thread's own, opened at its first checkpoint
  std::filesystem::path m_path;
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;    // to the thread: work or stop
  std::condition_variable m_synced;  // from the thread: a sync finished
  uint64_t m_commits = 0;            // commits seen
  uint64_t m_syncedUpTo = 0;         // commits known on the disk
  bool m_urgent = false;
  bool m_stop = false;
  std::chrono::steady_clock::time_point m_firstUnsynced{};
  uint64_t m_failures = 0;
  std::thread m_thread;
};

}  // namespace qv
