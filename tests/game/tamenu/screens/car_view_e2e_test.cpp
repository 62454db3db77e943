// The turning car view end to end through the real run time: tamenu as main
// hands it over; the screen step with the real pad decode of scripted port
// data and the map input sends the car screens their messages; the real
// view set-up, matrices and GTE draw the floor disc. A catalogue car's
// screen set up by the catalogue opener (its model load through the real
// name look-up) runs 30 frames, then its colour link is confirmed three
// times and back is pressed; the car wash opens on a dirty car, washes it
// and runs its show through the screen step. The pages the screens open
// are the test's, made by the game's page engine (its link-list stand-ins
// as page_kit.h plants them, the link codes the game's on the career's
// link-name table), each the car screens' links side by side; a link is
// confirmed with the pointer put on it, the game's page frame, link search
// and pointer layer naming it and drawing the pointer there. The model
// loader and drivers, the file reads, the status line and the panel's text
// and boxes stand in; the car data and tables are synthetic
// (career_cars_kit.h, car_view_kit.h).
// The car sub-pages run through the same screen step: a garage car's view
// opens its information screen by the figures link, the parts link shows
// the fitted-parts page, back returns to the view's handler and the list's
// screen code; a dealer page reached through the page switch shows the
// amount and its sale link opens the sale's notice on the car's names.
// There the text layer, the amount's digit grouping, the picture stamp and
// the page switch's page-id look-up stand in as well; the sheet's grid is
// drawn by tamenu's graphics library on the software renderer.
#include "car_view_e2e_test.routines.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/cars/spec_page.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_layout.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/navigation.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/gte.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/car_view_kit.h"
#include "tests/game/tamenu/career_cars_kit.h"
#include "tests/game/tamenu/page_kit.h"
#include "tests/game/tamenu/screens/spec_grid_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace car_view_test;
using namespace career_cars_test;

constexpr uint32_t kMoney = 0x8009b8f4, kCar = 0x8009b908, kCount = 0x8009b90a,
                   kGarage = 0x8009ba9c;
constexpr uint32_t kRecord = 0x80080c38, kStep = 0x80058208;
constexpr uint32_t kEntry = kOt + 512;
constexpr uint32_t kName = 0x80105000;
constexpr uint32_t kPageNameAt = 0x80104000;  // the name the page-name look-up answers
constexpr uint32_t kLayerEntry = 0x801a3000;  // the pointer layer's entry
// The links of the car screens' pages, left to right.
const char* const kLinks[] = {"colour", "spec", "parts", "SELL", "wash", "exit"};

