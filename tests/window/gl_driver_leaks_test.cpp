// Sanitizer settings for the window tests. The GL driver (Mesa, loaded by SDL through EGL)
// keeps allocations it never frees; they are reported as leaks at exit. Only allocations made
// under SDL's calls are excused, which needs full stacks (the driver has no frame pointers, so
// the fast unwinder would stop inside it). Without sanitizers these hooks are never called.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2\nleak:libGLdispatch\nleak:libEGL\n"; }
