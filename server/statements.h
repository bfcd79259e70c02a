// The fixed SQL of the server: the migrations and the text of every prepared statement, shared
// by both backends. Placeholders are written $1, $2, ...; the SQLite backend reads them as ?1, ?2.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/store.h"

namespace qv::server {

struct Migration {
  int version;
  std::string sqlite;    // statements separated by ';'
  std::string postgres;  // the same tables in PostgreSQL's words
};

// In order of version; a store at version v runs every migration above v in one transaction.
const std::vector<Migration>& Migrations();

// The batch statements read their rows with a table function each backend spells its own way.
std::string_view StatementSql(Stmt stmt, bool postgres);

}  // namespace qv::server
