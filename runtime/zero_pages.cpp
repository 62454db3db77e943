#include "runtime/zero_pages.h"

#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

void* zero_pages_alloc(size_t bytes) {
#ifdef _WIN32
  return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
#else
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
#endif
}

void zero_pages_clear(void* p, size_t bytes) {
#ifdef _WIN32
  // Committed again after the decommit, the pages read as zero.
  if (VirtualFree(p, bytes, MEM_DECOMMIT)) {
    if (!VirtualAlloc(p, bytes, MEM_COMMIT, PAGE_READWRITE)) std::abort();  // the table is gone
    return;
  }
#else
  // A private anonymous mapping reads as zero after this.
  if (madvise(p, bytes, MADV_DONTNEED) == 0) return;
#endif
  std::memset(p, 0, bytes);
}
