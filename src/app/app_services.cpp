#include "app/app_services.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "app/app.h"
#include "app/window_system.h"
#include "content/ranking_panel.h"
#include "platform/log.h"
#include "platform/render/canvas_fit.h"
#include "platform/share/desktop_share.h"
#include "platform/share/headless_share.h"
#include "platform/web/headless_web_view.h"
#include "platform/web/process_web_view.h"

namespace qv {

namespace {

// The helper sits beside the game's executable.
std::string HelperPath() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ((ec ? std::filesystem::path(".") : exe.parent_path()) / "quorvane-webview").string();
}

// The battle area of the game window in root-window pixels.
bool GameWindowArea(const WindowSystem& window, WebViewArea* a) {
  WindowGeometry g;
  if (!window.Geometry(&g)) return false;
  const int dw = g.drawableW, dh = g.drawableH;
  CanvasFit fit = CanvasFit::Of({static_cast<float>(dw), static_cast<float>(dh)}, kReferenceCanvas);
  namespace L = ranking_layout;
  Rect r = fit.RectToScreen({L::kPageX, L::kPageY, L::kPageW, L::kPageH});  // drawable pixels, y up
  float sx = static_cast<float>(g.w) / dw, sy = static_cast<float>(g.h) / dh;
  a->x = g.x + static_cast<int>(std::lround(r.x * sx));
  a->y = g.y + static_cast<int>(std::lround((dh - (r.y + r.h)) * sy));
  a->w = static_cast<int>(std::lround(r.w * sx));
  a->h = static_cast<int>(std::lround(r.h * sy));
  a->scale = fit.scale * sx;
  a->shown = g.shown;
  a->parentWindow = g.x11Window;
  return true;
}

}  // namespace

AppServices MakeAppServices(Engine& engine, const AppOptions& options, WindowSystem* window) {
  AppServices s;
  if (options.headless) window = nullptr;
  if (window && window->VideoDriver() == "x11") {
    s.web =
        std::make_unique<ProcessWebView>(HelperPath(), [window](WebViewArea* a) { return GameWindowArea(*window, a); });
  } else {
    // No display the helper could use (headless, or SDL's offscreen driver): the twin. With no
    // script, or in a window where nobody can reach a page, a fresh install keeps its name.
    auto twin = std::make_unique<HeadlessWebView>();
    twin->SetKeepName(options.keepName || options.script.empty() || !options.headless);
    s.web = std::move(twin);
  }
  if (!window) {
    s.share = std::make_unique<HeadlessShare>(engine);
  } else {
    DesktopHooks hooks;
    hooks.setClipboard = [window](const std::string& t) { return window->SetClipboard(t); };
    hooks.getClipboard = [window] { return window->Clipboard(); };
    hooks.openUrl = [window](const std::string& url) { return window->OpenUrl(url); };
    s.share = std::make_unique<DesktopShare>(engine, PicturesDir(), std::move(hooks));
  }
  return s;
}

}  // namespace qv
