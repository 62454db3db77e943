// The pre-race screens through the real run time: the settings run started
// by the race flow's call runs the before-race menu, the car-settings menu,
// the change-parts menu and the part chooser on the real frame-loop runner
// paced by vertical blanks, the controller library reading the run time's
// pad from a scripted report, the menu framework's logic, slides and screen
// drawer, every frame drawn by the graphics library through DMA onto the
// software renderer. The player opens the car settings, change parts,
// category 0, its row 0, moves to choice 1 of the chooser (waiting for the
// chart's trials to end) and fits it, backs out to the before-race menu and
// answers question B on its right side.
//
// Stood in: the menu music, sounds and CD calls, the menu graphics loader,
// the big text and its widths, the generic menu's drawing, the parts table
// and the chart, the car's and the course's names, the car data queries
// (three records of section 27, all the car's, grades 0, 1 and 5, the first
// two owned), the car recompute, the performance computation, the car
// object. The descriptors, case tables, menus, tables and texts are
// synthetic but plausible.
#include "frontend/fe_build.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_prerace.h"
#include "settings/config.h"
#include "tests/game/common/lib_kit.h"
#include "game/common/cars/car_params.h"
#include "game/common/cars/race_entry.h"
#include "game/common/sdk/sys/display_state.h"
#include "game/common/menus/gen_menu.h"
#include "game/tamain/menus/prerace_cells.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/settings/parts_category_bar.h"
#include "game/tamain/settings/parts_compare_work.h"
#include "game/tamain/settings/parts_menu_state.h"
#include "game/tamain/settings/parts_table.h"
#include "prerace_e2e_test.routines.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/common/sdk/pad/pad_cells_kit.h"
#include "tests/game/common/sdk/pad/pad_run.h"
#include "tests/game/tamain/menus/menu_font_kit.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace ts = tamain_screen;
using tamain_screen::press;
using tamain_screen::top_screen;
using tamain_screen::standing;
namespace mf = menu_font;

constexpr uint32_t kCar = 0x800bb7c0, kFieldOf27 = 22, kCarNumber = 0x45;
constexpr uint32_t kName = 0x80130000, kEmpty = 0x80130010;
constexpr uint32_t kChooserItems = 0x80131000, kTables = 0x80131100, kOwnedBits = 0x80131400;
constexpr uint32_t kQuestionB = 0x80092cac;
constexpr uint32_t kUp = 0x0010, kDown = 0x0040, kRight = 0x0020, kCross = 0x4000, kBack = 0x1000;

