// Shared by the server benchmarks: which stores to measure, percentiles, a fresh database.
#pragma once

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "server/harness/server_process.h"

namespace qv::bench {

// The 1, 5 and 15 minute load averages, to print beside a figure.
inline std::string LoadAverage() {
  char buf[128] = {};
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (!std::fgets(buf, sizeof buf, f)) buf[0] = 0;
    std::fclose(f);
  }
  std::string s(buf);
  size_t third = 0;
  for (int i = 0; i < 3 && third != std::string::npos; ++i) third = s.find(' ', third + (i ? 1 : 0));
  return s.substr(0, third);
}

inline double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// One database to measure on: SQLite in a temporary folder, or a database of a throwaway
// PostgreSQL cluster (root only; skipped with a line saying why otherwise).
struct BenchStore {
  std::string name;
  std::vector<std::string> serverArgs;  // --data/--db for quorvane-server
  std::string dbUrl;                    // for OpenStore: "sqlite:FILE" or the URL
};

class BenchStores {
 public:
  BenchStores() : m_dir("qv-bench-server") {}
  std::vector<BenchStore> All(const std::string& dbName) {
    std::vector<BenchStore> out;
    std::string file = m_dir.path() + "/" + dbName + ".db";
    out.push_back({"sqlite", {"--db", "sqlite:" + file}, "sqlite:" + file});
    if (!m_pg) m_pg = std::make_unique<server::harness::PostgresCluster>();
    if (m_pg->Ok()) {
      std::string url = m_pg->CreateDatabase(dbName);
      out.push_back({"postgresql", {"--db", url}, url});
    } else {
      std::printf("postgresql: skipped (%s)\n", m_pg->Reason().c_str());
    }
    return out;
  }

 private:
  server::harness::TempDir m_dir;
  std::unique_ptr<server::harness::PostgresCluster> m_pg;
};

}  // namespace qv::bench
