// The web view and share services of one run: the desktop's own (the `quorvane-webview`
// helper over the game window, the pictures folder and the clipboard) when the game has a
// window on a display the helper can use, the headless twins otherwise.
#pragma once

#include <memory>

namespace qv {

class Engine;
class ShareService;
class WebViewHost;
class WindowSystem;
struct AppOptions;

struct AppServices {
  std::unique_ptr<WebViewHost> web;
  std::unique_ptr<ShareService> share;
};

// `window`: the window system of the run's window, null headless.
AppServices MakeAppServices(Engine& engine, const AppOptions& options, WindowSystem* window);

}  // namespace qv
