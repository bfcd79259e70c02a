/*
 * Checks PrefsStore against real files: a test writes through one store, then opens the folder
 * again to learn what reached the disk. Entry pairs a key with a variant, and the helpers dispatch
 * on the type it holds, so one table of samples can drive the typed setters and getters. The
 * damage tests fill a store, close it, alter the database or key file directly, and check what the
 * next Open keeps, reports and sets aside. The row tests use sqlite3 to rewrite the kv table
 * beneath the store. The store has to be closed before its files are harmed, so that its data sits
 * in prefs.db and not in the WAL.
 */
#include "platform/prefs/prefs_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <bit>
#include <functional>
#include <limits>
#include <type_traits>
#include <variant>

#include "platform/log.h"
#include "platform/prefs/prefs_test_support.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::FilesStartingWith;
using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

using Stored = std::variant<std::string, int64_t, float, bool>;

// The type held by value is part of the expectation: an int64_t 5 and a float 5.0f are different
// entries, checked through different getters.
struct Entry {
  std::string key;
  Stored value;
};

void Set(PrefsStore& s, const std::string& key, const Stored& v) {
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        // Discarded if constexpr branches are not compiled for the current T. With a plain if, all
        // four calls would have to compile for each type, and passing a std::string to SetInt
        // would not build.
        if constexpr (std::is_same_v<T, std::string>) s.SetString(key, x);
        if constexpr (std::is_same_v<T, int64_t>) s.SetInt(key, x);
        if constexpr (std::is_same_v<T, float>) s.SetFloat(key, x);
        if constexpr (std::is_same_v<T, bool>) s.SetBool(key, x);
      },
      v);
}

// Reading with two different defaults proves the value is stored, not defaulted. Floats compare
// bit for bit (-0, NaN).
void ExpectHolds(const PrefsStore& s, const Entry& e) {
  SCOPED_TRACE("key \"" + e.key + "\"");
  EXPECT_TRUE(s.HasKey(e.key));
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::string>) {
          EXPECT_EQ(s.GetString(e.key, "a"), x);
          EXPECT_EQ(s.GetString(e.key, "b"), x);
        }
        if constexpr (std::is_same_v<T, int64_t>) {
          EXPECT_EQ(s.GetInt(e.key, 1), x);
          EXPECT_EQ(s.GetInt(e.key, 2), x);
        }
        if constexpr (std::is_same_v<T, float>) {
          // With ==, the NaN sample would fail against itself, while a -0.0f read back as 0.0f
          // would pass. As bits, -0.0f is 0x80000000 and 0.0f is 0.
          EXPECT_EQ(std::bit_cast<uint32_t>(s.GetFloat(e.key, 1)), std::bit_cast<uint32_t>(x));
          EXPECT_EQ(std::bit_cast<uint32_t>(s.GetFloat(e.key, 2)), std::bit_cast<uint32_t>(x));
        }
        if constexpr (std::is_same_v<T, bool>) {
          // A bool has only two values, so one of the two defaults equals the stored value. That
          // call alone would also pass for a missing key; the other one proves the row was read.
          EXPECT_EQ(s.GetBool(e.key, false), x);
          EXPECT_EQ(s.GetBool(e.key, true), x);
        }
      },
      e.value);
}

// Every kind other than the stored one reads as its default.
void ExpectOtherKindsDefault(const PrefsStore& s, const Entry& e) {
  SCOPED_TRACE("key \"" + e.key + "\"");
  // The index follows the order of types in Stored: 0 string, 1 int64_t, 2 float, 3 bool.
  // Reordering the variant means changing the numbers below as well.
  const size_t kind = e.value.index();
  if (kind != 0) {
    EXPECT_EQ(s.GetString(e.key, "dflt"), "dflt");
  }
  if (kind != 1) {
    // The defaults here differ from the values the tests store, so a converted value cannot pass
    // as a default: a stored 5.0f read as an integer would give 5, not -77.
    EXPECT_EQ(s.GetInt(e.key, -77), -77);
  }
  if (kind != 2) {
    EXPECT_EQ(s.GetFloat(e.key, 0.25f), 0.25f);
  }
  if (kind != 3) {
    // Both defaults are needed, since a stored 5 converted to true would satisfy the second check
    // on its own.
    EXPECT_FALSE(s.GetBool(e.key, false));
    EXPECT_TRUE(s.GetBool(e.key, true));
  }
}

