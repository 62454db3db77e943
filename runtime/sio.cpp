// The controller port: serial registers, byte timing and acknowledges, a
// device in each port, and the pad in port 1 answering the game's commands
// from the host's pad report.
#include "runtime/sio.h"
#include "frontend/pad_filters.h"
#include "host/config.h"
#include "host/input.h"
#include "runtime/host.h"
#include "runtime/sched.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kAckDelay = 100;
constexpr int kFifo = 8;

struct Port {
  bool tx_busy;
  uint8_t tx_pending;
  uint8_t rx_fifo[kFifo];
  int rx_count;
  bool ack_this, ack_level;
  uint16_t ctrl;
  bool irq_flag;
  uint16_t mode, baud;
};

struct Pad {
  // Index of the next byte in the exchange, counted from the opening 0x01; it indexes sent and
  // resp alike.
  int32_t pos = -1;  // no exchange
  uint8_t cmd;
  bool analog, config, locked, mode_set;
  uint8_t motor_map[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};  // no motor driven
  uint8_t last_small, last_large;
  uint8_t resp[9];
  // Bytes in the whole exchange, the opening one included.
  int32_t len;
  uint8_t sent[9];
};

Port port;
Pad pad;

// The port a control word selects (bit 1, and bit 13 for the second), or -1.
int selected_port(uint16_t ctrl) { return (ctrl & 0x2) ? (ctrl >> 13) & 1 : -1; }

void push(uint8_t b) {
  // A byte that arrives with eight waiting is dropped.
  if (port.rx_count < kFifo) port.rx_fifo[port.rx_count++] = b;
}

uint8_t pop() {
  if (port.rx_count == 0) return 0xFF;
  uint8_t b = port.rx_fifo[0];
  std::memmove(port.rx_fifo, port.rx_fifo + 1, --port.rx_count);
  return b;
}

// A baud of 0 counts as 136, so with mode 0 a byte takes 136 * 1 * 4 = 544 cycles. The largest
// product, 65535 * 64 * 4, still fits 32 bits.
uint32_t transfer_cycles() {
  static constexpr uint32_t kFactor[4] = {1, 1, 16, 64};
  uint32_t reload = port.baud ? port.baud : 136;
  return std::max<uint32_t>(reload * kFactor[port.mode & 3] * 4, 64);
}

// The command byte: read the host's report, let the filters take the buttons
// over, and lay out the whole answer.
uint8_t begin_command(uint8_t cmd) {
  pad.cmd = cmd;
  uint8_t report[16];
  // Buttons are active low, so bytes the host leaves unwritten read as released.
  std::memset(report, 0xFF, sizeof report);
  int len = 0;
  host_pad_read(0, report, sizeof report, &len);
  len = std::clamp(len, 0, int(sizeof report));

  uint8_t lo = len >= 4 ? report[2] : 0xFF;
  uint8_t hi = len >= 4 ? report[3] : 0xFF;
  bool preservation = g_original_game != 0;
  bool taken = false;
  if (!preservation) {
    uint16_t word = 0;
    if (custom_race_pad(word)) {
      lo = uint8_t(~word);
      hi = uint8_t(~word >> 8);
      // Gives the replaced buttons a valid length even with no host report, and keeps the stick
      // copy below from running, so the sticks stay centred.
      len = 4;
      taken = true;
    }
  }
  if (!taken && len >= 4) taken = fe_title_pad(lo, hi) || options_pages_pad(lo, hi);
  if (!taken && !preservation && len >= 4) taken = ta_garage_pad(lo, hi) || ta_collection_pad(lo, hi);
  // Turns circle (bit 5) into triangle (bit 4), both active low: 0xDF becomes 0xEF. Triangle reads
  // as pressed whatever it was before.
  if (!taken && len >= 4 && !(hi & 0x20) && fe_circle_is_back()) hi = (hi & 0xCF) | 0x20;

  uint8_t sticks[4] = {0x80, 0x80, 0x80, 0x80};
  if (len >= 8 && report[1] == 0x73) std::memcpy(sticks, report + 4, 4);
  // The host's report chooses the mode only until the game sets one with command 0x44, and not in
  // configuration mode.
  if (len >= 2 && !pad.mode_set && !pad.config) pad.analog = report[1] == 0x73;

  std::memset(pad.resp, 0, sizeof pad.resp);
  pad.resp[0] = 0xFF;
  // The low digit counts pairs of data bytes after the three leading ones: 3 gives 3 + 6 = 9
  // bytes, 1 gives 3 + 2 = 5.
  pad.resp[1] = pad.config ? 0xF3 : pad.analog ? 0x73 : 0x41;
  pad.resp[2] = 0x5A;
  pad.len = (pad.analog || pad.config) ? 9 : 5;

  if (cmd == 0x42 || (cmd == 0x43 && !pad.config)) {
    pad.resp[3] = lo;
    pad.resp[4] = hi;
    if (!pad.config && pad.analog) std::memcpy(pad.resp + 5, sticks, 4);
  } else if (cmd == 0x45) {
    const uint8_t status[6] = {0x01, 0x02, uint8_t(pad.analog ? 1 : 0), 0x02, 0x01, 0x00};
    std::memcpy(pad.resp + 3, status, 6);
  } else if (cmd == 0x4D) {
    // This is the old map; end_exchange stores the new one once all its bytes have come in.
    std::memcpy(pad.resp + 3, pad.motor_map, 6);
  } else if ((cmd < 0x42 || cmd > 0x4F) && !pad.config) {
    // Ends the exchange after the lead bytes, with no data.
    pad.len = 3;
  }
  return pad.resp[1];
}

