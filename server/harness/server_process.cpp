/*
 * Starts the server under test and a throwaway PostgreSQL cluster, and cleans up after them in two
 * ways. Destructors do it in the normal case; commands given to AtAnyExit run in a helper shell
 * once this process has ended, even by a kill. ServerProcess learns the port from the server's
 * first output line, then a thread collects the rest, which may be read only after the server has
 * stopped and the thread is joined.
 */
#include "server/harness/server_process.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <pqxx/pqxx>
#include <thread>

namespace qv::server::harness {

namespace fs = std::filesystem;

// A single quote cannot stand inside single quotes, so it closes them, adds an escaped one and
// reopens: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The first call starts one shell that collects lines until its input ends, which happens when
// this process is gone and the kernel closes the pipe. Each line is put in front of the earlier
// ones, so the last registered command runs first. A command must be a single line.
void AtAnyExit(const std::string& command) {
  static std::mutex mutex;
  static int pipeOut = -1;
  std::lock_guard lock(mutex);
  if (pipeOut < 0) {
    int fds[2];
    // Close-on-exec keeps the write end out of programs started later; a server holding it would
    // delay the end of input the shell waits for.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    // The script is ready before fork: the child only calls what is safe after a fork in a
    // process with threads, then becomes the shell.
    static const char* kScript =
        "trap '' INT TERM HUP QUIT PIPE\n"
        "cmds=\n"
        "while IFS= read -r line; do cmds=\"$line\n$cmds\"; done\n"
        "eval \"$cmds\"\n";
    pid_t pid = fork();
    if (pid == 0) {
      // In its own process group the shell does not get a Ctrl-C meant for the test.
      setpgid(0, 0);
      dup2(fds[0], 0);
      // Closes the other inherited descriptors, which would otherwise stay open as long as the
      // helper lives.
      close_range(3, ~0U, 0);
      execl("/bin/sh", "sh", "-c", kScript, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[0]);
    if (pid < 0) {
      close(fds[1]);
      return;
    }
    pipeOut = fds[1];
  }
  std::string line = command + "\n";
  for (size_t at = 0; at < line.size();) {
    ssize_t n = write(pipeOut, line.data() + at, line.size() - at);
    if (n <= 0 && errno != EINTR) return;
    if (n > 0) at += static_cast<size_t>(n);
  }
}

TempDir::TempDir(const std::string& prefix) {
  std::string tmpl = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  m_path = tmpl;
  AtAnyExit("rm -rf -- " + ShellQuote(m_path));
}

// The error_code form keeps the destructor from throwing. The registered rm -rf later finds
// nothing and stays quiet.
TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(m_path, ec);
}

// Port 0 lets the system choose a free port, so tests can run side by side. On a failed start
// m_error holds the reason along with the output so far, and the destructor still ends the child.
ServerProcess::ServerProcess(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) {
    m_error = "pipe failed";
    return;
  }
  std::vector<std::string> argv{QV_SERVER_BIN, "--port", "0", "--host", "127.0.0.1"};
  argv.insert(argv.end(), args.begin(), args.end());
  pid_t parent = getpid();
  m_pid = fork();
  if (m_pid == 0) {
    // The server ends with the test or benchmark that started it, however that ends (a server
    // left running would keep its removed database's disk space).
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died between fork and prctl, its death signal will never come; the changed
    // parent id shows that.
    if (getppid() != parent) _exit(127);
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    execv(cargv[0], cargv.data());
    _exit(127);
  }
  // The parent must drop its copy of the write end, or reading would never reach EOF after the
  // server ends and joining the drain thread would hang.
  close(fds[1]);
  m_out = fds[0];
  // Read up to the "listening" line (10 s at most).
  std::string got;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (got.find('\n') == std::string::npos) {
    int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
    pollfd p{m_out, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, left) <= 0) {
      m_error = "no answer from the server: " + got;
      return;
    }
    char buf[512];
    ssize_t n = read(m_out, buf, sizeof buf);
    if (n <= 0) {
      m_error = "server ended: " + got;
      return;
    }
    got.append(buf, static_cast<size_t>(n));
  }
  std::string first = got.substr(0, got.find('\n'));
  // Output that arrived together with the first line is kept before the thread starts appending to
  // the same string.
  m_rest = got.substr(got.find('\n') + 1);
  size_t colon = first.rfind(':', first.find(" (store"));
  if (first.rfind("listening on http://", 0) != 0 || colon == std::string::npos) {
    m_error = got;
    return;
  }
  m_port = std::atoi(first.c_str() + colon + 1);
  // Keep draining what it prints, so a chatty server never blocks on a full pipe.
  m_drain = std::thread([fd = m_out, this] {
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) m_rest.append(buf, static_cast<size_t>(n));
  });
}

