// The dealer page model and the race pages' state end to end through the
// real run time: tamenu as
// main hands it over with its interrupt manager and the vertical blank; the
// page archive of the test's own dealer pages (synthetic, in the page
// format: title, an image map of rectangle links, a back-page link, a link
// that makes no area) opened by the real page engine, each change waiting
// its two closing frames; the page's items built by the engine's own target
// builder from the map's areas and the cursor put by the HD pointer; the
// catalogue of career_cars_kit.h. Along NISMO, NISMO-TURBO21, BUY-PARTS-CONF,
// MORE-MONEY and NISSAN to a car's information page and its MORE-MONEY page,
// fe_ta_page and the model follow each page, asked through the screen
// choice as the front end asks. In both preservation modes the same walk
// leaves main RAM as the walk alone does, classifies nothing and leaves
// carinfo.txt unopened. A maker's page, its line-up, a new car's information
// page and a used car's pages to BUY, each drawn by the frame
// build as the dealer pages' own with the price the game printed, leave
// main RAM as the walk without them, and draw nothing of theirs in either
// preservation mode. The race pages: the TA LEAGUE list and MY HOME
// opened by the engine and stepped by the career page step through its
// stub, which puts the league's cursor back on the entry last looked at and
// keeps it off MY HOME's load/save button, and moves no cursor in either
// preservation mode or with the redrawn menus off. The collection browser
// on the pad: the run time's pad through the port's filter chain and
// tamenu's controller module; it opens on MY HOME's TRADE link, and neither
// its opening, moving nor closing presses reach the game's pad decode, which
// sees every press in the preservation modes and with the menus off. Then
// MY HOME, the garage and a garage car's page, each stepped the same way,
// drawn by tamenu's graphics library to the GPU renderer and built by the
// front end's frame build for the career page screen: each frame's HD page
// is that of the page shown, the garage car's figures those the game's own
// panel printed on a synthetic menu font, read back by the renderer's
// capture; the preservation modes build nothing and leave memory as the
// walk alone. The link codes are the game's, looked up in a link-name table
// of the tests' own (a page link an area under its own name, the garage's
// and the used cars' lists list links, the link "NOAREA" one of no area),
// and so is the page's element drawing under the page step (its case table
// synthetic); the turning car and the car's picture banner stand in.
// A dealer's pages drawn by the game itself through the same GPU run, the
// page's elements by the game's own dispatcher: SUBARU's page, its line-up
// and a new car's information page, whose figures the car view's panel
// prints, the used-car list of the real car lists drawn by the game's list
// renderer, the used car's information page, BUY-CONFIRM, the purchase by
// the notice page's link action and BUY; each frame's HD page is built from
// the glyphs and boxes the renderer's capture read back, the purchase's
// money and garage are those of the walk with the HD pages off, and in
// both preservation modes each frame's picture is the walk's with the page
// step's body alone.
// A tuning shop's part page the same way, its price panel drawn by the
// game's pass over the page's links and overlays: the HD part page's price
// is the one the game printed; the page's buy request opens the notice, a
// confirm press on its "PAY" through the notice's screen handler pays, then
// the part page again with the game's owned text; money,
// the fitted part and the owned bit are those of the walk with the HD pages
// off, and in both preservation modes each frame's picture and the game's
// cursor cells are the walk's with the page step's body alone.
// The career's own redrawn pages: the licence centre, the A licence's test
// list, the machine test and its 1,000 m entry page, each opened by the real
// page switch (its page table synthetic) and shown by the engine, a frame
// at a time through the page step's and the map input's stubs with a
// scripted pad moving the game's pointer: each frame is the career page
// screen, built by the front end as that page's with the lit item the
// game's cursor (the dealer and race builders, real, asked first and
// declining); then the car wash opened on a dirty car, its handler drawing
// each frame, its confirm washing: the bubbles start the frame after the
// dirt word clears and stop 180 frames later. In both preservation modes the
// same frames with the game's bodies alone leave main RAM as with the stubs
// and the front end's frame build, which builds nothing.
#include "career_hd_pages_e2e_test.routines.h"
#include "frontend/fe_notes.h"
#include "frontend/fe_build.h"
#include "frontend/ta_race.h"
#include "frontend/ta_race_pages.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_dealer_pages.h"
#include "frontend/ta_dealer_shop.h"
#include "frontend/ta_car_text.h"
#include "frontend/ta_dealer.h"
#include "frontend/ta_dealer_model.h"
#include "frontend/ta_garage.h"
#include "frontend/ta_page.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_state.h"
#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "game/common/engine/handover.h"
#include "game/common/engine/prim_buffer.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/tamenu/cars/spec_page.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/list_window.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_layout.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/program/career_state.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/menu_font.h"
#include "game/tamenu/screens/car_wash.h"
#include "game/tamenu/screens/navigation.h"
#include "game/tamenu/screens/notice_state.h"
#include "game/tamenu/screens/shop_item.h"
#include "game/tamenu/screens/page_table.h"
#include "game/tamenu/tamenu_data.h"
#include "render/draw_device.h"
#include "settings/config.h"
#include "tests/fakes/fakes.h"
#include "tests/game/frontend/gpu_run_kit.h"
#include "tests/game/common/sdk/pad/pad_run.h"
#include "tests/game/common/ram_compare_kit.h"
#include "tests/game/tamenu/career_cars_kit.h"
#include "tests/game/tamenu/page_kit.h"
#include "tests/game/tamenu/screens/spec_grid_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"
#include "runtime/hook_calls.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace ta_dealer;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kNewCarCell = kShownCar + kCarNodeCar;

// Drawing that stands in: on the garage car's page the turning car and the
// car's picture banner.
void no_drawing(CPU*) {}

// A dealer page: its links in an image map, 50 x 30 each, the i-th at
// (40 + 60 i, 200); the rail's five after the content links, unless `rail`
// is false (an event page's two or three items).
Bytes dealer_page(const std::string& file, std::vector<std::string> links, bool rail = true) {
  if (rail)
    for (const char* r : {"EXIT.HTM", "MAP.HTM", "GO-RACE.HTM", "HOME.HTM", "SPARE.HTM"}) links.push_back(r);
  return image_map_page(file, links);
}

struct Step {
  const char* page;
  int cursor;                 // item the HD pointer puts the cursor on
  std::vector<int> order;     // the engine's items' links
  int kind;
  const char* maker;
  int dealer, info;
  bool showroom, shop;
};

// Link indices as the reader counts them: the back-page link is no link,
// "NOAREA" is one without an item.
const Step kWalk[] = {
    {"NISMO", 1, {0, 2, 3, 4, 5, 6, 7}, ShopHub, "NISSAN", 1, -1, false, true},
    {"NISMO-TURBO21", 0, {0, 1, 2, 3, 4, 5}, ShopPart, "NISSAN", 1, -1, true, true},
    {"BUY-PARTS-CONF", 1, {0, 1, 3, 4, 5, 6, 7}, PartBuyConf, "NISSAN", 1, -1, false, true},
    {"MORE-MONEY", 5, {0, 1, 2, 3, 4, 5}, PartMoreMoney, "NISSAN", 1, -1, false, true},
    {"NISSAN", 2, {0, 1, 2, 3, 4, 5, 6}, Maker, "NISSAN", 1, -1, false, false},
    {"NISSAN-NEW-INFO", 0, {0, 1, 2, 3, 4, 5}, CarInfo, "NISSAN", 1, 0x1001, true, false},
    {"MORE-MONEY", 3, {0, 1, 2, 3, 4, 5}, MoreMoney, "SUBARU", 1, -1, false, false},
};

class CareerHdPagesE2e : public PageTest {
 protected:
  bool as_main() const override { return true; }
  bool watches_taos_cells() const override { return false; }  // tamenu's tables lie there
  void SetUp() override {
    PageTest::SetUp();
    config_reset_for_tests();
    fe_screen_reset();
    ta_screens_reset();
    reset();
    ta_race::reset();
    start_frames();
    stand_in(TA_SLOT(tamenu_80017d18), tamenu_80017d18);
    plant_career_link_names();
    plant_element_cases();
    career_cars_test::plant_car_world();
    plant_pages({
        {"NISMO", dealer_page("NISMO.HTM", {"NISMO-MUFFLER.HTM", "NOAREA", "NISMO-TURBO.HTM", "BP_NISSAN.HTM"})},
        {"NISMO-TURBO21", dealer_page("NISMO-TURBO21.HTM", {"PARTS_BUY"})},
        {"BUY-PARTS-CONF", dealer_page("BUY-PARTS-CONF.HTM", {"YES", "NO", "NOAREA"})},
        {"MORE-MONEY", dealer_page("MORE-MONEY.HTM", {"BP_NISMO.HTM", "OK"})},
        {"NISSAN", dealer_page("NISSAN.HTM", {"NISSAN-NEW.HTM", "NISSAN-USED.HTM"})},
        {"NISSAN-NEW-INFO", dealer_page("NISSAN-NEW-INFO.HTM", {"CARINFO_BUY"})},
        {"TAF-TA", dealer_page("TAF-TA.HTM", {"TAF-TA-C.HTM", "TAF-TA-S.HTM", "TAF-TA-G.HTM", "TAF-TA-W.HTM"})},
        {"HOME", dealer_page("HOME.HTM", {"GARAGE.HTM", "TRADE.HTM", "LOADSAVE.HTM"})},
        {"GARAGE", dealer_page("GARAGE.HTM", {"LIST_GARAGE"})},
        {"GARAGE-CAR", dealer_page("GARAGE-CAR.HTM", {"CARINFO_CHANGE", "CARINFO_SPEC", "CARINFO_MORE"})},
        {"SUBARU", dealer_page("SUBARU.HTM", {"SUBARU-NEW.HTM", "SUBARU-USED.HTM"})},
        {"SUBARU-NEW", dealer_page("SUBARU-NEW.HTM", {"CCSNRBR", "CCSNABN"})},
        {"SUBARU-NEW-INFO", dealer_page("SUBARU-NEW-INFO.HTM", {"CARINFO_BUY"})},
        {"SUBARU-USED-BUY", dealer_page("SUBARU-USED-BUY.HTM", {"CARLIST"})},
        {"SUBARU-USED-INFO", dealer_page("SUBARU-USED-INFO.HTM", {"CARINFO_SPEC", "CARINFO_BUY"})},
        {"CAR-SPEC", dealer_page("CAR-SPEC.HTM", {"CARSPEC_2"})},
        {"BUY-CONFIRM", dealer_page("BUY-CONFIRM.HTM", {"BUY_OK", "CANCEL"})},
        {"BUY", dealer_page("BUY.HTM", {"OK"})},
        {"NISMO-TURBO22", dealer_page("NISMO-TURBO22.HTM", {"NISMO-TURBO21.HTM", "NISMO-TURBO22.HTM", "BUY"})},
        {"NOTICE", dealer_page("NOTICE.HTM", {"PAY", "LEAVE"}, false)},
        {"FITTED", dealer_page("FITTED.HTM", {"KP", "LEAVE"}, false)},
        {"TAF", dealer_page("TAF.HTM", {"TAF-TA.HTM", "TAF-SPECIAL.HTM", "TAF-TT.HTM", "TAF-SPOT.HTM", "VS"})},
        {"TAF-TA-S", dealer_page("TAF-TA-S.HTM", {"CHAMP_CS", "RACE_INFO"}, false)},
        {"RACE-INFO", dealer_page("RACE-INFO.HTM", {})},
        {"CINSKYN", dealer_page("CINSKYN.HTM", {"INFO_BACK"})},
    });
    // Catalogue car 1 ("snbcn") on the new-car pages, the upper bits set.
    sh(kNewCarCell, 0x1001);
  }
  void TearDown() override {
    reset();
    ta_race::reset();
    config_reset_for_tests();
    PageTest::TearDown();
  }
  // The page opened as a screen does, its items built and installed, the
  // cursor put on an item; then the next frame, the first the page shows in
  // whole (a question asked in the frame of the change, by the autosave's
  // blank, say, answers for that frame from the page as it then was).
  void open(const Step& s) {
    show(s.page);
    guest_call(tamenu_80017990);
    ta_put_pointer(s.cursor);
    run_vblanks(1);
  }
  // A frame's drawing from its start: the ordering-table entry empty, the
  // primitive buffer written from the test's packets.
  static constexpr uint32_t kEntry = 0x801e8000, kPackets = 0x801c0000;
  static void frame_begins() {
    sw(kEntry, 0x00FFFFFF);
    sw(kTamenuPrimBuffer + kPrimWrite, kPackets);
    sw(kDrawSlot, kEntry);
  }
  // The career page step as the screens call it: its stub, the HD hook
  // around the game's body. The cursor after it.
  static uint32_t page_step() {
    frame_begins();
    guest_call(tamenu_8001b93c, {kEntry});
    return lw(kPointerCurrent);
  }
  // The walk with the front end's questions (the screen choice, the showroom
  // test) after each page, or alone.
  void walk(bool asked, const std::function<void(const Step&)>& each = {}) {
    for (const Step& s : kWalk) {
      open(s);
      if (asked) {
        fe_screen();
        fe_showroom_screen();
      }
      if (each) each(s);
    }
  }
};

