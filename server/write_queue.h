// All writes of the server go through one connection on one thread, many requests per
// transaction: a request hands its write in and waits until the transaction holding it has
// committed (or failed), so an answered upload is stored. Under load one commit (and one fsync)
// serves every write that arrived meanwhile. Within a transaction the writes run in the order of
// their player key (writes of one player in the order they came): every server on one database
// then locks player rows in the same order, so their transactions never deadlock each other.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/database.h"
#include "server/store.h"

namespace qv::server {

class WriteQueue {
 public:
  using Job = std::function<void(Store&, RankDeltas&)>;

  explicit WriteQueue(std::unique_ptr<Store> store);
  ~WriteQueue();  // finishes every queued write, then closes the connection

  // The future holds the job's exception if its transaction failed. `playerKey`: the player
  // whose rows the job writes (empty: none).
  std::future<void> Submit(Job job, std::string playerKey = {});
  // A ranking upload: the uploads of one batch are saved together (SaveRankings), the verdict
  // is in `write` once the future is ready.
  std::future<void> SubmitRanking(std::shared_ptr<RankingWrite> write);

 private:
  struct Item {
    Job job;  // empty for a ranking upload
    std::string key;
    std::promise<void> done;
    std::shared_ptr<RankingWrite> ranking;
  };
  void Loop();
  std::future<void> Push(Item item);
  void RunBatch(std::deque<Item>& batch);
  void RunAlone(Item& item, RankDeltas& deltas);

  std::unique_ptr<Store> m_store;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<Item> m_items;
  bool m_stopping = false;
  std::thread m_thread;
};

}  // namespace qv::server
