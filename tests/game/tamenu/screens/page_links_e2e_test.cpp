// A page's list link end to end through the real run time: tamenu as main
// hands it over, its graphics library on the software renderer; a page
// script (synthetic, in the page format) with a list link over three car
// items and a "cc" link that is not made, interpreted by the real page
// interpreter, link codes (a synthetic name table), resolve and list
// opener; then frames of the real screen step with scripted port data: the
// pad decode and map input send the presses to the list-pick handler, the
// pointer input's link pass draws the list through the real list step and
// renderer. Down, down, up, confirm picks row 1 and gives the old handler
// back; each frame's picture, drawn by the software renderer, equals the
// one composed here from the list's rectangles. The text layer and the
// money numbers (drawing nothing), the page frame step, the sound and the
// list-pick entry stand in.
#include "game/common/sdk/gpu/gpu_lib.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_links.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/pages/pointer_layer.h"
#include "game/tamenu/program/screens.h"
#include "page_links_e2e_test.routines.h"
#include "runtime/renderer.h"
#include "tests/game/common/sdk/gpu/gpu_cells_kit.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/career_cars_kit.h"
#include "tests/game/tamenu/page_kit.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using namespace career_cars_test;

constexpr uint32_t kDriverTable = 0x801e0000, kPrintAt = 0x80002300, kDrawSetup = 0x801e0100;
constexpr uint32_t kTable = 0x801ea000, kClear = 0x801ea100, kPrims = 0x801a0000;
constexpr uint32_t kOldHandler = 0x80003000;
constexpr uint32_t kItems = 0x80168000;
constexpr uint32_t kCarList = 0x8007dae0;

int g_old_frames = 0;
void old_handler(CPU* cpu) {
  if (lw(cpu->a0() + kInputKind) == kInputFrame) ++g_old_frames;
}
void print_nothing(CPU*) {}

uint16_t rgb15(uint32_t c) {
  return uint16_t(((c & 0xff) >> 3) | (((c >> 8) & 0xff) >> 3) << 5 |
                  (((c >> 16) & 0xff) >> 3) << 10);
}

// The page: the title record, a rectangle link "CARS" over (100, 100)-(400,
// 190), a "cc" link of another name, the closing records.
std::vector<uint8_t> list_page() {
  std::vector<uint8_t> b = {'@', '(', '#', ')', 'T', 'A', 'H', 'T', 'M', 'L', 1, 0, 0, 0, 0, 0};
  auto w16 = [&](uint16_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); };
  auto str = [&](const std::string& s) {
    b.push_back(uint8_t(s.size()));
    b.insert(b.end(), s.begin(), s.end());
  };
  b.push_back(13), b.push_back(2), str("LIST");  // title, its name
  for (const auto& [name, box] :
       {std::pair<std::string, std::array<uint16_t, 4>>{"CARS", {100, 100, 400, 190}},
        {"ccOTHER", {0, 0, 50, 50}}}) {
    b.push_back(5), b.push_back(1), w16(3);  // link, a rectangle
    for (uint16_t v : box) w16(v);
    str(name);
  }
  b.push_back(47 | 0x80), b.push_back(13 | 0x80), b.push_back(0);
  return b;
}

