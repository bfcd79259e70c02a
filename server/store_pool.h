// Read connections for the page handlers: each request borrows one for its reads and gives it
// back; connections are opened on demand, at most one per handler thread.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/store.h"

namespace qv::server {

class StorePool {
 public:
  using Opener = std::function<std::unique_ptr<Store>()>;
  explicit StorePool(Opener open) : m_open(std::move(open)) {}

  class Lease {
   public:
    Lease(StorePool& pool, std::unique_ptr<Store> s) : m_pool(pool), m_store(std::move(s)) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() {
      if (m_store && !m_broken) m_pool.Return(std::move(m_store));
    }
    Store& operator*() { return *m_store; }
    // A connection that failed is closed instead of going back to the pool.
    void MarkBroken() { m_broken = true; }

   private:
    StorePool& m_pool;
    std::unique_ptr<Store> m_store;
    bool m_broken = false;
  };

  Lease Acquire() {
    {
      std::lock_guard lock(m_mutex);
      if (!m_idle.empty()) {
        auto s = std::move(m_idle.back());
        m_idle.pop_back();
        return Lease(*this, std::move(s));
      }
    }
    return Lease(*this, m_open());  // throws StoreError when the database is unreachable
  }

 private:
  void Return(std::unique_ptr<Store> s) {
    std::lock_guard lock(m_mutex);
    m_idle.push_back(std::move(s));
  }

  Opener m_open;
  std::mutex m_mutex;
  std::vector<std::unique_ptr<Store>> m_idle;
};

}  // namespace qv::server
