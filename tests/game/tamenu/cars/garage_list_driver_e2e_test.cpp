// The HD garage list and the walk back after a test drive on the game's own
// pad path, end to end through the real run time: tamenu as main hands it
// over with its interrupt manager and the vertical blank; each frame the run
// time's pad answers with the script's buttons to tamenu's controller module
// (its serial driver polling the port in the vertical blank), the port's
// filter chain being the product's; then the real screen step decodes the
// module's data into the first pad record, runs the map input through its
// stub and sends the current screen handler its pad and frame messages,
// whose page step runs through its stub. The pages are the test's own
// (synthetic, in the page format) opened by the real page engine; the
// garage (career_cars_kit.h's catalogue) is listed by the game's own car
// list builder and shown in its own list window, picked from by the game's
// list-pick screen handler, whose confirm calls the real list pick under
// its stub. The link codes are the game's, looked up in a link-name table
// of the test's (synthetic: the page links areas under their own names, the
// garage's list a list link); the page's elements are drawn by the game's
// dispatcher, the pointer layer is the game's, the confirmed link goes to
// the game's link hub, the picked car's page kind is the game's. The menu
// sound's voice start stands in, and so do the car data page's assembly,
// view and files and the pages the hub would open.
//
// Enhanced, the HD list's cursor follows the pad and the game's list does
// not move; the pick opens the HD cursor's car; the event page's car pick
// takes its presses from the game; the walk back's press reaches the
// game's decode in four frames. In both preservation modes the pad record,
// the game's list row, the pick and main RAM are frame for frame those of
// a run with the game's bodies alone and no pad filters.
#include "garage_list_driver_e2e_test.routines.h"
#include "frontend/fe_screen.h"
#include "frontend/pad_filters.h"
#include "frontend/ta_dealer.h"
#include "frontend/ta_dealer_model.h"
#include "frontend/ta_garage.h"
#include "frontend/ta_garage_list.h"
#include "frontend/ta_race.h"
#include "frontend/ta_race_pages.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_state.h"
#include "game/common/engine/prim_buffer.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/list_window.h"
#include "game/tamenu/cars/spec_page.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_layout.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/program/career_state.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/navigation.h"
#include "game/common/sound/sound_bank.h"
#include "game/tamenu/tamenu_data.h"
#include "host/runtime_links.h"
#include "runtime/sched.h"
#include "settings/config.h"
#include "tests/game/common/sdk/pad/pad_run.h"
#include "tests/game/common/ram_compare_kit.h"
#include "tests/game/tamenu/career_cars_kit.h"
#include "tests/game/tamenu/page_kit.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using career_cars_test::catalogue_record;

constexpr uint16_t kUp = 0x0010, kDown = 0x0040, kTriangle = 0x1000, kCross = 0x4000, kSquare = 0x8000;
constexpr uint32_t kPort = 0x8009b4b0;  // the controller module's record of port 1
constexpr uint32_t kCurrentCar = kTamenuCareer + kCareerCar, kCarCount = kTamenuCareer + kCareerCarCount;
constexpr uint32_t kGaragePage = 110, kOtherPage = 50;  // page ids: the garage list, one of no HD share's
// The garage car the pick leaves on its car data page.
constexpr uint32_t kGarageNode = kSpecGarageNode;
// Where the test puts the garage window's rectangle and the opener's word.
constexpr uint32_t kWindowRectAt = 0x8010f800, kWindowOut = 0x8010f810;
constexpr uint32_t kEntry = 0x801e8000, kPackets = 0x801c0000;
constexpr uint32_t kBankAt = 0x8010fa00, kEffects = 8;

void nothing(CPU*) {}

// What the run saw: the menu sounds, the link names the game's hub was
// handed.
std::vector<uint32_t> g_sounds;
int g_hub = 0;
std::vector<std::string> g_hub_names, g_opened;
// The menu sound's voice start: each effect's note is its number.
void voice(CPU* cpu) { g_sounds.push_back(cpu->a2()); }
void hub(CPU* cpu) {
  ++g_hub;
  const uint32_t name = lw(kPageContext + kPcPointedName);
  g_hub_names.push_back(name ? get_str(name, 64) : "");
  tamenu_8002219c(cpu);
}
// The page interpreter when the hub opens a page: the name it was given.
void opened(CPU* cpu) { g_opened.push_back(get_str(cpu->a0(), 64)); }

