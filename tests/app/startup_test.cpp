// Whole-game start-up: the first-boot values, a later boot, a damaged save store.
#include <gtest/gtest.h>

#include <fstream>

#include "battle/chara.h"
#include "battle/com.h"
#include "core/format.h"
#include "data/name_emoji.h"
#include "platform/log.h"
#include "support/game_run.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

// True when every character of s is in `allowed` and s has a length in [minLen, maxLen].
bool Made(const std::string& s, std::string_view allowed, size_t minLen, size_t maxLen) {
  return s.size() >= minLen && s.size() <= maxLen && s.find_first_not_of(allowed) == std::string::npos;
}

constexpr double kClock = 1767225600;  // 2026-01-01 00:00:00 UTC

TEST(Startup, FirstBootWritesIdentityAndStartsTheGame) {
  TempDir dir;
  GameRun game(dir.Path(), "ja", 42, kClock);
  game.Run("wait 1.5\nclick DialogForceFront/BtnOK\nwait 0.5");  // the first start's help, then the game
  auto k = game.Keys({"bootCount", "uid", "userName", "stageRanking", "firstBootDate", "lang"});
  EXPECT_EQ(k["bootCount"], "1");
  EXPECT_EQ(k["lang"], "jp");
  EXPECT_TRUE(Made(k["uid"], "0123456789abcdef", 10, 10)) << k["uid"];

  // One listed emoji, "Student", then 1..9999 without leading zeros.
  const std::string& name = k["userName"];
  size_t at = name.find("Student");
  ASSERT_NE(at, std::string::npos) << name;
  std::string emoji = name.substr(0, at), number = name.substr(at + 7);
  EXPECT_TRUE(std::find(kNameEmoji.begin(), kNameEmoji.end(), emoji) != kNameEmoji.end()) << emoji;
  ASSERT_TRUE(Made(number, "0123456789", 1, 4) && number[0] != '0') << number;

  // The first boot writes today's line; the first stage save has re-recorded it since.
  EXPECT_EQ(k["stageRanking"], rules::GetYMD(static_cast<int64_t>(kClock), true) + "\t0\n");
  EXPECT_EQ(k["firstBootDate"], FormatFirstBootDate(static_cast<int64_t>(kClock)));
  ASSERT_NE(Com::_this, nullptr);
  EXPECT_TRUE(Com::_this->_isInitGame);
}

TEST(Startup, InitGameTwiceBuildsNothingTwice) {
  TempDir dir;
  GameRun game(dir.Path());
  game.Run("wait 1.5\nclick DialogForceFront/BtnOK\nwait 0.5");
  Com* com = Com::_this;
  ASSERT_NE(com, nullptr);
  Chara* enemy = com->_nowEnemy.get();
  ASSERT_NE(enemy, nullptr);
  com->InitGame();
  game.Run("frames 2");
  EXPECT_EQ(com->_nowEnemy.get(), enemy);
  int enemies = 0;
  for (auto& root : com->gameObject()->GetScene()->Roots()) enemies += root->Name() == "Enemy";
  EXPECT_EQ(enemies, 1);
}

TEST(Startup, LaterBootReadsLanguageFromStoreAndCountsBoots) {
  TempDir dir;
  {
    GameRun first(dir.Path(), "en", 5, kClock);
    first.Run("wait 1\nset lang string jp");
  }
  GameRun again(dir.Path(), "en", 6, kClock + 3600);
  // The device is English, so the boot scene is English; the stored "jp" wins in the game.
  std::string out = again.Run("wait 7\nfield _isE\nkey bootCount");
  EXPECT_EQ(out, "0\nbootCount=2\n");
}

TEST(Startup, DamagedSaveStoreStartsFreshAndKeepsTheFile) {
  TempDir dir;
  {
    GameRun first(dir.Path());
    first.Run("wait 1\nset coin int 12345");
  }
  {
    std::ofstream garbage(dir.Path() / "prefs.db", std::ios::binary | std::ios::trunc);
    for (int i = 0; i < 4096; ++i) garbage.put(static_cast<char>((i * 7919) & 0xFF));
  }
  GameRun again(dir.Path());
  again.Run("wait 1");
  // The player is told, in the game's language.
  EXPECT_EQ(again.Run("find セーブデータを読み込めませんでした"), "1\n");
  auto k = again.Keys({"bootCount", "coin"});
  EXPECT_EQ(k["bootCount"], "1");
  EXPECT_EQ(k["coin"], "absent");
  int kept = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.Path()))
    kept += e.path().filename().string().rfind("prefs.db.damaged", 0) == 0;
  EXPECT_GE(kept, 1);
}

// Every object and component the controller binds at start-up is in the built scene: a missing
// one is logged by the binding, and no such line may appear while the game starts.
class StartupBindings : public InGame {
 protected:
  void SetUp() override {
    LogSink old = SetLogSink([this](std::string_view l) {
      if (l.rfind("scene binding:", 0) == 0) missing.emplace_back(l);
    });
    Boot("ja");
    SetLogSink(std::move(old));
  }
  std::vector<std::string> missing;
};

TEST_F(StartupBindings, NoBindingIsMissing) {
  EXPECT_TRUE(com->_isInitGame);
  for (const std::string& l : missing) ADD_FAILURE() << l;
}

}  // namespace
}  // namespace qv::test
