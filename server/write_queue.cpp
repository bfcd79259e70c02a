#include "server/write_queue.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace qv::server {

namespace {
// Enough to amortise a commit; small enough that one slow batch does not hold many requests.
constexpr size_t kMaxBatch = 256;
}  // namespace

WriteQueue::WriteQueue(std::vector<std::unique_ptr<Store>> lanes) {
  if (lanes.empty()) throw std::invalid_argument("WriteQueue: no connection");
  for (auto& store : lanes) {
    m_lanes.push_back(std::make_unique<Lane>());
    m_lanes.back()->store = std::move(store);
  }
  for (auto& lane : m_lanes) lane->thread = std::thread([this, l = lane.get()] { Loop(*l); });
}

WriteQueue::~WriteQueue() {
  for (auto& lane : m_lanes) {
    {
      std::lock_guard lock(lane->mutex);
      lane->stopping = true;
    }
    lane->wake.notify_one();
  }
  for (auto& lane : m_lanes) lane->thread.join();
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
  size_t at =
      item.key.empty() ? m_nextKeyless.fetch_add(1, std::memory_order_relaxed) : std::hash<std::string>{}(item.key);
  Lane& lane = *m_lanes[at % m_lanes.size()];
  {
    std::lock_guard lock(lane.mutex);
    lane.items.push_back(std::move(item));
  }
  lane.wake.notify_one();
  return f;
}

void WriteQueue::Loop(Lane& lane) {
  for (;;) {
    std::deque<Item> batch;
    {
      std::unique_lock lock(lane.mutex);
      lane.wake.wait(lock, [&] { return lane.stopping || !lane.items.empty(); });
      if (lane.items.empty()) return;  // stopping and drained
      while (!lane.items.empty() && batch.size() < kMaxBatch) {
        batch.push_back(std::move(lane.items.front()));
        lane.items.pop_front();
      }
    }
    std::stable_sort(batch.begin(), batch.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    RunBatch(*lane.store, batch);
  }
}

void WriteQueue::RunAlone(Store& store, Item& item, RankDeltas& deltas) {
  if (!item.ranking) return item.job(store, deltas);
  RankingWrite* one = item.ranking.get();
  SaveRankings(store, std::span<RankingWrite* const>(&one, 1), deltas);
}

void WriteQueue::RunBatch(Store& store, std::deque<Item>& batch) {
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
    store.Begin();
    for (Item& it : batch)
      if (!together || !it.ranking) RunAlone(store, it, deltas);
    if (together) SaveRankings(store, rankings, deltas);
    FlushRankDeltas(store, deltas);
    store.Commit();
    m_generation.fetch_add(1, std::memory_order_acq_rel);
    for (Item& it : batch) it.done.set_value();
    return;
  } catch (...) {
    store.Rollback();
  }
  // One write failed (or the commit did): run each on its own so the others still land and the
  // failure reaches only its own request.
  for (Item& it : batch) {
    try {
      RankDeltas deltas;
      store.Begin();
      RunAlone(store, it, deltas);
      FlushRankDeltas(store, deltas);
      store.Commit();
      m_generation.fetch_add(1, std::memory_order_acq_rel);
      it.done.set_value();
    } catch (...) {
      store.Rollback();
      it.done.set_exception(std::current_exception());
    }
  }
}

}  // namespace qv::server
