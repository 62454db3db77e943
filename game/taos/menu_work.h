// MenuWork: the state of taos's menu screen run (the screen stack, both
// controllers, the choices) at the address the current-menu cell holds.
#pragma once

#include <cstdint>

constexpr uint32_t kCurrentMenuWork = 0x80078638;
constexpr uint32_t kMenuInputLive = 0;         // byte: the top screen may act on input
constexpr uint32_t kMenuPad1 = 2, kMenuPad2 = 76;  // controller records of ports 1 and 2
constexpr uint32_t kMenuBuffer1 = 152, kMenuBuffer2 = 156;  // their receive buffers' addresses
