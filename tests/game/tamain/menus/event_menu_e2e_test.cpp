// The event menu through the real run time: an event menu wrapper fills the
// work record and runs the screens on the real frame-loop runner paced by
// vertical blanks, the controller library reading the run time's pad from a
// scripted report, the menu framework's logic, slides and screen drawer and
// the list inputs; every frame is drawn by the graphics library through DMA
// onto the software renderer. The toggle flips the option byte, the records
// item opens the best-times screen, whose course list slides on right and
// which returns on back, and the leave item ends the run.
//
// Stood in: the menu music and its CD calls, the menu sounds, the 3D car
// view, the generic menu's drawing (it reports each item's row at 16-pixel
// steps, the list input and cursor being the game's), the record-row writer
// (a box per row at its place, in its grey, as wide as 20 + its row) and the
// backdrop's gradient. Menus, items, action codes, descriptors, palette,
// game data, texts and font are synthetic. The picture check compares the
// best-times screen's still frame, after a slide that skips two locked
// courses, with a picture built from the screen's column places.
#include "game/common/sdk/sys/display_state.h"
#include "game/common/menus/gen_menu.h"
#include "event_menu_e2e_test.routines.h"
#include "runtime/renderer.h"
#include "tests/game/common/format_tables.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/common/sdk/pad/pad_cells_kit.h"
#include "tests/game/common/sdk/pad/pad_run.h"
#include "tests/game/tamain/menus/menu_font_kit.h"
#include "tests/game/tamain/menus/menu_picture_kit.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace ts = tamain_screen;
using tamain_screen::press;
using tamain_screen::standing;
using tamain_screen::top_screen;
namespace mf = menu_font;
using menu_picture::big_width;
using menu_picture::glyph_colour;
using menu_picture::Picture;
using menu_picture::rgb15;

constexpr uint32_t kEm = 0x801f300c;
constexpr uint32_t kOption = 0x800cb794;
constexpr uint32_t kRecordsMenuScreen = 0x80091ed8, kMenuAScreen = 0x80091bd0, kBestTimes = 0x80091d34;
constexpr uint32_t kList = 0x80092368, kRowMenu = 0x80092358;
constexpr uint32_t kGameData = 0x800c0c20, kCourseNames = 0x80122000, kLongNames = 0x80122200;
constexpr uint32_t kCarNames = 0x80122400, kBlankImage = 0x80122600;
constexpr uint32_t kDisplayState = 0x800bfea0;
constexpr uint32_t kUp = 0x0010, kDown = 0x0040, kRight = 0x0020, kCross = 0x4000, kTriangle = 0x1000;

struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kBar = {40, 80, 200}, kName = {250, 200, 40}, kBand = {60, 120, 180};

const std::vector<std::string> kCourses = {"RING", "OVAL", "PEAK", "DUNE", "MOOR", "GLEN", "FORT", "BAY"};

// The items of an event menu: leave, the toggle, the records, a card save
// and back, with a plausible action table (code 2 leave, 4 toggle, 6
// records, 3 save, 0 back).
void plant_menu(uint32_t menu, uint32_t items, uint32_t codes) {
  const uint8_t code[5] = {2, 4, 6, 3, 0};
  for (uint32_t i = 0; i < 5; ++i) {
    sb(items + 8 * i, 12);
    sw(items + 8 * i + 4, 0x800bc330);
    sb(codes + i, code[i]);
  }
  sb(menu + kGenCount, 5);
  sb(menu + kGenRows, 5);
  sw(menu + kGenItems, items);
  sb(menu + kGenWrap, 0);
}

