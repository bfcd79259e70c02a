/*
 * Copies a file into a string through a raw descriptor, up to 64 KiB per read. Failures all go
 * through one helper that empties the output and returns false, so a caller gets the whole text or
 * none of it.
 */
#include "platform/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qv {

namespace {

// Larger than any kernel routing table or firmware string the platform reads.
constexpr size_t kMaxSystemFileBytes = 1 << 20;

bool Refuse(std::string* text, std::string* why, std::string reason) {
  text->clear();
  if (why) *why = std::move(reason);
  return false;
}

}  // namespace

bool ReadSmallFile(const std::string& path, size_t cap, std::string* text, std::string* why) {
  // O_NONBLOCK keeps the open from waiting on a pipe that has no writer, so the fstat check gets
  // to refuse it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Refuse(text, why, "cannot read " + path + ": " + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Refuse(text, why, path + " is not a regular file");
  }
  text->clear();
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first because close may overwrite errno.
      const int e = errno;
      ::close(fd);
      return Refuse(text, why, "cannot read " + path + ": " + std::strerror(e));
    }
    if (n == 0) break;
    // Counts bytes really read, since /proc files report a size of 0. Exactly cap bytes still
    // pass.
    if (text->size() + static_cast<size_t>(n) > cap) {
      ::close(fd);
      return Refuse(text, why, path + " is larger than " + std::to_string(cap) + " bytes");
    }
    text->append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

std::string ReadSystemFile(const std::string& path) {
  std::string text;
  ReadSmallFile(path, kMaxSystemFileBytes, &text);
  return text;
}

}  // namespace qv
