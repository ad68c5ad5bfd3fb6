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

// Never inlined: GCC, seeing malloc on one side and free on the other, would warn of a mismatch.
__attribute__((noinline)) void* operator new(size_t size) {
  void* callers[16];
  const int count = backtrace(callers, 16);  // [0] is here
  Dl_info program = {}, caller = {};
  dladdr(callers[0], &program);
  for (int i = 1; i < count; ++i) {
    if (!dladdr(callers[i], &caller) || !caller.dli_fname) break;
    if (std::strstr(caller.dli_fname, "libstdc++")) continue;  // new[], std::string, ...
    sNews += caller.dli_fbase == program.dli_fbase;
    break;
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, size_t) noexcept { std::free(p); }
