#include "platform/prefs/wal_syncer.h"

#include <system_error>

#include "platform/log.h"

namespace qv {

namespace {
sqlite3* Connect(const std::filesystem::path& db, std::string* why) {
  sqlite3* conn = nullptr;
  int rc = sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_db_config(conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // NORMAL on this connection is what makes a checkpoint sync the log first and the database
  // after; the busy wait covers the writer restarting the log at the same moment.
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(conn, "PRAGMA synchronous=NORMAL; PRAGMA busy_timeout=2000;", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    *why = conn ? sqlite3_errmsg(conn) : sqlite3_errstr(rc);
    sqlite3_close(conn);
    return nullptr;
  }
  return conn;
}
}  // namespace

std::unique_ptr<WalSyncer> WalSyncer::Start(const std::filesystem::path& db, std::string* why) {
  std::unique_ptr<WalSyncer> s(new WalSyncer(db));
  try {
    s->m_thread = std::thread([p = s.get()] { p->Run(); });
  } catch (const std::system_error& e) {
    *why = std::string("no thread: ") + e.what();
    return nullptr;
  }
  return s;
}

WalSyncer::WalSyncer(std::filesystem::path path) : m_path(std::move(path)) {}

WalSyncer::~WalSyncer() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_one();
  if (m_thread.joinable()) m_thread.join();
  sqlite3_close(m_db);  // null when it never synced
}

void WalSyncer::Committed() {
  {
    std::lock_guard lock(m_mutex);
    if (m_commits == m_syncedUpTo) m_firstUnsynced = std::chrono::steady_clock::now();
    ++m_commits;
  }
  m_wake.notify_one();
}

void WalSyncer::SyncNow() {
  {
    std::lock_guard lock(m_mutex);
    m_urgent = true;
  }
  m_wake.notify_one();
}

bool WalSyncer::WaitSynced(std::chrono::milliseconds timeout) {
  std::unique_lock lock(m_mutex);
  const uint64_t target = m_commits;
  m_urgent = true;
  m_wake.notify_one();
  return m_synced.wait_for(lock, timeout, [&] { return m_syncedUpTo >= target; });
}

uint64_t WalSyncer::Failures() const {
  std::lock_guard lock(m_mutex);
  return m_failures;
}

WalSyncer::Outcome WalSyncer::Checkpoint() {
  if (!m_db) {
    std::string why;
    m_db = Connect(m_path, &why);
    if (!m_db) {
      LogLine("prefs: background sync cannot open the database, retrying: " + why);
      return Outcome::Failed;
    }
  }
  int log = 0, done = 0;
  const int rc = sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &done);
  // A checkpoint that could not copy every frame still synced the log it read, so the
  // commits are on the disk either way; only an error means they may not be.
  if (rc == SQLITE_OK) return Outcome::Synced;
  // A lock held for a moment (the writer's own checkpoint, a commit rewriting the index) is
  // no failure: the sync is tried again shortly.
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return Outcome::Busy;
  LogLine(std::string("prefs: background sync failed, retrying: ") + sqlite3_errmsg(m_db));
  // A connection that met a full disk keeps failing after space is back; a new one does not.
  std::string why;
  if (sqlite3* fresh = Connect(m_path, &why)) {
    sqlite3_close(m_db);
    m_db = fresh;
  }
  return Outcome::Failed;
}

void WalSyncer::Run() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [&] { return m_stop || m_urgent || m_commits != m_syncedUpTo; });
    if (!m_stop && !m_urgent) m_wake.wait_until(lock, m_firstUnsynced + kDelay, [&] { return m_stop || m_urgent; });
    if (m_stop) return;  // the store's close syncs what is left
    const uint64_t target = m_commits;
    m_urgent = false;
    lock.unlock();
    const Outcome outcome = Checkpoint();
    lock.lock();
    if (outcome == Outcome::Synced) {
      m_syncedUpTo = std::max(m_syncedUpTo, target);
      m_synced.notify_all();
    } else if (outcome == Outcome::Busy) {
      m_firstUnsynced = std::chrono::steady_clock::now() - kDelay + kBusyRetry;
    } else {
      ++m_failures;
      // Try again after the usual delay rather than spinning on a full disk.
      m_firstUnsynced = std::chrono::steady_clock::now();
    }
  }
}

}  // namespace qv