// std::string compares bytes as unsigned, so the empty key sorts first and the UTF-8 key after the
// ASCII ones. Duplicates are not removed, so a list compared with Keys() must name each key once.
std::vector<std::string> SortedKeys(const std::vector<Entry>& entries) {
  std::vector<std::string> keys;
  for (const Entry& e : entries) keys.push_back(e.key);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Edge values of each kind, each under its own key; a repeated key would make the later value
// replace the earlier one and fail the checks. The explicit length 3 in withNul matters: without
// it the string would end at the NUL and hold just "a". The empty key and the key containing SQL
// text must work like the others.
const std::vector<Entry>& Samples() {
  static const std::vector<Entry> samples = {
      {"stageNo", int64_t{1}},
      {"coin", std::numeric_limits<int64_t>::max()},
      {"debt", std::numeric_limits<int64_t>::min()},
      {"zero", int64_t{0}},
      {"volBGM", 0.6f},
      {"negZero", -0.0f},
      {"denormal", std::numeric_limits<float>::denorm_min()},
      {"nan", std::numeric_limits<float>::quiet_NaN()},
      {"inf", -std::numeric_limits<float>::infinity()},
      {"empty", std::string()},
      {"userName", std::string("😁Student42")},
      {"stageRanking", std::string("24/05/01\t0\n24/05/02\t1234")},
      {"withNul", std::string("a\0b", 3)},
      {"isShowIosRequestStoreReview", true},
      {"isEndAndroidRequestStoreReview", false},
      {"", int64_t{7}},
      {"名前", std::string("日本語のテキスト")},
      {"https://example.com/store?id=q'); DROP TABLE kv; --", std::string("x")},
  };
  return samples;
}

// Redirects log lines into a vector for the length of a scope. The sink holds this, so the object
// must stay where it was built and must not be copied.
struct LogCapture {
  LogCapture() {
    // By the time the constructor body runs, lines is already built, so the sink can append at
    // once. The text is copied into a std::string because a string_view does not own it.
    old = SetLogSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  // The destructor body runs before the members are destroyed, so the previous sink is back in
  // place while lines still exists.
  ~LogCapture() { SetLogSink(std::move(old)); }
  std::vector<std::string> lines;
  LogSink old;
};

TEST(PrefsStore, EveryKindRoundTripsAndSurvivesReopen) {
  ScratchDir dir;
  {
    // The inner scope closes this store, so the checks after it read from a newly opened one.
    auto store = PrefsStore::Open(dir.path());
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Damage().empty());
    for (const Entry& e : Samples()) Set(*store, e.key, e.value);
    for (const Entry& e : Samples()) ExpectHolds(*store, e);
  }
  auto store = PrefsStore::Open(dir.path());
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->Damage().empty());
  for (const Entry& e : Samples()) {
    ExpectHolds(*store, e);
    ExpectOtherKindsDefault(*store, e);
  }
  EXPECT_EQ(store->Keys(), SortedKeys(Samples()));
}

TEST(PrefsStore, AbsentKeyReadsDefaultOfEveryKind) {
  ScratchDir dir;
  auto store = PrefsStore::Open(dir.path());
  ASSERT_TRUE(store);
  EXPECT_FALSE(store->HasKey("mugenInputStage"));
  EXPECT_EQ(store->GetInt("mugenInputStage", 1000), 1000);
  EXPECT_EQ(store->GetString("lang"), "");
  EXPECT_EQ(store->GetString("lang", "jp"), "jp");
  EXPECT_EQ(store->GetFloat("volSE"), 0.0f);
  EXPECT_EQ(store->GetFloat("volSE", 0.5f), 0.5f);
  EXPECT_FALSE(store->GetBool("noticeOff"));
  // Asking for an absent key with a default must not create it, so the list is still empty after
  // all the reads above.
  EXPECT_TRUE(store->Keys().empty());
}

