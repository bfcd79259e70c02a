// Whole small files read at once: the game's settings and driver scripts, and the kernel's and
// firmware's text files (/proc, /sys, /etc) the platform reads its facts from. Only regular
// files are read, and at most `cap` bytes, so that a file that never ends (a device, a pipe) or
// a huge one cannot stall or exhaust the caller. It does not parse, and does not follow up on
// a file that changes while it is read.
#pragma once

#include <cstddef>
#include <string>

namespace qv {

// Reads the regular file `path` of at most `cap` bytes into *text. False otherwise, with *text
// empty and the reason in *why (when given).
bool ReadSmallFile(const std::string& path, size_t cap, std::string* text, std::string* why = nullptr);

// The text of a small system file (a kernel table, a firmware string), empty when it cannot be
// read: such facts are optional and every reader has a fallback.
std::string ReadSystemFile(const std::string& path);

}  // namespace qv
