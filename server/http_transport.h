// HTTP/1.1 on Boost.Beast over Asio: a few I/O threads serve every connection, so an idle or
// slow socket holds a timer and a small buffer, never a thread. Handlers run on a worker pool,
// so no socket waits for another's database work. Per connection, requests are answered in the
// order they arrived (pipelining included).
//
// Limits, each answered and then the connection closed: request headers over maxHeaderBytes or
// maxHeaderFields → 431; a body over maxBody → 413, read no further than the limit (chunked
// bodies are counted as they stream in); a request Beast cannot parse → 400. Timeouts close the
// connection: headers (and the wait for the next request on a kept-alive connection) within
// headerTimeout, the body within bodyTimeout, the answer written within writeTimeout.
//
// Does not: TLS (a deployment terminates it in front), HTTP/2, compression.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "server/http_types.h"

namespace qv::server {

struct TransportLimits {
  std::chrono::milliseconds headerTimeout{10'000};
  std::chrono::milliseconds bodyTimeout{15'000};
  std::chrono::milliseconds writeTimeout{15'000};
  size_t maxHeaderBytes = 16 * 1024;
  size_t maxHeaderFields = 100;
  size_t maxBody = 64 * 1024;
  int backlog = 4096;              // the kernel caps it at net.core.somaxconn
  size_t maxConnections = 50'000;  // beyond it new connections are closed at once
  int ioThreads = 2;
  int workers = 32;  // the handler pool
};

class HttpTransport {
 public:
  // Runs on a worker thread, any number at once; may rewrite the request's client address
  // (the log shows what it leaves there).
  using Serve = std::function<void(Request&, Response&)>;
  // Called once per answered request (the transport's own refusals included), from any thread.
  using Log = std::function<void(const Request&, const Response&)>;

  HttpTransport(TransportLimits limits, Serve serve, Log log);
  ~HttpTransport();
  HttpTransport(const HttpTransport&) = delete;
  HttpTransport& operator=(const HttpTransport&) = delete;

  // Binds and listens; returns the bound port (port 0: any free one). Throws std::runtime_error.
  int Listen(const std::string& host, int port);
  // Serves until Stop(); returns once the I/O threads and the workers have finished.
  void Run();
  // From any thread, any number of times (also before Run): stops accepting, lets the requests
  // already read finish and their answers go out (at most 20 s), then ends Run.
  void Stop();

  struct Impl;  // with the connection type, in the .cpp only

 private:
  std::unique_ptr<Impl> m;
};

}  // namespace qv::server
