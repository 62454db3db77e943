// Least CD-ROM controller until the drive lands: no disc, nothing to read.
#include "runtime/cdrom.h"

void cdrom_init() {}
uint32_t cdrom_read(uint32_t) { return 0; }
void cdrom_write(uint32_t, uint32_t) {}
void cdrom_event() {}
void cdrom_read_event(uint64_t) {}
uint32_t cdrom_dma_read_word() { return 0; }