// A page of links in an image map; the rail's five after them unless `rail` is false.
// Each page's rule under its title.
constexpr uint16_t kRuleWidth = 300, kRuleSize = 4;
std::vector<uint8_t> map_page(const std::string& file, std::vector<std::string> links, bool rail = true) {
  if (rail)
    for (const char* r : {"EXIT.HTM", "MAP.HTM", "GO-RACE.HTM", "HOME.HTM", "SPARE.HTM"}) links.push_back(r);
  return image_map_page(file, links, rule_record(kRuleWidth, kRuleSize));
}

// One frame's view of the game: its first pad record, its list's row, the
// frame's cycle count after the step.
struct Seen {
  std::vector<uint8_t> record;
  int row;
  uint64_t cycles;
  bool operator==(const Seen&) const = default;
};

class GarageListDriverE2e : public PageTest {
 protected:
  bool as_main() const override { return true; }
  bool watches_taos_cells() const override { return false; }  // tamenu's tables lie there
  void SetUp() override {
    PageTest::SetUp();
    config_reset_for_tests();
    fe_screen_reset();
    ta_screens_reset();
    ta_garage::reset();
    ta_race::reset();
    ta_dealer::reset();
    g_sounds.clear();
    g_hub = 0;
    g_hub_names.clear();
    g_opened.clear();
    start_frames();
    stand_in(TA_SLOT(tamenu_80017d18), tamenu_80017d18);
    plant_career_link_names();
    plant_element_cases();
    // The menu sound on a bank of no samples, its voice start standing in:
    // the HD screens play their sounds through the same routine, at its
    // address.
    sw(kTamenuBank, kBankAt);
    sw(kBankAt + kInstrumentRegions, kBankAt + 64);
    for (uint32_t n = 0; n < kEffects; ++n) sb(kTamenuEffectTable + kEffectEntryBytes * n + kEffectNote, n);
    stand_in(TA_SLOT(tamenu_800122ec), voice);
    stand_in(TA_SLOT(tamenu_8002219c), hub);
    // The garage car's data page around the pick, and the pages opened.
    for (NativeFn* slot : {&TA_SLOT(tamenu_8003186c), &TA_SLOT(tamenu_8002d9cc), &TA_SLOT(tamenu_80015e48),
                           &TA_SLOT(tamenu_8001dcc8), &TA_SLOT(tamenu_8001fa40)})
      stand_in(*slot, nothing);
    stand_in(TA_SLOT(tamenu_8001bd48), opened);
    career_cars_test::plant_car_world();
    plant_pages({
        {"GARAGE", map_page("GARAGE.HTM", {"LIST_GARAGE"})},
        {"HOME", map_page("HOME.HTM", {"GARAGE.HTM", "TRADE.HTM", "LOADSAVE.HTM"})},
        {"TAF-TA-S", map_page("TAF-TA-S.HTM", {"CHAMP_CS", "RACE_INFO"}, false)},
    });
    // The garage: catalogue cars 1, 2 (colour 3) and 4, the first in use.
    garage({0x0001, 0x3002, 0x0004});
    // The pad: the module started on the run time's port, the product's filters.
    pad_run_begin();
    g_rt_services = host_runtime_services();
    g_rt_services.garage_pad = watched_pad;
    plant_tamenu_pad_cells();
    guest_call(tamenu_8004068c);
    plant_screen_step(kEntry, false);
    for (uint32_t n = 0; n < 16; ++n) sb(kDirectionCodesA + n, 0), sb(kDirectionCodesB + n, 0);
    sw(kScreenRecord + kScreenHandler, kFirstHandler);
    sh(kPageId, kOtherPage);
    ASSERT_GT(frames_until_identified(kPort, 30, [this] { frame(); }), 0);
  }
  void TearDown() override {
    pad_run_end();
    ta_garage::reset();
    ta_race::reset();
    ta_dealer::reset();
    fe_screen_reset();
    config_reset_for_tests();
    PageTest::TearDown();
  }

  static void garage(const std::vector<uint16_t>& raws) {
    for (size_t i = 0; i < raws.size(); ++i) {
      const uint32_t at = kTamenuGarage + kGarageCarSize * uint32_t(i);
      for (uint32_t b = 0; b < kGarageCarSize; b += 4) sw(at + b, 0);
      sh(at, raws[i]);
    }
    sh(kCarCount, uint32_t(raws.size()));
    sh(kCurrentCar, 0);
  }

