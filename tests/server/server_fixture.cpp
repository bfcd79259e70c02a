/*
 * Runs a separate server process for a test, on a database chosen by the test's parameter. SetUp
 * fixes the folder and the address, StartServer launches on them, and a later StartServer call
 * restarts on the same data. The request helpers build a new Client from m_server's URL, so they
 * need a started server. CountRows goes past the server and asks the database itself.
 */
#include "server_fixture.h"

#include <sqlite3.h>

#include <atomic>
#include <pqxx/pqxx>

namespace qv::server::test {

namespace {
// Drops the shared cluster when the whole run ends, while GoogleTest is still active, instead of
// leaving it to static destruction.
class SharedTeardown : public ::testing::Environment {
 public:
  void TearDown() override { SharedState().pg.reset(); }
};
[[maybe_unused]] auto* g_env = ::testing::AddGlobalTestEnvironment(new SharedTeardown);
std::atomic<int> g_databases{0};
}  // namespace

Shared& SharedState() {
  static Shared s;
  return s;
}

harness::PostgresCluster* Shared::Postgres() {
  // The object is kept even when its start failed, so the start is not tried again and each later
  // PostgreSQL test skips with the same reason.
  if (!pg) pg = std::make_unique<harness::PostgresCluster>();
  return pg.get();
}

void ServerTest::SetUp() {
  m_dir = std::make_unique<harness::TempDir>("qv-server-test");
  if (Postgres()) {
    auto* pg = SharedState().Postgres();
    // The skip returns from SetUp, so no server is started and TearDown resets a null pointer,
    // which does nothing.
    if (!pg->Ok()) GTEST_SKIP() << pg->Reason();
    // The process id and the counter keep names apart, between test processes and within one:
    // t4321_0, then t4321_1.
    std::string name = "t" + std::to_string(getpid()) + "_" + std::to_string(g_databases++);
    m_address = {true, pg->CreateDatabase(name)};
  } else {
    // StartServer passes no --db for SQLite, so this path must name the file the server opens
    // under its --data folder.
    m_address = {false, m_dir->path() + "/data/quorvane.db"};
  }
  StartServer();
}

void ServerTest::TearDown() { m_server.reset(); }

void ServerTest::StartServer(std::vector<std::string> extra) {
  // Without this, the assignment below would build the new process before destroying the old one,
  // and both would be on one database.
  m_server.reset();
  std::vector<std::string> args{"--data", m_dir->path() + "/data"};
  if (m_address.postgres) args.insert(args.end(), {"--db", m_address.target});
  // A caller's list replaces the default one, so `--rate-limit 0` has to be repeated if it is
  // still wanted.
  args.insert(args.end(), extra.begin(), extra.end());
  m_server = std::make_unique<harness::ServerProcess>(args);
  ASSERT_TRUE(m_server->Ok()) << m_server->Error();
}

httplib::Client ServerTest::Client() const {
  httplib::Client c(m_server->BaseUrl());
  c.set_connection_timeout(5);
  c.set_read_timeout(10);
  return c;
}

int64_t ServerTest::CountRows(const std::string& table, const std::string& uid) const {
  // Fixed table names from the tests only.
  std::string sql = "SELECT COUNT(*) FROM " + table + " WHERE uid = '" + uid + "'";
  if (m_address.postgres) {
    pqxx::connection c(m_address.target);
    pqxx::nontransaction tx(c);
    return tx.exec(sql)[0][0].as<int64_t>();
  }
  sqlite3* db = nullptr;
  sqlite3_open_v2(m_address.target.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  // Stays -1 when the query cannot be prepared or run, which a test can tell from a count of 0.
  int64_t n = -1;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
    n = sqlite3_column_int64(s, 0);
  sqlite3_finalize(s);
  sqlite3_close(db);
  return n;
}

protocol::Form ServerTest::RankingForm(const std::string& uid, const std::string& name, int64_t stage, int64_t coin,
                                       int64_t today) const {
  return {{"isEnglish", "true"},
          {"maxCoin", Scramble(coin)},
          {"dayProgressStage", Scramble(today)},
          {"maxClearStage", Scramble(stage)},
          {"save", "1"},
          {"userHash", uid},
          {"userName", name},
          {"dev", "Desktop|host|model|Debian 12"},
          {"playCount", "2"},
          {"localTime", "1766500000"},
          {"ver", "0.1.0"}};
}

httplib::Result ServerTest::PostRaw(const std::string& pathAndQuery, const std::string& body) const {
  return Client().Post(pathAndQuery.c_str(), body, "application/x-www-form-urlencoded");
}

httplib::Result ServerTest::PostForm(const std::string& pathAndQuery, const protocol::Form& form) const {
  return PostRaw(pathAndQuery, protocol::EncodeForm(form));
}

void ServerTest::UploadRanking(const std::string& uid, const std::string& name, int64_t stage, int64_t coin,
                               int64_t today) {
  auto r = PostForm(std::string(protocol::kSaveRankingPath), RankingForm(uid, name, stage, coin, today));
  // The result is false when no response came, so this has to pass before r->status is read.
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200) << r->body;
}

std::string ServerTest::RankingPage(const std::string& type, const std::string& myID, bool english) const {
  std::string path = std::string(protocol::kShowRankingPath) + "?t=1766500000&lang=" + (english ? "en" : "jp") +
                     "&type=" + type + "&myID=" + myID + "&isE=" + (english ? "true" : "false") + "&ver=0.1.0&isIOS=";
  auto r = Client().Get(path.c_str());
  // ASSERT macros need a void function; here a marker text is returned instead, and a wrong status
  // is a non-fatal failure.
  if (!r) return "<no answer>";
  EXPECT_EQ(r->status, 200) << r->body;
  return r->body;
}

}  // namespace qv::server::test
