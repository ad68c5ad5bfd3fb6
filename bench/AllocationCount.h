// Counts the game's own C++ allocations (the drivers allocate in C and are not counted).
// Included by exactly one file of each benchmark: it replaces the global operator new.
#pragma once

#include <cstdlib>
#include <new>

static long sNews = 0;
// Never inlined: GCC, seeing malloc on one side and free on the other, would warn of a mismatch.
__attribute__((noinline)) void* operator new(size_t size) {
  ++sNews;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, size_t) noexcept { std::free(p); }