TEST_F(CareerHdPagesE2e, TheModelFollowsEachPageTheEngineShows) {
  walk(true, [](const Step& s) {
    SCOPED_TRACE(s.page);
    FeTaPage p;
    ASSERT_TRUE(fe_ta_page(p));
    EXPECT_EQ(p.name, s.page);
    EXPECT_EQ(p.order, s.order);
    EXPECT_EQ(p.current, s.order[size_t(s.cursor)]);
    EXPECT_EQ(lw(kPointerItemCount), s.order.size());  // the engine's own list
    // The game's link under the pointer: the current item's area carries
    // its link's name, as the link-name table has it made.
    guest_call(tamenu_80028ce0);
    const uint32_t pointed = lw(kPageContext + kPcPointedName);
    ASSERT_NE(pointed, 0u);
    EXPECT_EQ(get_str(pointed, 64), p.links[size_t(p.current)].name);
    View v;
    ASSERT_TRUE(current(v));
    EXPECT_EQ(v.kind, s.kind);
    EXPECT_STREQ(v.maker ? v.maker->page : "none", s.maker);
    EXPECT_EQ(v.order, s.order);
    EXPECT_EQ(v.current, p.current);
    EXPECT_EQ(v.rail, int(s.order.size()) - 5);
    if (s.kind >= ShopPart) {
      EXPECT_EQ(v.part, "TURBO21");
    }
    // The front end's questions, read once this frame.
    EXPECT_EQ(fe_screen(), 12);
    EXPECT_EQ(ta_dealer_page(), s.dealer);
    EXPECT_EQ(ta_dealer_showroom(), s.showroom);
    EXPECT_EQ(fe_showroom_screen(), s.showroom);
    EXPECT_EQ(ta_dealer_parts_shop(), s.shop);
    EXPECT_EQ(ta_dealer_info_entry(), s.info);
    EXPECT_EQ(g_view_frame, frame_number(g_cpu.cycles));
  });
  EXPECT_FALSE(g_part_flow);
  EXPECT_EQ(g_part_id, "TURBO21");
}

