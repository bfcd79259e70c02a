// Reminders while the game is closed, end to end: the game in a window goes away, its reminders
// reach a mock notification service on a private session bus at their moments (a clock the test
// moves), with the game's titles and texts, and none comes once the game is back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "platform/notify/reminder_handoff.h"
#include "support/game_process.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& out) {
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  envp.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    FILE* f = std::fopen(out.c_str(), "w");
    if (f) ::dup2(fileno(f), 1), ::dup2(fileno(f), 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  return pid;
}

// A private session bus with a mock notification service on it, gone with the object.
class MockNotifications {
 public:
  explicit MockNotifications(const fs::path& dir) : m_log(dir / "mock.log") {
    const fs::path addressFile = dir / "bus.address";
    m_bus = Start({"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"}, {}, addressFile);
    for (int i = 0; i < 100 && m_address.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::getline(std::ifstream(addressFile), m_address);
    }
    if (m_address.empty()) return;
    m_mock = Start({"/usr/bin/python3", "-m", "dbusmock", "--template", "notification_daemon", "-l", m_log.string()},
                   {"DBUS_SESSION_BUS_ADDRESS=" + m_address}, dir / "mock.out");
    const std::string ask = "DBUS_SESSION_BUS_ADDRESS=" + m_address +
                            " dbus-send --session --print-reply --dest=org.freedesktop.Notifications "
                            "/org/freedesktop/Notifications org.freedesktop.Notifications.GetServerInformation "
                            ">/dev/null 2>&1";
    for (int i = 0; i < 100 && !m_ready; ++i) {
      m_ready = std::system(ask.c_str()) == 0;
      if (!m_ready) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  ~MockNotifications() {
    for (pid_t p : {m_mock, m_bus})
      if (p > 0) ::kill(p, SIGTERM), ::waitpid(p, nullptr, 0);
  }
  bool Ready() const { return m_ready; }
  const std::string& Address() const { return m_address; }
  // The texts of every Notify call so far: "title|body" each.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    std::ifstream in(m_log);
    for (std::string line; std::getline(in, line);) {
      // <time> Notify "app" 0 "" "title" "body" [] {...} -1
      if (line.find(" Notify ") == std::string::npos) continue;
      std::vector<std::string> quoted;
      for (size_t i = line.find('"'); i != std::string::npos; i = line.find('"', i + 1)) {
        size_t j = line.find('"', i + 1);
        if (j == std::string::npos) break;
        quoted.push_back(line.substr(i + 1, j - i - 1));
        i = j;
      }
      if (quoted.size() >= 4) out.push_back(quoted[2] + "|" + quoted[3]);
    }
    return out;
  }
  // The ids of every CloseNotification call so far, in order.
  std::vector<uint32_t> Closed() const {
    std::vector<uint32_t> out;
    std::ifstream in(m_log);
    for (std::string line; std::getline(in, line);) {
      // <time> CloseNotification <id>
      const size_t at = line.find(" CloseNotification ");
      if (at != std::string::npos) out.push_back(static_cast<uint32_t>(std::stoul(line.substr(at + 19))));
    }
    return out;
  }
  // Waits up to `seconds` for the count of shown notifications to reach `n`.
  bool WaitFor(size_t n, double seconds) const {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Shown().size() < n && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return Shown().size() >= n;
  }

 private:
  fs::path m_log;
  pid_t m_bus = -1, m_mock = -1;
  std::string m_address;
  bool m_ready = false;
};

bool HaveDbusMock() {
  return std::system("/usr/bin/python3 -c 'import dbusmock' >/dev/null 2>&1") == 0 &&
         ::access("/usr/bin/dbus-daemon", X_OK) == 0;
}

// The reminder processes of a data folder once they have settled: one that was ended (or has
// posted its reminder) still takes a moment to exit, and a loaded machine stretches that moment;
// a count that stays wrong for 3 s is a fault.
size_t ReminderProcesses(const fs::path& dataDir, size_t expected) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  size_t n = ReminderProcessesUnder(dataDir).size();
  while (n != expected && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    n = ReminderProcessesUnder(dataDir).size();
  }
  return n;
}

// The game's hand-over of the data folder `dataDir`, as the game's own program makes it.
ReminderHandoffConfig HandoffTo(const fs::path& dataDir, ReminderScheduler scheduler) {
  ReminderHandoffConfig c;
  c.dataDir = dataDir;
  c.appName = "Quorvane";
  c.executable = QV_GAME_BIN;
  c.scheduler = scheduler;
  return c;
}

