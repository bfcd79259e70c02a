// quorvane-server --port P --db URL --data DIR [--host H] [--settings FILE] [--threads N]
//                 [--rate-limit PER_SECOND] [--rate-burst N] [--header-timeout-ms N]
//                 [--body-timeout-ms N] [--trust-proxy ADDRESS] [--quiet]
// Prints "listening on http://HOST:PORT" once the port is bound; stops cleanly on SIGTERM or
// SIGINT (running requests finish, queued writes are committed), exit status 0.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "server/server.h"
#include "server/store.h"

namespace {

int Usage(const char* why) {
  std::fprintf(stderr,
               "quorvane-server: %s\n"
               "usage: quorvane-server [--port P] [--db sqlite|sqlite:FILE|postgresql://...] [--data DIR]\n"
               "                       [--host H] [--settings FILE] [--threads N] [--rate-limit PER_SECOND]\n"
               "                       [--rate-burst N] [--header-timeout-ms N] [--body-timeout-ms N]\n"
               "                       [--trust-proxy ADDRESS] [--quiet]\n",
               why);
  return 2;
}

bool ParseInt(const char* s, long lo, long hi, long& out) {
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (!*s || *end || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  qv::server::ServerConfig config;
  config.settingsFile = QV_SETTINGS_FILE;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    long n = 0;
    if (a == "--quiet") {
      config.quiet = true;
      continue;
    }
    const char* v = value();
    if (!v) return Usage(("missing value after " + a).c_str());
    if (a == "--port") {
      if (!ParseInt(v, 0, 65535, n)) return Usage("bad --port");
      config.port = static_cast<int>(n);
    } else if (a == "--db") {
      config.db = v;
    } else if (a == "--data") {
      config.dataDir = v;
    } else if (a == "--host") {
      config.host = v;
    } else if (a == "--settings") {
      config.settingsFile = v;
    } else if (a == "--threads") {
      if (!ParseInt(v, 1, 1024, n)) return Usage("bad --threads");
      config.limits.workers = static_cast<int>(n);
    } else if (a == "--rate-limit") {
      if (!ParseInt(v, 0, 1000000, n)) return Usage("bad --rate-limit");
      config.ratePerSecond = static_cast<double>(n);
    } else if (a == "--rate-burst") {
      if (!ParseInt(v, 1, 1000000, n)) return Usage("bad --rate-burst");
      config.rateBurst = static_cast<double>(n);
    } else if (a == "--trust-proxy") {
      config.trustedProxy = v;
    } else if (a == "--header-timeout-ms") {
      if (!ParseInt(v, 1, 3'600'000, n)) return Usage("bad --header-timeout-ms");
      config.limits.headerTimeout = std::chrono::milliseconds(n);
    } else if (a == "--body-timeout-ms") {
      if (!ParseInt(v, 1, 3'600'000, n)) return Usage("bad --body-timeout-ms");
      config.limits.bodyTimeout = std::chrono::milliseconds(n);
    } else {
      return Usage(("unknown option " + a).c_str());
    }
  }

  // Signals go to one waiting thread only, so that stopping never runs inside a handler.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<qv::server::GameServer> server;
  int port = 0;
  try {
    auto secrets = qv::server::LoadSharedSecrets(config.settingsFile);
    server = std::make_unique<qv::server::GameServer>(config, std::move(secrets));
    port = server->Start();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorvane-server: %s\n", e.what());
    return 1;
  }
  auto address = qv::server::ParseStoreAddress(config.db, config.dataDir);
  std::printf("listening on http://%s:%d (store %s)\n", config.host.c_str(), port,
              qv::server::RedactAddress(address).c_str());
  std::fflush(stdout);

  std::atomic<bool> served{false};
  std::thread signals([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    // A signal that came before the accept loop started would be lost on it: ask until it ends.
    while (!served) {
      server->Stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  bool ok = server->Run();
  served = true;
  if (!ok) pthread_kill(signals.native_handle(), SIGTERM);  // wakes the signal thread to be joined
  signals.join();
  server.reset();  // commits what is queued, closes the store
  std::printf("stopped\n");
  return ok ? 0 : 1;
}
