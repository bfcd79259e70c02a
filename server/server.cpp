#include "server/server.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "server/database.h"
#include "server/fields.h"
#include "server/game_routes.h"
#include "server/http_transport.h"
#include "server/rate_limit.h"
#include "server/request_log.h"
#include "server/router.h"
#include "server/service.h"
#include "server/store_pool.h"
#include "server/transfer.h"
#include "server/write_queue.h"

namespace qv::server {

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

namespace {

// Write connections to PostgreSQL (SQLite takes one writer at a time): enough that the round
// trips of one batch overlap those of the next, few enough that many servers fit the database's
// connection limit beside their read connections.
constexpr size_t kPostgresWriteLanes = 4;

// An IPv4 or IPv6 address as text (what a proxy writes), nothing else.
bool IsAddressText(std::string_view s) {
  if (s.empty() || s.size() > 45) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '.' || c == ':'))
      return false;
  return true;
}

}  // namespace

struct GameServer::Impl {
  ServerConfig config;
  SharedSecrets secrets;
  StoreAddress address;
  std::unique_ptr<WriteQueue> writes;
  std::unique_ptr<StorePool> reads;
  std::unique_ptr<Service> service;
  Router router;
  RateLimiter limiter;
  std::mutex logMutex;
  std::unique_ptr<HttpTransport> http;
  // SQLite only: checkpoints off the writer's thread, twice a second.
  std::unique_ptr<Store> checkpointStore;
  // Started only for SQLite; otherwise it stays unjoinable, which the destructor checks. It uses
  // checkpointStore, so it must be joined before that store is destroyed.
  std::thread checkpointer;
  std::mutex checkpointMutex;
  std::condition_variable checkpointWake;
  bool stopping = false;

  // The flag is set under the mutex so the checkpoint thread cannot miss it between testing the
  // flag and going to sleep. The join comes in the destructor's body, before any member goes away;
  // destroying a thread that is still joinable would end the process.
  ~Impl() {
    {
      std::lock_guard lock(checkpointMutex);
      stopping = true;
    }
    checkpointWake.notify_all();
    if (checkpointer.joinable()) checkpointer.join();
  }

  void StartCheckpoints(const StoreAddress& migrated) {
    checkpointStore = OpenStore(migrated);
    checkpointer = std::thread([this] {
      std::unique_lock lock(checkpointMutex);
      while (!checkpointWake.wait_for(lock, std::chrono::milliseconds(500), [this] { return stopping; })) {
        lock.unlock();
        checkpointStore->Checkpoint();
        lock.lock();
      }
    });
  }

  Impl(ServerConfig c, SharedSecrets s)
      : config(std::move(c)), secrets(std::move(s)), limiter(config.ratePerSecond, config.rateBurst) {}

  std::atomic<int64_t> lastSweepMs{0};

  // On PostgreSQL the buckets live in the database, so the limit holds across every server on
  // it; when the database does not answer, each server limits on its own meanwhile.
  bool Allow(const std::string& client) {
    if (config.ratePerSecond <= 0) return true;
    if (!address.postgres) return limiter.Allow(client);
    int64_t nowMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    auto rate = static_cast<int64_t>(config.ratePerSecond), burst = static_cast<int64_t>(config.rateBurst * 1000);
    try {
      auto lease = reads->Acquire();
      try {
        auto rows = (*lease).Run(Stmt::kTakeToken, {client, burst, nowMs, rate});
        int64_t last = lastSweepMs;
        if (nowMs - last > 60'000 && lastSweepMs.compare_exchange_strong(last, nowMs))
          (*lease).Run(Stmt::kSweepRateBuckets, {nowMs - burst / std::max<int64_t>(rate, 1) - 1000});
        return rows.empty() || rows[0].Int(0) == 1;
      } catch (...) {
        lease.MarkBroken();
        throw;
      }
    } catch (const std::exception&) {
      return limiter.Allow(client);
    }
  }

  // One request through the rate limit and the routing table; a handler's exception is a 500.
  void Serve(Request& req, Response& res) {
    // Behind a proxy every request comes from the proxy: the client is the address it names,
    // believed only from the proxy given.
    if (!config.trustedProxy.empty() && req.remoteAddr == config.trustedProxy)
      if (const std::string* real = req.Header("X-Real-IP"); real && IsAddressText(*real)) req.remoteAddr = *real;
    if (!Allow(req.remoteAddr)) return res.Text(429, "too many requests");
    try {
      router.Dispatch(req, res);
    } catch (const std::exception& e) {
      res = Response{};
      res.note = std::string("error: ") + e.what();
      res.Text(500, "server error");
    }
  }

  void Log(const Request& req, const Response& res) {
    if (config.quiet) return;
    std::string line = LogLine(req, res);
    line += '\n';
    std::lock_guard lock(logMutex);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  }
};

GameServer::GameServer(ServerConfig config, SharedSecrets secrets)
    : m(std::make_unique<Impl>(std::move(config), std::move(secrets))) {}

// Defined here because Impl is incomplete in the header and unique_ptr needs the full type to
// delete it.
GameServer::~GameServer() = default;

int GameServer::Start() {
  m->address = ParseStoreAddress(m->config.db, m->config.dataDir);
  if (!m->address.postgres) {
    std::filesystem::path dir = std::filesystem::path(m->address.target).parent_path();
    // A folder the server makes holds only its database: private to the server's user.
    if (!dir.empty() && !std::filesystem::exists(dir)) {
      std::filesystem::create_directories(dir);
      std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    }
    // The database is created private to the server's user whatever the umask; SQLite gives its
    // -wal and -shm files the database file's mode.
    int fd = ::open(m->address.target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
  }
  m->address.backgroundCheckpoint = !m->address.postgres;
  StoreAddress address = m->address;
  std::vector<std::unique_ptr<Store>> lanes;
  lanes.push_back(OpenStore(address));  // migrates the database
  address.migrated = true;
  while (lanes.size() < (address.postgres ? kPostgresWriteLanes : size_t{1})) lanes.push_back(OpenStore(address));
  if (!address.postgres) m->StartCheckpoints(address);
  m->writes = std::make_unique<WriteQueue>(std::move(lanes));
  m->reads = std::make_unique<StorePool>([address] { return OpenStore(address); });
  m->config.limits.maxBody = kMaxBody;
  m->service = std::make_unique<Service>(m->secrets, *m->writes, *m->reads);
  AddGameRoutes(m->router, *m->service);
  AddTransferRoutes(m->router, *m->service);
  m->http = std::make_unique<HttpTransport>(
      m->config.limits, [impl = m.get()](Request& q, Response& r) { impl->Serve(q, r); },
      [impl = m.get()](const Request& q, const Response& r) { impl->Log(q, r); });
  return m->http->Listen(m->config.host, m->config.port);
}

bool GameServer::Run() {
  m->http->Run();
  return true;
}

void GameServer::Stop() {
  if (m->http) m->http->Stop();
}

}  // namespace qv::server
