// A real quorvane-server per test, on a fresh database: SQLite in a temporary folder, or a new
// database in one throwaway PostgreSQL cluster shared by the test process.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>
#include <vector>

#include "core/settings.h"
#include "online/protocol.h"
#include "server/harness/server_process.h"
#include "server/store.h"

namespace qv::server::test {

struct Shared {
  harness::PostgresCluster* Postgres();  // started on first use
  std::unique_ptr<harness::PostgresCluster> pg;
};
Shared& SharedState();

inline Settings GameSettings() { return Settings::Load(std::string(QV_SOURCE_DIR) + "/settings/game.conf"); }

class ServerTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override;
  void TearDown() override;

  bool Postgres() const { return GetParam() == "postgresql"; }
  // Starts (or restarts) the server on this test's database with extra arguments.
  void StartServer(std::vector<std::string> extra = {"--rate-limit", "0"});
  harness::ServerProcess& Server() { return *m_server; }
  httplib::Client Client() const;
  // A store connection on the same database, to read back what the server wrote.
  std::unique_ptr<Store> OpenDb() const { return OpenStore(m_address); }
  // COUNT(*) of a table for one player, read straight from the database.
  int64_t CountRows(const std::string& table, const std::string& uid) const;

  // Requests the game makes.
  std::string Scramble(int64_t v) const {
    return protocol::ScrambleScore("abc1234", std::to_string(v), m_settings.Get("score_suffix"));
  }
  protocol::Form RankingForm(const std::string& uid, const std::string& name, int64_t stage, int64_t coin,
                             int64_t today) const;
  httplib::Result PostForm(const std::string& pathAndQuery, const protocol::Form& form) const;
  httplib::Result PostRaw(const std::string& pathAndQuery, const std::string& body) const;
  void UploadRanking(const std::string& uid, const std::string& name, int64_t stage, int64_t coin, int64_t today);
  std::string RankingPage(const std::string& type, const std::string& myID, bool english = true) const;

  Settings m_settings = GameSettings();
  std::unique_ptr<harness::TempDir> m_dir;
  StoreAddress m_address;
  std::unique_ptr<harness::ServerProcess> m_server;
};

}  // namespace qv::server::test
