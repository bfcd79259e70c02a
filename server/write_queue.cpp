#include "server/write_queue.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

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
  return Push(Item{std::move(job), std::move(playerKey), {}, nullptr});
}

std::future<void> WriteQueue::SubmitRanking(std::shared_ptr<RankingWrite> write) {
  std::string key = write->up.uid;
  return Push(Item{{}, std::move(key), {}, std::move(write)});
}

std::future<void> WriteQueue::Push(Item item) {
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

void WriteQueue::RunAlone(Item& item, RankDeltas& deltas) {
  if (!item.ranking) return item.job(*m_store, deltas);
  RankingWrite* one = item.ranking.get();
  SaveRankings(*m_store, std::span<RankingWrite* const>(&one, 1), deltas);
}

void WriteQueue::RunBatch(std::deque<Item>& batch) {
  // The ranking uploads are saved together after the other writes. That keeps each player's
  // writes in order unless one player has both kinds in this batch: then all run one by one.
  std::vector<RankingWrite*> rankings;
  std::set<std::string_view> rankingKeys, otherKeys;
  for (Item& it : batch) {
    if (it.ranking) {
      rankings.push_back(it.ranking.get());
      rankingKeys.insert(it.key);
    } else {
      otherKeys.insert(it.key);
    }
  }
  bool together =
      std::none_of(otherKeys.begin(), otherKeys.end(), [&](std::string_view k) { return rankingKeys.contains(k); });
  try {
    RankDeltas deltas;
    m_store->Begin();
    for (Item& it : batch)
      if (!together || !it.ranking) RunAlone(it, deltas);
    if (together) SaveRankings(*m_store, rankings, deltas);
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
      RunAlone(it, deltas);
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
