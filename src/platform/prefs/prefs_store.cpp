#include "platform/prefs/prefs_store.h"

#include <fcntl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/log.h"
#include "platform/prefs/log_mark.h"
#include "platform/prefs/wal_check.h"
#include "platform/prefs/wal_syncer.h"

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
// The log is checkpointed off the main thread once it holds kSoftLogFrames frames (512 KiB of
// 4 KiB pages), or 0.5 s after a commit, and cut back to kLogBytes after; past kHardLogFrames (a
// burst of writes faster than the disk syncs) the writer checkpoints itself, so the log never
// grows without bound.
constexpr int kSoftLogFrames = 128;
constexpr int kHardLogFrames = 512;
constexpr const char* kLogBytes = "1048576";
// How long a write waits for a lock another connection holds. The store's own background
// checkpoint takes the write lock for a moment when it reads the log's index while a commit
// rewrites it; without a wait, a write arriving in that moment failed "database is locked".
constexpr int kBusyWaitMs = 500;

PrefsOpenFailure::Kind KindOfErrno(int e) {
  using K = PrefsOpenFailure::Kind;
  switch (e) {
    case ENOSPC:
    case EDQUOT: return K::DiskFull;
    case EROFS: return K::ReadOnly;
    case EACCES:
    case EPERM: return K::Permission;
    default: return K::Unusable;
  }
}

void Fail(PrefsOpenFailure* f, PrefsOpenFailure::Kind kind, const fs::path& path, std::string detail) {
  f->kind = kind;
  f->path = path.string();
  f->detail = std::move(detail);
}

void FailErrno(PrefsOpenFailure* f, int e, const fs::path& path, const std::string& what) {
  Fail(f, KindOfErrno(e), path, what + ": " + std::strerror(e));
}

// SQLite often reports a refusing environment only as "unable to open" or "I/O error"; the
// folder itself says which it is.
void RefineByFolder(PrefsOpenFailure* f, const fs::path& dir) {
  if (f->kind != PrefsOpenFailure::Kind::Unusable) return;
  struct statvfs vfs {};
  if (::statvfs(dir.c_str(), &vfs) == 0) {
    if (vfs.f_flag & ST_RDONLY) {
      f->kind = PrefsOpenFailure::Kind::ReadOnly;
      return;
    }
    if (vfs.f_bavail == 0) {
      f->kind = PrefsOpenFailure::Kind::DiskFull;
      return;
    }
  }
  if (::access(dir.c_str(), W_OK) != 0 && (errno == EACCES || errno == EPERM))
    f->kind = PrefsOpenFailure::Kind::Permission;
}

// Files of the store are the player's alone; older versions made them 0644.
void MakePrivate(const fs::path& p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0077) != 0)
    ::chmod(p.c_str(), st.st_mode & 0700);
}

void PutLE(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

uint64_t GetLE(const unsigned char* p, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint64_t{p[i]} << (8 * i);
  return v;
}

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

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

fs::path WithSuffix(const fs::path& p, std::string_view suffix) { return fs::path(p.string() + std::string(suffix)); }

// "<file>.damaged-YYYYmmdd-HHMMSS", then "-2", "-3"… so an earlier copy is never replaced.
fs::path FreeAsideName(const fs::path& file) {
  const std::string base = file.string() + ".damaged-" + Stamp();
  fs::path p = base;
  for (int n = 2; Exists(p) || Exists(WithSuffix(p, "-wal")); ++n) p = base + "-" + std::to_string(n);
  return p;
}

// Renames `file` aside, with SQLite's companions: committed data may still sit in the -wal file,
// and a stale one left behind would be replayed into the fresh database. Absent file: true, empty.
// Renaming keeps the bytes and the mode (0600) as they are.
bool MoveAside(const fs::path& file, fs::path* aside, PrefsOpenFailure* failure) {
  aside->clear();
  if (!Exists(file)) return true;
  const fs::path to = FreeAsideName(file);
  for (const char* companion : {"", "-wal", "-shm"}) {
    const fs::path from = WithSuffix(file, companion);
    if (!Exists(from)) continue;
    if (::rename(from.c_str(), WithSuffix(to, companion).c_str()) != 0) {
      FailErrno(failure, errno, from, "cannot set aside");
      return false;
    }
  }
  *aside = to;
  return true;
}

// Copies `from` to a new file `to` (mode 0600), synced. False when `from` is absent.
bool CopyPrivate(const fs::path& from, const fs::path& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  bool ok = out >= 0;
  char buf[65536];
  while (ok) {
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      ok = w > 0;
      if (ok) done += w;
    }
  }
  ok = ok && ::fsync(out) == 0;
  if (out >= 0) ok = ::close(out) == 0 && ok;
  ::close(in);
  if (!ok) ::unlink(to.c_str());
  return ok;
}

