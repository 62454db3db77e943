/*
 * Plants the menu framework's tables and screen descriptors in guest memory and starts the devices
 * a whole menu run needs. One fixture poisons taos's menu cells after planting tamain's and checks
 * at the end that they still hold the pattern. The other works on the interrupt layer: its SetUp
 * plants data only, and start_run later switches on interrupts and devices, so a test can add its
 * own screens in between.
 */
#include "tests/game/tamain/tamain_screen_kit.h"

#include "game/common/sdk/sys/display_state.h"
#include "game/common/menus/menu_lib.h"
#include "runtime/renderer.h"
#include "runtime/sched.h"
#include "tamain_screen_kit.routines.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/common/sdk/pad/pad_cells_kit.h"
#include "tests/game/common/sdk/pad/pad_run.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tamain_screen {

namespace {

constexpr uint8_t kPoison = 0xA5;
// The decoy is itself among the poisoned regions, so a write made through one of taos's pointer
// cells is caught as well as a write to the cell.
constexpr uint32_t kDecoy = 0x80170000, kDecoyBytes = 0x400;  // where taos's pointer cells point
constexpr uint32_t kTaosPrimWrite = 0x8007a0d4;

struct Region {
  uint32_t at, bytes;
};
// taos's cells of the framework and the frame engine's cells its bodies read.
std::vector<Region> taos_regions() {
  const MenuLib& t = kTaosMenuLib;
  return {{t.menu_work, 276},   {t.root_cell, 7},      {t.palette, 48},        {t.pulse_table, 51},
          {t.pulse_step, 2},    {t.blink_pattern, 6},  {t.picture_area, 8},    {t.picture_record, 48},
          {t.action_table, 32}, {t.draw_cases, 20},    {kDecoy, kDecoyBytes}};
}
// Its cells that hold addresses.
const uint32_t kPointerCells[] = {kTaosMenuLib.menu_cell, kTaosPrimWrite};

}  // namespace

void plant_tables() {
  const uint32_t acts[8] = {kActNothing, kActBack,   kActStartExit,  kActStartPushed,
                            kActSlide1,  kActSlide2, kActBackTwice, kActEnd};
  for (uint32_t i = 0; i < 8; ++i) sw(kActions + 4 * i, acts[i]);
  const uint32_t cases[5] = {kStill, kFromLeft, kFromRight, kFromBelow, kFromAbove};
  for (uint32_t i = 0; i < 5; ++i) sw(kDrawCases + 4 * i, cases[i]);
  const uint32_t guides[5] = {kGuideNone, kGuideAt112, kGuideAt120, kGuideNone, kGuideNone};
  for (uint32_t i = 0; i < 5; ++i) sw(kGuideCases + 4 * i, guides[i]);
}

void plant_framework_screens() {
  descriptor(kLauncher, 0x8003a30c, kEmptyAt, 0x8003a37c, 0x8003a398);
  descriptor(kTimed, 0x8003a3b8, 0x8003a3e4, 0x8003a3ec, 0x8003a3e4);
}

// The five records lie 28 bytes apart from 0x800920e0 to 0x80092150, but are not planted in
// address order: the fourth call fills the lowest one.
void plant_licence_descriptors(uint32_t title) {
  descriptor(0x800920fc, 0x800382cc, 0x8003844c, 0x80038628, kEmptyAt, title);
  descriptor(0x80092118, 0x80038900, 0x80038a50, 0x80038c10, kEmptyAt, title);
  descriptor(0x80092134, 0x800386f4, 0x80038878, 0x800388b0, kEmptyAt, title);
  descriptor(0x800920e0, 0x80038cdc, 0x80038ff8, 0x80039430, kEmptyAt, title);
  descriptor(0x80092150, 0x8003950c, 0x80039790, 0x80039994, kEmptyAt, title);
}

void poison_taos_menu() {
  for (const Region& r : taos_regions())
    for (uint32_t i = 0; i < r.bytes; ++i) sb(r.at + i, kPoison);
  for (uint32_t cell : kPointerCells) sw(cell, kDecoy);
}

bool taos_menu_untouched() {
  for (const Region& r : taos_regions())
    for (uint32_t i = 0; i < r.bytes; ++i)
      if (lbu(r.at + i) != kPoison) return false;
  for (uint32_t cell : kPointerCells)
    if (lw(cell) != kDecoy) return false;
  return true;
}

