// Controller and memory-card port, with the pad in port 1.
#pragma once
#include <cstdint>

// Back to the state at power-on (the pad digital, no motor mapped).
void sio_init();
uint32_t sio_read(uint32_t offset, int size);
void sio_write(uint32_t offset, uint32_t value, int size);
void sio_event();