// An existing folder the player's account owns is made private (0700): the store's files are
// 0600, but a folder others can list shows them and lets them delete or replace a file. A folder
// of another account is left as it is (it may be one shared on purpose); either way a folder that
// stays open to others is said once in the log, and the game goes on.
void MakeFolderPrivate(const fs::path& dir, const struct stat& st) {
  if ((st.st_mode & 0077) == 0) return;
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  std::string why;
  if (st.st_uid != ::geteuid()) why = "it belongs to another account";
  else if (::chmod(dir.c_str(), 0700) != 0) why = std::strerror(errno);
  if (!why.empty())
    LogLine("prefs: the save folder " + dir.string() + " stays open to others (mode " + mode +
            ") and could not be made private: " + why);
}

// Creates the folder (its parents as usual) private to the player; `created` lists the folders
// made here, innermost last, so a refused start can take them back.
bool MakeFolder(const fs::path& dir, std::vector<fs::path>* created, PrefsOpenFailure* failure) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) {
      Fail(failure, PrefsOpenFailure::Kind::Unusable, dir, "not a folder");
      return false;
    }
    MakeFolderPrivate(dir, st);
    // The store creates and renames files in its folder at any time (its log after a clean
    // close, a key, damage kept aside), so a folder it may not write is refused as it is, also
    // when a killed game's log lets SQLite write its pages for a while.
    if (::access(dir.c_str(), W_OK) != 0) {
      const int e = errno;
      FailErrno(failure, e, dir, "the folder cannot be written");
      // The player's own folder without the right to write: readable, to be made writable.
      if (e == EACCES && st.st_uid == ::geteuid()) failure->kind = PrefsOpenFailure::Kind::ReadOnly;
      return false;
    }
    return true;
  }
  std::vector<fs::path> missing;  // innermost first
  for (fs::path p = dir; !p.empty() && !Exists(p); p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    const bool leaf = *it == dir;
    if (::mkdir(it->c_str(), leaf ? 0700 : 0777) != 0) {
      if (errno == EEXIST) continue;
      FailErrno(failure, errno, *it, "cannot create the folder");
      return false;
    }
    created->push_back(*it);
  }
  ::chmod(dir.c_str(), 0700);
  return true;
}

// Takes back folders made by a refused start (only while empty).
void RemoveFolders(const std::vector<fs::path>& created) {
  for (auto it = created.rbegin(); it != created.rend(); ++it) ::rmdir(it->c_str());
}

// What the store's files held when a start began, so that a refused start can leave the folder
// exactly as it found it: a refusal can come after SQLite rebuilt the shared-memory index or
// wrote part of a log frame, after a key was made, or after damage was set aside. The database
// itself is never written before the start is known to succeed.
class FolderBefore {
 public:
  explicit FolderBefore(fs::path dir) : m_dir(std::move(dir)) {
    for (const auto& [name, inode] : List()) m_inodes.emplace(inode, name);
    for (const char* name : {"prefs.key", "prefs.db-wal", "prefs.db-shm"}) {
      std::string bytes;
      if (Read(m_dir / name, &bytes)) m_bytes.emplace(name, std::move(bytes));
    }
  }
  void Restore() const {
    // A file set aside by renaming is the same inode under a new name: it goes back; a file that
    // was not there before goes.
    for (const auto& [name, inode] : List()) {
      auto was = m_inodes.find(inode);
      if (was != m_inodes.end() && was->second == name) continue;
      if (!name.starts_with("prefs.")) continue;
      const fs::path now = m_dir / name;
      if (was != m_inodes.end() && !Exists(m_dir / was->second)) ::rename(now.c_str(), (m_dir / was->second).c_str());
      else if (was == m_inodes.end()) ::unlink(now.c_str());
    }
    for (const auto& [name, bytes] : m_bytes) {
      std::string now;
      if (!Read(m_dir / name, &now) || now != bytes) Rewrite(m_dir / name, bytes);
    }
  }

