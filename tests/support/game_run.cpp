/*
 * Hosts the game inside the test process. The constructor prepares options, settings and a
 * headless backend for one driver, and later Run calls go to that same driver, so state carries
 * over between them.
 */
#include "support/game_run.h"

#include <gtest/gtest.h>

#include <random>

namespace qv::test {

TempDir::TempDir() {
  std::random_device rd;
  m_path = std::filesystem::temp_directory_path() / ("qv-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(m_path);
}

TempDir::~TempDir() {
  // With the error code, a failed removal is ignored instead of throwing out of a destructor.
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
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
  // A non-fatal check: the test is marked failed, but the output is still returned.
  EXPECT_EQ(rc, 0) << err.str();
  return out.str();
}

std::map<std::string, std::string> GameRun::Keys(std::initializer_list<const char*> names) {
  std::map<std::string, std::string> result;
  for (const char* n : names) {
    std::string line = Run(std::string("key ") + n);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    std::string prefix = std::string(n) + "=";
    // For the name coin, the line coin=12 gives 12; a line not starting with coin= gives "absent".
    result[n] = line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : "absent";
  }
  return result;
}

}  // namespace qv::test