// The byte after the command decides the rest of some answers.
void answer_tail(uint8_t b) {
  static constexpr uint8_t k47[6] = {0x00, 0x00, 0x02, 0x00, 0x01, 0x00};
  static constexpr uint8_t k46on[6] = {0x00, 0x00, 0x01, 0x01, 0x01, 0x14};
  static constexpr uint8_t k46off[6] = {0x00, 0x00, 0x01, 0x02, 0x00, 0x0A};
  switch (pad.cmd) {
    case 0x4C: {
      const uint8_t t[6] = {0, 0, 0, uint8_t(b ? 7 : 4), 0, 0};
      std::memcpy(pad.resp + 3, t, 6);
      break;
    }
    case 0x47: std::memcpy(pad.resp + 3, k47, 6); break;
    case 0x46: std::memcpy(pad.resp + 3, b ? k46on : k46off, 6); break;
    default: break;
  }
}

// Each map entry tells which motor the data byte in its place drives. With a map of 0, 1 and four
// 0xFF, sent bytes 0x01 and 0x80 give small 0xFF and large 0x80.
void drive_motors() {
  uint8_t small = 0, large = 0;
  for (int i = 0; i < 6; ++i) {
    uint8_t b = pad.sent[3 + i];
    if (pad.motor_map[i] == 0) small = (b & 1) ? 0xFF : 0;
    if (pad.motor_map[i] == 1) large = b;
  }
  // In these modes a 0x42 exchange has nine bytes, so all six data bytes are from this one. The
  // host is called only on a change.
  if ((pad.analog || pad.config) && (small != pad.last_small || large != pad.last_large)) {
    input_pad_motors(small, large);
    pad.last_small = small;
    pad.last_large = large;
  }
}

// Applies what the game sent, once the last byte is through. The exchange that enters
// configuration mode is therefore still answered in the old mode, and one cut short by
// reset_exchange changes nothing here.
void end_exchange() {
  switch (pad.cmd) {
    case 0x42: drive_motors(); break;
    case 0x43: pad.config = pad.sent[3] == 1; break;
    case 0x44:
      if (pad.config) {
        pad.analog = pad.sent[3] == 1;
        pad.locked = pad.sent[4] == 3;
        // From now on begin_command no longer takes the mode from the host's report.
        pad.mode_set = true;
      }
      break;
    case 0x4D:
      if (pad.config) std::memcpy(pad.motor_map, pad.sent + 3, 6);
      break;
    default: break;
  }
  pad.pos = -1;
}

// The pad as a port's device: an exchange starts with 0x01.
class PadDevice final : public PortDevice {
 public:
  uint8_t exchange(uint8_t b, bool& ack) override {
    ack = false;
    if (pad.pos < 0) {
      // Any other first byte is not for the pad: it gets 0xFF, no acknowledge, and no exchange
      // begins.
      if (b != 0x01) return 0xFF;
      pad.pos = 0;
    }
    uint8_t answer;
    if (pad.pos == 0) {
      pad.sent[0] = b;
      // Provisional, so that the opening byte is acknowledged; begin_command sets the real length.
      pad.len = 3;
      answer = 0xFF;
    } else if (pad.pos == 1) {
      pad.sent[1] = b;
      answer = begin_command(b);
    } else {
      int at = std::min<int32_t>(pad.pos, 8);
      pad.sent[at] = b;
      if (pad.pos == 3) answer_tail(b);
      answer = pad.resp[at];
    }
    ++pad.pos;
    // The last byte gets no acknowledge, which marks the end of the exchange.
    if (pad.pos < pad.len) {
      ack = true;
      return answer;
    }
    end_exchange();
    return answer;
  }
  void reset_exchange() override { pad.pos = -1; }
};

