/*
 * Asks the operating system for the process's peak resident size and scales it to MiB; a failed
 * Windows query gives 0.
 */
#include "tests/kit/peak_memory.h"

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

uint64_t peak_memory_mib() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS c{};
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c)) return 0;
  return uint64_t(c.PeakWorkingSetSize) >> 20;
#else
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return uint64_t(u.ru_maxrss) >> 10;  // KiB on Linux
#endif
}
