// Controller and memory-card port.
#pragma once
#include <cstdint>

uint32_t sio_read(uint32_t offset, int size);
void sio_write(uint32_t offset, uint32_t value, int size);
void sio_event();
