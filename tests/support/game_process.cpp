/*
 * Builds one shell command for the game, waits for it to end and reads its log back. The window
 * functions are layers over RunGame: one adds the video environment and size, the next turns the
 * result into a skip or a failure, the last adds a screenshot. File names inside `dir` are fixed,
 * so a second run there overwrites the script and log, while the data folder is not cleared here.
 */
#include "support/game_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace qv::test {

namespace {

// One word for sh: in single quotes, each quote inside closed, escaped and reopened.
std::string Quoted(const std::string& s) {
  // For example, it's becomes 'it'\''s', and an empty string becomes '', which still counts as an
  // argument.
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

GameProcess RunGame(const TempDir& dir, const std::string& script, const std::vector<std::string>& args,
                    const std::vector<std::string>& env) {
  const std::filesystem::path scriptFile = dir.Path() / "run.qvs", logFile = dir.Path() / "log";
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before the game starts.
  std::ofstream(scriptFile) << script;
  // The shell does not take a fully quoted 'NAME=value' as an assignment, so the `env` command
  // sets them.
  std::string cmd = "env";
  for (const std::string& e : env) cmd += " " + Quoted(e);
  cmd += " " + Quoted(QV_GAME_BIN) + " --data-dir " + Quoted((dir.Path() / "data").string());
  for (const std::string& a : args) cmd += " " + Quoted(a);
  // The order matters: stderr is joined after stdout has been sent to the log, otherwise it would
  // miss the file.
  cmd += " --script " + Quoted(scriptFile.string()) + " > " + Quoted(logFile.string()) + " 2>&1";
  GameProcess p;
  p.rc = std::system(cmd.c_str());
  p.log = ReadFile(logFile);
  return p;
}

GameProcess RunGameInWindow(const TempDir& dir, const std::string& script, const std::string& size,
                            const std::vector<std::string>& args, std::vector<std::string> env) {
  // Put in front because `env` lets a later value win, so a caller can override these.
  env.insert(env.begin(), {"SDL_VIDEODRIVER=offscreen", "DISPLAY=", "WAYLAND_DISPLAY="});
  std::vector<std::string> all = {"--size", size};
  all.insert(all.end(), args.begin(), args.end());
  return RunGame(dir, script, all, env);
}

bool PlayInWindow(const TempDir& dir, const std::string& script, const std::string& size,
                  const std::vector<std::string>& args, GameProcess* run, std::vector<std::string> env) {
  *run = RunGameInWindow(dir, script, size, args, std::move(env));
  // GTEST_SKIP returns without a value, so it sits in a void lambda; the false below tells the
  // test to stop.
  if (run->NoWindow()) {
    [] { GTEST_SKIP() << "no GL context here"; }();
    return false;
  }
  EXPECT_TRUE(run->Ok()) << run->log;
  return run->Ok();
}

bool ShootInWindow(const TempDir& dir, const std::string& script, const std::string& size,
                   const std::vector<std::string>& args, Picture* shot) {
  const std::string png = (dir.Path() / "shot.png").string();
  GameProcess run;
  // The leading line break ends a last script line that has none.
  if (!PlayInWindow(dir, script + "\nscreenshot " + png + "\n", size, args, &run)) return false;
  EXPECT_TRUE(shot->Load(png)) << "no screenshot at " << png;
  return shot->Loaded();
}

}  // namespace qv::test
