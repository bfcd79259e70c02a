// The store under faults of its environment and of its files: a full disk at open and while
// playing, a read-only mount, a forbidden key, a database that only opens read-only, a damaged
// write-ahead log, damage found while a log is beside the database, file modes, the size of the
// log, background syncing and batches cut short by a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <set>
#include <thread>

#include "platform/log.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/prefs_test_support.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::FilesStartingWith;
using test::ReadFile;

// Damage is told once: a write after it survives the next start, which finds nothing.
void ExpectToldOnce(std::unique_ptr<PrefsStore> store, const fs::path& dir) {
  store->SetInt("after", 1);
  store.reset();
  store = PrefsStore::Open(dir);
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->Damage().empty());
  EXPECT_EQ(store->GetInt("after"), 1);
}
using test::ScratchDir;
using test::SmallDisk;
using test::Snapshot;
using test::WriteFile;
using Kind = PrefsOpenFailure::Kind;

fs::path Wal(const fs::path& dir) { return dir / "prefs.db-wal"; }

// Runs `body` in a child that then dies by SIGKILL with the store `body` returns still open: no
// destructor runs and no file is closed, as when the game is killed.
template <class F>
void InKilledChild(F body) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::unique_ptr<PrefsStore> open = body();
    ::raise(SIGKILL);
    ::_exit(99);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the child failed early: " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

uint32_t Be32(const std::string& b, size_t at) {
  auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
  return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}

// Page numbers of the frames in a log, in order.
std::vector<uint32_t> FramePages(const std::string& wal) {
  std::vector<uint32_t> pages;
  if (wal.size() < 32) return pages;
  const size_t frame = 24 + Be32(wal, 8);
  for (size_t at = 32; at + frame <= wal.size(); at += frame) pages.push_back(Be32(wal, at));
  return pages;
}

// Bytes of one frame (header and page) of a log.
size_t Frame(const std::string& wal) { return 24 + Be32(wal, 8); }

std::string Flipped(std::string s, size_t at) {
  s[at] = static_cast<char>(s[at] ^ 0x10);
  return s;
}

mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

void WriteCounters(PrefsStore& s, int from, int to) {
  for (int i = from; i < to; ++i) s.SetInt("counter" + std::to_string(i), i);
}

// ---- the environment ------------------------------------------------------------------------

