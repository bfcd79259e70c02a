// The headless backend. It links nothing of SDL or GL: the window backend lives in
// window_backend.cpp, which the game loads only when a window is asked for.
#include "app/backend.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/canvas_fit.h"

namespace qv {

namespace {

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend() {
    Camera::SetScreenSize(static_cast<int>(kReferenceCanvas.x), static_cast<int>(kReferenceCanvas.y));
  }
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

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace qv
