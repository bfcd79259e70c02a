#include "platform/notify/reminder_handoff.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "platform/log.h"
#include "platform/notify/desktop_notifier.h"

namespace qv {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kFileName = "reminders.json";
// The reminders shown so far, "<service instance> <id>" a line, appended by every post.
constexpr const char* kShownName = "reminders.shown";
constexpr size_t kMaxFileBytes = 1 << 20;
// A systemd timer that fires this late (a machine that slept) still shows its reminder.
constexpr double kLateSlack = 7 * 86400.0;

double RealNow() { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); }

std::string SelfExecutable() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

std::string RandomHex(size_t bytes) {
  std::string raw(bytes, '\0');
  randombytes_buf(raw.data(), raw.size());
  std::string hex(bytes * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
  hex.pop_back();
  return hex;
}

// The timers of one data folder share a prefix, so that one folder's cancel leaves another's.
std::string UnitPrefix(const fs::path& dataDir) {
  std::error_code ec;
  const std::string dir = fs::absolute(dataDir, ec).lexically_normal().string();
  unsigned char h[8];
  crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(dir.data()), dir.size(), nullptr, 0);
  char hex[sizeof h * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, h, sizeof h);
  return std::string("quorvane-reminder-") + hex;
}

bool ReadJson(const fs::path& file, json* out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string text(kMaxFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxFileBytes) return false;
  *out = json::parse(text, nullptr, false);
  return !out->is_discarded() && out->is_object() && (*out)["token"].is_string() && (*out)["notes"].is_array();
}

bool WriteJson(const fs::path& file, const json& j, std::string* why) {
  const fs::path tmp = file.string() + ".tmp";
  const std::string text = j.dump();
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    *why = "cannot write " + tmp.string() + ": " + std::strerror(errno);
    return false;
  }
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), file.c_str()) != 0) {
    *why = "cannot write " + file.string() + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

// Runs argv[0] with argv, without a shell. `detach`: in a session of its own whose parent is
// gone at once (the caller never waits for it, and it leaves no zombie); else waits and returns
// its exit status. All strings are made before the fork: the child only calls what is safe
// between fork and exec in a program with threads.
int Spawn(const std::vector<std::string>& args, bool detach) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (detach) {
      ::setsid();
      if (::fork() != 0) ::_exit(0);
    }
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 1);
      if (detach) ::dup2(null, 2);
    }
    for (int fd = 3; fd < 1024; ++fd) ::close(fd);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  if (detach) return 0;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Which(const char* program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path && *path ? path : "/usr/bin:/bin");
  for (std::string d; std::getline(dirs, d, ':');) {
    fs::path p = fs::path(d.empty() ? "." : d) / program;
    if (::access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

// A unit's command line may be subject to systemd's "%" specifiers and "$" variables, depending
// on its version: a path holding either goes to the reminder process instead, so no folder name
// can change the command.
bool SafeForUnit(const std::string& s) { return s.find_first_of("%$") == std::string::npos; }

// The device clock of the reminder process (see the header).
double DeviceNow(const json& handoff) {
  if (const char* f = std::getenv("QUORVANE_REMINDER_CLOCK"); f && *f) {
    std::ifstream in(f);
    double t = 0;
    if (in >> t) return t;
    return handoff.value("handedAt", 0.0);
  }
  return handoff.value("handedAt", 0.0) + (RealNow() - handoff.value("handedAtReal", RealNow()));
}

// Still the hand-over `token` was made with: nothing cancelled it since.
bool StillHanded(const fs::path& file, const std::string& token, json* now) {
  return ReadJson(file, now) && (*now)["token"] == token;
}

// Adds `id` to the shown list; one short append, whole or not at all, from any process.
void NoteShown(const fs::path& dir, const std::string& instance, uint32_t id) {
  if (instance.empty() || instance.find_first_of(" \n") != std::string::npos) return;  // could not be told apart
  const std::string line = instance + " " + std::to_string(id) + "\n";
  const int fd = ::open((dir / kShownName).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
    LogLine("reminders: the list of shown reminders could not be written");
  ::close(fd);
}

// Shows one reminder and notes its id. A cancel can come between the look at the hand-over and
// the showing: looked at again after the id is noted, such a reminder is taken back here,
// otherwise the cancel (which reads the list after it took the file away) takes it back.
bool Post(const fs::path& dir, const std::string& token, const json& handoff, const json& note) {
  std::string why;
  std::unique_ptr<DesktopNotifications> service = OpenDesktopNotifications(handoff.value("appName", "Quorvane"), &why);
  if (!service) {
    LogLine("reminders: " + why);
    return false;
  }
  uint32_t id = 0;
  if (!service->Show(note.value("title", ""), note.value("text", ""), "", &id, &why)) {
    LogLine("reminders: showing failed (" + why + ")");
    return false;
  }
  NoteShown(dir, service->Instance(), id);
  json now;
  if (!StillHanded(dir / kFileName, token, &now)) service->Close(id, &why);
  return true;
}

// The running processes of the hand-over `token` (the reminder process, a timer's post).
std::vector<pid_t> ProcessesOf(const std::string& token) {
  std::vector<pid_t> out;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator("/proc", ec)) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(e.path() / "cmdline", std::ios::binary);
    std::vector<std::string> args;
    for (std::string a; std::getline(in, a, '\0');) args.push_back(a);
    bool reminders = false, ours = false;
    for (size_t i = 0; i + 1 < args.size(); ++i) {
      reminders = reminders || args[i] == "--reminders";
      ours = ours || (args[i] == "--token" && args[i + 1] == token);
    }
    const pid_t pid = static_cast<pid_t>(std::stol(name));
    if (reminders && ours && pid != ::getpid()) out.push_back(pid);
  }
  return out;
}

bool Gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const size_t close = line.rfind(')');  // the state follows the command's name in brackets
  return close == std::string::npos || line.compare(close + 1, 3, " Z ") == 0;
}