class PageLinksE2e : public PageTest {
 protected:
  bool as_main() const override { return true; }
  bool watches_taos_cells() const override { return false; }  // tamenu's tables lie there
  void SetUp() override {
    PageTest::SetUp();
    plant_intr_cells(false);
    g_cpu.sr = 0x401;
    g_old_frames = 0;
    // The page engine's link routines are the real ones here.
    stand_in(TA_SLOT(tamenu_80017d18), tamenu_80017d18);
    stand_in(TA_SLOT(tamenu_80018290), tamenu_80018290);
    stand_in(TA_SLOT(tamenu_80018300), tamenu_80018300);
    stand_in(TA_SLOT(tamenu_80018278), tamenu_80018278);
    stand_in(TA_SLOT(tamenu_8001a888), tamenu_8001a888);
    plant(kPrintAt, print_nothing);
    plant(kOldHandler, old_handler);
    plant_gpu_copy_cells(kTamenuGpuLib, kTamenuGpuSlots, kDriverTable, kPrintAt, "tamenu");
    ASSERT_EQ(guest_call(tamenu_8004aac0, {0}).v0, 1u);
    guest_call(tamenu_8004e2d0, {kDrawSetup, 0, 0, 640, 480});
    guest_call(tamenu_8004b4a0, {kDrawSetup});
    plant_car_world();
    // Three car items (catalogue cars 0, 2, 4) on the car list.
    for (uint32_t i = 0; i < 3; ++i) {
      const uint32_t at = kItems + 32 * i;
      for (uint32_t k = 0; k < 24; k += 4) sw(at + k, 0);
      sw(at, i ? at - 32 : 0), sw(at + 4, i < 2 ? at + 32 : 0);
      sh(at + 10, 2 * i), sw(at + 12, catalogue_record(2 * i));
    }
    sw(kCarList, kItems), sw(kCarList + 4, kItems + 64), sw(kCarList + 8, 3);
    // The link-name table and the cc name; mode 0.
    put_str(0x8010e000, "CARS");
    sw(0x8005822c, 0x8010e000), sw(0x80058230, 3), sw(0x80058234, 0), sw(0x80058238, 0);
    put_str(0x80053adc, "MINE");
    sb(0x8009b8ed, 0), sb(0x80058224, 0), sb(0x80058225, 0);
    put_str(0x80053dec, " ");
    plant_pages({{"LIST", list_page()}});
    // The pulse from 0 up; no second controller.
    sw(0x80058d28, 0), sw(0x80058d24, 1), sb(kSecondInput, 0);
  }
};

