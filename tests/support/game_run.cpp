/*
 * Gives tests a throwaway folder and a headless game driven by scripts inside the test's own
 * process. The folder's destructor first ends the reminder processes working under it, found
 * through /proc, and then deletes it. A GameRun keeps one driver for its whole life, so successive
 * scripts act on the same game, and Keys reads values by running scripts too.
 */
#include "support/game_run.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

namespace qv::test {

TempDir::TempDir() {
  std::random_device rd;
  m_path = std::filesystem::temp_directory_path() / ("qv-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(m_path);
}

TempDir::~TempDir() {
  // Processes go first: a live one could still write into the folder during the removal.
  EndReminderProcessesUnder(m_path);
  // With an error code a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

std::vector<int> ReminderProcessesUnder(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::vector<int> out;
  // The trailing slash keeps /tmp/a from matching /tmp/ab; the argument gets one as well, so the
  // root itself matches.
  const std::string prefix = (root / "").string();
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator("/proc", ec)) {
    const std::string name = e.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(e.path() / "cmdline", std::ios::binary);
    std::vector<std::string> args;
    for (std::string a; std::getline(in, a, '\0');) args.push_back(a);
    for (size_t i = 0; i + 1 < args.size(); ++i)
      if (args[i] == "--reminders" && (args[i + 1] + "/").starts_with(prefix)) {
        // A zombie has ended; only its parent's wait is missing.
        std::ifstream stat(e.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The process name stands in parentheses and may contain ")" itself, so the state is
        // looked for after the last one.
        const size_t close = line.rfind(')');
        if (close == std::string::npos || line.compare(close + 1, 3, " Z ") != 0) out.push_back(std::stoi(name));
        break;
      }
  }
  return out;
}

// SIGTERM first, SIGKILL once after 5 s, and giving up after 15 s. Returns how many were found at
// the start, not how many ended.
int EndReminderProcessesUnder(const std::filesystem::path& root) {
  std::vector<int> left = ReminderProcessesUnder(root);
  const int n = static_cast<int>(left.size());
  for (int p : left) ::kill(p, SIGTERM);
  const auto start = std::chrono::steady_clock::now();
  bool killed = false;
  while (!(left = ReminderProcessesUnder(root)).empty()) {
    if (!killed && std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) {
      for (int p : left) ::kill(p, SIGKILL);
      killed = true;
    }
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(15)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return n;
}

GameRun::GameRun(const std::filesystem::path& dataDir, std::string lang, uint64_t seed, double clock) {
  options.headless = true;
  options.dataDir = dataDir.string();
  options.lang = std::move(lang);
  options.seed = seed;
  options.clock = clock;
  options.keepName = true;  // the name page of a fresh install is answered as a player would
  m_settings = Settings::Load(std::string(QV_TEST_DIR) + "/../settings/game.conf");
  m_backend = MakeHeadlessBackend();
  m_driver = std::make_unique<Driver>(options, m_settings, *m_backend);
}

GameRun::~GameRun() = default;

std::string GameRun::Run(const std::string& script) {
  std::ostringstream out, err;
  int rc = m_driver->RunText(script, "script", out, err);
  EXPECT_EQ(rc, 0) << err.str();
  return out.str();
}

std::map<std::string, std::string> GameRun::Keys(std::initializer_list<const char*> names) {
  std::map<std::string, std::string> result;
  for (const char* n : names) {
    std::string line = Run(std::string("key ") + n);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    std::string prefix = std::string(n) + "=";
    // For name "coin", "coin=40" gives "40"; output without that prefix gives "absent".
    result[n] = line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : "absent";
  }
  return result;
}

}  // namespace qv::test