void SetClock(const fs::path& file, double t) { std::ofstream(file) << std::setprecision(17) << t << "\n"; }

std::vector<std::string> ScheduledTexts(const std::string& log) {
  // "600 | Quorvane | 21 coins earned!" lines of the driver's `notifications`.
  std::vector<std::string> out;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    size_t a = line.find(" | "), b = a == std::string::npos ? a : line.find(" | ", a + 3);
    if (b != std::string::npos && line.find_first_not_of("0123456789") == line.find(' '))
      out.push_back(line.substr(a + 3, b - a - 3) + "|" + line.substr(b + 3));
  }
  return out;
}

TEST(RemindersWhileClosed, ArriveOnTimeAfterTheGameQuitAndNeverOnceItIsBack) {
  if (!HaveDbusMock()) GTEST_SKIP() << "python3-dbusmock or dbus-daemon missing (scripts/setup installs them)";
  TempDir dir;
  MockNotifications mock(dir.Path());
  ASSERT_TRUE(mock.Ready()) << "the mock notification service did not come up";
  const fs::path data = dir.Path() / "data", clock = dir.Path() / "clock";
  const fs::path settings = dir.Path() / "game.conf";
  std::ofstream(settings) << ReadFile(fs::path(QV_TEST_DIR) / "../settings/game.conf") << "\nreminders = process\n";
  const std::vector<std::string> env = {"DBUS_SESSION_BUS_ADDRESS=" + mock.Address(),
                                        "QUORVANE_REMINDER_CLOCK=" + clock.string()};
  const std::vector<std::string> args = {"--keep-name", "--clock", "1767225600", "--settings", settings.string()};
  SetClock(clock, 1767225600);

  // Away: suspended, then closed. The schedule it printed is what must arrive.
  GameProcess away;
  if (!PlayInWindow(dir, "wait 3\nsuspend\nnotifications\nquit\n", "270x480", args, &away, env)) return;
  const std::vector<std::string> want = ScheduledTexts(away.log);
  ASSERT_EQ(want.size(), 19u) << away.log;
  EXPECT_EQ(want[0], "Quorvane|21 coins earned!");
  nlohmann::json handoff = nlohmann::json::parse(ReadFile(data / "reminders.json"), nullptr, false);
  ASSERT_TRUE(handoff.is_object()) << "nothing was handed over";
  const double t0 = handoff["handedAt"];
  EXPECT_EQ(ReminderProcesses(data, 1u), 1u) << "one reminder process, however often the game handed over";
  EXPECT_TRUE(mock.Shown().empty()) << "nothing while its time has not come";

  struct Step {
    double after;  // seconds after the hand-over
    size_t shown;  // notifications on the desktop by then
  } steps[] = {{599, 0}, {600, 1}, {3599, 1}, {3600, 2}, {28800, 4}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.after);
    SetClock(clock, t0 + s.after);
    const auto set = Clock::now();
    if (s.shown > mock.Shown().size()) {
      EXPECT_TRUE(mock.WaitFor(s.shown, 2.0)) << "within 2 s of its time";
      EXPECT_LT(std::chrono::duration<double>(Clock::now() - set).count(), 2.0);
    }
    // Nothing more, and nothing early.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const std::vector<std::string> shown = mock.Shown();
    ASSERT_EQ(shown.size(), s.shown);
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], want[i]);
  }

  EXPECT_TRUE(mock.Closed().empty()) << "what came stays on the desktop while the game is away";

  // The game comes back (its start cancels), then closes with reminders switched off: the four
  // on the desktop are withdrawn, nothing arrives from then on, and no reminder process is left.
  GameProcess back;
  if (!PlayInWindow(dir, "wait 2\nexpect key noticeOff = absent\nset noticeOff int 1\nquit\n", "270x480", args, &back,
                    env))
    return;
  EXPECT_FALSE(fs::exists(data / "reminders.json"));
  EXPECT_EQ(ReminderProcesses(data, 0u), 0u) << "the start ends the reminder process, not only its next look";
  EXPECT_EQ(mock.Closed(), (std::vector<uint32_t>{1, 2, 3, 4})) << "each by the id the desktop gave it";
  SetClock(clock, t0 + 8604000);
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_EQ(mock.Shown().size(), 4u) << "a reminder came after the game was back";
  EXPECT_EQ(ReminderProcesses(data, 0u), 0u);
}

