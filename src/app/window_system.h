// What the game needs of the desktop's window system besides drawing: where the game window is
// on the screen, and the session's clipboard and address handler. The window backend provides
// it (window_backend.cpp is the only code that calls SDL); a headless run has none, and the web
// view and sharing then use their headless twins.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

struct WindowGeometry {
  int x = 0, y = 0, w = 0, h = 0;    // the window in root-window pixels
  int drawableW = 0, drawableH = 0;  // its drawable in pixels (differs on HiDPI)
  bool shown = false;                // not hidden or minimised
  uint64_t x11Window = 0;            // the window's X11 id, 0 on other window systems
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // The window system's driver name ("x11", "wayland", "offscreen", ...).
  virtual std::string VideoDriver() const = 0;
  // False when the window cannot be measured now.
  virtual bool Geometry(WindowGeometry* g) const = 0;
  virtual bool SetClipboard(const std::string& text) = 0;
  virtual std::string Clipboard() const = 0;
  // Hands the address to the desktop's handler; false when none took it.
  virtual bool OpenUrl(const std::string& url) = 0;
};

}  // namespace qv
