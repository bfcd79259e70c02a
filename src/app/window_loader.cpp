// MakeWindowBackend for the game executable: opens the window module (the SDL window backend
// and the GL renderer, built as quorvane-window.so beside the executable) only when a window
// is asked for, so a headless run never loads SDL or GL. The module resolves the engine and
// the game against the executable, which exports them.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "app/backend.h"

namespace qv {

namespace {

std::string ModulePath() {
  char exe[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return "quorvane-window.so";
  std::string dir(exe, static_cast<size_t>(n));
  dir.erase(dir.find_last_of('/') + 1);
  return dir + "quorvane-window.so";
}

// The module, loaded once and kept for the rest of the process (the backend's code lives in
// it); null with the reason when it cannot be loaded.
void* Module(std::string* why) {
  static void* module = nullptr;
  if (!module) {
    std::string path = ModulePath();
    module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char* err = dlerror();
      *why = "cannot load the window module (" + std::string(err ? err : path) + ")";
    }
  }
  return module;
}

}  // namespace

void ShowErrorDialog(const std::string& title, const std::string& text) {
  std::string why;
  void* module = Module(&why);
  using Show = void (*)(const std::string*, const std::string*);
  if (auto show = module ? reinterpret_cast<Show>(dlsym(module, "QvErrorDialog")) : nullptr) show(&title, &text);
}

std::unique_ptr<Backend> MakeWindowBackend(const std::string& title, int width, int height, std::string* why) {
  void* module = Module(why);
  if (!module) return nullptr;
  using Open = Backend* (*)(const std::string*, int, int, std::string*);
  auto open = reinterpret_cast<Open>(dlsym(module, "QvOpenWindowBackend"));
  if (!open) {
    *why = "the window module has no entry point";
    return nullptr;
  }
  return std::unique_ptr<Backend>(open(&title, width, height, why));
}

}  // namespace qv
