// A small HTTP server for client tests: listens on an ephemeral loopback port, records every
// POST (path, raw query, form pairs in order) and answers each path as the test scripted it.
#pragma once

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "online/protocol.h"

namespace qv::test {

// Each POST is recorded and matched with its scripted reply under one lock on the server's side,
// while the test's own thread sets replies with Answer and takes copies with Requests. m_mutex
// guards both m_replies and m_requests. The port is bound before the listening thread starts, so
// Url is complete once the constructor returns. A path with no script gets a default Reply, status
// 200 with body OK.
class ScriptedServer {
 public:
  struct Reply {
    int status = 200;
    std::string body = "OK";
    double realDelay = 0;  // seconds the handler sleeps before answering
  };
  struct Request {
    std::string path, query, body;
    protocol::Form form;
    // The marker tells a field that was not sent from one sent with an empty value.
    std::string Field(const std::string& name) const { return protocol::FormValue(form, name).value_or("<absent>"); }
    std::vector<std::string> Names() const {
      std::vector<std::string> n;
      for (auto& [k, v] : form) n.push_back(k);
      return n;
    }
    // The query's pairs in order, decoded.
    protocol::Form Query() const { return protocol::ParseForm(query).value_or(protocol::Form{}); }
  };

  ScriptedServer() {
    m_server.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      Reply r;
      {
        // The lock ends with this block, before the sleep, so a delayed reply keeps neither other
        // requests nor the test's reads waiting.
        std::lock_guard lock(m_mutex);
        Request rec;
        rec.path = req.path;
        // The raw target still has its query: /a?x=1 gives x=1, and no question mark gives an
        // empty string.
        size_t q = req.target.find('?');
        rec.query = q == std::string::npos ? "" : req.target.substr(q + 1);
        rec.body = req.body;
        rec.form = protocol::ParseForm(req.body).value_or(protocol::Form{});
        m_requests.push_back(std::move(rec));
        if (auto it = m_replies.find(req.path); it != m_replies.end()) r = it->second;
      }
      if (r.realDelay > 0) std::this_thread::sleep_for(std::chrono::duration<double>(r.realDelay));
      res.status = r.status;
      res.set_content(r.body, "text/html; charset=UTF-8");
    });
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
  }
  ~ScriptedServer() {
    m_server.stop();
    m_thread.join();
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
  void Answer(const std::string& path, Reply r) {
    std::lock_guard lock(m_mutex);
    m_replies[path] = std::move(r);
  }
  std::vector<Request> Requests(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    std::vector<Request> out;
    for (auto& r : m_requests)
      if (r.path == path) out.push_back(r);
    return out;
  }
  void Clear() {
    std::lock_guard lock(m_mutex);
    // Only the record is emptied; scripted replies stay in force.
    m_requests.clear();
  }

 private:
  httplib::Server m_server;
  int m_port = 0;
  std::thread m_thread;
  mutable std::mutex m_mutex;
  std::map<std::string, Reply> m_replies;
  std::vector<Request> m_requests;
};

}  // namespace qv::test
