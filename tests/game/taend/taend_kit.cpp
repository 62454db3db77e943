#include "tests/game/taend/taend_kit.h"

#include "game/common/sdk/cd/cd_lib.h"
#include "game/taend/taend_data.h"
#include "taend_kit.routines.h"
#include "tests/game/common/sdk/cd/cd_lib_kit.h"
#include "tests/game/common/sdk/gpu/gpu_cells_kit.h"
#include "tests/game/common/sdk/spu/spu_kit.h"

std::string g_taend_trace;
std::vector<uint32_t> g_taend_sps;

namespace {

void record(CPU* cpu, char c) {
  g_taend_trace += c;
  g_taend_sps.push_back(cpu->sp());
}
void cb_a(CPU* cpu) { record(cpu, 'A'); }
void cb_b(CPU* cpu) { record(cpu, 'B'); }
void cb_c(CPU* cpu) { record(cpu, 'C'); }

const FuncEntry kCallbacks[] = {{kTaendCbA, cb_a}, {kTaendCbB, cb_b}, {kTaendCbC, cb_c}};

// The cells of tamain's and taos's copies of the same libraries; taos's
// only where they lie beyond taend's image.
struct Range {
  uint32_t at, bytes;
};
constexpr Range kOtherCells[] = {
    // tamain: manager record and cells, the module's list and frame
    // counters, the GTE start's saves, the CD-ROM library's data and
    // answers, the engine's drive bytes, requests, music and copy cells
    {0x800b27f0, 64},    {0x800b3878, 0xb4}, {0x800b2788, 4},     {0x800b6100, 4},
    {0x800b1a64, 8},     {0x800c0ab8, 8},    {0x800b1fa8, 0x3d8}, {0x800b5f80, 0x24},
    {0x800994e8, 0x28},  {0x800ad9a8, 0x44}, {0x800c00d0, 0x28},  {0x800c0a7c, 12},
    {0x800c0130, 0x40},
    // tamain: the SPU library's block and voice shadow, the graphics
    // library's cells, fill buffer and control bytes, the controller
    // library's block, logs, records and element, the module's state and
    // buffers, the exchange timer, the heap cells, the sound driver's state
    {0x800b2388, 0x11c}, {0x800b62f0, 20},  {0x800b24f0, 0x11c}, {0x800b5fb0, 0x148},
    {0x800b1ee8, 0xb0},  {0x800b5cbc, 0x294}, {0x800c0ac0, 0x160}, {0x800c4c20, 8},
    {0x800b1aec, 12},    {0x800b560c, 968},
    // taos: the same
    {0x80074634, 64},    {0x800756bc, 0xb4}, {0x800745cc, 4},     {0x80076f04, 4},
    {0x80073758, 8},     {0x8007aad4, 8},    {0x80073dec, 0x3d8}, {0x80076d84, 0x24},
    {0x80079fa0, 16},    {0x8007a0c0, 12},   {0x8007a214, 20},    {0x800763f4, 20},
    {0x800741cc, 0x11c}, {0x800785f0, 20},  {0x80074334, 0x11c}, {0x80076db4, 0x148},
    {0x80073aac, 0xb0},  {0x80076abc, 0x294}, {0x8007aae0, 0x160}, {0x8007ac40, 8},
    {0x80073b70, 12},    {0x8007640c, 968},
};

uint8_t poison_of(uint32_t a) { return uint8_t(0x5A ^ (a >> 2)); }

}  // namespace

void plant_intr_library(const IntrLib& lib, uint32_t table, IntrTableWords words, bool fake_display) {
  sw(lib.table_cell, table);
  sw(table + kTableSetSource, words.set_source);
  sw(table + kTableStart, words.start);
  sw(table + kTableStop, words.stop);
  sw(lib.status_cell, 0x1F801070);
  sw(lib.mask_cell, 0x1F801074);
  sw(lib.dma_control_cell, 0x1F8010F0);
  sw(lib.dma_irq_cell, 0x1F8010F4);
  sw(lib.dma_channel_cell, 0x1F801080);
  sw(lib.gpu_status_cell, fake_display ? kTaendFakeGpuStatus : 0x1F801814);
  sw(lib.line_counter_cell, fake_display ? kTaendFakeLines : 0x1F801110);
  sw(lib.line_mode_cell, fake_display ? kTaendFakeLineMode : 0x1F801114);
  put_str(lib.fmt_stopped, "stopped %x");
  put_str(lib.fmt_unhandled, "unserved %x %x");
  put_str(lib.msg_wait_timeout, "vsync timeout");
  put_str(lib.fmt_dma_error, "dma error %x");
  put_str(lib.fmt_dma_channel, "dma ch%d %x");
}

