#include "tests/game/taos/taos_kit.h"
#include "tests/game/common/sdk/gpu/gpu_cells_kit.h"

#include "taos_kit.routines.h"

#include <span>
#include <vector>

std::string g_taos_trace;
uint32_t g_taos_unlink;

namespace {

void cb_a(CPU*) { g_taos_trace += 'A'; }
void cb_b(CPU*) { g_taos_trace += 'B'; }
void cb_c(CPU*) { g_taos_trace += 'C'; }
void cb_d(CPU*) { g_taos_trace += 'D'; }
void cb_unlink_self(CPU* cpu) {
  g_taos_trace += 'U';
  cpu->a0() = g_taos_unlink;
  taos_8003adb0(cpu);
}

const FuncEntry kCallbacks[] = {{kTaosCbA, cb_a},
                                {kTaosCbB, cb_b},
                                {kTaosCbC, cb_c},
                                {kTaosCbD, cb_d},
                                {kTaosCbUnlinkSelf, cb_unlink_self}};

// The cells of the other executables' copies of the same libraries.
struct Range {
  uint32_t at, bytes;
};
constexpr Range kOtherCells[] = {
    // tamain: manager record, its cells, the module's list and counters, the
    // GTE start's saves, the C library's heap cells and the graphics cells,
    // fill packet and control bytes, the transfer settings
    {0x800b27f0, 64}, {0x800b3878, 0xb4}, {0x800b1a64, 8}, {0x800c0ab8, 8},
    {0x800b2788, 4},  {0x800b6100, 4},    {0x800b1aec, 16}, {0x800b1b90, 16},
    {0x800b24f0, 0x120}, {0x800b5fb0, 56}, {0x800b5ff8, 256}, {0x800b23a0, 8},
    {0x800b23f8, 4},  {0x800b5608, 4},    {0x800b5f7c, 4},
    // tamain: the CD-ROM library's data and answers, the SPU library's data
    // (around the cells the sound tests watch) and voice shadow
    {0x800b1fa8, 0x3d8}, {0x800b5f80, 0x24}, {0x800b2388, 0x18}, {0x800b23a8, 0x14},
    {0x800b23c8, 0x30}, {0x800b23fc, 0xa8}, {0x800b62f0, 20},
    // boot: the same
    {0x80036c48, 64}, {0x80037cd0, 0xa8}, {0x80036420, 4}, {0x800a4264, 4},
    {0x80036be0, 4},  {0x80038214, 4},    {0x800364e8, 12}, {0x80036ab8, 0x120},
    {0x800380c4, 56}, {0x8003810c, 256},  {0x80036968, 8},  {0x800369c0, 4},
};

uint8_t poison_of(uint32_t a) { return uint8_t(0xA5 ^ (a >> 2)); }

}  // namespace

void TaosLibTest::SetUp() {
  LibTest::SetUp();
  if (as_main()) guest_reset(KitReset::kAsMain);
  make_resident(taos_sig);
  g_taos_trace.clear();
  g_taos_unlink = 0;
  for (const FuncEntry& e : kCallbacks) plant(e.addr, e.fn);
  if (watches_other_cells())
    for (const Range& r : kOtherCells)
      for (uint32_t a = r.at; a < r.at + r.bytes; ++a) sb(a, poison_of(a));
  plant_intr_cells(true);
}

void TaosMainTest::SetUp() {
  TaosLibTest::SetUp();
  plant_intr_cells(false);
  plant_gpu_cells();
}

void TaosLibTest::TearDown() {
  for (const Range& r : watches_other_cells() ? std::span<const Range>(kOtherCells) : std::span<const Range>())
    for (uint32_t a = r.at; a < r.at + r.bytes; ++a)
      if (lbu(a) != poison_of(a)) {
        ADD_FAILURE() << std::hex << "another executable's cell changed at 0x" << a;
        break;
      }
  print_.reset();
  LibTest::TearDown();
}

void TaosLibTest::plant_intr_cells(bool fake_display) {
  sw(kTaosTableCell, kTaosTable);
  sw(kTaosTable + 8, 0x8004a1d4);   // source setter
  sw(kTaosTable + 12, 0x80049f2c);  // start
  sw(kTaosTable + 16, 0x8004a31c);  // stop
  sw(0x800756c0, 0x1F801070);       // status, mask, DMA control
  sw(0x800756c4, 0x1F801074);
  sw(0x800756c8, 0x1F8010F0);
  sw(0x8007573c, 0x1F8010F4);       // DMA interrupt register
  sw(0x80075760, 0x1F801080);       // DMA channel 0
  sw(0x800756e4, fake_display ? kTaosFakeGpuStatus : 0x1F801814);
  sw(0x800756e8, fake_display ? kTaosFakeLines : 0x1F801110);
  sw(0x80075730, fake_display ? kTaosFakeLineMode : 0x1F801114);
  put_str(0x8004d960, "stopped %x");
  put_str(0x8004d97c, "unserved %x %x");
  put_str(0x8004d99c, "vsync timeout");
  put_str(0x8004d9ac, "dma error %x");
  put_str(0x8004d9c8, "dma ch%d %x");
}

void TaosLibTest::plant_gpu_cells() {
  print_.emplace(kTaosPrintAt);
  // Driver slots: enqueue, fill, control word, list send, the transfers,
  // table clear, driver reset and sync, all taos's own.
  const GpuDriverSlot slots[9] = {{2, 0x800483f4},  {3, 0x80047bf4}, {4, 0x800482e0},
                                  {6, 0x80048358},  {7, 0x80048060}, {8, 0x80047e24},
                                  {11, 0x80047b14}, {13, 0x80048904}, {15, 0x80048a54}};
  plant_gpu_copy_cells(kTaosGpuLib, slots, kTaosDriverTable, kTaosPrintAt, "gpu-lib-taos");
}

void plant_taos_format_tables(uint32_t flags, uint32_t pow10) {
  plant_format_tables(kTaosFormatEngine, flags, pow10);
}

void plant_taos_pad_cells() {
  const uint32_t cells[][2] = {
      {0x80073aac, 0x1F801040}, {0x80073aec, 0},          {0x80073af0, 0},
      {0x80073af4, 0},          {0x80073b00, 0},          {0x80073b14, 0},
      {0x80073b18, 1},          {0x80073b1c, 0xFFFFFFFF}, {0x80073b20, 0xFFFFFFFF},
      {0x80073b24, 0x1F801070}, {0x80073b28, 0x1F801040}, {0x80073b40, 0x1F801040},
      // the five transfer steps, taos's own
      {0x80073b48, 0x8004025c}, {0x80073b4c, 0x800402a4}, {0x80073b50, 0x8004037c},
      {0x80073b54, 0x8004043c}, {0x80073b58, 0x800404c8}};
  for (const auto& c : cells) sw(c[0], c[1]);
  constexpr uint32_t kActuatorCases = 0x8004d170;
  for (uint32_t k = 0; k < 5; ++k) sw(kActuatorCases + 4 * k, 0x8003e4e0 + 12 * k);
  const uint8_t align[6] = {0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF};
  put_bytes(kTaosAlignTable, align, 6);
  const uint8_t repeat[4] = {20, 4, 0, 0};
  put_bytes(kTaosRepeatDefault, repeat, 4);
}

void start_taos_pads() {
  plant_taos_pad_cells();
  ASSERT_EQ(guest_call(taos_80049d98).v0, kTaosRecord);  // interrupt manager start
  guest_call(taos_8003a6d0);                              // controller start
}
