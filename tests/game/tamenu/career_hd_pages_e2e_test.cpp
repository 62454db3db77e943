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
// carinfo.txt unopened. The race pages: the TA LEAGUE list and MY HOME
// opened by the engine and stepped by the career page step's hook, which
// puts the league's cursor back on the entry last looked at and keeps it
// off MY HOME's load/save button; then MY HOME, the garage and a garage
// car's page, each stepped the same way and built by the front end's frame
// build for the career page screen: each frame's HD page is that of the page
// shown, the garage car's figures those the game printed (captured runs of
// the test's own), and the preservation modes build nothing and leave
// memory as the walk alone. The link codes stand in (every page link a plain
// link with an area, the link "NOAREA" none), and so do the page frame
// step's drawing under the hook and its printing of the car's figures.
#include "career_hd_pages_e2e_test.routines.h"
#include "frontend/career_pages.h"
#include "frontend/fe_notes.h"
#include "frontend/fe_ops.h"
#include "frontend/ta_race.h"
#include "frontend/ta_race_pages.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_car_text.h"
#include "frontend/ta_dealer.h"
#include "frontend/ta_dealer_model.h"
#include "frontend/ta_page.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_state.h"
#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/cars/spec_page.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/tamenu_data.h"
#include "render/draw_device.h"
#include "settings/config.h"
#include "tests/fakes/fakes.h"
#include "tests/game/ram_compare_kit.h"
#include "tests/game/tamenu/career_cars_kit.h"
#include "tests/game/tamenu/page_kit.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ta_dealer;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kNewCarCell = kShownCar + kCarNodeCar;
constexpr uint32_t kMapOpcode = 22, kLinkOpcode = 5, kTitleOpcode = 13, kSettingsOpcode = 47;

void two_blanks(CPU* cpu) {
  CALL_RA(tamenu_8004ec50, kCallRa, 0u);
  CALL_RA(tamenu_8004ec50, kCallRa, 0u);
}

// Every link a plain link (code 3, an area of the map) but "NOAREA" (none).
void link_code(CPU* cpu) { cpu->v0() = get_str(cpu->a0(), 64) == "NOAREA" ? 0 : 3; }