// Waits up to 1000 × 10 ms = 10 s after SIGTERM, then kills and returns -1. A server ended by
// SIGTERM itself gives 128 + 15 = 143. m_pid is reset, so later calls return -1 without signalling
// a reused process id.
int ServerProcess::Stop() {
  if (m_pid <= 0) return -1;
  kill(m_pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 1000; ++i) {
    pid_t r = waitpid(m_pid, &status, WNOHANG);
    if (r == m_pid) {
      m_pid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(m_pid, SIGKILL);
  waitpid(m_pid, &status, 0);
  m_pid = -1;
  return -1;
}

std::string ServerProcess::Output() {
  Stop();
  if (m_drain.joinable()) m_drain.join();  // it ends at EOF, once the process has ended
  return m_rest;
}

// The drain thread reads m_out, so it is joined before the descriptor is closed.
ServerProcess::~ServerProcess() {
  Stop();
  if (m_drain.joinable()) m_drain.join();
  if (m_out >= 0) close(m_out);
}

namespace {

int Sh(const std::string& cmd) { return std::system(cmd.c_str()); }

constexpr const char* kPassword = "qv-throwaway";

}  // namespace

// Binding to port 0 makes the kernel pick a port, which getsockname reads back. It is released
// again before returning, so another process can take it first; 0 means failure.
int FreeLoopbackPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

// Stops at the first step that fails, leaving the cause in m_reason; m_ok is set at the very end.
PostgresCluster::PostgresCluster() {
  if (geteuid() != 0) {
    m_reason = "PostgreSQL tests need root (they start a throwaway cluster as the postgres user)";
    return;
  }
  std::error_code ec;
  // Of several installed versions the path that sorts last as text is used, such as 16 over 15. A
  // missing folder sets ec and leaves m_bin empty.
  for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec))
    if (fs::exists(e.path() / "bin/initdb") && (m_bin.empty() || e.path().string() > m_bin))
      m_bin = (e.path() / "bin").string();
  if (m_bin.empty()) {
    m_reason = "PostgreSQL is not installed (/usr/lib/postgresql/*/bin/initdb)";
    return;
  }
  std::string tmpl = (fs::temp_directory_path() / "qv-pg-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    m_reason = "mkdtemp failed";
    return;
  }
  m_dir = tmpl;
  // Registered before the stop command further down, so it runs after it.
  AtAnyExit("rm -rf -- " + ShellQuote(m_dir));
  std::string d = m_dir + "/data", s = m_dir + "/sock", pw = m_dir + "/pw";
  fs::create_directories(d);
  fs::create_directories(s);
  std::ofstream(pw) << kPassword << "\n";
  // mkdtemp creates the folder for its owner, root, alone. The execute bits let the postgres user
  // pass through to the data, socket and password paths without listing the folder.
  fs::permissions(m_dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  Sh("chown postgres: '" + d + "' '" + s + "' '" + pw + "' && chmod 700 '" + d + "'");
  // The command is placed inside double quotes, so it must not contain any itself; the -o options
  // below use single quotes.
  auto su = [](const std::string& cmd) { return "su postgres -s /bin/sh -c \"" + cmd + "\" >/dev/null 2>&1"; };
  if (Sh(su(m_bin + "/initdb -D " + d + " -U postgres --auth-local=peer --auth-host=scram-sha-256 --pwfile=" + pw +
            " -E UTF8 --locale=C.UTF-8")) != 0) {
    m_reason = "initdb failed";
    return;
  }
  // Stopped before its folder goes, however this process ends (a no-op after the destructor).
  AtAnyExit("su postgres -s /bin/sh -c " + ShellQuote(m_bin + "/pg_ctl -D " + d + " -m immediate -w stop") +
            " >/dev/null 2>&1");
  // A throwaway cluster need not survive a power cut: no fsync keeps database creation quick.
  for (int attempt = 0; attempt < 3 && !m_started; ++attempt) {
    // Each attempt takes a new port, since the last one may have been taken before the cluster
    // could bind it.
    m_port = FreeLoopbackPort();
    m_started = Sh(su(m_bin + "/pg_ctl -D " + d + " -l " + d + "/log.txt -o '-p " + std::to_string(m_port) + " -k " +
                      s + " -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off' -w start")) == 0;
  }
  if (!m_started) {
    m_reason = "pg_ctl start failed (see " + d + "/log.txt)";
    return;
  }
  m_ok = true;
}

// The two conditions are separate because the constructor can stop after making the folder but
// before the cluster runs.
PostgresCluster::~PostgresCluster() {
  if (m_started)
    Sh("su postgres -s /bin/sh -c \"" + m_bin + "/pg_ctl -D " + m_dir + "/data -m immediate -w stop\" >/dev/null 2>&1");
  if (!m_dir.empty()) {
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }
}

std::string PostgresCluster::Url(const std::string& database) const {
  return "postgresql://postgres:" + std::string(kPassword) + "@127.0.0.1:" + std::to_string(m_port) + "/" + database;
}

// The name goes into the SQL unquoted, hence the narrow character set. An existing database of
// that name is dropped first.
std::string PostgresCluster::CreateDatabase(const std::string& name) {
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) throw std::runtime_error("bad database name");
  pqxx::connection c(Url("postgres"));
  // PostgreSQL refuses to create or drop a database inside a transaction block.
  pqxx::nontransaction tx(c);
  tx.exec("DROP DATABASE IF EXISTS " + name);
  tx.exec("CREATE DATABASE " + name);
  return Url(name);
}

}  // namespace qv::server::harness