  // One frame of the game with `held` on the pad: the vertical blank (the
  // module's poll of the port), the module's update, then the screen step.
  // The buttons the game's decode then holds.
  uint16_t frame(uint16_t held = 0) {
    const uint16_t r = uint16_t(~held);
    pad_report({0x00, 0x41, uint8_t(r), uint8_t(r >> 8)});
    run_vblanks(1);
    guest_call(tamenu_80041074);
    sw(kEntry, 0x00FFFFFF);
    sw(kTamenuPrimBuffer + kPrimWrite, kPackets);
    sw(kDrawSlot, kEntry);
    guest_call(tamenu_80024488);
    step_frame_ = frame_number(g_cpu.cycles);
    for (const std::vector<uint32_t>& p : entry_packets(kEntry))
      if (!p.empty() && (p[0] >> 24) == 0x62) rules_.push_back(p);
    return lhu(kPadRecord1 + kPadHeld);
  }
  std::vector<std::vector<uint32_t>> rules_;  // the rules the frames drew
  // The garage list's filter in the chain, the frame number of its last poll noted.
  static inline uint64_t poll_frame_ = 0;
  static bool watched_pad(uint8_t& lo, uint8_t& hi) {
    poll_frame_ = frame_number(g_cpu.cycles);
    return ta_garage_pad(lo, hi);
  }
  uint64_t step_frame_ = 0;  // the frame number after the last screen step
  static Seen seen() { return {get_bytes(kPadRecord1, kPadInputSize), game_row(), g_cpu.cycles}; }

  // A page opened by the engine, its items built, the cursor on item
  // `cursor`; then the frames the screen step holds the map input off
  // after a page change.
  // The page's rule is drawn by the first frame's page frame step, once.
  void open(const char* name, uint32_t id, int cursor) {
    show(name);
    guest_call(tamenu_80017990);
    ta_put_pointer(cursor);
    sh(kPageId, id);
    rules_.clear();
    for (int i = 0; i < 10 && lw(kInputHoldOff) != 0; ++i) frame();
    ASSERT_EQ(lw(kInputHoldOff), 0u);
    EXPECT_EQ(rules_, std::vector<std::vector<uint32_t>>{rule_packet(kRuleWidth, kRuleSize)}) << name;
  }
  // The garage page as its link's opener leaves it: the garage listed by
  // the game's own builder, its window over the list, the list pick open at
  // once on the car in use.
  void open_garage() {
    open("GARAGE", kGaragePage, 0);
    guest_call(tamenu_80011220, {0, kCarListGarage});
    sw(kWindowRectAt, 120u << 16 | 40u);
    sw(kWindowRectAt + 4, 270u << 16 | 400u);  // nine rows
    guest_call(tamenu_800173d8, {kWindowOut, kWindowRectAt});
    ASSERT_EQ(lw(kScreenRecord + kScreenHandler), kListPickHandler);
  }
  static int game_row() {
    const uint32_t w = lw(kListSlot0);
    return w == 0 ? -1 : int16_t(lhu(w + kWindowRow));
  }
  // The run without the HD screens: no pad filters, the stubs' bodies alone.
  void bodies_alone() {
    g_rt_services = runtime_default_services();
    stand_in(TA_SLOT(tamenu_80028b18), tamenu_80028b18_orig);
    stand_in(TA_SLOT(tamenu_8001b93c), tamenu_8001b93c_orig);
    stand_in(TA_SLOT(tamenu_80011cf8), tamenu_80011cf8_orig);
  }
};

