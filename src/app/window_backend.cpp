// The window backend: the SDL window and its renderer behind the Backend interface. It is the
// only part of the app that touches SDL and GL. The game executable does not link it: it is
// built a second time as a module that window_loader.cpp opens at run time, so the headless
// game starts without loading SDL, the GL driver or anything they pull in. Tests and
// benchmarks link it directly (window_direct.cpp).
#include "app/window_backend.h"

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <vector>

#include "content/sprites.h"
#include "platform/engine.h"
#include "platform/render/gl/renderer.h"
#include "platform/scene/scene.h"
#include "platform/sdl/sdl_window.h"

namespace qv {

namespace {

class WindowBackend final : public Backend {
 public:
  explicit WindowBackend(std::unique_ptr<SdlWindow> w) : m_window(std::move(w)) {}
  void BeginFrame(Engine& e) override { m_window->PumpEvents(e); }
  void EndFrame(Engine& e) override {
    Scene* scene = e.scenes.Active();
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

 private:
  std::unique_ptr<SdlWindow> m_window;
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
