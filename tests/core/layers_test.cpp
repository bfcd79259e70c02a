// The layers read platform -> core -> game: no file of the engine layer includes a core or game
// header, and no file of the core layer includes a game header (the controller included).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Folders of src/ a file under `layer` may include from.
struct Layer {
  const char* folder;
  std::set<std::string> allowed;
};

TEST(Layers, EngineAndCoreIncludeNothingAboveThem) {
  const fs::path src = fs::path(QV_TEST_DIR) / ".." / "src";
  std::set<std::string> folders;
  for (const auto& e : fs::directory_iterator(src))
    if (e.is_directory()) folders.insert(e.path().filename().string());
  ASSERT_TRUE(folders.count("battle")) << src;
  const Layer layers[] = {{"platform", {"platform"}}, {"core", {"core", "platform"}}};
  for (const Layer& layer : layers) {
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(src / layer.folder)) {
      if (!e.is_regular_file()) continue;
      ++files;
      std::ifstream in(e.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        if (line.rfind("#include \"", 0) != 0) continue;
        const std::string path = line.substr(10, line.find('"', 10) - 10);
        const std::string top = path.substr(0, path.find('/'));
        if (path.find('/') == std::string::npos || !folders.count(top)) continue;  // same folder, third party
        EXPECT_TRUE(layer.allowed.count(top)) << e.path().lexically_relative(src) << ":" << n << " includes " << path;
      }
    }
    EXPECT_GT(files, 0) << layer.folder;
  }
}

}  // namespace
