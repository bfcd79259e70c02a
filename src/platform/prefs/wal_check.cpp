#include "platform/prefs/wal_check.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/prefs/log_mark.h"

namespace qv {
namespace {

// The log's layout: a 32-byte header (magic, format, page size, checkpoint sequence, two salts,
// two checksum words), then frames of a 24-byte header (page number, commit size, the two
// salts, two checksum words) and one page. Header fields are big-endian; the checksum words are
// summed in the byte order the magic's low bit names.
constexpr size_t kHeaderBytes = 32;
constexpr size_t kFrameHeaderBytes = 24;
constexpr uint32_t kMagic = 0x377f0682;

uint32_t Be32(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}
uint32_t Le32(const unsigned char* p) {
  return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

struct Sum {
  uint32_t a = 0, b = 0;
  bool bigEndian = false;
  // Adds `n` bytes (a multiple of 8) to the running checksum.
  void Add(const unsigned char* p, size_t n) {
    for (size_t i = 0; i + 8 <= n; i += 8) {
      a += (bigEndian ? Be32(p + i) : Le32(p + i)) + b;
      b += (bigEndian ? Be32(p + i + 4) : Le32(p + i + 4)) + a;
    }
  }
};

// What the shared-memory index beside the log ("-shm") records of it: the last committed frame
// and the log generation's salts. SQLite writes its 48-byte header twice, in this machine's
// byte order, with a checksum over the first 40 bytes; the index is updated only after a
// commit's frames are all in the log, so a log shorter than its index lost committed frames.
struct IndexRecord {
  uint32_t lastFrame = 0;
  unsigned char salts[8]{};
};

constexpr size_t kIndexHeaderBytes = 48;
constexpr uint32_t kIndexVersion = 3007000;

uint32_t Native32(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// False when there is no index, or none SQLite would trust (torn, never initialised).
bool ReadIndex(const std::filesystem::path& shm, IndexRecord* r) {
  std::ifstream in(shm, std::ios::binary);
  if (!in) return false;
  unsigned char h[2 * kIndexHeaderBytes];
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
  if (std::memcmp(h, h + kIndexHeaderBytes, kIndexHeaderBytes) != 0) return false;
  if (Native32(h) != kIndexVersion || h[12] != 1) return false;
  uint32_t a = 0, b = 0;
  for (size_t i = 0; i < 40; i += 8) {
    a += Native32(h + i) + b;
    b += Native32(h + i + 4) + a;
  }
  if (a != Native32(h + 40) || b != Native32(h + 44)) return false;
  r->lastFrame = Native32(h + 16);
  std::memcpy(r->salts, h + 32, 8);
  return true;
}

}  // namespace

bool WalIsDamaged(const std::filesystem::path& wal, std::string* why) {
  std::ifstream in(wal, std::ios::binary);
  if (!in) return false;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  in.close();
  IndexRecord index;
  std::filesystem::path shm = wal;
  shm.replace_filename(wal.filename().string().substr(0, wal.filename().string().size() - 4) + "-shm");
  const bool isLog = wal.filename().string().ends_with("-wal");
  const bool indexed = isLog && ReadIndex(shm, &index) && index.lastFrame > 0;
  auto shorter = [&](uint32_t committed) {
    *why = "the log holds " + std::to_string(committed) + " committed frames, its index records " +
           std::to_string(index.lastFrame);
    return true;
  };
  // The mark beside the database: what the log held after the last commit that recorded it.
  std::optional<LogMark> mark;
  if (isLog) mark = ReadLogMark(wal.string().substr(0, wal.string().size() - 4));
  if (mark && mark->frames == 0) mark.reset();
  auto belowMark = [&](uint32_t committed) {
    *why = "the log holds " + std::to_string(committed) + " committed frames, " + std::to_string(mark->frames) +
           " were committed";
    return true;
  };
  auto markedGeneration = [&](const unsigned char* header) {
    return mark && std::memcmp(mark->salts.data(), header + 16, 8) == 0;
  };
  if (bytes.size() < kHeaderBytes) {  // emptied, or torn while being created
    if (indexed) return shorter(0);
    return mark ? belowMark(0) : false;
  }
  const unsigned char* h = bytes.data();
  const uint32_t magic = Be32(h);
  const uint32_t pageSize = Be32(h + 8);
  const bool pageSizeOk = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
  const size_t frameBytes = kFrameHeaderBytes + pageSize;
  Sum sum;
  sum.bigEndian = (magic & 1) != 0;
  sum.Add(h, 24);
  const bool headerOk = (magic & ~1u) == kMagic && pageSizeOk && sum.a == Be32(h + 24) && sum.b == Be32(h + 28);
  if (!headerOk) {
    // A log that never got a sound header holds no frames SQLite would read; one that has
    // frames behind a broken header lost them all.
    const size_t smallestFrame = kFrameHeaderBytes + 512;
    if (bytes.size() >= kHeaderBytes + smallestFrame) {
      *why = "the log's header is damaged";
      return true;
    }
    if (indexed) return shorter(0);
    return markedGeneration(h) ? belowMark(0) : false;
  }
  if (indexed && std::memcmp(index.salts, h + 16, 8) != 0) {
    *why = "the log's header does not match its index";
    return true;
  }
  const uint32_t salt1 = Be32(h + 16), salt2 = Be32(h + 20);
  auto sameGeneration = [&](size_t at) {
    return Be32(bytes.data() + at + 8) == salt1 && Be32(bytes.data() + at + 12) == salt2;
  };
  uint32_t frame = 0, committed = 0;
  bool markedFrameDiffers = false;
  for (size_t at = kHeaderBytes; at + frameBytes <= bytes.size(); at += frameBytes, ++frame) {
    const unsigned char* f = bytes.data() + at;
    if (!sameGeneration(at)) break;  // frames of an older generation: the log ends here
    Sum next = sum;
    next.Add(f, 8);
    next.Add(f + kFrameHeaderBytes, pageSize);
    if (next.a == Be32(f + 16) && next.b == Be32(f + 20)) {
      sum = next;
      if (Be32(f + 4) != 0) committed = frame + 1;  // a commit's last frame carries the database size
      if (mark && frame + 1 == mark->frames) markedFrameDiffers = std::memcmp(f + 16, mark->checksum.data(), 8) != 0;
      continue;
    }
    for (size_t later = at + frameBytes; later + frameBytes <= bytes.size(); later += frameBytes)
      if (sameGeneration(later)) {
        *why = "frame " + std::to_string(frame) + " of the log fails its checksum";
        return true;
      }
    break;  // the torn last write of a killed process
  }
  // Frames past the index's end are a commit torn by a kill; fewer committed frames than the
  // index records were cut off or damaged after they were written.
  if (indexed && committed < index.lastFrame) return shorter(committed);
  // The same for the mark, which survives a missing index; its last frame must be the one the
  // commit wrote (a log of the same generation never rewrites a committed frame).
  if (markedGeneration(h) && committed < mark->frames) return belowMark(committed);
  if (markedGeneration(h) && markedFrameDiffers) {
    *why = "frame " + std::to_string(mark->frames - 1) + " of the log is not the one committed";
    return true;
  }
  return false;
}

}  // namespace qv
