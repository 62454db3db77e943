// Controller and memory-card port, with the pad in port 1.
#pragma once
#include <cstdint>

// What a port holds. While its port is selected it sees each byte the
// console sends and gives the byte it answers; `ack` says whether it
// acknowledges, asking for the next byte of the exchange.
class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual uint8_t exchange(uint8_t sent, bool& ack) = 0;
  // The port was selected anew, deselected or reset: any exchange is over.
  virtual void reset_exchange() {}
};

// Back to the state at power-on: the pad in port 1 (digital, no motor
// mapped), nothing in port 2.
void sio_init();
// Puts `device` in port 0 (the first) or 1; nullptr puts back what power-on
// leaves there. The caller keeps the device alive while it is in the port.
void sio_connect(int port, PortDevice* device);
PortDevice* sio_device(int port);
uint32_t sio_read(uint32_t offset, int size);
void sio_write(uint32_t offset, uint32_t value, int size);
void sio_event();