PadDevice pad_device;
PortDevice* devices[2] = {&pad_device, nullptr};

void end_of_transfer() {
  port.tx_busy = false;
  int p = selected_port(port.ctrl);
  PortDevice* d = p < 0 ? nullptr : devices[p];
  bool ack = false;
  // Each byte sent brings one back, 0xFF when no port is selected or the port is empty.
  push(d ? d->exchange(port.tx_pending, ack) : 0xFF);
  if (ack) {
    port.ack_this = true;
    sched_in(EV_SIO, kAckDelay);
  }
}

void reset_exchanges() {
  for (PortDevice* d : devices)
    if (d) d->reset_exchange();
}

// The level is raised whether or not control bit 12 asks for an interrupt, so a game that polls
// the status sees it too.
void acknowledge() {
  if (!port.ack_this) return;
  port.ack_this = false;
  port.ack_level = true;
  if (port.ctrl & 0x1000) {
    port.irq_flag = true;
    irq_raise(IRQ_SIO);
  }
}

uint32_t status() {
  uint32_t s = 0;
  if (!port.tx_busy) s |= 0x5;
  if (port.rx_count) s |= 0x2;
  if (port.ack_level) s |= 0x80;
  if (port.irq_flag) s |= 0x200;
  return s;
}

}  // namespace

void sio_init() {
  port = Port{};
  pad = Pad{};
  devices[0] = &pad_device;
  devices[1] = nullptr;
}

// Null gives port 0 its built-in pad back and leaves port 1 empty. The pointer is kept as it is,
// so the device must outlive its connection.
void sio_connect(int n, PortDevice* device) {
  if (n < 0 || n > 1) return;
  devices[n] = device ? device : n == 0 ? &pad_device : nullptr;
  if (devices[n]) devices[n]->reset_exchange();
}

PortDevice* sio_device(int n) { return n >= 0 && n <= 1 ? devices[n] : nullptr; }

uint32_t sio_read(uint32_t offset, int) {
  switch (offset) {
    case 0x0: return pop();
    case 0x4: return status();
    case 0x8: return port.mode;
    case 0xA: return port.ctrl;
    case 0xE: return port.baud;
    default: return 0;
  }
}

void sio_write(uint32_t offset, uint32_t value, int) {
  switch (offset) {
    case 0x0:
      port.tx_pending = uint8_t(value);
      port.tx_busy = true;
      // The level belongs to the previous byte and must drop before the next acknowledge can be
      // told from it.
      port.ack_level = false;
      sched_in(EV_SIO, transfer_cycles());
      break;
    case 0x8: port.mode = uint16_t(value); break;
    case 0xA: {
      // A reset leaves before the value is stored, so control reads 0 afterwards.
      if (value & 0x40) {
        port.ctrl = port.mode = port.baud = 0;
        port.rx_count = 0;
        port.irq_flag = port.ack_level = port.tx_busy = false;
        reset_exchanges();
        break;
      }
      if (value & 0x10) port.irq_flag = false;
      int was = selected_port(port.ctrl);
      // Bits 4 and 6 are commands and are not kept for reading back.
      port.ctrl = uint16_t(value & ~0x50u);
      int now_selected = selected_port(port.ctrl);
      // Deselecting abandons the exchange. Writing control again with the same port selected keeps
      // it, so the game may do so between bytes.
      if (now_selected < 0) {
        reset_exchanges();
        port.ack_level = false;
      } else if (now_selected != was && devices[now_selected]) {
        devices[now_selected]->reset_exchange();
      }
      break;
    }
    case 0xE: port.baud = uint16_t(value); break;
    default: break;
  }
}

// One event slot serves both waits: tx_busy tells the end of a byte from the acknowledge that
// follows it.
void sio_event() {
  if (port.tx_busy)
    end_of_transfer();
  else
    acknowledge();
}
