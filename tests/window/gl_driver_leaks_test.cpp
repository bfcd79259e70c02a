// Leak checking with a real GL driver. Mesa (loaded by SDL through EGL) is unloaded before the
// leak check runs at exit; what it still held then looks leaked, from unknown code. Pinning the
// driver libraries (never unloaded) keeps that memory reachable from their globals, so only
// leaks of our own code are reported. Without sanitizers pinning changes nothing.
#include <dlfcn.h>

#include <initializer_list>

namespace {
const bool kDriversPinned = [] {
  for (const char* lib : {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libglapi.so.0"})
    dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
  return true;
}();
}  // namespace