class PreraceEndToEnd : public MenuRunEndToEnd {
 protected:
  void SetUp() override {
    MenuRunEndToEnd::SetUp();
    // Each with a title (the framework draws a screen under its title).
    ts::descriptor(kBeforeRaceScreen, 0x800440bc, 0x8004435c, 0x800444b4, ts::kEmptyAt, kEmpty);
    ts::descriptor(kCarSettingsScreen, 0x80044af0, 0x80044c58, 0x80044d18, ts::kEmptyAt, kEmpty);
    ts::descriptor(kChangePartsScreen, 0x80045300, 0x800456e0, 0x80045888, ts::kEmptyAt, kEmpty);
    ts::descriptor(kPartsSettingsScreen, 0x80044dcc, 0x800450f0, 0x80045298, ts::kEmptyAt, kEmpty);
    ts::descriptor(kChooserScreen, 0x800458d8, 0x80045cb8, 0x80046168, ts::kEmptyAt, kEmpty);
    for (uint32_t d : {kBeforeRaceScreen, kCarSettingsScreen, kChangePartsScreen, kChooserScreen})
      sb(d + kScreenPlace, 2);
    ts::plant_menu_display();
    sw(ts::kBlinkPattern, 0);
    ts::plant_frame_texts();
    const std::pair<uint32_t, const char*> texts[] = {
        {0x8008cd24, "pit settings\n"}, {0x8008cd34, "pit settings %d\n"}, {0x8008cc04, "COURSE:"},
        {kName, "KESTREL"},             {kEmpty, ""}};
    for (const auto& t : texts) put_str(t.first, t.second);
    plant_format_tables();
    mf::plant();

    // The case tables: the before-race list's 0 to 4 open the car
    // settings, ask A, ask B, open the entry list, ask C; the car
    // settings' back and its item 4 leave, 0 change parts, 1 parts
    // settings, 2 save, 3 load.
    const uint32_t states[5] = {0x8004426c, 0x800441e4, 0x80044120, 0x80044120, 0x80044194};
    for (uint32_t s = 0; s < 5; ++s) sw(0x8008d94c + 4 * s, states[s]);
    const uint32_t before[7] = {0x80044344, 0x80044344, 0x800442a4, 0x800442b8, 0x800442d8, 0x80044300, 0x80044320};
    const uint32_t settings[7] = {0x80044b84, 0x80044c3c, 0x80044c24, 0x80044c10, 0x80044b94, 0x80044bcc, 0x80044b84};
    for (uint32_t r = 0; r < 7; ++r) sw(0x8008d964 + 4 * r, before[r]), sw(0x8008d984 + 4 * r, settings[r]);

    // The two five-item lists, the questions and every text word on the
    // empty text.
    for (uint32_t menu : {0x80092c20u, 0x80092c6cu}) {
      sb(menu + kGenCount, 5);
      sb(menu + kGenRows, 5);
      sw(menu + kGenItems, menu == 0x80092c20u ? 0x80092bf8u : 0x80092c44u);
    }
    for (uint32_t i = 0; i < 5; ++i) {
      sw(0x80092bf8 + 8 * i + 4, kEmpty);
      sw(0x80092c44 + 8 * i + 4, kEmpty);
      sw(0x80092c7c + 4 * i, kEmpty);
    }
    for (uint32_t q : {0x80092cbcu, kQuestionB, 0x80092cccu})
      for (uint32_t w : {kChoiceTitle, kChoiceLabel0, kChoiceLabel1}) sw(q + w, kEmpty);
    sb(0x80092e78 + 5, 0xFF);  // the backdrop's placement list: empty

    // The change-parts menu: four categories of two kind-3 rows each; row
    // 0 of category 0 offers three choices of section 27.
    sb(kChangeBar + kBarCount, 4);
    sb(kChangeBar + kBarVisible, 4);
    sb(kChangeBar + kBarPitch, 16);
    sw(kChangeBar + kBarEntries, kTables + 0x2f0);
    sw(kChangeBar + kBarSprites, kTables + 0x200);
    for (uint32_t k = 0; k < 4; ++k) {
      const uint32_t t = kTables + 0x40 * k;
      sw(kChangeCategories + 4 * k, t);
      sb(t + kPartsTableRows, 2);
      sb(t + kPartsTableCursorRows, 2);
      sw(t + kPartsTableRowArray, t + 0x20);
      for (uint32_t r = 0; r < 2; ++r) sb(t + 0x20 + 8 * r, kRowText), sw(t + 0x24 + 8 * r, kTables + 0x300);
      sw(0x80093220 + 4 * k, kTables + 0x310);
    }
    sw(kTables + 0x310, kEmpty);
    sw(kTables + 0x314, kEmpty);
    sw(kChangeRowItems[0], kChooserItems);
    sw(kChangeRowTitle[0], kEmpty);
    sb(kChangeRowChoices[0], 3);
    sb(kChangeRowSection[0], 27);
    sw(kChangeRowDescriptions[0], kTables + 0x310);
    for (uint32_t k = 0; k < 12; ++k) sw(kChooserItems + 8 * k + 4, kEmpty);
    sb(kChooserMenu + kGenRows, 3);
    sh(0x80092948, 0xFFFF);  // no install routines: the part section table's end

    // The car: section 27's record 2 fitted; the fitted-part offsets.
    sh(kCar, 0x1000 | kCarNumber);
    sb(0x80094201 + 27, kFieldOf27);
    sb(0x80094201 + 35, kFieldOf27 + 2);
    sh(kCar + kFieldOf27, 2);
    sb(kCar + 93, 0);
    sb(kCar + 95, 0);
    sb(kOwnedBits, 0x03);

    start_run();
  }