// A Set of another kind replaces the value: the key never holds two kinds, also after reopen.
TEST(PrefsStore, SetOfAnotherKindReplaces) {
  ScratchDir dir;
  // The sequence ends on the kind it began with but with another value, so a leftover row from the
  // first step would show up as 5 instead of -5.
  const std::vector<Entry> sequence = {
      {"k", int64_t{5}}, {"k", std::string("5")}, {"k", 5.0f}, {"k", true}, {"k", int64_t{-5}}};
  auto store = PrefsStore::Open(dir.path());
  ASSERT_TRUE(store);
  for (const Entry& e : sequence) {
    Set(*store, e.key, e.value);
    ExpectHolds(*store, e);
    ExpectOtherKindsDefault(*store, e);
  }
  // Open runs before the assignment destroys the old store, so the new one sees what was committed
  // without help from the old one's closing.
  store = PrefsStore::Open(dir.path());
  ASSERT_TRUE(store);
  ExpectHolds(*store, sequence.back());
  ExpectOtherKindsDefault(*store, sequence.back());
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"k"});
}

TEST(PrefsStore, DeleteRemovesOnlyThatKeyAndPersists) {
  ScratchDir dir;
  auto store = PrefsStore::Open(dir.path());
  ASSERT_TRUE(store);
  store->SetInt("waitBossStage", 0);
  store->SetFloat("volSE", 0.5f);
  store->DeleteKey("waitBossStage");
  // Deleting a key that was never written must leave the other keys alone.
  store->DeleteKey("neverWritten");
  EXPECT_FALSE(store->HasKey("waitBossStage"));
  EXPECT_EQ(store->GetInt("waitBossStage", 9), 9);
  EXPECT_TRUE(store->HasKey("volSE"));
  store->Flush();

  store = PrefsStore::Open(dir.path());
  ASSERT_TRUE(store);
  EXPECT_FALSE(store->HasKey("waitBossStage"));
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"volSE"});
  // A deleted key can be written again.
  store->SetInt("waitBossStage", 12);
  // There is no Flush before this Open, unlike above: SetInt alone must have put the value on
  // disk.
  store = PrefsStore::Open(dir.path());
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("waitBossStage"), 12);
}

TEST(PrefsStore, NamesAndValuesNeverReachTheDiskInTheClear) {
  ScratchDir dir;
  const fs::path db = dir.path() / "prefs.db";
  const std::vector<std::string> secrets = {"someDistinctKeyName", "someDistinctValueText", "firstBootDate"};
  // SQLite in WAL mode keeps recent commits in the -wal file until a checkpoint, so searching
  // prefs.db alone could miss them.
  auto allBytes = [&] { return ReadFile(db) + ReadFile(fs::path(db.string() + "-wal")); };
  {
    auto store = PrefsStore::Open(dir.path());
    ASSERT_TRUE(store);
    store->SetString("someDistinctKeyName", "someDistinctValueText");
    store->SetString("firstBootDate", "24/05/01 10:00");
    // This name begins with the first secret, so the same search covers the key of an integer row
    // too.
    store->SetInt("someDistinctKeyName2", 1);
    const std::string live = allBytes();  // the WAL holds the writes while open
    ASSERT_FALSE(live.empty());
    for (const std::string& s : secrets) EXPECT_EQ(live.find(s), std::string::npos) << s;
  }
  // Closing the last connection checkpoints the WAL, so the same writes are now searched for in
  // prefs.db.
  const std::string closed = allBytes();
  ASSERT_FALSE(closed.empty());
  for (const std::string& s : secrets) EXPECT_EQ(closed.find(s), std::string::npos) << s;
  EXPECT_EQ(closed.find("24/05/01"), std::string::npos);
}