// The hand-over without the game's window (a headless game never hands over): the reminder
// process shows what comes due on the clock the test moves; a cancel ends it at once and takes
// what it showed off the desktop; a new hand-over leaves it there.
TEST(RemindersWhileClosed, ACancelEndsTheProcessAndWithdrawsWhatItShowed) {
  if (!HaveDbusMock()) GTEST_SKIP() << "python3-dbusmock or dbus-daemon missing (scripts/setup installs them)";
  TempDir dir;
  MockNotifications mock(dir.Path());
  ASSERT_TRUE(mock.Ready()) << "the mock notification service did not come up";
  const fs::path clock = dir.Path() / "clock";
  const double t0 = 1767225600;
  SetClock(clock, t0);
  ::setenv("DBUS_SESSION_BUS_ADDRESS", mock.Address().c_str(), 1);
  ::setenv("QUORVANE_REMINDER_CLOCK", clock.c_str(), 1);
  ReminderHandoff handoff(HandoffTo(dir.Path(), ReminderScheduler::Process));
  auto note = [](double at, const char* text) {
    LocalNotification n;
    n.title = "Quorvane";
    n.text = text;
    n.fireAt = at;
    return n;
  };

  ASSERT_TRUE(handoff.HandOver({note(t0 + 10, "one"), note(t0 + 20, "two"), note(t0 + 1000, "three")}, t0));
  SetClock(clock, t0 + 20);
  ASSERT_TRUE(mock.WaitFor(2, 5.0));
  // Handed over anew (a suspend, then the quit): the two stay, one process holds the rest.
  ASSERT_TRUE(handoff.HandOver({note(t0 + 1000, "three")}, t0 + 20));
  EXPECT_EQ(ReminderProcesses(dir.Path(), 1u), 1u);
  EXPECT_TRUE(mock.Closed().empty());

  handoff.Cancel();
  EXPECT_EQ(ReminderProcesses(dir.Path(), 0u), 0u);
  EXPECT_EQ(mock.Closed(), (std::vector<uint32_t>{1, 2}));
  SetClock(clock, t0 + 1000);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(mock.Shown(), (std::vector<std::string>{"Quorvane|one", "Quorvane|two"}));
  handoff.Cancel();
  EXPECT_EQ(mock.Closed().size(), 2u) << "each is withdrawn once";
}

