// Test helpers for whole-game runs: a fresh temporary data folder, and a driver script run
// in-process (headless backend) with its printed lines captured.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/backend.h"
#include "app/driver.h"

namespace qv::test {

// A fresh folder under the system's temporary folder ("qv-test-..."). Gone with the object,
// and with it every reminder process a game run handed the reminders of a data folder in it to.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// The running reminder processes (`quorvane --reminders DIR ...`) whose DIR lies under `root`.
std::vector<int> ReminderProcessesUnder(const std::filesystem::path& root);
// Ends them (SIGTERM, then SIGKILL after 5 s) and waits until they are gone; returns how many
// there were.
int EndReminderProcessesUnder(const std::filesystem::path& root);

// Runs the game headless on one data folder; Run() may be called several times (the app keeps
// running between calls, as a script would go on).
class GameRun {
 public:
  explicit GameRun(const std::filesystem::path& dataDir, std::string lang = "ja", uint64_t seed = 1,
                   double clock = 1767225600);
  ~GameRun();
  // Runs the script lines; returns the printed output. Fails the test on a failing line.
  std::string Run(const std::string& script);
  // `key NAME` values of a run of key commands, by name ("absent" when absent).
  std::map<std::string, std::string> Keys(std::initializer_list<const char*> names);
  Driver& GetDriver() { return *m_driver; }
  // Changes a build setting (the server address, a token) for the app's next start.
  void SetSetting(const std::string& key, const std::string& value) { m_settings.Set(key, value); }
  AppOptions options;

  // The build settings the run reads (a test may change one before the game looks at it).
  Settings& BuildSettings() { return m_settings; }

 private:
  Settings m_settings;
  std::unique_ptr<Backend> m_backend;
  std::unique_ptr<Driver> m_driver;
};

}  // namespace qv::test