TEST_F(PageLinksE2e, AListLinkOpensItsListAndThePadPicksARow) {
  SlotLog calls;
  for (auto [slot, name] : {std::pair{&TA_SLOT(tamenu_8001ad54), "colour"},
                            {&TA_SLOT(tamenu_8001ac3c), "font"},
                            {&TA_SLOT(tamenu_8001b074), "width"},
                            {&TA_SLOT(tamenu_8001b280), "text"},
                            {&TA_SLOT(tamenu_8001b4ec), "value"},
                            {&TA_SLOT(tamenu_8001b93c), "frame step"},
                            {&TA_SLOT(tamenu_800123bc), "sound"},
                            {&TA_SLOT(tamenu_80011cf8), "pick"},
                            {&TA_SLOT(tamenu_8002c7fc), "hot-spot test"},
                            {&TA_SLOT(tamenu_8002c860), "area test"},
                            {&TA_SLOT(tamenu_800224a8), "grade"}})
    calls.add(*slot, name);
  calls.add(TA_SLOT(tamenu_8001d93c), "entry", 0, [](CPU* cpu) { cpu->v0() = lw(kDrawSlot); });

  sw(kScreenRecord + kScreenHandler, kOldHandler);
  sh(kPageId, 20), sh(kPagePrevious, 12), sh(kPageFirstAttribute, 0);
  show("LIST");
  // One link, the cc link not made; its list window made and picked from.
  const uint32_t link = lw(kLinkFirst);
  ASSERT_NE(link, 0u);
  EXPECT_EQ(lw(link + kLinkNext), 0u);
  EXPECT_EQ(lw(link + kLinkCode), 3u);
  const uint32_t window = lw(link + kLinkValue);
  ASSERT_NE(window, 0u);
  EXPECT_EQ(lw(0x800584e0), window);
  EXPECT_EQ(lw(kScreenRecord + kScreenHandler), 0x8001a488u);
  EXPECT_EQ(lw(0x8008201c), kOldHandler);

  // The screen step's cells as the set-up leaves them; the pointer far from the list.
  sw(kPadReset1, 1), sw(kPadReset2, 4), sw(kInputHoldOff, 0);
  sb(kPageTimerOn, 0), sb(kPageTimerFired, 0), sb(kPageTimerFired2, 1);
  sb(kMapLockOut, 0), sw(kPointerGlide, 0), sw(kPointerItemCount, 0), sw(kPointerItems, 0);
  sw(0x8007b600, 0x00000514);
  sh(kPointerX, 600), sh(kPointerY, 400), sh(kPointerWidth, 0), sh(kPointerHeight, 0);
  sw(kPulseLevel, 0), sw(kPulseDirection, 1);  // the pointer's own pulse
  sh(kSaveAreaX, 960), sh(kSaveAreaX + 2, 992), sh(kSaveAreaY, 0), sh(kSaveAreaY + 2, 0);
  sw(kDrawSlot, kTable);
  // A clear of the screen drawn before each frame's table.
  sw(kClear, 0x03FFFFFF), sw(kClear + 4, 0x02000000), sw(kClear + 8, 0),
      sw(kClear + 12, 480u << 16 | 640);

  const uint16_t buttons[] = {0, 0x40, 0, 0x40, 0, 0x10, 0, 0x4000, 0};
  const int cursor_of[] = {0, 1, 1, 2, 2, 1, 1, -1, -1};  // -1: the pick has ended
  int level = 0, direction = 1;
  for (size_t frame = 0; frame < std::size(buttons); ++frame) {
    put_pad(buttons[frame]);
    sw(kTable, 0x00FFFFFF);
    sw(0x800a84c4, kPrims);
    guest_call(tamenu_80024488);
    guest_call(tamenu_8004b430, {kClear});
    EXPECT_EQ(guest_call(tamenu_8004ae3c, {0}).v0, 0u);
    guest_call(tamenu_8004b430, {kTable});
    EXPECT_EQ(guest_call(tamenu_8004ae3c, {0}).v0, 0u);
    const int cursor = cursor_of[frame];
    if (cursor >= 0) {
      EXPECT_EQ(lhu(window + 20), uint32_t(cursor)) << frame;
    }

    // The picture from the list's rectangles: rows 30 high from y 100, cut
    // to (100, 100)-(399, 189); the bar (x + 2, row + 1) 300 x 30 in red at
    // this frame's pulse level, each row's separator 0x606060 at its
    // bottom over it; the 0x008080 band round the window, uncut.
    std::vector<uint16_t> want(640 * 480, 0);
    auto put = [&](int x0, int y0, int x1, int y1, uint32_t colour, bool cut) {
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
          if (!cut || (x >= 100 && x <= 399 && y >= 100 && y <= 189))
            want[size_t(y * 640 + x)] = rgb15(colour);
    };
    for (int row = 2; row >= 0; --row) {
      const int ry = 100 + 30 * row;
      if (row == cursor) put(102, ry + 1, 401, ry + 30, uint32_t(level), true);
      put(100, ry + 30, 400, ry + 30, 0x606060, true);
    }
    put(100, 190, 399, 191, 0x008080, false);
    put(400, 100, 401, 191, 0x008080, false);
    put(100, 100, 101, 189, 0x008080, false);
    put(100, 100, 399, 101, 0x008080, false);
    const uint16_t* vram = g_renderer->vram();
    int wrong = 0;
    for (int y = 0; y < 480 && wrong < 5; ++y)
      for (int x = 0; x < 560 && wrong < 5; ++x)
        if ((vram[y * 1024 + x] & 0x7FFF) != want[size_t(y * 640 + x)]) {
          ADD_FAILURE() << "frame " << frame << " at " << x << "," << y << ": " << std::hex
                        << (vram[y * 1024 + x] & 0x7FFF) << " not " << want[size_t(y * 640 + x)];
          ++wrong;
        }
    if (cursor >= 0) {
      level += 5 * direction;
      if (level > 128) level = 128, direction = -1;
    }
  }
  // Row 1 to the list-pick entry, once; the old handler back and running.
  EXPECT_EQ(calls.first("pick")[0], 1u);
  EXPECT_EQ(std::count(calls.log.begin(), calls.log.end(), "pick"), 1);
  EXPECT_EQ(lw(kScreenRecord + kScreenHandler), kOldHandler);
  EXPECT_EQ(lbu(0x800584e9), 0u);
  EXPECT_EQ(lhu(0x800584ec), 1u);
  EXPECT_EQ(g_old_frames, 2);  // the confirm's frame and the one after
  // The moves' sounds, no refusal.
  std::vector<uint32_t> sounds;
  for (size_t i = 0; i < calls.log.size(); ++i)
    if (calls.log[i] == "sound") sounds.push_back(calls.a0s[i]);
  EXPECT_EQ(sounds, (std::vector<uint32_t>{0, 0, 0}));
  // The frame step ran in the pick's frames through the pick's handler.
  EXPECT_EQ(std::count(calls.log.begin(), calls.log.end(), "frame step"), 7);
}

}  // namespace
