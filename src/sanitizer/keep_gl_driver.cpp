// Sanitizer builds only: Mesa's GL driver modules stay mapped until the program exits.
//
// SDL unloads the GL driver when its video subsystem quits (libEGL_mesa and the swrast DRI
// driver under the offscreen driver; libGLX_mesa under X). Mesa keeps allocations alive from
// its own globals (its option tables and screen caches) and frees none of them on unload, so
// once the module is gone LeakSanitizer sees about 7 KB in 259 blocks that nothing points to
// any more, and it cannot even name them: every frame reads "<unknown module>". Left mapped,
// those blocks are reachable from Mesa's data as they were all along, and a real leak anywhere
// is still reported, now with the module's name in its stack. Every other module (ours,
// GLib, libdbus) is unloaded as usual.
#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace {

bool IsMesaDriver(const char* path) {
  const char* base = std::strrchr(path, '/');
  base = base ? base + 1 : path;
  const size_t n = std::strlen(base);
  auto ends = [&](const char* s) { return n >= std::strlen(s) && std::strcmp(base + n - std::strlen(s), s) == 0; };
  return std::strncmp(base, "libEGL_mesa.so", 14) == 0 || std::strncmp(base, "libGLX_mesa.so", 14) == 0 ||
         std::strncmp(base, "libgallium", 10) == 0 || ends("_dri.so");
}

}  // namespace

// The sanitizer runtime's own dlclose in an instrumented program; absent in the uninstrumented
// web view, which gets the C library's.
extern "C" int __interceptor_dlclose(void* handle) __attribute__((weak));

extern "C" __attribute__((visibility("default"), used)) int dlclose(void* handle) {
  link_map* module = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &module) == 0 && module && module->l_name && IsMesaDriver(module->l_name))
    return 0;
  if (__interceptor_dlclose) return __interceptor_dlclose(handle);
  using Close = int (*)(void*);
  static const auto next = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "dlclose"));
  return next ? next(handle) : 0;
}