 private:
  // The store's small files only: a log is bounded to a few MiB by the checkpoints.
  static bool Read(const fs::path& p, std::string* out) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= (64 << 20);
    if (ok) {
      out->resize(static_cast<size_t>(st.st_size));
      ok = ReadAll(fd, out->data(), out->size());
    }
    ::close(fd);
    return ok;
  }
  static bool ReadAll(int fd, char* buf, size_t n) {
    for (size_t got = 0; got < n;) {
      const ssize_t r = ::pread(fd, buf + got, n - got, static_cast<off_t>(got));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return false;
      got += static_cast<size_t>(r);
    }
    return true;
  }
  // In place: the blocks are already the file's, so this needs no free space.
  static void Rewrite(const fs::path& p, const std::string& bytes) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    bool ok = ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    for (size_t done = 0; ok && done < bytes.size();) {
      const ssize_t w = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
      if (w < 0 && errno == EINTR) continue;
      ok = w > 0;
      if (ok) done += static_cast<size_t>(w);
    }
    if (ok) ::fsync(fd);
    ::close(fd);
  }

  // Regular files of the folder: name and inode.
  std::vector<std::pair<std::string, ino_t>> List() const {
    std::vector<std::pair<std::string, ino_t>> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(m_dir, ec)) {
      struct stat st {};
      if (::lstat(e.path().c_str(), &st) == 0 && S_ISREG(st.st_mode))
        out.emplace_back(e.path().filename().string(), st.st_ino);
    }
    return out;
  }

  fs::path m_dir;
  std::map<ino_t, std::string> m_inodes;
  std::map<std::string, std::string> m_bytes;
};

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
  if (!ok) {
    const int e = errno;
    ::unlink(tmp.c_str());
    errno = e;
  }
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
// SQLite gives the log and shared-memory files the mode of the database, so creating the file
// 0600 first keeps all three private.
// `beforeRename` runs once the new database is complete under its temporary name; false from it
// (with *failure and *why set) abandons the database.
bool CreateDatabase(const fs::path& path, PrefsOpenFailure* failure, std::string* why,
                    const std::function<bool()>& beforeRename) {
  const fs::path tmp = WithSuffix(path, ".new");
  std::error_code ec;
  for (const char* companion : {"", "-wal", "-shm"}) fs::remove(WithSuffix(tmp, companion), ec);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    FailErrno(failure, errno, tmp, "cannot create the database");
    *why = failure->detail;
    return false;
  }
  ::close(fd);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) *why = sqlite3_errmsg(db);
  if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) {
    rc = SQLITE_ERROR;
    *why = "closing the new database failed";
  }
  bool ready = rc == SQLITE_OK;
  if (ready && !beforeRename()) {
    for (const char* companion : {"", "-wal", "-shm"}) fs::remove(WithSuffix(tmp, companion), ec);
    return false;
  }
  if (ready) fs::rename(tmp, path, ec);
  if (ec) *why = ec.message();
  if (!ready || ec) {
    // Creating an empty database fails for the environment only (space, rights).
    Fail(failure,
         rc == SQLITE_FULL ? PrefsOpenFailure::Kind::DiskFull
         : ec              ? KindOfErrno(ec.value())
                           : PrefsOpenFailure::Kind::Unusable,
         path, *why);
    for (const char* companion : {"", "-wal", "-shm"}) fs::remove(WithSuffix(tmp, companion), ec);
    return false;
  }
  return true;
}

// Classifies a SQLite failure: damage is in the file's bytes; everything else (space, rights, a
// read-only mount, locks, memory, I/O) is the environment, and leaves the files alone.
bool IsDamage(int code) {
  if (code == SQLITE_IOERR_SHORT_READ) return true;  // a file cut short
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:
    case SQLITE_MISMATCH:
    case SQLITE_SCHEMA:
    case SQLITE_RANGE: return true;
    default: return false;
  }
}

PrefsOpenFailure::Kind KindOfSqlite(int code, int sysErrno) {
  using K = PrefsOpenFailure::Kind;
  switch (code & 0xff) {
    case SQLITE_FULL: return K::DiskFull;
    case SQLITE_READONLY: return K::ReadOnly;
    case SQLITE_PERM:
    case SQLITE_AUTH: return K::Permission;
    default: return sysErrno ? KindOfErrno(sysErrno) : K::Unusable;
  }
}

}  // namespace

PrefsStore::PrefsStore(fs::path dir) : m_dir(std::move(dir)) {}

PrefsStore::~PrefsStore() {
  Flush();
  if (m_db) sqlite3_wal_hook(m_db, nullptr, nullptr);
  m_syncer.reset();
  // A clean close checkpoints, which puts every commit on the disk, and removes the log, as
  // SQLite does by default; only a store that failed to open closes without touching its files.
  if (m_db) sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  CloseDatabase();
  // The close copied the log into the database and removed it.
  if (m_mark && !Exists(WithSuffix(m_dir / kDbName, "-wal"))) m_mark->Emptied();
  sodium_memzero(m_idKey.data(), m_idKey.size());
  sodium_memzero(m_sealKey.data(), m_sealKey.size());
  sodium_memzero(m_newKey.data(), m_newKey.size());
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& dir, PrefsOpenFailure* failure) {
  PrefsOpenFailure local;
  PrefsOpenFailure* f = failure ? failure : &local;
  *f = {};
  std::vector<fs::path> createdFolders;
  std::unique_ptr<FolderBefore> before;
  std::unique_ptr<PrefsStore> store;
  // A refused start leaves every file as it was and adds none.
  auto refuse = [&]() -> std::unique_ptr<PrefsStore> {
    if (f->kind == PrefsOpenFailure::Kind::None) f->kind = PrefsOpenFailure::Kind::Unusable;
    std::error_code ec;
    RefineByFolder(f, fs::is_directory(dir, ec) ? dir : dir.parent_path());
    if (store) store->CloseDatabase();
    store.reset();
    if (before) before->Restore();
    RemoveFolders(createdFolders);
    LogLine("prefs: cannot use " + f->path + ": " + f->detail);
    return nullptr;
  };
  try {
    if (sodium_init() < 0) {
      Fail(f, PrefsOpenFailure::Kind::Unusable, dir, "libsodium failed to initialise");
      return refuse();
    }
    if (dir.empty()) {
      Fail(f, PrefsOpenFailure::Kind::Unusable, dir, "no folder given");
      return refuse();
    }
    if (!MakeFolder(dir, &createdFolders, f)) return refuse();
    before = std::make_unique<FolderBefore>(dir);
    store.reset(new PrefsStore(dir));
    if (!store->LoadKey(f)) return refuse();
    std::string why;
    DbState state = store->OpenDatabase(f, &why);
    if (state == DbState::Damaged) {
      store->CloseDatabase();  // no checkpoint on close: the files go aside as they were found
      fs::path aside;
      if (!MoveAside(dir / kDbName, &aside, f)) return refuse();
      store->Report({PrefsDamage::Kind::DatabaseSetAside, "\"" + aside.filename().string() + "\""},
                    "The saved data could not be read; it was kept as \"" + aside.filename().string() +
                        "\" and the game starts fresh.",
                    why);
      state = store->OpenDatabase(f, &why);
    }
    if (state != DbState::Ok) {
      if (f->kind == PrefsOpenFailure::Kind::None) Fail(f, PrefsOpenFailure::Kind::Unusable, dir / kDbName, why);
      return refuse();
    }
    store->StartSyncer();
    return store;
  } catch (const std::exception& e) {
    Fail(f, PrefsOpenFailure::Kind::Unusable, dir, std::string("open failed: ") + e.what());
    return refuse();
  }
}

