// The routing table: exact path and method to a handler. A module adds its endpoints with one
// line each (router.Post(path, handler)); paths compare as received, byte for byte, so an
// encoded spelling of a path is not that path. HEAD is answered by the GET handler of the path.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/http_types.h"

namespace qv::server {

using Handler = std::function<void(const Request&, Response&)>;

class Router {
 public:
  void Get(std::string_view path, Handler h) { Add("GET", path, std::move(h)); }
  void Post(std::string_view path, Handler h) { Add("POST", path, std::move(h)); }
  // Throws std::logic_error when that method and path already have a handler.
  void Add(std::string_view method, std::string_view path, Handler h);

  // Runs the request's handler; answers 404 for an unknown path and 405 (with Allow) for a
  // method the path does not take.
  void Dispatch(const Request& req, Response& res) const;

 private:
  struct Route {
    std::string method;
    Handler handler;
  };
  std::unordered_map<std::string, std::vector<Route>> m_paths;
};

}  // namespace qv::server
