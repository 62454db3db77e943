// The specification sheet's grid end to end through the real run time:
// tamenu as main hands it over, its graphics library on the software
// renderer; the sheet of a catalogue car (the car world of
// career_cars_kit.h, synthetic formats and texts) puts its outlines into
// the frame's ordering-table entry through the real outline routine, and
// the picture the renderer draws from them equals the one composed here
// from the grid's rectangles. The text layer stands in (drawing nothing).
#include "game/common/gpu_lib.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/car_info_screen.h"
#include "runtime/renderer.h"
#include "spec_sheet_e2e_test.routines.h"
#include "tests/game/gpu_cells_kit.h"
#include "tests/game/slot_log.h"
#include "tests/game/tamenu/career_cars_kit.h"
#include "tests/game/tamenu/page_kit.h"

#include <string>
#include <vector>

namespace {

using namespace career_cars_test;

constexpr uint32_t kDriverTable = 0x801e0000, kPrintAt = 0x80002300, kDrawSetup = 0x801e0100;
constexpr uint32_t kTable = 0x801ea000, kClear = 0x801ea100, kPrims = 0x801a0000;
constexpr uint32_t kCar = 0x801eb000, kParams = 0x801eb100;

void print_nothing(CPU*) {}

uint16_t rgb15(uint32_t c) {
  return uint16_t(((c & 0xff) >> 3) | (((c >> 8) & 0xff) >> 3) << 5 | (((c >> 16) & 0xff) >> 3) << 10);
}

class SpecSheetE2e : public PageTest {
 protected:
  bool as_main() const override { return true; }
  bool watches_taos_cells() const override { return false; }  // tamenu's tables lie there
  void SetUp() override {
    PageTest::SetUp();
    plant_intr_cells(false);
    g_cpu.sr = 0x401;
    plant(kPrintAt, print_nothing);
    const GpuDriverSlot slots[9] = {{2, 0x8004cbec}, {3, 0x8004c3ec}, {4, 0x8004cad8},
                                    {6, 0x8004cb50}, {7, 0x8004c858}, {8, 0x8004c61c},
                                    {11, 0x8004c30c}, {13, 0x8004d0fc}, {15, 0x8004d24c}};
    plant_gpu_copy_cells(kTamenuGpuLib, slots, kDriverTable, kPrintAt, "tamenu");
    ASSERT_EQ(guest_call(tamenu_8004aac0, {0}).v0, 1u);
    guest_call(tamenu_8004e2d0, {kDrawSetup, 0, 0, 640, 480});
    guest_call(tamenu_8004b4a0, {kDrawSetup});
    plant_car_world();
    sw(kClear, 0x03FFFFFF), sw(kClear + 4, 0x02000000), sw(kClear + 8, 0), sw(kClear + 12, 480u << 16 | 640);
    // Texts: every unit, label, format and table text a short synthetic one.
    put_str(0x801ec000, "u");
    for (uint32_t cell = 0x800586b0; cell <= 0x800586d0; cell += 4) sw(cell, 0x801ec000);
    for (uint32_t f = 0x8005427c; f < 0x800542c4; f += 4) put_str(f, "%d");
    for (uint32_t t = 0x8005850c; t < 0x80058568; t += 4) sw(t, 0x801ec000);
    sw(0x800586f8, 0);
    for (uint32_t i = 0; i < 96; i += 4) sw(kCar + i, 0), sw(kParams + i, 0);
    sh(kCar, 4);
    sw(kInfoParameters, kParams), sw(kInfoResults, kParams), sb(kInfoMode, 0);
    sb(0x8009b8ed, 1);
  }
};

TEST_F(SpecSheetE2e, GridDrawnByTheRendererEqualsItsRectangles) {
  SlotLog calls;
  calls.add(TA_SLOT(tamenu_8001b280), "text");
  calls.add(TA_SLOT(tamenu_8001ad54), "colour");
  calls.add(TA_SLOT(tamenu_8001ac3c), "font");
  sw(kDrawSlot, kTable);
  sw(kTable, 0x00FFFFFF);
  sw(0x800a84c4, kPrims);
  guest_call(tamenu_8001eb08, {kCar, catalogue_record(3)});
  EXPECT_EQ(std::count(calls.log.begin(), calls.log.end(), "text"), 32);
  guest_call(tamenu_8004b430, {kClear});
  EXPECT_EQ(guest_call(tamenu_8004ae3c, {0}).v0, 0u);
  guest_call(tamenu_8004b430, {kTable});
  EXPECT_EQ(guest_call(tamenu_8004ae3c, {0}).v0, 0u);

  // The picture: the edges of (96, 58)-(495, 379) and (95, 57)-(496, 380),
  // the column rule (265, 57)-(266, 380) whole, the fifteen row rules
  // (96, y)-(495, y + 1) whole, y = 58 + 20k; all 0x008080.
  std::vector<uint16_t> want(640 * 480, 0);
  const uint16_t c = rgb15(0x008080);
  auto fill = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) want[size_t(y * 640 + x)] = c;
  };
  auto edges = [&](int x0, int y0, int x1, int y1) {
    fill(x0, y0, x1, y0), fill(x0, y1, x1, y1), fill(x0, y0, x0, y1), fill(x1, y0, x1, y1);
  };
  edges(96, 58, 495, 379);
  edges(95, 57, 496, 380);
  fill(265, 57, 266, 380);
  for (int k = 1; k <= 15; ++k) fill(96, 58 + 20 * k, 495, 59 + 20 * k);
  const uint16_t* vram = g_renderer->vram();
  int wrong = 0;
  for (int y = 0; y < 480 && wrong < 8; ++y)
    for (int x = 0; x < 640 && wrong < 8; ++x)
      if ((vram[y * 1024 + x] & 0x7FFF) != want[size_t(y * 640 + x)]) {
        ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << (vram[y * 1024 + x] & 0x7FFF) << " not "
                      << want[size_t(y * 640 + x)];
        ++wrong;
      }
}

}  // namespace