TEST(PrefsStore, KeyFileIs32BytesReadableByOwnerOnly) {
  ScratchDir dir;
  // The returned store is a temporary and is destroyed at the end of this statement, so the files
  // are inspected after it has closed.
  ASSERT_TRUE(PrefsStore::Open(dir.path()));
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() / "prefs.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 32);
  // The mask removes the file type bits and leaves the permissions; 0600 is read and write for the
  // owner and nothing for group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.key.").empty());  // no temporary left
}

TEST(PrefsStore, OpenFailsOnlyWhenTheFolderCannotBeMade) {
  ScratchDir dir;
  const fs::path file = dir.path() / "plainFile";
  WriteFile(file, "x");
  // One target is a plain file where the folder should be, the other lies beneath that file.
  // Neither can become a directory.
  for (const fs::path& target : {file, file / "sub"}) {
    SCOPED_TRACE(target.string());
    LogCapture log;
    EXPECT_EQ(PrefsStore::Open(target), nullptr);
    EXPECT_FALSE(log.lines.empty());
  }
  // A folder that does not exist yet is created, nested.
  auto store = PrefsStore::Open(dir.path() / "a" / "b");
  ASSERT_TRUE(store);
  EXPECT_TRUE(fs::exists(dir.path() / "a" / "b" / "prefs.db"));
}

// A write the database refuses (here: another connection holds the write lock) stays readable,
// and reaches the disk at the next Set of that key (even of the same value), at Flush, or when the
// store closes.
TEST(PrefsStore, RefusedWriteIsKeptAndRetried) {
  ScratchDir dir;
  auto store = PrefsStore::Open(dir.path());
  ASSERT_TRUE(store);
  for (const char* key : {"coin", "gem", "drink", "buyCount"}) store->SetInt(key, 1);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "prefs.db").c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once. A plain BEGIN would wait for its first write
  // statement, and the store's writes would go through.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture log;
    store->SetInt("coin", 2);
    store->SetInt("gem", 2);
    store->SetInt("buyCount", 2);
    store->DeleteKey("drink");
    store->Flush();  // still locked: a failed retry must lose nothing
    EXPECT_FALSE(log.lines.empty());
  }
  // The lock is still held here, so these answers must come from what the store remembers, not
  // from committed rows.
  EXPECT_EQ(store->GetInt("coin"), 2);
  EXPECT_FALSE(store->HasKey("drink"));
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  // Same value as in memory, but not yet on disk. It is committed with every other held write:
  // alone it would put on the disk a state the game never was in.
  store->SetInt("gem", 2);
  {
    // It is opened while the first store is still alive, so a write the first store merely holds
    // in memory would be missing here.
    auto onDisk = PrefsStore::Open(dir.path());  // a second view of what is committed
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->GetInt("gem"), 2);
    EXPECT_EQ(onDisk->GetInt("coin"), 2);
    EXPECT_FALSE(onDisk->HasKey("drink"));
  }
  // The held writes were due to be committed along with gem, so Flush must at least leave coin and
  // the deletion as they are. buyCount is read back from disk only here.
  store->Flush();
  {
    auto onDisk = PrefsStore::Open(dir.path());
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->GetInt("coin"), 2);
    EXPECT_EQ(onDisk->GetInt("buyCount"), 2);
    EXPECT_FALSE(onDisk->HasKey("drink"));
  }

  // Closing retries too.
  ASSERT_EQ(sqlite3_open((dir.path() / "prefs.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture log;
    store->SetInt("coin", 3);
  }
  // The lock must be released before the reset below, or the retry made while closing would be
  // refused as well.
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // Closing has to come before Open, because closing is what writes coin = 3. Assigning the result
  // of Open directly would open the new store first, and it could still read 2.
  store.reset();
  store = PrefsStore::Open(dir.path());
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("coin"), 3);
}

// ---- damaged files -------------------------------------------------------------------------

