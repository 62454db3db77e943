// Least controller port until it lands: no device answers.
#include "runtime/sio.h"

uint32_t sio_read(uint32_t, int) { return 0xFF; }
void sio_write(uint32_t, uint32_t, int) {}
void sio_event() {}