class EventMenuEndToEnd : public MenuRunEndToEnd {
 protected:
  void SetUp() override {
    MenuRunEndToEnd::SetUp();
    put_str(0x80121000, " ");  // every title: the bar and its underline
    ts::descriptor(kRecordsMenuScreen, 0x80036318, 0x800365b4, 0x80037910, ts::kEmptyAt, 0x80121000);
    ts::descriptor(kMenuAScreen, 0x80036318, 0x800365b4, 0x80037988, ts::kEmptyAt, 0x80121000);
    ts::descriptor(kBestTimes, 0x80036afc, 0x80036d3c, 0x80036f8c, ts::kEmptyAt, 0x80121000);
    for (uint32_t d : {kRecordsMenuScreen, kMenuAScreen, kBestTimes}) {
      sb(d + kScreenPlace, 2);
      sb(d + kScreenColour, 12);
    }
    auto colour = [](uint32_t index, Rgb c) { put_bytes(ts::kPalette + 3 * index, &c, 3); };
    colour(12, kBar);
    colour(3, kName);
    colour(6, kName);
    colour(5, kBand);
    sw(ts::kBlinkPattern, 0);
    ts::plant_menu_display();
    sb(0x800b1ad0, 20);  // the pads' repeat: 20 frames before the first
    sb(0x800b1ad1, 4);
    put_str(0x8008cc04, "COURSE:");
    put_str(0x800bc330, "ON");
    put_str(0x800bc335, "OFF");
    put_str(0x800bd80d, "VALUE");
    // The action table: codes 0 to 9 in the order of the actions.
    const uint32_t actions[10] = {0x80036400, 0x8003641c, 0x80036464, 0x8003649c, 0x8003643c,
                                  0x800364cc, 0x800364e4, 0x80036528, 0x80036548, 0x80036598};
    for (uint32_t c = 0; c < 10; ++c) sw(0x8008cc54 + 4 * c, actions[c]);
    plant_menu(0x80091ec8, 0x80091e98, 0x80091ec0);
    plant_menu(0x80091bc0, 0x80091b90, 0x80091bb8);
    // The record screens' row menu and course list: eight rows shown, the
    // list's page open (no arrows).
    sb(kRowMenu + kGenRows, 8);
    sb(kRowMenu + kGenWrap, 0);
    sb(kList + kSelMode, kSelModePageOpen);
    sh(kList + kSelWidth, 100);
    sh(kList + kSelHeight, 16);
    for (uint32_t c = 0; c < 21; ++c) sw(0x801d3214 + 12 * c + 4, kBlankImage);
    // The game data's courses (names, then "COURSE:" long names) and cars;
    // the best-times name tables name the courses in order.
    sh(kGameData + 12, uint32_t(kCourses.size()));
    sh(kGameData + 14, 2);
    sw(kGameData + 24, kCourseNames);
    sw(kGameData + 32, kLongNames);
    sw(kGameData + 44, kCarNames);
    auto list = [](uint32_t at, std::vector<std::string> names, uint32_t table) {
      uint32_t i = 0;
      for (const std::string& n : names) {
        sb(at, uint32_t(n.size() + 1));
        put_str(at + 1, n);
        if (table != 0) sw(table + 4 * i++, at + 1);
        at += uint32_t(n.size() + 2);
      }
    };
    std::vector<std::string> long_names;
    for (const std::string& n : kCourses) long_names.push_back("COURSE:" + n);
    list(kCourseNames, kCourses, 0x80091a88);
    // the kind-8 table names the same first three
    for (uint32_t i = 0; i < 3; ++i) sw(0x80091aac + 4 * i, lw(0x80091a88 + 4 * i));
    list(kLongNames, long_names, 0);
    list(kCarNames, {"KESTREL", "FALCON"}, 0);
    sh(0x800b63f4, 0);
    sb(0x800b63ec, 3);
    // The generic menu's items draw nothing.
    for (uint32_t k = 0; k < 15; ++k) sw(0x8008ce10 + 4 * k, 0x8003be10);

    plant_format_tables();
    mf::plant();

    start_run();
  }

  // A script step: on `screen` standing still, tap `buttons` (three frames
  // held, three released); `check` runs before the tap.
  struct Step {
    uint32_t screen, buttons;
    std::function<void()> check = {};
  };
  // Runs `opener`(a0 = 1) frame by frame through the script; keeps the
  // frame drawn at the tenth still frame of `still_screen` after the
  // script's end.
  uint32_t run(NativeFn opener, const std::vector<Step>& script, uint32_t still_screen = 0) {
    size_t step = 0;
    int tick = 0, still_count = 0, still_frame = 0, last_drawn = 0;
    uint32_t held = 0, still_buffer = 2;
    StandIn draw_start(TA_SLOT(tamain_800702d8), [&](CPU* cpu) {
      ++frames_;
      const uint32_t buffer = cpu->a0();
      tamain_800702d8(cpu);
      last_drawn = frames_;
      if (tops_.empty() || tops_.back() != top_screen()) tops_.push_back(top_screen());
      if (tick != 0) {
        if (tick == 3) press(0);
        tick = (tick + 1) % 6;
      } else if (step < script.size() && standing(script[step].screen)) {
        if (script[step].check) script[step].check();
        held = script[step].buttons;
        press(held);
        tick = 1;
        ++step;
      } else if (step == script.size() && still_screen != 0 && standing(still_screen) &&
                 lbu(kList + kSelFlash) == 0) {
        if (++still_count == 10) still_buffer = buffer, still_frame = frames_;
        if (still_count == 12) sb(ts::kMW + kMenuEndRun, 1);
      }
      if (frames_ >= 1500) sb(ts::kMW + kMenuEndRun, 1);
    });
    StandIn sync(TA_SLOT(tamain_80086b5c), [&](CPU* cpu) {
      tamain_80086b5c(cpu);
      if (still_frame != 0 && still_.empty() && last_drawn == still_frame) {
        const uint32_t y0 = uint32_t(lh(kDisplayState + kDisplayAreas + kDisplayAreaSize * still_buffer + 2));
        still_.assign(320 * 240, 0);
        const uint16_t* vram = g_renderer->vram();
        for (uint32_t y = 0; y < 240; ++y)
          for (uint32_t x = 0; x < 320; ++x) still_[y * 320 + x] = vram[(y0 + y) * kVramW + x];
      }
    });
    const uint32_t v0 = guest_call(opener, {1}).v0;
    steps_done_ = step;
    return v0;
  }