class CarViewE2e : public TamenuMainTest {
 protected:
  bool watches_taos_cells() const override { return false; }  // tamenu's tables lie there
  void SetUp() override {
    TamenuMainTest::SetUp();
    g_cpu.sr = 0x401;
    plant_car_world();
    plant_view_sine();
    for (uint32_t i = 0; i < 40; i += 4) sw(0x80071260 + i, 0);  // the orientation's second record
    gte_reset();
    g_gte_far = false;
    saved_ws_ = pgxp_ws_scale();
    pgxp_set_ws_scale(1.0);
    sw(kModelIndex, 0xFFFFFFFF);
    // The screen step's cells: the first record reset, input from the first
    // frame on, the pointer free to move.
    plant_screen_step(kLayerEntry, false);
    sw(kPageTimerCounting, 0), sb(kListActive, 0);
    // The page engine on a heap of its own, with the career's link-name and
    // element case tables; every page the screens open is the test's page
    // of the car screens' links, and the dealer's page is up.
    guest_call(tamenu_8004522c, {kPageHeap, kPageHeapBytes});
    plant_career_page_engine([this](NativeFn& slot, NativeFn fn) {
      saved_.push_back({&slot, slot});
      slot = fn;
    });
    std::vector<MapArea> areas;
    for (uint16_t i = 0; i < std::size(kLinks); ++i)
      areas.push_back({uint16_t(20 + 100 * i), 400, uint16_t(100 + 100 * i), 440, kLinks[i]});
    std::vector<std::pair<std::string, std::vector<uint8_t>>> pages;
    for (const char* name : {"DEALER", "GARAGECAR", "SHEET", "PARTS", "SALE"})
      pages.push_back({name, image_map_areas(std::string(name) + ".HTM", areas)});
    plant_page_archive(pages);
    put_str(kPageNameAt, "DEALER");
    put_str(0x800542d4, "SHEET");  // the information screen's page
    put_str(0x800542f0, "PARTS");  // the fitted parts' page
    put_str(kGarageSpecPageName, "GARAGECAR");
    show_page("DEALER");
    // Stand-ins: the model loader fills the colour records and names the model.
    calls_.add(TA_SLOT(tamenu_80032a3c), "loader", 0, [](CPU*) {
      plant_loaded_view();
      sb(kReady, 0);  // the preparation sets it
    });
    calls_.add(TA_SLOT(tamenu_80032ec4), "read file");
    calls_.add(TA_SLOT(tamenu_8004f860), "print");
    calls_.add(TA_SLOT(tamenu_8004f870), "lower", 0,
               [](CPU* cpu) { cpu->v0() = uint32_t(std::tolower(int(cpu->a0() & 0xFF))); });
    calls_.add(TA_SLOT(tamenu_800175e4), "picture");
    calls_.add(TA_SLOT(tamenu_800332b0), "body");
    calls_.add(TA_SLOT(tamenu_80033860), "wheels");
    calls_.add(TA_SLOT(tamenu_800339e4), "polygons");
    calls_.add(TA_SLOT(tamenu_8003186c), "assemble");
    calls_.add(TA_SLOT(tamenu_8002d9cc), "performance");
    calls_.add(TA_SLOT(tamenu_80015e48), "open by code");
    calls_.add(TA_SLOT(tamenu_80015ac0), "page name", kPageNameAt);
    calls_.add(TA_SLOT(tamenu_8001bd48), "interpret", 0, [](CPU* cpu) { tamenu_8001bd48(cpu); });
    calls_.add(TA_SLOT(tamenu_80016010), "panel");
    calls_.add(TA_SLOT(tamenu_8001b810), "shade");
    calls_.add(TA_SLOT(tamenu_8001b85c), "pulse");
    calls_.add(TA_SLOT(tamenu_80022afc), "status car");
    calls_.add(TA_SLOT(tamenu_80022a6c), "status money");
    calls_.add(TA_SLOT(tamenu_80022bdc), "status day");
    calls_.add(TA_SLOT(tamenu_800123bc), "sound");
    calls_.add(TA_SLOT(tamenu_80012224), "fade");
    calls_.add(TA_SLOT(tamenu_80012150), "track");
    calls_.add(TA_SLOT(tamenu_800121e4), "music start");
    // The vector angle the orientation reads its angles back with is a
    // routine of its own, with tables of its own: the run takes a model's
    // angle, the 16-bit value of 3 x + 5 y, which its expected values use.
    calls_.add(TA_SLOT(tamenu_8003efe4), "vector angle", 0, [](CPU* cpu) {
      cpu->v0() = uint32_t(
          int32_t(int16_t(3 * uint32_t(int16_t(cpu->a0())) + 5 * uint32_t(int16_t(cpu->a1())))));
    });
  }
  void TearDown() override {
    pgxp_set_ws_scale(saved_ws_);
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) *it->first = it->second;
    saved_.clear();
    TamenuMainTest::TearDown();
  }
  // The pointer put on the link: frames until the page engine's hold-off
  // on the map input ends and the game's link search names it.
  void point(const char* link) {
    uint32_t i = 0;
    while (std::string(kLinks[i]) != link) ++i;
    guest_call(tamenu_8001067c, {i});
    for (int k = 0; k < 16 && lw(kInputHoldOff) != 0; ++k) frame();
    frame();
    ASSERT_EQ(get_str(lw(kPageContext + kPcPointedName)), link);
    // The game's pointer layer drew the pointer sprite on the link's centre.
    int sprites = 0;
    for (const std::vector<uint32_t>& p : entry_packets(kLayerEntry))
      if (p.size() == 4 && (p[0] >> 24) == 0x66) {
        ++sprites;
        EXPECT_EQ(p[1], 420u << 16 | (60 + 100 * i)) << link;
      }
    EXPECT_EQ(sprites, 1) << link;
  }
  // One frame of the screen step with the pad's buttons held; v0 of
  // nothing, the floor disc's packets in entry 128 counted.
  size_t frame(uint16_t buttons = 0) {
    put_pad(buttons);
    for (uint32_t e = 0; e < 256; ++e) sw(kOt + 4 * e, kOtEnd);
    sw(kLayerEntry, kOtEnd);
    sw(kPrimWrite, kPrims);
    guest_call(tamenu_80024488);
    return walk(kEntry).size();
  }
  // A press in one frame and its release in the next.
  void press(uint16_t buttons) {
    frame(buttons);
    frame(0);
  }
  std::vector<uint32_t> sounds() const {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < SlotLog::log.size(); ++i)
      if (SlotLog::log[i] == "sound") out.push_back(SlotLog::a0s[i]);
    return out;
  }
  SlotLog calls_;
  double saved_ws_ = 1.0;
  std::vector<std::pair<NativeFn*, NativeFn>> saved_;
};