// In a process of its own, so that carinfo.txt's one reading a run is seen.
// The walk ends on a car's description page, which the page model can
// classify only by looking the page up in carinfo.txt; with the front end's
// questions and its frame build after each page, each preservation mode
// leaves main RAM as the walk alone, classifies nothing and builds no frame,
// and the file is still unread after both. Then, the file written, the
// ordinary mode's walk reads it: its description page is the HD page with
// the file's paragraph, so the walk is one that would have opened it.
TEST_F(CareerHdPagesE2e, ThePreservationModesAskNothingAndLeaveMemoryAsTheWalkAlone) {
  const std::string path = car_text_path(render_module_dir());
  auto run = [&] {
    const Step description = {"CINSKYN", 0, {0}, InfoText, "NISSAN", 1, -1, true, false};
    // The walk, then the description page; each page's frame build when asked.
    auto walk_to_description = [&](bool asked, std::vector<std::vector<FeOp>>* frames) {
      walk(asked, [&](const Step&) {
        std::vector<FeOp> ops;
        if (asked) fe_build(ops, 1920, 1080);
        if (frames) frames->push_back(ops);
      });
      open(description);
      std::vector<FeOp> ops;
      if (asked) {
        fe_screen();
        fe_showroom_screen();
        fe_build(ops, 1920, 1080);
      }
      if (frames) frames->push_back(ops);
    };
    for (int mode : {1, 2}) {
      SCOPED_TRACE(mode);
      std::vector<uint8_t> alone;
      std::vector<std::vector<FeOp>> frames;
      for (bool asked : {false, true}) {
        TearDown();
        SetUp();
        config_original_game(mode);
        walk_to_description(asked, asked ? &frames : nullptr);
        if (!asked) alone = main_ram();
      }
      EXPECT_EQ(ram_differences(alone), 0u);
      EXPECT_EQ(g_view_frame, ~uint64_t(0));  // nothing classified
      EXPECT_NE(fe_screen(), 12);
      ASSERT_EQ(frames.size(), std::size(kWalk) + 1);
      for (size_t i = 0; i < frames.size(); ++i) EXPECT_TRUE(frames[i].empty()) << "page " << i;
    }
    // Written after those walks: a file read before would not be read again.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("[CINSKYN]\ntitle=SKYLINE\np=A car of the test's own.\n", f);
    std::fclose(f);
    // The ordinary mode: the walk as before, and the description page
    // drawn from the file.
    std::vector<uint8_t> alone;
    std::vector<std::vector<FeOp>> frames;
    for (bool asked : {false, true}) {
      TearDown();
      SetUp();
      config_original_game(0);
      walk_to_description(asked, asked ? &frames : nullptr);
      if (!asked) alone = main_ram();
    }
    EXPECT_EQ(ram_differences(alone), 0u);
    EXPECT_NE(g_view_frame, ~uint64_t(0));
    View v;
    EXPECT_TRUE(current(v));
    EXPECT_EQ(v.kind, InfoText);
    EXPECT_EQ(fe_screen(), 12);
    bool paragraph = false;
    for (const FeOp& o : frames.back())
      for (const UiItem& it : o.items)
        if (it.kind == UiItem::kText && it.text.find("A car of the test's own.") != std::string::npos)
          paragraph = true;
    EXPECT_TRUE(paragraph);
    std::filesystem::remove(path);
    std::exit(::testing::Test::HasFailure() ? 1 : 0);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

// A maker's page, its line-up and a new car's information page, then a
// used car's pages to its purchase, each opened by the engine: the list,
// the car's information and specification pages, BUY-CONFIRM and BUY. The
// game's drawing of each page stands in as the text and bar it would have
// drawn (the list's rows, the information page's price); the frame build
// then draws the career page screen. Each page is the dealer pages' own,
// with the price the game printed (not the car table's 4,100,000); drawing
// them leaves main RAM as the walk alone, and in both preservation modes
// the frame build draws none of them. (DealerDrawnE2e below has the game
// draw these pages itself.)
struct BuyStep {
  const char* page;
  int cursor;
  const char* mark;  // a text only that page draws
  const char* price;
};
const BuyStep kBuyWalk[] = {
    {"SUBARU", 1, "AUTHORIZED DEALER  /  JAPAN", nullptr},
    {"SUBARU-NEW", 0, "2 CARS ON THIS PAGE", "4,100,000 Cr."},  // Car3 from the car table
    {"SUBARU-NEW-INFO", 0, "NEW CAR", "4,100,000 Cr."},        // nothing printed: the table's
    {"SUBARU-USED-BUY", 0, "USED CAR LIST", "3,900,000 Cr."},
    {"SUBARU-USED-INFO", 1, "DRIVETRAIN", "3,900,000 Cr."},
    {"CAR-SPEC", 0, "SIMULATION MODE  /  SUBARU  /  SPECIFICATIONS", nullptr},
    {"BUY-CONFIRM", 0, "WILL YOU BUY?", "3,900,000 Cr."},
    {"BUY", 0, "WELCOME TO YOUR GARAGE", nullptr},
};

bool has_text(const std::vector<FeOp>& ops, const std::string& s) {
  for (const FeOp& o : ops)
    for (const UiItem& it : o.items)
      if (it.kind == UiItem::kText && it.text == s) return true;
  return false;
}

TEST_F(CareerHdPagesE2e, ADealersPagesToAUsedCarsPurchaseDrawInHdAndChangeNothing) {
  constexpr uint32_t kUsedCarCell = kCarFetched + kCarNodeCar;
  auto walk_buy = [&](bool built, const std::function<void(const BuyStep&, const std::vector<FeOp>&, bool)>& each) {
    sh(kUsedCarCell, 3);  // catalogue car 3 ("snrbr", Car3)
    sh(kNewCarCell, 3);
    sw(kTamenuCareer + kCareerMoney, 5000000);
    for (const BuyStep& s : kBuyWalk) {
      show(s.page);
      guest_call(tamenu_80017990);
      ta_put_pointer(s.cursor);
      run_vblanks(1);
      fe_frame_done();
      if (std::string(s.page) == "SUBARU-USED-BUY") {
        fe_note_string("Car3", 60, 100, 100, 110, 10, 0xffffff);
        fe_note_string("3,900,000 Cr", 460, 100, 580, 110, 10, 0xffffff);
        fe_note_box(20, 98, 420, 112, 0x804020, false);
      } else if (std::string(s.page) == "SUBARU-USED-INFO") {
        fe_note_string("PRICE: 3,900,000", 100, 150, 260, 160, 10, 0xffffff);
      }
      fe_frame_done();
      if (!built) continue;
      std::vector<FeOp> ops;
      const bool drawn = fe_build(ops, 1920, 1080);
      each(s, ops, drawn);
    }
  };
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    std::vector<uint8_t> alone;
    for (bool built : {false, true}) {
      TearDown();
      SetUp();
      config_original_game(mode);
      walk_buy(built, [mode](const BuyStep& s, const std::vector<FeOp>& ops, bool drawn) {
        SCOPED_TRACE(s.page);
        if (mode == 0) {
          EXPECT_EQ(fe_screen(), 12);
          EXPECT_TRUE(drawn);
          EXPECT_TRUE(has_text(ops, s.mark));
          if (s.price) {
            EXPECT_TRUE(has_text(ops, s.price));
          }
          if (std::string(s.page) == "SUBARU-NEW-INFO") {
            EXPECT_EQ(g_info_price, 4100000u);  // the shown car's
          }
        } else {
          EXPECT_NE(fe_screen(), 12);
          EXPECT_FALSE(has_text(ops, s.mark));
        }
      });
      if (!built) alone = main_ram();
    }
    if (mode == 0) {
      EXPECT_EQ(g_info_price, 3900000u);
      EXPECT_TRUE(g_used_info);
    } else {
      EXPECT_EQ(g_view_frame, ~uint64_t(0));  // nothing classified
    }
    EXPECT_EQ(ram_differences(alone), 0u);
  }
}

// The race pages through the career page step: the league list entered
// (the Sunday cup), an entry looked at, MY HOME with the cursor on its
// load/save button (moved to the garage), the league entered again (the
// entry looked at last).
TEST_F(CareerHdPagesE2e, TheRacePagesStepMovesTheGamesCursor) {
  sh(kPageId, 50);  // a page of no other HD share's
  auto page = [&](const char* name, int cursor) {
    show(name);
    guest_call(tamenu_80017990);
    sw(kPointerCurrent, uint32_t(cursor));
    run_vblanks(1);
  };
  page("TAF-TA", 0);
  EXPECT_EQ(page_step(), 1u);  // TAF-TA-S
  EXPECT_TRUE(ta_race_page());
  EXPECT_EQ(fe_screen(), 12);
  run_vblanks(1);
  ta_put_pointer(2);  // the player on TAF-TA-G
  EXPECT_EQ(page_step(), 2u);
  page("HOME", 2);
  EXPECT_TRUE(ta_race_page());
  EXPECT_EQ(ta_race::g_kind, 1);
  EXPECT_EQ(page_step(), 0u);  // GARAGE.HTM
  page("TAF-TA", 3);
  EXPECT_EQ(page_step(), 2u);
  FeTaPage p;
  ASSERT_TRUE(fe_ta_page(p));
  EXPECT_EQ(p.links[size_t(p.current)].name, "TAF-TA-G.HTM");
}

// The same steps in both preservation modes and with the redrawn menus off
// (no HD page shows): the game's cursor stays where the game put it, and
// main RAM ends as it does when the page step is the game's body alone.
TEST_F(CareerHdPagesE2e, WithoutHdPagesTheStepMovesNoCursor) {
  auto run = [&](bool body_alone) {
    sh(kPageId, 50);
    if (body_alone) stand_in(TA_SLOT(tamenu_8001b93c), tamenu_8001b93c_orig);
    std::vector<uint32_t> cursors;
    auto page = [&](const char* name, int cursor) {
      show(name);
      guest_call(tamenu_80017990);
      sw(kPointerCurrent, uint32_t(cursor));
      run_vblanks(1);
      cursors.push_back(page_step());
    };
    page("TAF-TA", 0);
    run_vblanks(1);
    ta_put_pointer(2);
    cursors.push_back(page_step());
    page("HOME", 2);
    page("TAF-TA", 3);
    return cursors;
  };
  struct Case {
    int mode;
    const char* setting;  // turned to "0", or none
  };
  for (const Case c : {Case{1, nullptr}, Case{2, nullptr}, Case{0, "video.front_end"}, Case{0, "video.menu_art"}}) {
    SCOPED_TRACE(c.setting ? c.setting : c.mode == 1 ? "preservation" : "preservation+");
    std::vector<uint8_t> alone;
    for (bool body_alone : {true, false}) {
      TearDown();
      SetUp();
      config_original_game(c.mode);
      if (c.setting) config_set_mem(c.setting, "0");
      EXPECT_EQ(run(body_alone), (std::vector<uint32_t>{0, 2, 2, 3}));
      if (body_alone) alone = main_ram();
    }
    EXPECT_EQ(ram_differences(alone), 0u);
  }
}

// The collection browser on the pad: each frame the run time's pad answers
// with the script's buttons, through the port's filter chain (the host's
// services) to tamenu's controller module, whose update and decode give a
// screen's pad record what the game sees. MY HOME is shown with the cursor
// on its TRADE link.
class CollectionPadE2e : public CareerHdPagesE2e {
 protected:
  static constexpr uint32_t kPort = 0x8009b4b0;   // the controller module's record of port 1
  static constexpr uint32_t kInput = 0x80166000;  // a screen's pad record
  static constexpr uint16_t kDown = 0x0040, kTriangle = 0x1000, kCross = 0x4000;
  void SetUp() override {
    CareerHdPagesE2e::SetUp();
    sh(kPageId, 50);
    pad_run_begin();
    g_rt_services = host_runtime_services();
    plant_tamenu_pad_cells();
    guest_call(tamenu_8004068c);
    guest_call(tamenu_80041198, {kInput});
    ASSERT_GT(frames_until_identified(kPort, 30, [this] { game_holds(); }), 0);
  }
  void TearDown() override {
    pad_run_end();
    CareerHdPagesE2e::TearDown();
  }
  // One frame with `held` on the pad: the buttons the game's decode then
  // holds, those the port reported the frame before (the module's reading
  // in a vertical blank is decoded in the next frame).
  uint16_t game_holds(uint16_t held = 0) {
    const uint16_t r = uint16_t(~held);
    pad_report({0x00, 0x41, uint8_t(r), uint8_t(r >> 8)});
    pad_frame(tamenu_80041074, tamenu_8004124c, tamenu_8004128c, kInput);
    return lhu(kInput + kPadHeld);
  }
  void home(int cursor) {
    show("HOME");
    guest_call(tamenu_80017990);
    ta_put_pointer(cursor);
    game_holds();
  }
};

// Cross on TRADE opens the browser and neither it, the d-pad nor the
// closing Triangle reaches the game; once it is closed the d-pad does, and
// Cross on GARAGE.
TEST_F(CollectionPadE2e, TheBrowserOpensOnTradeAndTheGameSeesNoneOfItsPresses) {
  home(1);
  EXPECT_EQ(game_holds(kCross), 0u);
  EXPECT_TRUE(ta_race::g_coll.open);
  EXPECT_EQ(game_holds(), 0u);  // the Cross: the browser's
  const int32_t cursor = ta_race::g_coll.cursor;
  EXPECT_EQ(game_holds(kDown), 0u);
  EXPECT_NE(ta_race::g_coll.cursor, cursor);  // the browser's cursor moved
  EXPECT_EQ(game_holds(), 0u);
  EXPECT_EQ(game_holds(kTriangle), 0u);
  EXPECT_FALSE(ta_race::g_coll.open);
  EXPECT_EQ(game_holds(kTriangle), 0u);
  EXPECT_EQ(game_holds(), 0u);  // the Triangle held on: still not the game's
  EXPECT_EQ(game_holds(kDown), 0u);
  EXPECT_EQ(game_holds(), kDown);  // closed: the game's again
  ta_put_pointer(0);
  EXPECT_EQ(game_holds(kCross), 0u);
  EXPECT_EQ(game_holds(), kCross);
  EXPECT_FALSE(ta_race::g_coll.open);
}

// In both preservation modes and with the redrawn menus off the game sees
// every press as the pad gives it, a frame later, and the browser never
// opens.
TEST_F(CollectionPadE2e, WithoutHdPagesThePadIsTheGames) {
  struct Case {
    int mode;
    const char* setting;  // turned to "0", or none
  };
  const std::vector<uint16_t> script = {kCross, 0, kDown, 0, kTriangle, 0, kCross, 0};
  for (const Case c : {Case{1, nullptr}, Case{2, nullptr}, Case{0, "video.front_end"}, Case{0, "video.menu_art"}}) {
    SCOPED_TRACE(c.setting ? c.setting : c.mode == 1 ? "preservation" : "preservation+");
    TearDown();
    SetUp();
    config_original_game(c.mode);
    if (c.setting) config_set_mem(c.setting, "0");
    home(1);
    std::vector<uint16_t> seen;
    for (uint16_t b : script) {
      seen.push_back(game_holds(b));
      EXPECT_FALSE(ta_race::g_coll.open);
    }
    std::vector<uint16_t> want = {0};
    want.insert(want.end(), script.begin(), script.end() - 1);
    EXPECT_EQ(seen, want);
  }
}

// MY HOME, the garage and its car's page through the page engine and the
// page step's stub, each frame drawn through tamenu's graphics library to
// the GPU renderer (1920 x 1080 on a recording device), whose capture reads
// the game's glyphs back on the synthetic menu font, and built for the
// screen as the front end builds it. The garage car's page runs the car
// view's screen handler: the game's own panel prints the car's colour and
// figures, the status line its texts, then the page step; the turning car
// stands in.
class RaceHomeE2e : public CareerHdPagesE2e {
 protected:
  static constexpr uint32_t kFrameInput = 0x80166000;  // the car view's frame message
  static constexpr uint32_t kTexts = 0x80167000;       // the panel's unit and drivetrain texts
  static constexpr uint32_t kColour = 3;
  void SetUp() override {
    CareerHdPagesE2e::SetUp();
    sh(kPageId, 50);  // a page of no other HD share's
    // The garage: catalogue cars 0 and 5, the first in use; car 5 four-wheel driven.
    sh(kTamenuCareer + kCareerCarCount, 2);
    sh(kTamenuCareer + kCareerCar, 0);
    sh(kTamenuCareer + kCareerGarage, 0);
    sh(kTamenuCareer + kCareerGarage + kGarageCarSize, 5);
    sb(career_cars_test::catalogue_record(5) + kCatalogueDrive, 2);
    ta_garage::reset();
    sh(kSpecGarageNode + kCarNodeCar, 1);  // the garage-car page shows slot 1
    stand_in(TA_SLOT(tamenu_8001db60), no_drawing);
    stand_in(TA_SLOT(tamenu_8001dd40), no_drawing);
    stand_in(TA_SLOT(tamenu_8001fc3c), no_drawing);
    run_.start(1920, 1080);
    ASSERT_TRUE(spec_grid_test::start_tamenu_gpu());
    plant_menu_font();
    plant_garage_car_view();
  }
  void TearDown() override {
    run_.stop();
    ta_garage::reset();
    CareerHdPagesE2e::TearDown();
  }
  // tamenu's menu font, sizes 0 and 1, synthetic: the glyph of a printable
  // character c at u = 8 (c % 32), v = 16 (c / 32), 7 x 12 with its top 4
  // above the pen, advancing 7; the space without a glyph; no pair closer
  // than another.
  static void plant_menu_font() {
    constexpr uint32_t kZeroRow = 0x80167800;
    for (uint32_t w = 0; w < 16; ++w) sw(kZeroRow + 4 * w, 0);
    for (uint32_t size = 0; size < 2; ++size) {
      const MenuFontSize& f = kMenuFontSizes[size];
      for (uint32_t c = 0; c < 256; ++c) {
        const bool ink = c > ' ' && c < 127;
        sw(f.glyphs + kMenuGlyphBytes * c + kMenuGlyphRect,
           ink ? (8 * (c % 32)) | (16 * (c / 32)) << 8 | 7u << 16 | 12u << 24 : 0);
        sw(f.glyphs + kMenuGlyphBytes * c + kMenuGlyphMetrics, 0u << 8 | 7u << 16);
        sw(f.spacing + 4 * c, kZeroRow);
      }
    }
    for (uint32_t rec : {kMenuFont, kMenuFont2}) {
      sh(rec + kTextClut, 0x7C10);
      sh(rec + kTextPage, 0x0015);
      sw(rec + kTextColour, 0x64808080);
    }
    sw(kMenuBrightness, 10);
  }
  // The car view of garage car 1 as the garage's pick leaves it (the
  // executable's texts synthetic): its colour's name, the figures the
  // assembly computed (280 PS, 1,000 kg), the imperial units.
  static void plant_garage_car_view() {
    sb(kSpecGarageNode + kCarNodeZero, 0);
    sh(kSpecGarageNode + kCarNodeCar, 1);
    sw(kSpecGarageNode + kCarNodeRecord, career_cars_test::catalogue_record(5));
    sb(kSpecGarageNode + kCarNodeNoPrice, 0);
    sw(kSpecNode, kSpecGarageNode);
    sb(kSpecSource, kSpecModeGarage);
    sb(kSpecPageKind, 0);
    sh(kSpecRecord + kGarageVariantPart, 0);
    sh(kSpecColour, kColour);
    put_str(kSpecColourNames + kSpecColourNameRoom * kColour, "Midnight Purple");
    sh(kSpecFigures, 280);
    sh(kSpecParams + 90, 1000);
    sb(kTamenuModeByte, 0);
    put_str(0x800a6f4f, "DRIVETRAIN");
    put_str(0x800a75e6, "HP");
    put_str(0x80053830, "%s %s");
    put_str(0x80053838, "%d %s");
    put_str(0x80053840, "%d %s");
    put_str(kTexts, "FR"), put_str(kTexts + 4, "FF"), put_str(kTexts + 8, "4WD");
    for (uint32_t i = 0; i < 3; ++i) sw(0x8005820c + 4 * i, kTexts + 4 * i);
    put_str(kTexts + 16, "kg"), put_str(kTexts + 20, "lb");
    sw(0x800586b0, kTexts + 16);
    sw(0x800586b4, kTexts + 20);
  }
  // The page opened, its items built, the cursor put; the next frame: the
  // page step (on the car's page the car view's handler around it), the
  // frame's ordering table drawn and the frame presented; `printed`, when
  // given, the game's printed runs of a finished frame after it; then the
  // frame's build (`build` false: none). The build's texts.
  std::vector<UiItem> visit(const char* name, int cursor, bool car_view, bool build = true,
                            const std::vector<FeString>& printed = {}) {
    show(name);
    guest_call(tamenu_80017990);
    ta_put_pointer(cursor);
    run_vblanks(1);
    if (car_view) {
      frame_begins();
      sw(kFrameInput + kInputKind, kInputFrame);
      sw(kFrameInput + kInputSlot, kEntry);
      guest_call(tamenu_800167dc, {kFrameInput});
    } else {
      page_step();
    }
    EXPECT_TRUE(spec_grid_test::draw_entry(kEntry));
    run_vblanks(1);
    if (!printed.empty()) {
      for (const FeString& r : printed) fe_note_string(r.text.c_str(), r.x0, r.y0, r.x1, r.y1, r.height, 0xffffff);
      fe_frame_done();
    }
    std::vector<UiItem> texts;
    if (!build) return texts;
    std::vector<FeOp> ops;
    built = fe_build(ops, 1920, 1080);
    for (const FeOp& o : ops)
      for (const UiItem& it : o.items)
        if (it.kind == UiItem::kText) texts.push_back(it);
    return texts;
  }
  // The walk: MY HOME on TRADE, the garage on its list, the car's page on SPECIFICATIONS.
  void walk(bool build, const std::function<void(int, const std::vector<UiItem>&)>& each = {}) {
    const std::vector<UiItem> home = visit("HOME", 1, false, build);
    if (each) each(0, home);
    const std::vector<UiItem> garage = visit("GARAGE", 0, false, build);
    if (each) each(1, garage);
    const std::vector<UiItem> car = visit("GARAGE-CAR", 1, true, build);
    if (each) each(2, car);
  }
  static const UiItem* find(const std::vector<UiItem>& texts, const std::string& s, float x = -1) {
    for (const UiItem& t : texts)
      if (t.text == s && (x < 0 || t.x0 == x)) return &t;
    return nullptr;
  }
  bool built = false;
  GpuRun run_;
};

TEST_F(RaceHomeE2e, EachFramesBuildIsTheHdPageOfThePageShown) {
  walk(true, [&](int k, const std::vector<UiItem>& texts) {
    SCOPED_TRACE(k);
    EXPECT_EQ(fe_screen(), 12);
    EXPECT_TRUE(built);
    EXPECT_EQ(ta_race::g_kind, k + 1);
    if (k == 0) {
      ASSERT_NE(find(texts, "MY HOME"), nullptr);
      ASSERT_NE(find(texts, "COLLECTION"), nullptr);
      EXPECT_FLOAT_EQ(find(texts, "COLLECTION")->y0, 738);  // lifted: the game's cursor is on TRADE
      EXPECT_FLOAT_EQ(find(texts, "GARAGE")->y0, 750);
      EXPECT_NE(find(texts, "2 CARS IN GARAGE"), nullptr);
    } else if (k == 1) {
      EXPECT_NE(find(texts, "GARAGE"), nullptr);
      // The cursor on the list: its row of the car in use lit, ink on the card.
      ASSERT_NE(find(texts, "YOUR CARS"), nullptr);
      EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                              [](const UiItem& t) { return t.text == "Car0" && t.colour == 0xff181210u; }));
    } else {
      EXPECT_NE(find(texts, "Car5", 1920 - 576), nullptr);
      EXPECT_NE(find(texts, "IN YOUR GARAGE"), nullptr);
      // The figures as the game printed them: the colour's name, the
      // drivetrain, 280 x 1,000 / 1,014 = 276 HP and 1,000 x 2.2046 = 2204 lb,
      // one row each, 52 apart.
      const UiItem* rows[4] = {find(texts, "MIDNIGHT PURPLE"), find(texts, "4WD"), find(texts, "276 HP"),
                               find(texts, "2204 lb")};
      for (int r = 0; r < 4; ++r) {
        ASSERT_NE(rows[r], nullptr) << r << " " << ::testing::PrintToString(fe_strings().size());
        if (r > 0) {
          EXPECT_FLOAT_EQ(rows[r]->y0, rows[r - 1]->y0 + 52);
        }
      }
      ASSERT_NE(find(texts, "SPECIFICATIONS"), nullptr);
      EXPECT_EQ(find(texts, "SPECIFICATIONS")->colour, 0xff181210u);  // lit: the game's cursor
      EXPECT_EQ(find(texts, "DRIVE THIS CAR")->colour, 0xffffffffu);
    }
  });
}