  StandIn music_{TA_SLOT(tamain_8003a244)};
  StandIn keep_{TA_SLOT(tamain_8003a2cc)};
  StandIn locate_{TA_SLOT(tamain_8006efbc)};
  StandIn cd_stop_{TA_SLOT(tamain_800701c4)};
  StandIn effect_{TA_SLOT(tamain_80035740)};
  StandIn view_{TA_SLOT(tamain_8003c254)};
  StandIn gradient_{TA_SLOT(tamain_8003b74c)};
  // The generic menu: every item's row at (a2, a3 + 16 i), at half the
  // brightness stack +20.
  StandIn gen_menu_{TA_SLOT(tamain_8003b9f8), [](CPU* cpu) {
                      const uint32_t menu = cpu->a1(), layout = arg<7>(cpu);
                      if (layout == 0) return;
                      const uint32_t n = lbu(menu + kGenCount);
                      for (uint32_t i = 0; i < n; ++i) {
                        sb(layout + kRowsIndex + i, i);
                        sb(layout + kRowsGrey + i, arg<5>(cpu) >> 1);
                        sh(layout + kRowsX + 2 * i, cpu->a2());
                        sh(layout + kRowsY + 2 * i, cpu->a3() + 16 * i);
                      }
                      sb(layout + kRowsIndex + n, kRowsEnd);
                    }};
  // The record-row writer: a box at (a3, y) 20 + row wide and 6 high, in
  // the grey of its level stack +20.
  StandIn row_{TA_SLOT(tamain_80040b84), [](CPU* cpu) {
                 const uint32_t entry = cpu->a0(), n = cpu->a1(), x = cpu->a3(), y = arg<4>(cpu);
                 const uint32_t level = arg<5>(cpu) & 0xFF;
                 const uint32_t box = cpu->sp() - 16;
                 sw(box, y << 16 | (x & 0xFFFF));
                 sw(box + 4, (y + 5) << 16 | ((x + 19 + n) & 0xFFFF));
                 cpu->a0() = entry, cpu->a1() = box, cpu->a2() = level * 0x010101;
                 tamain_8006f4d0(cpu);
               }};
  int frames_ = 0;
  size_t steps_done_ = 0;
  std::vector<uint32_t> tops_;
  std::vector<uint16_t> still_;
};

