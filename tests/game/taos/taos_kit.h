// Fixture for taos's copies of the console libraries: taos resident, its
// interrupt-layer and graphics cells planted (synthetic, as its data would
// hold them: register cells naming the console's registers, a manager table
// and a driver table of taos's own routines), and the cells of tamain and
// boot, whose copies share the bodies, filled with a pattern that every test
// must leave as it found it.
#pragma once

#include "tests/game/common/lib_kit.h"

#include <optional>
#include <string>

// taos's cells.
constexpr uint32_t kTaosRecord = 0x80074634;   // InterruptManager
constexpr uint32_t kTaosTableCell = 0x800756bc;
constexpr uint32_t kTaosEndLines = 0x800756ec, kTaosEndVblank = 0x800756f0;
constexpr uint32_t kTaosVblankSlots = 0x8007570c, kTaosVblankCount = 0x8007572c;
constexpr uint32_t kTaosListHead = 0x80073758, kTaosModuleOn = 0x8007375c;
constexpr uint32_t kTaosFrames = 0x8007aad4, kTaosFrames2 = 0x8007aad8;
constexpr uint32_t kTaosGpuCells = 0x80074334, kTaosGpuState = 0x8007433c;
constexpr uint32_t kTaosFillPacket = 0x80076db4, kTaosControlBytes = 0x80076dfc;

// taos's format engine (the C library's printf family).
constexpr uint32_t kTaosFormatEngine = 0x80041960;
// Where the tests put the format engine's tables.
constexpr uint32_t kTaosFormatFlags = 0x8004c400;

// Plants plausible tables of the format engine (synthetic, not the disc's)
// at the race executable's distances from the flag table at `flags`; the
// powers of ten at `pow10`.
void plant_taos_format_tables(uint32_t flags, uint32_t pow10);

// Where the tests put things.
constexpr uint32_t kTaosTable = 0x80100000;        // the manager table
constexpr uint32_t kTaosDriverTable = 0x80104000;  // the graphics driver table
constexpr uint32_t kTaosFakeGpuStatus = 0x80100100, kTaosFakeLines = 0x80100104;
constexpr uint32_t kTaosFakeLineMode = 0x80100108;
constexpr uint32_t kTaosPrintAt = 0x80003000;      // the graphics print routine's stand-in

// Guest callbacks: each appends its letter to g_taos_trace.
constexpr uint32_t kTaosCbA = 0x80002000, kTaosCbB = 0x80002010, kTaosCbC = 0x80002020,
                   kTaosCbD = 0x80002030;
constexpr uint32_t kTaosCbUnlinkSelf = 0x80002040;  // 'U', then unlinks g_taos_unlink from taos's list
extern std::string g_taos_trace;
extern uint32_t g_taos_unlink;

class TaosLibTest : public LibTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The console as main hands it over (the run time's low RAM), before the rest of SetUp.
  virtual bool as_main() const { return false; }
  // Whether the other executables' cells are poisoned and checked; off for
  // a run whose buffers cover tamain's data, as taos's own buffers do.
  virtual bool watches_other_cells() const { return true; }
  // Register cells naming the console's registers, or fake GPU status and line words.
  void plant_intr_cells(bool fake_display);
  void plant_gpu_cells();
  std::optional<StandIn> print_;
};

// taos as main hands it over, its interrupt-layer cells naming the
// console's registers and its graphics cells planted: the start of the
// end-to-end runs through the real run time.
class TaosMainTest : public TaosLibTest {
 protected:
  bool as_main() const override { return true; }
  void SetUp() override;
};

// taos's controller library cells (synthetic, plausible: the register cells
// naming the console's registers, the transfer steps, the button-repeat
// default {20, 4}, the actuator alignment table and the actuator query's
// jump table); then the interrupt manager and the controller start as
// taos's main runs them. For a TaosMainTest, with pad_run_begin() first.
void start_taos_pads();
// The controller library cells alone, for a run whose main starts the library.
void plant_taos_pad_cells();
constexpr uint32_t kTaosRepeatDefault = 0x800737c4, kTaosAlignTable = 0x800737d4;
