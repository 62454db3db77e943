// A dealer's used cars end to end through the real run time: tamenu as main
// hands it over with its interrupt manager and vertical blank; the page
// engine's fixture (page_kit.h) with the real car lists in place of its
// stand-ins; the synthetic car world of career_cars_kit.h with a set-up
// section that the real parameter assembly takes whole, and the real
// performance computation on its planted tables (the block and figures of
// the model's end-to-end car, tests/game/tamain/cars/gen_perf.py). A dealer page
// interpreted from the page archive builds its used-car list for day 615;
// the list handler's pick of position 1, through rt_call, fills the
// spec page's cells, opens page 661 through the page opener by
// code (standing in: it interprets the car's spec page) and installs the
// page's handler, which the next frame's screen step reaches with the
// frame's drawing slot, and the game's pointer layer runs over the page.
// The page-kind test is the game's (a used-car dealer's page is no special
// car's); the 3D car view, the car file load and what the handler draws
// stand in.
#include "career_cars_e2e_test.routines.h"
#include "game/tamenu/cars/spec_page.h"
#include "game/tamenu/pages/page_context.h"
#include "tests/game/common/cars/car_data_kit.h"
#include "tests/game/tamain/cars/perf_kit.h"
#include "tests/game/tamenu/career_cars_kit.h"
#include "tests/game/tamenu/page_kit.h"
#include "tests/game/tamenu/page_vectors.inc"

#include <string>
#include <vector>

