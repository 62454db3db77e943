// Fixture for tamenu's copies of the console libraries and the sound driver:
// tamenu resident, its library data planted (synthetic, as its executable's
// data would hold it: register cells naming the console's registers, a
// manager table of tamenu's own routines, format tables, gain and pitch
// tables), and the cells of tamain and taos, whose copies share the bodies,
// filled with a pattern that every test must leave as it found it.
#pragma once

#include "game/common/engine/handover.h"
#include "tests/game/common/lib_kit.h"

#include <string>
#include <utility>
#include <vector>

// tamenu's cells of the interrupt layer.
constexpr uint32_t kMenuRecord = 0x8007c18c;  // InterruptManager (busy word at +2)
constexpr uint32_t kMenuBusy = 0x8007c18e;
constexpr uint32_t kMenuStackTop = 0x8007d1a4;
constexpr uint32_t kMenuTableCell = 0x8007d214;
constexpr uint32_t kMenuMaskCell = 0x8007d21c;
constexpr uint32_t kMenuGpuStatusCell = 0x8007d23c, kMenuLinesCell = 0x8007d240;
constexpr uint32_t kMenuEndLines = 0x8007d244, kMenuEndVblank = 0x8007d248;
constexpr uint32_t kMenuVideoMode = 0x8007d254;
constexpr uint32_t kMenuVblankSlots = 0x8007d264, kMenuVblankCount = 0x8007d284;
constexpr uint32_t kMenuDmaIrqCell = 0x8007d294, kMenuDmaSlots = 0x8007d298;
constexpr uint32_t kMenuGteRaSave = 0x8007c124;
constexpr uint32_t kMenuCardWord = 0x8007d2c4;

// tamenu's system module: the handler list and its frame counters.
constexpr uint32_t kMenuListHead = 0x8007b580, kMenuWalkerOn = 0x8007b584;
constexpr uint32_t kMenuFrames = 0x800a8854, kMenuFrames2 = 0x800a8858;

// tamenu's SPU library cells.
constexpr uint32_t kMenuSpuRegsCell = 0x8007bda4, kMenuSpuBusCell = 0x8007bdb8;
constexpr uint32_t kMenuSpuUnits = 0x8007bdbc, kMenuSpuMode = 0x8007bdc0;
constexpr uint32_t kMenuSpuModeAsked = 0x8007bd34;
constexpr uint32_t kMenuSpuShift = 0x8007bdcc, kMenuSpuDone = 0x8007bdd8;
constexpr uint32_t kMenuSpuCallback = 0x8007bddc;

// tamenu's sound driver and sequencer.
constexpr uint32_t kMenuDrv = 0x8009ad28, kMenuDrvStarted = 0x80070c58;
constexpr uint32_t kMenuSeq = 0x8009b0f8, kMenuSeqStarted = 0x80070c78;
constexpr uint32_t kMenuGain = 0x800559c4, kMenuPanGain = 0x80055ac4, kMenuPitches = 0x800556c4;
constexpr uint32_t kMenuWorkAreas = 0x80070c88, kMenuPresets = 0x80070c9c;
inline uint32_t menu_voice(uint32_t i) { return kMenuDrv + 8 + 40 * i; }
inline uint32_t menu_slot(uint32_t i) { return kMenuSeq + 24 + 28 * i; }

// The format engine and where the tests put its tables: the flag table
// where tamenu's data has it, the powers of ten in the image.
constexpr uint32_t kMenuFormatEngine = 0x800467c8, kMenuFormatFlags = 0x80055f2c;
constexpr uint32_t kMenuPow10 = 0x80056800;

// Where the tests put things.
constexpr uint32_t kMenuTable = 0x80100000;  // the manager table
constexpr uint32_t kMenuFakeGpuStatus = 0x80100100, kMenuFakeLines = 0x80100104;
constexpr uint32_t kMenuFakeLineMode = 0x80100108;

// Guest callbacks: each appends its letter to g_menu_trace.
constexpr uint32_t kMenuCbA = 0x80002000, kMenuCbB = 0x80002010;
extern std::string g_menu_trace;

