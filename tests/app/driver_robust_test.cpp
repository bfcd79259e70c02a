// The driver under scripts that used to crash it or pass unchecked: each must fail with its
// line (or, for `repeat` over `restart`, simply work).
#include <gtest/gtest.h>

#include <sstream>

#include "app/backend.h"
#include "app/driver.h"
#include "support/game_run.h"

namespace qv::test {
namespace {

struct BadScript {
  const char* what;
  std::string script;
  int line;            // the line reported
  const char* reason;  // part of the reason given
};

TEST(DriverRobustness, BadLinesFailWithTheirLine) {
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += "repeat 1 ";
  deep += "frames 1";
  const std::vector<BadScript> cases = {
      {"frame count beyond any run", "frames 1\nframes 1e30", 2, "bad count"},
      {"fractional frame count", "frames 2.5", 1, "bad count"},
      {"wait beyond any run", "wait 1e300", 1, "bad seconds"},
      {"repeat count beyond any run", "repeat 1e30 frames 1", 1, "repeat N CMD"},
      {"nesting beyond reason", "frames 1\n" + deep, 2, "nested too deeply"},
      {"list index beyond any list", "click _BtnSkills[99999999999999999999]", 1, "is missing"},
      {"expect with no command", "expect = ", 1, "needs a command"},
      {"expect of a command that prints nothing", "expect frames 1 = ", 1, "prints nothing"},
      {"expect of an empty value that is not empty", "expect key stageNo = ", 1, "expected \"\""},
  };
  for (const BadScript& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    GameRun game(dir.Path());
    std::ostringstream out, err;
    EXPECT_EQ(game.GetDriver().RunText("wait 1\n" + c.script, "s", out, err), 1);
    EXPECT_EQ(err.str().rfind("s:" + std::to_string(c.line + 1) + ": ", 0), 0u) << err.str();
    EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
  }
}

// `restart` inside `repeat` replaces the engine the loop was started on (the sanitizer build
// sees any use of the old one). Boots are counted when the game scene starts, after a frame or
// so: back-to-back restarts count one.
TEST(DriverRobustness, RepeatOverRestartUsesTheNewEngine) {
  TempDir dir;
  GameRun game(dir.Path());
  EXPECT_EQ(game.Run("wait 1\nrepeat 3 restart\nwait 1\nkey bootCount"), "bootCount=2\n");
}

}  // namespace
}  // namespace qv::test
