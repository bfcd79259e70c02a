/*
 * Keeps each POST as a Transfer from Post until Poll delivers it into the HttpRequest shared with
 * the caller. Post fails the transfer, parks it during the start hold, or begins it. Poll releases
 * parked transfers, pumps the transport, then delivers what is both finished and due, all measured
 * on unscaled frame time.
 */
#include "platform/net/http_client.h"

#include <algorithm>

#include "platform/time/clock.h"

namespace qv {

HttpClient::~HttpClient() = default;

HttpRequestRef HttpClient::Post(const std::string& url, const std::string& formBody) {
  auto t = std::make_unique<Transfer>();
  t->request = std::make_shared<HttpRequest>();
  // With a latency of 5, a request made at 2.0 whose transfer finishes at 2.1 is delivered by the
  // first Poll at 7.0 or later.
  t->dueAt = m_time.unscaledTime + m_latency;
  if (m_reachable == false) {
    t->finished = true;
    t->result.isDone = true;
    t->result.error = "no network";
  } else if (m_time.unscaledTime < m_holdUntil) {
    t->held = true;
    t->request->held = true;
    t->url = url;
    t->formBody = formBody;
  } else {
    Begin(*t, url, formBody);
  }
  HttpRequestRef r = t->request;
  m_transfers.push_back(std::move(t));
  return r;
}

void HttpClient::Poll() {
  if (m_transfers.empty()) return;
  const double now = m_time.unscaledTime;
  if (now >= m_holdUntil) {
    for (auto& t : m_transfers) {
      if (!t->held) continue;
      t->held = false;
      t->request->held = false;
      // Replaces the due time set in Post: made at 1, released at 3 with latency 5, it is due at
      // 8, not 6.
      t->dueAt = now + m_latency;
      // The device went offline while the request waited: it fails as one made now would.
      if (m_reachable == false) {
        t->finished = true;
        t->result.error = "no network";
      } else {
        Begin(*t, t->url, t->formBody);
      }
      t->url.clear();
      t->formBody.clear();
    }
  }
  Pump(m_transfers);
  std::erase_if(m_transfers, [&](std::unique_ptr<Transfer>& t) {
    if (!t->finished || now < t->dueAt) return false;
    // The handle must be released here, as destroying the Transfer would not do it.
    End(*t);
    t->result.isDone = true;
    *t->request = std::move(t->result);
    return true;
  });
}

size_t HttpClient::InTransit() const {
  return static_cast<size_t>(
      std::count_if(m_transfers.begin(), m_transfers.end(), [](const auto& t) { return !t->finished && !t->held; }));
}

size_t HttpClient::Held() const {
  return static_cast<size_t>(
      std::count_if(m_transfers.begin(), m_transfers.end(), [](const auto& t) { return t->held; }));
}

bool HttpClient::InternetReachable() const { return m_reachable ? *m_reachable : PlatformReachable(); }

// Requests cut off here never become done, but callers can still read them through their shared
// pointer.
void HttpClient::EndAll() {
  for (auto& t : m_transfers) End(*t);
  m_transfers.clear();
}

}  // namespace qv
