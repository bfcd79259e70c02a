#include "server/store.h"

#include "online/protocol.h"

namespace qv::server {

std::unique_ptr<Store> OpenSqliteStore(const std::string& file, bool backgroundCheckpoint, bool migrated);
std::unique_ptr<Store> OpenPostgresStore(const std::string& url, bool migrated);

int64_t Row::Int(size_t i) const {
  const std::string& s = cols.at(i);
  if (s.empty()) return 0;  // NULL
  auto v = protocol::ParseDecimal(s);
  if (!v) throw StoreError("not an integer in column " + std::to_string(i));
  return *v;
}

StoreAddress ParseStoreAddress(std::string_view db, std::string_view dataDir) {
  if (db.starts_with("postgresql://") || db.starts_with("postgres://")) return {true, std::string(db)};
  if (db.starts_with("sqlite:")) return {false, std::string(db.substr(7))};
  std::string dir(dataDir.empty() ? "." : dataDir);
  return {false, dir + "/quorvane.db"};
}

std::unique_ptr<Store> OpenStore(const StoreAddress& address) {
  return address.postgres ? OpenPostgresStore(address.target, address.migrated)
                          : OpenSqliteStore(address.target, address.backgroundCheckpoint, address.migrated);
}

std::string RedactAddress(const StoreAddress& address) {
  if (!address.postgres) return address.target;
  // postgresql://user:password@host... → postgresql://user:***@host...
  std::string s = address.target;
  size_t scheme = s.find("://");
  size_t at = s.find('@', scheme + 3);
  if (at != std::string::npos) {
    size_t colon = s.find(':', scheme + 3);
    if (colon != std::string::npos && colon < at) s.replace(colon + 1, at - colon - 1, "***");
  }
  size_t pw = s.find("password=");
  if (pw != std::string::npos) {
    size_t end = s.find('&', pw);
    s.replace(pw + 9, (end == std::string::npos ? s.size() : end) - pw - 9, "***");
  }
  return s;
}

}  // namespace qv::server
