// deploy/run-local end to end: PostgreSQL, three instances and nginx with TLS in front; the
// game's requests through nginx reach the instances, and nginx keeps the servers' body limit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "server_fixture.h"

namespace qv::server::test {
namespace {

class DeployTest : public ServerTest {};

// curl's status code for a request through nginx (the certificate is made for the run).
int Curl(const std::string& args) {
  // The `-w` format leaves the status code as the only output. With no answer curl prints 000,
  // which atoi turns into 0, the same value a failed popen gives.
  std::string cmd = "curl -ks -o /dev/null -w '%{http_code}' --max-time 10 " + args;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return 0;
  char buf[16] = {};
  // Reading one byte less than the zeroed buffer holds keeps a terminator for atoi.
  size_t n = std::fread(buf, 1, sizeof buf - 1, p);
  pclose(p);
  return n ? std::atoi(buf) : 0;
}

std::string CurlBody(const std::string& args) {
  FILE* p = popen(("curl -ks --max-time 10 " + args).c_str(), "r");
  std::string out;
  char buf[4096];
  // A failed popen skips the loop, so the caller gets an empty string.
  for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  if (p) pclose(p);
  return out;
}

TEST_P(DeployTest, ThreeInstancesBehindNginxWithTls) {
  if (std::system("command -v nginx >/dev/null && command -v openssl >/dev/null && command -v curl >/dev/null") != 0)
    GTEST_SKIP() << "nginx, openssl or curl missing (scripts/setup installs them)";
  int port = harness::FreeLoopbackPort();
  ASSERT_GT(port, 0);
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  pid_t pid = fork();
  if (pid == 0) {
    // The script's stdout and stderr share one pipe, so the parent sees its ready line and error
    // text alike.
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    std::string script = std::string(QV_SOURCE_DIR) + "/deploy/run-local";
    std::string p = std::to_string(port);
    execl(script.c_str(), script.c_str(), "3", p.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails; _exit ends the child without running the test program's exit
    // handlers in it.
    _exit(127);
  }
  // While the parent held this write end open, read could never report end of file, and a script
  // that died early would hang the loop below.
  close(out[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; text.find("ready") == std::string::npos && (n = read(out[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<size_t>(n));
  ASSERT_NE(text.find("ready https://127.0.0.1:" + std::to_string(port)), std::string::npos) << text;
  const std::string base = "https://127.0.0.1:" + std::to_string(port);

  std::string form = m_dir->path() + "/form", big = m_dir->path() + "/big";
  std::ofstream(form) << protocol::EncodeForm(RankingForm("z000000001", "nginx", 77, 10, 5));
  // 4 + 70 * 1024 = 71684 bytes, which must draw the 413 below.
  std::ofstream(big) << "dev=" << std::string(70 * 1024, 'x');
  EXPECT_EQ(Curl(base + "/quorvane/health"), 200);
  for (int i = 0; i < 6; ++i)  // spread over the instances
    EXPECT_EQ(Curl("--data-binary @" + form + " " + base + std::string(protocol::kSaveRankingPath)), 200);
  EXPECT_EQ(Curl("--data-binary @" + big + " " + base + std::string(protocol::kSaveRankingPath)), 413);
  EXPECT_EQ(Curl(base + "/elsewhere"), 404);
  // The inner single quotes stop the shell from treating each & in the query as a command
  // separator.
  std::string page =
      CurlBody("'" + base + std::string(protocol::kShowRankingPath) + "?lang=en&type=event&myID=z000000001&isE=true'");
  EXPECT_NE(page.find("nginx"), std::string::npos) << page.substr(0, 300);
  EXPECT_NE(page.find("77 stages"), std::string::npos);

  // execl kept the process id, so the signal goes to the script itself; waitpid lets it finish
  // before the last request.
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  close(out[0]);
  EXPECT_NE(Curl(base + "/quorvane/health"), 200);  // everything stopped
}

INSTANTIATE_TEST_SUITE_P(Postgres, DeployTest, ::testing::Values("postgresql"));

}  // namespace
}  // namespace qv::server::test
