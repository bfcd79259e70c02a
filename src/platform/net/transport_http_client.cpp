// The desktop HttpClient: requests on an HttpTransport that is opened at the first request
// (the driver's steering and the reachability need none).
#include "platform/net/http_client.h"
#include "platform/net/http_transport.h"

namespace qv {

namespace {

// Begin opens the transport on first use, Pump matches finished handles to transfers, and End
// releases them; a transfer that failed to begin has no handle.
class TransportHttpClient final : public HttpClient {
 public:
  TransportHttpClient(const FrameTime& time, long timeoutSeconds) : HttpClient(time), m_timeout(timeoutSeconds) {}
  // The transfers end while the transport they run on is still here.
  ~TransportHttpClient() override { EndAll(); }

 private:
  void Begin(Transfer& t, const std::string& url, const std::string& formBody) override {
    std::string why;
    // The open is tried once; after a failure each later request fails with the saved reason.
    if (!m_tried) {
      m_tried = true;
      m_transport = OpenCurlTransport(m_timeout, &why);
      if (!m_transport) m_openFailure = why.empty() ? "the HTTP transport could not start" : why;
    }
    if (!m_transport) return Fail(t, m_openFailure);
    // The transport appends to this string until End, so the Transfer must stay at its address;
    // the list holds it by pointer, so growing the list does not move it.
    t.handle = m_transport->Begin(url, formBody, &t.result.text, &why);
    if (!t.handle) Fail(t, why);
  }

  void Pump(std::vector<std::unique_ptr<Transfer>>& transfers) override {
    if (!m_transport) return;
    m_transport->Pump([&](void* handle, long status, const std::string& error) {
      for (auto& t : transfers) {
        // A finished transfer keeps its handle while the latency holds it back, so it is passed
        // over here.
        if (t->handle != handle || t->finished) continue;
        t->result.status = status;
        // A transport error wins over the status. A 404 gives "HTTP 404" and keeps the body; a 302
        // leaves the error empty.
        if (!error.empty()) t->result.error = error;
        else if (status >= 400) t->result.error = "HTTP " + std::to_string(status);
        t->finished = true;
        return;
      }
    });
  }

  void End(Transfer& t) override {
    if (!t.handle || !m_transport) return;
    m_transport->End(t.handle);
    // Cleared so that a second End does nothing.
    t.handle = nullptr;
  }

  bool PlatformReachable() const override { return DesktopInternetReachable(); }

  static void Fail(Transfer& t, std::string why) {
    t.finished = true;
    t.result.error = std::move(why);
  }

  long m_timeout;
  bool m_tried = false;
  std::string m_openFailure;
  std::unique_ptr<HttpTransport> m_transport;
};

}  // namespace

std::unique_ptr<HttpClient> MakeCurlHttpClient(const FrameTime& time, long timeoutSeconds) {
  return std::make_unique<TransportHttpClient>(time, timeoutSeconds);
}

}  // namespace qv
