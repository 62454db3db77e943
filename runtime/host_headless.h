// What only the headless host offers: a scripted pad for tests and tools.
#pragma once
#include <cstdint>

// From now on host_pad_read answers `port` with these bytes (len 0: no pad;
// len below 0: from the input chain again, as when nothing was scripted).
void headless_set_pad(int port, const uint8_t* report, int len);
