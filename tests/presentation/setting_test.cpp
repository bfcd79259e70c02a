// The settings panel of a build with the developer buttons on: they show, and each does its job.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace qv::test
