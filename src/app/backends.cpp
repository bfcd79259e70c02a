#include <stb/stb_image_write.h>

#include <vector>

#include "app/backend.h"
#include "content/sprites.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/canvas_fit.h"
#include "platform/render/gl/renderer.h"
#include "platform/sdl/sdl_window.h"

namespace qv {

namespace {

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend() { Camera::SetScreenSize(static_cast<int>(kReferenceCanvas.x), static_cast<int>(kReferenceCanvas.y)); }
  void BeginFrame(Engine&) override {}
  void EndFrame(Engine& e) override {
    if (e.HasEndOfFrameWork()) e.EndOfFrame([](int*, int*, std::string*) { return false; });
  }
  bool Screenshot(const std::string&, std::string* why) override {
    *why = "screenshots need a window backend (run without --headless)";
    return false;
  }
  bool HasWindow() const override { return false; }
  bool PushMouseClick(float, float) override { return false; }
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

 private:
  std::unique_ptr<SdlWindow> m_window;
  std::vector<Ref<GameObject>> m_roots;  // of the scene drawn last
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

std::unique_ptr<Backend> MakeWindowBackend(const std::string& title, int width, int height, std::string* why) {
  auto w = SdlWindow::Open(title, width, height, why);
  if (!w) return nullptr;
  RegisterGameSprites(w->GetRenderer().Sprites());
  return std::make_unique<WindowBackend>(std::move(w));
}

}  // namespace qv
