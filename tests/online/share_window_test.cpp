// Sharing and outside addresses in a real window (SDL's offscreen driver): the picture is the
// drawn screen, kept in the pictures folder; the message is on the clipboard; addresses reach
// the system's opener (a stand-in `xdg-open` first on PATH records them).
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "support/game_run.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream f(p);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

TEST(ShareWindow, PictureOfTheRealScreenMessageAndOpenedAddresses) {
  TempDir dir;
  fs::path bin = dir.Path() / "bin", home = dir.Path() / "home", opened = dir.Path() / "opened.txt";
  fs::create_directories(bin);
  fs::create_directories(home / ".config");
  std::ofstream(home / ".config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  std::string script = (dir.Path() / "share.qvs").string();
  // The first start's help is closed; its interstitial finds no fill and its loading overlay
  // stands until its 5 s limit.
  std::ofstream(script) << "ads nofill\nwait 1.5\nclick DialogForceFront/BtnOK\n"
                           "repeat 60 wait 0.1 until active Canvas/Loading = 0\nwait 0.5\nrepeat 6 tap\nwait "
                           "0.5\nclick _BtnShare_btn\nframes 2\nclipboard\n"
                           "click _tab_ranking_btn\nframes 2\npagemsg https://example.com/news?id=3\nframes 2\n";
  std::string cmd = "env SDL_VIDEODRIVER=offscreen DISPLAY= HOME=" + home.string() +
                    " XDG_CONFIG_HOME=" + (home / ".config").string() + " PATH=" + bin.string() + ":$PATH " +
                    QV_GAME_BIN + " --data-dir " + (dir.Path() / "data").string() +
                    " --lang en --seed 4 --size 540x960 --clock 1767225600 --script " + script + " > " +
                    (dir.Path() / "log").string() + " 2>&1";
  int rc = std::system(cmd.c_str());
  std::string log = ReadAll(dir.Path() / "log");
  if (rc != 0 && log.find("No display available") != std::string::npos) GTEST_SKIP() << "no GL context here";
  ASSERT_EQ(rc, 0) << log;

  // The message, read back from the system clipboard.
  EXPECT_NE(log.find("0 stages clear！ Awesome!\n\n#Quorvane\n\niPhone\n"), std::string::npos) << log;
  // The picture: in the temporary folder and kept in the pictures folder under the game's name.
  fs::path temp = dir.Path() / "data/tmp/shared img.png";
  ASSERT_TRUE(fs::exists(temp));
  std::vector<fs::path> kept;
  for (auto& e : fs::directory_iterator(home / "Bilder")) kept.push_back(e.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].filename().string().rfind("Quorvane 20", 0), 0u) << kept[0];
  EXPECT_EQ(ReadAll(kept[0]), ReadAll(temp));
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(temp.c_str(), &w, &h, &n, 0);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(n, 3) << "24-bit RGB";
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  std::set<int> colours;
  for (int i = 0; i < w * h; i += 97)
    colours.insert(px[i * 3] >> 4 << 8 | px[i * 3 + 1] >> 4 << 4 | px[i * 3 + 2] >> 4);
  stbi_image_free(px);
  EXPECT_GT(colours.size(), 40u) << "a drawn screen, not a blank one";

  // The address of the page message, through SDL_OpenURL and xdg-open (which runs detached).
  for (int i = 0; i < 100 && !fs::exists(opened); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ReadAll(opened), "https://example.com/news?id=3\n");
}

}  // namespace
}  // namespace qv::test
