// Counts the game's own C++ allocations. Included by exactly one file of each benchmark: it
// replaces the global operator new, for every library in the process. Most drivers allocate in
// C, but the software GL driver compiles each new kind of draw with LLVM, in C++, and those
// allocations are the driver's: an allocation counts only when the first caller outside the
// C++ standard library is this program's code.
#pragma once

#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <cstring>
#include <new>

static long sNews = 0;
// Looking at the callers is slow (a level's first frames make thousands of LLVM allocations):
// only the measured frames do it.
static bool sCountingNews = false;
static long NewsStart() {
  sCountingNews = true;
  return sNews;
}
static long NewsSince(long start) {
  sCountingNews = false;
  return sNews - start;
}

__attribute__((noinline)) static void CountIfTheProgramAsked() {
  void* callers[16];
  const int count = backtrace(callers, 16);  // [0] is here, [1] operator new
  Dl_info program = {}, caller = {};
  dladdr(callers[0], &program);
  for (int i = 2; i < count; ++i) {
    if (!dladdr(callers[i], &caller) || !caller.dli_fname) break;
    if (std::strstr(caller.dli_fname, "libstdc++")) continue;  // new[], std::string, ...
    sNews += caller.dli_fbase == program.dli_fbase;
    break;
  }
}

// Never inlined: GCC, seeing malloc on one side and free on the other, would warn of a mismatch.
__attribute__((noinline)) void* operator new(size_t size) {
  if (sCountingNews) CountIfTheProgramAsked();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, size_t) noexcept { std::free(p); }
