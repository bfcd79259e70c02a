// The line protocol between the game and `quorvane-webview`: one JSON object per line, both
// ways, over the helper's standard input and output. The game sends {"op": ...} commands and
// the helper answers with {"ev": ...} events. Both sides include this file, so the names below
// are the whole contract.
//
// Commands:  show, hide, load {url}, html {html, base},
//            frame {x, y, w, h, shown} (the page rectangle in root-window pixels; shown false
//            while the game window is hidden or minimised), parent {xid} (the game window),
//            script {js} (tests), snapshot {path} (gallery), quit.
// Events:    ready, message {text} (already percent-decoded), error {text, url},
//            started {url}, loaded {url, title}, hooked {url}, snapshot {path, ok}.
#pragma once

#include <string_view>

namespace qv::webwire {

inline constexpr std::string_view kShow = "show", kHide = "hide", kLoad = "load", kHtml = "html", kFrame = "frame",
                                  kParent = "parent", kScript = "script", kSnapshot = "snapshot", kQuit = "quit";
inline constexpr std::string_view kReady = "ready", kMessage = "message", kError = "error", kStarted = "started",
                                  kLoaded = "loaded", kHooked = "hooked";

}  // namespace qv::webwire
