#include "platform/net/http_client.h"

#include <algorithm>

#include "platform/time/clock.h"

namespace qv {

HttpClient::~HttpClient() = default;

HttpRequestRef HttpClient::Post(const std::string& url, const std::string& formBody) {
  auto t = std::make_unique<Transfer>();
  t->request = std::make_shared<HttpRequest>();
  t->dueAt = m_time.unscaledTime + m_latency;
  if (m_reachable == false) {
    t->finished = true;
    t->result.isDone = true;
    t->result.error = "no network";
  } else {
    Begin(*t, url, formBody);
  }
  HttpRequestRef r = t->request;
  m_transfers.push_back(std::move(t));
  return r;
}

void HttpClient::Poll() {
  if (m_transfers.empty()) return;
  Pump(m_transfers);
  const double now = m_time.unscaledTime;
  std::erase_if(m_transfers, [&](std::unique_ptr<Transfer>& t) {
    if (!t->finished || now < t->dueAt) return false;
    End(*t);
    t->result.isDone = true;
    *t->request = std::move(t->result);
    return true;
  });
}

size_t HttpClient::InTransit() const {
  return static_cast<size_t>(
      std::count_if(m_transfers.begin(), m_transfers.end(), [](const auto& t) { return !t->finished; }));
}

bool HttpClient::InternetReachable() const { return m_reachable ? *m_reachable : PlatformReachable(); }

void HttpClient::EndAll() {
  for (auto& t : m_transfers) End(*t);
  m_transfers.clear();
}

}  // namespace qv