std::vector<Entry> Populate(const fs::path& dir) {
  // Forty values of 200 bytes make 8000 bytes of text, more than the 4096 bytes that one of the
  // truncations leaves.
  std::vector<Entry> entries;
  for (int i = 0; i < 40; ++i)  // several pages, so a truncation cuts into the table
    entries.push_back({"skillLv" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26))});
  // EXPECT is used because ASSERT returns without a value, which does not compile in a function
  // that returns one. The if below then keeps a failed Open from being dereferenced. The store
  // closes on return, so callers may alter the files right away.
  auto store = PrefsStore::Open(dir);
  EXPECT_TRUE(store);
  if (store)
    for (const Entry& e : entries) Set(*store, e.key, e.value);
  return entries;
}

void Truncate(const fs::path& p, uintmax_t size) { fs::resize_file(p, size); }

struct FileHarm {
  const char* what;
  std::function<void(const fs::path& db, const fs::path& key)> harm;
  // True where the key file exists but its length is not 32. A missing key leaves nothing to keep,
  // and a foreign key of the right length is not expected to be set aside.
  bool keyKeptAside;
};

// Each harm is applied to the files of a closed store and must lead to exactly one damage report.
// The SQLite header is 100 bytes long, so cutting at 60 lands inside it. An empty file counts as a
// valid empty database to SQLite, and the notes database is valid too, so for these an error from
// SQLite cannot be the only sign of damage.
const std::vector<FileHarm>& FileHarms() {
  static const std::vector<FileHarm> harms = {
      {"database replaced by garbage",
       [](const fs::path& db, const fs::path&) { WriteFile(db, std::string(9000, '\x5a')); }, false},
      {"database truncated to its first page", [](const fs::path& db, const fs::path&) { Truncate(db, 4096); }, false},
      {"database truncated inside its header", [](const fs::path& db, const fs::path&) { Truncate(db, 60); }, false},
      {"database truncated to half",
       [](const fs::path& db, const fs::path&) { Truncate(db, fs::file_size(db) / 2 + 100); }, false},
      {"database emptied", [](const fs::path& db, const fs::path&) { Truncate(db, 0); }, false},
      {"database of something else",
       [](const fs::path& db, const fs::path&) {
         // The old file is removed first, so that sqlite3_open creates a new database instead of
         // adding a table to the existing one.
         fs::remove(db);
         sqlite3* other = nullptr;
         sqlite3_open(db.c_str(), &other);
         sqlite3_exec(other, "CREATE TABLE notes(x); INSERT INTO notes VALUES(1)", nullptr, nullptr, nullptr);
         sqlite3_close(other);
       },
       false},
      {"key file missing", [](const fs::path&, const fs::path& key) { fs::remove(key); }, false},
      {"key file empty", [](const fs::path&, const fs::path& key) { Truncate(key, 0); }, true},
      {"key file one byte short", [](const fs::path&, const fs::path& key) { Truncate(key, 31); }, true},
      {"key file one byte long", [](const fs::path&, const fs::path& key) { WriteFile(key, ReadFile(key) + "x"); },
       true},
      {"key file of another install",
       [](const fs::path&, const fs::path& key) {
         // The test applies each harm twice. The first call writes 32 bytes of 0x11 and the next
         // 32 bytes of 0x12; repeating 0x11 could give the store the very key it is already using,
         // and no damage would appear.
         static char fill = 0x11;  // a different key each time
         WriteFile(key, std::string(32, fill++));
       },
       false},
  };
  return harms;
}

