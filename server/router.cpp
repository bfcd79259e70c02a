/*
 * Keeps a list of handlers for each exact path and picks one by method when a request is
 * dispatched.
 */
#include "server/router.h"

#include <stdexcept>

namespace qv::server {

void Router::Add(std::string_view method, std::string_view path, Handler h) {
  auto& routes = m_paths[std::string(path)];
  for (const Route& r : routes)
    if (r.method == method) throw std::logic_error("two handlers for " + std::string(method) + " " + std::string(path));
  routes.push_back({std::string(method), std::move(h)});
}

void Router::Dispatch(const Request& req, Response& res) const {
  auto it = m_paths.find(req.path);
  if (it == m_paths.end()) return res.Text(404, "not found");
  // Only the lookup treats HEAD as GET; the handler still receives the request with its own
  // method.
  std::string_view method = req.method == "HEAD" ? std::string_view("GET") : std::string_view(req.method);
  std::string allow;
  for (const Route& r : it->second) {
    if (r.method == method) return r.handler(req, res);
    // Collects the methods passed over, such as "GET, POST", for the 405 answer.
    allow += allow.empty() ? r.method : ", " + r.method;
  }
  res.Text(405, "method not allowed");
  res.SetHeader("Allow", allow);
}

}  // namespace qv::server
