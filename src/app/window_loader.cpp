// MakeWindowBackend for the game executable: opens the window module (the SDL window backend
// and the GL renderer, built as quorvane-window.so beside the executable) only when a window
// is asked for, so a headless run never loads SDL or GL.
#include "app/backend.h"
#include "app/modules.h"

namespace qv {

namespace {
constexpr const char* kWindowModule = "quorvane-window.so";
}

void ShowErrorDialog(const std::string& title, const std::string& text) {
  std::string why;
  using Show = void (*)(const std::string*, const std::string*);
  if (auto show = reinterpret_cast<Show>(ModuleEntry(kWindowModule, "QvErrorDialog", &why, true))) show(&title, &text);
}

std::unique_ptr<Backend> MakeWindowBackend(const std::string& title, int width, int height, std::string* why) {
  using Open = Backend* (*)(const std::string*, int, int, std::string*);
  auto open = reinterpret_cast<Open>(ModuleEntry(kWindowModule, "QvOpenWindowBackend", why, true));
  if (!open) return nullptr;
  return std::unique_ptr<Backend>(open(&title, width, height, why));
}

}  // namespace qv
