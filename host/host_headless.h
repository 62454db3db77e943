// What only the headless host offers: a scripted pad and a clock for tests
// and tools.
#pragma once
#include <cstdint>

struct HostWindowOps;

// From now on host_pad_read answers `port` with these bytes (len 0: no pad;
// len below 0: from the input chain again, as when nothing was scripted).
void headless_set_pad(int port, const uint8_t* report, int len);

// Ticks per second of the headless host's virtual clock.
constexpr int64_t kHeadlessQpf = 1000000;
// The virtual clock and window: sleeping and spinning advance the clock,
// messages are none, the title is kept for headless_title.
HostWindowOps headless_default_ops();
// The clock and window the frame uses from now on, with the clock's ticks per
// second; restarts the schedule from the clock's present time.
void headless_set_ops(const HostWindowOps& ops, int64_t qpf);
// The virtual clock's present time, to set or read.
int64_t& headless_virtual_clock();
// The last title the frame set.
const char* headless_title();
