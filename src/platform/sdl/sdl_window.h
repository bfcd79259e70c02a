// The window backend: an SDL2 portrait window (resizable) with an OpenGL ES 3 context and the
// renderer that draws into it, its events turned into the engine's input and lifecycle
// notifications. The camera's screen size follows the drawable size.
#pragma once

#include <memory>
#include <string>

namespace qv {

class Engine;
class Renderer;
class Scene;

class SdlWindow {
 public:
  // Opens the window; null (with the reason in *why) when no display or GL context is
  // available or the renderer cannot be set up.
  static std::unique_ptr<SdlWindow> Open(const std::string& title, int width, int height, std::string* why);
  ~SdlWindow();

  // Polls events into the engine's input (mouse and touch as touches, text input), turns
  // minimise/restore into pause notifications, and sets quitRequested on close.
  void PumpEvents(Engine& engine);
  // Draws the scene (null: a black frame) and shows it.
  void Present(const Scene* scene);
  // Draws the scene into the back buffer without showing it, for ReadPixels.
  void Draw(const Scene* scene);
  // Reads the back buffer (what Draw drew) into opaque RGBA rows, top row first.
  bool ReadPixels(int* w, int* h, std::string* rgba);
  Renderer& GetRenderer();
  // Queues a left press and release at drawable pixel (x, y), y down, as the window system
  // would deliver them (tests and the driver's `mouse`).
  bool PushMouseClick(float x, float y);
  int Width() const;
  int Height() const;

 private:
  SdlWindow() = default;
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace qv
