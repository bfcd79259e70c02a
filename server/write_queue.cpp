#include "server/write_queue.h"

#include <algorithm>

namespace qv::server {

namespace {
// Enough to amortise a commit; small enough that one slow batch does not hold many requests.
constexpr size_t kMaxBatch = 256;
}  // namespace

WriteQueue::WriteQueue(std::unique_ptr<Store> store) : m_store(std::move(store)), m_thread([this] { Loop(); }) {}

WriteQueue::~WriteQueue() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_one();
  m_thread.join();
}

std::future<void> WriteQueue::Submit(Job job, std::string playerKey) {
  Item item{std::move(job), std::move(playerKey), {}};
  auto f = item.done.get_future();
  {
    std::lock_guard lock(m_mutex);
    m_items.push_back(std::move(item));
  }
  m_wake.notify_one();
  return f;
}

void WriteQueue::Loop() {
  for (;;) {
    std::deque<Item> batch;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [&] { return m_stopping || !m_items.empty(); });
      if (m_items.empty()) return;  // stopping and drained
      while (!m_items.empty() && batch.size() < kMaxBatch) {
        batch.push_back(std::move(m_items.front()));
        m_items.pop_front();
      }
    }
    std::stable_sort(batch.begin(), batch.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    RunBatch(batch);
  }
}

void WriteQueue::RunBatch(std::deque<Item>& batch) {
  try {
    RankDeltas deltas;
    m_store->Begin();
    for (Item& it : batch) it.job(*m_store, deltas);
    FlushRankDeltas(*m_store, deltas);
    m_store->Commit();
    for (Item& it : batch) it.done.set_value();
    return;
  } catch (...) {
    m_store->Rollback();
  }
  // One write failed (or the commit did): run each on its own so the others still land and the
  // failure reaches only its own request.
  for (Item& it : batch) {
    try {
      RankDeltas deltas;
      m_store->Begin();
      it.job(*m_store, deltas);
      FlushRankDeltas(*m_store, deltas);
      m_store->Commit();
      it.done.set_value();
    } catch (...) {
      m_store->Rollback();
      it.done.set_exception(std::current_exception());
    }
  }
}

}  // namespace qv::server