// Down on the garage list: the HD cursor takes it with the cursor sound and
// the game's decode never holds it, so the game's list stays on the car in
// use; cross reaches the game, whose list pick opens the car under the HD
// cursor. The HD list by recent use: the car in use, then the later slot
// first (slots 0, 2, 1).
TEST_F(GarageListDriverE2e, DownMovesTheHdCursorOnlyAndCrossPicksItsCar) {
  open_garage();
  frame();
  ASSERT_EQ(fe_screen(), 12);
  std::vector<uint16_t> held;
  for (uint16_t b : {kDown, uint16_t(0), uint16_t(0), kCross, uint16_t(0), uint16_t(0)}) held.push_back(frame(b));
  EXPECT_EQ(held, (std::vector<uint16_t>{0, 0, 0, 0, kCross, 0}));  // a frame behind the pad
  EXPECT_EQ(ta_garage::g_glist.cur, 1);
  EXPECT_EQ(ta_garage::g_glist_pick, 2);
  ASSERT_FALSE(g_sounds.empty());
  EXPECT_EQ(g_sounds.front(), 0u);  // the HD cursor's sound, played through the map input
  EXPECT_EQ(lhu(kListPickedRow), 0u);  // the game confirmed its own row
  EXPECT_EQ(lhu(kPageId), kSpecPageId);
  EXPECT_EQ(lhu(kGarageNode + kCarNodeCar), 2u);
  EXPECT_EQ(lw(kGarageNode + kCarNodeRecord), catalogue_record(4));
}

// Down held on twelve cars: the HD cursor steps at once, then after 20
// frames every 4, with a cursor sound each; the game's decode never holds
// down and its list stays on row 0.
TEST_F(GarageListDriverE2e, HeldDownStepsTheHdCursorAtOnceThenAfterTwentyFramesEveryFour) {
  std::vector<uint16_t> raws;
  for (uint16_t i = 0; i < 12; ++i) raws.push_back(uint16_t(i % 5));  // catalogue cars 0 to 4
  garage(raws);
  open_garage();
  frame();
  g_sounds.clear();
  std::vector<int> steps;
  for (int f = 0; f < 30; ++f) {
    const int was = ta_garage::g_glist.cur;
    EXPECT_EQ(frame(kDown), 0u) << f;
    if (ta_garage::g_glist.cur != was) steps.push_back(f);
    EXPECT_EQ(game_row(), 0) << f;
  }
  frame();
  EXPECT_EQ(steps, (std::vector<int>{0, 20, 24, 28}));
  EXPECT_EQ(g_sounds, std::vector<uint32_t>(4, 0));
  // Up wins over down.
  frame(kUp | kDown);
  EXPECT_EQ(ta_garage::g_glist.cur, 3);
}

// In both preservation modes the same frames are the game's own: on the
// garage page its decode holds down and its list moves to row 1, and cross
// picks the game's row (slot 1, where the HD list would have picked slot
// 2); on the event page square, down and cross reach it, cross its hub.
// Every frame's pad record, list row and cycle count, the hub's calls and
// the whole of main RAM after them are those of the bodies alone without
// the pad filters.
TEST_F(GarageListDriverE2e, InBothPreservationModesTheFramesAreTheGamesOwn) {
  struct Walk {
    bool garage;
    std::vector<uint16_t> script;
  };
  const Walk walks[] = {{true, {0, kDown, 0, 0, kCross, 0, 0}},
                        {false, {kSquare, 0, kDown, 0, kCross, 0, 0}}};
  for (int mode : {1, 2}) {
    for (const Walk& w : walks) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << (w.garage ? " garage" : " event page"));
      std::vector<Seen> frames[2];
      std::vector<uint8_t> ram[2];
      int hub_calls[2];
      std::vector<std::string> hub_names[2];
      for (bool alone : {true, false}) {
        TearDown();
        SetUp();
        config_original_game(mode);
        if (alone) bodies_alone();
        if (w.garage)
          open_garage();
        else
          open("TAF-TA-S", kOtherPage, 0);
        for (uint16_t b : w.script) {
          frame(b);
          frames[alone].push_back(seen());
        }
        ram[alone] = main_ram();
        hub_calls[alone] = g_hub;
        hub_names[alone] = g_hub_names;
      }
      EXPECT_EQ(frames[0], frames[1]);
      EXPECT_EQ(hub_calls[0], hub_calls[1]);
      EXPECT_EQ(hub_names[0], hub_names[1]);
      EXPECT_EQ(ram_differences(ram[1]), 0u);
      if (w.garage) {
        EXPECT_EQ(lhu(kPageId), kSpecPageId);
        EXPECT_EQ(lhu(kListPickedRow), 1u);
        EXPECT_EQ(lhu(kGarageNode + kCarNodeCar), 1u);
      } else {
        EXPECT_EQ(g_hub, 1);
        EXPECT_EQ(lhu(kCurrentCar), 0u);
      }
      EXPECT_FALSE(ta_event_pick_open());
      EXPECT_EQ(ta_garage::g_glist_pick, -1);
    }
  }
}

