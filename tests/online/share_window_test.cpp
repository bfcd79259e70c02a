// Sharing and outside addresses in a real window (SDL's offscreen driver): the picture is the
// drawn screen, kept in the pictures folder; the message is on the clipboard; addresses reach
// the system's opener (a stand-in `xdg-open` first on PATH records them).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/game_process.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

TEST(ShareWindow, PictureOfTheRealScreenMessageAndOpenedAddresses) {
  TempDir dir;
  fs::path bin = dir.Path() / "bin", home = dir.Path() / "home", opened = dir.Path() / "opened.txt";
  fs::create_directories(bin);
  fs::create_directories(home / ".config");
  std::ofstream(home / ".config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  // The first start's help is closed; its interstitial finds no fill and its loading overlay
  // stands until its 5 s limit.
  const char* script =
      "ads nofill\nwait 2.5\nclick DialogForceFront/BtnOK\n"
      "repeat 60 wait 0.1 until active Canvas/Loading = 0\nwait 0.5\nrepeat 6 tap\nwait "
      "0.5\nclick _BtnShare_btn\nframes 2\nclipboard\n"
      "click _tab_ranking_btn\nframes 2\npagemsg https://example.com/news?id=3\nframes 2\n";
  const char* path = std::getenv("PATH");
  GameProcess run;
  if (!PlayInWindow(dir, script, "540x960", {"--lang", "en", "--seed", "4", "--clock", "1767225600"}, &run,
                    {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
                     "PATH=" + bin.string() + ":" + (path ? path : "/usr/bin:/bin")}))
    return;

  // The message, read back from the system clipboard.
  EXPECT_NE(run.log.find("0 stages clear！ Awesome!\n\n#Quorvane\n\niPhone\n"), std::string::npos) << run.log;
  // The picture: in the temporary folder and kept in the pictures folder under the game's name.
  fs::path temp = dir.Path() / "data/tmp/shared img.png";
  ASSERT_TRUE(fs::exists(temp));
  std::vector<fs::path> kept;
  for (auto& e : fs::directory_iterator(home / "Bilder")) kept.push_back(e.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].filename().string().rfind("Quorvane 20", 0), 0u) << kept[0];
  EXPECT_EQ(ReadFile(kept[0]), ReadFile(temp));
  Picture pic(temp.string());
  ASSERT_TRUE(pic.Loaded());
  EXPECT_EQ(pic.channels, 3) << "24-bit RGB";
  EXPECT_EQ(pic.w, 540);
  EXPECT_EQ(pic.h, 960);
  EXPECT_GT(pic.DistinctColours(0, 0, 1, 1), 40) << "a drawn screen, not a blank one";

  // The address of the page message, through SDL_OpenURL and xdg-open (which runs detached).
  for (int i = 0; i < 100 && !fs::exists(opened); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ReadFile(opened), "https://example.com/news?id=3\n");
}

}  // namespace
}  // namespace qv::test
