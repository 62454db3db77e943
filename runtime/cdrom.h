// CD-ROM controller.
#pragma once
#include <cstdint>

void cdrom_init();
uint32_t cdrom_read(uint32_t offset);
void cdrom_write(uint32_t offset, uint32_t value);
void cdrom_event();
void cdrom_read_event(uint64_t due);
uint32_t cdrom_dma_read_word();
