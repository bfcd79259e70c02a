// The log mark: a small file beside the database ("prefs.db-mark") that records, after every
// commit, how many frames the write-ahead log then held, the log generation's salts and the
// checksum of its last committed frame. SQLite's own index of the log ("-shm") records the same,
// but it is a cache that may be missing; without either, a log cut back to an earlier commit
// reads as a log that never held more, and committed writes are lost without a word.
//
// The mark is written after the commit it describes, so a process killed in between leaves it
// behind the log, never ahead: a log holding fewer committed frames than the mark lost them. A
// mark of another generation (the log restarted after a checkpoint), or one that fails its own
// check, says nothing. It is only ever read by the log check (wal_check.h) and never decides
// anything alone; a write of the mark that fails is ignored (the log is then simply checked
// without it).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace qv {

struct LogMark {
  std::array<unsigned char, 8> salts{};     // as in the log's header, bytes 16-23
  uint32_t frames = 0;                      // frames in the log after the last commit; 0: none
  std::array<unsigned char, 8> checksum{};  // the last committed frame's checksum words, as stored
};

// The mark file of a database file.
std::filesystem::path LogMarkPath(const std::filesystem::path& db);
// The mark beside `db`, when there is one that passes its check.
std::optional<LogMark> ReadLogMark(const std::filesystem::path& db);

// Keeps the mark of one open database up to date. Main thread of the store only.
class LogMarkWriter {
 public:
  explicit LogMarkWriter(std::filesystem::path db);
  ~LogMarkWriter();
  LogMarkWriter(const LogMarkWriter&) = delete;
  LogMarkWriter& operator=(const LogMarkWriter&) = delete;

  // After a commit that left `frames` frames in the log: records them with the log's salts and
  // its last frame's checksum, read back from the log.
  void Committed(uint32_t frames);
  // The store emptied the log itself (a truncating checkpoint): nothing is left to lose.
  void Emptied();

 private:
  void Write(const LogMark& m);
  std::filesystem::path m_db;
  int m_wal = -1;   // the log, opened at the first commit
  int m_mark = -1;  // the mark, created at the first commit (a start that is refused adds no file)
};

}  // namespace qv