// A dealer page: its links in an image map, 50 x 30 each, the i-th at
// (40 + 60 i, 200); the rail's five after the content links, unless `rail`
// is false (an event page's two or three items).
Bytes dealer_page(const std::string& file, std::vector<std::string> links, bool rail = true) {
  if (rail)
    for (const char* r : {"EXIT.HTM", "MAP.HTM", "GO-RACE.HTM", "HOME.HTM", "SPARE.HTM"}) links.push_back(r);
  Bytes b = {'@', '(', '#', ')', 'T', 'A', 'H', 'T', 'M', 'L', 1, 0, 0, 0, 0, 0};
  auto w16 = [&](uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); };
  auto str = [&](const std::string& s) {
    b.push_back(uint8_t(s.size()));
    b.insert(b.end(), s.begin(), s.end());
  };
  b.push_back(kTitleOpcode), b.push_back(2), str(file);
  b.push_back(kMapOpcode), str("MAP");
  for (size_t i = 0; i < links.size(); ++i) {
    const uint32_t x = 40 + 60 * uint32_t(i);
    b.push_back(kLinkOpcode), b.push_back(1), w16(4);
    for (uint32_t v : {x, 200u, x + 50, 230u}) w16(v);
    str(links[i]);
  }
  b.push_back(kMapOpcode | 0x80), b.push_back(kSettingsOpcode | 0x80), b.push_back(kTitleOpcode | 0x80);
  b.push_back(0), b.push_back(0xaf), b.push_back(0x8d);
  return b;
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
    plant_intr_cells(false);
    start_manager();
    start_clock();
    g_page_stand_ins.closing = two_blanks;
    stand_in(TA_SLOT(tamenu_80017d18), link_code);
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
        {"TAF", dealer_page("TAF.HTM", {"TAF-TA.HTM", "TAF-SPECIAL.HTM", "TAF-TT.HTM", "TAF-SPOT.HTM", "VS"})},
        {"TAF-TA-S", dealer_page("TAF-TA-S.HTM", {"CHAMP_CS", "RACE_INFO"}, false)},
        {"RACE-INFO", dealer_page("RACE-INFO.HTM", {})},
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
TEST_F(CareerHdPagesE2e, ThePreservationModesAskNothingAndLeaveMemoryAsTheWalkAlone) {
  const std::string path = car_text_path(render_module_dir());
  EXPECT_EXIT(
      {
        for (int mode : {0, 1, 2}) {
          SCOPED_TRACE(mode);
          std::vector<uint8_t> alone;
          for (bool asked : {false, true}) {
            TearDown();
            SetUp();
            config_original_game(mode);
            walk(asked);
            if (!asked) alone = main_ram();
          }
          EXPECT_EQ(ram_differences(alone), 0u);
          if (mode != 0) {
            EXPECT_EQ(g_view_frame, ~uint64_t(0));  // nothing classified
            EXPECT_NE(fe_screen(), 12);
          } else {
            EXPECT_NE(g_view_frame, ~uint64_t(0));
          }
        }
        // Written after the walks: a file read before would not be read again.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("[CINSKYN]\np=A car.\n", f);
        std::fclose(f);
        EXPECT_NE(car_text("CINSKYN"), nullptr);
        std::filesystem::remove(path);
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

void frame_step_drawing(CPU*) {}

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
  auto step = [] {
    hook_ta_page(&g_cpu, frame_step_drawing);
    return lw(kPointerCurrent);
  };
  page("TAF-TA", 0);
  EXPECT_EQ(step(), 1u);  // TAF-TA-S
  EXPECT_TRUE(ta_race_page());
  EXPECT_EQ(fe_screen(), 12);
  run_vblanks(1);
  ta_put_pointer(2);  // the player on TAF-TA-G
  EXPECT_EQ(step(), 2u);
  page("HOME", 2);
  EXPECT_TRUE(ta_race_page());
  EXPECT_EQ(ta_race::g_kind, 1);
  EXPECT_EQ(step(), 0u);  // GARAGE.HTM
  page("TAF-TA", 3);
  EXPECT_EQ(step(), 2u);
  FeTaPage p;
  ASSERT_TRUE(fe_ta_page(p));
  EXPECT_EQ(p.links[size_t(p.current)].name, "TAF-TA-G.HTM");
}

// MY HOME, the garage and its car's page through the page engine and the
// page step, each frame built for the screen as the front end builds it.
class RaceHomeE2e : public CareerHdPagesE2e {
 protected:
  void SetUp() override {
    CareerHdPagesE2e::SetUp();
    sh(kPageId, 50);  // a page of no other HD share's
    // The garage: catalogue cars 0 and 5, the first in use; car 5 weighs 1,000 kg at 280 PS.
    sh(kTamenuCareer + kCareerCarCount, 2);
    sh(kTamenuCareer + kCareerCar, 0);
    sh(kTamenuCareer + kCareerGarage, 0);
    sh(kTamenuCareer + kCareerGarage + kGarageCarSize, 5);
    sh(career_cars_test::catalogue_record(5) + kCatalogueWeight, 1000);
    sh(career_cars_test::catalogue_record(5) + kCataloguePower, 280);
    ta_garage_list_fake() = {};
    ta_garage_list_fake().car = 1;
  }
  void TearDown() override {
    ta_garage_list_fake() = {};
    CareerHdPagesE2e::TearDown();
  }
  // The page opened, its items built, the cursor put; the next frame, the
  // page step's hook, the game's printed runs of that frame; then the frame's
  // build (`build` false: none). The build's texts.
  std::vector<UiItem> visit(const char* name, int cursor, const std::vector<FeString>& printed, bool build = true) {
    show(name);
    guest_call(tamenu_80017990);
    ta_put_pointer(cursor);
    run_vblanks(1);
    hook_ta_page(&g_cpu, frame_step_drawing);
    for (const FeString& r : printed) fe_note_string(r.text.c_str(), r.x0, r.y0, r.x1, r.y1, r.height, 0xffffff);
    fe_frame_done();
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
    const std::vector<FeString> figures = {{"DRIVETRAIN", 300, 200, 360, 210, 10, 0},
                                           {"4 W D", 370, 200, 390, 210, 10, 0},
                                           {"2 8 0 HP", 300, 230, 360, 240, 10, 0}};
    const std::vector<UiItem> home = visit("HOME", 1, {}, build);
    if (each) each(0, home);
    const std::vector<UiItem> garage = visit("GARAGE", 0, {}, build);
    if (each) each(1, garage);
    const std::vector<UiItem> car = visit("GARAGE-CAR", 1, figures, build);
    if (each) each(2, car);
  }
  static const UiItem* find(const std::vector<UiItem>& texts, const std::string& s, float x = -1) {
    for (const UiItem& t : texts)
      if (t.text == s && (x < 0 || t.x0 == x)) return &t;
    return nullptr;
  }
  bool built = false;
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
      EXPECT_EQ(ta_garage_list_fake().builds, std::vector<bool>{true});  // the cursor on the list
    } else {
      EXPECT_NE(find(texts, "Car5", 1920 - 576), nullptr);
      EXPECT_NE(find(texts, "IN YOUR GARAGE"), nullptr);
      ASSERT_NE(find(texts, "4WD"), nullptr);
      ASSERT_NE(find(texts, "280 HP"), nullptr);
      EXPECT_FLOAT_EQ(find(texts, "280 HP")->y0, find(texts, "4WD")->y0 + 52);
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
  std::vector<UiItem> t = visit("TAF", 2, {});
  EXPECT_EQ(ta_race::g_kind, 4);
  ASSERT_NE(text(t, "TIME TRIAL", 42), nullptr);  // the panel's title: the cursor's kind
  EXPECT_FLOAT_EQ(text(t, "TIME TRIAL", 42)->x0, 340);
  EXPECT_EQ(text(t, "MEMORY CARD BATTLE", 30), nullptr);
  t = visit("TAF", 0, {});
  EXPECT_NE(text(t, "TA LEAGUE", 42), nullptr);
  EXPECT_EQ(text(t, "TIME TRIAL", 42), nullptr);

  t = visit("TAF-TA", 1, {});
  EXPECT_EQ(ta_race::g_kind, 5);
  EXPECT_EQ(lw(kPointerCurrent), 1u);
  ASSERT_NE(text(t, "SUNDAY CUP", 40), nullptr);  // the event's panel
  EXPECT_FLOAT_EQ(text(t, "SUNDAY CUP", 40)->x0, 340);

  t = visit("TAF-TA-S", 0, {});
  EXPECT_EQ(ta_race::g_kind, 11);
  ASSERT_NE(find(t, "Enter the series"), nullptr);
  EXPECT_EQ(find(t, "Enter the series")->colour, 0xffdcecffu);  // ENTRY lit
  EXPECT_EQ(find(t, "RACE INFO")->colour, 0xffffffffu);
  t = visit("TAF-TA-S", 1, {});
  EXPECT_EQ(find(t, "Enter the series")->colour, 0xffae9e96u);
  EXPECT_EQ(find(t, "RACE INFO")->colour, 0xff181210u);  // the card lit

  t = visit("RACE-INFO", 0,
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
        const std::vector<UiItem> t = visit(w.page, w.cursor, printed ? info : std::vector<FeString>{}, build);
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
