// Fixtures for the interrupt layer and the system module: tamain's cells and
// manager table planted (synthetic, as the executable's data would hold
// them), and guest callbacks that record what they see.
#pragma once

#include "tests/game/common/lib_kit.h"

#include <string>
#include <vector>

// tamain's cells of the interrupt layer.
constexpr uint32_t kRecord = 0x800b27f0;
constexpr uint32_t kTableCell = 0x800b3878;
constexpr uint32_t kUnhandled = 0x800b3888;
constexpr uint32_t kEndLines = 0x800b38a8;
constexpr uint32_t kEndVblank = 0x800b38ac;
constexpr uint32_t kVideoMode = 0x800b38b8;
constexpr uint32_t kVblankSlots = 0x800b38c8;
constexpr uint32_t kVblankCount = 0x800b38e8;
constexpr uint32_t kDmaSlots = 0x800b38fc;

// Where the tests put the manager's table and the words the register cells
// name when a test wants to set a register's value itself.
constexpr uint32_t kTable = 0x80100000;
constexpr uint32_t kFakeGpuStatus = 0x80100100;
constexpr uint32_t kFakeLines = 0x80100104;
constexpr uint32_t kFakeLineMode = 0x80100108;

// Console registers.
constexpr uint32_t kIStat = 0x1F801070, kIMask = 0x1F801074;
constexpr uint32_t kDpcr = 0x1F8010F0, kDicr = 0x1F8010F4;

// Guest callbacks (a test module of their own): each appends its letter to
// g_trace and the interrupt status it finds to g_stats.
constexpr uint32_t kCbA = 0x80002000, kCbB = 0x80002010, kCbC = 0x80002020;
constexpr uint32_t kCbRaiseCdOnce = 0x80002030;  // 'R', raises the CD-ROM source again the first time
constexpr uint32_t kCbUnlinkSelf = 0x80002040;   // 'U', unlinks the handler record g_unlink
extern std::string g_trace;
extern std::vector<uint32_t> g_stats;
extern uint32_t g_unlink;

// The interrupt layer's cells: the manager's table at `table` (source
// setter, start, stop), the register cells naming the console's registers
// (or, with fake_display, the GPU status and line words above) and the
// texts of its diagnostics.
void plant_tamain_intr_cells(uint32_t table, bool fake_display);

class IntrTest : public LibTest {
 protected:
  void SetUp() override;
  // Plants the table and the register cells: real registers, or the fake
  // GPU status and line counter words.
  void plant_cells(bool fake_display);
  void start_manager();
};