// A systemd user manager of the test's own, on the mock's bus, in a runtime folder of its own.
// systemd runs as a user manager only on a machine booted with systemd; where it was not (a
// container), the manager runs in a mount namespace of its own in which /run/systemd/system
// says so, which needs root. Stopped with the object, its timers with it.
class PrivateUserManager {
 public:
  PrivateUserManager(const fs::path& dir, const std::string& busAddress) : m_runtime(dir / "run") {
    if (::access("/usr/lib/systemd/systemd", X_OK) != 0 || ::access("/usr/bin/unshare", X_OK) != 0) {
      m_whyNot = "systemd or unshare is not installed";
      return;
    }
    if (::access("/run/systemd/system", F_OK) != 0 && ::geteuid() != 0) {
      m_whyNot = "this machine was not booted with systemd, and without root no user manager can be made to run";
      return;
    }
    fs::create_directories(m_runtime);
    fs::permissions(m_runtime, fs::perms::owner_all);
    const std::string run =
        "if [ ! -d /run/systemd/system ]; then "
        "  if [ -d /run/systemd ]; then m=/run/systemd; else m=/run; fi; "
        "  mount -t tmpfs tmpfs $m && mkdir -p /run/systemd/system || exit 3; "
        "fi; exec /usr/lib/systemd/systemd --user";
    const std::vector<std::string> args =
        ::access("/run/systemd/system", F_OK) == 0
            ? std::vector<std::string>{"/bin/sh", "-c", run}
            : std::vector<std::string>{"/usr/bin/unshare", "-m", "--propagation", "private", "/bin/sh", "-c", run};
    m_pid = Start(args, {"XDG_RUNTIME_DIR=" + m_runtime.string(), "DBUS_SESSION_BUS_ADDRESS=" + busAddress},
                  dir / "manager.log");
    const fs::path socket = m_runtime / "systemd" / "private";
    for (int i = 0; i < 200 && !fs::exists(socket); ++i) {
      if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {  // refused (no mount namespace here, say)
        m_pid = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!fs::exists(socket)) m_whyNot = "systemd --user did not come up: " + ReadFile(dir / "manager.log");
  }
  ~PrivateUserManager() {
    if (m_pid > 0) ::kill(m_pid, SIGTERM), ::waitpid(m_pid, nullptr, 0);
  }
  // Empty when it runs.
  const std::string& WhyNot() const { return m_whyNot; }
  const fs::path& Runtime() const { return m_runtime; }

 private:
  fs::path m_runtime;
  pid_t m_pid = -1;
  std::string m_whyNot;
};

// What was shown on another bus (a session that has ended since) or by another run of the
// service is not the game's to close: their ids now name other notifications.
TEST(RemindersWhileClosed, ReminderIdsOfAnotherSessionAreLeftAlone) {
  if (!HaveDbusMock()) GTEST_SKIP() << "python3-dbusmock or dbus-daemon missing (scripts/setup installs them)";
  TempDir dir;
  fs::create_directories(dir.Path() / "old");
  fs::create_directories(dir.Path() / "new");
  const fs::path clock = dir.Path() / "clock";
  const double t0 = 1767225600;
  SetClock(clock, t0 + 10);
  ::setenv("QUORVANE_REMINDER_CLOCK", clock.c_str(), 1);
  ReminderHandoff handoff(HandoffTo(dir.Path(), ReminderScheduler::Process));
  LocalNotification due;
  due.title = "Quorvane";
  due.text = "due";
  due.fireAt = t0;
  {
    MockNotifications old(dir.Path() / "old");
    ASSERT_TRUE(old.Ready());
    ::setenv("DBUS_SESSION_BUS_ADDRESS", old.Address().c_str(), 1);
    ASSERT_TRUE(handoff.HandOver({due}, t0));
    ASSERT_TRUE(old.WaitFor(1, 5.0));
  }
  MockNotifications now(dir.Path() / "new");
  ASSERT_TRUE(now.Ready());
  ::setenv("DBUS_SESSION_BUS_ADDRESS", now.Address().c_str(), 1);
  handoff.Cancel();
  EXPECT_TRUE(now.Closed().empty()) << "id 1 of this bus is someone else's notification";
  EXPECT_FALSE(fs::exists(dir.Path() / "reminders.shown"));
}

// systemd's timers run on the real clock: a reminder two seconds ahead, handed to a user
// manager, arrives; once the game is back it is withdrawn, and one taken back never comes.
TEST(RemindersWhileClosed, UserSystemdTimersShowAndCancel) {
  if (!HaveDbusMock()) GTEST_SKIP() << "python3-dbusmock or dbus-daemon missing";
  TempDir dir;
  MockNotifications mock(dir.Path());
  ASSERT_TRUE(mock.Ready());
  ::unsetenv("QUORVANE_REMINDER_CLOCK");
  PrivateUserManager manager(dir.Path(), mock.Address());
  if (!manager.WhyNot().empty()) GTEST_SKIP() << "the systemd path is not tested: " << manager.WhyNot();
  ::setenv("DBUS_SESSION_BUS_ADDRESS", mock.Address().c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", manager.Runtime().c_str(), 1);
  ASSERT_TRUE(UserSystemdRuns());
  const ReminderHandoffConfig c = HandoffTo(dir.Path() / "data", ReminderScheduler::Auto);  // the manager is found
  fs::create_directories(c.dataDir);
  ReminderHandoff handoff(c);
  const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  LocalNotification soon;
  soon.title = "Quorvane";
  soon.text = "21 coins earned!";
  soon.fireAt = now + 2;
  ASSERT_TRUE(handoff.HandOver({soon}, now));
  EXPECT_TRUE(mock.WaitFor(1, 8.0)) << "within a second of its time, and the test allows for a loaded machine";
  ASSERT_EQ(mock.Shown(), (std::vector<std::string>{"Quorvane|21 coins earned!"}));
  EXPECT_TRUE(nlohmann::json::parse(ReadFile(c.dataDir / "reminders.json"))["scheduler"] == "systemd");
  EXPECT_EQ(ReminderProcesses(c.dataDir, 0u), 0u) << "the manager holds the timers; no process of the game waits";

  soon.fireAt = now + 4;
  ASSERT_TRUE(handoff.HandOver({soon}, now));
  handoff.Cancel();
  EXPECT_EQ(mock.Closed(), (std::vector<uint32_t>{1})) << "the one shown is withdrawn";
  std::this_thread::sleep_for(std::chrono::seconds(5));
  EXPECT_EQ(mock.Shown().size(), 1u) << "a timer taken back showed its reminder";
}

}  // namespace
}  // namespace qv::test
