// The encrypted key-value preferences store: strings, 64-bit integers, floats and booleans kept in
// one SQLite database (WAL, synchronous=FULL) beside a 32-byte key file. Each row is keyed by a
// keyed hash of the key name and holds (kind, name, value) sealed with XChaCha20-Poly1305, the row
// id as associated data, so neither names nor values are readable on disk.
//
// Every Set and Delete is its own committed transaction: once it returns, the change survives the
// process being killed at any instant, and no value is ever half-written. Reads come from an
// in-memory copy decrypted once at Open and never touch the database.
//
// Damaged files never stop the game: they are set aside beside the originals (renamed or copied,
// never deleted), logged, described in Damage(), and the store carries on with what it could read.
//
// It does not cache for the game layer, batch writes or migrate formats. Not thread-safe: main
// thread only. No member throws.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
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

class PrefsStore {
 public:
  // Opens (creating when absent) the store in `dir` (created if missing): "prefs.db" and
  // "prefs.key" (mode 0600). Returns nullptr only when the folder cannot be created or written.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dir);
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // One sentence per problem found at Open, fit to show the player; empty when all was well.
  const std::vector<std::string>& Damage() const { return m_damage; }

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
  // Durability barrier. Writes are durable when they return, so this only retries the writes the
  // database refused (disk full, I/O error, locked); they stay readable in memory meanwhile and
  // are retried once more when the store closes.
  void Flush();
  // Names of all keys, sorted.
  std::vector<std::string> Keys() const;

 private:
  // Alternative order is the on-disk kind tag: append only.
  using Value = std::variant<std::string, int64_t, float, bool>;
  using RowId = std::array<unsigned char, 32>;
  enum class DbState { Ok, Damaged, Unwritable };

  explicit PrefsStore(std::filesystem::path dir);
  bool LoadKey();
  DbState OpenDatabase(std::string* why);
  void DropDamagedRows(const std::vector<std::string>& ids);
  void CloseDatabase();
  // Logs the sentence with its technical detail; the sentence alone goes to Damage().
  void Report(const std::string& sentence, const std::string& detail);

  RowId IdOf(std::string_view name) const;
  std::string Seal(const RowId& id, std::string_view name, const Value& v) const;
  bool Unseal(const std::string& idBlob, const std::string& box, std::string* name,
              Value* v) const;
  void Put(std::string_view key, Value v);
  bool WriteRow(std::string_view key, const Value* v);  // nullptr deletes the row
  template <class T>
  T Get(std::string_view key, T def) const;

  std::filesystem::path m_dir;
  std::array<unsigned char, 32> m_idKey{};    // keys the row-id hash
  std::array<unsigned char, 32> m_sealKey{};  // seals values
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_upsert = nullptr;
  sqlite3_stmt* m_delete = nullptr;
  std::map<std::string, Value, std::less<>> m_values;
  std::set<std::string, std::less<>> m_unsaved;  // keys whose last write did not reach the database
  std::vector<std::string> m_damage;
};

}  // namespace qv