void start_menu_devices() {
  // 0x7FFF is white in 15-bit colour, so the whole 256 x 256 page at x 640 is solid and any glyph
  // drawn from it appears as a filled block.
  std::vector<uint16_t> white(256 * 256, 0x7FFF);
  g_renderer->vram_write(640, 0, 256, 256, white.data(), false, false);
  // ASSERT_EQ leaves only this function when it fails; the caller carries on, so the later devices
  // stay unstarted while the test is marked as failed.
  ASSERT_EQ(guest_call(tamain_800867e0, {0}).v0, 1u);  // the graphics library
  ASSERT_EQ(guest_call(tamain_8007a3e0, {1}).v0, 0u);  // the system module's vertical-blank list
  pad_run_begin();
  guest_call(tamain_8007a39c);  // the controller module
  pad_report({0x00, 0x41, 0xFF, 0xFF});
}

void end_menu_devices() { pad_run_end(); }

void plant_menu_display() {
  constexpr uint32_t kModeTableEntry1 = 0x800ad8dc + kModeEntrySize, kFontUploaded = 0x800994d0;
  const uint16_t mode1[5] = {0, 320, 240, 0, 240};
  put_bytes(kModeTableEntry1, mode1, sizeof mode1);
  sb(kFontUploaded, 5);
}

void plant_lap_steps() {
  constexpr uint32_t kLapSteps = 0x8008c8a0;
  constexpr uint32_t kLapA = 0x800325fc, kLapB = 0x80032638, kLapC = 0x800326a8, kLapE = 0x800326d8;
  constexpr uint32_t kLapG = 0x8003282c, kLapH = 0x80032834;
  // Every step gets the still case first and the special steps then overwrite theirs, so this loop
  // must stay ahead of them. Entries count from step 54: step 78 is word 24, at kLapSteps + 96.
  for (uint32_t s = 54; s <= 127; ++s) sw(kLapSteps + 4 * (s - 54), kLapH);
  sw(kLapSteps + 4 * (54 - 54), kLapG);
  sw(kLapSteps + 4 * (66 - 54), kLapG);
  sw(kLapSteps + 4 * (78 - 54), kLapC);
  sw(kLapSteps + 4 * (102 - 54), kLapG);
  sw(kLapSteps + 4 * (114 - 54), kLapB);
  sw(kLapSteps + 4 * (126 - 54), kLapA);
  sw(kLapSteps + 4 * (127 - 54), kLapE);
}

void plant_frame_texts() {
  const std::pair<uint32_t, const char*> texts[] = {
      {0x8008cc20, "menu end\n"},     {0x8008cd48, "ot a %08x\n"},   {0x8008cd58, "ot b %08x\n"},
      {0x8008cd68, "ot size %x\n"},   {0x8008cd78, "prim 0 %08x\n"}, {0x8008cd88, "prim 1 %08x\n"},
      {0x8008cd98, "prim size %x\n"}, {0x8008cdac, "work %08x %x\n"}, {0x8008cdcc, "picture %08x %08x\n"}};
  for (const auto& t : texts) put_str(t.first, t.second);
}

// The pad reports a pressed button as a 0 bit, low byte first, so the mask is inverted. For 0x4000
// the last two bytes are 0xFF and 0xBF; press(0) gives the idle report that start_menu_devices
// sends.
void press(uint32_t buttons) {
  pad_report({0x00, 0x41, uint8_t(~buttons & 0xFF), uint8_t(~(buttons >> 8) & 0xFF)});
}

uint32_t top_screen() { return lw(kMW + kMenuStack + 4 * lbu(kMW + kMenuTop)); }

// All three conditions are needed: a screen can already be on top of the stack while it still
// slides or before input is live, and a press sent then would come too early.
bool standing(uint32_t screen) {
  return top_screen() == screen && lbu(kMW + kMenuSlide) == 0 && lbu(kMW + kMenuInputLive) != 0;
}

}  // namespace tamain_screen

void TamainScreenTest::SetUp() {
  TamainTest::SetUp();
  tamain_screen::plant_tables();
  tamain_screen::plant_framework_screens();
  tamain_screen::poison_taos_menu();
}

// The check reads guest memory, so it comes before the base tear-down. EXPECT rather than ASSERT
// lets that tear-down run even when the check fails.
void TamainScreenTest::TearDown() {
  EXPECT_TRUE(tamain_screen::taos_menu_untouched()) << "a body wrote taos's menu cells";
  TamainTest::TearDown();
}

void MenuRunEndToEnd::SetUp() {
  IntrTest::SetUp();
  plant_gpu_library();
  print_.emplace(kPrintAt);
  plant_tamain_pad_cells(true);
  tamain_screen::plant_tables();
  tamain_screen::plant_framework_screens();
}

void MenuRunEndToEnd::start_run() {
  // Bit 0 of the status register enables interrupts and bit 10 unmasks the hardware interrupt
  // line; both must be set for the vertical blank to get through.
  g_cpu.sr = 0x401;
  sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
  start_manager();
  tamain_screen::start_menu_devices();
}

void MenuRunEndToEnd::TearDown() {
  tamain_screen::end_menu_devices();
  print_.reset();
  IntrTest::TearDown();
}
