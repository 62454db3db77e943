// The three root counters, computed from the cycle count on demand.
#pragma once
#include <cstdint>

void timers_init();
uint32_t timers_read(uint32_t offset);
void timers_write(uint32_t offset, uint32_t value);
void timers_event(uint64_t due);