TEST_F(RaceHomeE2e, ThePreservationModesBuildNothingAndTheBuildsWriteNoMemory) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    std::vector<uint8_t> alone;
    for (bool build : {false, true}) {
      TearDown();
      SetUp();
      config_original_game(mode);
      walk(build, [&](int, const std::vector<UiItem>& texts) {
        if (!build) return;
        EXPECT_EQ(built, mode == 0);
        EXPECT_EQ(texts.empty(), mode != 0);
        EXPECT_EQ(fe_screen() == 12, mode == 0);
      });
      if (!build) alone = main_ram();
    }
    EXPECT_EQ(ram_differences(alone), 0u);
  }
}

// A dealer's pages drawn by the game itself: each frame the page step (the
// page's elements drawn by the game's element dispatcher), on a car's
// information page the car view's screen handler around it, whose panel
// prints the car's colour, price and figures, and on the used-car list the
// list window of the real used-car list drawn by the game's list renderer
// with its cursor bar; the frame's ordering table drawn through tamenu's
// graphics library to the GPU renderer, presented, its glyphs and boxes
// read back by the renderer's capture, nothing planted; then the frame
// build for the career page screen. The used car is fetched by the list's
// own fetch and bought by the notice page's link action on "ADD", the way
// the game buys it.
class DealerDrawnE2e : public RaceHomeE2e {
 protected:
  static constexpr uint32_t kWindowAt = 0x801d7f00;  // the list window's rectangle words
  static constexpr uint32_t kChosenLink = 0x800a7aec, kAddName = 0x801d7f40;
  static constexpr uint32_t kUsedPage = 60;  // the dealer table's used-car page
  static constexpr uint32_t kMoney = 5000000;
  void SetUp() override {
    RaceHomeE2e::SetUp();
    // The real car lists and their builders.
    stand_in(TA_SLOT(tamenu_800118d0), tamenu_800118d0);
    stand_in(TA_SLOT(tamenu_80011be8), tamenu_80011be8);
    stand_in(TA_SLOT(tamenu_800123bc), no_drawing);  // sounds
    stand_in(TA_SLOT(tamenu_80012224), no_drawing);  // the music's fade
    // Catalogue car 3 ("snrbr", Car3 Type S): 280 PS, 1,250 kg, front-engined
    // rear drive; its first colour's name.
    sh(career_cars_test::catalogue_record(3) + kCataloguePower, 280);
    sh(career_cars_test::catalogue_record(3) + kCatalogueWeight, 1250);
    put_str(kSpecColourNames, "Arctic Silver");
    sh(kSpecColour, 0);
    // The executable's texts these routines print (synthetic): the price
    // label, the money's format, a car row's name separator, the page the
    // bought car's notice opens, the notice's add link.
    put_str(0x800a6f47, "PRICE:");
    put_str(0x80053df0, "%d");
    put_str(0x80053dec, " ");
    put_str(0x80054690, "BUY");
    put_str(0x800546a4, "BUY");
    put_str(0x80054688, "ADD");
    // Day 615 (the second period): SUBARU's ('s') used cars, Car3 Type S at
    // 390,000 credits and Car0 GT at 125,000 (thousands of hundredths), a
    // race car left out.
    sw(kTamenuCareer + kCareerDay, 615);
    career_cars_test::plant_offers(1, {{{}, {}, {{39000, 3, 'a'}, {20, 2, 'a'}, {12500, 0, 'b'}}}});
    sw(kTamenuCareer + kCareerMoney, kMoney);
    sh(kNewCarCell, 3);
    // The menu font's texels, every glyph cell solid ink (index 1, white),
    // on a texture page right of the drawing area the frame's clear fills.
    for (uint32_t rec : {kMenuFont, kMenuFont2}) sh(rec + kTextPage, 0x001A);
    // Its palette, the figures' size's a line below.
    std::vector<uint16_t> texels(64 * 128, 0x1111), clut(2 * 16, 0);
    clut[1] = clut[16 + 1] = 0x7fff;
    g_renderer->vram_write(640, 256, 64, 128, texels.data(), false, false);
    g_renderer->vram_write(256, 496, 16, 2, clut.data(), false, false);
  }
  // The car view's node: catalogue car 3 on the new-car page, in the catalogue mode.
  static void new_car_view() {
    const uint32_t n = kShownCar;
    sb(n + kCarNodeZero, 0);
    sh(n + kCarNodeCar, 3);
    sw(n + kCarNodeRecord, career_cars_test::catalogue_record(3));
    sw(n + kCarNodePrice, 0);
    sb(n + kCarNodeNoPrice, 0);
    sw(kSpecNode, n);
    sb(kSpecSource, kSpecModeCatalogue);
  }
  // What a frame draws beside the page step: nothing, the car view, the
  // used-car list's window, the frame's pass over the links and overlays.
  enum Draws { kPage, kCarView, kUsedList, kOverlays, kNotice };
  // The page opened, its items built, the cursor put; the next frame drawn
  // and presented; its picture (the drawing area, 640 x 480) kept; the
  // frame's build when `build`.
  struct Frame {
    std::vector<FeOp> ops;
    bool built = false;
    std::vector<uint16_t> picture;
  };
  Frame frame(const char* page, int cursor, Draws draws, bool build) {
    show(page);
    guest_call(tamenu_80017990);
    ta_put_pointer(cursor);
    if (draws == kUsedList) {
      // The list window over the list the page's opening built, its value
      // column the prices, picked from with the cursor on row 1.
      for (uint32_t i = 0; i < 8; i += 4) sw(kWindowAt + i, 0);
      sh(kWindowAt, 40), sh(kWindowAt + 2, 100), sh(kWindowAt + 4, 560), sh(kWindowAt + 6, 240);
      window_ = guest_call(tamenu_8001a808, {kWindowAt, kCarList, 1}).v0;
      EXPECT_NE(window_, 0u);
      sh(window_ + kWindowRow, 1);
      sb(kListActive, 1);
    }
    run_vblanks(1);
    frame_begins();
    if (draws == kCarView || draws == kNotice) {
      sw(kFrameInput + kInputKind, kInputFrame);
      sw(kFrameInput + kInputSlot, kEntry);
      guest_call(draws == kCarView ? tamenu_800167dc : tamenu_80020cc4, {kFrameInput});
    } else {
      page_step();
      if (draws == kUsedList) guest_call(tamenu_8001a7c8, {kEntry, window_});
      if (draws == kOverlays) guest_call(tamenu_80017e78, {kEntry});
    }
    EXPECT_TRUE(spec_grid_test::draw_entry(kEntry));
    Frame f;
    const uint16_t* v = g_renderer->vram();
    for (int y = 0; y < 480; ++y) f.picture.insert(f.picture.end(), v + 1024 * y, v + 1024 * y + 640);
    run_vblanks(1);
    if (build) f.built = fe_build(f.ops, 1920, 1080);
    return f;
  }
  // The walk: SUBARU's page, its line-up, the new car's information page;
  // the used-car list (built as the page opens), its first car fetched and
  // its information page, BUY-CONFIRM, the purchase by the notice's link
  // action and the page it opens; then the new car's information page
  // again and its purchase. `each` sees each frame, named by its page.
  void dealer_walk(bool build, const std::function<void(const char* step, const Frame&)>& each) {
    each("SUBARU", frame("SUBARU", 1, kPage, build));
    each("SUBARU-NEW", frame("SUBARU-NEW", 0, kPage, build));
    new_car_view();
    each("SUBARU-NEW-INFO", frame("SUBARU-NEW-INFO", 0, kCarView, build));
    sh(kPageId, kUsedPage);
    each("SUBARU-USED-BUY", frame("SUBARU-USED-BUY", 0, kUsedList, build));
    sb(kListActive, 0);
    ASSERT_EQ(guest_call(tamenu_800116c8, {kCarList, 0}).v0, kCarFetched);
    ASSERT_EQ(lhu(kCarFetched + kCarNodeCar), 3u);  // Car3, the first offer
    sh(kPageId, 50);
    sw(kSpecNode, kCarFetched);
    sb(kSpecSource, kSpecModeDealer);
    each("SUBARU-USED-INFO", frame("SUBARU-USED-INFO", 1, kCarView, build));
    each("BUY-CONFIRM", frame("BUY-CONFIRM", 0, kPage, build));
    put_str(kAddName, "ADD");
    sw(kChosenLink, kAddName);
    sb(kNoticeByte, 0);
    guest_call(tamenu_80020688);
    each("BUY", frame("BUY", 0, kPage, build));
    // Then the new car, from its information page.
    new_car_view();
    each("SUBARU-NEW-INFO, then", frame("SUBARU-NEW-INFO", 0, kCarView, build));
    guest_call(tamenu_80020688);
    each("BUY, then", frame("BUY", 0, kPage, build));
  }
  // Money, the garage's count and car in use, its records and prices paid.
  static std::vector<uint8_t> career_after() {
    std::vector<uint8_t> out = get_bytes(kTamenuCareer + kCareerMoney, 4);
    for (uint32_t c : {kCareerCarCount, kCareerCar}) {
      const std::vector<uint8_t> b = get_bytes(kTamenuCareer + c, 2);
      out.insert(out.end(), b.begin(), b.end());
    }
    const std::vector<uint8_t> garage = get_bytes(kTamenuGarage, 4 * kGarageCarSize);
    const std::vector<uint8_t> paid = get_bytes(kTamenuCareer + kCareerPurchases, 16);
    out.insert(out.end(), garage.begin(), garage.end());
    out.insert(out.end(), paid.begin(), paid.end());
    return out;
  }
  static bool holds(const Frame& f, const std::string& s) { return has_text(f.ops, s); }

