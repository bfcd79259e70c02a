// Detects damage in a SQLite write-ahead log before SQLite opens it. SQLite stops reading a log
// at the first frame whose checksum fails and silently drops it and everything after it; that is
// right for a torn last write (a killed process), but a flipped byte in the middle of the log
// rolls committed writes back without a word. A log is damaged when its header fails its
// checksum while frames follow, or when a frame fails its checksum and a later frame of the same
// log generation (same salts) exists: a kill only ever tears the end. When SQLite's index of the
// log ("-shm" beside it) is present and sound, a log holding fewer committed frames than the
// index records, or of another generation than the index, is damaged too: cut short or a salt
// changed, it would silently lose committed writes. The log mark beside the database
// (log_mark.h) is checked the same way, so a log cut without its index is told as well.
//
// Reads the files only; never changes them. Knows nothing of what the pages hold.
#pragma once

#include <filesystem>
#include <string>

namespace qv {

// False when `wal` is absent or sound (a torn tail included); true with the reason otherwise.
bool WalIsDamaged(const std::filesystem::path& wal, std::string* why);

}  // namespace qv
