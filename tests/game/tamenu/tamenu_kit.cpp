/*
 * Prepares and checks the guest memory that tamenu's tests run on. SetUp makes tamenu resident,
 * fills the other executables' cells with a pattern derived from each address unless the test opts
 * out, then plants register, table and format cells; TearDown compares the pattern byte by byte.
 * In between, a test plants what else it needs and can drive the screens frame by frame, once the
 * screen step's cells are planted and the clock is started. The career fixture adds a second
 * pattern around the hand-over record, and a host-side checksum gives tests a value to compare
 * with.
 */
#include "tests/game/tamenu/tamenu_kit.h"

#include "game/common/engine/prim_buffer.h"
#include "game/common/sdk/clib/clib.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/sched.h"
#include "tamenu_kit.routines.h"

#include <span>

// Shared by all tests in the program, so SetUp clears it; the order of its letters is the order in
// which the guest called the callbacks.
std::string g_menu_trace;

namespace {

void cb_a(CPU*) { g_menu_trace += 'A'; }
void cb_b(CPU*) { g_menu_trace += 'B'; }

const FuncEntry kCallbacks[] = {{kMenuCbA, cb_a}, {kMenuCbB, cb_b}};

// The cells of the other executables' copies of the same libraries.
struct Range {
  uint32_t at, bytes;
};
// clang-format off
constexpr Range kOtherCells[] = {
    // tamain: the manager's record and cells, the module's list and
    // counters, the GTE start's saves, the C library's heap, reserve, print
    // and constructor cells, the CD-ROM library's data, the SPU library's
    // block and voice shadow, the graphics cells, fill packet and control
    // bytes, the sound driver's and the sequencer's state and started words
    {0x800b27f0, 64},  {0x800b3878, 0xb4},  {0x800b1a64, 8},     {0x800c0ab8, 8},
    {0x800b2788, 4},   {0x800b6100, 4},     {0x800b1aec, 16},    {0x800b1b90, 16},
    {0x800b5608, 4},   {0x800b5f7c, 4},     {0x800b1fa8, 0x3d8}, {0x800b5f80, 0x24},
    {0x800b2388, 0x168}, {0x800b62f0, 20},  {0x800b24f0, 0x120}, {0x800b5fb0, 56},
    {0x800b5ff8, 256}, {0x800b560c, 968},   {0x800b59dc, 724},   {0x800b1c28, 4},
    {0x800b1c38, 4},
    // taos: the same
    {0x80074634, 64},  {0x800756bc, 0xb4},  {0x80073758, 8},     {0x8007aad4, 8},
    {0x800745cc, 4},   {0x80076f04, 4},     {0x80073b70, 16},    {0x80073c14, 12},
    {0x80076d80, 4},   {0x80076d7c, 4},     {0x800741cc, 0x168}, {0x800785f0, 20},
    {0x80074334, 0x120}, {0x8007640c, 968}, {0x800767dc, 724},   {0x800737ec, 4},
    {0x800737fc, 4},
};
// clang-format on
constexpr size_t kFirstTaosRange = 21;  // the entries above from taos's on

// The four bytes of an aligned word share one value and the next word's differs: at 0x800b27f0 the
// shifted address ends in 0xFC, and 0xFC ^ 0x3C gives 0xC0.
uint8_t poison_of(uint32_t a) { return uint8_t(0x3C ^ (a >> 2)); }

}  // namespace

void TamenuLibTest::SetUp() {
  LibTest::SetUp();
  // The reset precedes residency and planting, which are laid over the RAM it leaves.
  if (as_main()) guest_reset(KitReset::kAsMain);
  make_resident(tamenu_sig);
  g_menu_trace.clear();
  for (const FuncEntry& e : kCallbacks) plant(e.addr, e.fn);
  if (watches_other_cells())
    for (size_t i = 0; i < std::size(kOtherCells); ++i)
      if (i < kFirstTaosRange || watches_taos_cells())
        for (uint32_t a = kOtherCells[i].at; a < kOtherCells[i].at + kOtherCells[i].bytes; ++a)
          sb(a, poison_of(a));
  plant_intr_cells(true);
  plant_format_tables(kMenuFormatEngine, kMenuFormatFlags, kMenuPow10);
}

void TamenuMainTest::SetUp() {
  TamenuLibTest::SetUp();
  // The base SetUp has just planted the fake display; this second call points the same three cells
  // at the hardware registers instead.
  plant_intr_cells(false);
}

std::vector<TamenuHeapBlock> tamenu_heap() {
  std::vector<TamenuHeapBlock> out;
  // A zero link ends the list; a link that loops back ends at the size limit instead of hanging
  // the test.
  for (uint32_t h = lw(kTamenuCLib.heap_start); h != 0 && out.size() < 100000; h = lw(h + kBlockNext))
    out.push_back({h, lw(h + kBlockFlags), lw(h + kBlockNext)});
  return out;
}