  using Walk = std::function<void(bool build, const std::function<void(const char* step, const Frame&)>& each)>;
  // The walk with the HD pages (each frame built) and with the redrawn menus
  // off (none built), each from a fresh start; the outcome of both must agree.
  template <class Outcome>
  void same_outcome_without_hd(const Walk& walk, Outcome (*outcome)()) {
    Outcome without{};
    for (bool hd : {false, true}) {
      TearDown();
      SetUp();
      if (!hd) config_set_mem("video.front_end", "0");
      walk(hd, [hd](const char* step, const Frame& f) { EXPECT_EQ(f.built, hd) << step; });
      if (!hd) without = outcome();
    }
    EXPECT_EQ(outcome(), without);
  }
  struct Shown {
    std::string step;
    std::vector<uint16_t> picture;
  };
  // The walk in preservation mode `mode`: first with the page step's body
  // alone in its slot, then as the product runs it, each from a fresh start;
  // each frame of the second is built by nobody and shows the first's
  // picture, and `kept` (the test's other cells, if any) reads the same at
  // every frame. Gives the first walk's frames.
  std::vector<Shown> preserved_frames(int mode, const Walk& walk,
                                      const std::function<std::vector<uint8_t>()>& kept = nullptr) {
    std::vector<Shown> alone;
    std::vector<std::vector<uint8_t>> cells;
    for (bool by_bodies : {true, false}) {
      TearDown();
      SetUp();
      config_original_game(mode);
      if (by_bodies) stand_in(TA_SLOT(tamenu_8001b93c), tamenu_8001b93c_orig);
      size_t k = 0;
      walk(!by_bodies, [&](const char* step, const Frame& f) {
        const std::vector<uint8_t> now = kept ? kept() : std::vector<uint8_t>{};
        if (by_bodies) {
          alone.push_back({step, f.picture});
          cells.push_back(now);
          return;
        }
        ASSERT_LT(k, alone.size());
        EXPECT_FALSE(f.built) << step;
        EXPECT_TRUE(f.picture == alone[k].picture) << step;
        EXPECT_EQ(now, cells[k]) << step;
        ++k;
      });
      if (!by_bodies) {
        EXPECT_EQ(k, alone.size());
      }
    }
    return alone;
  }
  uint32_t window_ = 0;
};

TEST_F(DealerDrawnE2e, EachDealerPageIsBuiltFromWhatTheGameDrew) {
  dealer_walk(true, [](const char* step, const Frame& f) {
    SCOPED_TRACE(step);
    EXPECT_EQ(fe_screen(), 12);
    EXPECT_TRUE(f.built);
    const std::string p = step;
    if (p == "SUBARU") {
      EXPECT_TRUE(holds(f, "AUTHORIZED DEALER  /  JAPAN"));
    } else if (p == "SUBARU-NEW") {
      EXPECT_TRUE(holds(f, "2 CARS ON THIS PAGE"));
      EXPECT_TRUE(holds(f, "4,100,000 Cr."));  // Car3's table price
    } else if (p == "SUBARU-NEW-INFO") {

      // The panel's print: the colour's name, PRICE: 4,100,000 (410,000,000
      // hundredths), DRIVETRAIN FR, 280 x 1,000 / 1,014 = 276 HP, 1,250 x
      // 2.2046 = 2,755 lb.
      EXPECT_TRUE(holds(f, "Arctic Silver"));
      EXPECT_TRUE(holds(f, "4,100,000 Cr."));
      EXPECT_TRUE(holds(f, "FR"));
      EXPECT_TRUE(holds(f, "276 HP"));
      EXPECT_TRUE(holds(f, "2,755 lb"));
      EXPECT_TRUE(holds(f, "Credits after: 900,000 Cr."));  // 5,000,000 - 4,100,000
      EXPECT_EQ(g_info_price, 4100000u);
    } else if (p == "SUBARU-USED-BUY") {
      // The list's rows as the game drew them: name, the offer's price (its
      // thousands x 1,000 hundredths).
      EXPECT_TRUE(holds(f, "Car3 Type S"));
      EXPECT_TRUE(holds(f, "390,000 Cr."));
      EXPECT_TRUE(holds(f, "Car0 GT"));
      EXPECT_TRUE(holds(f, "125,000 Cr."));
      EXPECT_FALSE(holds(f, "No used cars today."));
      // The game's bar on row 1: that row lit, shifted 14 to the right, and
      // named in the side panel; row 0 not.
      const auto row = [&](const char* name, float x) -> const UiItem* {
        for (const FeOp& o : f.ops)
          for (const UiItem& it : o.items)
            if (it.kind == UiItem::kText && it.text == name && it.x0 == x) return &it;
        return nullptr;
      };
      ASSERT_NE(row("Car0 GT", 370 + 14), nullptr);
      EXPECT_EQ(row("Car0 GT", 370 + 14)->colour, 0xff181210u);
      ASSERT_NE(row("Car3 Type S", 370), nullptr);
      EXPECT_EQ(row("Car3 Type S", 370)->colour, 0xffffffffu);
      EXPECT_NE(row("Car0 GT", 1330), nullptr);
    } else if (p == "SUBARU-USED-INFO") {
      // The used car's own price, printed by the panel, not the table's.
      EXPECT_TRUE(holds(f, "390,000 Cr."));
      EXPECT_FALSE(holds(f, "4,100,000 Cr."));
      EXPECT_TRUE(holds(f, "Credits after: 4,610,000 Cr."));
      EXPECT_EQ(g_info_price, 390000u);
      EXPECT_TRUE(g_used_info);
    } else if (p == "SUBARU-NEW-INFO, then") {
      EXPECT_TRUE(holds(f, "4,100,000 Cr."));
      EXPECT_TRUE(holds(f, "Credits after: 510,000 Cr."));  // 4,610,000 - 4,100,000
      EXPECT_FALSE(g_used_info);
    } else if (p == "BUY-CONFIRM") {
      EXPECT_TRUE(holds(f, "WILL YOU BUY?"));
      EXPECT_TRUE(holds(f, "390,000 Cr."));
    } else {
      EXPECT_TRUE(holds(f, "WELCOME TO YOUR GARAGE"));
    }
  });
  // Bought: the used Car3 for 390,000 credits, then the new one for its
  // table price, 4,100,000; the garage's third and fourth cars, each with
  // the price paid in hundredths; the car in use stays.
  EXPECT_EQ(lw(kTamenuCareer + kCareerMoney), kMoney - 390000 - 4100000);
  EXPECT_EQ(lhu(kTamenuCareer + kCareerCarCount), 4u);
  EXPECT_EQ(lhu(kTamenuCareer + kCareerCar), 0u);
  EXPECT_EQ(lw(kTamenuCareer + kCareerPurchases + 8), 39000000u);
  EXPECT_EQ(lw(kTamenuCareer + kCareerPurchases + 12), 410000000u);
}

