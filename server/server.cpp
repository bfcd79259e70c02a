#include "server/server.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "server/database.h"
#include "server/fields.h"
#include "server/game_routes.h"
#include "server/rate_limit.h"
#include "server/router.h"
#include "server/service.h"
#include "server/store_pool.h"
#include "server/write_queue.h"

namespace qv::server {

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

namespace {

std::string RawPath(std::string_view target) { return std::string(target.substr(0, target.find_first_of("?#"))); }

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
  httplib::Server http;
  // SQLite only: checkpoints off the writer's thread, twice a second.
  std::unique_ptr<Store> checkpointStore;
  std::thread checkpointer;
  std::mutex checkpointMutex;
  std::condition_variable checkpointWake;
  bool stopping = false;

  ~Impl() {
    {
      std::lock_guard lock(checkpointMutex);
      stopping = true;
    }
    checkpointWake.notify_all();
    if (checkpointer.joinable()) checkpointer.join();
  }

  void StartCheckpoints() {
    checkpointStore = OpenStore(address);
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

  // One request through the rate limit and the routing table; a handler's exception is a 500.
  void Serve(const Request& req, Response& res) {
    if (!limiter.Allow(req.remoteAddr)) return res.Text(429, "too many requests");
    try {
      router.Dispatch(req, res);
    } catch (const std::exception& e) {
      res = Response{};
      res.note = std::string("error: ") + e.what();
      res.Text(500, "server error");
    }
  }

  void Log(const Request& req, const Response& res) const {
    if (config.quiet) return;
    std::fprintf(stdout, "%s %s %s %d%s%s\n", req.remoteAddr.c_str(), req.method.c_str(), req.path.c_str(), res.status,
                 res.note.empty() ? "" : " ", res.note.c_str());
    std::fflush(stdout);
  }

  void Hooks() {
    http.set_tcp_nodelay(true);
    http.set_payload_max_length(kMaxBody);
    http.set_keep_alive_max_count(1000);
    int threads = config.threads > 0 ? config.threads : 8;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // Every request is routed by our own table; the library only reads and writes HTTP.
    auto adapt = [this](const httplib::Request& in, httplib::Response& out) {
      Request req;
      req.method = in.method;
      req.target = in.target;
      req.path = RawPath(in.target);
      req.remoteAddr = in.remote_addr;
      req.headers.assign(in.headers.begin(), in.headers.end());
      req.body = in.body;
      Response res;
      Serve(req, res);
      Log(req, res);
      out.status = res.status;
      for (auto& [name, value] : res.headers) out.set_header(name, value);
      out.set_content(std::move(res.body), res.contentType);
    };
    http.Get(".*", adapt);
    http.Post(".*", adapt);
    http.Put(".*", adapt);
    http.Patch(".*", adapt);
    http.Delete(".*", adapt);
    http.Options(".*", adapt);
    // What the library refuses before routing (a body over the limit, a malformed request).
    http.set_error_handler([this](const httplib::Request& in, httplib::Response& out) {
      if (!out.body.empty()) return;  // our own answer, already logged
      Response res;
      // Bodies over the limit are a bad request of the client like any other oversize field.
      if (out.status == 413) res.Text(400, "body too large");
      else if (out.status >= 500) res.Text(out.status, "server error");
      else res.Text(out.status, "bad request");
      Request req;
      req.method = in.method;
      req.path = RawPath(in.target);
      req.remoteAddr = in.remote_addr;
      Log(req, res);
      out.status = res.status;
      out.set_content(std::move(res.body), res.contentType);
    });
  }
};

GameServer::GameServer(ServerConfig config, SharedSecrets secrets)
    : m(std::make_unique<Impl>(std::move(config), std::move(secrets))) {}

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
  }
  m->address.backgroundCheckpoint = !m->address.postgres;
  StoreAddress address = m->address;
  if (!address.postgres) m->StartCheckpoints();
  m->writes = std::make_unique<WriteQueue>(OpenStore(address));
  m->reads = std::make_unique<StorePool>([address] { return OpenStore(address); });
  m->service = std::make_unique<Service>(m->secrets, *m->writes, *m->reads);
  AddGameRoutes(m->router, *m->service);
  m->Hooks();
  int port = m->config.port == 0 ? m->http.bind_to_any_port(m->config.host)
                                 : (m->http.bind_to_port(m->config.host, m->config.port) ? m->config.port : -1);
  if (port <= 0) throw std::runtime_error("cannot listen on " + m->config.host + ":" + std::to_string(m->config.port));
  return port;
}

bool GameServer::Run() { return m->http.listen_after_bind(); }

void GameServer::Stop() { m->http.stop(); }

}  // namespace qv::server
