// What every endpoint handler shares: the shared secrets, the one write queue (writes commit in
// batches, an answered write is stored) and the pool of read connections, with the refusals
// all handlers give alike. Endpoint modules take a Service and add their routes to the Router.
#pragma once

#include <functional>
#include <optional>

#include "online/protocol.h"
#include "server/http_types.h"
#include "server/secrets.h"
#include "server/store_pool.h"
#include "server/top_rows_cache.h"
#include "server/write_queue.h"

namespace qv::server {

class Service {
 public:
  Service(const SharedSecrets& secrets, WriteQueue& writes, StorePool& reads)
      : secrets(secrets), m_writes(writes), m_reads(reads) {}

  // Runs a write on the queue and waits for its commit. False (503 answered, the reason in the
  // log note) when the write failed or took too long.
  // `playerKey`: the player whose rows the write changes (see WriteQueue).
  bool Write(Response& res, WriteQueue::Job job, std::string playerKey = {});
  // The same for a ranking upload (saved with the others of its batch); the verdict is in
  // `write` when true.
  bool WriteRanking(Response& res, std::shared_ptr<RankingWrite> write);
  // Runs reads on a pooled connection. False (503 answered) on a store failure; a connection
  // that failed is closed instead of going back to the pool.
  bool Read(Response& res, const std::function<void(Store&)>& read);

  // Grows with every committed write transaction (WriteQueue::Generation).
  uint64_t WriteGeneration() const { return m_writes.Generation(); }

  const SharedSecrets& secrets;
  TopRowsCache topRows;

 private:
  static bool Await(Response& res, std::future<void> f);

  WriteQueue& m_writes;
  StorePool& m_reads;
};

// The request's form body / query, decoded; nullopt with a 400 answered when malformed.
std::optional<protocol::Form> FormBody(const Request& req, Response& res);
std::optional<protocol::Form> FormQuery(const Request& req, Response& res);

}  // namespace qv::server
