// Fixture for taend's copies of the console libraries: taend resident (by
// its signature), its interrupt-layer and root-counter cells planted
// (synthetic, as its data would hold them: register cells naming the
// console's registers and a manager table of taend's own routines), guest
// callbacks that record what they see, and the cells of tamain's and taos's
// copies of the same libraries filled with a pattern that every test must
// leave as it found it. The CD part plants taend's CD-ROM library data, the
// engine's and read machine's case tables and the request pump's table.
#pragma once

#include "game/common/sdk/intr/intr_lib.h"
#include "tests/game/common/lib_kit.h"

#include <cstdint>
#include <string>
#include <vector>

// taend's interrupt-layer cells.
constexpr uint32_t kTaendRecord = 0x80041a78;       // InterruptManager
constexpr uint32_t kTaendInDispatch = 0x80041a7a;
constexpr uint32_t kTaendSourceSlots = 0x80041a7c;  // callback of source n at +4n
constexpr uint32_t kTaendEnabled = 0x80041aa8;
constexpr uint32_t kTaendExitBuffer = 0x80041ab0;
constexpr uint32_t kTaendStackTop = 0x80042a90;
constexpr uint32_t kTaendTableCell = 0x80042b00;
constexpr uint32_t kTaendUnhandled = 0x80042b10;
constexpr uint32_t kTaendEndLines = 0x80042b30, kTaendEndVblank = 0x80042b34;
constexpr uint32_t kTaendVideoMode = 0x80042b40;
constexpr uint32_t kTaendVblankSlots = 0x80042b50, kTaendVblankCount = 0x80042b70;
constexpr uint32_t kTaendDmaSlots = 0x80042b84;

// Where the tests put the manager table and the words the register cells
// name when a test sets a register's value itself.
constexpr uint32_t kTaendTable = 0x80100000;
constexpr uint32_t kTaendFakeGpuStatus = 0x80100100, kTaendFakeLines = 0x80100104;
constexpr uint32_t kTaendFakeLineMode = 0x80100108;

// Guest callbacks (a module of the kit's own): each appends its letter to
// g_taend_trace and the stack pointer it runs on to g_taend_sps.
constexpr uint32_t kTaendCbA = 0x80002000, kTaendCbB = 0x80002010, kTaendCbC = 0x80002020;
extern std::string g_taend_trace;
extern std::vector<uint32_t> g_taend_sps;

// An executable's interrupt layer planted from its record: the manager
// table at `table` holding the source setter, start and stop given, the
// register cells naming the console's registers (or, with fake_display,
// the GPU status, line counter and line mode words at kTaendFake*), and the
// texts of its diagnostics ("stopped %x", "unserved %x %x", "vsync
// timeout", "dma error %x", "dma ch%d %x").
struct IntrTableWords {
  uint32_t set_source, start, stop;
};
void plant_intr_library(const IntrLib& lib, uint32_t table, IntrTableWords words, bool fake_display);
// taend's routines in its manager table.
constexpr IntrTableWords kTaendTableWords = {0x80022db4, 0x80022b0c, 0x80022efc};

class TaendLibTest : public LibTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The console as main hands it over (the run time's low RAM), before the rest of SetUp.
  virtual bool as_main() const { return false; }
  // Whether tamain's and taos's cells are poisoned and checked.
  virtual bool watches_other_cells() const { return true; }
  // taend's interrupt-layer cells: real registers, or the fake display words.
  void plant_intr_cells(bool fake_display);
  void start_manager();  // taend's start through its wrapper; the record comes back
};

// taend as main hands it over, the register cells naming the console's
// registers: the start of the end-to-end runs through the real run time.
class TaendMainTest : public TaendLibTest {
 protected:
  bool as_main() const override { return true; }
  void SetUp() override;
};

// taend's CD-ROM library data (plant_cd_library, the command names at
// kTaendCdNames, the acknowledge's status table as the other executables'
// completion table), the identification's, music player's and read
// machine's case tables and the request pump's table of its seven blocks;
// synthetic, pairing the states with the blocks as taend's data would.
constexpr uint32_t kTaendCdNames = 0x80101000;
void plant_taend_cd(uint32_t names = kTaendCdNames);
// Where the kit puts the two case tables that no Part places (the engine
// finds them by their contents in taend's data).
constexpr uint32_t kTaendMusicCases = 0x80024f00, kTaendReadCases = 0x80024f40;

// The graphics library's data as taend's would hold it (synthetic): a driver
// table of taend's own routines at `driver_table`, the limits of each GPU
// type, the register cells, the table closer's packet and the reset's texts;
// the library's print routine is the guest address `print_at`.
void plant_taend_graphics(uint32_t driver_table, uint32_t print_at);
// The sound library's data as taend's would hold it (synthetic): the SPU and
// DMA register cells, the silent block and the timeout texts.
void plant_taend_spu();