// The purchase with the HD pages (each frame built) and without them (the
// redrawn menus off, no frame built): the same money and garage.
TEST_F(DealerDrawnE2e, ThePurchaseLeavesMoneyAndGarageAsWithoutTheHdPages) {
  same_outcome_without_hd([this](bool build, const auto& each) { dealer_walk(build, each); }, &career_after);
  EXPECT_EQ(lhu(kTamenuCareer + kCareerCarCount), 4u);
}

// In both preservation modes: each frame's picture, as the game drew it,
// is the walk's with the page step's body alone and no frame built; the
// pictures hold the game's drawing (the list window's band, the glyphs),
// written as PNGs.
TEST_F(DealerDrawnE2e, ThePreservationModesGiveTheGamesOwnFramesAsPictures) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    const std::vector<Shown> alone =
        preserved_frames(mode, [this](bool build, const auto& each) { dealer_walk(build, each); });
    ASSERT_GT(alone.size(), 3u);
    // The used list's frame: the band round the window (0x008080) and the glyphs' ink.
    const std::vector<uint16_t>& list = alone[3].picture;
    EXPECT_EQ(list[100 * 640 + 300] & 0x7fff, 16 | 16 << 5);  // 0x80 red and green, 5 bits a channel
    size_t ink = 0;
    for (uint16_t px : list) ink += (px & 0x7fff) != 0 && (px & 0x7fff) != (16 | 16 << 5);
    EXPECT_GT(ink, 100u);
    const std::string dir = raster_picture_dir();
    for (size_t i = 0; i < alone.size(); ++i) {
      RasterFrame picture(640, 480);
      for (size_t j = 0; j < alone[i].picture.size(); ++j) {
        const uint16_t px = alone[i].picture[j];
        for (int c = 0; c < 3; ++c) picture.px[j] |= uint32_t(((px >> (5 * c)) & 31) * 255 / 31) << (8 * c);
      }
      std::string name = alone[i].step;
      for (char& ch : name)
        if (ch == ' ' || ch == ',') ch = '_';
      raster_write_png(dir + "/dealer_e2e_" + std::to_string(mode) + "_" + std::to_string(i) + "_" + name + ".png",
                       picture);
    }
  }
}

// A tuning shop's part page drawn by the game itself through the same GPU
// run: the page step's pass over the page draws the shop's price panel
// (the offered part's price grouped in thousands, the car's power without
// and with it), read back by the renderer's capture on the synthetic menu
// font, nothing planted; the frame build makes the HD part page of it. The
// page's buy request opens the notice on the part's name; a confirm press
// on its "PAY" through the notice's screen handler pays and opens the
// outcome page; then the part page again, whose panel now prints the owned
// text. The
// offer stands made (the shop's item cells as the page switch leaves them;
// its record synthetic: kind 15, the slot-4 fitting, its price word at 20),
// and so do the owned-array look-up and the part data's application.
class ShopDrawnE2e : public DealerDrawnE2e {
 protected:
  static constexpr uint32_t kShopPage = 165, kPowerCode = 26;
  static constexpr uint32_t kPartRecord = 0x801d7e00;
  static constexpr uint32_t kPrice = 1200000;  // 12,000 credits in hundredths
  static constexpr uint32_t kFitTable = 0x8004fe94, kFitSlot4 = 0x80014c10;
  static constexpr uint32_t kPriceTable = 0x8004ff4c, kPriceWord20 = 0x800154e4;
  static constexpr uint32_t kOwnedText = 0x800a75ce, kFillerText = 0x800584f8;
  static constexpr uint32_t kOutcomesShop = 0x80054838, kNoticeName = 0x801d7e80;
  static uint32_t owned_array(uint32_t kind) { return kOwnedPartsArea + 40 * (kind - 15) + 3; }
  static void owned_lookup(CPU* cpu) { cpu->v0() = owned_array(cpu->a1()); }
  void SetUp() override {
    DealerDrawnE2e::SetUp();
    stand_in(TA_SLOT(tamenu_80031ec4), owned_lookup);
    stand_in(TA_SLOT(tamenu_80031b98), no_drawing);
    sw(kFitTable, kFitSlot4);
    sw(kPriceTable, kPriceWord20);
    for (uint32_t i = 0; i < 32; i += 4) sw(kPartRecord + i, 0);
    sw(kPartRecord + 20, kPrice);
    for (uint32_t i = 0; i < kShopItemBytes; i += 4) sw(kShopPartOffer + i, 0);
    sb(kShopPartOffer + kShopItemValid, 1);
    sb(kShopPartOffer + kShopItemKind, 15);
    sh(kShopPartOffer + kShopItemIndex, 1);
    sw(kShopPartOffer + kShopItemRecord, kPartRecord);
    sw(kCurrentShopItem, kShopPartOffer);
    for (uint32_t cell : {kShopOwned, kShopUnavailable, kShopBlocked}) sb(cell, 0);
    sb(kShopCarView, 0);
    // 280 and 310 PS, shown as 280 x 1,000 / 1,014 = 276 and 305 HP.
    sh(kShopPowerBefore, 280);
    sh(kShopPowerAfter, 310);
    sb(owned_array(15), 0);
    sh(kTamenuGarage + 4, 0);  // the car in use has no part in the slot
    // The panel's formats and the owned and filler texts (synthetic).
    put_str(0x80053f6c, "%d");
    put_str(0x80053f70, "%d %s");
    put_str(kOwnedText, "Purchased");
    put_str(kFillerText, "");
    put_str(0x80054714, "PAY");
    put_str(0x8005471c, "FITTED");
    // The notice the buy request opens (notice 0, its page's name), its
    // figures' format; the part's name by the name table's fallback, with
    // the car's two texts.
    put_str(kNoticeName, "NOTICE");
    sw(kNoticeNames, kNoticeName);
    put_str(0x8005466c, "%d %s");
    sw(0x8004fef4, 0x80015394);
    put_str(0x8004fed4, "Part");
    put_str(0x8004fedc, "%s %s");
    put_str(0x8004fee4, "%s/%s/%s");
    // The payment's outcome table for the shop, as the code lays its cases
    // out: paid (0 and 1) the fitted page, not enough money, nothing, the
    // five refusals.
    const uint32_t outcomes[9] = {0x800208a0, 0x800208a0, 0x800208d0, 0x80020cac, 0x800208ec,
                                  0x80020908, 0x80020924, 0x80020940, 0x8002095c};
    for (uint32_t i = 0; i < 9; ++i) sw(kOutcomesShop + 4 * i, outcomes[i]);
  }
  // The second turbo kit's page (its two version chips and BUY) as the page
  // switch to shop page 165 leaves it.
  Frame part_page(bool build) {
    sh(kPageId, kShopPage);
    sh(kPageFirstAttribute, kPowerCode);
    return frame("NISMO-TURBO22", 2, kOverlays, build);  // the cursor on BUY
  }
  // The part page; its buy request, which opens the notice on the part's
  // name, and the notice's frame by its screen handler; the confirm press on
  // its PAY link through the handler, the outcome page the payment opens
  // (the notice's handler drawing the power figures over it); the part page
  // again.
  void shop_walk(bool build, const std::function<void(const char* step, const Frame&)>& each) {
    each("part", part_page(build));
    ASSERT_EQ(guest_call(tamenu_8001ca90).v0, 1u);
    ASSERT_EQ(lhu(kPageId), kNoticePageId);
    each("NOTICE", frame("NOTICE", 0, kNotice, build));
    put_str(kAddName, "PAY");
    sw(kChosenLink, kAddName);
    sw(kFrameInput + kInputKind, kInputPressed);
    sw(kFrameInput + kPadButtons, 0x4000);  // cross
    guest_call(tamenu_80020cc4, {kFrameInput});
    each("FITTED", frame("FITTED", 0, kNotice, build));
    each("part, bought", part_page(build));
  }
  // Money, the garage, the part's slot, the owned flag and bit.
  static std::vector<uint8_t> outcome() {
    std::vector<uint8_t> out = career_after();
    out.push_back(uint8_t(lbu(kShopOwned)));
    out.push_back(uint8_t(lbu(owned_array(15))));
    return out;
  }
};

TEST_F(ShopDrawnE2e, ThePriceTheGamePrintedIsThePartPagesAndBuyingIsTheGames) {
  shop_walk(true, [](const char* step, const Frame& f) {
    SCOPED_TRACE(step);
    const std::string p = step;
    if (p == "NOTICE" || p == "FITTED") {
      // The game's own notice: about the part's name with the car's, and
      // after the payment on its figures' step.
      EXPECT_EQ(get_str(lw(kNoticeRecord)), "Part/Car0/GT");
      EXPECT_EQ(lbu(kNoticeStep), p == "FITTED" ? 1u : 0u);
      return;
    }
    EXPECT_EQ(fe_screen(), 12);
    EXPECT_TRUE(f.built);
    if (p == "part") {
      // The game's "12,000" at the panel's right edge: 12,000 credits, the
      // money after 5,000,000 - 12,000; the power rows.
      EXPECT_EQ(g_part_price, 12000u);
      EXPECT_TRUE(holds(f, "12,000 Cr."));
      EXPECT_TRUE(holds(f, "Credits after: 4,988,000 Cr."));
      EXPECT_TRUE(holds(f, "276 HP"));
      EXPECT_TRUE(holds(f, "305 HP  (+29)"));
      EXPECT_TRUE(holds(f, "BUY"));
    } else {
      EXPECT_TRUE(holds(f, "Purchased"));
      EXPECT_TRUE(holds(f, "Already fitted"));
      EXPECT_FALSE(holds(f, "12,000 Cr."));
    }
  });
  // Paid: 12,000 credits; the part in slot 4 of the car in use (its index
  // + 1), owned.
  EXPECT_EQ(lw(kTamenuCareer + kCareerMoney), kMoney - 12000);
  EXPECT_EQ(lhu(kTamenuGarage + 4), 2u);
  EXPECT_EQ(lbu(kShopOwned), 1u);
  EXPECT_EQ(lbu(owned_array(15)) & 2, 2u);
}

