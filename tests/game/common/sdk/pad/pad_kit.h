// Fixtures for the controller library, the controller module and the pad
// decoding: tamain's data cells planted (synthetic, as the executable's data
// would hold them), with the port and interrupt registers either the
// console's or plain RAM words the tests set, and a small model of a device
// that answers the library's configuration commands.
#pragma once

#include "game/common/sdk/pad/pad_port.h"
#include "tests/game/common/sdk/intr/intr_kit.h"
#include "tests/game/common/sdk/pad/pad_cells_kit.h"

#include <cstdint>
#include <vector>

// tamain's cells of the controller library.
constexpr uint32_t kCtrlBase = 0x800b1ee8, kPadSlots = 0x800b1f00, kVblankHook = 0x800b1f28;
constexpr uint32_t kFrameHookB = 0x800b1f2c, kFrameHookA = 0x800b1f30, kRecordsCell = 0x800b1f34;
constexpr uint32_t kActive = 0x800b1f38, kHooksOn = 0x800b1f3c, kPort = 0x800b1f40, kStep = 0x800b1f44;
constexpr uint32_t kPower = 0x800b1f48, kFirstPort = 0x800b1f50, kLastPort = 0x800b1f54;
constexpr uint32_t kPending = 0x800b1f58, kIrqRegs = 0x800b1f60, kPortRegs = 0x800b1f64;
constexpr uint32_t kBytesLeft = 0x800b1f78, kDataReg = 0x800b1f7c, kSteps = 0x800b1f84;
constexpr uint32_t kElement = 0x800b5f2c, kIdleFrames = 0x800b5f3c;
constexpr uint32_t kTimerStart = 0x800c4c20, kTimerLimit = 0x800c4c24;
constexpr uint32_t kCaseTable = 0x8008eac8, kAlignTable = 0x800b1ae0, kRepeatDefault = 0x800b1ad0;
constexpr uint32_t kRec0 = 0x800b5d4c, kRec1 = 0x800b5e3c;
constexpr uint32_t kBuf0 = 0x800c0b20, kBuf1 = 0x800c0b60;
constexpr uint32_t kCtlState = 0x800c0ac0, kCtlCopy = 0x800c0ba0;

// Where the tests keep register words in RAM: the port's block, the
// interrupt status and mask.
constexpr uint32_t kFakePort = 0x80120000, kFakeIrq = 0x80120020;

// The console's controller-port registers.
constexpr uint32_t kSioDataReg = 0x1F801040, kSioBaudReg = 0x1F80104E;

class PadTest : public IntrTest {
 protected:
  void SetUp() override;
  // The library's data cells; the register cells name the console's
  // registers (real) or the RAM words above.
  void plant_pad_cells(bool real_registers);
  // The library started with both receive buffers.
  void start_library();
  // Sets the RAM port block: status word, the byte the data register answers.
  void set_fake_port(uint32_t status, uint32_t answer);
};

// The controller library on the real run time: vertical blanks from the
// scheduler, the interrupt manager started (so the BIOS leaves the blank to
// it), the library's cells naming the console's registers, the run time's
// pad wired to the host's, and the controller module started.
class PadRunTest : public PadTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// A device answering the configuration commands, for sequences that run
// the pre- and post-transfer routines with its answers planted in recv_log.
struct ModelDevice {
  bool config_mode_capable = true;
  uint8_t identity = 0x73;          // outside configuration mode
  uint8_t data[6] = {0xFF, 0xFF, 0x80, 0x80, 0x80, 0x80};
  uint8_t modes = 2, mode_index = 1;
  std::vector<std::vector<uint8_t>> mode_values = {{0x00, 0x04}, {0x00, 0x07}};
  std::vector<std::vector<uint8_t>> actuators;  // the 4 description bytes of each
  std::vector<std::vector<uint8_t>> entries;    // each entry's data bytes
  uint16_t mode_word_override = 0xFFFF;         // the current mode's value, when set
  bool config = false;
  size_t reading = 0;  // the entry being read
  size_t more_at = 0;  // its bytes already sent

  // The answer bytes (identity, 0x5A, data) to a command and its parameter.
  std::vector<uint8_t> answer(uint8_t cmd, uint8_t param);
};

// One transfer of a record as the library runs it when the port answers:
// the command prepared, the device's answer logged, the answer processed
// and the command done. Returns the command byte sent (0x42 for a plain read).
uint8_t pad_transfer(uint32_t rec, ModelDevice& dev);
