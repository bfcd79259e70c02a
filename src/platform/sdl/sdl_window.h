// The window backend: an SDL2 portrait window with an OpenGL ES 3 context, its events turned
// into the engine's input and lifecycle notifications, and a cleared frame per step.
// Drawing the scene is the renderer's (it draws into this window when present).
#pragma once

#include <memory>
#include <string>

namespace qv {

class Engine;

class SdlWindow {
 public:
  // Opens the window; null (with the reason in *why) when no display or GL context is available.
  static std::unique_ptr<SdlWindow> Open(const std::string& title, int width, int height, std::string* why);
  ~SdlWindow();

  // Polls events into the engine's input (mouse and touch as touches, text input), turns
  // minimise/restore into pause notifications, and sets quitRequested on close.
  void PumpEvents(Engine& engine);
  // Clears to the background colour and presents.
  void Present();
  // Reads the current frame into RGBA rows, top row first.
  bool ReadPixels(int* w, int* h, std::string* rgba);
  int Width() const;
  int Height() const;

 private:
  SdlWindow() = default;
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace qv
