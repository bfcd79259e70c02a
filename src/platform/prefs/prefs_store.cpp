#include "platform/prefs/prefs_store.h"

#include <fcntl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/log.h"

namespace qv {
namespace fs = std::filesystem;
namespace {

constexpr const char* kDbName = "prefs.db";
constexpr const char* kKeyName = "prefs.key";
constexpr size_t kKeyBytes = 32;
static_assert(kKeyBytes == crypto_kdf_KEYBYTES && kKeyBytes == crypto_generichash_KEYBYTES &&
              kKeyBytes == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
constexpr char kKdfContext[crypto_kdf_CONTEXTBYTES] = {'q', 'v', '-', 'p', 'r', 'e', 'f', 's'};
constexpr uint64_t kIdSubkey = 1;
constexpr uint64_t kSealSubkey = 2;
constexpr size_t kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTag = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// Sealed plaintext: kind tag (1 byte, the Value alternative), name length (4 bytes LE), name,
// value (int64: 8 bytes LE; float: its bit pattern, 4 bytes LE; bool: 1 byte; string: the rest).
// The box on disk is nonce || ciphertext || tag.
constexpr size_t kHeader = 5;
// SQLite's default blob limit, less the box overhead; larger values are refused.
constexpr size_t kMaxPlain = 1'000'000'000 - kNonce - kTag;

void PutLE(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

uint64_t GetLE(const unsigned char* p, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint64_t{p[i]} << (8 * i);
  return v;
}

const unsigned char* Bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// Bitwise, so that 0 and -0 (or two NaNs) count as different values.
template <class V>
bool Same(const V& a, const V& b) {
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a))
    return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

std::string Stamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
  return fs::path(p.string() + std::string(suffix));
}

// "<file>.damaged-YYYYmmdd-HHMMSS", then "-2", "-3"… so an earlier copy is never replaced.
fs::path FreeAsideName(const fs::path& file) {
  const std::string base = file.string() + ".damaged-" + Stamp();
  fs::path p = base;
  for (int n = 2; Exists(p) || Exists(WithSuffix(p, "-wal")); ++n) p = base + "-" + std::to_string(n);
  return p;
}

// Renames `file` aside, with SQLite's companions: committed data may still sit in the -wal file,
// and a stale one left behind would be replayed into the fresh database. Absent file: true, empty.
bool MoveAside(const fs::path& file, fs::path* aside) {
  aside->clear();
  if (!Exists(file)) return true;
  const fs::path to = FreeAsideName(file);
  for (const char* companion : {"", "-wal", "-shm"}) {
    const fs::path from = WithSuffix(file, companion);
    if (!Exists(from)) continue;
    std::error_code ec;
    fs::rename(from, WithSuffix(to, companion), ec);
    if (ec) {
      LogLine("prefs: cannot set aside " + from.string() + ": " + ec.message());
      return false;
    }
  }
  *aside = to;
  return true;
}

size_t ReadUpTo(int fd, unsigned char* buf, size_t cap) {
  size_t got = 0;
  while (got < cap) {
    ssize_t n = ::read(fd, buf + got, cap - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

// Writes the key through a temporary file and a rename, so a crash never leaves a partial key.
bool WriteKeyFile(const fs::path& path, const unsigned char* key) {
  const fs::path tmp = WithSuffix(path, ".tmp");
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, 0600) == 0;
  for (size_t done = 0; ok && done < kKeyBytes;) {
    ssize_t n = ::write(fd, key + done, kKeyBytes - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
  if (ok) {
    int dirFd = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
      ::fsync(dirFd);
      ::close(dirFd);
    }
  }
  return ok;
}

constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE kv(id BLOB PRIMARY KEY NOT NULL, box BLOB NOT NULL) STRICT, WITHOUT ROWID;";

// Builds an empty database under a temporary name and renames it into place, so that prefs.db,
// once it exists, always holds the schema: an empty or table-less prefs.db is damage.
bool CreateDatabase(const fs::path& path, std::string* why) {
  const fs::path tmp = WithSuffix(path, ".new");
  std::error_code ec;
  for (const char* companion : {"", "-wal", "-shm"}) fs::remove(WithSuffix(tmp, companion), ec);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) *why = sqlite3_errmsg(db);
  if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) {
    rc = SQLITE_ERROR;
    *why = "closing the new database failed";
  }
  if (rc == SQLITE_OK) fs::rename(tmp, path, ec);
  if (ec) *why = ec.message();
  return rc == SQLITE_OK && !ec;
}

}  // namespace

PrefsStore::PrefsStore(fs::path dir) : m_dir(std::move(dir)) {}

PrefsStore::~PrefsStore() {
  Flush();
  CloseDatabase();
  sodium_memzero(m_idKey.data(), m_idKey.size());
  sodium_memzero(m_sealKey.data(), m_sealKey.size());
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& dir) {
  try {
    if (sodium_init() < 0) {
      LogLine("prefs: libsodium failed to initialise");
      return nullptr;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
      LogLine("prefs: cannot create " + dir.string() + ": " + ec.message());
      return nullptr;
    }
    std::unique_ptr<PrefsStore> store(new PrefsStore(dir));
    if (!store->LoadKey()) return nullptr;
    std::string why;
    DbState state = store->OpenDatabase(&why);
    if (state == DbState::Damaged) {
      store->CloseDatabase();
      fs::path aside;
      if (!MoveAside(dir / kDbName, &aside)) return nullptr;
      store->Report("The saved data could not be read; it was kept as \"" +
                        aside.filename().string() + "\" and the game starts fresh.",
                    why);
      state = store->OpenDatabase(&why);
    }
    if (state != DbState::Ok) {
      LogLine("prefs: cannot open " + (dir / kDbName).string() + ": " + why);
      return nullptr;
    }
    return store;
  } catch (const std::exception& e) {
    LogLine(std::string("prefs: open failed: ") + e.what());
    return nullptr;
  }
}

void PrefsStore::Report(const std::string& sentence, const std::string& detail) {
  LogLine("prefs: " + sentence + (detail.empty() ? "" : " (" + detail + ")"));
  m_damage.push_back(sentence);
}

// Reads the master key, or makes one when none is usable. A database whose key is gone can never
// be read again, so it is set aside too. False only when the folder cannot be written.
bool PrefsStore::LoadKey() {
  const fs::path keyPath = m_dir / kKeyName;
  const fs::path dbPath = m_dir / kDbName;
  std::array<unsigned char, kKeyBytes + 1> buf{};  // one spare byte to see an overlong file
  std::string problem;
  bool haveKey = false;
  int fd = ::open(keyPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    const size_t got = ReadUpTo(fd, buf.data(), buf.size());
    ::close(fd);
    haveKey = got == kKeyBytes;
    if (!haveKey) problem = "the key file is " + std::to_string(got) + " bytes long";
  } else if (errno != ENOENT) {
    problem = std::string("the key file cannot be read: ") + std::strerror(errno);
  } else if (Exists(dbPath)) {
    problem = "the key file is missing";
  }

  if (!problem.empty()) {
    fs::path keyAside, dbAside;
    if (!MoveAside(keyPath, &keyAside) || !MoveAside(dbPath, &dbAside)) return false;
    std::string kept;
    if (!keyAside.empty()) kept = "\"" + keyAside.filename().string() + "\"";
    if (!dbAside.empty())
      kept += (kept.empty() ? "\"" : " and \"") + dbAside.filename().string() + "\"";
    Report(std::string("The key of the saved data ") +
               (keyAside.empty() ? "was missing" : "was damaged") +
               (kept.empty() ? "" : "; the old files were kept as " + kept) +
               " and the game starts fresh.",
           problem);
  }
  if (!haveKey) {
    randombytes_buf(buf.data(), kKeyBytes);
    if (!WriteKeyFile(keyPath, buf.data())) {
      LogLine("prefs: cannot write " + keyPath.string() + ": " + std::strerror(errno));
      sodium_memzero(buf.data(), buf.size());
      return false;
    }
  }
  crypto_kdf_derive_from_key(m_idKey.data(), m_idKey.size(), kIdSubkey, kKdfContext, buf.data());
  crypto_kdf_derive_from_key(m_sealKey.data(), m_sealKey.size(), kSealSubkey, kKdfContext,
                             buf.data());
  sodium_memzero(buf.data(), buf.size());
  return true;
}

// Opens prefs.db and loads every row that authenticates. Damaged: the file as a whole is
// unusable and should be set aside; rows that fail alone are dropped here after a copy is kept.
PrefsStore::DbState PrefsStore::OpenDatabase(std::string* why) {
  m_values.clear();
  const fs::path dbPath = m_dir / kDbName;
  std::error_code ec;
  if (!Exists(dbPath)) {
    if (!CreateDatabase(dbPath, why)) return DbState::Unwritable;
  } else if (fs::file_size(dbPath, ec) == 0) {
    *why = "the file is empty";
    return DbState::Damaged;
  }
  int rc = sqlite3_open_v2(dbPath.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    *why = sqlite3_errstr(rc);
    return DbState::Unwritable;
  }
  // Environment problems keep the file where it is; anything else means the file is bad.
  auto fail = [&](int code) {
    *why = sqlite3_errmsg(m_db);
    switch (code & 0xff) {
      case SQLITE_CANTOPEN: case SQLITE_READONLY: case SQLITE_PERM: case SQLITE_FULL:
      case SQLITE_NOMEM: case SQLITE_BUSY: case SQLITE_LOCKED:
        return DbState::Unwritable;
      default:
        return DbState::Damaged;
    }
  };
  auto pragma = [&](const char* sql, std::string* result) {
    sqlite3_stmt* st = nullptr;
    int code = sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr);
    if (code == SQLITE_OK && (code = sqlite3_step(st)) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(st, 0);
      *result = text ? reinterpret_cast<const char*>(text) : "";
      code = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return code;
  };
  if (sqlite3_db_readonly(m_db, "main") == 1) {
    *why = "the file is read-only";
    return DbState::Unwritable;
  }
  // Nothing is written before the file is known to be ours, so a file set aside is as found.
  std::string result;
  if ((rc = pragma("PRAGMA quick_check", &result)) != SQLITE_OK) return fail(rc);
  if (result != "ok") {
    *why = "integrity check: " + result;
    return DbState::Damaged;
  }

  sqlite3_stmt* select = nullptr;
  if ((rc = sqlite3_prepare_v2(m_db, "SELECT id, box FROM kv", -1, &select, nullptr)) != SQLITE_OK)
    return fail(rc);
  std::vector<std::string> bad;
  auto column = [&](int i) {
    const void* p = sqlite3_column_blob(select, i);
    return p ? std::string(static_cast<const char*>(p), sqlite3_column_bytes(select, i))
             : std::string();
  };
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    std::string id = column(0), name;
    Value v;
    if (Unseal(id, column(1), &name, &v))
      m_values.insert_or_assign(std::move(name), std::move(v));
    else
      bad.push_back(std::move(id));
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) return fail(rc);
  if (!bad.empty() && m_values.empty()) {
    *why = "no entry authenticates with the key";
    return DbState::Damaged;
  }
  if ((rc = pragma("PRAGMA journal_mode=WAL", &result)) != SQLITE_OK) return fail(rc);
  if (result != "wal") {
    *why = "WAL mode refused (" + result + ")";
    return DbState::Unwritable;
  }
  if ((rc = sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail(rc);

  if ((rc = sqlite3_prepare_v3(m_db, "INSERT OR REPLACE INTO kv(id, box) VALUES(?1, ?2)", -1,
                               SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr)) != SQLITE_OK ||
      (rc = sqlite3_prepare_v3(m_db, "DELETE FROM kv WHERE id = ?1", -1,
                               SQLITE_PREPARE_PERSISTENT, &m_delete, nullptr)) != SQLITE_OK)
    return fail(rc);

  if (!bad.empty()) DropDamagedRows(bad);
  return DbState::Ok;
}

// The rows are deleted only once a copy of the whole database is safely beside it.
void PrefsStore::DropDamagedRows(const std::vector<std::string>& ids) {
  const fs::path aside = FreeAsideName(m_dir / kDbName);
  sqlite3* copy = nullptr;
  int rc = sqlite3_open_v2(aside.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", m_db, "main");
    rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(copy);
    if (backup && sqlite3_backup_finish(backup) != SQLITE_OK) rc = SQLITE_ERROR;
  }
  sqlite3_close(copy);
  const std::string count = std::to_string(ids.size());
  const std::string what = ids.size() == 1 ? "1 saved value was" : count + " saved values were";
  if (rc != SQLITE_DONE) {
    Report(what + " damaged and could not be read.",
           "copy to " + aside.string() + " failed, rows left in place");
    return;
  }
  int dropped = 0;
  for (const std::string& id : ids) {
    sqlite3_bind_blob64(m_delete, 1, id.data(), id.size(), SQLITE_STATIC);
    if (sqlite3_step(m_delete) == SQLITE_DONE) ++dropped;
    sqlite3_reset(m_delete);
  }
  Report(what + " damaged and could not be read; a copy of the saved data was kept as \"" +
             aside.filename().string() + "\".",
         std::to_string(dropped) + " of " + count + " rows dropped");
}

void PrefsStore::CloseDatabase() {
  sqlite3_finalize(m_upsert);
  sqlite3_finalize(m_delete);
  sqlite3_close(m_db);
  m_upsert = m_delete = nullptr;
  m_db = nullptr;
}

PrefsStore::RowId PrefsStore::IdOf(std::string_view name) const {
  RowId id;
  crypto_generichash(id.data(), id.size(), Bytes(name), name.size(), m_idKey.data(),
                     m_idKey.size());
  return id;
}

std::string PrefsStore::Seal(const RowId& id, std::string_view name, const Value& v) const {
  std::string plain;
  plain.push_back(static_cast<char>(v.index()));
  PutLE(plain, name.size(), 4);
  plain.append(name);
  if (const auto* s = std::get_if<std::string>(&v)) plain.append(*s);
  if (const auto* i = std::get_if<int64_t>(&v)) PutLE(plain, static_cast<uint64_t>(*i), 8);
  if (const auto* f = std::get_if<float>(&v)) PutLE(plain, std::bit_cast<uint32_t>(*f), 4);
  if (const auto* b = std::get_if<bool>(&v)) plain.push_back(*b ? 1 : 0);

  std::string box(kNonce + plain.size() + kTag, '\0');
  auto* out = reinterpret_cast<unsigned char*>(box.data());
  randombytes_buf(out, kNonce);
  crypto_aead_xchacha20poly1305_ietf_encrypt(out + kNonce, nullptr, Bytes(plain), plain.size(),
                                             id.data(), id.size(), nullptr, out, m_sealKey.data());
  sodium_memzero(plain.data(), plain.size());
  return box;
}

// False for anything but a box this key sealed for exactly this row id and a well-formed value.
bool PrefsStore::Unseal(const std::string& idBlob, const std::string& box, std::string* name,
                        Value* v) const {
  if (idBlob.size() != RowId().size() || box.size() < kNonce + kHeader + kTag) return false;
  std::string plain(box.size() - kNonce - kTag, '\0');
  auto* p = reinterpret_cast<unsigned char*>(plain.data());
  const unsigned char* in = Bytes(box);
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(p, nullptr, nullptr, in + kNonce,
                                                 box.size() - kNonce, Bytes(idBlob),
                                                 idBlob.size(), in, m_sealKey.data()) != 0)
    return false;
  const uint64_t nameLen = GetLE(p + 1, 4);
  if (nameLen > plain.size() - kHeader) return false;
  *name = plain.substr(kHeader, nameLen);
  const std::string_view rest = std::string_view(plain).substr(kHeader + nameLen);
  const auto* r = Bytes(rest);
  switch (p[0]) {
    case 0:
      *v = std::string(rest);
      break;
    case 1:
      if (rest.size() != 8) return false;
      *v = static_cast<int64_t>(GetLE(r, 8));
      break;
    case 2:
      if (rest.size() != 4) return false;
      *v = std::bit_cast<float>(static_cast<uint32_t>(GetLE(r, 4)));
      break;
    case 3:
      if (rest.size() != 1 || r[0] > 1) return false;
      *v = r[0] == 1;
      break;
    default:
      return false;
  }
  const RowId expect = IdOf(*name);
  return sodium_memcmp(expect.data(), idBlob.data(), expect.size()) == 0;
}

// One autocommit statement: its own transaction, durable (synchronous=FULL) when it returns.
bool PrefsStore::WriteRow(std::string_view key, const Value* v) {
  const RowId id = IdOf(key);
  sqlite3_stmt* st = v ? m_upsert : m_delete;
  std::string box;
  sqlite3_bind_blob64(st, 1, id.data(), id.size(), SQLITE_STATIC);
  if (v) {
    box = Seal(id, key, *v);
    sqlite3_bind_blob64(st, 2, box.data(), box.size(), SQLITE_STATIC);
  }
  const int rc = sqlite3_step(st);
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  if (rc == SQLITE_DONE) return true;
  LogLine(std::string("prefs: write failed, kept in memory until a flush succeeds: ") +
          sqlite3_errmsg(m_db));
  return false;
}

void PrefsStore::Put(std::string_view key, Value v) {
  try {
    const std::string* s = std::get_if<std::string>(&v);
    if (kHeader + key.size() + (s ? s->size() : 8) > kMaxPlain) {
      LogLine("prefs: a value too large to store was refused");
      return;
    }
    auto it = m_values.find(key);
    auto unsaved = m_unsaved.find(key);
    if (it != m_values.end() && Same(it->second, v) && unsaved == m_unsaved.end()) return;
    if (it == m_values.end())
      it = m_values.emplace(std::string(key), std::move(v)).first;
    else
      it->second = std::move(v);
    const bool written = WriteRow(key, &it->second);
    if (written && unsaved != m_unsaved.end()) m_unsaved.erase(unsaved);
    if (!written) m_unsaved.emplace(key);
  } catch (const std::exception& e) {
    LogLine(std::string("prefs: set failed: ") + e.what());
  }
}

void PrefsStore::SetString(std::string_view key, std::string_view v) { Put(key, std::string(v)); }
void PrefsStore::SetInt(std::string_view key, int64_t v) { Put(key, v); }
void PrefsStore::SetFloat(std::string_view key, float v) { Put(key, v); }
void PrefsStore::SetBool(std::string_view key, bool v) { Put(key, v); }

void PrefsStore::DeleteKey(std::string_view key) {
  try {
    auto it = m_values.find(key);
    auto unsaved = m_unsaved.find(key);
    if (it == m_values.end() && unsaved == m_unsaved.end()) return;
    if (it != m_values.end()) m_values.erase(it);
    const bool written = WriteRow(key, nullptr);
    if (written && unsaved != m_unsaved.end()) m_unsaved.erase(unsaved);
    if (!written) m_unsaved.emplace(key);
  } catch (const std::exception& e) {
    LogLine(std::string("prefs: delete failed: ") + e.what());
  }
}

void PrefsStore::Flush() {
  try {
    for (auto it = m_unsaved.begin(); it != m_unsaved.end();) {
      auto v = m_values.find(*it);
      it = WriteRow(*it, v == m_values.end() ? nullptr : &v->second) ? m_unsaved.erase(it)
                                                                       : std::next(it);
    }
  } catch (const std::exception& e) {
    LogLine(std::string("prefs: flush failed: ") + e.what());
  }
}

template <class T>
T PrefsStore::Get(std::string_view key, T def) const {
  auto it = m_values.find(key);
  if (it == m_values.end()) return def;
  const T* v = std::get_if<T>(&it->second);
  return v ? *v : def;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
  try {
    auto it = m_values.find(key);
    const std::string* v = it == m_values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
  } catch (const std::exception&) {
    return {};
  }
}

int64_t PrefsStore::GetInt(std::string_view key, int64_t def) const { return Get(key, def); }
float PrefsStore::GetFloat(std::string_view key, float def) const { return Get(key, def); }
bool PrefsStore::GetBool(std::string_view key, bool def) const { return Get(key, def); }

bool PrefsStore::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

std::vector<std::string> PrefsStore::Keys() const {
  try {
    std::vector<std::string> keys;
    keys.reserve(m_values.size());
    for (const auto& [name, value] : m_values) keys.push_back(name);
    return keys;
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace qv
