// The most memory the process has held at once so far, in MiB (peak resident
// set): a claimed size that got allocated and filled shows in it.
#pragma once
#include <cstdint>

uint64_t peak_memory_mib();
