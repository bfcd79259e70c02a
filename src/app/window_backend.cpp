// The window backend: the SDL window and its renderer behind the Backend interface. It is the
// only part of the app that touches SDL and GL. The game executable does not link it: it is
// built a second time as a module that window_loader.cpp opens at run time, so the headless
// game starts without loading SDL, the GL driver or anything they pull in. Tests and
// benchmarks link it directly (window_direct.cpp).
#include "app/window_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <stb/stb_image_write.h>

#include <vector>

#include "app/window_system.h"
#include "content/sprites.h"
#include "platform/engine.h"
#include "platform/render/gl/renderer.h"
#include "platform/scene/scene.h"
#include "platform/sdl/sdl_window.h"

namespace qv {

namespace {

// The SDL session's side of the window system: the current GL window and SDL's clipboard and
// address handler.
class SdlWindowSystem final : public WindowSystem {
 public:
  std::string VideoDriver() const override {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
  }
  bool Geometry(WindowGeometry* g) const override {
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    if (!w) return false;
    SDL_GetWindowPosition(w, &g->x, &g->y);
    SDL_GetWindowSize(w, &g->w, &g->h);
    SDL_GL_GetDrawableSize(w, &g->drawableW, &g->drawableH);
    if (g->drawableW <= 0 || g->drawableH <= 0) return false;
    g->shown = !(SDL_GetWindowFlags(w) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    g->x11Window = 0;
    if (SDL_GetWindowWMInfo(w, &info) && info.subsystem == SDL_SYSWM_X11)
      g->x11Window = static_cast<uint64_t>(info.info.x11.window);
    return true;
  }
  bool SetClipboard(const std::string& text) override { return SDL_SetClipboardText(text.c_str()) == 0; }
  std::string Clipboard() const override {
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    SDL_free(t);
    return out;
  }
  bool OpenUrl(const std::string& url) override { return SDL_OpenURL(url.c_str()) == 0; }
};

class WindowBackend final : public Backend {
 public:
  explicit WindowBackend(std::unique_ptr<SdlWindow> w) : m_window(std::move(w)) {}
  void BeginFrame(Engine& e) override { m_window->PumpEvents(e); }
  void EndFrame(Engine& e) override {
    Scene* scene = e.scenes.Active();
    if (e.HasEndOfFrameWork()) {
      // The finished frame is drawn into the back buffer for whoever waited for it, then shown.
      m_window->Draw(scene);
      e.EndOfFrame([this](int* w, int* h, std::string* rgba) { return m_window->ReadPixels(w, h, rgba); });
    }
    m_window->Present(scene);
    m_roots.clear();
    if (scene)
      for (auto& r : scene->Roots()) m_roots.emplace_back(r.get());
  }
  bool Screenshot(const std::string& path, std::string* why) override {
    // The shown frame cannot be read back after the swap: draw the scene as it stands into the
    // back buffer and read that. The scene is found through handles to its roots, so a scene
    // freed since (a restart) reads as none instead of dangling.
    const Scene* scene = nullptr;
    for (auto& r : m_roots)
      if (GameObject* o = r.get()) {
        scene = o->GetScene();
        break;
      }
    m_window->Draw(scene);
    int w = 0, h = 0;
    std::string rgba;
    if (!m_window->ReadPixels(&w, &h, &rgba)) {
      *why = "reading the frame failed";
      return false;
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
      *why = "cannot write " + path;
      return false;
    }
    return true;
  }
  bool HasWindow() const override { return true; }
  bool PushMouseClick(float x, float y) override { return m_window->PushMouseClick(x, y); }
  WindowSystem* Window() override { return &m_system; }

 private:
  std::unique_ptr<SdlWindow> m_window;
  SdlWindowSystem m_system;
  std::vector<Ref<GameObject>> m_roots;  // of the scene drawn last
};

}  // namespace

std::unique_ptr<Backend> OpenSdlWindowBackend(const std::string& title, int width, int height, std::string* why) {
  auto w = SdlWindow::Open(title, width, height, why);
  if (!w) return nullptr;
  RegisterGameSprites(w->GetRenderer().Sprites());
  return std::make_unique<WindowBackend>(std::move(w));
}

void SdlErrorDialog(const std::string& title, const std::string& text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

}  // namespace qv

// The module's entry point, looked up by name by window_loader.cpp. Ownership of the backend
// passes to the caller (the game and the module share one C++ runtime).
extern "C" qv::Backend* QvOpenWindowBackend(const std::string* title, int width, int height, std::string* why) {
  return qv::OpenSdlWindowBackend(*title, width, height, why).release();
}

extern "C" void QvErrorDialog(const std::string* title, const std::string* text) { qv::SdlErrorDialog(*title, *text); }
