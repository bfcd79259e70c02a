// Counts heap allocations of a benchmark program: replaces the global operator new/delete.
// Include from exactly one .cpp of a program; benchmarks run on one thread.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>

inline int64_t g_allocations = 0;

// Not inlined: GCC would otherwise pair an inlined malloc() or free() with the operator at the
// call site and warn about a mismatched deallocation.
[[gnu::noinline]] void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n) { return operator new(n); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
