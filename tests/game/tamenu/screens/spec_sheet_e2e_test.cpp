// The specification sheet's grid end to end through the real run time:
// tamenu as main hands it over, its graphics library on the software
// renderer; the sheet of a catalogue car (the car world of
// career_cars_kit.h, synthetic formats and texts) puts its outlines into
// the frame's ordering-table entry through the real outline routine, and
// the picture the renderer draws from them equals the one composed here
// from the grid's rectangles. The text layer stands in (drawing nothing).
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/car_info_screen.h"
#include "spec_sheet_e2e_test.routines.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/career_cars_kit.h"
#include "tests/game/tamenu/page_kit.h"
#include "tests/game/tamenu/screens/spec_grid_kit.h"

#include <string>
#include <vector>

namespace {

using namespace career_cars_test;

constexpr uint32_t kTable = 0x801ea000, kPrims = 0x801a0000;
constexpr uint32_t kCar = 0x801eb000, kParams = 0x801eb100;

class SpecSheetE2e : public PageTest {
 protected:
  bool as_main() const override { return true; }
  bool watches_taos_cells() const override { return false; }  // tamenu's tables lie there
  void SetUp() override {
    PageTest::SetUp();
    plant_intr_cells(false);
    g_cpu.sr = 0x401;
    ASSERT_TRUE(spec_grid_test::start_tamenu_gpu());
    plant_car_world();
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
  ASSERT_TRUE(spec_grid_test::draw_entry(kTable));
  EXPECT_EQ(spec_grid_test::picture_differences(spec_grid_test::grid_picture()),
            std::vector<std::string>{});
}

}  // namespace
