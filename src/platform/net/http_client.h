// HttpClient: URL-encoded form POSTs that never block the caller, moved on once per frame, and
// the device's internet reachability.
//
// Post() hands back a request whose fields fill in when the transfer ends; the game reads them
// from its own timers (it polls, it is never called back). The client keeps every request until
// its transfer ends, also when nobody reads it any more. A transport provider (libcurl on the
// desktop) does the transfers; this base class adds what the driver steers:
//   - a reachability override (`net off` / `net on`): off also makes every new request fail at
//     the next poll, as a phone without signal does;
//   - a latency on game time: an answer is handed over no earlier than that many game seconds
//     (unscaled) after it was sent, whenever the transport got it. This is how scripted tests
//     put an answer at 4.9 s or 5.1 s of game time while the real transfer takes milliseconds.
//   - a start hold (SetStartHold): requests made in the first seconds of a run wait, in order,
//     and are begun together at the first Poll after the hold, so that loading the transport
//     (libcurl and its TLS stack, ~10 ms of CPU) does not delay the first frames. A held
//     request says so (HttpRequest::held); it counts as sent when the hold ends, and its
//     latency runs from then.
// It does not retry, follow redirects, cache, or parse answers.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv {

struct FrameTime;

struct HttpRequest {
  bool isDone = false;  // the answer or the failure is in
  std::string error;    // empty on success; a transport failure or "HTTP <status>"
  std::string text;     // the response body (also with an error status)
  long status = 0;      // HTTP status; 0 when no answer came
  bool held = false;    // waiting out the start hold: not sent yet (see SetStartHold)
};
using HttpRequestRef = std::shared_ptr<const HttpRequest>;

class HttpClient {
 public:
  // `time` is the frame clock whose unscaled time stamps requests and delivers answers.
  explicit HttpClient(const FrameTime& time) : m_time(time) {}
  virtual ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a POST of `formBody` (already URL-encoded) to `url`. Never blocks.
  HttpRequestRef Post(const std::string& url, const std::string& formBody);
  // Moves transfers on and hands over answers that are due. Once per frame.
  void Poll();
  // Requests sent whose transport has not finished yet (answers held back by the latency and
  // requests waiting out the start hold do not count). The driver paces game time by it.
  size_t InTransit() const;
  // Requests waiting out the start hold.
  size_t Held() const;
  // True unless the platform (or the override) says the internet is unreachable.
  bool InternetReachable() const;

  // Driver steering. nullopt gives reachability back to the platform.
  void SetReachableOverride(std::optional<bool> reachable) { m_reachable = reachable; }
  std::optional<bool> ReachableOverride() const { return m_reachable; }
  void SetLatency(double gameSeconds) { m_latency = gameSeconds > 0 ? gameSeconds : 0; }
  double Latency() const { return m_latency; }
  // Requests made before `seconds` of unscaled game time wait and begin at the first Poll from
  // then on, in the order they were made. Nothing waits for them meanwhile: a caller reads
  // its request as not done and held, and a caller's own time limit starts when it is sent.
  void SetStartHold(double seconds) { m_holdUntil = seconds; }

 protected:
  // One transfer of the provider. The provider sets `finished` and fills `result` when the
  // transport is done; the base delivers it to the caller's request when due.
  struct Transfer {
    std::shared_ptr<HttpRequest> request;
    double dueAt = 0;       // unscaled game seconds: not delivered before
    bool finished = false;  // the transport is done; `result` holds what came
    HttpRequest result;
    void* handle = nullptr;  // the provider's own
    bool held = false;       // waiting out the start hold; url and formBody kept until begun
    std::string url, formBody;
  };
  // Begins the transfer; on a failure to begin, sets finished with the error.
  virtual void Begin(Transfer& t, const std::string& url, const std::string& formBody) = 0;
  // Moves every unfinished transfer on without blocking; marks the finished ones.
  virtual void Pump(std::vector<std::unique_ptr<Transfer>>& transfers) = 0;
  // Releases a transfer's handle (finished or not).
  virtual void End(Transfer& t) = 0;
  virtual bool PlatformReachable() const = 0;
  // Ends every transfer; providers call it from their destructor while they still exist.
  void EndAll();

 private:
  const FrameTime& m_time;
  std::vector<std::unique_ptr<Transfer>> m_transfers;
  std::optional<bool> m_reachable;
  double m_latency = 0;
  double m_holdUntil = 0;  // unscaled game seconds
};

// The desktop provider: libcurl's multi interface, no signals, TLS verified, http and https
// only, no redirects; a transfer that takes longer than `timeoutSeconds` fails. libcurl is
// loaded at the first request (see http_transport.h).
std::unique_ptr<HttpClient> MakeCurlHttpClient(const FrameTime& time, long timeoutSeconds = 30);

// The platform's reachability on Linux: a default route (IPv4 or IPv6) through an interface
// other than loopback. Reads /proc/net/route and /proc/net/ipv6_route; the texts are parameters
// so tests can give their own.
bool HasDefaultRoute(const std::string& ipv4Routes, const std::string& ipv6Routes);
bool DesktopInternetReachable();

}  // namespace qv