TEST_F(CarViewE2e, ACatalogueCarTurnsOnItsFloorAndItsColourLinkThenBack) {
  sh(kPageId, 57);
  sw(kScreenRecord + kScreenHandler, kFirstHandler);
  sh(kStep, 24);
  guest_call(tamenu_800168b8, {0x80102000});  // the next rectangle: planted zeros give 0 x 0
  sw(0x80102000, 150 | 55 << 16), sw(0x80102004, 458 | 242 << 16);
  guest_call(tamenu_800168b8, {0x80102000});
  guest_call(tamenu_80016c44, {1, 57});  // car 1: three colours
  ASSERT_EQ(lw(kScreenRecord + kScreenHandler), 0x800167dcu);
  ASSERT_EQ(lhu(kPageId), 661u);
  ASSERT_EQ(lbu(kReady), 1u);
  ASSERT_EQ(lw(kModelIndex), 4u);  // "snbcn": code index 4
  ASSERT_EQ(lhu(kTurn), 65436u);

  for (int f = 0; f < 30; ++f) {
    uint32_t before = lhu(kTurn);
    ASSERT_EQ(frame(), 65u) << "frame " << f;  // 64 triangles and their draw mode
    EXPECT_EQ(lhu(kTurn), (before + 24) & 0xFFFF) << f;
    EXPECT_EQ(lw(walk(kEntry)[0] + 4), 0xE1000220u);
  }
  EXPECT_EQ(lhu(kTurn), (65436 + 30 * 24) & 0xFFFF);
  EXPECT_EQ(std::count(calls_.log.begin(), calls_.log.end(), "body"), 30);

  put_str(0x80053848, "colour");
  point("colour");
  std::vector<std::pair<uint32_t, uint32_t>> seen;
  for (int i = 0; i < 3; ++i) {
    SlotLog::log.clear(), SlotLog::a0s.clear(), SlotLog::args.clear(), SlotLog::stack.clear();
    press(0x4000);
    EXPECT_EQ(sounds(), std::vector<uint32_t>{5});
    seen.push_back({lhu(kColour), lhu(kRecord) >> 12});
  }
  EXPECT_EQ(seen, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 0}, {2, 1}, {0, 2}}));
  EXPECT_EQ(lhu(kRecord) & 0xFFF, 2u);

  SlotLog::log.clear(), SlotLog::a0s.clear(), SlotLog::args.clear();
  press(0x1000);
  EXPECT_EQ(sounds(), std::vector<uint32_t>{3});
  EXPECT_EQ(lw(kScreenRecord + kScreenHandler), kFirstHandler);
  EXPECT_EQ(lhu(kPageId), 57u);
  EXPECT_EQ(lhu(kPagePrevious), 661u);
  EXPECT_EQ(lbu(0x800581fd), 0u);
  SlotLog::Call opened{"interpret", kPageNameAt, 0};
  auto calls = SlotLog::calls();
  EXPECT_NE(std::find_if(
                calls.begin(), calls.end(),
                [&](const SlotLog::Call& c) { return c.name == "interpret" && c.a0 == opened.a0; }),
            calls.end());
  EXPECT_EQ(calls_.first("page name")[0], 57u);
}

