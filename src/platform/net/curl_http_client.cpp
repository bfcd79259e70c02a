// The desktop transport of HttpClient: libcurl's multi interface, pumped without waiting.
// Built into the network module of the game executable and linked directly into tests.
#include <curl/curl.h>

#include <mutex>

#include "platform/net/http_transport.h"

namespace qv {

namespace {

size_t AppendBody(char* data, size_t size, size_t n, void* user) {
  static_cast<std::string*>(user)->append(data, size * n);
  return size * n;
}

class CurlTransport final : public HttpTransport {
 public:
  CurlTransport(CURLM* multi, long timeoutSeconds) : m_multi(multi), m_timeout(timeoutSeconds) {}
  ~CurlTransport() override { curl_multi_cleanup(m_multi); }

  void* Begin(const std::string& url, const std::string& formBody, std::string* sink, std::string* why) override {
    CURL* easy = curl_easy_init();
    if (!easy) {
      *why = "the HTTP transport could not start";
      return nullptr;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, m_timeout);
    // The body is copied: the caller's text may go before the transfer ends.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(formBody.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, formBody.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, sink);
    if (curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
      curl_easy_cleanup(easy);
      *why = "the HTTP transport refused the request";
      return nullptr;
    }
    return easy;
  }

  void Pump(const Done& done) override {
    int running = 0;
    curl_multi_perform(m_multi, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(m_multi, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      long code = 0;
      curl_easy_getinfo(m->easy_handle, CURLINFO_RESPONSE_CODE, &code);
      std::string error = m->data.result != CURLE_OK ? curl_easy_strerror(m->data.result) : "";
      CURL* easy = m->easy_handle;
      // Done with the connection now; the handle itself goes when the answer is handed over.
      curl_multi_remove_handle(m_multi, easy);
      done(easy, code, error);
    }
  }

  void End(void* handle) override {
    auto* easy = static_cast<CURL*>(handle);
    curl_multi_remove_handle(m_multi, easy);  // no-op when already removed
    curl_easy_cleanup(easy);
  }

 private:
  CURLM* m_multi;
  long m_timeout;
};

std::unique_ptr<HttpTransport> OpenTransport(long timeoutSeconds, std::string* why) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURLM* multi = curl_multi_init();
  if (!multi) {
    *why = "the HTTP transport could not start";
    return nullptr;
  }
  return std::make_unique<CurlTransport>(multi, timeoutSeconds);
}

}  // namespace

std::unique_ptr<HttpTransport> OpenCurlTransport(long timeoutSeconds, std::string* why) {
  return OpenTransport(timeoutSeconds, why);
}

}  // namespace qv

// The network module's entry (quorvane-net.so), opened by the game executable at the first
// request.
extern "C" qv::HttpTransport* QvOpenCurlTransport(long timeoutSeconds, std::string* why) {
  return qv::OpenTransport(timeoutSeconds, why).release();
}