TEST(PrefsStore, DamagedFileIsSetAsideAndTheStoreStartsFresh) {
  for (const FileHarm& h : FileHarms()) {
    SCOPED_TRACE(h.what);
    ScratchDir dir;
    const fs::path db = dir.path() / "prefs.db", key = dir.path() / "prefs.key";
    const std::vector<Entry> entries = Populate(dir.path());
    h.harm(db, key);
    // Read after the harm, because the set-aside copies must match the damaged files, not the
    // original ones.
    const std::string dbBytes = ReadFile(db), keyBytes = ReadFile(key);

    // Declared before the store, so it outlives it and also catches lines logged while the store
    // closes.
    LogCapture log;
    auto store = PrefsStore::Open(dir.path());
    ASSERT_TRUE(store);
    ASSERT_EQ(store->Damage().size(), 1u);
    EXPECT_FALSE(store->Damage()[0].empty());
    EXPECT_TRUE(store->Keys().empty());
    ASSERT_FALSE(log.lines.empty());
    for (const std::string& line : log.lines)
      EXPECT_EQ(line.find("skillLv"), std::string::npos) << "key names stay out of the log";

    const auto dbAside = FilesStartingWith(dir.path(), "prefs.db.damaged-");
    // The database is set aside even when just the key was harmed, since its rows cannot be read
    // without the matching key.
    ASSERT_EQ(dbAside.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps thousands of binary bytes out of a failure message.
    EXPECT_TRUE(ReadFile(dbAside[0]) == dbBytes) << "set aside unchanged";
    const auto keyAside = FilesStartingWith(dir.path(), "prefs.key.damaged-");
    ASSERT_EQ(keyAside.size(), h.keyKeptAside ? 1u : 0u);
    if (h.keyKeptAside) {
      EXPECT_TRUE(ReadFile(keyAside[0]) == keyBytes) << "set aside unchanged";
    }

    // The fresh store works and is clean from then on.
    store->SetInt("stageNo", 3);
    store = PrefsStore::Open(dir.path());
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Damage().empty());
    EXPECT_EQ(store->GetInt("stageNo"), 3);

    // The same damage again within the same second keeps both set-aside copies.
    store.reset();
    // The store was reset first, so no open connection is using the files while they are altered.
    h.harm(db, key);
    store = PrefsStore::Open(dir.path());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Damage().size(), 1u);
    EXPECT_EQ(FilesStartingWith(dir.path(), "prefs.db.damaged-").size(), 2u);
  }
}

// ---- damaged rows --------------------------------------------------------------------------

using Rows = std::vector<std::pair<std::string, std::string>>;  // (id, box), in id order

