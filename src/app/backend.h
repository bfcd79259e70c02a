// What drives frames: the headless backend (fixed 1/60 s steps on a virtual clock, no window)
// or the SDL window. The driver and the play loop talk to this interface only.
#pragma once

#include <memory>
#include <string>

namespace qv {

class Engine;
class WindowSystem;

class Backend {
 public:
  virtual ~Backend() = default;
  // Before a frame: window events into input (nothing headless).
  virtual void BeginFrame(Engine& engine) = 0;
  // After a frame: draw and present (nothing headless).
  virtual void EndFrame(Engine& engine) = 0;
  // PNG of the last frame; false with a reason when this backend has no picture.
  virtual bool Screenshot(const std::string& path, std::string* why) = 0;
  virtual bool HasWindow() const = 0;
  // A left click at screen pixel (x, y), y down from the top: real window events through the
  // window system's queue (seen at the next BeginFrame); false without a window.
  virtual bool PushMouseClick(float x, float y) = 0;
  // The window system behind the window, null headless.
  virtual WindowSystem* Window() { return nullptr; }
};

std::unique_ptr<Backend> MakeHeadlessBackend();
// A message box of the window system (through the window module); nothing without a display.
void ShowErrorDialog(const std::string& title, const std::string& text);
// Null, with the reason, when no window can be opened. In the game executable this loads the
// window module first (window_loader.cpp); programs linked with qv_app get it directly.
std::unique_ptr<Backend> MakeWindowBackend(const std::string& title, int width, int height, std::string* why);

}  // namespace qv