TEST(PrefsStoreFault, FullDiskAtOpenChangesNothingAndSaysSo) {
  SmallDisk disk(512 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  const fs::path dir = disk.path() / "save";
  {
    auto store = PrefsStore::Open(dir);
    ASSERT_TRUE(store);
    WriteCounters(*store, 0, 20);
  }
  // A clean close removes the shared-memory file; opening must grow a new one.
  ASSERT_FALSE(fs::exists(dir / "prefs.db-shm"));
  const auto before = Snapshot(dir);
  disk.Fill();

  PrefsOpenFailure failure;
  EXPECT_EQ(PrefsStore::Open(dir, &failure), nullptr);
  EXPECT_EQ(failure.kind, Kind::DiskFull) << failure.detail;
  EXPECT_FALSE(failure.path.empty());
  EXPECT_EQ(Snapshot(dir), before) << "no file changed, none set aside";

  disk.Free();
  auto store = PrefsStore::Open(dir, &failure);
  ASSERT_TRUE(store) << failure.detail;
  EXPECT_TRUE(store->Damage().empty());
  EXPECT_EQ(store->GetInt("counter19", -1), 19);
}

TEST(PrefsStoreFault, ReadOnlyFolderChangesNothingAndSaysSo) {
  SmallDisk disk(512 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  const fs::path dir = disk.path() / "save";
  {
    auto store = PrefsStore::Open(dir);
    ASSERT_TRUE(store);
    WriteCounters(*store, 0, 5);
  }
  const auto before = Snapshot(dir);
  disk.SetReadOnly(true);
  PrefsOpenFailure failure;
  EXPECT_EQ(PrefsStore::Open(dir, &failure), nullptr);
  EXPECT_EQ(failure.kind, Kind::ReadOnly) << failure.detail;
  // A fresh install on a read-only disk is refused the same way.
  EXPECT_EQ(PrefsStore::Open(disk.path() / "other", &failure), nullptr);
  EXPECT_EQ(failure.kind, Kind::ReadOnly) << failure.detail;
  disk.SetReadOnly(false);
  EXPECT_EQ(Snapshot(dir), before);
  auto store = PrefsStore::Open(dir);
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->Damage().empty());
  EXPECT_EQ(store->GetInt("counter4", -1), 4);
}

// A refused start changes no byte of any file and adds none, whatever it had done before it was
// refused: SQLite rebuilt the index of a killed game's log and began a frame, a fresh install
// made its key, damage was set aside. Each case is a folder as a start finds it, then a disk
// that refuses.
TEST(PrefsStoreFault, RefusedStartLeavesEveryByteAsFound) {
  enum class Refusal { Full, ReadOnly };
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    Refusal refusal;
  };
  auto killedGame = [](const fs::path& dir) {
    InKilledChild([&] {
      auto store = PrefsStore::Open(dir);
      if (store) WriteCounters(*store, 0, 40);
      return store;
    });
  };
  auto cleanSave = [](const fs::path& dir) {
    auto store = PrefsStore::Open(dir);
    ASSERT_TRUE(store);
    WriteCounters(*store, 0, 5);
  };
  const std::vector<Case> cases = {
      {"killed game, full disk", killedGame, Refusal::Full},
      {"killed game, read-only disk", killedGame, Refusal::ReadOnly},
      {"fresh install, full disk", [](const fs::path& dir) { fs::create_directory(dir); }, Refusal::Full},
      {"damaged database, full disk",
       [](const fs::path& dir) {
         fs::create_directory(dir);
         WriteFile(dir / "prefs.key", std::string(32, 'k'));
         WriteFile(dir / "prefs.db", std::string(9000, '\x5a'));
       },
       Refusal::Full},
      {"damaged key, full disk",
       [&](const fs::path& dir) {
         cleanSave(dir);
         WriteFile(dir / "prefs.key", "short");
       },
       Refusal::Full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmallDisk disk(512 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
    const fs::path dir = disk.path() / "save";
    c.prepare(dir);
    const auto before = Snapshot(dir, true);
    if (c.refusal == Refusal::Full) disk.Fill();
    else disk.SetReadOnly(true);
    PrefsOpenFailure failure;
    EXPECT_EQ(PrefsStore::Open(dir, &failure), nullptr);
    EXPECT_EQ(failure.kind, c.refusal == Refusal::Full ? Kind::DiskFull : Kind::ReadOnly) << failure.detail;
    EXPECT_EQ(Snapshot(dir, true), before);
    if (c.refusal == Refusal::ReadOnly) disk.SetReadOnly(false);
    disk.Free();
    EXPECT_TRUE(PrefsStore::Open(dir, &failure)) << failure.detail;
  }
}

// A folder it may write to but does not need to create still becomes the player's alone, and a
// refused fresh install takes back the folders it made.
TEST(PrefsStoreFault, ExistingFolderIsMadePrivateOrSaidOnce) {
  ScratchDir scratch;
  const fs::path own = scratch.path() / "own";
  ASSERT_TRUE(fs::create_directory(own));
  ASSERT_EQ(::chmod(own.c_str(), 0755), 0);
  EXPECT_TRUE(PrefsStore::Open(own));
  EXPECT_EQ(ModeOf(own), 0700u);

  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another account";
  const fs::path shared = scratch.path() / "shared";
  ASSERT_TRUE(fs::create_directory(shared));
  ASSERT_EQ(::chmod(shared.c_str(), 0775), 0);
  ASSERT_EQ(::chown(shared.c_str(), 65534, 65534), 0);
  std::vector<std::string> lines;
  const LogSink old = SetLogSink([&](std::string_view l) { lines.emplace_back(l); });
  {
    auto store = PrefsStore::Open(shared);
    EXPECT_TRUE(store);
  }
  SetLogSink(old);
  EXPECT_EQ(ModeOf(shared), 0775u) << "another account's folder is left as it is";
  const auto told = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("stays open to others (mode 0775)") != std::string::npos;
  });
  EXPECT_EQ(told, 1);

  SmallDisk disk(512 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  disk.Fill();
  EXPECT_EQ(PrefsStore::Open(disk.path() / "a" / "b"), nullptr);
  EXPECT_FALSE(fs::exists(disk.path() / "a"));
}

// The key and database belong to another user: Open fails for the permission, and the files
// it could not read are not taken for damage.
TEST(PrefsStoreFault, ForbiddenKeyChangesNothingAndSaysSo) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a child as another user";
  ScratchDir dir;
  {
    auto store = PrefsStore::Open(dir.path());
    ASSERT_TRUE(store);
    WriteCounters(*store, 0, 5);
  }
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);  // the folder can be listed, not the files
  const auto before = Snapshot(dir.path());
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    PrefsOpenFailure failure;
    const bool opened = PrefsStore::Open(dir.path(), &failure) != nullptr;
    ::_exit(opened ? 1 : failure.kind == Kind::Permission ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened anyway, 2: another reason, 3: no user change";
  EXPECT_EQ(Snapshot(dir.path()), before);
}