void PrefsStore::Report(PrefsDamage finding, const std::string& sentence, const std::string& detail) {
  LogLine("prefs: " + sentence + (detail.empty() ? "" : " (" + detail + ")"));
  m_damage.push_back(sentence);
  m_findings.push_back(std::move(finding));
}

// Reads the master key, or makes one when none exists. A key file of the wrong length is damage:
// it and the database it served (which can never be read again) are set aside. A key that
// cannot be read or written (rights, space, a read-only folder) is the environment: nothing is
// touched and Open fails.
bool PrefsStore::LoadKey(PrefsOpenFailure* failure) {
  const fs::path keyPath = m_dir / kKeyName;
  const fs::path dbPath = m_dir / kDbName;
  std::array<unsigned char, kKeyBytes + 1> buf{};  // one spare byte to see an overlong file
  std::string problem;
  bool haveKey = false;
  int fd = ::open(keyPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    errno = 0;
    const size_t got = ReadUpTo(fd, buf.data(), buf.size());
    const int readErrno = errno;
    ::close(fd);
    if (got < buf.size() && readErrno != 0) {
      FailErrno(failure, readErrno, keyPath, "cannot read the key");
      return false;
    }
    haveKey = got == kKeyBytes;
    if (!haveKey) problem = "the key file is " + std::to_string(got) + " bytes long";
    MakePrivate(keyPath);
  } else if (errno != ENOENT) {
    FailErrno(failure, errno, keyPath, "cannot open the key");
    return false;
  } else if (Exists(dbPath)) {
    problem = "the key file is missing";
  }
  // A key is written only just before its new database takes its name, so a key without a
  // database was left by a start killed in that moment (its database still under the new
  // name) or its database was lost since.
  if (haveKey && !Exists(dbPath) && !Exists(WithSuffix(dbPath, ".new")))
    Report({PrefsDamage::Kind::DatabaseMissing, ""},
           "The saved data was not found beside its key; the game starts fresh.", "prefs.db is missing");

  if (!problem.empty()) {
    fs::path keyAside, dbAside;
    if (!MoveAside(keyPath, &keyAside, failure) || !MoveAside(dbPath, &dbAside, failure)) return false;
    std::string kept;
    if (!keyAside.empty()) kept = "\"" + keyAside.filename().string() + "\"";
    if (!dbAside.empty()) kept += (kept.empty() ? "\"" : " and \"") + dbAside.filename().string() + "\"";
    Report({keyAside.empty() ? PrefsDamage::Kind::KeyMissing : PrefsDamage::Kind::KeyDamaged, kept},
           std::string("The key of the saved data ") + (keyAside.empty() ? "was missing" : "was damaged") +
               (kept.empty() ? "" : "; the old files were kept as " + kept) + " and the game starts fresh.",
           problem);
  }
  if (!haveKey) {
    // Written with the database it seals (see WritePendingKey).
    randombytes_buf(buf.data(), kKeyBytes);
    std::copy_n(buf.begin(), kKeyBytes, m_newKey.begin());
    m_keyPending = true;
  }
  crypto_kdf_derive_from_key(m_idKey.data(), m_idKey.size(), kIdSubkey, kKdfContext, buf.data());
  crypto_kdf_derive_from_key(m_sealKey.data(), m_sealKey.size(), kSealSubkey, kKdfContext, buf.data());
  sodium_memzero(buf.data(), buf.size());
  return true;
}

bool PrefsStore::WritePendingKey(PrefsOpenFailure* failure, std::string* why) {
  if (!m_keyPending) return true;
  const fs::path keyPath = m_dir / kKeyName;
  const bool ok = WriteKeyFile(keyPath, m_newKey.data());
  if (!ok) {
    FailErrno(failure, errno, keyPath, "cannot write the key");
    *why = failure->detail;
  }
  m_keyPending = false;
  sodium_memzero(m_newKey.data(), m_newKey.size());
  return ok;
}