// Buying with the HD pages and without them (the redrawn menus off, no frame
// built): the same money, garage and owned part; in both preservation modes
// each frame's picture and the game's cursor cells are those of the walk
// with the page step's body alone.
TEST_F(ShopDrawnE2e, BuyingIsTheGamesWithTheHdPagesOffAndInThePreservationModes) {
  const Walk walk = [this](bool build, const auto& each) { shop_walk(build, each); };
  same_outcome_without_hd(walk, &outcome);
  const std::vector<uint8_t> without = outcome();
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    preserved_frames(mode, walk, [] { return get_bytes(kPagePointer, 28); });
    EXPECT_EQ(outcome(), without);
  }
}

// --- The career's own redrawn pages

constexpr uint32_t kPadRecord = 0x801d8000, kNoHandler = 0x80003000, kDrawAt = 0x801d8100;
constexpr uint32_t kNames = 0x801d8200;  // the page table's names
constexpr uint32_t kNameAt = 0x801d8300;  // a name the test hands over
constexpr uint32_t kChosenName = 0x800a7aec, kWashLinkName = 0x80055000, kWashExitName = 0x80054ff8;
constexpr uint16_t kRight = 0x20, kDown = 0x40, kLeft = 0x80;
constexpr uint32_t kWhite = 0xffffffffu, kLight = 0xffe8dcd6u;

// The pages and their ids: three columns and the rail's exit; eight test
// rows and the exit; the entry page's ENTRY and its exit; the wash button.
const MapArea kRailExit = {20, 400, 60, 430, "EXIT.HTM"};
std::vector<MapArea> columns() {
  return {{100, 100, 200, 300, "COLUMN-1"}, {220, 100, 320, 300, "COLUMN-2"}, {340, 100, 440, 300, "COLUMN-3"},
          kRailExit};
}
std::vector<MapArea> test_rows() {
  std::vector<MapArea> rows;
  for (uint16_t k = 0; k < 8; ++k)
    rows.push_back({430, uint16_t(40 + 40 * k), 600, uint16_t(70 + 40 * k), "TEST-" + std::to_string(k + 1)});
  rows.push_back(kRailExit);
  return rows;
}
struct CareerPage {
  const char* name;
  uint16_t id;
  std::vector<MapArea> areas;
};
const std::vector<CareerPage>& career_pages() {
  static const std::vector<CareerPage> pages = {
      {"LICENSE", 8, columns()},
      {"LICENSE-A", 10, test_rows()},
      {"MTEST", 40, columns()},
      {"MTEST-1000", 42, {{400, 100, 600, 300, "ENTRY"}, kRailExit}},
      {"WASH", 49, {{480, 220, 620, 360, "wash"}, kRailExit}},
  };
  return pages;
}

std::vector<UiItem> items_of(const std::vector<FeOp>& ops) {
  std::vector<UiItem> out;
  for (const FeOp& o : ops) out.insert(out.end(), o.items.begin(), o.items.end());
  return out;
}
const UiItem* text_of(const std::vector<UiItem>& items, const std::string& s) {
  for (const UiItem& it : items)
    if (it.kind == UiItem::kText && it.text == s) return &it;
  return nullptr;
}
// The wash's bubbles: their rims' colour.
int bubbles(const std::vector<UiItem>& items) {
  int n = 0;
  for (const UiItem& it : items) n += it.kind == UiItem::kDisc && (it.colour & 0xffffffu) == 0xfff0dcu;
  return n;
}

class CareerPagesE2e : public CareerHdPagesE2e {
 protected:
  void SetUp() override {
    CareerHdPagesE2e::SetUp();
    stand_in(TA_SLOT(tamenu_8001b9bc), [](CPU*) {});  // the page's drawing area
    stand_in(TA_SLOT(tamenu_80012504), [](CPU*) {});  // the page's music
    stand_in(TA_SLOT(tamenu_800123bc), [](CPU*) {});  // sounds
    // The wash's car view, its button's shade and pulse, the model's dirt.
    for (NativeFn* slot : {&TA_SLOT(tamenu_8001dd40), &TA_SLOT(tamenu_8001b810), &TA_SLOT(tamenu_8001b85c),
                           &TA_SLOT(tamenu_8001e3b8)})
      stand_in(*slot, [](CPU*) {});
    std::vector<std::pair<std::string, Bytes>> files;
    for (const CareerPage& p : career_pages())
      files.push_back({p.name, image_map_areas(std::string(p.name) + ".HTM", p.areas)});
    plant_pages(files);
    // The page table of these pages (synthetic); the names the id opener
    // knows beside it name none of them.
    uint32_t name = kNames, i = 0;
    for (const CareerPage& p : career_pages()) {
      put_str(name, p.name);
      sw(kPageTable + kPageEntryBytes * i, name);
      sh(kPageTable + kPageEntryBytes * i + kPageEntryId, p.id);
      sb(kPageTable + kPageEntryBytes * i + kPageEntryCode, 0);
      sb(kPageTable + kPageEntryBytes * i + kPageEntryMaker, 0);
      name += 16, ++i;
    }
    sw(kPageTable + kPageEntryBytes * i, 0), sh(kPageTable + kPageEntryBytes * i + kPageEntryId, 0xffff);
    for (uint32_t a : {0x80053454u, 0x80053460u, 0x800a7794u}) put_str(a, "-");
    for (uint32_t a = 0x80053470; a <= 0x80053540; a += 4) put_str(a, "-");
    // The direction tables (of the tests' own): up 1, right 2, down 3, left 4.
    for (uint32_t n = 0; n < 16; ++n) sb(kDirectionCodesA + n, 0), sb(kDirectionCodesB + n, 0);
    sb(kDirectionCodesA + 1, 1), sb(kDirectionCodesA + 8, 2), sb(kDirectionCodesA + 2, 3), sb(kDirectionCodesA + 4, 4);
    const int16_t vectors[5][2] = {{0, 0}, {0, -4096}, {4096, 0}, {0, 4096}, {-4096, 0}};
    for (uint32_t k = 0; k < 5; ++k) {
      sh(kDirectionVectors + 4 * k, uint16_t(vectors[k][0]));
      sh(kDirectionVectors + 4 * k + 2, uint16_t(vectors[k][1]));
    }
    sb(kMapLockOut, 0), sb(kListActive, 0), sw(kPointerGlide, 0);
    sw(kScreenRecord + kScreenHandler, kNoHandler);
    plant(kNoHandler, [](CPU*) {});
    for (uint32_t k = 0; k < 16; k += 4) sw(kPadRecord + k, 0);
    put_str(kWashLinkName, "wash");
    put_str(kWashExitName, "exit");
    // One car in the garage, dirty; 1,000 credits.
    sh(kTamenuCareer + kCareerCarCount, 1);
    sh(kTamenuCareer + kCareerCar, 0);
    sh(kTamenuCareer + kCareerGarage, 5);
    sh(kTamenuCareer + kCareerGarage + kGarageDirtLevel, 1200);
    sw(kTamenuCareer + kCareerMoney, 100000);
  }

  // The page opened by the page switch as a link to it does, shown by the
  // engine, its items built and the pointer put on the first.
  void open(const char* name) {
    put_str(kNameAt, name);
    guest_call(tamenu_80021ed8, {kNameAt});
    show(name);
    guest_call(tamenu_80017990);
    guest_call(tamenu_8001067c, {0});
  }
  // One frame: the screen's frame work (the wash's handler draws its page
  // through the page step; on the other pages the page step alone), the map
  // input of the pad record holding `held`, the vertical blank; then the
  // game's printed runs and, with `build`, the front end's frame build.
  std::vector<UiItem> frame(uint16_t held, bool alone, bool build, const std::vector<FeString>& printed = {}) {
    sh(kPadRecord + 2, held);
    if (lw(kScreenRecord + kScreenHandler) == kWashHandler) {
      sw(kDrawAt + 0x40 + kInputKind, kInputFrame);
      sw(kDrawAt + 0x40 + kInputSlot, kDrawAt);
      guest_call(tamenu_80026fb0, {kDrawAt + 0x40});
    } else {
      guest_call(alone ? tamenu_8001b93c_orig : tamenu_8001b93c, {kDrawAt});
    }
    guest_call(alone ? tamenu_80028b18_orig : tamenu_80028b18, {kPadRecord, 0});
    run_vblanks(1);
    for (const FeString& r : printed) fe_note_string(r.text.c_str(), r.x0, r.y0, r.x1, r.y1, r.height, 0xffffff);
    fe_frame_done();
    std::vector<FeOp> ops;
    built = build && fe_build(ops, 1920, 1080);
    return items_of(ops);
  }
  // The scripted pad on the page: each move held for a frame, then frames
  // with nothing held until the pointer rests; `each` sees every frame.
  void drive(const std::vector<uint16_t>& moves, bool alone, bool build,
             const std::function<void(const std::vector<UiItem>&)>& each, const std::vector<FeString>& printed = {}) {
    each(frame(0, alone, build, printed));
    for (uint16_t m : moves) {
      each(frame(m, alone, build, printed));
      for (int n = 0; n < 40 && lw(kPointerGlide) != 0; ++n) each(frame(0, alone, build, printed));
    }
  }
  bool built = false;
};

// The lit column's name, at its column's top + 330 (lit 254, else 268).
void expect_lit_column(const std::vector<UiItem>& items, const char* const names[3], float lit_y, float y,
                       uint32_t cursor) {
  for (uint32_t j = 0; j < 3; ++j) {
    const UiItem* t = text_of(items, names[j]);
    ASSERT_NE(t, nullptr) << names[j];
    EXPECT_FLOAT_EQ(t->y0, j == cursor ? lit_y : y) << names[j] << " cursor " << cursor;
  }
}

