// The game's command line, run as the real program: each wrong argument is refused with one
// line on stderr and exit status 2, before anything starts; files it names are read capped.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "support/game_run.h"

namespace qv::test {
namespace {

// Runs the game binary as a child process once per argument list and judges it only by its exit
// status and stderr. RunGame forks, sends the child's stderr into a pipe, and returns both results
// in an Outcome. The test appends each bad list to a valid base command line, then runs one good
// list to show that the base itself is accepted.
struct Outcome {
  int status = -1;
  std::string err;
};

// A status of -1 means the pipe failed or the child did not exit normally, and 127 that the exec
// failed; neither can pass for the 0 or 2 the test expects.
Outcome RunGame(const std::vector<std::string>& args) {
  int pipeFd[2];
  Outcome o;
  if (::pipe(pipeFd) != 0) return o;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFd[1], 2);
    ::close(pipeFd[0]);
    std::vector<char*> argv = {const_cast<char*>(QV_GAME_BIN)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(QV_GAME_BIN, argv.data());
    ::_exit(127);
  }
  ::close(pipeFd[1]);
  std::array<char, 4096> buf;
  // Drained before waitpid, since a child blocked on a full pipe would never exit. End of file
  // arrives only because the parent has closed its own write end.
  for (ssize_t n; (n = ::read(pipeFd[0], buf.data(), buf.size())) > 0;) o.err.append(buf.data(), n);
  ::close(pipeFd[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

TEST(Arguments, WrongArgumentsAreRefusedWithOneLineAndStatus2) {
  TempDir dir;
  const std::string data = (dir.Path() / "data").string();
  const std::string script = (dir.Path() / "quit.qvs").string();
  // A run that wrongly accepts its arguments quits by itself, so the case fails on status instead
  // of hanging.
  std::ofstream(script) << "quit\n";
  const std::string folder = dir.Path().string();
  const std::vector<std::vector<std::string>> cases = {
      {"--clock", "inf"},
      {"--clock", "1e300"},
      {"--clock", "12abc"},
      {"--clock", "0x10"},
      {"--clock", "-5"},
      {"--seed", "-1"},
      {"--seed", "12abc"},
      {"--seed", "99999999999999999999"},
      {"--size", "100000x100000"},
      {"--size", "0x10"},
      {"--size", "540"},
      {"--data-dir", ""},
      {"--data-dir", folder + "/" + std::string(256, 'a')},
      {"--data-dir", folder + "/" +
                         [] {
                           // 21 parts of 201 characters make 4221, over Linux's 4096-byte path
                           // limit, while each name stays under the 255 that the 256-letter case
                           // exceeds.
                           std::string deep;
                           for (int i = 0; i < 21; ++i) deep += std::string(200, 'b') + "/";
                           return deep;
                         }()},
      {"--data-dir", "/"},
      {"--data-dir", "/usr/"},
      {"--data-dir", "/proc/self/save"},
      {"--data-dir", "/sys/save"},
      {"--lang", "fr"},
      {"--settings", folder},
      {"--settings", "/dev/zero"},
      {"--script", "/dev/zero"},
      {"--script", folder},
      {"--seed"},
      {"--bogus"},
      {"--autoplay", "lazy"},
      {"--autoplay", ""},
      {"--autoplay", "casual", "--no-autoplay"},
      {"--days", "1"},
      {"--autoplay", "idle", "--days", "0"},
      {"--autoplay", "idle", "--days", "-1"},
      {"--autoplay", "idle", "--days", "400"},
      {"--autoplay", "idle", "--days", "1e3"},
      {"--csv", "out.csv"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--headless", "--data-dir", data};
    args.insert(args.end(), c.begin(), c.end());
    // Added last, so a bare --seed is followed by --script rather than by the end of the line.
    if (c[0] != "--script") args.insert(args.end(), {"--script", script});
    SCOPED_TRACE(c[0] + (c.size() > 1 ? " \"" + c[1] + "\"" : std::string()));
    const Outcome o = RunGame(args);
    EXPECT_EQ(o.status, 2) << o.err;
    ASSERT_FALSE(o.err.empty());
    EXPECT_EQ(o.err.rfind("quorvane: ", 0), 0u) << o.err;
    // The first newline must also be the last character; the assertion above keeps size() - 1 from
    // wrapping.
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "one line: " << o.err;
  }
  // The same values in range are taken.
  const Outcome ok = RunGame({"--headless", "--data-dir", data, "--clock", "1767225600.5", "--seed",
                              "18446744073709551615", "--size", "720x1280", "--script", script});
  EXPECT_EQ(ok.status, 0) << ok.err;
}

}  // namespace
}  // namespace qv::test
