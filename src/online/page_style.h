// The one style sheet of every page the web view shows: the pages the game builds (status,
// local record, name, loading, error) embed it, the server's pages (ranking boards, policies)
// link it at protocol::kPageStylePath, where the server serves this same text. Its colours are
// the game's palette (content/palette.h) and its fonts the game's own.
//
// The game's pages keep their markup and inline styles as they are specified; the sheet
// restyles them through selectors on that markup and overrides inline styles where it must
// (hence its !important rules). The server's pages carry the sheet's class names.
#pragma once

#include <string>

namespace qv {

// The sheet's text (CSS).
const std::string& PageStyleSheet();
// The sheet as a <style> element, for a page's head.
std::string PageStyleElement();

}  // namespace qv
