#include "app/app_services.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/app.h"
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
bool GameWindowArea(WebViewArea* a) {
  SDL_Window* w = SDL_GL_GetCurrentWindow();
  if (!w) return false;
  int x = 0, y = 0, ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowPosition(w, &x, &y);
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_GL_GetDrawableSize(w, &dw, &dh);
  if (dw <= 0 || dh <= 0) return false;
  CanvasFit fit = CanvasFit::Of({static_cast<float>(dw), static_cast<float>(dh)}, kReferenceCanvas);
  namespace L = ranking_layout;
  Rect r = fit.RectToScreen({L::kPageX, L::kPageY, L::kPageW, L::kPageH});  // drawable pixels, y up
  float sx = static_cast<float>(ww) / dw, sy = static_cast<float>(wh) / dh;
  a->x = x + static_cast<int>(std::lround(r.x * sx));
  a->y = y + static_cast<int>(std::lround((dh - (r.y + r.h)) * sy));
  a->w = static_cast<int>(std::lround(r.w * sx));
  a->h = static_cast<int>(std::lround(r.h * sy));
  a->scale = fit.scale * sx;
  Uint32 flags = SDL_GetWindowFlags(w);
  a->shown = !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  a->parentWindow = 0;
  if (SDL_GetWindowWMInfo(w, &info) && info.subsystem == SDL_SYSWM_X11)
    a->parentWindow = static_cast<uint64_t>(info.info.x11.window);
  return true;
}

}  // namespace

AppServices MakeAppServices(Engine& engine, const AppOptions& options) {
  AppServices s;
  const char* video = options.headless ? nullptr : SDL_GetCurrentVideoDriver();
  if (video && std::strcmp(video, "x11") == 0) {
    s.web = std::make_unique<ProcessWebView>(HelperPath(), GameWindowArea);
  } else {
    // No display the helper could use (headless, or SDL's offscreen driver): the twin. With no
    // script, or in a window where nobody can reach a page, a fresh install keeps its name.
    auto twin = std::make_unique<HeadlessWebView>();
    twin->SetKeepName(options.keepName || options.script.empty() || !options.headless);
    s.web = std::move(twin);
  }
  if (options.headless) {
    s.share = std::make_unique<HeadlessShare>(engine);
  } else {
    DesktopHooks hooks;
    hooks.setClipboard = [](const std::string& t) { return SDL_SetClipboardText(t.c_str()) == 0; };
    hooks.getClipboard = [] {
      char* t = SDL_GetClipboardText();
      std::string out = t ? t : "";
      SDL_free(t);
      return out;
    };
    hooks.openUrl = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
    s.share = std::make_unique<DesktopShare>(engine, PicturesDir(), std::move(hooks));
  }
  return s;
}

}  // namespace qv
