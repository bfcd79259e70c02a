// The encrypted key-value preferences store: strings, 64-bit integers, floats and booleans kept in
// one SQLite database (WAL, synchronous=NORMAL) beside a 32-byte key file. Each row is keyed by a
// keyed hash of the key name and holds (kind, name, value) sealed with XChaCha20-Poly1305, the row
// id as associated data, so neither names nor values are readable on disk.
//
// Every Set and Delete is its own committed transaction (or part of one Begin/Commit batch): once
// it returns, the change survives the process being killed at any instant, and no value is ever
// half-written. A background thread (WalSyncer) puts commits on the disk within a second, so a
// power loss costs at most the last second; no write waits for the disk. Reads come from an
// in-memory copy decrypted once at Open and never touch the database.
//
// Damage and environment are told apart. A damaged database, key or log is set aside unchanged
// beside the original (renamed or copied with its log, never deleted), logged, described in
// Damage(), and the store carries on with what it could read; a database SQLite will only read
// although its rights allow writing is damage too. An environment problem (full disk, read-only
// folder or mount, permission denied, a read-only file) changes no byte of any file and leaves
// no new file or folder: Open fails and says why. Writes refused while playing stay readable in memory, are retried,
// and are counted in SaveFailures() so the game can tell the player.
//
// Files are private: the folder is made 0700 (when it is the player's own account's; otherwise
// the log says it stays open), every file of the store is 0600.
//
// It does not cache for the game layer, batch writes unasked or migrate formats. Not thread-safe: main
// thread only. No member throws.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

class LogMarkWriter;
class WalSyncer;

// Why a store could not be opened. Nothing was changed on disk.
struct PrefsOpenFailure {
  enum class Kind { None, DiskFull, ReadOnly, Permission, Unusable };
  Kind kind = Kind::None;
  std::string path;    // the file or folder concerned
  std::string detail;  // technical detail for the log
};

// One problem found at Open, for the game to tell the player in its own words.
struct PrefsDamage {
  enum class Kind {
    DatabaseSetAside,
    KeyMissing,
    KeyDamaged,
    RowsDropped,
    RowsUnreadable,
    LogDamaged,
    DatabaseMissing
  };
  Kind kind;
  std::string kept;  // the file names kept aside, quoted and joined by " and "; may be empty
  size_t rows = 0;   // RowsDropped, RowsUnreadable: how many values
};

class PrefsStore {
 public:
  // Opens (creating when absent) the store in `dir` (created 0700 if missing): "prefs.db" and
  // "prefs.key". Returns nullptr when the folder or its files cannot be used as they are (see
  // PrefsOpenFailure); damage never makes it fail.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dir, PrefsOpenFailure* failure = nullptr);
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // One sentence per problem found at Open, fit to show the player; empty when all was well.
  const std::vector<std::string>& Damage() const { return m_damage; }
  // The same problems, one each, by kind.
  const std::vector<PrefsDamage>& Findings() const { return m_findings; }

  // A Get of a kind other than the one stored returns the default.
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  int64_t GetInt(std::string_view key, int64_t def = 0) const;
  float GetFloat(std::string_view key, float def = 0) const;
  bool GetBool(std::string_view key, bool def = false) const;
  // A Set replaces whatever the key held, of any kind.
  void SetString(std::string_view key, std::string_view v);
  void SetInt(std::string_view key, int64_t v);
  void SetFloat(std::string_view key, float v);
  void SetBool(std::string_view key, bool v);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  // Retries the writes the database refused (disk full, I/O error, locked); they stay readable
  // in memory meanwhile and are retried once more when the store closes. Held writes are
  // retried together, in one transaction, and every later write is committed together with
  // them: what reaches the disk is always a state the game was in, never part of a batch.
  // Committed writes need no flush: they survive a kill when they return and a power loss
  // within a second.
  void Flush();
  // Writes between Begin and Commit are one transaction: all of them or none reach the disk.
  // Batches nest; the outermost Commit commits. False when the batch was refused even when
  // retried as a whole (its values stay in memory and are held together, as above).
  void Begin();
  bool Commit();
  // Number of times saving went from working to failing (a write refused even after a
  // checkpoint). Values written meanwhile are held in memory; Saving() is true again once
  // every held write reached the database.
  uint64_t SaveFailures() const { return m_saveFailures; }
  bool Saving() const { return m_unsaved.empty(); }
  // Puts every commit on the disk now, off this thread (the app goes to the background).
  void SyncSoon();
  // Waits until every commit so far is on the disk; false on time-out. Not for frames.
  bool WaitSynced(double seconds);
  // Called after each row write reached SQLite, committed or staged in a batch (tests kill the
  // process there).
  void SetWriteHook(std::function<void()> hook) { m_writeHook = std::move(hook); }
  // Names of all keys, sorted.
  std::vector<std::string> Keys() const;

