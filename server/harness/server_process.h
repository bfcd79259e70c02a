// For tests and benchmarks: a real quorvane-server process on an ephemeral loopback port, and a
// throwaway PostgreSQL cluster (root only: the cluster runs as the postgres user).
#pragma once

#include <sys/types.h>

#include <string>
#include <thread>
#include <vector>

namespace qv::server::harness {

// Runs `command` (a shell command) once this process has ended, however it ends: normally, by
// Ctrl-C, abort or kill -9. A small shell, started at the first call in its own process group
// and deaf to terminal signals, collects the commands through a pipe and runs them, the last
// given first, when the pipe closes with this process. Commands must be harmless when the
// normal teardown has already done their work.
void AtAnyExit(const std::string& command);
// `s` as one word for the shell, in single quotes.
std::string ShellQuote(const std::string& s);

// A fresh folder under the system's temporary folder, removed with everything in it (also when
// the process is interrupted or killed, see AtAnyExit).
class TempDir {
 public:
  explicit TempDir(const std::string& prefix);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

// A loopback port that was free a moment ago (0 when none could be found).
int FreeLoopbackPort();

class ServerProcess {
 public:
  // Starts QV_SERVER_BIN --port 0 --host 127.0.0.1 with `args` and waits for its "listening"
  // line. Ok() is false (and Error() says why) when it did not come up. The server gets SIGTERM
  // when the thread that started it ends: start it from the thread that outlives it.
  explicit ServerProcess(const std::vector<std::string>& args);
  ~ServerProcess();  // SIGTERM, then SIGKILL after 10 s
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool Ok() const { return m_port > 0; }
  const std::string& Error() const { return m_error; }
  int port() const { return m_port; }
  pid_t pid() const { return m_pid; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }
  // Sends SIGTERM and waits; returns the exit status (or -1 when it had to be killed).
  int Stop();
  // Everything the server printed after its first line, once it has stopped.
  std::string Output();

 private:
  pid_t m_pid = -1;
  int m_out = -1;
  int m_port = 0;
  std::string m_error, m_rest;
  std::thread m_drain;
};

class PostgresCluster {
 public:
  // Skipped() with a reason when not root or PostgreSQL is not installed.
  PostgresCluster();
  ~PostgresCluster();
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  bool Ok() const { return m_ok; }
  const std::string& Reason() const { return m_reason; }
  // A new empty database; returns its URL (password in the URL: a throwaway cluster).
  std::string CreateDatabase(const std::string& name);
  std::string Url(const std::string& database) const;

 private:
  bool m_ok = false;
  bool m_started = false;
  std::string m_reason, m_dir, m_bin;
  int m_port = 0;
};

}  // namespace qv::server::harness
