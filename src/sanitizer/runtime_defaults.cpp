// Defaults for the AddressSanitizer runtime, linked into every program of a sanitizer build
// (QV_SANITIZE) and into nothing else. Options given in ASAN_OPTIONS still win over these.
//
// intercept_tls_get_addr=0: the runtime of Debian 12's clang 14 records the dynamic
// thread-local block of every dlopen'd library through __tls_get_addr, for LeakSanitizer to
// scan as a root at exit. To learn a block's size it guesses: a block that starts 16 bytes past
// a page boundary is taken for one with a glibc 2.19 header in front. glibc 2.36 has no such
// header; the block comes from the sanitizer's malloc, so the 16 bytes read are its own chunk
// header, and the range made of them (from 0xdf5, about 96 GiB long) kills LeakSanitizer's
// tracer at exit ("Tracer caught signal 11"). Whether it happens hangs only on where the heap
// puts a TLS block of the GL driver: a window test failed so after a change of allocations,
// under ctest but not from a shell. With the option off nothing of leak checking is lost:
// glibc allocates those blocks from the dynamic loader, whose allocations LeakSanitizer keeps
// as live and scans (use_ld_allocations); static TLS and every thread's stack are scanned as
// before.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
