// The settings panel of a build with the developer buttons on: they show, and each does its job.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "battle/com.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

TEST(SettingPanel, DeveloperButtonsShowWhenTheBuildTurnsThemOn) {
  // The game is assembled by hand instead of through Boot, because the build setting must be in
  // place before Start.
  PlayerGame p;
  p.game = std::make_unique<GameRun>(p.dir.Path(), "ja", 4, PlayerGame::kClock);
  p.game->BuildSettings().Set("developer_buttons", "on");
  p.Start();
  // Nothing is typed into the input panels, so OK acts on the text each one opens with. The coin
  // panel opens with the word coin, which is not a number, so the key stays absent.
  p.game->Run(R"(
click _BtnSetting
expect active _Setting/DevButtons = 1
# Reading a saved key, then deleting it.
set teamPowRate int 42
click _Setting/DevButtons/BtnDebugSeeKey
click DialogPanelInput/BtnOK
expect find Long値は:42 = 1
wait 0.8
click Dialog/BtnOK
click _Setting/DevButtons/BtnDebugRemKey
click DialogPanelInput/BtnOK
expect key teamPowRate = absent
expect find を削除しました！ = 1
wait 0.8
click Dialog/BtnOK
# Coins and gems typed in; text that is not a whole number changes nothing.
click _Setting/DevButtons/BtnDebugCoin
frames 1
expect text DialogPanelInput/inputField = coin
click DialogPanelInput/BtnOK
expect key coin = absent
click _Setting/DevButtons/BtnDebugGem
click DialogPanelInput/BtnCancel
frames 1
expect active DialogPanelInput = 0
# A golden egg.
click _Setting/DevButtons/BtnDebugTakara
expect key boostItem1 = 1
# The log console.
click _Setting/DevButtons/BtnDebugLog
expect active _Console = 1
)");
}

TEST(SettingPanel, DeveloperButtonsAreThereButHiddenByDefault) {
  PlayerGame p;
  // Boots without touching the build settings, so the default applies.
  p.Boot("en", {}, 4);
  p.game->Run("click _BtnSetting\nexpect active _Setting/DevButtons = 0");
  GameObject* panel = Com::_this->_Setting.get();
  ASSERT_NE(panel, nullptr);
  // The buttons must be found although their group is inactive, so the search has to cover hidden
  // children. A button missing from the panel fails by name.
  for (const char* name : {"BtnDebugSeeKey", "BtnDebugLog", "BtnDebugTime", "BtnDebugTakara", "BtnDebugStageNo",
                           "BtnDebugCoin", "BtnDebugGem", "BtnDebugShellType", "BtnDebugRemKey"})
    EXPECT_NE(Com::_this->GetChildTransform(&panel->transform(), name), nullptr) << name;
}

// The save buttons: the save goes to the documents folder; the newest save file there comes back
// only after the player confirms, the old save kept aside, and the game starts again on it.
TEST(SettingPanel, ExportAndImportThroughTheDocumentsFolder) {
  PlayerGame p;
  p.Boot("en", {}, 4);
  const std::filesystem::path docs = p.dir.Path() / "docs";
  p.com->engine().facts.documentsDir = docs.string();
  p.game->Run("click _BtnSetting\nexpect text _Setting/BtnExport/Txt = Export save\nclick _Setting/BtnImport");
  EXPECT_EQ(p.game->Run("find no save file"), "1\n") << "nothing to import yet";
  p.game->Run("wait 0.8\nclick Dialog/BtnOK");

  p.com->SaveLocalInt("coin", 4321);
  p.com->SaveLocalInt("stageNo", 77);
  p.game->Run("click _Setting/BtnExport\nwait 0.8\nclick Dialog/BtnOK");
  std::vector<std::filesystem::path> files;
  for (auto& e : std::filesystem::directory_iterator(docs)) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].extension(), ".qvsave");

  // Play on; the import first shows what it brings back, and Cancel keeps everything.
  p.com->SaveLocalInt("coin", 5);
  p.com->SaveLocalInt("stageNo", 90);
  p.game->Run(
      "click _Setting/BtnImport\nexpect find Stage 77 = 1\nexpect find 4,321 coins = 1\nclick Dialog2/BtnCancel");
  EXPECT_EQ(p.game->Run("key coin"), "coin=5\n");

  p.game->Run("click _Setting/BtnImport\nclick Dialog2/BtnOK\nwait 4");
  Com* fresh = Com::_this;
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->LoadLocalInt("coin", 0), 4321) << "the game scene started again on the imported save";
  EXPECT_EQ(fresh->LoadLocalInt("stageNo", 0), 77);
  int kept = 0;
  for (auto& e : std::filesystem::directory_iterator(p.dir.Path()))
    kept += e.path().filename().string().rfind("prefs.replaced-", 0) == 0;
  EXPECT_EQ(kept, 1) << "the save it replaced is kept aside";
}

// A damaged file in the documents folder is refused in the player's words and changes nothing.
TEST(SettingPanel, ADamagedSaveFileIsRefused) {
  PlayerGame p;
  p.Boot("ja", {}, 4);
  const std::filesystem::path docs = p.dir.Path() / "docs";
  std::filesystem::create_directories(docs);
  std::ofstream(docs / "Quorvane save 20260101-000000.qvsave") << "QUORVANE-SAVE 1\n{\"values\":[]}\nSHA256 00\n";
  p.com->engine().facts.documentsDir = docs.string();
  p.com->SaveLocalInt("coin", 9);
  p.game->Run(
      "click _BtnSetting\nclick _Setting/BtnImport\nexpect find セーブファイルが壊れています = 1\nexpect active "
      "Dialog2 = 0");
  EXPECT_EQ(p.game->Run("key coin"), "coin=9\n");
}

}  // namespace
}  // namespace qv::test
