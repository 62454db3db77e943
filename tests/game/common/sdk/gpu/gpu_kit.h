// Fixtures for the graphics library: tamain's cells of it planted
// (synthetic, as the executable's data would hold them: a driver table of
// the library's own routines, VRAM sizes by GPU type, the register cells,
// the fixed packets and the texts of the diagnostics), a stand-in print
// routine, and executors that record the order they run in.
#pragma once

#include "tests/game/common/sdk/intr/intr_kit.h"
#include "tests/runtime/gpu_recorder.h"

#include <optional>
#include <string>

// tamain's cells of the library.
constexpr uint32_t kGpuCells = 0x800b24f0;  // the driver-table cell
constexpr uint32_t kGpuState = 0x800b24f8;
constexpr uint32_t kGpuDataCell = 0x800b25cc, kGpuControlCell = 0x800b25d0;
constexpr uint32_t kDma2ControlCell = 0x800b25dc;
constexpr uint32_t kQueueWrite = 0x800b25f0, kQueueRead = 0x800b25f4;
constexpr uint32_t kDeadline = 0x800b2604, kPolls = 0x800b2608;
constexpr uint32_t kQueueEntries = 0x800b6170;
constexpr uint32_t kFillPacket = 0x800b5fb0;
constexpr uint32_t kControlBytes = 0x800b5ff8;
constexpr uint32_t kOtCloser = 0x800b25b8, kOtTail = 0x800b25a4;

// Console registers.
constexpr uint32_t kGp0 = 0x1F801810, kGp1 = 0x1F801814;
constexpr uint32_t kDma2Address = 0x1F8010A0, kDma2Block = 0x1F8010A4, kDma2Control = 0x1F8010A8;

// Where the tests put things.
constexpr uint32_t kDriverTable = 0x80104000;  // the synthetic driver table
constexpr uint32_t kPrintAt = 0x80003000;      // the print routine's stand-in
constexpr uint32_t kControlTapAt = 0x80003010; // slot 4 recorded, then the real one
constexpr uint32_t kExecAt = 0x80003020;       // executors: each appends its letter to g_trace
constexpr uint32_t kExecStride = 0x10;         // A, B, C, D at kExecAt + 16 n
constexpr uint32_t kDoneAt = 0x80003060;       // a completion routine: appends '!'
constexpr uint32_t kFakeWord = 0x80100200;     // a register a test stands in for with a RAM word

// VRAM sizes by type (synthetic, distinct, high halves set: only the low 16 bits count).
constexpr uint32_t kVramWidths[3] = {0x1111'0280, 0x2222'0400, 0x3333'0800};   // 640, 1024, 2048
constexpr uint32_t kVramHeights[3] = {0x4444'01e0, 0x5555'0200, 0x6666'0400};  // 480, 512, 1024

// Texts at tamain's addresses.
constexpr uint32_t kTextReset = 0x8008ef3c, kTextTimeout = 0x8008f0e4;

// What the executors saw, in order (their letters also go to g_trace).
struct ExecCall {
  char who;
  uint32_t a0, a1;
};
std::vector<ExecCall>& exec_calls();

// Plants the library's cells, the driver table and the executors: what the
// fixture below starts from, for fixtures that have other libraries too
// (these also want a stand-in at kPrintAt).
void plant_gpu_library();

class GpuLibTest : public IntrTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Resets the library in mode 0 (the manager starts with it): type 1, 1,024 x 512.
  void reset_library();
  // Points slot 4 of the driver table at the tap; its calls are the control words.
  void tap_control();
  std::vector<uint32_t> control_words() const;
  std::optional<StandIn> print_;
  std::optional<StandIn> control_tap_;
};

// The executor letter n planted at kExecAt + 16 n.
constexpr uint32_t exec_at(int n) { return kExecAt + kExecStride * uint32_t(n); }

// Count of lines holding `what` in the log written since `from` (a length of the log).
size_t log_size();
int log_lines_since(size_t from, const std::string& what);
