/*
 * Builds the two set-ups the pad tests start from and models a pad that answers commands. PadTest
 * starts the library over RAM words in place of the registers, while PadRunTest starts the
 * interrupt manager first and then the controller start on the real ones; both plant the same data
 * cells beforehand. pad_transfer carries one exchange between a port record and a ModelDevice by
 * writing the answer straight into the receive log. The model keeps its config mode and its place
 * in an entry between exchanges.
 */
#include "tests/game/common/sdk/pad/pad_kit.h"

#include "pad_kit.routines.h"
#include "tests/game/common/sdk/pad/pad_run.h"

void PadTest::SetUp() {
  IntrTest::SetUp();
  plant_pad_cells(false);
  start_library();
}

void PadTest::plant_pad_cells(bool real) { plant_tamain_pad_cells(real); }

void PadRunTest::SetUp() {
  IntrTest::SetUp();
  plant_cells(false);
  // Bit 0 enables interrupts and bit 10 unmasks the hardware line, so the blank scheduled next can
  // be taken.
  g_cpu.sr = 0x401;
  sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
  start_manager();
  plant_pad_cells(true);
  pad_run_begin();
  guest_call(tamain_8007a39c);
}

void PadRunTest::TearDown() {
  pad_run_end();
  IntrTest::TearDown();
}

void plant_tamain_pad_cells(bool real) {
  sw(kCtrlBase, real ? 0x1F801040 : kFakePort);
  sw(kVblankHook, 0);
  sw(kFrameHookA, 0);
  sw(kFrameHookB, 0);
  sw(kHooksOn, 0);
  sw(kFirstPort, 0);
  sw(kLastPort, 1);
  sw(kPending, 0xFFFFFFFF);
  sw(kPending + 4, 0xFFFFFFFF);
  sw(kIrqRegs, real ? kIStat : kFakeIrq);
  sw(kPortRegs, real ? 0x1F801040 : kFakePort);
  sw(kDataReg, real ? 0x1F801040 : kFakePort);
  const uint32_t steps[5] = {0x80081fc0, 0x80082008, 0x800820e0, 0x800821a0, 0x8008222c};
  for (uint32_t i = 0; i < 5; ++i) sw(kSteps + 4 * i, steps[i]);
  const uint32_t cases[5] = {0x80080244, 0x80080250, 0x8008025c, 0x80080268, 0x80080274};
  for (uint32_t i = 0; i < 5; ++i) sw(kCaseTable + 4 * i, cases[i]);
  const uint8_t align[6] = {0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF};
  put_bytes(kAlignTable, align, 6);
  const uint8_t repeat[4] = {20, 4, 0, 0};
  put_bytes(kRepeatDefault, repeat, 4);
}

void PadTest::start_library() { guest_call(tamain_8007f900, {kBuf0, kBuf1}); }

void PadTest::set_fake_port(uint32_t status, uint32_t answer) {
  sh(kFakePort + 4, status);
  sb(kFakePort, answer);
}

std::vector<uint8_t> ModelDevice::answer(uint8_t cmd, uint8_t param) {
  std::vector<uint8_t> out;
  bool in_config = config;
  out.push_back(in_config ? 0xF3 : identity);
  out.push_back(0x5A);
  auto data6 = [&](std::vector<uint8_t> d) {
    d.resize(6, 0);
    out.insert(out.end(), d.begin(), d.end());
  };
  if (!in_config) {
    // The low digit of the identity counts halfwords, with 0 meaning 16: 0x41 gives 2 bytes, 0x73
    // gives 6. Bytes past the sixth are 0.
    size_t n = 2 * ((identity & 0xF) ? (identity & 0xF) : 16);
    for (size_t k = 0; k < n; ++k) out.push_back(k < 6 ? data[k] : 0);
    // Set once the answer is built, so the request itself gets the ordinary report and the next
    // answer opens with 0xF3.
    if (cmd == 0x43 && param == 1 && config_mode_capable) config = true;
    return out;
  }
  switch (cmd) {
    case 0x43:
      data6({});
      config = param == 1;
      break;
    case 0x45:
      data6({0x01, modes, mode_index, uint8_t(actuators.size()), uint8_t(entries.size()), 0});
      break;
    case 0x4C: {
      std::vector<uint8_t> v = param < mode_values.size() ? mode_values[param] : std::vector<uint8_t>{0, 0};
      // 0xFFFF means no override. Another value replaces the current mode's word, high byte first:
      // 0x0007 goes out as 00 07.
      if (mode_word_override != 0xFFFF && param == mode_index) v = {uint8_t(mode_word_override >> 8), uint8_t(mode_word_override)};
      data6({0, 0, v[0], v[1]});
      break;
    }
    case 0x46: {
      std::vector<uint8_t> a = param < actuators.size() ? actuators[param] : std::vector<uint8_t>(4, 0);
      data6({0, 0, a[0], a[1], a[2], a[3]});
      break;
    }
    case 0x47: {
      std::vector<uint8_t> e = param < entries.size() ? entries[param] : std::vector<uint8_t>{};
      // The size goes first, then up to three bytes. A 5-byte entry sends bytes 0 to 2 here and
      // leaves 3 and 4 to command 0x4B, which continues from more_at.
      std::vector<uint8_t> d = {0, 0, uint8_t(e.size())};
      for (size_t k = 0; k < 3 && k < e.size(); ++k) d.push_back(e[k]);
      reading = param;
      more_at = 3;
      data6(d);
      break;
    }
    case 0x4B: {
      std::vector<uint8_t> e = reading < entries.size() ? entries[reading] : std::vector<uint8_t>{};
      std::vector<uint8_t> d;
      for (size_t k = 0; k < 6 && more_at + k < e.size(); ++k) d.push_back(e[more_at + k]);
      more_at += 6;
      data6(d);
      break;
    }
    default:
      data6({});
      break;
  }
  return out;
}

uint8_t pad_transfer(uint32_t rec, ModelDevice& dev) {
  guest_call(tamain_80081144, {rec});
  uint8_t cmd = uint8_t(lbu(rec + kPortCmd));
  uint8_t param = 0;
  if (cmd != 0 && lw(rec + kPortCmdData) != 0 && lbu(rec + kPortCmdLength) != 0)
    param = uint8_t(lbu(lw(rec + kPortCmdData)));
  // A command of 0 means the library asked for nothing special, so the model is given the plain
  // poll, 0x42.
  std::vector<uint8_t> a = dev.answer(cmd ? cmd : 0x42, param);
  put_bytes(lw(rec + kPortRecvLog), a.data(), a.size());
  sb(rec + kPortRecvCount, uint32_t(a.size()));
  guest_call(tamain_80081244, {rec});
  guest_call(tamain_8007fbbc, {rec});
  return cmd ? cmd : 0x42;
}
