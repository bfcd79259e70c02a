// The HTML pages the game builds itself: the common head, the loading page, the status page,
// the network-error page and the name page. Pure text builders; every stored text a caller
// hands in is inserted HTML-escaped (a name from an old store must not become markup). The
// figures of the status page come formatted from the controller (online/web_view.cpp).
// The local ranking page belongs to the ranking (online/local_ranking.*).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

// "<html>\n<head>…</head><body …>": the viewport and charset meta elements, the pages' style
// sheet (online/page_style.h), the td style of the status and error pages when asked for.
std::string WebPageHead(bool withTdStyle);
std::string LoadingPageHtml(bool isE);
std::string ErrorPageHtml(bool isE);

struct StatusRow {
  std::string label;
  std::string value;       // HTML as it goes into the cell (already escaped and with its "<br>")
  bool highlight = false;  // the next-goal row
};
std::string StatusPageHtml(const std::vector<StatusRow>& rows, bool isE);

// The name page with its two-tap script; `currentName` is the stored name (escaped here),
// `okPngBase64` the OK picture.
std::string NamePageHtml(bool isE, std::string_view currentName, std::string_view okPngBase64);
// The OK picture of the name page: a 108 × 61 PNG drawn once, Base64.
const std::string& NamePageOkButtonBase64();

}  // namespace qv