TEST_F(CarViewE2e, AWashRunsItsShowThroughTheScreenStep) {
  sh(kCount, 1);
  sh(kCar, 0);
  sh(kGarage, 1);         // car 1
  sh(kGarage + 90, 700);  // its dirt: a step of 3, 25 left at the end
  sw(kMoney, 80);
  put_str(0x80055000, "wash");
  put_str(0x80054ff8, "exit");
  // the view prepared for the car, as the car screens leave it
  put_str(kName, "snbcn");
  sw(0x8010f00c, kName);
  guest_call(tamenu_8001dcc8, {0x8010f000, 50 | 70 << 16, 371 | 296 << 16, 0, 0});
  sh(kPageId, 49);
  sw(kScreenRecord + kScreenHandler, kFirstHandler);
  guest_call(tamenu_8002712c);
  ASSERT_EQ(lw(kScreenRecord + kScreenHandler), 0x80026fb0u);
  EXPECT_EQ(lw(kShade), 700u);
  EXPECT_EQ(frame(), 65u);

  point("wash");
  SlotLog::log.clear(), SlotLog::a0s.clear(), SlotLog::args.clear(), SlotLog::stack.clear();
  const uint32_t turn = lhu(kTurn);
  // The press: the pad message washes the car, then the same frame's
  // message runs the show's first frame.
  EXPECT_EQ(frame(0x2000), 65u);
  EXPECT_EQ(lw(kMoney), 30u);
  EXPECT_EQ(lhu(kGarage + 90), 0u);
  EXPECT_EQ(lhu(kTurn), (turn + 400) & 0xFFFF);
  EXPECT_EQ(lhu(0x80070946), 224u);
  for (int f = 1; f < 225; ++f) ASSERT_EQ(frame(), 65u) << f;
  EXPECT_EQ(lhu(kTurn), (turn + 225 * 400) & 0xFFFF);
  EXPECT_EQ(sounds(), std::vector<uint32_t>(11, 7));  // the confirm's and ten in the show
  EXPECT_EQ(lhu(0x80070948), 25u);                    // 700 - 225 x 3 = 700 mod 225
  EXPECT_EQ(lw(kShade), 25u);
  frame();
  frame();
  EXPECT_EQ(lhu(kTurn), (turn + 225 * 400 + 400 + 5) & 0xFFFF);

  SlotLog::log.clear(), SlotLog::a0s.clear(), SlotLog::args.clear(), SlotLog::stack.clear();
  press(0x8000);
  EXPECT_EQ(sounds(), std::vector<uint32_t>{3});
  EXPECT_EQ(lhu(kPageId), 1u);
  EXPECT_EQ(lw(kScreenRecord + kScreenHandler), kFirstHandler);
  EXPECT_EQ(calls_.first("track")[0], 1u);
}

}  // namespace

// --- The car sub-pages through the screen step. The text layer and the
// amount's digit grouping stand in as well; the page id look-up of the page
// switch stands in as the page's table would answer.

TEST_F(CarViewE2e, AGarageCarsViewOpensItsInformationScreenItsPartsPageAndBack) {
  sh(kCount, 1);
  sh(kCar, 0);
  sh(kGarage, 0);  // car 0 (the screens keep the garage in its working form)
  calls_.add(TA_SLOT(tamenu_8001b280), "text");
  calls_.add(TA_SLOT(tamenu_8001ad54), "colour");
  calls_.add(TA_SLOT(tamenu_8001ac3c), "font");
  calls_.add(TA_SLOT(tamenu_8001fa40), "picture code");
  sh(kPageId, 110);
  sw(kScreenRecord + kScreenHandler, kFirstHandler);
  guest_call(tamenu_80016eb8, {0, 110});
  ASSERT_EQ(lw(kScreenRecord + kScreenHandler), 0x800167dcu);
  ASSERT_EQ(lbu(0x800581fe), 2u);  // the view's mode byte: a garage car
  for (int f = 0; f < 3; ++f) ASSERT_EQ(frame(), 65u) << f;

  // The sixth link rule, the car's figures.
  put_str(0x8005389c, "spec");
  point("spec");
  SlotLog::log.clear(), SlotLog::a0s.clear(), SlotLog::args.clear(), SlotLog::stack.clear();
  press(0x4000);
  EXPECT_EQ(sounds(), std::vector<uint32_t>{5});
  ASSERT_EQ(lw(kScreenRecord + kScreenHandler), 0x8001f70cu);
  EXPECT_EQ(lhu(kPageId), 660u);
  EXPECT_EQ(lbu(0x800586ea), 2u);          // its own figures
  EXPECT_EQ(lhu(0x800586e8), 110u);        // the screen code it returns to
  EXPECT_EQ(lw(0x8008e99c), 0x800167dcu);  // the car view's handler saved
  EXPECT_EQ(lw(0x800586ec), kRecord);
  // The press and release frames each drew the title and the sheet's sixteen
  // labels and figures.
  EXPECT_EQ(std::count(SlotLog::log.begin(), SlotLog::log.end(), "text"), 2 * 33);

  // The sheet's grid of one more frame, drawn by the software renderer.
  plant_intr_cells(false);
  ASSERT_TRUE(spec_grid_test::start_tamenu_gpu());
  sw(lw(kDrawSlot), 0x00FFFFFF);
  frame();
  ASSERT_TRUE(spec_grid_test::draw_entry(lw(kDrawSlot)));
  EXPECT_EQ(spec_grid_test::picture_differences(spec_grid_test::grid_picture()),
            std::vector<std::string>{});

  put_str(0x800542e4, "parts");
  point("parts");
  SlotLog::log.clear(), SlotLog::a0s.clear(), SlotLog::args.clear(), SlotLog::stack.clear();
  press(0x4000);
  EXPECT_EQ(sounds(), std::vector<uint32_t>{5});
  EXPECT_EQ(lbu(0x800586eb), 1u);
  EXPECT_EQ(calls_.first("interpret")[0], 0x800542f0u);  // the parts page's file
  EXPECT_EQ(lw(kScreenRecord + kScreenHandler), 0x8001f70cu);
  // A car with no parts fitted: the two frames drew only the title.
  EXPECT_EQ(std::count(SlotLog::log.begin(), SlotLog::log.end(), "text"), 2);

  // The parts page holds the map input off for its first frames.
  for (int k = 0; k < 16 && lw(kInputHoldOff) != 0; ++k) frame();
  SlotLog::log.clear(), SlotLog::a0s.clear(), SlotLog::args.clear(), SlotLog::stack.clear();
  press(0x1000);
  EXPECT_EQ(sounds(), std::vector<uint32_t>{3});
  EXPECT_EQ(lw(kScreenRecord + kScreenHandler), 0x800167dcu);
  EXPECT_EQ(calls_.first("open by code")[0], 110u);
  EXPECT_EQ(frame(), 65u);  // the car view again
}