// On an event page square opens the HD car pick, down moves it and cross
// makes its car the one in use; the game's decode holds none of the three
// and its hub is never handed the entry link.
TEST_F(GarageListDriverE2e, OnAnEventPageThePickTakesSquareDownAndCrossFromTheGame) {
  open("TAF-TA-S", kOtherPage, 0);
  frame();
  ASSERT_EQ(fe_screen(), 12);
  std::vector<uint16_t> held;
  for (uint16_t b : {kSquare, uint16_t(0), kDown, uint16_t(0), kCross, uint16_t(0), uint16_t(0)})
    held.push_back(frame(b));
  EXPECT_EQ(held, std::vector<uint16_t>(7, 0));
  EXPECT_FALSE(ta_event_pick_open());
  EXPECT_EQ(lhu(kCurrentCar), 2u);  // the pick by recent use: 0, 2, 1
  EXPECT_EQ(g_hub, 0);
  // Closed, the pad is the game's again: cross reaches its hub, on the
  // entry link under the game's cursor.
  frame(kCross);
  frame();
  EXPECT_EQ(g_hub, 1);
  EXPECT_EQ(g_hub_names, std::vector<std::string>{"CHAMP_CS"});
  EXPECT_TRUE(std::find(g_sounds.begin(), g_sounds.end(), 0u) != g_sounds.end());  // the pick's cursor
}

// The walk back after a test drive: on the path's page the replay puts the
// game's cursor on the link taken, 16 frames after the page was first seen,
// and presses cross for the player. The game's decode holds cross in four
// frames running and in no others, whether the page step falls in the
// frame of the vertical blank before it or in the next (the blank late in
// its frame), its handler takes one confirm, and none of the player's own
// presses meanwhile reach the game. The page the press opens ends the
// walk, and the pad is the player's again.
TEST_F(GarageListDriverE2e, TheWalkBackHoldsCrossForTheGameInFourFrames) {
  using namespace ta_garage;
  struct Case {
    uint64_t blank_at;    // the vertical blank's cycle within its frame
    uint64_t step_later;  // frames from the pad poll's to the page step's
  };
  for (const Case c : {Case{2000, 0}, Case{kFrameCycles - 6000, 1}}) {
    SCOPED_TRACE(c.blank_at);
    TearDown();
    SetUp();
    open("HOME", kOtherPage, 2);
    // The next blank moved within a frame to its place in the frame.
    uint64_t due = g_events[EV_VBLANK] / kFrameCycles * kFrameCycles + c.blank_at;
    if (due <= g_cpu.cycles) due += kFrameCycles;
    sched_at(EV_VBLANK, due);
    g_td.state = 4;
    g_td.path = {{"HOME", "GARAGE.HTM", -1}};
    g_td.start = frame_number(g_cpu.cycles);
    std::vector<uint16_t> held;
    std::vector<int> crossed;
    for (int f = 0; f < 40; ++f) {
      held.push_back(frame(f % 3 == 0 ? uint16_t(kDown | kSquare | kTriangle) : 0));
      EXPECT_EQ(step_frame_ - poll_frame_, c.step_later) << f;
      if (held.back() == kCross) crossed.push_back(f);
    }
    ASSERT_EQ(crossed.size(), 4u);
    EXPECT_EQ(crossed.back() - crossed.front(), 3);
    for (int f = 0; f < 40; ++f)
      if (held[size_t(f)] != kCross) {
        EXPECT_EQ(held[size_t(f)], 0u) << f;
      }
    EXPECT_EQ(lw(kPointerCurrent), 0u);  // GARAGE.HTM
    EXPECT_EQ(g_hub, 1);
    // The hub was handed the link's own name, the name of its area, and
    // opened it as a page.
    EXPECT_EQ(g_hub_names, std::vector<std::string>{"GARAGE.HTM"});
    EXPECT_EQ(g_opened, std::vector<std::string>{"GARAGE.HTM"});
    EXPECT_TRUE(g_td.waiting);
    // The press's page: the walk is done.
    open("GARAGE", kGaragePage, 0);
    EXPECT_EQ(g_td.state, 0);
    frame(kTriangle);
    EXPECT_EQ(frame(), kTriangle);
  }
}

}  // namespace
