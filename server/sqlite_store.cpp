// The SQLite backend: one database file in WAL mode, so page readers never wait for the writer.
#include <sqlite3.h>

#include <array>

#include "server/statements.h"
#include "server/store.h"

namespace qv::server {

namespace {

class SqliteStore final : public Store {
 public:
  SqliteStore(const std::string& file, bool backgroundCheckpoint, bool migrated) {
    int rc =
        sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      std::string msg = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
      Close();
      throw StoreError("cannot open " + file + ": " + msg);
    }
    sqlite3_busy_timeout(m_db, 10000);
    Exec("PRAGMA journal_mode=WAL");
    // WAL with NORMAL: a commit survives the server being killed at any moment; only a power cut
    // can lose the last commits (never the file's consistency). Every upload of the game carries
    // its whole state again (scores are maxima, snapshots complete), so the next upload heals
    // such a loss; an fsync per commit would cost more than the uploads themselves.
    Exec("PRAGMA synchronous=NORMAL");
    if (backgroundCheckpoint) Exec("PRAGMA wal_autocheckpoint=0");
    Exec("PRAGMA journal_size_limit=67108864");  // a log grown by a burst shrinks back to 64 MiB
    if (!migrated) Migrate();
    for (size_t i = 0; i < m_stmts.size(); ++i) {
      std::string sql(StatementSql(static_cast<Stmt>(i), false));
      for (char& c : sql)
        if (c == '$') c = '?';
      if (sqlite3_prepare_v3(m_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &m_stmts[i], nullptr) != SQLITE_OK) {
        std::string msg = sqlite3_errmsg(m_db);
        Close();
        throw StoreError("cannot prepare statement " + std::to_string(i) + ": " + msg);
      }
    }
  }
  ~SqliteStore() override { Close(); }

  void Begin() override { Exec("BEGIN"); }
  void Commit() override { Exec("COMMIT"); }
  void Rollback() noexcept override {
    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
  }

  std::vector<Row> Run(Stmt stmt, const Params& params) override {
    sqlite3_stmt* s = m_stmts.at(static_cast<size_t>(stmt));
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    for (size_t i = 0; i < params.size(); ++i) {
      int idx = static_cast<int>(i + 1);
      int rc;
      if (auto* n = std::get_if<int64_t>(&params[i])) rc = sqlite3_bind_int64(s, idx, *n);
      else {
        const std::string& t = std::get<std::string>(params[i]);
        rc = sqlite3_bind_text(s, idx, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
      }
      if (rc != SQLITE_OK) throw StoreError(std::string("bind: ") + sqlite3_errmsg(m_db));
    }
    std::vector<Row> rows;
    for (;;) {
      int rc = sqlite3_step(s);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) {
        std::string msg = sqlite3_errmsg(m_db);
        sqlite3_reset(s);
        throw StoreError("statement " + std::to_string(static_cast<int>(stmt)) + ": " + msg);
      }
      Row row;
      int n = sqlite3_column_count(s);
      row.cols.reserve(n);
      for (int c = 0; c < n; ++c) {
        const unsigned char* text = sqlite3_column_text(s, c);
        int len = sqlite3_column_bytes(s, c);
        row.cols.emplace_back(text ? reinterpret_cast<const char*>(text) : "", text ? len : 0);
      }
      rows.push_back(std::move(row));
    }
    sqlite3_reset(s);  // releases the read snapshot of a statement outside a transaction
    return rows;
  }

  std::string_view Kind() const override { return "sqlite"; }

  void Checkpoint() override {
    // PASSIVE copies what no reader still needs and never waits; a later call does the rest.
    sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }

 private:
  void Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err ? err : "unknown error";
      sqlite3_free(err);
      throw StoreError(msg);
    }
  }

  int64_t QueryInt(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK) throw StoreError(sqlite3_errmsg(m_db));
    int64_t v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
    sqlite3_finalize(s);
    return v;
  }

  void Migrate() {
    // IMMEDIATE: a second server starting on the same file waits instead of migrating twice.
    Exec("BEGIN IMMEDIATE");
    try {
      Exec("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
      int64_t version = QueryInt("SELECT COALESCE(MAX(version), 0) FROM schema_version");
      for (const Migration& m : Migrations()) {
        if (m.version <= version) continue;
        Exec(m.sqlite.c_str());
        std::string mark = "INSERT INTO schema_version (version) VALUES (" + std::to_string(m.version) + ")";
        Exec(mark.c_str());
      }
      Exec("COMMIT");
    } catch (...) {
      Rollback();
      Close();
      throw;
    }
  }

  void Close() {
    for (auto*& s : m_stmts) {
      sqlite3_finalize(s);
      s = nullptr;
    }
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
  }

  sqlite3* m_db = nullptr;
  std::array<sqlite3_stmt*, static_cast<size_t>(Stmt::kCount)> m_stmts{};
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& file, bool backgroundCheckpoint, bool migrated) {
  return std::make_unique<SqliteStore>(file, backgroundCheckpoint, migrated);
}

}  // namespace qv::server