TEST_F(CarViewE2e, ADealerPageThroughThePageSwitchShowsTheAmountAndItsSaleLinkOpensTheNotice) {
  sh(kCount, 1);
  sh(kCar, 0);
  sh(kGarage, 0);  // car 0 (the screens keep the garage in its working form)
  sw(kTamenuCareer + kCareerPurchases, 1000000);
  // the view prepared for the car, as the garage screens leave it
  put_str(0x80105400, "snbcn");
  sw(0x8010f00c, 0x80105400);
  guest_call(tamenu_8001dcc8, {0x8010f000, 50 | 70 << 16, 371 | 296 << 16, 0, 0});
  std::vector<std::string> drawn;
  calls_.add(TA_SLOT(tamenu_8001b280), "text", 0,
             [&](CPU* cpu) { drawn.push_back(get_str(cpu->a3())); });
  calls_.add(TA_SLOT(tamenu_8001ad54), "colour");
  calls_.add(TA_SLOT(tamenu_8001ac3c), "font");
  calls_.add(TA_SLOT(tamenu_8001fc3c), "stamp");
  calls_.add(TA_SLOT(tamenu_8001b6b4), "group", 0,
             [](CPU* cpu) { put_str(cpu->a0(), "<" + get_str(cpu->a1()) + ">"); });
  calls_.add(TA_SLOT(tamenu_80015ba8), "page id", 100);
  put_str(0x80054fdc, "NO!"), put_str(0x80054fe0, "%d"), put_str(0x80054fe4, "SELL");
  put_str(0x80054ff0, "%s %s");
  sw(0x80058994 + 8, 0x80105200);  // the sale notice's page name
  put_str(0x80105200, "SALE");
  sh(kPageId, 100);
  sh(kPageSecondAttribute, 7);  // another make's dealer
  sw(kScreenRecord + kScreenHandler, kFirstHandler);
  put_str(0x80105300, "DEALER100");
  EXPECT_EQ(guest_call(tamenu_80021ed8, {0x80105300}).v0, 100u);
  ASSERT_EQ(lw(kScreenRecord + kScreenHandler), 0x80026874u);
  EXPECT_EQ(lw(0x80070938), 1u);
  EXPECT_EQ(lw(0x8007093c), 100u);
  const std::string names = get_str(0x8009ac4c);
  frame();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn[0], "<5000>");  // 1,000,000 hundredths / 2 / 100 at another make

  point("SELL");
  SlotLog::log.clear(), SlotLog::a0s.clear(), SlotLog::args.clear(), SlotLog::stack.clear();
  press(0x4000);
  EXPECT_EQ(sounds(), std::vector<uint32_t>{5});
  EXPECT_EQ(lw(kScreenRecord + kScreenHandler), 0x80020cc4u);
  EXPECT_EQ(lhu(kPageId), 658u);
  EXPECT_EQ(lw(0x8005898c), 0x8009ac4cu);
  EXPECT_EQ(names, "Car0 GT");
  EXPECT_EQ(get_str(lw(0x8005898c)), names);
  EXPECT_EQ(lhu(0x80058988), 100u);
  EXPECT_EQ(calls_.first("interpret")[0], 0x80105200u);
}
