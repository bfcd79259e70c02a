#include "app/modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <map>
#include <mutex>

namespace qv {

namespace {

std::string Beside(const char* file) {
  char exe[PATH_MAX];
  // readlink writes no terminating NUL, so the string below is built from n.
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return file;
  std::string dir(exe, static_cast<size_t>(n));
  dir.erase(dir.find_last_of('/') + 1);
  return dir + file;
}

}  // namespace

void* ModuleEntry(const char* file, const char* symbol, std::string* why, bool bindAll) {
  // Loaded once and kept: the objects a module makes run its code until the process ends.
  // Any thread may ask (the sound module's renderer runs on the warm-up threads).
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  static std::map<std::string, void*> modules;
  void*& module = modules[file];
  if (!module) {
    std::string path = Beside(file);
    module = dlopen(path.c_str(), (bindAll ? RTLD_NOW : RTLD_LAZY) | RTLD_LOCAL);
    if (!module) {
      const char* err = dlerror();
      *why = "cannot load " + std::string(file) + " (" + std::string(err ? err : path) + ")";
      return nullptr;
    }
  }
  void* entry = dlsym(module, symbol);
  if (!entry) *why = std::string(file) + " has no entry point " + symbol;
  return entry;
}

}  // namespace qv
