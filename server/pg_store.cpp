// The PostgreSQL backend (libpq): the same tables and statements as SQLite, for a deployment
// that outgrows one file or runs several servers on one database. Statements go out in libpq's
// pipeline mode: a transaction's BEGIN travels with its first statement, and the statements
// whose results nobody reads (Defer) travel with the next one that is read or with the COMMIT,
// so a write batch costs the database three round trips whatever it holds.
#include <libpq-fe.h>

#include <memory>
#include <utility>

#include "server/statements.h"
#include "server/store.h"

namespace qv::server {

namespace {

// Any two servers migrating the same database at once serialise on this lock.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(812012)";

// Connect, Migrate and Run must all take the name from here, or a prepared statement would not be
// found. Index 3 gives "qv3".
std::string StatementName(size_t i) { return "qv" + std::to_string(i); }

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// One statement on its way: a prepared one with its parameters as text, or a fixed command.
struct Command {
  int stmt = -1;  // -1: `sql` (BEGIN, COMMIT) without parameters
  std::string sql;
  std::vector<std::string> params;
};

class PostgresStore final : public Store {
 public:
  PostgresStore(const std::string& url, bool migrated) : m_url(url) {
    try {
      Connect();
      if (!migrated) Migrate();
      Prepare();
    } catch (...) {
      if (m_conn) PQfinish(m_conn);
      throw;
    }
  }
  ~PostgresStore() override {
    if (m_conn) PQfinish(m_conn);
  }

  void Begin() override {
    if (PQstatus(m_conn) != CONNECTION_OK) Reconnect();  // the database restarted since
    m_queued.clear();
    m_queued.push_back({-1, "BEGIN", {}});
    m_inTransaction = true;
    m_begun = false;
  }
  void Commit() override {
    m_queued.push_back({-1, "COMMIT", {}});
    Flush();
    m_inTransaction = false;
  }
  void Rollback() noexcept override {
    m_queued.clear();
    // A BEGIN that never left needs nothing; one that did is ended (also when it failed).
    if (m_inTransaction && m_begun && PQstatus(m_conn) == CONNECTION_OK) PQclear(PQexec(m_conn, "ROLLBACK"));
    m_inTransaction = false;
    m_begun = false;
  }

  std::vector<Row> Run(Stmt stmt, const Params& params) override {
    if (!m_inTransaction && PQstatus(m_conn) != CONNECTION_OK) Reconnect();
    Queue(stmt, params);
    return Flush();
  }

  void Defer(Stmt stmt, const Params& params) override {
    if (!m_inTransaction) {
      Run(stmt, params);
      return;
    }
    Queue(stmt, params);
  }

  std::string_view Kind() const override { return "postgresql"; }

 private:
  void Queue(Stmt stmt, const Params& params) {
    Command c{static_cast<int>(stmt), {}, {}};
    c.params.reserve(params.size());
    for (const Value& v : params)
      c.params.push_back(std::holds_alternative<int64_t>(v) ? std::to_string(std::get<int64_t>(v))
                                                            : std::get<std::string>(v));
    m_queued.push_back(std::move(c));
  }

  [[noreturn]] void Fail(const std::string& what) const {
    throw StoreError("postgresql: " + what + (m_conn ? ": " + std::string(PQerrorMessage(m_conn)) : ""));
  }
  // A connection left in an unknown state (half a pipeline) is closed: the next Begin or Run
  // outside a transaction connects again.
  [[noreturn]] void Broken(const std::string& what) {
    std::string why = m_conn ? PQerrorMessage(m_conn) : "no connection";
    if (m_conn) PQfinish(m_conn);
    m_conn = nullptr;
    throw StoreError("postgresql: " + what + ": " + why);
  }

