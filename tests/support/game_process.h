// The game executable run in a process of its own on a driver script, as a player starts it:
// headless, or in a real window on SDL's offscreen driver (software GL, no display needed). What
// it prints (stdout and stderr together) is read back, and a screenshot at the end of a window
// run.
#pragma once

#include <string>
#include <vector>

#include "support/game_run.h"
#include "support/picture.h"

namespace qv::test {

struct GameProcess {
  int rc = -1;      // the exit status as std::system gives it
  std::string log;  // all it printed
  bool Ok() const { return rc == 0; }
  // True when the run failed only because this machine gives no GL context: the test skips.
  bool NoWindow() const { return rc != 0 && log.find("No display available") != std::string::npos; }
};

// Runs the game on `script` (written to `dir`) with its data folder `dir`/data and the
// arguments `args`; `env` ("NAME=value" each) is added to the environment of the run.
GameProcess RunGame(const TempDir& dir, const std::string& script, const std::vector<std::string>& args,
                    const std::vector<std::string>& env = {});

// The same in a window of `size` ("540x960") on the offscreen video driver.
GameProcess RunGameInWindow(const TempDir& dir, const std::string& script, const std::string& size,
                            const std::vector<std::string>& args, std::vector<std::string> env = {});

// For window tests: runs the script in a window into *run; false when the test cannot go on,
// skipped where this machine gives no GL context, failed (with what the game printed) when the
// run failed.
bool PlayInWindow(const TempDir& dir, const std::string& script, const std::string& size,
                  const std::vector<std::string>& args, GameProcess* run, std::vector<std::string> env = {});

// The same with a screenshot taken at the end of the script, read back into *shot.
bool ShootInWindow(const TempDir& dir, const std::string& script, const std::string& size,
                   const std::vector<std::string>& args, Picture* shot);

// The whole content of a file ("" when it cannot be read).
std::string ReadFile(const std::filesystem::path& path);

}  // namespace qv::test
