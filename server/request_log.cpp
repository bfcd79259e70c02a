/*
 * Builds the text of a request's log line, with "-" for an empty address, method or path so that
 * the fields keep their positions.
 */
#include "server/request_log.h"

namespace qv::server {

std::string EscapeForLog(std::string_view raw) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(raw.size());
  for (char ch : raw) {
    // A signed char would make bytes from 0x80 up negative and break the kHex index; a line feed
    // becomes \x0a.
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x7f || c == '\\') {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

std::string LogLine(const Request& req, const Response& res) {
  std::string line = req.remoteAddr.empty() ? "-" : req.remoteAddr;
  line += ' ';
  line += req.method.empty() ? "-" : EscapeForLog(req.method);
  line += ' ';
  line += req.path.empty() ? "-" : EscapeForLog(req.path);
  line += ' ';
  line += std::to_string(res.status);
  if (!res.note.empty()) {
    line += ' ';
    line += EscapeForLog(res.note);
  }
  return line;
}

}  // namespace qv::server
