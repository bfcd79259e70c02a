/*
 * Turns a commit's frame count into a 32-byte record beside the database, and reads such a record
 * back. The writer takes salts and checksum from the log file itself, so it must run once the
 * commit's frames are there. Both descriptors open on first use and stay open until destruction.
 */
#include "platform/prefs/log_mark.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace qv {
namespace {

constexpr uint32_t kMagic = 0x4b4d4c51;  // "QLMK"
constexpr size_t kBytes = 32;            // magic, salts, frames, checksum, own check
constexpr size_t kWalHeaderBytes = 32;
constexpr size_t kFrameHeaderBytes = 24;

uint32_t Fnv1a(const unsigned char* p, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

uint32_t Be32(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// pread may return fewer bytes than asked, so this loops until n are in; end of file or an error
// gives false.
bool ReadAt(int fd, void* into, size_t n, off_t at) {
  auto* p = static_cast<unsigned char*>(into);
  while (n > 0) {
    const ssize_t got = ::pread(fd, p, n, at);
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
    at += got;
  }
  return true;
}

}  // namespace

std::filesystem::path LogMarkPath(const std::filesystem::path& db) { return db.string() + "-mark"; }

std::optional<LogMark> ReadLogMark(const std::filesystem::path& db) {
  const int fd = ::open(LogMarkPath(db).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  unsigned char b[kBytes];
  const bool read = ReadAt(fd, b, kBytes, 0);
  ::close(fd);
  uint32_t magic, check;
  std::memcpy(&magic, b, 4);
  std::memcpy(&check, b + 28, 4);
  if (!read || magic != kMagic || check != Fnv1a(b, 28)) return std::nullopt;
  LogMark m;
  std::memcpy(m.salts.data(), b + 4, 8);
  std::memcpy(&m.frames, b + 12, 4);
  std::memcpy(m.checksum.data(), b + 16, 8);
  return m;
}

LogMarkWriter::LogMarkWriter(std::filesystem::path db) : m_db(std::move(db)) {}

LogMarkWriter::~LogMarkWriter() {
  if (m_wal >= 0) ::close(m_wal);
  if (m_mark >= 0) ::close(m_mark);
}

void LogMarkWriter::Committed(uint32_t frames) {
  if (m_wal < 0) m_wal = ::open((m_db.string() + "-wal").c_str(), O_RDONLY | O_CLOEXEC);
  // Zero frames would make frames - 1 below wrap around.
  if (m_wal < 0 || frames == 0) return;
  unsigned char h[kWalHeaderBytes];
  // Read anew at each commit, because the salts change when the log restarts.
  if (!ReadAt(m_wal, h, sizeof h, 0)) return;
  const uint32_t pageSize = Be32(h + 8);
  if (pageSize < 512 || pageSize > 65536) return;
  LogMark m;
  std::memcpy(m.salts.data(), h + 16, 8);
  m.frames = frames;
  // Start of the last frame: with 3 frames of 4096-byte pages, 32 + 2 * 4120 = 8272, so its
  // checksum is read at 8288.
  const off_t last = static_cast<off_t>(kWalHeaderBytes + (uint64_t{frames} - 1) * (kFrameHeaderBytes + pageSize));
  if (!ReadAt(m_wal, m.checksum.data(), 8, last + 16)) return;
  Write(m);
}

// The zeroed mark still passes its check, so ReadLogMark returns it with frames 0 rather than
// nullopt.
void LogMarkWriter::Emptied() { Write(LogMark{}); }

void LogMarkWriter::Write(const LogMark& m) {
  // Opened without O_TRUNC, so the old mark stays readable until the write replaces it.
  if (m_mark < 0) m_mark = ::open(LogMarkPath(m_db).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (m_mark < 0) return;
  unsigned char b[kBytes];
  std::memcpy(b, &kMagic, 4);
  std::memcpy(b + 4, m.salts.data(), 8);
  std::memcpy(b + 12, &m.frames, 4);
  std::memcpy(b + 16, m.checksum.data(), 8);
  // The check covers bytes 0-27, these four unused ones included, so they need a fixed value.
  std::memset(b + 24, 0, 4);
  const uint32_t check = Fnv1a(b, 28);
  std::memcpy(b + 28, &check, 4);
  // One write of 32 bytes at the start of the file: a process killed around it leaves the old
  // mark or the new one; anything else fails the check and says nothing.
  [[maybe_unused]] const ssize_t n = ::pwrite(m_mark, b, kBytes, 0);
}

}  // namespace qv
