#include "server/service.h"

#include <chrono>

#include "server/fields.h"

namespace qv::server {

namespace {
// A write still queued after this is answered 503; the game gives up after 5 s anyway.
constexpr auto kWriteWait = std::chrono::seconds(15);
}  // namespace

bool Service::Write(Response& res, WriteQueue::Job job, std::string playerKey) {
  return Await(res, m_writes.Submit(std::move(job), std::move(playerKey)));
}

bool Service::WriteRanking(Response& res, std::shared_ptr<RankingWrite> write) {
  return Await(res, m_writes.SubmitRanking(std::move(write)));
}

bool Service::Await(Response& res, std::future<void> f) {
  if (f.wait_for(kWriteWait) != std::future_status::ready) {
    res.note = "store: write timed out";
    res.Text(503, "busy, try again later");
    return false;
  }
  try {
    f.get();
    return true;
  } catch (const std::exception& e) {
    res.note = std::string("store: ") + e.what();
    res.Text(503, "busy, try again later");
    return false;
  }
}

bool Service::Read(Response& res, const std::function<void(Store&)>& read) {
  try {
    auto lease = m_reads.Acquire();
    try {
      read(*lease);
    } catch (...) {
      lease.MarkBroken();
      throw;
    }
    return true;
  } catch (const std::exception& e) {
    res.note = std::string("store: ") + e.what();
    res.Text(503, "busy, try again later");
    return false;
  }
}

std::optional<protocol::Form> FormBody(const Request& req, Response& res) {
  auto form = protocol::ParseForm(req.body);
  if (!form) res.Text(400, "malformed form");
  return form;
}

std::optional<protocol::Form> FormQuery(const Request& req, Response& res) {
  auto q = QueryOf(req.target);
  if (!q) res.Text(400, "malformed query");
  return q;
}

}  // namespace qv::server
