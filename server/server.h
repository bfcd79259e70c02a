// The game's HTTP server: the transport that reads requests into our own Request type, passes
// them through the per-client rate limit and the routing table (the endpoints are in
// game_routes.h and their siblings) and writes the answers. Writes go through the write queue,
// pages read from a pool of connections. One log line per request: client, method, path (never
// the query: it carries the tokens), status and, for store failures, the reason.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/http_transport.h"
#include "server/secrets.h"

namespace qv::server {

struct ServerConfig {
  std::string host = "127.0.0.1";
  int port = 8086;  // 0: any free port
  std::string db;   // see ParseStoreAddress
  std::string dataDir = "quorvane-server-data";
  std::string settingsFile;
  TransportLimits limits;     // limits.workers: the handler threads (--threads)
  double ratePerSecond = 10;  // per client address; 0 turns the limit off
  double rateBurst = 40;
  bool quiet = false;  // no request log lines
  // The address of a proxy in front (nginx): requests from it name their client in X-Real-IP,
  // which the rate limit and the log then use. Empty: the peer is the client.
  std::string trustedProxy;
};

class GameServer {
 public:
  GameServer(ServerConfig config, SharedSecrets secrets);
  ~GameServer();
  // Opens the store (migrating it) and binds the port; returns the bound port. Throws on failure.
  int Start();
  // Serves until Stop(); returns false when serving failed.
  bool Run();
  // From any thread (the signal thread): stops accepting, lets running requests finish.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

// Unix seconds of the server clock.
int64_t NowSeconds();

}  // namespace qv::server
