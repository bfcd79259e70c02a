// Helpers for the preferences-store tests: a scratch folder removed afterwards, whole-file reads
// and writes, and the files a damaged store set aside.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace qv::test {

class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (std::filesystem::path(::testing::TempDir()) / "prefs-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    m_path = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Files in `dir` whose names start with `prefix` (e.g. "prefs.db.damaged-"), sorted. SQLite's
// companions of a database set aside ("-wal", "-shm") are not listed: they belong to it.
inline std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& dir,
                                                            const std::string& prefix) {
  std::vector<std::filesystem::path> out;
  auto companion = [](const std::string& n) { return n.size() > 4 && (n.ends_with("-wal") || n.ends_with("-shm")); };
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && !companion(name)) out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A tmpfs of a few hundred KiB mounted for one test, to run out of space or turn read-only on
// demand. Needs root; Mounted() is false otherwise (the test skips with the reason).
class SmallDisk {
 public:
  explicit SmallDisk(size_t bytes) {
    if (::geteuid() != 0) {
      m_why = "mounting a small tmpfs needs root";
      return;
    }
    std::string tmpl = (std::filesystem::path(::testing::TempDir()) / "prefs-disk-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) {
      m_why = "mkdtemp failed";
      return;
    }
    m_path = tmpl;
    m_options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("qv-test", m_path.c_str(), "tmpfs", 0, m_options.c_str()) != 0) {
      m_why = std::string("mount failed: ") + std::strerror(errno);
      std::filesystem::remove(m_path);
      m_path.clear();
    }
  }
  ~SmallDisk() {
    if (m_path.empty()) return;
    ::umount2(m_path.c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::remove(m_path, ec);
  }
  bool Mounted() const { return !m_path.empty(); }
  const std::string& WhyNot() const { return m_why; }
  const std::filesystem::path& path() const { return m_path; }

  // Takes every free byte with a filler file; Free() gives them back.
  void Fill() {
    const int fd = ::open((m_path / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ASSERT_GE(fd, 0);
    std::vector<char> chunk(65536, 'f');
    for (size_t n = chunk.size(); n > 0; n /= 2)
      while (::write(fd, chunk.data(), n) == static_cast<ssize_t>(n)) {}
    ::close(fd);
  }
  void Free() { std::filesystem::remove(m_path / "filler"); }
  void SetReadOnly(bool ro) {
    const unsigned long flags = MS_REMOUNT | (ro ? MS_RDONLY : 0);
    ASSERT_EQ(::mount("qv-test", m_path.c_str(), "tmpfs", flags, m_options.c_str()), 0) << std::strerror(errno);
  }

 private:
  std::filesystem::path m_path;
  std::string m_options;
  std::string m_why;
};

// Every file in `dir` with its bytes, to prove that nothing was changed. Unless `exact`, the
// shared-memory index is not the save and is left out, and so is an empty log (SQLite reads it
// as none); `exact` counts every byte of every file, as a refused start must leave them.
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& dir, bool exact = false) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file() && e.path().filename() != "filler" &&
        (exact || (!e.path().filename().string().ends_with("-shm") &&  // SQLite rebuilds it at will
                   !(e.path().filename().string().ends_with("-wal") && e.file_size() == 0))))  // = no log
      files[e.path().filename().string()] = [](const std::string& b) {                         // short enough to print
        return std::to_string(b.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(b));
      }(ReadFile(e.path()));
  return files;
}

}  // namespace qv::test