std::pair<int, int> tamenu_heap_counts() {
  const std::vector<TamenuHeapBlock> blocks = tamenu_heap();
  int free = 0;
  for (const TamenuHeapBlock& b : blocks) free += (b.flags & 1) == 0;
  return {int(blocks.size()), free};
}

void TamenuLibTest::start_clock() {
  g_cpu.sr = 0x401;
  sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
}

void TamenuLibTest::plant_screen_step(uint32_t ot, bool reset_second) {
  constexpr uint32_t kKeepSecond = 4;  // any other value resets the second record
  // As a little-endian word this stores the bytes 20 (0x14), 5, 0, 0.
  constexpr uint32_t kRepeatDefault = 0x8007b600, kDelay20Interval5 = 0x00000514;
  sw(kPadReset1, 1), sw(kPadReset2, reset_second ? 0 : kKeepSecond);
  sw(kInputHoldOff, 0), sb(kSecondInput, 0);
  sb(kPageTimerOn, 0), sb(kMapLockOut, 0), sw(kPointerGlide, 0);
  sw(kRepeatDefault, kDelay20Interval5);
  sw(kDrawSlot, ot);
}

void TamenuLibTest::put_pad(uint16_t buttons) {
  constexpr uint32_t kDigitalPad = 0x41;
  sb(kPortData + 0, 0);
  sb(kPortData + kPortDeviceByte, kDigitalPad);
  sh(kPortData + 2, uint16_t(~buttons));  // the port's bits are 0 for a held button
}

void TamenuLibTest::screen_frame(uint16_t buttons) {
  if (frame_prims_ != 0) {
    constexpr uint32_t kEndOfList = 0x00FFFFFF;
    // Each frame reuses one ordering-table entry and one packet area: the entry is ended and the
    // write pointer rewound before the step links new packets. Doing this here, not after the
    // step, leaves the finished frame's packets for screen_frame_done to inspect.
    sw(lw(kDrawSlot), kEndOfList);
    sw(kTamenuPrimBuffer + kPrimWrite, frame_prims_);
  }
  put_pad(buttons);
  guest_call(tamenu_80024488);
  guest_call(tamenu_8004ec50, {0});
  screen_frame_done();
}

void TamenuLibTest::screen_press(uint16_t buttons) {
  // The released frame separates presses, so two calls with the same buttons are not one long
  // hold.
  screen_frame(buttons);
  screen_frame();
}

void TamenuLibTest::TearDown() {
  // This choice must match SetUp's, so the two watch overrides have to answer the same throughout
  // a test; otherwise cells that were never filled would be reported as changed.
  const size_t watched = !watches_other_cells() ? 0
                         : watches_taos_cells()  ? std::size(kOtherCells)
                                                 : kFirstTaosRange;
  for (const Range& r : std::span<const Range>(kOtherCells).first(watched))
    for (uint32_t a = r.at; a < r.at + r.bytes; ++a)
      if (lbu(a) != poison_of(a)) {
        ADD_FAILURE() << std::hex << "another executable's cell changed at 0x" << a;
        // One failure a range is enough; the next range is still checked.
        break;
      }
  LibTest::TearDown();
}

void TamenuLibTest::plant_intr_cells(bool fake_display, uint32_t table) {
  // These cells hold addresses, not register values. With fake_display, the last three point at
  // plain RAM words, so a test decides what status and line counts the guest reads.
  sw(kMenuTableCell, table);
  sw(table + 8, 0x8004e9cc);   // source setter
  sw(table + 12, 0x8004e724);  // start
  sw(table + 16, 0x8004eb14);  // stop
  sw(0x8007d218, 0x1F801070);       // status, mask, DMA control
  sw(kMenuMaskCell, 0x1F801074);
  sw(0x8007d220, 0x1F8010F0);
  sw(kMenuDmaIrqCell, 0x1F8010F4);  // DMA interrupt register
  sw(0x8007d2b8, 0x1F801080);       // DMA channel 0
  sw(kMenuGpuStatusCell, fake_display ? kMenuFakeGpuStatus : 0x1F801814);
  sw(kMenuLinesCell, fake_display ? kMenuFakeLines : 0x1F801110);
  sw(0x8007d288, fake_display ? kMenuFakeLineMode : 0x1F801114);
}

void TamenuLibTest::plant_spu_cells(uint32_t table) {
  sw(kMenuSpuRegsCell, 0x1F801C00);  // the SPU block
  sw(0x8007bda8, 0x1F8010C0);        // DMA channel 4: address, block, control
  sw(0x8007bdac, 0x1F8010C4);
  sw(0x8007bdb0, 0x1F8010C8);
  sw(0x8007bdb4, 0x1F8010F0);       // DMA control
  sw(kMenuSpuBusCell, 0x1F801014);  // the sound bus's memory control
  const uint8_t silent[16] = {0x00, 0x07, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66,
                              0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE};
  put_bytes(0x8007bde4, silent, 16);
  sw(0x8007be84, 0xE000);          // the reverb work area's start
  // Pass the table given to plant_intr_cells, or this entry lands in a table that kMenuTableCell
  // does not name.
  sw(table + 4, 0x8004f17c);  // the manager's DMA channel setter
}