// A folder of the player's own that the player may not write is refused the same way whether
// the last game was closed cleanly or killed: with the log and its index left behind SQLite
// could write its pages, but nothing else the store must be able to do (keep damage aside,
// create the log again after a clean close) would work.
TEST(PrefsStoreFault, FolderThePlayerMayNotWriteIsRefusedWithOrWithoutALog) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a child as another user";
  constexpr uid_t kPlayer = 65534;
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "the last game was killed" : "the last game closed cleanly");
    ScratchDir dir;
    if (killed) {
      InKilledChild([&] {
        auto store = PrefsStore::Open(dir.path());
        if (!store) ::_exit(2);
        WriteCounters(*store, 0, 5);
        return store;
      });
      ASSERT_TRUE(fs::exists(Wal(dir.path())));
    } else {
      auto store = PrefsStore::Open(dir.path());
      ASSERT_TRUE(store);
      WriteCounters(*store, 0, 5);
    }
    for (const auto& e : fs::directory_iterator(dir.path())) ASSERT_EQ(::chown(e.path().c_str(), kPlayer, kPlayer), 0);
    ASSERT_EQ(::chown(dir.path().c_str(), kPlayer, kPlayer), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
    const auto before = Snapshot(dir.path());
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (::setgid(kPlayer) != 0 || ::setuid(kPlayer) != 0) ::_exit(3);
      PrefsOpenFailure failure;
      const bool opened = PrefsStore::Open(dir.path(), &failure) != nullptr;
      ::_exit(opened ? 1 : failure.kind == Kind::ReadOnly ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened anyway, 2: another reason, 3: no user change";
    EXPECT_EQ(Snapshot(dir.path()), before);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
  }
}

// A key whose database is gone is told once; a key beside a new database not yet renamed is a
// first start killed in that moment, and nothing was lost.
TEST(PrefsStoreFault, KeyWithoutItsDatabaseIsToldUnlessAFirstStartWasKilled) {
  for (const bool killedFirstStart : {false, true}) {
    SCOPED_TRACE(killedFirstStart ? "killed before the new database took its name" : "the database was lost");
    ScratchDir dir;
    {
      auto store = PrefsStore::Open(dir.path());
      ASSERT_TRUE(store);
      WriteCounters(*store, 0, 5);
    }
    const fs::path db = dir.path() / "prefs.db";
    if (killedFirstStart) fs::rename(db, dir.path() / "prefs.db.new");
    else fs::remove(db);
    auto store = PrefsStore::Open(dir.path());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("counter4", -1), -1) << "a fresh start";
    if (killedFirstStart) {
      EXPECT_TRUE(store->Damage().empty()) << store->Damage()[0];
      EXPECT_FALSE(fs::exists(dir.path() / "prefs.db.new"));
      continue;
    }
    ASSERT_EQ(store->Findings().size(), 1u);
    EXPECT_EQ(store->Findings()[0].kind, PrefsDamage::Kind::DatabaseMissing);
    ExpectToldOnce(std::move(store), dir.path());
  }
}

