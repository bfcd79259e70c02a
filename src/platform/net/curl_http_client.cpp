// The desktop transport of HttpClient: libcurl's multi interface, pumped without waiting.
#include <curl/curl.h>

#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/net/http_client.h"

namespace qv {

namespace {

size_t AppendBody(char* data, size_t size, size_t n, void* user) {
  static_cast<std::string*>(user)->append(data, size * n);
  return size * n;
}

class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient(const FrameTime& time, long timeoutSeconds)
      : HttpClient(time), m_multi(curl_multi_init()), m_timeout(timeoutSeconds) {}
  ~CurlHttpClient() override {
    EndAll();
    if (m_multi) curl_multi_cleanup(m_multi);
  }

 private:
  void Begin(Transfer& t, const std::string& url, const std::string& formBody) override {
    CURL* easy = m_multi ? curl_easy_init() : nullptr;
    if (!easy) {
      Fail(t, "the HTTP transport could not start");
      return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, m_timeout);
    // The body is copied: the caller's text may go before the transfer ends.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(formBody.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, formBody.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t.result.text);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    if (curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
      curl_easy_cleanup(easy);
      Fail(t, "the HTTP transport refused the request");
      return;
    }
    t.handle = easy;
  }

  void Pump(std::vector<std::unique_ptr<Transfer>>&) override {
    int running = 0;
    curl_multi_perform(m_multi, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(m_multi, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      if (!t) continue;
      long code = 0;
      curl_easy_getinfo(m->easy_handle, CURLINFO_RESPONSE_CODE, &code);
      t->result.status = code;
      if (m->data.result != CURLE_OK)
        t->result.error = curl_easy_strerror(m->data.result);
      else if (code >= 400)
        t->result.error = "HTTP " + std::to_string(code);
      t->finished = true;
      // Done with the connection now; the handle itself goes when the answer is handed over.
      curl_multi_remove_handle(m_multi, m->easy_handle);
    }
  }

  void End(Transfer& t) override {
    if (!t.handle) return;
    auto* easy = static_cast<CURL*>(t.handle);
    curl_multi_remove_handle(m_multi, easy);  // no-op when already removed
    curl_easy_cleanup(easy);
    t.handle = nullptr;
  }

  bool PlatformReachable() const override { return DesktopInternetReachable(); }

  static void Fail(Transfer& t, std::string why) {
    t.finished = true;
    t.result.error = std::move(why);
  }

  CURLM* m_multi;
  long m_timeout;
};

std::string ReadFile(const char* path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

std::unique_ptr<HttpClient> MakeCurlHttpClient(const FrameTime& time, long timeoutSeconds) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  return std::make_unique<CurlHttpClient>(time, timeoutSeconds);
}

bool HasDefaultRoute(const std::string& ipv4Routes, const std::string& ipv6Routes) {
  constexpr unsigned long kUp = 0x1, kReject = 0x200;
  {
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ... (hexadecimal), after a header.
    std::istringstream in(ipv4Routes);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::istringstream f(line);
      std::string iface, dest, gateway, flags, refcnt, use, metric, mask;
      if (!(f >> iface >> dest >> gateway >> flags >> refcnt >> use >> metric >> mask)) continue;
      unsigned long fl = std::strtoul(flags.c_str(), nullptr, 16);
      if (iface != "lo" && dest == "00000000" && mask == "00000000" && (fl & kUp) && !(fl & kReject)) return true;
    }
  }
  // dest dest_len src src_len next_hop metric refcnt use flags iface, no header.
  std::istringstream in(ipv6Routes);
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    std::string dest, destLen, src, srcLen, hop, metric, refcnt, use, flags, iface;
    if (!(f >> dest >> destLen >> src >> srcLen >> hop >> metric >> refcnt >> use >> flags >> iface)) continue;
    unsigned long fl = std::strtoul(flags.c_str(), nullptr, 16);
    if (iface != "lo" && destLen == "00" && dest == std::string(32, '0') && (fl & kUp) && !(fl & kReject))
      return true;
  }
  return false;
}

bool DesktopInternetReachable() {
  return HasDefaultRoute(ReadFile("/proc/net/route"), ReadFile("/proc/net/ipv6_route"));
}

}  // namespace qv
