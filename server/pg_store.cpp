// The PostgreSQL backend (libpqxx): the same tables and statements as SQLite, for a deployment
// that outgrows one file or runs several servers on one database.
#include <pqxx/pqxx>

#include <optional>

#include "server/statements.h"
#include "server/store.h"

namespace qv::server {

namespace {

// Any two servers migrating the same database at once serialise on this lock.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(812012)";

std::string StatementName(size_t i) { return "qv" + std::to_string(i); }

class PostgresStore final : public Store {
 public:
  PostgresStore(const std::string& url, bool migrated) : m_url(url), m_migrated(migrated) {
    try {
      Connect();  // prepares the statements when already migrated
      if (!m_migrated) Migrate();
    } catch (const pqxx::failure& e) {
      throw StoreError(std::string("postgresql: ") + e.what());
    }
  }

  void Begin() override {
    Guard([&] {
      if (!m_conn || !m_conn->is_open()) Connect();  // the database restarted since
      m_work.emplace(*m_conn);
    });
  }
  void Commit() override {
    Guard([&] {
      m_work->commit();
      m_work.reset();
    });
  }
  void Rollback() noexcept override {
    try {
      if (m_work) m_work->abort();
    } catch (...) {}
    m_work.reset();
  }

  std::vector<Row> Run(Stmt stmt, const Params& params) override {
    std::vector<Row> rows;
    Guard([&] {
      std::vector<std::string> text;
      text.reserve(params.size());
      for (const Value& v : params)
        text.push_back(std::holds_alternative<int64_t>(v) ? std::to_string(std::get<int64_t>(v))
                                                          : std::get<std::string>(v));
      auto run = [&](pqxx::transaction_base& tx) {
        return tx.exec_prepared(StatementName(static_cast<size_t>(stmt)), pqxx::prepare::make_dynamic_params(text));
      };
      pqxx::result r;
      if (m_work) {
        r = run(*m_work);
      } else {
        if (!m_conn || !m_conn->is_open()) Connect();
        pqxx::nontransaction tx(*m_conn);
        r = run(tx);
      }
      rows.reserve(r.size());
      for (const auto& pr : r) {
        Row row;
        row.cols.reserve(pr.size());
        for (const auto& f : pr) row.cols.emplace_back(f.is_null() ? "" : f.c_str());
        rows.push_back(std::move(row));
      }
    });
    return rows;
  }

  std::string_view Kind() const override { return "postgresql"; }

 private:
  template <class F>
  void Guard(F&& f) {
    try {
      f();
    } catch (const pqxx::failure& e) {
      throw StoreError(std::string("postgresql: ") + e.what());
    } catch (const std::exception& e) {
      // libpqxx reports some misuse as plain logic errors; they are store failures to us.
      throw StoreError(std::string("postgresql: ") + e.what());
    }
  }

  void Connect() {
    m_work.reset();
    m_conn.emplace(m_url);
    for (size_t i = 0; i < static_cast<size_t>(Stmt::kCount); ++i)
      if (m_migrated) m_conn->prepare(StatementName(i), std::string(StatementSql(static_cast<Stmt>(i), true)));
  }

  void Migrate() {
    {
      pqxx::work w(*m_conn);
      w.exec(kMigrationLock);
      w.exec("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
      int64_t version = w.exec("SELECT COALESCE(MAX(version), 0) FROM schema_version")[0][0].as<int64_t>();
      for (const Migration& m : Migrations()) {
        if (m.version <= version) continue;
        w.exec(m.postgres);
        w.exec("INSERT INTO schema_version (version) VALUES (" + std::to_string(m.version) + ")");
      }
      w.commit();
    }
    m_migrated = true;
    for (size_t i = 0; i < static_cast<size_t>(Stmt::kCount); ++i)
      m_conn->prepare(StatementName(i), std::string(StatementSql(static_cast<Stmt>(i), true)));
  }

  std::string m_url;
  bool m_migrated = false;
  std::optional<pqxx::connection> m_conn;
  std::optional<pqxx::work> m_work;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& url, bool migrated) {
  return std::make_unique<PostgresStore>(url, migrated);
}

}  // namespace qv::server