  // Sends every queued command in one pipeline and reads their results; returns the rows of the
  // last. The first failure is thrown once the pipeline is read to its end (the commands after
  // it are skipped by the database).
  std::vector<Row> Flush() {
    std::vector<Command> commands = std::exchange(m_queued, {});
    if (PQenterPipelineMode(m_conn) != 1) Broken("pipeline mode");
    for (const Command& c : commands) {
      int ok;
      if (c.stmt < 0) {
        ok = PQsendQueryParams(m_conn, c.sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        if (c.sql == "BEGIN") m_begun = true;
      } else {
        std::vector<const char*> values;
        values.reserve(c.params.size());
        for (const std::string& p : c.params) values.push_back(p.c_str());
        ok = PQsendQueryPrepared(m_conn, StatementName(static_cast<size_t>(c.stmt)).c_str(),
                                 static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0);
      }
      if (ok != 1) Broken("send");
    }
    if (PQpipelineSync(m_conn) != 1) Broken("sync");
    std::string error;
    std::vector<Row> rows;
    for (const Command& c : commands) {
      Result r(PQgetResult(m_conn), &PQclear);
      if (!r) Broken("result missing");
      ExecStatusType status = PQresultStatus(r.get());
      if (status == PGRES_FATAL_ERROR && error.empty()) {
        error = PQresultErrorMessage(r.get());
        if (c.stmt >= 0) error = "statement " + std::to_string(c.stmt) + ": " + error;
      } else if (status == PGRES_TUPLES_OK && &c == &commands.back()) {
        rows = ToRows(r.get());
      }
      // Each command's results end with a null one; an aborted command gives just that.
      if (status != PGRES_PIPELINE_ABORTED)
        while (PGresult* rest = PQgetResult(m_conn)) PQclear(rest);
    }
    Result sync(PQgetResult(m_conn), &PQclear);
    if (!sync || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC) Broken("pipeline out of step");
    if (PQexitPipelineMode(m_conn) != 1) Broken("leaving pipeline mode");
    if (!error.empty()) {
      while (!error.empty() && error.back() == '\n') error.pop_back();
      throw StoreError("postgresql: " + error);
    }
    return rows;
  }

  static std::vector<Row> ToRows(const PGresult* r) {
    std::vector<Row> rows;
    int n = PQntuples(r), cols = PQnfields(r);
    rows.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      Row row;
      row.cols.reserve(static_cast<size_t>(cols));
      for (int c = 0; c < cols; ++c)
        row.cols.emplace_back(PQgetisnull(r, i, c) ? "" : PQgetvalue(r, i, c),
                              PQgetisnull(r, i, c) ? 0 : static_cast<size_t>(PQgetlength(r, i, c)));
      rows.push_back(std::move(row));
    }
    return rows;
  }

  void Connect() {
    if (m_conn) PQfinish(m_conn);
    m_conn = PQconnectdb(m_url.c_str());
    if (PQstatus(m_conn) != CONNECTION_OK) Fail("cannot connect");
    // The database's notices ("already exists, skipping" of the migrations) are not the log's.
    PQsetNoticeProcessor(
        m_conn, [](void*, const char*) {}, nullptr);
  }

  void Reconnect() {
    m_inTransaction = false;
    m_begun = false;
    Connect();
    Prepare();
  }

  void Prepare() {
    for (size_t i = 0; i < static_cast<size_t>(Stmt::kCount); ++i) {
      std::string sql(StatementSql(static_cast<Stmt>(i), true));
      Result r(PQprepare(m_conn, StatementName(i).c_str(), sql.c_str(), 0, nullptr), &PQclear);
      if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) Fail("cannot prepare statement " + std::to_string(i));
    }
  }

  // Runs fixed SQL (the migrations: several statements at once); returns its last result.
  Result Exec(const std::string& sql) {
    Result r(PQexec(m_conn, sql.c_str()), &PQclear);
    ExecStatusType s = PQresultStatus(r.get());
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
      std::string why = PQresultErrorMessage(r.get());
      PQclear(PQexec(m_conn, "ROLLBACK"));
      throw StoreError("postgresql: " + why);
    }
    return r;
  }

  void Migrate() {
    Exec("BEGIN");
    Exec(kMigrationLock);
    Exec("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
    Result v = Exec("SELECT COALESCE(MAX(version), 0) FROM schema_version");
    int64_t version = std::stoll(PQgetvalue(v.get(), 0, 0));
    for (const Migration& m : Migrations()) {
      if (m.version <= version) continue;
      Exec(m.postgres);
      Exec("INSERT INTO schema_version (version) VALUES (" + std::to_string(m.version) + ")");
    }
    Exec("COMMIT");
  }

  std::string m_url;
  PGconn* m_conn = nullptr;
  std::vector<Command> m_queued;
  bool m_inTransaction = false;
  bool m_begun = false;  // the transaction's BEGIN has been sent
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& url, bool migrated) {
  return std::make_unique<PostgresStore>(url, migrated);
}

}  // namespace qv::server