// Ends the processes of the hand-over `token`: they would see the cancel at their next look
// anyway, but a process that is not there cannot show anything nor outlive whoever started it.
void EndProcesses(const std::string& token) {
  if (token.empty()) return;
  std::vector<pid_t> pids = ProcessesOf(token);
  for (pid_t p : pids) ::kill(p, SIGTERM);
  // A signalled process is gone within a millisecond or two: the start that cancels hardly waits.
  for (int i = 0; i < 1000 && !pids.empty(); ++i) {
    std::erase_if(pids, Gone);
    if (!pids.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (pid_t p : pids) ::kill(p, SIGKILL);
}

// Takes every reminder the desktop still shows off it, by the ids the posts noted. Ids of
// another run of the service are left alone: those notifications went with it.
void WithdrawShown(const fs::path& dir, const std::string& appName) {
  const fs::path file = dir / kShownName;
  std::ifstream in(file);
  if (!in) return;
  std::vector<std::pair<std::string, uint32_t>> shown;
  std::string instance;
  for (unsigned long id = 0; in >> instance >> id;) shown.emplace_back(instance, static_cast<uint32_t>(id));
  in.close();
  std::error_code ec;
  fs::remove(file, ec);
  if (shown.empty() || !SessionBusThere()) return;
  std::string why;
  std::unique_ptr<DesktopNotifications> service = OpenDesktopNotifications(appName, &why);
  if (!service) {
    LogLine("reminders: those on the desktop stay there: " + why);
    return;
  }
  const std::string now = service->Instance();
  for (const auto& [where, id] : shown)
    if (where == now && !service->Close(id, &why)) LogLine("reminders: one stays on the desktop (" + why + ")");
}

bool ToSystemd(const fs::path& dir, const json& handoff, const std::string& exe) {
  const std::string run = Which("systemd-run");
  const std::string folder = fs::absolute(dir).string();
  if (run.empty() || !SafeForUnit(exe) || !SafeForUnit(folder)) return false;
  const std::string token = handoff["token"];
  const std::string prefix = handoff.value("unitPrefix", UnitPrefix(dir)) + "-" + token.substr(0, 8);
  const double now = DeviceNow(handoff);
  const json& notes = handoff["notes"];
  // The timers' jobs run in the manager's environment: they post on the bus the game used.
  std::vector<std::string> env;
  if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"); bus && *bus)
    env.push_back(std::string("--setenv=DBUS_SESSION_BUS_ADDRESS=") + bus);
  for (size_t i = 0; i < notes.size(); ++i) {
    const long long in = std::max(1LL, static_cast<long long>(notes[i].value("at", 0.0) - now + 0.999));
    std::vector<std::string> args = {run,
                                     "--user",
                                     "--quiet",
                                     "--collect",
                                     "--unit=" + prefix + "-" + std::to_string(i),
                                     "--timer-property=AccuracySec=1s",
                                     "--on-active=" + std::to_string(in) + "s"};
    args.insert(args.end(), env.begin(), env.end());
    args.insert(args.end(), {exe, "--reminders", folder, "--token", token, "--post", std::to_string(i)});
    const int rc = Spawn(args, false);
    if (rc != 0) {
      LogLine("reminders: systemd-run refused the timer (status " + std::to_string(rc) + ")");
      return false;
    }
  }
  return true;
}

void StopTimers(const std::string& prefix) {
  const std::string ctl = Which("systemctl");
  if (!ctl.empty()) Spawn({ctl, "--user", "--quiet", "stop", prefix + "-*.timer"}, true);
}

}  // namespace

ReminderScheduler ReminderSchedulerFrom(const std::string& setting) {
  if (setting == "process") return ReminderScheduler::Process;
  if (setting == "systemd") return ReminderScheduler::Systemd;
  return ReminderScheduler::Auto;
}

bool UserSystemdRuns() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  struct stat st {};
  const std::string socket = std::string(runtime) + "/systemd/private";
  return ::stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && !Which("systemd-run").empty();
}

