/*
 * Implements the header lookup and the answer-filling helpers that handlers use on Request and
 * Response.
 */
#include "server/http_types.h"

namespace qv::server {

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
bool SameHeaderName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The pointer refers into headers and dies when that list changes.
const std::string* Request::Header(std::string_view name) const {
  for (const auto& [n, v] : headers)
    if (SameHeaderName(n, name)) return &v;
  return nullptr;
}

void Response::Text(int code, std::string text) {
  status = code;
  contentType = "text/plain; charset=UTF-8";
  body = std::move(text);
}

void Response::Html(std::string html) {
  status = 200;
  contentType = "text/html; charset=UTF-8";
  SetHeader("Cache-Control", "no-store");
  body = std::move(html);
}

// Replaces the value under the existing spelling of the name, so SetHeader itself never adds a
// duplicate.
void Response::SetHeader(std::string name, std::string value) {
  for (auto& [n, v] : headers)
    if (SameHeaderName(n, name)) {
      v = std::move(value);
      return;
    }
  headers.emplace_back(std::move(name), std::move(value));
}

}  // namespace qv::server
