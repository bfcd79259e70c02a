// ReadSmallFile: whole regular files up to a cap; anything else is refused with its reason and
// leaves nothing behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/read_file.h"

namespace qv {
namespace {

TEST(ReadSmallFile, ReadsRegularFilesUpToTheCapAndRefusesTheRest) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qv-read-file-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "ten.txt").string(), empty = (dir / "empty.txt").string();
  std::ofstream(file) << "0123456789";
  std::ofstream(empty).flush();
  struct Case {
    const char* name;
    std::string path;
    size_t cap;
    bool ok;
    std::string text, why;  // `why`: a part of the reason
  } cases[] = {
      {"a file within the cap", file, 10, true, "0123456789", ""},
      {"an empty file", empty, 10, true, "", ""},
      {"a file over the cap", file, 9, false, "", "is larger than 9 bytes"},
      {"a missing file", (dir / "none").string(), 10, false, "", "cannot read"},
      {"a folder", dir.string(), 10, false, "", "is not a regular file"},
      {"a device that never ends", "/dev/zero", 1 << 20, false, "", "is not a regular file"},
  };
  for (const Case& c : cases) {
    std::string text = "left over", why;
    EXPECT_EQ(ReadSmallFile(c.path, c.cap, &text, &why), c.ok) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
  }
  EXPECT_EQ(ReadSystemFile(file), "0123456789");
  EXPECT_EQ(ReadSystemFile((dir / "none").string()), "");
  std::filesystem::remove_all(dir);
}

TEST(ReadSmallFile, ReadsTheKernelsTextFiles) {
  // /proc files report a size of 0 and are read to their end all the same.
  EXPECT_NE(ReadSystemFile("/proc/self/status").find("Name:"), std::string::npos);
}

}  // namespace
}  // namespace qv
