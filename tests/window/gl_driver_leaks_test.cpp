// Leak checking with a real GL driver. Mesa (loaded by SDL through EGL) keeps allocations it
// never frees, and it is unloaded before the leak check runs, so its frames would show as
// unknown code. The driver libraries are pinned here (never unloaded) so that those
// allocations are attributed to them and excused by name; leaks of our own code still count.
// Without sanitizers the hook is never called and pinning changes nothing.
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\nleak:libEGL_mesa.so\nleak:libLLVM\nleak:libglapi.so\nleak:libGLdispatch.so\n";
}

namespace {
const bool kDriversPinned = [] {
  for (const char* lib : {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libglapi.so.0"})
    dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
  return true;
}();
}  // namespace