namespace {

using namespace career_cars_test;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kDay = 0x8009b8f8, kCount = 0x8009b90a;
constexpr uint32_t kList = 0x8007dae0, kFetched = 0x8007db00;
constexpr uint32_t kPageId = 0x800a7854, kPagePrev = 0x800a7850, kHandler = 0x800a7844;
constexpr uint32_t kSpecNode = 0x80058204, kSpecRecord = 0x80080c38, kNames = 0x80080838;
constexpr uint32_t kParams = 0x800a78d0, kFigures = 0x800a7860;
constexpr uint32_t kSpecHandler = 0x800167dc;
constexpr uint32_t kFrameMessage = 0x8009ab54;
constexpr uint32_t kName = 0x8010fe00, kSpecName = 0x8010fe40;

const ModelPage& empty_page() {
  for (const ModelPage& p : kModelPages)
    if (std::string(p.name) == "EMPTY") return p;
  return kModelPages[0];
}

class CareerCarsE2eTest : public PageTest {
 protected:
  bool as_main() const override { return true; }
  void SetUp() override {
    PageTest::SetUp();
    start_frames();
    const ModelPage& e = empty_page();
    const std::vector<uint8_t> bytes(e.bytes, e.bytes + e.size);
    plant_pages({{"DEALER", bytes}, {"SPEC", bytes}});
    // The real car lists in place of the page fixture's stand-ins.
    stand_in(TA_SLOT(tamenu_800118d0), tamenu_800118d0);
    stand_in(TA_SLOT(tamenu_80011be8), tamenu_80011be8);
  }
};

TEST_F(CareerCarsE2eTest, ADealersUsedCarOpensItsSpecPageAndTheNextFrameReachesItsHandler) {
  using namespace car_data_test;
  const PerfE2e car = perf_e2e();
  plant_car_world(car.block);
  plant_copy_cases(kTamenuAssembly);
  plant_entries(kTamenuAssembly, {{2, int16_t(kSetupSection), 0}});  // the car number's entry: whole
  plant_action_cases(kTamenuAssembly, {{2, kWholeRecordAt}});
  plant_perf_tables(kTamenuPerf, car.a, car.b);
  sw(kDay, 615);
  sh(kCount, 0);
  plant_offers(1, {{{}, {}, {{5, 3, 'a'}, {20, 0, 'B'}, {8, 2, 'a'}}}});  // 's': sub-list 2
  plant_offers(0, {{{}, {}, {{1, 1, 'a'}}}});

  // The dealer page (id 60: 's' used cars) interpreted from the archive.
  sh(kPageId, 60);
  put_str(kName, "DEALER");
  guest_call_at(0x8001bd48, {kName});
  ASSERT_EQ(lw(kList + 8), 2u);  // the race car left out
  const uint32_t second = lw(lw(kList) + 4);
  EXPECT_EQ(lhu(second + 10), 0u);
  EXPECT_EQ(lw(second + 16), 20000u);
  EXPECT_EQ(lbu(second + 20), uint32_t('B'));

  StandIn open(TA_SLOT(tamenu_80015e48), [](CPU* cpu) {
    put_str(kSpecName, "SPEC");
    ta_set_args(cpu, kSpecName);
    rt_call(cpu, 0x8001bd48);
  });
  StandIn view(TA_SLOT(tamenu_8001dcc8)), files(TA_SLOT(tamenu_8001fa40));
  // The figures' bytes the computation leaves alone keep the model's mark.
  for (uint32_t i = 0; i < kEngineFiguresSize; ++i) sb(kFigures + i, kPerfMark);
  const uint32_t blanks = lw(kMenuVblankCount);
  guest_call_at(0x80011cf8, {uint32_t(int32_t(int16_t(1)))});
  EXPECT_EQ(lw(kMenuVblankCount) - blanks, 2u);  // the car's spec page's change
  ASSERT_EQ(open.calls().size(), 1u);
  EXPECT_EQ(open.calls()[0][0], 60u);
  EXPECT_EQ(lhu(kPageId), 661u);
  EXPECT_EQ(lhu(kPagePrev), 60u);
  EXPECT_EQ(lw(kHandler), kSpecHandler);
  // The list went with the dealer page; the fetched copy stays.
  EXPECT_EQ(lw(kList), 0u);
  EXPECT_EQ(lw(kSpecNode), kFetched);
  EXPECT_EQ(lw(kFetched + 12), catalogue_record(0));
  EXPECT_EQ(lhu(kSpecRecord), 0x1001u);  // car 0 saved as 1, in colour 'b' (1)
  EXPECT_EQ(lbu(kSpecPageKind), 0u);      // page 60 is one of the dealers' own
  EXPECT_EQ(get_str(kNames), colour_name(0, 0));
  EXPECT_EQ(get_str(kNames + 64), colour_name(0, 1));
  EXPECT_EQ(get_bytes(kParams, kCarParamSize), car.after.block) << "the parameter block";
  EXPECT_EQ(get_bytes(kFigures, kEngineFiguresSize), car.after.figures) << "the performance figures";
  ASSERT_EQ(view.calls().size(), 1u);
  EXPECT_EQ(view.calls()[0][0], kFetched);
  ASSERT_EQ(files.calls().size(), 1u);
  EXPECT_EQ(files.calls()[0][0], catalogue_record(0));

  // The next frame: the screen step sends the installed handler its frame
  // message, on which it draws the car area into the message's drawing slot.
  StandIn area(TA_SLOT(tamenu_800168e8)), status_car(TA_SLOT(tamenu_80022afc)), money(TA_SLOT(tamenu_80022a6c));
  StandIn day(TA_SLOT(tamenu_80022bdc)), page(TA_SLOT(tamenu_8001b93c));
  StandIn position(TA_SLOT(tamenu_80028f94));
  ASSERT_EQ(lbu(kPageTimerFired), 0u);  // the new page's pointer layer has not run yet
  guest_call_at(0x80024488);
  ASSERT_EQ(area.calls().size(), 1u);
  EXPECT_EQ(area.calls()[0][0], lw(kFrameMessage + 4));
  EXPECT_EQ(page.calls().size(), 1u);
  EXPECT_EQ(lbu(kPageTimerFired), 1u);  // the pointer layer's first frame on the page
}

}  // namespace