TEST_F(CareerPagesE2e, EachPageIsTheCareerPageScreenWithTheLitItemTheGamesCursor) {
  // The licence centre: right, right, right to the rail (none lit).
  open("LICENSE");
  EXPECT_EQ(lhu(kPageId), 8u);
  EXPECT_FALSE(ta_dealer_page());
  EXPECT_FALSE(ta_race_page());
  static const char* const kLicences[3] = {"B-CLASS LICENSE", "A-CLASS LICENSE", "INTERNATIONAL A-CLASS LICENSE"};
  std::vector<uint32_t> cursors;
  drive({kRight, kRight}, false, true, [&](const std::vector<UiItem>& items) {
    EXPECT_EQ(fe_screen(), 12);
    EXPECT_TRUE(built);
    EXPECT_NE(text_of(items, "Get your licenses for race participation"), nullptr);
    const uint32_t c = lw(kPointerCurrent);
    if (cursors.empty() || cursors.back() != c) cursors.push_back(c);
    expect_lit_column(items, kLicences, 254 + 330, 268 + 330, c);
  });
  EXPECT_EQ(cursors, (std::vector<uint32_t>{0, 1, 2}));

  // The A list: down twice; three times the game printed, one a '-' time,
  // and the total below the eighth row.
  open("LICENSE-A");
  EXPECT_EQ(lhu(kPageId), 10u);
  const std::vector<FeString> printed = {{"1:02:345", 440, 50, 520, 60, 10, 0},
                                         {"  0:59:000", 440, 90, 520, 100, 10, 0},
                                         {"-:--:---", 440, 130, 520, 140, 10, 0},
                                         {"3:01:345", 440, 380, 520, 390, 10, 0}};
  cursors.clear();
  drive(
      {kDown, kDown}, false, true,
      [&](const std::vector<UiItem>& items) {
        EXPECT_EQ(fe_screen(), 12);
        const uint32_t c = lw(kPointerCurrent);
        if (cursors.empty() || cursors.back() != c) cursors.push_back(c);
        for (int k = 0; k < 8; ++k) {
          // The row's code (the description panel's, at 340, aside): the lit row stands out.
          const UiItem* code = nullptr;
          for (const UiItem& it : items)
            if (it.kind == UiItem::kText && it.text == "A-" + std::to_string(k + 1) && it.x0 > 800) code = &it;
          ASSERT_NE(code, nullptr);
          EXPECT_FLOAT_EQ(code->x0, uint32_t(k) == c ? 828 + 52 : 810 + 52) << k;
        }
        // The times at the rows' right end, 78 apart from 236 + 33.
        const auto row_time = [&](const char* t) -> const UiItem* {
          for (const UiItem& it : items)
            if (it.kind == UiItem::kText && it.text == t && it.x0 == 1784) return &it;
          return nullptr;
        };
        const char* const kTimes[3] = {"1'02.345", "0'59.000", "-'--.---"};
        for (int k = 0; k < 3; ++k) {
          ASSERT_NE(row_time(kTimes[k]), nullptr) << k;
          EXPECT_FLOAT_EQ(row_time(kTimes[k])->y0, 236 + 78 * k + 33);
        }
        EXPECT_NE(text_of(items, "3'01.345"), nullptr);  // TOTAL TIME
        // YOUR TIME: the lit test's time a second time.
        static const char* const kShown[3] = {"1'02.345", "0'59.000", "-'--.---"};
        ASSERT_LT(c, 3u);
        int shown = 0;
        for (const UiItem& it : items) shown += it.kind == UiItem::kText && it.text == kShown[c];
        EXPECT_EQ(shown, 2);
      },
      printed);
  EXPECT_EQ(cursors, (std::vector<uint32_t>{0, 1, 2}));

  // The machine test: right once; its entry page: left to the exit.
  open("MTEST");
  EXPECT_EQ(lhu(kPageId), 40u);
  static const char* const kTests[3] = {"0-400 m TIME TRIAL", "0-1000 m TIME TRIAL", "TEST YOUR MAXIMUM SPEED"};
  cursors.clear();
  drive({kRight}, false, true, [&](const std::vector<UiItem>& items) {
    EXPECT_EQ(fe_screen(), 12);
    const uint32_t c = lw(kPointerCurrent);
    if (cursors.empty() || cursors.back() != c) cursors.push_back(c);
    expect_lit_column(items, kTests, 254 + 312, 268 + 312, c);
  });
  EXPECT_EQ(cursors, (std::vector<uint32_t>{0, 1}));
  open("MTEST-1000");
  EXPECT_EQ(lhu(kPageId), 42u);
  cursors.clear();
  drive({kLeft}, false, true, [&](const std::vector<UiItem>& items) {
    EXPECT_EQ(fe_screen(), 12);
    const uint32_t c = lw(kPointerCurrent);
    if (cursors.empty() || cursors.back() != c) cursors.push_back(c);
    EXPECT_NE(text_of(items, "Try the 1,000 meter test!!"), nullptr);
    ASSERT_NE(text_of(items, "ENTRY"), nullptr);
    EXPECT_EQ(text_of(items, "ENTRY")->colour, c == 0 ? kWhite : kLight);
  });
  EXPECT_EQ(cursors, (std::vector<uint32_t>{0, 1}));
}

TEST_F(CareerPagesE2e, TheWashOfADirtyCarStartsTheBubblesTheFrameAfterTheDirtClears) {
  const uint32_t dirt = kTamenuCareer + kCareerGarage + kGarageDirtLevel;
  open("WASH");
  ASSERT_EQ(lw(kScreenRecord + kScreenHandler), kWashHandler);  // the wash's own handler
  for (int f = 0; f < 3; ++f) {
    const std::vector<UiItem> items = frame(0, false, true);
    EXPECT_EQ(fe_screen(), 12);
    EXPECT_NE(text_of(items, "Dirty:"), nullptr);
    EXPECT_EQ(bubbles(items), 0);
  }
  // The confirm over the wash link: 50 credits paid, the dirt word cleared.
  put_str(kNameAt, "wash");
  sw(kChosenName, kNameAt);
  EXPECT_EQ(guest_call(tamenu_80026d4c).v0, 1u);
  EXPECT_EQ(lhu(dirt), 0u);
  EXPECT_EQ(lw(kTamenuCareer + kCareerMoney), 100000u - 50);
  std::vector<UiItem> items = frame(0, false, true);
  EXPECT_EQ(bubbles(items), 46);  // the first clean frame: every bubble low in the picture
  ASSERT_NE(text_of(items, "SPARKLING CLEAN"), nullptr);
  EXPECT_NE(text_of(items, "Clean: nothing to wash."), nullptr);
  for (int t = 1; t < 180; ++t) {
    items = frame(0, false, true);
    ASSERT_NE(text_of(items, "SPARKLING CLEAN"), nullptr) << t;
  }
  items = frame(0, false, true);  // 180 frames on
  EXPECT_EQ(text_of(items, "SPARKLING CLEAN"), nullptr);
  EXPECT_EQ(bubbles(items), 0);
  EXPECT_EQ(fe_screen(), 12);
}

TEST_F(CareerPagesE2e, ThePreservationModesLeaveEachFrameTheGamesOwn) {
  auto walk = [&](bool alone, int mode) {
    for (const char* page : {"LICENSE", "LICENSE-A", "MTEST", "MTEST-1000"}) {
      open(page);
      drive({kRight, kDown, kLeft}, alone, !alone, [&](const std::vector<UiItem>& items) {
        if (alone) return;
        EXPECT_EQ(built, mode == 0);
        EXPECT_EQ(items.empty(), mode != 0);
        EXPECT_EQ(fe_screen() == 12, mode == 0);
      });
    }
    open("WASH");
    for (int f = 0; f < 4; ++f) {
      if (f == 2) {
        put_str(kNameAt, "wash");
        sw(kChosenName, kNameAt);
        guest_call(tamenu_80026d4c);
      }
      const std::vector<UiItem> items = frame(0, alone, !alone);
      if (!alone) {
        EXPECT_EQ(bubbles(items), 0);
        EXPECT_EQ(fe_screen() == 12, mode == 0);
      }
    }
  };
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    std::vector<uint8_t> alone;
    for (bool by_bodies : {true, false}) {
      TearDown();
      SetUp();
      config_original_game(mode);
      walk(by_bodies, mode);
      if (by_bodies) alone = main_ram();
    }
    EXPECT_EQ(ram_differences(alone), 0u);
  }
}

// The way to a championship's race information through the page engine:
// the race menu on TIME TRIAL, the TA LEAGUE list on the Sunday cup, the
// cup's page on ENTRY and on RACE INFO, and the information the game prints;
// each frame's HD page follows the game's cursor and reads its printed text.
TEST_F(RaceHomeE2e, TheRacePagesFollowTheGamesCursorToRaceInformation) {
  auto text = [](const std::vector<UiItem>& texts, const std::string& s, float size) -> const UiItem* {
    for (const UiItem& t : texts)
      if (t.text == s && t.size == size) return &t;
    return nullptr;
  };
  std::vector<UiItem> t = visit("TAF", 2, false);
  EXPECT_EQ(ta_race::g_kind, 4);
  ASSERT_NE(text(t, "TIME TRIAL", 42), nullptr);  // the panel's title: the cursor's kind
  EXPECT_FLOAT_EQ(text(t, "TIME TRIAL", 42)->x0, 340);
  EXPECT_EQ(text(t, "MEMORY CARD BATTLE", 30), nullptr);
  t = visit("TAF", 0, false);
  EXPECT_NE(text(t, "TA LEAGUE", 42), nullptr);
  EXPECT_EQ(text(t, "TIME TRIAL", 42), nullptr);

  t = visit("TAF-TA", 1, false);
  EXPECT_EQ(ta_race::g_kind, 5);
  EXPECT_EQ(lw(kPointerCurrent), 1u);
  ASSERT_NE(text(t, "SUNDAY CUP", 40), nullptr);  // the event's panel
  EXPECT_FLOAT_EQ(text(t, "SUNDAY CUP", 40)->x0, 340);

  t = visit("TAF-TA-S", 0, false);
  EXPECT_EQ(ta_race::g_kind, 11);
  ASSERT_NE(find(t, "Enter the series"), nullptr);
  EXPECT_EQ(find(t, "Enter the series")->colour, 0xffdcecffu);  // ENTRY lit
  EXPECT_EQ(find(t, "RACE INFO")->colour, 0xffffffffu);
  t = visit("TAF-TA-S", 1, false);
  EXPECT_EQ(find(t, "Enter the series")->colour, 0xffae9e96u);
  EXPECT_EQ(find(t, "RACE INFO")->colour, 0xff181210u);  // the card lit

  t = visit("RACE-INFO", 0, false, true,
            {{"RACE INFO", 250, 20, 390, 36, 16, 0},
             {"1 TRIAL MOUNTAIN", 40, 145, 200, 155, 10, 0},
             {"2 GRAND VALLEY SPEEDWAY II", 40, 165, 300, 175, 10, 0},
             {"P.P. BONUS", 330, 200, 420, 210, 10, 0},
             {"3000", 340, 215, 380, 225, 10, 0}});
  EXPECT_EQ(ta_race::g_kind, 12);
  EXPECT_TRUE(built);
  EXPECT_NE(find(t, "SUNDAY CUP"), nullptr);  // the title: the event looked at
  EXPECT_NE(find(t, "TRIAL MOUNTAIN", 420), nullptr);
  EXPECT_NE(find(t, "GRAND VALLEY SPEEDWAY REVERSE", 420), nullptr);
  EXPECT_NE(find(t, "3,000 Cr."), nullptr);
  EXPECT_NE(find(t, "License holders, no restriction on car type", 1180), nullptr);  // the cup's rule
}

TEST_F(RaceHomeE2e, ThePreservationModesDrawNoRaceListAndLeaveMemoryAsTheWalkAlone) {
  const std::vector<FeString> info = {{"1 TRIAL MOUNTAIN", 40, 145, 200, 155, 10, 0},
                                      {"P.P. BONUS", 330, 200, 420, 210, 10, 0},
                                      {"3000", 340, 215, 380, 225, 10, 0}};
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    std::vector<uint8_t> alone;
    for (bool build : {false, true}) {
      TearDown();
      SetUp();
      config_original_game(mode);
      const struct {
        const char* page;
        int cursor;
      } walk[] = {{"TAF", 2}, {"TAF-TA", 1}, {"TAF-TA-S", 0}, {"TAF-TA-S", 1}, {"RACE-INFO", 0}};
      for (const auto& w : walk) {
        const bool printed = std::string(w.page) == "RACE-INFO";
        const std::vector<UiItem> t = visit(w.page, w.cursor, false, build, printed ? info : std::vector<FeString>{});
        if (!build) continue;
        EXPECT_EQ(built, mode == 0) << w.page;
        EXPECT_EQ(t.empty(), mode != 0) << w.page;
      }
      if (!build) alone = main_ram();
    }
    EXPECT_EQ(ram_differences(alone), 0u);
  }
}

}  // namespace