// A header whose write-version byte asks for a newer writer makes SQLite open the file
// read-only although the file and folder may be written: that is damage, not the player's rights.
// It is set aside unchanged and the game starts fresh, instead of refusing every start.
TEST(PrefsStoreFault, DatabaseThatOpensReadOnlyDespiteItsRightsIsSetAside) {
  ScratchDir dir;
  {
    auto store = PrefsStore::Open(dir.path());
    ASSERT_TRUE(store);
    WriteCounters(*store, 0, 5);
  }
  const fs::path db = dir.path() / "prefs.db";
  std::string bytes = ReadFile(db);
  ASSERT_GT(bytes.size(), 100u);
  bytes[18] = 3;
  WriteFile(db, bytes);
  PrefsOpenFailure failure;
  auto store = PrefsStore::Open(dir.path(), &failure);
  ASSERT_TRUE(store) << failure.detail;
  ASSERT_EQ(store->Findings().size(), 1u);
  EXPECT_EQ(store->Findings()[0].kind, PrefsDamage::Kind::DatabaseSetAside);
  const auto aside = FilesStartingWith(dir.path(), "prefs.db.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(ReadFile(aside[0]) == bytes) << "kept as found";
  ExpectToldOnce(std::move(store), dir.path());
}

// Writes refused on a full disk are held in memory and counted once; with space again they
// reach the disk and nothing is lost.
TEST(PrefsStoreFault, FullDiskWhilePlayingLosesNothingAndIsToldOnce) {
  SmallDisk disk(4 * 1024 * 1024);  // room for the log that the held writes need once freed
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  const fs::path dir = disk.path() / "save";
  auto store = PrefsStore::Open(dir);
  ASSERT_TRUE(store);
  WriteCounters(*store, 0, 10);
  EXPECT_TRUE(store->Saving());
  disk.Fill();
  const std::string big(1500, 'x');
  int written = 0;
  for (; written < 3000 && store->Saving(); ++written)
    store->SetString("text" + std::to_string(written), big + std::to_string(written));
  ASSERT_FALSE(store->Saving()) << "the disk never filled";
  for (int i = written; i < written + 20; ++i) store->SetString("text" + std::to_string(i), big + std::to_string(i));
  store->SetInt("counter0", 1000);
  EXPECT_EQ(store->SaveFailures(), 1u) << "one episode, however many writes failed";
  EXPECT_EQ(store->GetInt("counter0"), 1000);

  disk.Free();
  store->Flush();
  EXPECT_TRUE(store->Saving());
  store.reset();
  store = PrefsStore::Open(dir);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("counter0"), 1000);
  for (int i = 0; i < written + 20; ++i)
    ASSERT_EQ(store->GetString("text" + std::to_string(i)), big + std::to_string(i)) << i;
}

// ---- the files --------------------------------------------------------------------------------

