// The server's request log: one line per answered request, "client method path status [note]".
// The query is never written (it carries the tokens). Method and path are written as received,
// still percent-encoded, with every control byte, non-ASCII byte and backslash written as \xHH,
// so no request can forge a line or send escape sequences to a terminal.
#pragma once

#include <string>
#include <string_view>

#include "server/http_types.h"

namespace qv::server {

std::string EscapeForLog(std::string_view raw);
// The line without its line feed.
std::string LogLine(const Request& req, const Response& res);

}  // namespace qv::server
