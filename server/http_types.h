// The server's own HTTP request and answer, independent of the transport that reads and writes
// them: the transport fills a Request (nothing decoded), a handler fills the Response, the
// transport sends it. Handlers never see sockets, and the transport never sees the game.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::server {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string method;      // "GET", "POST", ... as received
  std::string target;      // path and query as received, still percent-encoded
  std::string path;        // target up to '?' or '#', still percent-encoded
  std::string remoteAddr;  // the peer's address, for the rate limit and the log
  HeaderList headers;
  std::string body;

  // The first header of that name (names compare case-insensitively); nullptr when absent.
  const std::string* Header(std::string_view name) const;
};

struct Response {
  int status = 200;
  std::string contentType = "text/plain; charset=UTF-8";
  HeaderList headers;  // besides Content-Type and Content-Length, which the transport writes
  std::string body;
  // What the request's log line adds after the status (a store failure's reason, a flag); never
  // sent to the client.
  std::string note;

  // A short plain-text answer: refusals carry a fixed text, never a trace or SQL.
  void Text(int code, std::string text);
  // A page of the web view; pages are never cached, they show live boards.
  void Html(std::string html);
  void SetHeader(std::string name, std::string value);
};

bool SameHeaderName(std::string_view a, std::string_view b);

}  // namespace qv::server