  StandIn music_{TA_SLOT(tamain_8003a244)};
  StandIn keep_{TA_SLOT(tamain_8003a2cc)};
  StandIn music_stop_{TA_SLOT(tamain_8003a2a4)};
  StandIn locate_{TA_SLOT(tamain_8006efbc)};
  StandIn cd_stop_{TA_SLOT(tamain_800701c4)};
  StandIn effect_{TA_SLOT(tamain_80035740)};
  StandIn graphics_{TA_SLOT(tamain_80039c70)};
  StandIn big_text_{TA_SLOT(tamain_8003a874), [this](CPU* cpu) {
                      if (real_drawing_) tamain_8003a874(cpu);
                    }};
  StandIn width_{TA_SLOT(tamain_8003a8bc), 48};
  StandIn gen_menu_{TA_SLOT(tamain_8003b9f8), [this](CPU* cpu) {
                      if (real_drawing_) tamain_8003b9f8(cpu);
                    }};
  StandIn table_{TA_SLOT(tamain_8004bd78), [this](CPU* cpu) {
                   if (real_drawing_) tamain_8004bd78(cpu);
                 }};
  // The big text, the generic menu and the parts table drawn too, each
  // through its stub and hook.
  bool real_drawing_ = false;
  StandIn chart_{TA_SLOT(tamain_8004cfe8)};
  StandIn car_name_{TA_SLOT(tamain_8006c1ac), kName};
  StandIn course_name_{TA_SLOT(tamain_8006ea9c), kName};
  StandIn records_{TA_SLOT(tamain_8001ebc4), [](CPU* cpu) { cpu->v0() = cpu->a0() == 27 ? 3 : 0; }};
  StandIn ours_{TA_SLOT(tamain_8006c038), [](CPU* cpu) { cpu->v0() = cpu->a0() == kCarNumber ? 1 : 0; }};
  StandIn grade_{TA_SLOT(tamain_8006c098), [](CPU* cpu) { cpu->v0() = cpu->a1() == 1 ? 0 : cpu->a1() == 2 ? 1 : 5; }};
  StandIn owned_{TA_SLOT(tamain_8006c10c), kOwnedBits};
  StandIn recompute_{TA_SLOT(tamain_8001eb08)};
  StandIn perf_{TA_SLOT(tamain_80058b78), [](CPU* cpu) {
                  sw(cpu->a1(), 0);
                  sh(cpu->a1() + 16, 100 + lhu(kCar + kFieldOf27));
                }};
  StandIn car_object_{TA_SLOT(tamain_8004ef64)};

  // The scripted run (the fixture's own script unless `script` is given);
  // what it ends with.
  struct Step {
    uint32_t screen;
    uint32_t buttons;
    std::function<bool()> ready;
  };
  void run(std::vector<Step> script = {});
  std::function<void()> each_frame_;  // after each frame's drawing start
  size_t step_ = 0, steps_ = 0;
  int frames_ = 0, tried_at_ = -1;
  uint32_t result_ = 0;
};

TEST_F(PreraceEndToEnd, TheChooserFitsChoiceOneAndQuestionBAnswersTheOption) {
  run();
  EXPECT_EQ(step_, steps_);
  EXPECT_LT(frames_, 3000);
  EXPECT_EQ(result_, 0u);
  EXPECT_EQ(lb(kPreraceOutcome), 0u);
  EXPECT_EQ(lhu(kCar + kFieldOf27), 1u);  // choice 1: record 1, grade 0
  EXPECT_EQ(lhu(kCar + kFieldOf27 + 2), 0u);
  EXPECT_EQ(lbu(kCar + 93), 1u);
  // The chart's trials: choices 0 to 2 flagged, 1 and 2 offered, each
  // tried with the car put back.
  EXPECT_GT(tried_at_, 0);
  EXPECT_GE(perf_.calls().size(), 3u);
  int chooser_draws = 0;
  for (const auto& c : gen_menu_.calls()) chooser_draws += c.ra == 0x80045d74u;
  EXPECT_GT(chooser_draws, 0);
  EXPECT_FALSE(chart_.calls().empty());
  EXPECT_FALSE(table_.calls().empty());
  for (const auto& c : table_.calls()) EXPECT_EQ(c.ra, 0x80045800u);
}

void PreraceEndToEnd::run(std::vector<Step> script) {
  auto level = [](uint32_t l) { return [l]() { return lbu(kPreraceState) == l; }; };
  std::vector<Step> fitting = {
      {kBeforeRaceScreen, kCross, level(0)},   // the car settings
      {kCarSettingsScreen, kCross, [] { return true; }},  // change parts
      {kChangePartsScreen, kCross, level(0)},  // category 0
      {kChangePartsScreen, kCross, level(1)},  // its row 0: the chooser
      {kChooserScreen, kDown, [] { return int16_t(lhu(kCompareWork)) < 0; }},
      {kChooserScreen, kCross, [] { return lbu(kChooserMenu + kGenCursor) == 1; }},  // fits choice 1
      {kChangePartsScreen, kBack, level(1)},   // back to the bar
      {kChangePartsScreen, kBack, level(0)},   // back to the car settings
      {kCarSettingsScreen, kBack, [] { return true; }},  // back to the before-race menu
      {kBeforeRaceScreen, kDown, [] { return lbu(0x80092c21) == 0; }},
      {kBeforeRaceScreen, kDown, [] { return lbu(0x80092c21) == 1; }},
      {kBeforeRaceScreen, kCross, [] { return lbu(0x80092c21) == 2; }},  // question B
      {kBeforeRaceScreen, kRight, [] { return lbu(kPreraceState) == 3 && lb(kQuestionB + 13) == 0; }},
      {kBeforeRaceScreen, kCross, [] { return lbu(kQuestionB + 12) == 1; }},  // its right side
  };
  const std::vector<Step> steps = script.empty() ? std::move(fitting) : std::move(script);
  size_t step = 0;
  int tick = 0, frames = 0, tried_at = -1;
  uint32_t held = 0;
  StandIn draw_start(TA_SLOT(tamain_800702d8), [&](CPU* cpu) {
    ++frames;
    tamain_800702d8(cpu);
    if (tried_at < 0 && top_screen() == kChooserScreen && int16_t(lhu(kCompareWork)) < 0) tried_at = frames;
    if (tick != 0) {
      if (tick == 3) press(0);
      tick = (tick + 1) % 6;
    } else if (step < steps.size() && standing(steps[step].screen) && steps[step].ready()) {
      held = steps[step].buttons;
      press(held);
      tick = 1;
      ++step;
    }
    if (each_frame_) each_frame_();
    if (frames >= 3000) sb(ts::kMW + kMenuEndRun, 1);
  });
  result_ = guest_call(tamain_8003a168, {1}).v0;
  step_ = step;
  steps_ = steps.size();
  frames_ = frames;
  tried_at_ = tried_at;
}