class TamenuLibTest : public LibTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The console as main hands it over (the run time's low RAM), before the rest of SetUp.
  virtual bool as_main() const { return false; }
  // Whether the other executables' cells are poisoned and checked; off for
  // a run whose heap covers tamain's data, as tamenu's own heap does.
  virtual bool watches_other_cells() const { return true; }
  // Whether taos's are among them; off for a test that fills tamenu's data
  // tables, which lie where taos's cells do (the two are never resident together).
  virtual bool watches_taos_cells() const { return true; }
  // Register cells naming the console's registers, or fake GPU status and
  // line words; the manager table at `table` (a run from the entry puts it
  // below the executable, where neither the entry's clear nor the heap reach).
  void plant_intr_cells(bool fake_display, uint32_t table = kMenuTable);
  // The SPU library's register cells, silent block (synthetic bytes) and
  // reverb start 0xE000; the manager's DMA channel setter in its table.
  void plant_spu_cells(uint32_t table = kMenuTable);
  // Pitches rising from 0x1000 by 4 a step, the gains 128 a step, reverb
  // mode 4's work area at 0xE000 and a silent image.
  void plant_sound_tables();
  // The start of the interrupt manager, as tamenu's system start-up makes it.
  void start_manager();
  // As the program starts: interrupts on, the first vertical blank a frame ahead.
  void start_clock();

  // --- The screen step on a scripted pad.
  // The screen step's cells for a run from its first frame: the first pad
  // record reset (the second too when `reset_second`), input from the first
  // frame on, no page timer, no map lock-out and no pointer glide, the
  // repeat state's default (delay 20, interval 5) and the frame's
  // ordering-table entry `ot`.
  void plant_screen_step(uint32_t ot, bool reset_second);
  // A digital pad in port 1 with `buttons` (pad bits, 1 held) held in this
  // frame, as the screen step's pad decode reads the port's data.
  void put_pad(uint16_t buttons);
  // One frame of the run of screens: the pad, the screen step, then the
  // wait for the vertical blank.
  void screen_frame(uint16_t buttons = 0);
  // A press: a frame with `buttons` held, then one with them released.
  void screen_press(uint16_t buttons);
  // Where each screen frame starts its GPU packets, after emptying its
  // ordering-table entry; 0 leaves both as the last frame left them.
  uint32_t frame_prims_ = 0;
  // Called at the end of each screen frame, the frame's packets still linked.
  virtual void screen_frame_done() {}
};

// tamenu's heap block by block from its start (at most 100,000, against a
// broken link): each block's address, flags word (bit 0 set: in use) and
// next link.
struct TamenuHeapBlock {
  uint32_t at, flags, next;
  bool operator==(const TamenuHeapBlock&) const = default;
};
std::vector<TamenuHeapBlock> tamenu_heap();
// The heap's block count and its free blocks among them.
std::pair<int, int> tamenu_heap_counts();

// tamenu as main hands it over, its register cells naming the console's
// registers: the start of the end-to-end runs through the real run time.
class TamenuMainTest : public TamenuLibTest {
 protected:
  bool as_main() const override { return true; }
  void SetUp() override;
};

// tamenu's controller library cells (synthetic, plausible): the register
// cells naming the console's registers, its five transfer steps, the
// button-repeat default {20, 4} and the actuator alignment table.
void plant_tamenu_pad_cells();

// --- The career program's kit: tamenu's hand-over record with its
// neighbours poisoned, and the save check value worked out on the host.

// The save check value of n bytes from the checksum's rules: the 16-bit
// register from 0x3770 taking each byte's bits from bit 7 down (polynomial
// 0x1021), the accumulator from 0xAAAA, (accumulator << 16) | register.
uint32_t save_check_value(const uint8_t* bytes, size_t n);

// tamenu resident as TamenuLibTest makes it; the 64 bytes before tamenu's
// HandoverRecord and the 32 between its end and the mode's text blocks hold
// a pattern that every test must leave as it found it.
class TamenuCareerTest : public TamenuLibTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The car words (number and colour) of the first garage records of the
  // CareerState image at `image`, and its car count.
  void put_cars(const std::vector<uint16_t>& words, uint32_t image);
  std::vector<uint16_t> car_words(uint32_t n, uint32_t image) const;
};