TEST_F(EventMenuEndToEnd, TheToggleFlipsTheOptionTheRecordsSlideAndReturnAndLeaveEndsTheRun) {
  sb(kOption, 0);
  sb(0x800b63ed, 0);  // the records start on course 0
  uint32_t list_cursor = 0xFF;
  const std::vector<Step> script = {
      {kRecordsMenuScreen, kDown},
      {kRecordsMenuScreen, kCross},  // the toggle
      {kRecordsMenuScreen, kDown},
      {kRecordsMenuScreen, kCross},  // the records
      {kBestTimes, kRight},
      {kBestTimes, kTriangle, [&] { list_cursor = lbu(kList + kSelCursor); }},  // back
      {kRecordsMenuScreen, kUp, [&] { EXPECT_EQ(lbu(kOption), 1u); }},
      {kRecordsMenuScreen, kUp},
      {kRecordsMenuScreen, kCross},  // leave
  };
  EXPECT_EQ(run(tamain_80037d88, script), 0u);
  EXPECT_LT(frames_, 1500);
  EXPECT_EQ(steps_done_, script.size());
  EXPECT_EQ(lbu(kOption), 1u);
  EXPECT_EQ(list_cursor, 1u);  // right slid the list to the second course
  EXPECT_EQ(lbu(kEm + 0x0f), 8u);
  EXPECT_EQ(lbu(kEm + 1), 0u);
  // The best-times screen came and went; the follow-on screen ended the run.
  std::vector<uint32_t> seen;
  for (uint32_t t : tops_)
    if (seen.empty() || seen.back() != t) seen.push_back(t);
  const std::vector<uint32_t> want = {kRecordsMenuScreen, kBestTimes, kRecordsMenuScreen, ts::kTimed};
  auto at = seen.begin();
  for (uint32_t t : want) {
    at = std::find(at, seen.end(), t);
    ASSERT_NE(at, seen.end()) << std::hex << t;
  }
  EXPECT_EQ(top_screen(), ts::kTimed);
  // The menu music at the menu's push; the three courses of kind 8.
  ASSERT_EQ(music_.calls().size(), 1u);  // the init runs at the push; the return resumes
  EXPECT_EQ(music_.calls()[0][0], 22u);
  EXPECT_EQ(lbu(kList + kSelCount), 3u);
}

// ---------------------------------------------------------------------------
// The picture the best-times screen's rules give, standing on course 6 at
// brightness 255, after right from course 3 skipped the locked 4 and 5.

// A palette colour at the level 127: each channel x 127 / 255.
Rgb at_half(Rgb c) { return {uint8_t(c.r * 127u / 255), uint8_t(c.g * 127u / 255), uint8_t(c.b * 127u / 255)}; }

std::vector<uint16_t> expected_best_times(int course) {
  Picture p;
  p.rect(0, 0, 319, 27, rgb15(kBar.r, kBar.g, kBar.b));  // the title bar
  const int title_w = mf::char_width(' ');
  const int tx = (320 - title_w) >> 1;
  p.rect(tx, 41, tx + title_w - 1, 41, rgb15(255, 0, 0));  // its underline, red in the level
  // The band under the list: (0, 48) to (319, 64), palette 5 at 127.
  const Rgb band = at_half(kBand);
  p.rect(0, 48, 319, 64, rgb15(band.r, band.g, band.b));
  // Slot 0's column on x 160: the course's name centred at y 48 in
  // palette 3 (it is not the current course), on top of the band.
  const std::string name = kCourses[size_t(course)];
  const Rgb n = at_half(kName);
  p.big(160 - (big_width(name) >> 1), 48, name, glyph_colour(n.r, n.g, n.b));
  // The eight rows from y 76, 16 apart (the stand-in's steps), their
  // records' boxes at x - 122 = 38 in the rows' grey, 127.
  for (int i = 0; i < 8; ++i) p.rect(38, 76 + 16 * i, 38 + 19 + i, 76 + 16 * i + 5, rgb15(127, 127, 127));
  return p.px;
}

TEST_F(EventMenuEndToEnd, TheBestTimesStillFrameAfterASlidePastTwoLockedCourses) {
  sb(0x800b63ed, 3);
  const uint8_t progress[4][4] = {{1, 0, 1, 0}, {0, 0, 0, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}};
  put_bytes(0x800cb768, progress, sizeof progress);
  // Menu A (kind 3) with the records item first.
  const uint8_t codes[5] = {6, 4, 2, 3, 0};
  put_bytes(0x80091bb8, codes, 5);
  const std::vector<Step> script = {{kMenuAScreen, kCross}, {kBestTimes, kRight}};
  run(tamain_80037dc8, script, kBestTimes);
  EXPECT_LT(frames_, 1500);
  EXPECT_EQ(lbu(kList + kSelCursor), 6u);  // 4 and 5 are locked (0x43)
  EXPECT_EQ(lbu(0x801d3214 + 12 * 4), 0x43u);
  EXPECT_EQ(lbu(0x801d3214 + 12 * 5), 0x43u);
  EXPECT_EQ(lbu(0x801d3214 + 12 * 6), 3u);
  ASSERT_EQ(still_.size(), 320u * 240);
  const std::vector<uint16_t> want = expected_best_times(6);
  int bad = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      const uint16_t got = still_[size_t(y * 320 + x)], w = want[size_t(y * 320 + x)];
      if (got != w && bad++ < 8) ADD_FAILURE() << "(" << x << ", " << y << "): " << got << ", expected " << w;
    }
  EXPECT_EQ(bad, 0);
}

}  // namespace
