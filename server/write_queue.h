// All writes of the server go through a few lanes, each one connection on one thread, many
// requests per transaction: a request hands its write in and waits until the transaction holding
// it has committed (or failed), so an answered upload is stored. Under load one commit (and one
// fsync) serves every write that arrived meanwhile. A player's writes always take the same lane
// (by the hash of its key), so they commit in the order they came. Within a transaction the
// writes run in the order of their player key: every lane of every server on one database then
// locks player rows in the same order (and rank counts in key order, see FlushRankDeltas), so
// their transactions never deadlock each other.
// SQLite allows one writer at a time: it gets one lane. PostgreSQL gets several, so that one
// batch's round trips to the database overlap another's.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/database.h"
#include "server/store.h"

namespace qv::server {

class WriteQueue {
 public:
  using Job = std::function<void(Store&, RankDeltas&)>;

  // One lane per connection given (at least one).
  explicit WriteQueue(std::vector<std::unique_ptr<Store>> lanes);
  ~WriteQueue();  // finishes every queued write, then closes the connections

  // The future holds the job's exception if its transaction failed. `playerKey`: the player
  // whose rows the job writes (empty: none).
  std::future<void> Submit(Job job, std::string playerKey = {});
  // A ranking upload: the uploads of one batch are saved together (SaveRankings), the verdict
  // is in `write` once the future is ready.
  std::future<void> SubmitRanking(std::shared_ptr<RankingWrite> write);

  // Grows by one after every committed transaction (read it before reading what writes may
  // have changed: an unchanged value afterwards means nothing this server wrote came between).
  uint64_t Generation() const { return m_generation.load(std::memory_order_acquire); }

 private:
  struct Item {
    Job job;  // empty for a ranking upload
    std::string key;
    std::promise<void> done;
    std::shared_ptr<RankingWrite> ranking;
  };
  struct Lane {
    std::unique_ptr<Store> store;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Item> items;
    bool stopping = false;
    std::thread thread;
  };
  void Loop(Lane& lane);
  std::future<void> Push(Item item);
  void RunBatch(Store& store, std::deque<Item>& batch);
  void RunAlone(Store& store, Item& item, RankDeltas& deltas);

  std::vector<std::unique_ptr<Lane>> m_lanes;
  std::atomic<uint64_t> m_generation{0};
  std::atomic<size_t> m_nextKeyless{0};
};

}  // namespace qv::server