 private:
  // Alternative order is the on-disk kind tag: append only.
  using Value = std::variant<std::string, int64_t, float, bool>;
  using RowId = std::array<unsigned char, 32>;
  enum class DbState { Ok, Damaged, Unwritable };

  explicit PrefsStore(std::filesystem::path dir);
  bool LoadKey(PrefsOpenFailure* failure);
  // Writes the key made by LoadKey for a new database, if any; false (reason set) when it cannot.
  bool WritePendingKey(PrefsOpenFailure* failure, std::string* why);
  DbState OpenDatabase(PrefsOpenFailure* failure, std::string* why);
  void KeepDamagedLog(const std::string& why);
  bool StartSyncer();
  static int OnCommit(void* self, sqlite3* db, const char* schema, int frames);
  void CheckpointIfLogTooLong();
  // A log emptied or gone leaves nothing for the mark to speak of.
  void MarkIfLogEmpty();
  bool Reconnect();
  void DropDamagedRows(const std::vector<std::string>& ids);
  void CloseDatabase();
  // Logs the sentence with its technical detail; the sentence alone goes to Damage().
  void Report(PrefsDamage finding, const std::string& sentence, const std::string& detail);

  RowId IdOf(std::string_view name) const;
  std::string Seal(const RowId& id, std::string_view name, const Value& v) const;
  bool Unseal(const std::string& idBlob, const std::string& box, std::string* name, Value* v) const;
  void Put(std::string_view key, Value v);
  bool WriteRow(std::string_view key, const Value* v);  // nullptr deletes the row
  int StepRow(std::string_view key, const Value* v);
  void Wrote(std::string_view key, bool written);
  void Write(std::string_view key, const Value* v);  // nullptr deletes
  bool WriteHeld();
  bool TryWriteHeld();
  template <class T>
  T Get(std::string_view key, T def) const;

  std::filesystem::path m_dir;
  std::array<unsigned char, 32> m_idKey{};    // keys the row-id hash
  std::array<unsigned char, 32> m_sealKey{};  // seals values
  std::array<unsigned char, 32> m_newKey{};   // a new key, until its database exists
  bool m_keyPending = false;
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_upsert = nullptr;
  sqlite3_stmt* m_delete = nullptr;
  std::map<std::string, Value, std::less<>> m_values;
  std::set<std::string, std::less<>> m_unsaved;  // keys whose last write did not reach the database
  std::vector<std::string> m_damage;
  std::vector<PrefsDamage> m_findings;
  std::unique_ptr<WalSyncer> m_syncer;  // null: commits are synced on this thread
  int m_batchDepth = 0;
  bool m_batchFailed = false;
  bool m_cutLog = false;                  // a damaged log was kept aside: cut it back once open
  bool m_logTooLong = false;              // set by the commit hook past the hard log size
  bool m_syncAsked = false;               // the syncer was woken for this stretch past the soft log size
  std::unique_ptr<LogMarkWriter> m_mark;  // what the log held after each commit
  std::chrono::steady_clock::time_point m_lastReconnect{};
  bool m_lastReconnectHadSpace = true;
  std::set<std::string, std::less<>> m_batchKeys;  // staged in the open batch
  uint64_t m_saveFailures = 0;
  std::function<void()> m_writeHook;
};

// One batch for the life of a scope: the writes made inside it, by the scope's own code and by
// everything it calls, are committed together when it ends. Nests like Begin/Commit.
class PrefsBatch {
 public:
  explicit PrefsBatch(PrefsStore& store) : m_store(store) { m_store.Begin(); }
  ~PrefsBatch() { m_store.Commit(); }
  PrefsBatch(const PrefsBatch&) = delete;
  PrefsBatch& operator=(const PrefsBatch&) = delete;

 private:
  PrefsStore& m_store;
};

}  // namespace qv