void TamenuLibTest::plant_sound_tables() {
  // The three tables lie back to back: 384 pitches of two bytes take 0x300 bytes, from 0x800556c4
  // up to the gains at 0x800559c4. The last pitch is 0x1000 + 4 * 383 = 0x15FC.
  for (uint32_t i = 0; i < 384; ++i) sh(kMenuPitches + 2 * i, 0x1000 + 4 * i);
  for (uint32_t i = 0; i < 128; ++i) sh(kMenuGain + 2 * i, 128 * i);
  for (uint32_t i = 0; i < 128; ++i) sh(kMenuPanGain + 2 * i, 128 * i);
  sh(kMenuWorkAreas + 8, 0xE000);
  for (uint32_t i = 0; i < 32; ++i) sh(kMenuPresets + 64 * 4 + 2 * i, 0);
}

// A failed ASSERT leaves only this helper; the calling test carries on.
void TamenuLibTest::start_manager() { ASSERT_EQ(guest_call(tamenu_8004e590).v0, kMenuRecord); }

// TamenuLibTest's SetUp does not plant these; a test that runs the controller library calls this
// itself.
void plant_tamenu_pad_cells() {
  const uint32_t cells[][2] = {{0x8007b604, 0x1F801040}, {0x8007b644, 0},          {0x8007b658, 0},
                               {0x8007b66c, 0},          {0x8007b670, 1},          {0x8007b674, 0xFFFFFFFF},
                               {0x8007b678, 0xFFFFFFFF}, {0x8007b67c, 0x1F801070}, {0x8007b680, 0x1F801040},
                               {0x8007b698, 0x1F801040}};
  for (const auto& c : cells) sw(c[0], c[1]);
  const uint32_t steps[5] = {0x8004406c, 0x800440b4, 0x8004418c, 0x8004424c, 0x800442d8};
  for (uint32_t i = 0; i < 5; ++i) sw(0x8007b6a0 + 4 * i, steps[i]);
  const uint8_t repeat[4] = {20, 4, 0, 0};
  put_bytes(0x8007b5e8, repeat, 4);
  const uint8_t align[6] = {0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF};
  put_bytes(0x8007b5f8, align, 6);
}

// --- The career program's kit.

uint32_t save_check_value(const uint8_t* bytes, size_t n) {
  // No bytes give 0xAAAA3770; the single byte 0x01 gives 0xABAB36B5.
  uint32_t r = 0x3770, s = 0xAAAA;
  for (size_t i = 0; i < n; ++i) {
    uint32_t b = bytes[i];
    // Carries above bit 15 are never masked here: they cannot reach lower bits, and the final
    // shift drops them.
    s = (s + b) ^ (b << 8);
    for (int bit = 7; bit >= 0; --bit) {
      r <<= 1;
      // The constant includes bit 16, so the XOR also clears the bit just shifted out; r stays
      // within 16 bits and cannot spill into the accumulator's half of the result.
      if (r & 0x10000) r ^= 0x11021;
      r |= (b >> bit) & 1;
    }
  }
  return s << 16 | r;
}

namespace {

// The first range ends at 0x8009b8b0, where the record starts; the second starts at its end.
constexpr Range kRecordNeighbours[] = {{0x8009b870, 64}, {0x800a6c70, 32}};
uint8_t neighbour_poison(uint32_t a) { return uint8_t(0xA5 ^ (a >> 1)); }

}  // namespace

void TamenuCareerTest::SetUp() {
  TamenuLibTest::SetUp();
  for (const Range& r : kRecordNeighbours)
    for (uint32_t a = r.at; a < r.at + r.bytes; ++a) sb(a, neighbour_poison(a));
}

// The check reads guest memory, so it runs before the base class tears down.
void TamenuCareerTest::TearDown() {
  for (const Range& r : kRecordNeighbours)
    for (uint32_t a = r.at; a < r.at + r.bytes; ++a)
      if (lbu(a) != neighbour_poison(a)) {
        ADD_FAILURE() << std::hex << "a neighbour of the hand-over record changed at 0x" << a;
        break;
      }
  TamenuLibTest::TearDown();
}

void TamenuCareerTest::put_cars(const std::vector<uint16_t>& words, uint32_t image) {
  sh(image + kCareerCarCount, uint32_t(words.size()));
  // Records are 96 bytes apart and only the first halfword of each is written, so car 2's word
  // goes to kCareerGarage + 192 and the rest of its record keeps its contents.
  for (size_t i = 0; i < words.size(); ++i) sh(image + kCareerGarage + 96 * uint32_t(i), words[i]);
}

std::vector<uint16_t> TamenuCareerTest::car_words(uint32_t n, uint32_t image) const {
  std::vector<uint16_t> w;
  // Reads n records whatever the stored car count says, so a test can also look past the last car.
  for (uint32_t i = 0; i < n; ++i) w.push_back(uint16_t(lhu(image + kCareerGarage + 96 * i)));
  return w;
}
