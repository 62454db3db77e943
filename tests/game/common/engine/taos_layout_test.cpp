// taos's small shared pieces: the arcsine look-up, the prim-buffer switch by
// display page in each executable's copy, and the empty routine.
#include <gtest/gtest.h>

#include "game/common/sdk/sys/display_state.h"
#include "game/common/engine/prim_buffer.h"
#include "taos_layout_test.routines.h"
#include "runtime/guest.h"
#include "tests/kit/guest_kit.h"

namespace {

using TaosLayoutTest = GuestTest;

constexpr uint32_t kTaosArcsine = 0x8006f750;
constexpr uint32_t kTamainArcsine = 0x800ad9f8;

// A synthetic arcsine table: entry i is 3i / 8 + 1, except a few entries
// that show the sign handling.
int16_t synthetic_entry(uint32_t i) {
  if (i == 7) return -300;
  if (i == 9) return -32768;
  return int16_t(3 * i / 8 + 1);
}

void plant_arcsine(uint32_t table) {
  for (uint32_t i = 0; i < 4096; ++i) sh(table + 2 * i, uint16_t(synthetic_entry(i)));
}

TEST_F(TaosLayoutTest, ArcsineClampsPastOneAndMirrorsNegativeArguments) {
  auto neg = [](int32_t v) { return uint32_t(v); };
  struct Case {
    uint32_t a0, v0;
  } cases[] = {
      {neg(-4096), neg(-1024)},
      {neg(-32768), neg(-1024)},
      {4096, 1024},
      {32767, 1024},
      {0, 1},                         // table[0]
      {5, 2},                         // table[5]
      {neg(-5), neg(-2)},             // -table[5]
      {4095, 3 * 4095 / 8 + 1},
      {neg(-4095), neg(-(3 * 4095 / 8 + 1))},
      {7, neg(-300)},                 // entries are signed
      {neg(-7), 300},
      {neg(-9), neg(-32768)},         // the negation stays in 16 bits
      {0x00010005, 2},                // only the low 16 bits are the argument
      {0x0000FFFB, neg(-2)},          // -5 in 16 bits
      {0x00001000, 1024},
  };
  struct Copy {
    const char* exe;
    NativeFn fn;
    uint32_t table;
  } copies[] = {{"taos", taos_80038f84, kTaosArcsine}, {"tamain", tamain_800722a4, kTamainArcsine}};
  for (const Copy& c : copies) {
    plant_arcsine(c.table);
    for (const Case& k : cases)
      EXPECT_EQ(guest_call(c.fn, {k.a0}).v0, k.v0) << c.exe << " " << std::hex << k.a0;
  }
}

TEST_F(TaosLayoutTest, PageSwitchTakesTheSelectedPagesBufferInEveryCopy) {
  constexpr uint32_t kB0 = 0x80100000, kB1 = 0x80140000, kBytes = 0x8000;
  struct Copy {
    const char* exe;
    NativeFn fn;
    uint32_t display, prims;
  } copies[] = {
      {"taos", taos_80038cc4, 0x8007a0f0, 0x8007a0d0},
      {"tamenu", tamenu_8003e630, 0x800a84e0, 0x800a84c0},
      {"taend", taend_80014430, 0x8006a020, 0x80069f08},
      {"boot", boot_80012b50, 0x800a3770, 0x800a3748},
  };
  for (const Copy& c : copies) {
    sw(c.prims + kPrimSize, kBytes);
    sw(c.prims + kPrimStarts, kB0);
    sw(c.prims + kPrimStarts + 4, kB1);
    sw(c.display + kDisplayWorkIndex, 1);
    sw(c.display + kDisplayDrawnIndex, 0);
    // Selector 0: the work page's buffer (1); any other: the drawn page's (0).
    EXPECT_EQ(guest_call(c.fn, {0}).v0, kB1 + kBytes) << c.exe;
    EXPECT_EQ(lw(c.prims + kPrimIndex), 1u) << c.exe;
    EXPECT_EQ(lw(c.prims + kPrimWrite), kB1) << c.exe;
    EXPECT_EQ(lw(c.prims + kPrimEnd), kB1 + kBytes) << c.exe;
    sw(c.prims + kPrimWrite, kB1 + 0x123);  // drawing advanced the pointer
    guest_call(c.fn, {7});
    EXPECT_EQ(lw(c.prims + kPrimIndex), 0u) << c.exe;
    EXPECT_EQ(lw(c.prims + kPrimWrite), kB0) << c.exe;
    EXPECT_EQ(lw(c.prims + kPrimEnd), kB0 + kBytes) << c.exe;  // the same size for both
    EXPECT_EQ(lw(c.display + kDisplayWorkIndex), 1u) << c.exe;  // the pages stay
  }
}

TEST_F(TaosLayoutTest, EmptyRoutinesChangeNothing) {
  for (NativeFn fn : {taos_8002f2f4, tamain_80028a20}) {
    g_cpu.a0() = 0x11;
    g_cpu.v0() = 0x22;
    fn(&g_cpu);
    EXPECT_EQ(g_cpu.a0(), 0x11u);
    EXPECT_EQ(g_cpu.v0(), 0x22u);
  }
}

}  // namespace