TEST(PrefsStoreFault, EveryFileIsPrivate) {
  ScratchDir dir;
  const mode_t old = ::umask(022);
  const fs::path save = dir.path() / "save";
  {
    auto store = PrefsStore::Open(save);
    ASSERT_TRUE(store);
    store->SetInt("stageNo", 3);
    EXPECT_EQ(ModeOf(save), 0700u);
    for (const char* f : {"prefs.db", "prefs.db-wal", "prefs.db-shm", "prefs.key"})
      EXPECT_EQ(ModeOf(save / f), 0600u) << f;
  }
  // Files an older version made 0644 are made private at open.
  ASSERT_EQ(::chmod((save / "prefs.db").c_str(), 0644), 0);
  ASSERT_EQ(::chmod((save / "prefs.key").c_str(), 0644), 0);
  {
    auto store = PrefsStore::Open(save);
    ASSERT_TRUE(store);
    EXPECT_EQ(ModeOf(save / "prefs.db"), 0600u);
    EXPECT_EQ(ModeOf(save / "prefs.key"), 0600u);
  }
  // A damaged database set aside stays private too.
  WriteFile(save / "prefs.db", std::string(9000, '\x5a'));
  {
    auto store = PrefsStore::Open(save);
    ASSERT_TRUE(store);
    const auto aside = FilesStartingWith(save, "prefs.db.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ModeOf(aside[0]), 0600u);
  }
  ::umask(old);
}

// Damage found while a log is beside the database (a killed game): the database and its log are
// set aside exactly as found; closing SQLite must not fold the log into the damaged file.
TEST(PrefsStoreFault, DamagedDatabaseIsSetAsideWithItsLogUnchanged) {
  ScratchDir dir;
  {
    auto store = PrefsStore::Open(dir.path());
    ASSERT_TRUE(store);
    for (int i = 0; i < 40; ++i) store->SetString("skillLv" + std::to_string(i), std::string(200, 'a'));
  }
  InKilledChild([&] {
    auto store = PrefsStore::Open(dir.path());
    if (!store) ::_exit(2);
    store->SetInt("coin", 5);
    return store;
  });
  const fs::path db = dir.path() / "prefs.db";
  const std::string wal = ReadFile(Wal(dir.path()));
  const std::vector<uint32_t> inLog = FramePages(wal);
  ASSERT_FALSE(inLog.empty());
  std::string bytes = ReadFile(db);
  const size_t pages = bytes.size() / 4096;
  ASSERT_GE(pages, 3u);
  const std::set<uint32_t> logged(inLog.begin(), inLog.end());
  uint32_t victim = 0;
  for (uint32_t p = static_cast<uint32_t>(pages); p >= 2 && !victim; --p)
    if (!logged.count(p)) victim = p;
  ASSERT_NE(victim, 0u);
  std::fill(bytes.begin() + (victim - 1) * 4096, bytes.begin() + victim * 4096, '\x5a');
  WriteFile(db, bytes);

  auto store = PrefsStore::Open(dir.path());
  ASSERT_TRUE(store);
  ASSERT_EQ(store->Findings().size(), 1u);
  EXPECT_EQ(store->Findings()[0].kind, PrefsDamage::Kind::DatabaseSetAside);
  const auto aside = FilesStartingWith(dir.path(), "prefs.db.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(ReadFile(aside[0]) == bytes) << "the database as found";
  EXPECT_TRUE(ReadFile(aside[0].string() + "-wal") == wal) << "its log as found";
}

struct LogHarm {
  const char* what;
  std::function<std::string(const std::string& wal)> harm;
  bool told;  // damage the player must hear of; else the torn end of a killed write
};

// Each harm with SQLite's index of the log beside it and without it (a cache any start may
// lack): the mark the store keeps beside the database tells a log cut back without the index.
TEST(PrefsStoreFault, DamagedLogIsKeptAsideAndTold) {
  const std::vector<LogHarm> harms = {
      {"flipped byte in an early frame's page", [](const std::string& w) { return Flipped(w, 32 + 24 + 100); }, true},
      {"flipped byte in a middle frame's header",
       [](const std::string& w) {
         const size_t frame = 24 + Be32(w, 8);
         return Flipped(w, 32 + 5 * frame + 2);
       },
       true},
      {"flipped byte in the log header", [](const std::string& w) { return Flipped(w, 5); }, true},
      // The index beside the log records its last committed frame: a log cut short, or one whose
      // frames change generation before that frame, lost committed writes.
      {"salt byte flipped in a middle frame's header",
       [](const std::string& w) { return Flipped(w, 32 + 5 * Frame(w) + 9); }, true},
      {"salt byte flipped in the last frame's header",
       [](const std::string& w) { return Flipped(w, w.size() - Frame(w) + 13); }, true},
      {"checksum byte flipped in the last frame's header",
       [](const std::string& w) { return Flipped(w, w.size() - Frame(w) + 17); }, true},
      {"flipped byte in the last frame's page", [](const std::string& w) { return Flipped(w, w.size() - 10); }, true},
      {"log cut at a frame boundary", [](const std::string& w) { return w.substr(0, w.size() - 2 * Frame(w)); }, true},
      {"log cut inside the last frame", [](const std::string& w) { return w.substr(0, w.size() - 100); }, true},
      {"log cut inside a middle frame", [](const std::string& w) { return w.substr(0, 32 + 4 * Frame(w) + 1000); },
       true},
      {"log cut to its header", [](const std::string& w) { return w.substr(0, 32); }, true},
      {"log emptied", [](const std::string&) { return std::string(); }, true},
      // A kill tears only what follows the last commit: a frame beyond the index's end.
      {"torn frame after the last commit",
       [](const std::string& w) { return w + w.substr(w.size() - Frame(w), Frame(w) - 100); }, false},
      {"damaged frame after the last commit",
       [](const std::string& w) { return w + Flipped(w.substr(w.size() - Frame(w)), 200); }, false},
  };
  for (const bool withIndex : {true, false})
    for (const LogHarm& h : harms) {
      SCOPED_TRACE(std::string(h.what) + (withIndex ? ", index beside it" : ", no index"));
      ScratchDir dir;
      InKilledChild([&] {
        auto store = PrefsStore::Open(dir.path());
        if (!store) ::_exit(2);
        WriteCounters(*store, 0, 30);
        return store;
      });
      const std::string wal = ReadFile(Wal(dir.path()));
      ASSERT_GE(FramePages(wal).size(), 10u);
      const std::string damaged = h.harm(wal);
      WriteFile(Wal(dir.path()), damaged);
      if (!withIndex) fs::remove(dir.path() / "prefs.db-shm");
      const std::string db = ReadFile(dir.path() / "prefs.db");

      auto store = PrefsStore::Open(dir.path());
      ASSERT_TRUE(store);
      const auto aside = FilesStartingWith(dir.path(), "prefs.db.damaged-");
      if (!h.told) {
        EXPECT_TRUE(store->Damage().empty());
        EXPECT_TRUE(aside.empty());
        EXPECT_EQ(store->GetInt("counter29", -1), 29) << "every committed write is kept";
        continue;
      }
      ASSERT_EQ(store->Findings().size(), 1u);
      EXPECT_EQ(store->Findings()[0].kind, PrefsDamage::Kind::LogDamaged);
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_TRUE(ReadFile(aside[0].string() + "-wal") == damaged) << "the log as found";
      EXPECT_TRUE(ReadFile(aside[0]) == db);
      EXPECT_EQ(ModeOf(aside[0].string() + "-wal"), 0600u);
      // Told once: the damaged log does not come back at the next start.
      ExpectToldOnce(std::move(store), dir.path());
    }
}

// The mark speaks only of the log it was written for: after a clean close, a log cut back by
// the store itself or a damaged mark, a killed start without the index finds no damage.
TEST(PrefsStoreFault, LogMarkOfAnotherLogSaysNothing) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& dir)> before;  // on a store closed cleanly after 30 writes
  } cases[] = {
      {"a clean close, then a killed start", [](const fs::path&) {}},
      {"a killed start that wrote nothing",
       [](const fs::path& dir) { InKilledChild([&] { return PrefsStore::Open(dir); }); }},
      {"a damaged mark",
       [](const fs::path& dir) { WriteFile(dir / "prefs.db-mark", Flipped(ReadFile(dir / "prefs.db-mark"), 13)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    {
      auto store = PrefsStore::Open(dir.path());
      ASSERT_TRUE(store);
      WriteCounters(*store, 0, 30);
    }
    ASSERT_TRUE(fs::exists(dir.path() / "prefs.db-mark"));
    c.before(dir.path());
    InKilledChild([&] {
      auto store = PrefsStore::Open(dir.path());
      if (!store) ::_exit(2);
      WriteCounters(*store, 30, 33);
      return store;
    });
    fs::remove(dir.path() / "prefs.db-shm");
    auto store = PrefsStore::Open(dir.path());
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Damage().empty()) << store->Damage()[0];
    EXPECT_EQ(store->GetInt("counter32", -1), 32);
    EXPECT_EQ(ModeOf(dir.path() / "prefs.db-mark"), 0600u);
  }
}

// ---- the log and syncing ------------------------------------------------------------------

// A write that meets the write lock held by another connection of the database for a moment —
// as the background sync's connection takes it when it reads the log's index while a commit
// rewrites it — waits for it instead of failing "database is locked".
TEST(PrefsStoreFault, WriteWaitsOutALockHeldForAMoment) {
  ScratchDir dir;
  auto store = PrefsStore::Open(dir.path());
  ASSERT_TRUE(store);
  WriteCounters(*store, 0, 5);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir.path() / "prefs.db").c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
      sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    store->SetInt("during" + std::to_string(round), round);
    release.join();
  }
  sqlite3_close(other);
  EXPECT_EQ(store->SaveFailures(), 0u);
  store.reset();
  store = PrefsStore::Open(dir.path());
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("during2", -1), 2);
}