// The HD pre-race pages' capture of the same run, with the big text, the
// generic menu and the parts table drawn through their stubs and hooks:
// the chooser list with the part chooser's page, the CHANGE PARTS table,
// and question B's line and choice through the choice drawer.
TEST_F(PreraceEndToEnd, TheChooserTheTableAndTheQuestionAreCaptured) {
  constexpr uint32_t kQuestionText = 0x80130020, kLeft = 0x80130040, kRight = 0x80130050;
  constexpr uint32_t kChoiceText = 0x80130060, kHeading = 0x80130080;
  put_str(kQuestionText, "RACE NOW?");
  put_str(kLeft, "YES");
  put_str(kRight, "NO");
  put_str(kChoiceText, "SPORTS");
  put_str(kHeading, "TYRES");
  sw(kQuestionB + kChoiceTitle, kQuestionText);
  sw(kQuestionB + kChoiceLabel0, kLeft);
  sw(kQuestionB + kChoiceLabel1, kRight);
  sw(kChooserItems + 8 * 1 + 4, kChoiceText);
  sw(kTables + kPartsTableTitle, kHeading);  // category 0's table
  // The generic menu's item kinds draw nothing (their routines are no part
  // of this run).
  for (uint32_t k = 0; k < 15; ++k) sw(0x8008ce10 + 4 * k, 0x8003be10);
  const int32_t saved_level = g_original_game;
  g_original_game = 0;
  ta_prerace::reset();
  real_drawing_ = true;
  std::optional<ta_prerace::PChooser> chooser;
  std::optional<ta_prerace::PTable> table;
  std::string question, choice_a, choice_b;
  int32_t choice = -1, chooser_frames = 0;
  bool chooser_in_front = false;  // at the chooser's last frame
  each_frame_ = [&] {
    if (top_screen() == kChooserScreen && ta_recent(ta_prerace::g_chooser_seen)) {
      chooser = ta_prerace::g_chooser;
      ++chooser_frames;
      chooser_in_front = ta_prerace::parts_screen() == 3;
    }
    if (top_screen() == kChangePartsScreen && !ta_prerace::g_table.heading.empty()) table = ta_prerace::g_table;
    if (!ta_prerace::g_shown.question.empty()) question = ta_prerace::g_shown.question;
    if (ta_prerace::g_shown.choice >= 0) {
      choice = ta_prerace::g_shown.choice;
      choice_a = ta_prerace::g_shown.choice_a;
      choice_b = ta_prerace::g_shown.choice_b;
    }
  };
  run();
  g_original_game = saved_level;
  EXPECT_EQ(step_, steps_);
  EXPECT_EQ(result_, 0u);
  EXPECT_EQ(lhu(kCar + kFieldOf27), 1u);  // the same run: choice 1 fitted

  ASSERT_TRUE(chooser.has_value());
  EXPECT_GT(chooser_frames, 0);
  EXPECT_TRUE(chooser_in_front);
  EXPECT_EQ(chooser->items.size(), 3u);  // the row's three choices
  EXPECT_EQ(chooser->items[1].text, "SPORTS");
  EXPECT_EQ(chooser->cursor, 1);  // the last frame before fitting choice 1
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(table->which, 1);
  EXPECT_EQ(table->heading, "TYRES");
  EXPECT_EQ(table->rows.size(), 2u);
  EXPECT_EQ(table->categories.size(), 4u);
  EXPECT_EQ(question, "RACE NOW?");
  EXPECT_EQ(choice, 1);  // its right side
  EXPECT_EQ(choice_a, "YES");
  EXPECT_EQ(choice_b, "NO");
  ta_prerace::reset();
}