// The harms pick rows by their position in this id order, not by key, so the test counts lost
// entries instead of naming them.
Rows ReadRows(sqlite3* db) {
  Rows rows;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT id, box FROM kv ORDER BY id", -1, &st, nullptr);
  auto blob = [&](int i) {
    // SQLite's blob pointer is valid only until the next step, so the bytes are copied. The length
    // is passed because a blob may contain zero bytes.
    return std::string(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
  };
  while (sqlite3_step(st) == SQLITE_ROW) rows.emplace_back(blob(0), blob(1));
  sqlite3_finalize(st);
  return rows;
}

// The row is found by its old id, so one statement can change the id and the box together. Passing
// the same id twice changes just the box.
void WriteRow(sqlite3* db, const std::string& oldId, const std::string& id, const std::string& box) {
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE kv SET id = ?1, box = ?2 WHERE id = ?3", -1, &st, nullptr), SQLITE_OK);
  sqlite3_bind_blob(st, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
  sqlite3_bind_blob(st, 2, box.data(), static_cast<int>(box.size()), SQLITE_TRANSIENT);
  sqlite3_bind_blob(st, 3, oldId.data(), static_cast<int>(oldId.size()), SQLITE_TRANSIENT);
  // SQLITE_DONE also results when no row matched, so oldId must come from a row that was actually
  // read.
  EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
  sqlite3_finalize(st);
}

// Works on a copy and inverts the lowest bit, so the byte is certain to change: 0x41 becomes 0x40.
// The position must lie inside the string.
std::string Flip(std::string s, size_t at) {
  s[at] = static_cast<char>(s[at] ^ 0x01);
  return s;
}

struct RowHarm {
  const char* what;
  std::function<void(sqlite3*, const Rows&)> harm;
  // How many entries must be missing after the next Open; the others must keep their values.
  size_t lost;
};

TEST(PrefsStore, RowThatFailsToAuthenticateIsDroppedOthersKept) {
  const std::vector<RowHarm> harms = {
      {"flipped nonce byte",
       [](sqlite3* db, const Rows& r) { WriteRow(db, r[0].first, r[0].first, Flip(r[0].second, 3)); }, 1},
      {"flipped ciphertext byte",
       [](sqlite3* db, const Rows& r) { WriteRow(db, r[2].first, r[2].first, Flip(r[2].second, 30)); }, 1},
      {"flipped tag byte",
       [](sqlite3* db, const Rows& r) {
         WriteRow(db, r[1].first, r[1].first, Flip(r[1].second, r[1].second.size() - 1));
       },
       1},
      {"flipped row id byte",
       [](sqlite3* db, const Rows& r) { WriteRow(db, r[0].first, Flip(r[0].first, 5), r[0].second); }, 1},
      {"box shortened",
       [](sqlite3* db, const Rows& r) { WriteRow(db, r[3].first, r[3].first, r[3].second.substr(0, 20)); }, 1},
      {"boxes of two rows swapped",
       [](sqlite3* db, const Rows& r) {
         // Row 0 is overwritten first, but r is a snapshot taken before the harm and still has its
         // old box for the second call. Both boxes are intact, so the two rows are lost only if a
         // box is tied to its own row.
         WriteRow(db, r[0].first, r[0].first, r[1].second);
         WriteRow(db, r[1].first, r[1].first, r[0].second);
       },
       2},
  };
  const std::vector<Entry> entries = {{"coin", int64_t{100}},      {"gem", int64_t{5}},
                                      {"lang", std::string("en")}, {"volSE", 0.5f},
                                      {"noticeOff", true},         {"userName", std::string("😁Student42")}};
  for (const RowHarm& h : harms) {
    SCOPED_TRACE(h.what);
    ScratchDir dir;
    const fs::path dbPath = dir.path() / "prefs.db";
    {
      auto store = PrefsStore::Open(dir.path());
      ASSERT_TRUE(store);
      for (const Entry& e : entries) Set(*store, e.key, e.value);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
    const Rows before = ReadRows(db);
    // Must stop the test on a mismatch, because the harms index up to r[3] without checking the
    // size.
    ASSERT_EQ(before.size(), entries.size());
    h.harm(db, before);
    sqlite3_close(db);

    LogCapture log;
    auto store = PrefsStore::Open(dir.path());
    ASSERT_TRUE(store);
    // One report is expected per Open, not per row: the swap loses two rows and still gives a
    // single entry.
    EXPECT_EQ(store->Damage().size(), 1u);
    EXPECT_FALSE(log.lines.empty());
    size_t kept = 0;
    for (const Entry& e : entries) {
      if (!store->HasKey(e.key)) continue;
      ExpectHolds(*store, e);
      ++kept;
    }
    // With six entries, one lost row leaves 5 and the swapped pair leaves 4. Each kept entry has
    // also passed ExpectHolds, so a row with a wrong value does not count as saved.
    EXPECT_EQ(kept, entries.size() - h.lost);

    // The copy beside it holds the database as it was found, damaged rows included.
    const auto aside = FilesStartingWith(dir.path(), "prefs.db.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    ASSERT_EQ(sqlite3_open(aside[0].c_str(), &db), SQLITE_OK);
    // All six rows must be in the copy, including those the store has dropped from its own
    // database.
    EXPECT_EQ(ReadRows(db).size(), entries.size());
    sqlite3_close(db);

    // The damaged rows are gone for good; the next open is clean.
    store = PrefsStore::Open(dir.path());
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Damage().empty());
    // The count matches the one before reopening, so the dropped rows did not return and the kept
    // ones were not lost.
    EXPECT_EQ(store->Keys().size(), entries.size() - h.lost);
  }
}

}  // namespace
}  // namespace qv