// The log stays bounded however many writes come, and commits are checkpointed (synced to the
// disk) in the background without any flush.
TEST(PrefsStoreFault, LogStaysBoundedAndIsSyncedInTheBackground) {
  ScratchDir dir;
  auto store = PrefsStore::Open(dir.path());
  ASSERT_TRUE(store);
  uintmax_t largest = 0;
  for (int i = 0; i < 4000; ++i) {
    store->SetInt("coin", i);
    if (i % 100 == 0) largest = std::max(largest, fs::file_size(Wal(dir.path())));
  }
  EXPECT_LE(largest, 4u * 1024 * 1024) << "log bytes at the peak of a burst";
  // Once synced, the log is cut back to its size limit at the next commit.
  ASSERT_TRUE(store->WaitSynced(10));
  store->SetInt("coin", -2);
  EXPECT_LE(fs::file_size(Wal(dir.path())), 1024u * 1024 + 8192) << "log bytes after a sync";

  // The shared-memory index says how far the log is copied into the database: the last frame
  // (offset 16) against the frames backfilled (offset 96).
  store->SetInt("coin", -1);
  auto backfilled = [&] {
    const std::string shm = ReadFile(dir.path() / "prefs.db-shm");
    if (shm.size() < 100) return false;
    uint32_t mx, done;
    std::memcpy(&mx, shm.data() + 16, 4);
    std::memcpy(&done, shm.data() + 96, 4);
    return mx > 0 && mx == done;
  };
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!backfilled() && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(backfilled()) << "nothing synced the last write";
  EXPECT_TRUE(store->WaitSynced(10));
}

// A batch killed before its commit leaves none of its writes; a committed one leaves all.
TEST(PrefsStoreFault, BatchIsAllOrNothingUnderKill) {
  const std::vector<std::string> keys = {"bootCount", "stageNo", "uid", "userName", "lang"};
  for (size_t killAfter = 1; killAfter <= keys.size() + 1; ++killAfter) {
    SCOPED_TRACE("killed after write " + std::to_string(killAfter));
    ScratchDir dir;
    InKilledChild([&] {
      auto store = PrefsStore::Open(dir.path());
      if (!store) ::_exit(2);
      size_t writes = 0;
      store->SetWriteHook([&] {
        if (++writes == killAfter) ::raise(SIGKILL);
      });
      store->Begin();
      for (const std::string& k : keys) store->SetString(k, "v");
      store->Commit();
      return store;
    });
    auto store = PrefsStore::Open(dir.path());
    ASSERT_TRUE(store);
    size_t present = 0;
    for (const std::string& k : keys) present += store->HasKey(k);
    // Killed inside the batch: nothing. Killed after its commit (no write hook fired): all.
    EXPECT_EQ(present, killAfter <= keys.size() ? 0u : keys.size());
  }
}

}  // namespace
}  // namespace qv