// A log whose damage can be seen is copied aside with its database before SQLite reads it (and
// would drop the damaged frames and everything after them); the store goes on with what the log
// holds up to the damage, and the log is cut back once open so the damage is told once.
void PrefsStore::KeepDamagedLog(const std::string& why) {
  const fs::path db = m_dir / kDbName;
  const fs::path aside = FreeAsideName(db);
  const bool kept = CopyPrivate(db, aside) && CopyPrivate(WithSuffix(db, "-wal"), WithSuffix(aside, "-wal"));
  Report({PrefsDamage::Kind::LogDamaged, kept ? "\"" + aside.filename().string() + "\"" : ""},
         kept ? "The latest saved progress could not be read and may be lost; a copy of the saved "
                "data was kept as \"" +
                    aside.filename().string() + "\"."
              : "The latest saved progress could not be read and may be lost.",
         why + (kept ? "" : "; the copy failed"));
  m_cutLog = true;
}

// Opens prefs.db and loads every row that authenticates. Damaged: the file as a whole is
// unusable and should be set aside; rows that fail alone are dropped here after a copy is kept.
// Unwritable: the environment refuses (reason in *failure); nothing was changed.
PrefsStore::DbState PrefsStore::OpenDatabase(PrefsOpenFailure* failure, std::string* why) {
  m_values.clear();
  m_cutLog = false;
  const fs::path dbPath = m_dir / kDbName;
  std::error_code ec;
  if (!Exists(dbPath)) {
    if (!CreateDatabase(dbPath, failure, why, [&] { return WritePendingKey(failure, why); }))
      return DbState::Unwritable;
  } else if (!WritePendingKey(failure, why)) {
    return DbState::Unwritable;
  } else if (fs::file_size(dbPath, ec) == 0 && !ec) {
    *why = "the file is empty";
    return DbState::Damaged;
  }
  for (const char* companion : {"", "-wal", "-shm"}) MakePrivate(WithSuffix(dbPath, companion));
  if (std::string walWhy; WalIsDamaged(WithSuffix(dbPath, "-wal"), &walWhy)) KeepDamagedLog(walWhy);

  int rc = sqlite3_open_v2(dbPath.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    *why = sqlite3_errstr(rc);
    Fail(failure, KindOfSqlite(rc, m_db ? sqlite3_system_errno(m_db) : 0), dbPath, *why);
    return DbState::Unwritable;
  }
  // Closing must not checkpoint until the store is known good: a file set aside stays as found,
  // with its log beside it. The destructor turns this off again.
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  auto fail = [&](int code) {
    *why = sqlite3_errmsg(m_db);
    if (IsDamage(code)) return DbState::Damaged;
    Fail(failure, KindOfSqlite(code, sqlite3_system_errno(m_db)), dbPath, *why);
    return DbState::Unwritable;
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
  // Nothing is written before the file is known to be ours, so a file set aside is as found.
  std::string result;
  if ((rc = pragma("PRAGMA quick_check", &result)) != SQLITE_OK) return fail(rc);
  if (result != "ok") {
    *why = "integrity check: " + result;
    return DbState::Damaged;
  }
  // Known only once the header has been read: a file SQLite will only read (a read-only file,
  // or a header asking for a newer writer) plays a session whose every write would fail.
  if (sqlite3_db_readonly(m_db, "main") == 1) {
    *why = "the database opens read-only";
    // The file, its folder and the mount all allow writing: what refuses is the file's own
    // header (a damaged write-version byte), which no change of rights mends.
    struct statvfs vfs {};
    const bool mountWritable = ::statvfs(m_dir.c_str(), &vfs) == 0 && !(vfs.f_flag & ST_RDONLY);
    if (mountWritable && ::access(dbPath.c_str(), W_OK) == 0 && ::access(m_dir.c_str(), W_OK) == 0) {
      *why += " although it may be written";
      return DbState::Damaged;
    }
    Fail(failure, PrefsOpenFailure::Kind::ReadOnly, dbPath, *why);
    return DbState::Unwritable;
  }

  sqlite3_stmt* select = nullptr;
  if ((rc = sqlite3_prepare_v2(m_db, "SELECT id, box FROM kv", -1, &select, nullptr)) != SQLITE_OK) return fail(rc);
  std::vector<std::string> bad;
  auto column = [&](int i) {
    const void* p = sqlite3_column_blob(select, i);
    return p ? std::string(static_cast<const char*>(p), sqlite3_column_bytes(select, i)) : std::string();
  };
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    std::string id = column(0), name;
    Value v;
    if (Unseal(id, column(1), &name, &v)) m_values.insert_or_assign(std::move(name), std::move(v));
    else bad.push_back(std::move(id));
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
    Fail(failure, PrefsOpenFailure::Kind::Unusable, dbPath, *why);
    return DbState::Unwritable;
  }
  // A write at open: a store that cannot write is found now, not one refused write at a time.
  // It rewrites what is there, so it need not reach the disk: made without a sync (a synced
  // one costs every start three syncs of the log and the folder on the main thread).
  std::string version;
  if ((rc = pragma("PRAGMA user_version", &version)) != SQLITE_OK) return fail(rc);
  const std::string probe = "PRAGMA synchronous=OFF; PRAGMA user_version=" + version + ";";
  if ((rc = sqlite3_exec(m_db, probe.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  // A commit reaches the operating system, not the disk: the syncer thread does that. Until it
  // runs (or if it cannot start) every commit is synced here.
  const std::string settings = std::string("PRAGMA synchronous=FULL; PRAGMA journal_size_limit=") + kLogBytes + ";";
  if ((rc = sqlite3_exec(m_db, settings.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);

  if ((rc = sqlite3_prepare_v3(m_db, "INSERT OR REPLACE INTO kv(id, box) VALUES(?1, ?2)", -1, SQLITE_PREPARE_PERSISTENT,
                               &m_upsert, nullptr)) != SQLITE_OK ||
      (rc = sqlite3_prepare_v3(m_db, "DELETE FROM kv WHERE id = ?1", -1, SQLITE_PREPARE_PERSISTENT, &m_delete,
                               nullptr)) != SQLITE_OK)
    return fail(rc);

  if (!bad.empty()) DropDamagedRows(bad);
  if (m_cutLog) sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  return DbState::Ok;
}

int PrefsStore::OnCommit(void* self, sqlite3* db, const char* schema, int frames) {
  auto* store = static_cast<PrefsStore*>(self);
  store->m_mark->Committed(static_cast<uint32_t>(frames));
  if (!store->m_syncer) {
    // Without the syncer this thread checkpoints, as SQLite's own automatic checkpoint would.
    if (frames >= kSoftLogFrames) sqlite3_wal_checkpoint(db, schema);
    return SQLITE_OK;
  }
  store->m_syncer->Committed();
  // Asked once per crossing: a syncer asked at every commit would hold the checkpoint lock
  // all the time, and the writer's own checkpoint below could never run.
  if (frames < kSoftLogFrames) {
    store->m_syncAsked = false;
  } else if (!store->m_syncAsked) {
    store->m_syncAsked = true;
    store->m_syncer->SyncNow();
  }
  if (frames >= kHardLogFrames) store->m_logTooLong = true;  // see CheckpointIfLogTooLong
  return SQLITE_OK;
}

// Only a burst of writes faster than the background sync gets here: the writer lets a
// background checkpoint in progress finish (it holds the checkpoint lock), then checkpoints the
// log itself once the statement is done and cuts it to nothing.
void PrefsStore::CheckpointIfLogTooLong() {
  if (!m_logTooLong || m_batchDepth > 0) return;
  m_logTooLong = false;
  if (m_syncer) m_syncer->WaitSynced(std::chrono::seconds(2));
  sqlite3_busy_timeout(m_db, 2000);
  if (sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK)
    MarkIfLogEmpty();
  sqlite3_busy_timeout(m_db, kBusyWaitMs);
}

void PrefsStore::MarkIfLogEmpty() {
  std::error_code ec;
  const fs::path wal = WithSuffix(m_dir / kDbName, "-wal");
  if (!Exists(wal) || fs::file_size(wal, ec) < 32 || ec) m_mark->Emptied();
}

// With the syncer running, commits stop waiting for the disk; without it they keep syncing here.
bool PrefsStore::StartSyncer() {
  // A mark left by an earlier log (cut back at this open, or removed by a clean close) speaks
  // of frames this log never had.
  m_mark = std::make_unique<LogMarkWriter>(m_dir / kDbName);
  MarkIfLogEmpty();
  sqlite3_wal_hook(m_db, OnCommit, this);  // replaces SQLite's checkpoint-on-commit hook
  sqlite3_busy_timeout(m_db, kBusyWaitMs);
  std::string why;
  m_syncer = WalSyncer::Start(m_dir / kDbName, &why);
  if (!m_syncer) {
    LogLine("prefs: no background sync (" + why + "); every write waits for the disk");
    return false;
  }
  sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  return true;
}

void PrefsStore::SyncSoon() {
  if (m_syncer) m_syncer->SyncNow();
}

bool PrefsStore::WaitSynced(double seconds) {
  if (!m_syncer) return true;  // every commit was synced as it was made
  return m_syncer->WaitSynced(std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000)));
}

// The rows are deleted only once a copy of the whole database is safely beside it.
void PrefsStore::DropDamagedRows(const std::vector<std::string>& ids) {
  const fs::path aside = FreeAsideName(m_dir / kDbName);
  sqlite3* copy = nullptr;
  int rc = SQLITE_CANTOPEN;
  if (const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0) {
    ::close(fd);
    rc = sqlite3_open_v2(aside.c_str(), &copy, SQLITE_OPEN_READWRITE, nullptr);
  }
  if (rc == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", m_db, "main");
    rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(copy);
    if (backup && sqlite3_backup_finish(backup) != SQLITE_OK) rc = SQLITE_ERROR;
  }
  sqlite3_close(copy);
  const std::string count = std::to_string(ids.size());
  const std::string what = ids.size() == 1 ? "1 saved value was" : count + " saved values were";
  if (rc != SQLITE_DONE) {
    Report({PrefsDamage::Kind::RowsUnreadable, "", ids.size()}, what + " damaged and could not be read.",
           "copy to " + aside.string() + " failed, rows left in place");
    return;
  }
  int dropped = 0;
  for (const std::string& id : ids) {
    sqlite3_bind_blob64(m_delete, 1, id.data(), id.size(), SQLITE_STATIC);
    if (sqlite3_step(m_delete) == SQLITE_DONE) ++dropped;
    sqlite3_reset(m_delete);
  }
  Report({PrefsDamage::Kind::RowsDropped, "\"" + aside.filename().string() + "\"", ids.size()},
         what + " damaged and could not be read; a copy of the saved data was kept as \"" + aside.filename().string() +
             "\".",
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
  crypto_generichash(id.data(), id.size(), Bytes(name), name.size(), m_idKey.data(), m_idKey.size());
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
  crypto_aead_xchacha20poly1305_ietf_encrypt(out + kNonce, nullptr, Bytes(plain), plain.size(), id.data(), id.size(),
                                             nullptr, out, m_sealKey.data());
  sodium_memzero(plain.data(), plain.size());
  return box;
}

// False for anything but a box this key sealed for exactly this row id and a well-formed value.
bool PrefsStore::Unseal(const std::string& idBlob, const std::string& box, std::string* name, Value* v) const {
  if (idBlob.size() != RowId().size() || box.size() < kNonce + kHeader + kTag) return false;
  std::string plain(box.size() - kNonce - kTag, '\0');
  auto* p = reinterpret_cast<unsigned char*>(plain.data());
  const unsigned char* in = Bytes(box);
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(p, nullptr, nullptr, in + kNonce, box.size() - kNonce, Bytes(idBlob),
                                                 idBlob.size(), in, m_sealKey.data()) != 0)
    return false;
  const uint64_t nameLen = GetLE(p + 1, 4);
  if (nameLen > plain.size() - kHeader) return false;
  *name = plain.substr(kHeader, nameLen);
  const std::string_view rest = std::string_view(plain).substr(kHeader + nameLen);
  const auto* r = Bytes(rest);
  switch (p[0]) {
    case 0: *v = std::string(rest); break;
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
    default: return false;
  }
  const RowId expect = IdOf(*name);
  return sodium_memcmp(expect.data(), idBlob.data(), expect.size()) == 0;
}

int PrefsStore::StepRow(std::string_view key, const Value* v) {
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
  return rc;
}

// One autocommit statement: its own transaction, committed when it returns (or staged in the
// open batch). A write refused for space or I/O is tried once more after a checkpoint: once the
// log is copied into the database, the next commit reuses the log from its start instead of
// growing it.
bool PrefsStore::WriteRow(std::string_view key, const Value* v) {
  if (!m_db || (m_batchDepth > 0 && m_batchFailed)) return false;
  int rc = StepRow(key, v);
  const int primary = rc & 0xff;
  if (rc != SQLITE_DONE && m_batchDepth == 0 && primary != SQLITE_BUSY && primary != SQLITE_LOCKED) {
    sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    rc = StepRow(key, v);
    // A connection that met a full disk goes on refusing after space is back; a new one does
    // not. Tried rarely, so that writes on a disk still full stay cheap.
    if (rc != SQLITE_DONE && Reconnect()) rc = StepRow(key, v);
  }
  if (rc == SQLITE_DONE) {
    if (m_batchDepth > 0) m_batchKeys.emplace(key);
    else CheckpointIfLogTooLong();
    if (m_writeHook) m_writeHook();
    return true;
  }
  if (m_batchDepth > 0) m_batchFailed = true;
  LogLine(std::string("prefs: write failed, kept in memory until a flush succeeds: ") + sqlite3_errmsg(m_db) + " (" +
          std::to_string(sqlite3_extended_errcode(m_db)) + ")");
  return false;
}

bool PrefsStore::Reconnect() {
  const auto now = std::chrono::steady_clock::now();
  struct statvfs vfs {};
  const bool space =
      ::statvfs(m_dir.c_str(), &vfs) == 0 && static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize >= 64 * 1024;
  // At once when space came back since the last try, else at most once a second.
  if (now - m_lastReconnect < std::chrono::seconds(1) && !(space && !m_lastReconnectHadSpace)) return false;
  m_lastReconnect = now;
  m_lastReconnectHadSpace = space;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* del = nullptr;
  const std::string settings = std::string("PRAGMA synchronous=") + (m_syncer ? "NORMAL" : "FULL") +
                               "; PRAGMA journal_size_limit=" + kLogBytes + ";";
  bool ok =
      sqlite3_open_v2((m_dir / kDbName).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK &&
      sqlite3_exec(db, settings.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO kv(id, box) VALUES(?1, ?2)", -1, SQLITE_PREPARE_PERSISTENT,
                         &upsert, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v3(db, "DELETE FROM kv WHERE id = ?1", -1, SQLITE_PREPARE_PERSISTENT, &del, nullptr) == SQLITE_OK;
  if (!ok) {
    sqlite3_finalize(upsert);
    sqlite3_finalize(del);
    sqlite3_close(db);
    return false;
  }
  CloseDatabase();
  m_db = db;
  m_upsert = upsert;
  m_delete = del;
  if (m_mark) sqlite3_wal_hook(m_db, OnCommit, this);
  sqlite3_busy_timeout(m_db, kBusyWaitMs);
  return true;
}

void PrefsStore::Wrote(std::string_view key, bool written) {
  auto unsaved = m_unsaved.find(key);
  if (written) {
    if (unsaved != m_unsaved.end()) m_unsaved.erase(unsaved);
    return;
  }
  if (unsaved != m_unsaved.end()) return;
  if (m_unsaved.empty()) ++m_saveFailures;
  m_unsaved.emplace(key);
}

void PrefsStore::Put(std::string_view key, Value v) {
  try {
    const std::string* s = std::get_if<std::string>(&v);
    if (kHeader + key.size() + (s ? s->size() : 8) > kMaxPlain) {
      LogLine("prefs: a value too large to store was refused");
      return;
    }
    auto it = m_values.find(key);
    if (it != m_values.end() && Same(it->second, v) && m_unsaved.find(key) == m_unsaved.end()) return;
    if (it == m_values.end()) it = m_values.emplace(std::string(key), std::move(v)).first;
    else it->second = std::move(v);
    Write(key, &it->second);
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
    if (it == m_values.end() && m_unsaved.find(key) == m_unsaved.end()) return;
    if (it != m_values.end()) m_values.erase(it);
    Write(key, nullptr);
  } catch (const std::exception& e) {
    LogLine(std::string("prefs: delete failed: ") + e.what());
  }
}

// While writes are held, a new one joins them: committed alone it could put on the disk half of
// a refused batch (the coins paid without the level bought).
// Inside a batch a staged write is not saved yet: a held key stays held until the batch commits.
void PrefsStore::Write(std::string_view key, const Value* v) {
  if (m_batchDepth > 0) {
    if (!WriteRow(key, v)) Wrote(key, false);
    return;
  }
  if (!m_unsaved.empty()) {
    m_unsaved.emplace(key);
    WriteHeld();
    return;
  }
  Wrote(key, WriteRow(key, v));
}

void PrefsStore::Flush() {
  try {
    if (m_batchDepth == 0) {
      WriteHeld();
      return;
    }
    // Inside a batch the held writes are staged with it and stay held until it commits.
    for (const std::string& k : m_unsaved) {
      auto v = m_values.find(k);
      if (!WriteRow(k, v == m_values.end() ? nullptr : &v->second)) break;
    }
  } catch (const std::exception& e) {
    LogLine(std::string("prefs: flush failed: ") + e.what());
  }
}

// Every held write (the value in memory, or the key's removal) in one transaction: tried as it
// is, after a checkpoint (which lets the log be reused from its start instead of growing), and
// on a new connection (one that met a full disk goes on refusing after space is back).
bool PrefsStore::WriteHeld() {
  if (m_unsaved.empty()) return true;
  if (!m_db) return false;
  bool ok = TryWriteHeld();
  if (!ok) {
    sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    ok = TryWriteHeld() || (Reconnect() && TryWriteHeld());
  }
  if (!ok) {
    LogLine(std::string("prefs: ") + std::to_string(m_unsaved.size()) + " write(s) still refused, kept in memory: " +
            sqlite3_errmsg(m_db) + " (" + std::to_string(sqlite3_extended_errcode(m_db)) + ")");
    return false;
  }
  m_unsaved.clear();
  CheckpointIfLogTooLong();
  return true;
}

bool PrefsStore::TryWriteHeld() {
  if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  bool ok = true;
  for (auto it = m_unsaved.begin(); ok && it != m_unsaved.end(); ++it) {
    auto v = m_values.find(*it);
    ok = StepRow(*it, v == m_values.end() ? nullptr : &v->second) == SQLITE_DONE;
    if (ok && m_writeHook) m_writeHook();
  }
  ok = ok && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok && !sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
  return ok;
}

void PrefsStore::Begin() {
  if (m_batchDepth++ > 0) return;
  m_batchKeys.clear();
  m_batchFailed = !m_db || sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK;
  if (m_batchFailed && m_db)
    LogLine(std::string("prefs: cannot start a batch, its writes are kept in memory: ") + sqlite3_errmsg(m_db));
}

bool PrefsStore::Commit() {
  if (m_batchDepth == 0) return false;
  if (--m_batchDepth > 0) return true;
  bool ok = !m_batchFailed && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    if (m_db && !sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    // Everything staged is lost with the rollback: held with the batch's refused writes and
    // retried as a whole at once, never one key at a time.
    try {
      for (const std::string& k : m_batchKeys) Wrote(k, false);
    } catch (const std::exception&) {}
    m_batchKeys.clear();
    m_batchFailed = false;
    return WriteHeld();
  }
  for (const std::string& k : m_batchKeys) m_unsaved.erase(k);
  m_batchKeys.clear();
  m_batchFailed = false;
  CheckpointIfLogTooLong();
  return ok;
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
