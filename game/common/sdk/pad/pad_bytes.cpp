// Single bytes on the controller port and the time limits around them: the
// device answers each byte as it is sent and raises its acknowledge when it
// wants the next one. Every wait polls a register that only the run time's
// port events change, so it advances through the event delivery.
#include "game/common/sdk/pad/pad_lib.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kAckIrq = 0x80;          // interrupt status bit 7
constexpr uint32_t kAckIrqClear = 0xFFFFFF7F;

}  // namespace

namespace pad {

// sends the address byte (a1 < 0: its complement) once the select delay is
// over, or a data byte once the previous one is acknowledged within 430
// units; v0 = the answer read first, or -20 on time-out
void data_exchange(CPU* cpu, const PadLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t rec = cpu->a0(), byte = cpu->a1();
  uint32_t regs = port_regs(lib);
  if (int32_t(byte) < 0) {
    uint32_t stale = lbu(regs + kSioData);
    sb(rec + kPortRecvCount, 0xFF);
    sb(rec + kPortXmitPos, 1);
    sb(lw(rec + kPortXmitLog), ~byte);
    while ((lhu(regs + kSioStatus) & kSioTxIdle) == 0) poll_edge(cpu, 5, 0x80080c48);
    while (lib_call(cpu, lib.limit_over) == 0) poll_edge(cpu, 5, 0x80080c48);
    sb(regs + kSioData, ~byte);
    f.leave();
    ret(cpu, stale);
    return;
  }
  charge(cpu, 12);
  uint32_t baud = data_baud(rec);
  limit_start(lib, kDataAckLimit);
  wait_answer(cpu, regs, 0x80080c48);
  uint32_t answer = lbu(regs + kSioData);
  sh(regs + kSioBaud, baud);
  while ((lw(irq_status_reg(lib)) & kAckIrq) == 0) {
    if (lib_call(cpu, lib.limit_over) != 0) {
      f.leave();
      ret(cpu, kXferNoDataAck);
      return;
    }
    poll_edge(cpu, 8, 0x80080c48);
  }
  sb(regs + kSioData, byte);
  sb(rec + kPortXmitPos, lbu(rec + kPortXmitPos) + 1);
  uint32_t count = lbu(rec + kPortRecvCount);
  sb(lw(rec + kPortRecvLog) + count, answer);
  sb(rec + kPortRecvCount, count + 1);
  f.leave();
  ret(cpu, answer);
}
TA_LIB_COPIES(pad::data_exchange, tamain_80080c48, taos_8003eee4, boot_80014768, tamenu_80042cf4, taend_80018644);

// exchanges one byte of the transfer's head: the answer to the previous
// byte, then, once it is acknowledged within 400 units, a1 goes out;
// v0 = the answer, or -2 on time-out
void byte_exchange(CPU* cpu, const PadLib& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t rec = cpu->a0(), byte = cpu->a1();
  uint32_t regs = port_regs(lib);
  uint32_t baud = data_baud(rec);
  wait_answer(cpu, regs, 0x80080e20);
  limit_start(lib, kExchangeAckLimit);
  uint32_t answer = lbu(regs + kSioData);
  uint32_t count = lbu(rec + kPortRecvCount);
  sh(regs + kSioBaud, count == 0 && (answer >> 4) == 8 ? kBaudAdapter : baud);
  uint32_t start = lw(lib.timer_start), length = lw(lib.timer_limit);
  while ((lw(irq_status_reg(lib)) & kAckIrq) == 0) {
    if (limit_passed(start, length)) {
      f.leave();
      ret(cpu, kXferNoAck);
      return;
    }
    poll_edge(cpu, 14, 0x80080e20);
  }
  if (lbu(rec + kPortDeviceType) != 8 && lw(lib.step) == 2) {
    limit_start(lib, kCommandDelay);
    while (lib_call(cpu, lib.limit_over) == 0) poll_edge(cpu, 5, 0x80080e20);
  }
  sb(regs + kSioData, byte);
  sb(rec + kPortXmitPos, lbu(rec + kPortXmitPos) + 1);
  if (count != 0xFF) sb(lw(rec + kPortRecvLog) + count, answer);
  sb(rec + kPortRecvCount, count + 1);
  f.leave();
  ret(cpu, answer);
}
TA_LIB_COPIES(pad::byte_exchange, tamain_80080e20, taos_8003f0bc, tamenu_80042ecc, taend_8001881c, boot_80014940);

// waits, within the running limit, for the device to release its
// acknowledge; v0 = 1 when it did, 0 on time-out
void ack_release(CPU* cpu, const PadLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(irq_status_reg(lib), kAckIrqClear);
  uint32_t v = 1;
  while (sio_status(lib) & kSioAck) {
    if (lib_call(cpu, lib.limit_over) != 0) {
      v = 0;
      break;
    }
    poll_edge(cpu, 8, 0x80081058);
  }
  if (v) {
    uint32_t ctrl = port_regs(lib) + kSioControl;
    sh(ctrl, lhu(ctrl) | 0x0010);
  }
  f.leave();
  ret(cpu, v);
}
TA_LIB_COPIES(pad::ack_release, tamain_80081058, taos_8003f2f4, boot_80014b78, tamenu_80043104, taend_80018a54);

// waits until the port holds an answer byte (every byte sent gets one); v0 = 2
void receive_wait(CPU* cpu, const PadLib& lib) {
  charge(cpu, 4);
  wait_answer(cpu, port_regs(lib), 0x800810e8);
  ret(cpu, kSioRxReady);
}
TA_LIB_COPIES(pad::receive_wait, tamain_800810e8, taos_8003f384, boot_80014c08, tamenu_80043194, taend_80018ae4);

// starts the time limit of a0 units; v0 = the counter's reading
void limit_begin(CPU* cpu, const PadLib& lib) {
  charge(cpu, 6);
  limit_start(lib, cpu->a0());
  ret(cpu, lw(lib.timer_start));
}
TA_LIB_COPIES(pad::limit_begin, tamain_80081f00, taos_8004019c, boot_80015a20, tamenu_80043fac, taend_800198fc);

// v0 = 1 when the running time limit has run out
void limit_over(CPU* cpu, const PadLib& lib) {
  charge(cpu, 16);
  ret(cpu, limit_passed(lw(lib.timer_start), lw(lib.timer_limit)) ? 1 : 0);
}
TA_LIB_COPIES(pad::limit_over, tamain_80081f20, taos_800401bc, boot_80015a40, tamenu_80043fcc, taend_8001991c);

}  // namespace pad