ReminderHandoff::ReminderHandoff(ReminderHandoffConfig config) : m_config(std::move(config)) {}

bool ReminderHandoff::HandOver(const std::vector<LocalNotification>& notes, double now) {
  TakeBack();
  if (notes.empty()) return true;
  const bool systemd = m_config.scheduler == ReminderScheduler::Systemd ||
                       (m_config.scheduler == ReminderScheduler::Auto && UserSystemdRuns());
  json list = json::array();
  for (const LocalNotification& n : notes) list.push_back({{"at", n.fireAt}, {"title", n.title}, {"text", n.text}});
  const std::string token = RandomHex(16);
  const json handoff = {{"token", token},
                        {"handedAt", now},
                        {"handedAtReal", RealNow()},
                        {"scheduler", systemd ? "systemd" : "process"},
                        {"unitPrefix", UnitPrefix(m_config.dataDir)},
                        {"appName", m_config.appName},
                        {"notes", std::move(list)}};
  std::string why;
  if (m_config.executable.empty()) why = "the game's program cannot be found";
  else if (WriteJson(m_config.dataDir / kFileName, handoff, &why) &&
           Spawn({m_config.executable, "--reminders", m_config.dataDir.string(), "--token", token}, true) == 0)
    return true;
  if (why.empty()) why = "the reminder process could not be started";
  LogLine("reminders: not handed to the desktop: " + why);
  std::error_code ec;
  fs::remove(m_config.dataDir / kFileName, ec);
  return false;
}

void ReminderHandoff::TakeBack() {
  const fs::path file = m_config.dataDir / kFileName;
  json handoff;
  if (!ReadJson(file, &handoff)) {
    std::error_code ec;
    fs::remove(file, ec);  // unreadable: nothing in it can be shown either
    return;
  }
  // The file first: from this moment no process and no timer shows anything of it.
  std::error_code ec;
  fs::remove(file, ec);
  if (handoff.value("scheduler", "") == "systemd")
    StopTimers(handoff.value("unitPrefix", UnitPrefix(m_config.dataDir)));
  EndProcesses(handoff.value("token", ""));
}

void ReminderHandoff::Cancel() {
  TakeBack();
  // After the processes are gone: every id a post noted is in the list by now.
  WithdrawShown(m_config.dataDir, m_config.appName);
}

int RunReminderProcess(const fs::path& dataDir, const std::string& token, int post) {
  const fs::path file = dataDir / kFileName;
  json handoff;
  if (!StillHanded(file, token, &handoff)) return 0;  // cancelled or handed over anew before it began
  const json& notes = handoff["notes"];
  if (post >= 0) {
    if (static_cast<size_t>(post) >= notes.size()) return 2;
    const double at = notes[static_cast<size_t>(post)].value("at", 0.0);
    const double now = DeviceNow(handoff);
    // A timer that fires early (a clock set back) or much too late shows nothing.
    if (now + 1 < at || now > at + kLateSlack) return 0;
    return Post(dataDir, token, handoff, notes[static_cast<size_t>(post)]) ? 0 : 1;
  }
  if (handoff.value("scheduler", "") == "systemd") {
    if (ToSystemd(dataDir, handoff, SelfExecutable())) return 0;
    LogLine("reminders: the user's systemd did not take them; this process keeps them instead");
    StopTimers(handoff.value("unitPrefix", UnitPrefix(dataDir)) + "-" + token.substr(0, 8));
  }
  const bool testClock = std::getenv("QUORVANE_REMINDER_CLOCK") != nullptr;
  std::vector<bool> shown(notes.size(), false);
  size_t left = notes.size();
  while (left > 0) {
    json current;
    if (!StillHanded(file, token, &current)) return 0;  // the game came back, or handed over anew
    const double now = DeviceNow(handoff);
    double next = -1;
    for (size_t i = 0; i < notes.size(); ++i) {
      if (shown[i]) continue;
      const double at = notes[i].value("at", 0.0);
      if (at <= now) {
        if (!StillHanded(file, token, &current)) return 0;
        Post(dataDir, token, handoff, notes[i]);
        shown[i] = true;
        --left;
      } else if (next < 0 || at < next) {
        next = at;
      }
    }
    // Asleep until the next one, looking at the file every second so a cancel ends it soon.
    const double wait = testClock ? 0.1 : std::clamp(next - now, 0.05, 1.0);
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  json current;
  std::error_code ec;
  if (StillHanded(file, token, &current)) fs::remove(file, ec);
  return 0;
}

}  // namespace qv
