// HttpTransport: what moves the bytes of HttpClient's requests (libcurl on the desktop). The
// client keeps the requests, the latency and the reachability; a transport only starts,
// advances and ends transfers. It is opened at the first request, so a run that sends nothing
// never loads the transport (nor its TLS stack).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace qv {

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // Starts a POST of `formBody` to `url`; the body of the answer is appended to *sink, which
  // stays valid until End. Returns the transfer's handle, or null with the reason.
  virtual void* Begin(const std::string& url, const std::string& formBody, std::string* sink, std::string* why) = 0;
  // Moves every transfer on without blocking; `done` is called once for each that finished,
  // with its HTTP status (0 when no answer came) and the transport's error (empty when none).
  using Done = std::function<void(void* handle, long status, const std::string& error)>;
  virtual void Pump(const Done& done) = 0;
  // Releases a transfer, finished or not.
  virtual void End(void* handle) = 0;
};

// libcurl's multi interface: no signals, TLS verified, http and https only, no redirects; a
// transfer that takes longer than `timeoutSeconds` fails. Null with the reason when it cannot
// start. In the game executable this opens the network module first (libcurl is not linked
// into the executable).
std::unique_ptr<HttpTransport> OpenCurlTransport(long timeoutSeconds, std::string* why);

}  // namespace qv