// The same run with the HD front end on, the race executable resident and
// the big text, the generic menu and the choice drawn through their stubs
// and hooks: the front end chooses the pre-race screen for the before-race
// and car-settings menus, the page's lit row follows the scripted cursor,
// and question B opens the HD dialog with its two choices, the right one lit
// once the player has moved to it.
struct PreraceFrame {
  int screen = 0;        // fe_screen()
  int cursor = -1;       // the before-race list's cursor as the game has it
  int lit_row = -1;      // the page's lit row, from its glow 6 above the card
  int lit_choice = -1;   // the dialog's lit card
  bool dialog = false;   // the question's text and both choices on the page
  bool built = false;    // the front end's list holds items
  bool before = false;   // the before-race screen on top
  int parts = 0;         // ta_prerace::parts_screen()
  bool chooser = false;  // the chooser page's heading drawn
  int chooser_cursor = -1;  // the chooser's cursor as the game has it
  int lit_part = -1;     // the chooser page's lit row: 3 rows from 236, 78 apart
};

class PreraceHdEndToEnd : public PreraceEndToEnd {
 protected:
  void SetUp() override {
    PreraceEndToEnd::SetUp();
    config_reset_for_tests();
    fe_screen_reset();
    fe_build_reset();
    ta_prerace::reset();
    make_resident(tamain_sig);
    constexpr uint32_t kQuestionText = 0x80130020, kLeft = 0x80130040, kRight = 0x80130050;
    constexpr uint32_t kRows = 0x80130100;
    put_str(kQuestionText, "RACE NOW?");
    put_str(kLeft, "YES");
    put_str(kRight, "NO");
    sw(kQuestionB + kChoiceTitle, kQuestionText);
    sw(kQuestionB + kChoiceLabel0, kLeft);
    sw(kQuestionB + kChoiceLabel1, kRight);
    // The before-race list's five rows, each with a text of its own.
    const char* const rows[5] = {"Car Settings", "Race A", "Race B", "Entry List", "Race C"};
    for (uint32_t i = 0; i < 5; ++i) {
      put_str(kRows + 16 * i, rows[i]);
      sw(0x80092bf8 + 8 * i + 4, kRows + 16 * i);
    }
    for (uint32_t k = 0; k < 15; ++k) sw(0x8008ce10 + 4 * k, 0x8003be10);  // item kinds draw nothing
    real_drawing_ = true;
  }
  void TearDown() override {
    g_original_game = 0;
    config_reset_for_tests();
    fe_screen_reset();
    fe_build_reset();
    ta_prerace::reset();
    PreraceEndToEnd::TearDown();
  }

  // After each frame's drawing start: what the front end shows of the last
  // whole frame the capture holds.
  PreraceFrame look() {
    PreraceFrame f;
    f.screen = fe_screen();
    f.before = top_screen() == kBeforeRaceScreen;
    f.cursor = int8_t(lbu(0x80092c21));
    f.parts = ta_prerace::parts_screen();
    f.chooser_cursor = int8_t(lbu(kChooserMenu + kGenCursor));
    std::vector<FeOp> ops;
    if (!fe_build(ops, 1920, 1080)) return f;
    bool question = false, yes = false, no = false;
    for (const FeOp& o : ops) {
      f.built |= !o.items.empty();
      for (const UiItem& it : o.items) {
        if (it.kind == UiItem::kQuad && it.colour == 0x3C1C70FFu) {
          const float top = it.points[1] + 6;
          if (f.parts == 3) {
            if (top >= 236 && top < 236 + 78 * 3) f.lit_part = int(top - 236) / 78;
            continue;
          }
          if (top == 560) f.lit_choice = it.points[6] + 6 < 960 ? 0 : 1;
          else if (top >= 250 && top < 250 + 78 * 16) f.lit_row = int(top - 250) / 78;
        }
        if (it.kind != UiItem::kText) continue;
        f.chooser |= it.text == "FIT A PART YOU OWN";
        question |= it.text == "RACE NOW?";
        yes |= it.text == "YES";
        no |= it.text == "NO";
      }
    }
    f.dialog = question && yes && no;
    return f;
  }
  std::vector<PreraceFrame> frames_seen_;
};