void TaendLibTest::SetUp() {
  LibTest::SetUp();
  if (as_main()) guest_reset(KitReset::kAsMain);
  make_resident(taend_sig);
  g_taend_trace.clear();
  g_taend_sps.clear();
  for (const FuncEntry& e : kCallbacks) plant(e.addr, e.fn);
  if (watches_other_cells())
    for (const Range& r : kOtherCells)
      for (uint32_t a = r.at; a < r.at + r.bytes; ++a) sb(a, poison_of(a));
  plant_intr_cells(true);
}

void TaendMainTest::SetUp() {
  TaendLibTest::SetUp();
  plant_intr_cells(false);
}

void TaendLibTest::TearDown() {
  if (watches_other_cells())
    for (const Range& r : kOtherCells)
      for (uint32_t a = r.at; a < r.at + r.bytes; ++a)
        if (lbu(a) != poison_of(a)) {
          ADD_FAILURE() << std::hex << "another executable's cell changed at 0x" << a;
          break;
        }
  LibTest::TearDown();
}

void TaendLibTest::plant_intr_cells(bool fake_display) {
  plant_intr_library(kTaendIntrLib, kTaendTable, kTaendTableWords, fake_display);
  // The root-counter module's cells: the interrupt status register, the
  // counters' block and each counter's bit in the mask.
  sw(kTaendCounterIrqCell, 0x1F801070);
  sw(kTaendCounterBlockCell, 0x1F801100);
  for (uint32_t n = 0; n < 3; ++n) sw(kTaendCounterBits + 4 * n, 0x10u << n);
}

void TaendLibTest::start_manager() { ASSERT_EQ(guest_call(taend_80022978).v0, kTaendRecord); }

void plant_taend_cd(uint32_t names) {
  plant_cd_library(kTaendCdLib, names);
  // The identification's seven cases, by state 27 to 33.
  const uint32_t id_offsets[] = {0xC8, 0xD0, 0xF8, 0x188, 0x190, 0x198, 0x1BC};
  for (uint32_t i = 0; i < 7; ++i) sw(0x80024fec + 4 * i, 0x80012854 + id_offsets[i]);
  // The request pump's blocks, by pending request 1 to 7.
  const uint32_t blocks[] = {0x80012a94, 0x80012aa0, 0x80012aac, 0x80012ac0,
                             0x80012ad4, 0x80012ae8, 0x80012af4};
  for (uint32_t i = 0; i < 7; ++i) sw(kTaendRequestCases + 4 * i, blocks[i]);
  // The music player's cases of states 9 to 18 and the read machine's of 1 to 8.
  const uint32_t music_offsets[] = {0xF8, 0x108, 0x118, 0x144, 0x16C, 0x180, 0x1B8, 0x1E4, 0x1C8, 0x1D8};
  for (uint32_t i = 0; i < 10; ++i) sw(kTaendMusicCases + 4 * i, 0x80014738 + music_offsets[i]);
  const uint32_t read_offsets[] = {0xBC, 0xCC, 0xDC, 0xFC, 0x120, 0x144, 0x128, 0x138};
  for (uint32_t i = 0; i < 8; ++i) sw(kTaendReadCases + 4 * i, 0x800159a4 + read_offsets[i]);
}

void plant_taend_graphics(uint32_t driver_table, uint32_t print_at) {
  plant_gpu_copy_cells(kTaendGpuLib, kTaendGpuSlots, driver_table, print_at, "gpu-lib");
}

void plant_taend_spu() {
  sw(0x800418f0, kSpuBase);
  sw(0x800418f4, kDma4Addr);
  sw(0x800418f8, kDma4Block);
  sw(0x800418fc, kDma4Control);
  sw(0x80041900, 0x1F8010F0);
  sw(0x80041904, kBusWord);
  put_bytes(0x80041930, kSilenceBytes, 16);
  put_str(0x80025be8, "spu: %s");
  put_str(0x80025bf8, "reset timeout");
  put_str(0x80025c08, "busy timeout");
  put_str(0x80025c1c, "status timeout");
}