TEST_F(PreraceHdEndToEnd, ThePageFollowsTheCursorAndTheQuestionOpensTheDialog) {
  g_original_game = 0;
  each_frame_ = [this] { frames_seen_.push_back(look()); };
  run();
  EXPECT_EQ(step_, steps_);
  EXPECT_EQ(result_, 0u);
  ASSERT_FALSE(frames_seen_.empty());
  std::vector<int> lit_order;
  bool dialog = false, dialog_right = false, settings_page = false;
  for (size_t n = 0; n < frames_seen_.size(); ++n) {
    const PreraceFrame& f = frames_seen_[n];
    SCOPED_TRACE(testing::Message() << "frame " << n);
    if (f.screen != 24 || f.parts != 0) continue;
    EXPECT_TRUE(f.built);  // the menu page is drawn whenever it is chosen
    settings_page |= !f.before;
    if (!f.before || f.lit_row < 0) continue;
    // The page shows the last whole frame captured: the lit row is the
    // game's cursor of this frame or one of the three before (the cursor
    // moves every sixth frame at most).
    bool matches = false;
    for (size_t back = 0; back <= 3 && back <= n; ++back) matches |= frames_seen_[n - back].cursor == f.lit_row;
    EXPECT_TRUE(matches) << "lit " << f.lit_row << ", cursor " << f.cursor;
    if (lit_order.empty() || lit_order.back() != f.lit_row) lit_order.push_back(f.lit_row);
    if (f.dialog) {
      dialog = true;
      dialog_right |= f.lit_choice == 1;
    }
  }
  // The chooser's page whenever the chooser is in front, its lit row the
  // game's cursor of this frame or one of the three before; the player
  // moves from choice 0 to choice 1 before fitting it.
  std::vector<int> parts_lit;
  for (size_t n = 0; n < frames_seen_.size(); ++n) {
    const PreraceFrame& f = frames_seen_[n];
    if (f.screen != 24 || f.parts != 3) continue;
    SCOPED_TRACE(testing::Message() << "frame " << n);
    EXPECT_TRUE(f.chooser);
    bool matches = false;
    for (size_t back = 0; back <= 3 && back <= n; ++back) matches |= frames_seen_[n - back].chooser_cursor == f.lit_part;
    EXPECT_TRUE(matches) << "lit " << f.lit_part << ", cursor " << f.chooser_cursor;
    if (parts_lit.empty() || parts_lit.back() != f.lit_part) parts_lit.push_back(f.lit_part);
  }
  EXPECT_EQ(parts_lit, (std::vector<int>{0, 1}));
  // Back from the car settings on row 0, then down twice to question B.
  ASSERT_GE(lit_order.size(), 3u);
  EXPECT_EQ(std::vector<int>(lit_order.end() - 3, lit_order.end()), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(settings_page);  // the car-settings menu drawn as the pre-race page too
  EXPECT_TRUE(dialog);
  EXPECT_TRUE(dialog_right);  // the player's move to the right side lights NO
}

// Preservation (1) and Preservation+ (2): the hooks run the game's routines
// alone, nothing is captured, and every frame stays the game's own picture.
class PreraceHdPreserved : public PreraceHdEndToEnd, public testing::WithParamInterface<int> {};

TEST_P(PreraceHdPreserved, EveryFrameIsTheGamesOwn) {
  config_original_game(GetParam());
  each_frame_ = [this] { frames_seen_.push_back(look()); };
  run();
  EXPECT_EQ(step_, steps_);
  EXPECT_EQ(lhu(kCar + kFieldOf27), 1u);  // the same run: choice 1 fitted
  ASSERT_FALSE(frames_seen_.empty());
  for (const PreraceFrame& f : frames_seen_) {
    EXPECT_NE(f.screen, 24);
    EXPECT_FALSE(f.built);
  }
  EXPECT_EQ(ta_prerace::g_menu_seen, kNever);
  EXPECT_EQ(ta_prerace::g_choice_seen, kNever);
}

INSTANTIATE_TEST_SUITE_P(Modes, PreraceHdPreserved, testing::Values(1, 2));

// The entry list from the before-race menu with the HD front end on: the
// game's row routine draws a synthetic six-car entry (names by model, the
// drive layouts' texts, performance figures, weights and start places)
// through the real big text, the fixed-pitch text, the scaled numbers and
// sprintf, each letter through the text hook; the front end shows the entry
// page with one row per car in grid order (the settings run's mode leaves
// the race set) and only the player's lit. The entry's names hold the
// player's car's name in other case and with more after it, which light
// nothing.
struct EntryCar {
  const char* name;
  uint32_t layout, figure, weight;  // the performance figure; the weight as the record holds it
};
constexpr EntryCar kEntryCars[6] = {
    {"KESTREL", 0, 280, 1150}, {"Kestrel", 1, 305, 1020},  {"KESTREL GT", 2, 410, 1390},
    {"SKYLINE'97", 0, 276, 1280}, {"ORBIT", 3, 198, 980}, {"VANTA", 2, 352, 1210}};
constexpr uint32_t kGrid[6] = {2, 0, 5, 1, 4, 3};  // entry e's start place: the player's third
constexpr const char* kLayoutTexts[4] = {"FR", "FF", "4WD", "MR"};
constexpr uint32_t kFirstModel = 40, kCarNames = 0x80130200, kLayoutText = 0x80130300;

// One row of the page as drawn: the number, the name, the drivetrain, the
// power and the weight.
using EntryRow = std::array<std::string, 5>;

struct EntryFrame {
  bool on_top = false;  // the entry list on top of the game's screens
  int screen = 0;       // fe_screen()
  bool built = false;   // the front end's list holds items
  bool page = false;    // the entry page's column headings drawn
  std::vector<int> lit;              // the page's lit rows
  std::array<EntryRow, 8> rows{};    // by the page's row
};

class PreraceEntryListEndToEnd : public PreraceHdEndToEnd {
 protected:
  void SetUp() override {
    PreraceHdEndToEnd::SetUp();
    ts::descriptor(kEntryListScreen, 0x80044640, 0x80044a10, 0x80044ae8, ts::kEmptyAt, kEmpty);
    sb(kEntryListScreen + kScreenPlace, 2);
    put_str(0x800bde60, "ENTRY LIST");  // its title before the race is set
    put_str(0x800bcf4e, "HP");
    put_str(0x800bcf51, "lb");
    put_str(0x800bcf54, "%d");
    for (uint32_t k = 0; k < 4; ++k) {
      put_str(kLayoutText + 8 * k, kLayoutTexts[k]);
      sw(0x80092da0 + 4 * k, kLayoutText + 8 * k);
    }
    for (uint32_t e = 0; e < 6; ++e) {
      const EntryCar& car = kEntryCars[e];
      put_str(kCarNames + 16 * e, car.name);
      sh(kRaceEntries + kRaceEntrySize * e + kEntryModel, kFirstModel + e);
      sb(kRaceEntries + kRaceEntrySize * e + kEntryStartSlot, kGrid[e]);
      sh(kEventPoints + 2 * e, 21 + e);
      const uint32_t params = kCarParamBlocks + kCarParamSize * e;
      sh(params + kCarParamWeight, car.weight);
      sb(params + kCarParamDriveLayout, car.layout);
    }
    sh(kRaceCarName, kFirstModel);  // the player's car: entry 0
    sb(kUnitsFlag, 0);              // pounds
    car_name_.act = [](CPU* cpu) {
      const uint32_t m = cpu->a0() - kFirstModel;
      if (m < 6) cpu->v0() = kCarNames + 16 * m;
    };
    perf_.act = [](CPU* cpu) {
      const uint32_t e = (cpu->a0() - kCarParamBlocks) / kCarParamSize;
      if (e < 6) cpu->v0() = kEntryCars[e].figure;
    };
  }

  // Down to the entry list, open it, look at it for 60 frames, close it,
  // then answer question B on its right side, which ends the run.
  std::vector<Step> script() {
    auto cursor = [](uint32_t c) { return [c] { return lbu(0x80092c21) == c; }; };
    return {
        {kBeforeRaceScreen, kDown, cursor(0)},
        {kBeforeRaceScreen, kDown, cursor(1)},
        {kBeforeRaceScreen, kDown, cursor(2)},
        {kBeforeRaceScreen, kCross, cursor(3)},  // the entry list
        {kEntryListScreen, kCross, [n = 0]() mutable { return ++n >= 60; }},  // closed
        {kBeforeRaceScreen, kUp, cursor(3)},
        {kBeforeRaceScreen, kCross, cursor(2)},  // question B
        {kBeforeRaceScreen, kRight, [] { return lbu(kPreraceState) == 3 && lb(kQuestionB + 13) == 0; }},
        {kBeforeRaceScreen, kCross, [] { return lbu(kQuestionB + 12) == 1; }},
    };
  }

  EntryFrame look_entries() {
    EntryFrame f;
    f.on_top = top_screen() == kEntryListScreen;
    f.screen = fe_screen();
    std::vector<FeOp> ops;
    if (!fe_build(ops, 1920, 1080)) return f;
    // On a 1920 x 1080 canvas: rows 100 apart from 300 (six rows in 660),
    // each card from 4 below its top, its glow 6 above the card, its texts
    // on the line 44 below the row's top.
    constexpr float kColumns[5] = {396, 450, 1200, 1400, 1920 - 156};
    for (const FeOp& o : ops)
      for (const UiItem& it : o.items) {
        f.built = true;
        if (it.kind == UiItem::kQuad && it.colour == 0x3C1C70FFu) {
          const float top = it.points[1] + 6 - 304;
          if (top >= 0 && std::fmod(top, 100.f) == 0 && top < 800) f.lit.push_back(int(top / 100));
        }
        if (it.kind != UiItem::kText) continue;
            f.page |= it.text == "DRIVETRAIN" && it.x0 == 1200 && it.y0 == 276;
        const float line = it.y0 - 344;
        if (line < 0 || std::fmod(line, 100.f) != 0 || line >= 800) continue;
        for (size_t k = 0; k < 5; ++k)
          if (it.x0 == kColumns[k]) f.rows[size_t(line / 100)][k] = it.text.str();
      }
    return f;
  }
  std::vector<EntryFrame> entry_frames_;
};

// What the page's row k must show: the entry starting in place k, its
// position k + 1; the game prints its figures a thousandth over 1.014 of
// the value (the weight first in pounds, 2.2046 to the kilogram), the page
// puts the unit apart and the name's model year apart.
EntryRow expected_row(size_t k) {
  size_t e = 0;
  while (kGrid[e] != k) ++e;
  const EntryCar& car = kEntryCars[e];
  const uint32_t pounds = car.weight * 22046 / 10000;
  std::string name = car.name;
  if (name == "SKYLINE'97") name = "SKYLINE '97";
  return {std::to_string(k + 1), name, kLayoutTexts[car.layout], std::to_string(car.figure * 1000 / 1014) + " HP",
          std::to_string(pounds * 1000 / 1014) + " lb"};
}

TEST_F(PreraceEntryListEndToEnd, TheEntryPageShowsTheSixCarsWithThePlayersRowLit) {
  g_original_game = 0;
  each_frame_ = [this] { entry_frames_.push_back(look_entries()); };
  run(script());
  EXPECT_EQ(step_, steps_);
  EXPECT_EQ(result_, 0u);
  // Worked out by hand for two rows, so the model above is checked too.
  EXPECT_EQ(expected_row(2), (EntryRow{"3", "KESTREL", "FR", "276 HP", "2500 lb"}));
  EXPECT_EQ(expected_row(1), (EntryRow{"2", "SKYLINE '97", "FR", "272 HP", "2782 lb"}));
  int pages = 0, still = 0;
  for (size_t n = 0; n < entry_frames_.size(); ++n) {
    const EntryFrame& f = entry_frames_[n];
    SCOPED_TRACE(testing::Message() << "frame " << n);
    // The page follows the last whole frame captured: once the list has
    // been on top for four frames, the entry page is shown; once its slide
    // in has ended (16 frames), with the six rows in place.
    auto on_top_for = [&](size_t k) {
      bool all = n + 1 >= k;
      for (size_t back = 0; back < k && back <= n; ++back) all &= entry_frames_[n - back].on_top;
      return all;
    };
    if (on_top_for(4)) {
      EXPECT_EQ(f.screen, 24);
      EXPECT_TRUE(f.page);
    }
    pages += f.page;
    if (!f.page || !on_top_for(24)) continue;
    ++still;
    for (size_t k = 0; k < 6; ++k) EXPECT_EQ(f.rows[k], expected_row(k)) << "row " << k;
    EXPECT_EQ(f.rows[6], EntryRow{});
    EXPECT_EQ(f.lit, std::vector<int>{2});  // only the name equal to the player's car's
  }
  EXPECT_GE(pages, 60);
  EXPECT_GE(still, 30);
  // Back on the before-race menu, its page again.
  ASSERT_FALSE(entry_frames_.empty());
  EXPECT_FALSE(entry_frames_.back().page);
}

// Preservation (1) and Preservation+ (2): the entry list is drawn by the
// game's routines alone through the same run, and every frame stays the
// game's own picture.
class PreraceEntryListPreserved : public PreraceEntryListEndToEnd, public testing::WithParamInterface<int> {};

TEST_P(PreraceEntryListPreserved, EveryFrameIsTheGamesOwn) {
  config_original_game(GetParam());
  each_frame_ = [this] { entry_frames_.push_back(look_entries()); };
  run(script());
  EXPECT_EQ(step_, steps_);
  int on_top = 0;
  for (const EntryFrame& f : entry_frames_) {
    on_top += f.on_top;
    EXPECT_NE(f.screen, 24);
    EXPECT_FALSE(f.built);
  }
  EXPECT_GE(on_top, 60);
  // The game's rows were drawn: each entry's name looked up from its row.
  std::vector<uint32_t> models;
  for (const auto& c : car_name_.calls())
    if (c[0] >= kFirstModel && c[0] < kFirstModel + 6 && std::find(models.begin(), models.end(), c[0]) == models.end())
      models.push_back(c[0]);
  EXPECT_EQ(models.size(), 6u);
  EXPECT_EQ(ta_prerace::g_entry_seen, kNever);
  EXPECT_EQ(ta_prerace::g_menu_seen, kNever);
}

INSTANTIATE_TEST_SUITE_P(Modes, PreraceEntryListPreserved, testing::Values(1, 2));

}  // namespace
