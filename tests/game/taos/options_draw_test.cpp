// taos's options menu drawing and the button page's controller columns, on
// OptionSettings, ControllerSetups, GenMenus, MenuRowLists and a row list
// the tests write. The texts, value tables, page GenMenus, limits and the
// two row-case tables are synthetic (short names for the texts, the cases
// in table order); every drawing routine is a stand-in that logs what it is
// asked to draw (options_draw_kit.h).
#include "options_draw_test.routines.h"
#include "game/common/menus/gen_menu.h"
#include "game/taos/controller_setup.h"
#include "game/taos/option_settings.h"
#include "game/taos/options_screen.h"
#include "tests/game/taos/options_draw_kit.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kOt = 0x80130000;
constexpr uint32_t kRows = 0x80121000;     // a MenuRowList the tests fill
constexpr uint32_t kStrings = 0x80122000;  // the value tables' texts
constexpr uint32_t kOptions = 0x800817a8;
constexpr uint32_t kBlink = 0x8004dd31;

// Row y values of the test's MenuRowList: 100 + 20 i.
int32_t ry(uint32_t i) { return 100 + 20 * int32_t(i); }
// Row positions are halfwords from kRowsY on. All 23 get a distinct value, so a routine that takes
// its y from the wrong row shows up as a difference of 20 or more.
void fill_rows(uint32_t rows) {
  for (uint32_t i = 0; i < 23; ++i) sh(rows + kRowsY + 2 * i, uint32_t(ry(i)));
}

// Base fixture for all the tests here. It gives each text and table a short unique name, so a test
// can tell from the drawn string alone which table and which index were read.
class OptionsDrawTest : public DrawLogTest {
 protected:
  void SetUp() override {
    DrawLogTest::SetUp();
    // The drawing routines reach the settings through this pointer cell. It must be filled before
    // any value page is drawn, because opt() below addresses the same block.
    sw(kOptionSettingsCell, kOptions);
    fill_rows(kRows);
    sb(kPageOpen, 0);
    sb(kBlink, 0);
    // Texts at their data addresses.
    const std::pair<uint32_t, const char*> texts[] = {
        {0x80077609, "GAME"},   {0x80078db6, "SOUND"}, {0x80078de2, "SCREEN"}, {0x80078e09, "PLAY"},
        {0x80078f30, "PRT1"},   {0x80078f35, "PRT2"}, {0x80078eef, "HINT"},   {0x800777b5, "HEAD0"},
        {0x80078f21, "HEAD1"},  {0x80078f3a, "DPAD"},  {0x8004c6cc, "W0"},     {0x8004c6d0, "W1"},
        {0x8004c6d4, "W2"},     {0x8004c6d8, "W3"},    {0x8004c6dc, "W4"},     {0x8004c6e0, "W5"},
    };
    // The names must stay short because some addresses are tightly packed. PRT1 starts at ...f30
    // and takes five bytes with its terminator, which ends exactly where PRT2 starts at ...f35,
    // and DPAD follows at ...f3a in the same way.
    for (const auto& [at, s] : texts) put_str(at, s);
    for (uint32_t row = 0; row < 5; ++row) {
      // Each title has 16 bytes, from +0x100 to +0x150 for the five rows, which leaves the area
      // from +0x200 free for the value texts. The title table itself holds only pointers to them.
      uint32_t t = kStrings + 0x100 + 16 * row;
      put_str(t, "TITLE" + std::to_string(row));
      sw(0x8004e7cc + 4 * row, t);
    }
    // Value tables: table T's entry i names the text "T.i". They lie end
    // to end as in the executable's data: D, B, C, A; E, F, G.
    const struct {
      uint32_t at;
      const char* name;
      uint32_t count;
    } tables[] = {
        {0x8004e608, "A", 4}, {0x8004e5f0, "B", 3}, {0x8004e5fc, "C", 3}, {0x8004e5e8, "D", 2},
        {0x8004e67c, "E", 3}, {0x8004e688, "F", 3}, {0x8004e694, "G", 3},
    };
    uint32_t at = kStrings + 0x200;
    for (const auto& [table, name, count] : tables) {
      // Since the tables touch, an index one past the end of a table lands on the next table's
      // first pointer: entry 3 of B is the word that names "C.0". A missing bound check would
      // therefore draw a readable wrong text, which the tests on out-of-range values would catch.
      for (uint32_t i = 0; i < count; ++i) {
        put_str(at, std::string(name) + "." + std::to_string(i));
        sw(table + 4 * i, at);
        // Eight bytes hold a three-character name and its terminator with room to spare. A table
        // with ten or more entries would still fit ("A.10"), but a longer table name has to stay
        // within seven characters.
        at += 8;
      }
    }
    // Page 0's limits: line 0 has four values.
    sh(kPage0Limits, 4);
  }
  static uint32_t opt(uint32_t at) { return kOptions + at; }
};

// ---------------------------------------------------------------------------
// Choice text and level bar.

TEST_F(OptionsDrawTest, ALevelBarLightsOneSegmentPerSixteenRoundedToTheNearest) {
  // The expected count equals (level + 8) / 16 in whole numbers: 7 gives 15 / 16 = 0, 8 gives 1,
  // 247 gives 255 / 16 = 15 and 248 gives 16. The cases sit on both sides of these steps, where a
  // changed rounding would show first.
  struct Case {
    uint32_t level, lit;
  } cases[] = {{0, 0}, {7, 0}, {8, 1}, {23, 1}, {24, 2}, {128, 8}, {247, 15}, {248, 16}, {255, 16}};
  for (const Case& c : cases) {
    // The log grows over all guest calls in a test, so it has to be emptied before each case or
    // the counts below would include the earlier ones.
    ops.clear();
    guest_call(taos_8001d2f0, {kOt, 40, 60, 255, c.level});
    auto f = of("fill");
    // Unlit segments are drawn too, so the count is 16 at each level, even 0. The check is an
    // ASSERT because the loop indexes the list up to 15.
    ASSERT_EQ(f.size(), 16u) << c.level;
    for (uint32_t i = 0; i < 16; ++i) {
      // 4 x 12 pixels with a free column between: (40 + 5 i, 62)-(43 + 5 i, 73).
      EXPECT_EQ(f[i].x, int32_t(40 + 5 * i));
      EXPECT_EQ(f[i].x1, int32_t(43 + 5 * i));
      EXPECT_EQ(f[i].y, 62);
      EXPECT_EQ(f[i].y1, 73);
      EXPECT_EQ(f[i].e, kOt);
      // White when lit, grey 255 / 4 = 63 when not.
      EXPECT_EQ(f[i].colour, i < c.lit ? 0xFFFFFFu : 0x3F3F3Fu) << c.level << " segment " << i;
    }
  }
}

TEST_F(OptionsDrawTest, AChoiceTextDrawsItsTableWordOnlyBelowTheCountItIsGiven) {
  // The count passed in decides, not the length of the table: B.2 exists and is drawn with count
  // 3, but the same index with count 2 draws nothing. Index 3 with count 3 would otherwise reach
  // the neighbouring table's "C.0".
  struct Case {
    uint32_t index, count;
    const char* drawn;  // nullptr: nothing
  } cases[] = {{0, 3, "B.0"}, {2, 3, "B.2"}, {3, 3, nullptr}, {200, 3, nullptr}, {1, 2, "B.1"}, {2, 2, nullptr}};
  for (const Case& c : cases) {
    ops.clear();
    guest_call(taos_8001d25c, {kOt, 50, 70, 0x8004e5f0, c.index, c.count, 201, 0});
    if (!c.drawn) {
      EXPECT_TRUE(ops.empty()) << c.index;
      continue;
    }
    ASSERT_EQ(ops.size(), 1u) << c.index;
    EXPECT_EQ(ops[0].s, c.drawn);
    EXPECT_EQ(ops[0].x, 90);  // 50 + 40
    EXPECT_EQ(ops[0].y, 70);
    EXPECT_EQ(ops[0].font, 2u);
    EXPECT_EQ(ops[0].colour, grey_of(100));  // 201 / 2
  }
}

// ---------------------------------------------------------------------------
// The value pages.

TEST_F(OptionsDrawTest, PageZeroShowsItsChoicesVolumesAndLabelsBesideItsRows) {
  sb(opt(kOptPage0Row0), 3);
  sb(opt(kOptPage0Row1), 1);
  sb(opt(kOptPage0Row2), 2);
  sb(opt(kOptVolumeA), 255);
  sb(opt(kOptVolumeB), 0);
  sb(opt(kOptPage0Row5), 1);
  // The arguments are the ordering table, x, y, brightness, the row list and the cursor. With x =
  // 160 the labels land at 19 and the values at 200, and texts use half the brightness, 200 / 2 =
  // 100.
  guest_call(taos_8001d3dc, {kOt, 160, 0, 200, kRows, 0});
  struct Want {
    const char* s;
    int32_t x, y;
    uint32_t colour;
  } want[] = {
      {"GAME", 19, ry(0) - 16, palette_of(14, 100)},  // x - 141
      {"A.3", 200, ry(0), grey_of(100)},
      {"B.1", 200, ry(1), grey_of(100)},
      {"C.2", 200, ry(2), grey_of(100)},
      {"SOUND", 19, ry(3) - 16, palette_of(4, 100)},
      {"SCREEN", 19, ry(5) - 16, palette_of(5, 100)},
      {"D.1", 200, ry(5), grey_of(100)},
  };
  auto t = of("text");
  ASSERT_EQ(t.size(), std::size(want));
  for (size_t i = 0; i < t.size(); ++i) {
    EXPECT_EQ(t[i].s, want[i].s);
    EXPECT_EQ(t[i].x, want[i].x) << want[i].s;
    EXPECT_EQ(t[i].y, want[i].y) << want[i].s;
    EXPECT_EQ(t[i].colour, want[i].colour) << want[i].s;
    EXPECT_EQ(t[i].font, 2u) << want[i].s;
    EXPECT_EQ(t[i].e, kOt) << want[i].s;
  }
  // Two bars from x + 40 on lines 3 and 4: 255 all lit, 0 none.
  auto f = of("fill");
  ASSERT_EQ(f.size(), 32u);
  EXPECT_EQ(f[0].x, 200);
  EXPECT_EQ(f[0].y, ry(3) + 2);
  EXPECT_EQ(f[15].colour, grey_of(200));
  EXPECT_EQ(f[16].y, ry(4) + 2);
  EXPECT_EQ(f[16].colour, grey_of(50));  // 200 / 4
}

TEST_F(OptionsDrawTest, ValuesPastTheirTablesDrawNoTextOnEitherPage) {
  // Bytes a card save could bring: line 0 at its limit 4, the others past
  // the three or two texts their tables hold.
  sb(opt(kOptPage0Row0), 4);
  sb(opt(kOptPage0Row1), 3);
  sb(opt(kOptPage0Row2), 255);
  sb(opt(kOptPage0Row5), 2);
  guest_call(taos_8001d3dc, {kOt, 160, 0, 200, kRows, 0});
  auto t = of("text");
  ASSERT_EQ(t.size(), 3u);  // the labels alone
  EXPECT_EQ(t[0].s, "GAME");
  EXPECT_EQ(t[1].s, "SOUND");
  EXPECT_EQ(t[2].s, "SCREEN");

  ops.clear();
  sb(opt(kOptPage1Row0), 3);
  sb(opt(kOptPage1Row1), 9);
  sb(opt(kOptPage1Row2), 2);
  // This setting is stored as a value rather than as an index, so it is turned into one of three
  // indices before the table is read. That is why "G.1" still appears while the other three lines
  // draw nothing.
  sh(opt(kOptThreeValue), 214);
  guest_call(taos_8001d654, {kOt, 160, 0, 200, kRows, 0});
  t = of("text");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].s, "PLAY");
  EXPECT_EQ(t[1].s, "G.1");
}

TEST_F(OptionsDrawTest, PageOneShowsTheThreeValueSettingByItsIndex) {
  sb(opt(kOptPage1Row0), 2);
  sb(opt(kOptPage1Row1), 0);
  sb(opt(kOptPage1Row2), 1);
  // Only 244 and 154 select an outer text, indices 0 and 2. The other values tried, 214, 200 and
  // -244, fall to the middle index 1, so an unknown value still draws a text, and the sign counts:
  // -244 is not taken as 244.
  struct Case {
    int16_t value;
    const char* text;
  } cases[] = {{244, "G.0"}, {154, "G.2"}, {214, "G.1"}, {200, "G.1"}, {-244, "G.1"}};
  for (const Case& c : cases) {
    ops.clear();
    sh(opt(kOptThreeValue), uint32_t(uint16_t(c.value)));
    guest_call(taos_8001d654, {kOt, 160, 0, 255, kRows, 3});
    auto t = of("text");
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0].s, "PLAY");
    EXPECT_EQ(t[0].colour, palette_of(2, 127));
    EXPECT_EQ(t[1].s, "E.2");
    EXPECT_EQ(t[2].s, "F.0");
    EXPECT_EQ(t[3].s, "D.1");
    EXPECT_EQ(t[3].y, ry(2));
    EXPECT_EQ(t[4].s, c.text) << c.value;
    EXPECT_EQ(t[4].y, ry(3));
    EXPECT_EQ(t[4].x, 200);
  }
}

TEST_F(OptionsDrawTest, TheTitlePulsesUntilAPageOpensThenDims) {
  // With brightness 200 the closed title pulses at 200 / 2 = 100. Once a page is open it is a
  // steady grey of 200 / 4 = 50, except on row 2, where it drops to 200 / 8 = 25. Row 2 is listed
  // in both states to separate this exception from the general rule.
  struct Case {
    uint32_t row, open, colour;
  } cases[] = {
      {0, 0, pulse_colour_of(100)}, {2, 0, pulse_colour_of(100)}, {0, 1, grey_of(50)},
      {1, 1, grey_of(50)},          {2, 1, grey_of(25)},          {3, 1, grey_of(50)},
      {4, 1, grey_of(50)},
  };
  for (const Case& c : cases) {
    ops.clear();
    sb(kPageOpen, c.open);
    guest_call(taos_8001d7e4, {c.row, kOt, 100, 10, 200});
    ASSERT_EQ(ops.size(), 1u);
    // "TITLEn": 6 characters of 14 pixels in size 3, centred: 100 - 42.
    EXPECT_EQ(ops[0].s, "TITLE" + std::to_string(c.row));
    EXPECT_EQ(ops[0].x, 58);
    EXPECT_EQ(ops[0].y, 58);
    EXPECT_EQ(ops[0].font, 3u);
    // The title goes one entry further into the ordering table than the page's values, which use
    // kOt itself.
    EXPECT_EQ(ops[0].e, kOt + 4);
    EXPECT_EQ(ops[0].colour, c.colour) << c.row << " open " << c.open;
  }
}

// ---------------------------------------------------------------------------
// The page dispatcher.

class OptionsPageTest : public OptionsDrawTest {
 protected:
  void SetUp() override {
    OptionsDrawTest::SetUp();
    for (uint32_t row = 0; row < 3; ++row) {
      uint32_t m = 0x80124000 + 0x40 * row;
      sw(kPageMenus + 4 * row, m);
      sb(m + kGenCursor, 2 + row);
    }
    sb(kButtons2 + kGenCursor, 6);
    sb(kCalib1 + kGenCursor, 7);
    // 0xFF checks that the cursor byte is read as signed. The calibration view must receive it as
    // 0xFFFFFFFF, that is -1, and not as 255.
    sb(kCalib2 + kGenCursor, 0xFF);
  }
  // Must give the same addresses as the loop in SetUp, since the tests compare the drawer's menu
  // argument with it.
  static uint32_t menu(uint32_t row) { return 0x80124000 + 0x40 * row; }
  void page(uint32_t row, uint32_t b = 200) { guest_call(taos_8001d8f0, {row, kOt, 150, 8, 0x77, b}); }

  // The generic drawer fills its MenuRowList as it would for rows from y 120.
  StandIn drawer_{TA_SLOT(taos_80022bcc), [](CPU* cpu) {
                    // In the MIPS calling convention used here the first four arguments travel in
                    // registers and the fifth lies at sp + 16. The eighth is therefore at 16 + 4 *
                    // 3 = 28, and the call log shows the same word as d[7].
                    uint32_t rows = lw(cpu->sp() + 28);
                    for (uint32_t i = 0; i < 11; ++i) sh(rows + kRowsY + 2 * i, 120 + 16 * i);
                  }};
  StandIn values0_{TA_SLOT(taos_8001d3dc), [](CPU* cpu) {
                     // Row 1 of the filled list is 120 + 16 = 136. Checking it during the call
                     // proves the order: the generic drawer must have filled the list before the
                     // values are placed by it.
                     EXPECT_EQ(lhu(lw(cpu->sp() + 16) + kRowsY + 2), 136u) << "the drawer's rows";
                   }};
  StandIn values1_{TA_SLOT(taos_8001d654)};
  StandIn column_{TA_SLOT(taos_80025e54)};
  StandIn calibration_{TA_SLOT(taos_80027a48)};
};

TEST_F(OptionsPageTest, RowsOutsideZeroToFourDrawNothing) {
  // The two large values guard the range check itself. 0xFFFFFFFF is -1 and would pass a signed
  // "less than five" alone, and 0x80 would turn negative if the row were cut to a signed byte.
  for (uint32_t row : {5u, 0xFFFFFFFFu, 0x80u}) {
    page(row);
    EXPECT_TRUE(ops.empty()) << row;
  }
  EXPECT_TRUE(drawer_.calls().empty());
  EXPECT_TRUE(calibration_.calls().empty());
}

TEST_F(OptionsPageTest, ValuePagesDrawTheirGenMenuThenTheirValuesBesideIt) {
  page(0);
  ASSERT_EQ(drawer_.calls().size(), 1u);
  const auto& d = drawer_.calls()[0];
  EXPECT_EQ(d[0], kOt + 4);
  EXPECT_EQ(d[1], menu(0));
  EXPECT_EQ(d[2], 20u);   // 150 - 130
  EXPECT_EQ(d[3], 102u);  // 8 + 94
  EXPECT_EQ(d[4], 0x77u);
  EXPECT_EQ(d[5], 200u);
  EXPECT_EQ(d[6], 1u);
  ASSERT_EQ(values0_.calls().size(), 1u);
  const auto& v = values0_.calls()[0];
  EXPECT_EQ(v[0], kOt);
  EXPECT_EQ(v[1], 150u);
  EXPECT_EQ(v[3], 200u);
  EXPECT_EQ(v[4], d[7]);  // the same MenuRowList
  EXPECT_EQ(v[5], 2u);    // the page's cursor
  ASSERT_EQ(of("text").size(), 1u);
  EXPECT_EQ(of("text")[0].s, "TITLE0");

  page(1);
  ASSERT_EQ(values1_.calls().size(), 1u);
  // Call logs are not emptied between pages, so index 1 is the drawer's second call, the one made
  // for page 1.
  EXPECT_EQ(drawer_.calls()[1][1], menu(1));
  EXPECT_EQ(values1_.calls()[0][5], 3u);
  EXPECT_TRUE(column_.calls().empty());
}

TEST_F(OptionsPageTest, TheButtonPageDrawsPortLabelsAHintWhileOpenAndBothColumns) {
  page(2);
  auto t = of("text");
  ASSERT_EQ(t.size(), 3u);  // the title, the two port labels
  EXPECT_EQ(t[1].s, "PRT1");
  EXPECT_EQ(t[1].x, 10);  // 150 - 140
  EXPECT_EQ(t[1].y, 216);
  EXPECT_EQ(t[1].colour, palette_of(7, 100));
  EXPECT_EQ(t[1].font, 2u);
  EXPECT_EQ(t[2].s, "PRT2");
  EXPECT_EQ(t[2].x, 250);  // ends at 150 + 140: 290 - 40
  // One run of the generic drawer serves both columns. Its row list is handed to each of them, so
  // the two ports' rows line up at the same heights.
  ASSERT_EQ(drawer_.calls().size(), 1u);
  EXPECT_EQ(drawer_.calls()[0][2], 150u);
  EXPECT_EQ(drawer_.calls()[0][3], 53u);  // 8 + 45
  ASSERT_EQ(column_.calls().size(), 2u);
  struct Want {
    // The cursors come from different places: port 0 uses the page's own GenMenu, set to 4, and
    // port 1 uses kButtons2, set to 6. The columns stand at 150 - 102 = 48 and 150 + 86 = 236.
    uint32_t x, setup, port, cursor;
  } want[2] = {{48, kSetupPort1, 0, 4}, {236, kSetupPort2, 1, 6}};
  for (int i = 0; i < 2; ++i) {
    const auto& c = column_.calls()[size_t(i)];
    EXPECT_EQ(c[0], kOt);
    EXPECT_EQ(c[1], want[i].x);
    EXPECT_EQ(c[2], 8u);
    EXPECT_EQ(c[3], 200u);
    EXPECT_EQ(c[4], drawer_.calls()[0][7]);
    EXPECT_EQ(c[5], want[i].setup);
    EXPECT_EQ(c[6], want[i].port);
    EXPECT_EQ(c[7], want[i].cursor);
    EXPECT_EQ(c[9], 0u);  // the page-open flag
  }

  ops.clear();
  sb(kPageOpen, 1);
  page(2);
  auto hint = texts("HINT");
  ASSERT_EQ(hint.size(), 1u);
  EXPECT_EQ(hint[0].x, 138);  // 150 - 24 / 2
  EXPECT_EQ(hint[0].y, 52);
  EXPECT_EQ(hint[0].font, 1u);
  EXPECT_EQ(hint[0].colour, palette_of(2, 100));
  // Two pages with two columns each have been drawn by now, so index 3 is port 1's column of the
  // second, open page.
  EXPECT_EQ(column_.calls()[3][9], 1u);
}

TEST_F(OptionsPageTest, CalibrationPagesDrawTheirTitleAndTheCalibrationViewOnly) {
  sb(kPageOpen, 1);
  page(3, 90);
  page(4, 90);
  // Neither calibration page goes through the generic drawer. The only texts are the two titles,
  // counted together because the log is not emptied between the pages.
  EXPECT_TRUE(drawer_.calls().empty());
  EXPECT_EQ(of("text").size(), 2u);
  ASSERT_EQ(calibration_.calls().size(), 2u);
  struct Want {
    // Row 3 belongs to port 0 and row 4 to port 1, each with its own menu and setup block. The
    // second cursor is the sign-extended 0xFF from SetUp.
    uint32_t cursor, setup, port;
  } want[2] = {{7, kSetupPort1, 0}, {0xFFFFFFFF, kSetupPort2, 1}};
  for (int i = 0; i < 2; ++i) {
    const auto& c = calibration_.calls()[size_t(i)];
    EXPECT_EQ(c[0], kOt);
    EXPECT_EQ(c[1], 150u);
    EXPECT_EQ(c[2], 72u);  // 8 + 64
    EXPECT_EQ(c[3], 90u);
    EXPECT_EQ(c[4], want[i].cursor);
    EXPECT_EQ(c[5], want[i].setup);
    EXPECT_EQ(c[6], want[i].port);
    EXPECT_EQ(c[7], 1u);
  }
}

// ---------------------------------------------------------------------------
// The draw and init handlers, on the slide-list drawer as it is.

class OptionsScreenTest : public OptionsDrawTest {
 protected:
  void SetUp() override {
    OptionsDrawTest::SetUp();
    // The list drawer runs for real on these fields and works out where each page goes. The width
    // of 300 is the distance a page travels during a move, which the expected positions below are
    // built from.
    sb(kRowList + kSelCount, 5);
    sh(kRowList + kSelWidth, 300);
    sh(kRowList + kSelHeight, 200);
    sw(kRowList + kSelItems, 0x80125000);
  }
  StandIn item_{TA_SLOT(taos_80023fdc)};
  StandIn page_{TA_SLOT(taos_8001d8f0)};
  StandIn backdrop_{TA_SLOT(taos_80018080)};
  StandIn reset_{TA_SLOT(taos_80023d50)};
  StandIn music_{TA_SLOT(taos_80017b94)};
};

TEST_F(OptionsScreenTest, AMoveDrawsBothPagesEachAtItsOwnPlaceAndBrightness) {
  // A forward move from row 0 to row 1 at its frames 0 and 11, and still.
  sb(kRowList + kSelCursor, 1);
  sb(kRowList + kSelPrevCursor, 0);
  sb(kRowList + kSelFlash, 2);
  struct Frame {
    // A nonzero flash means a move is running and step counts its twelve frames. The arriving
    // page's brightness is a share of 255, the leaving page's a share of the 180 passed in, and
    // the flash of 0 stands for a list at rest, which shows one page at 180.
    int flash, step;
    int32_t new_x;
    uint32_t new_b;
    int32_t old_x;
    uint32_t old_b;
  } frames[] = {
      // Step 0: the new page one width (300) beside the centre 170, dark.
      {2, 0, 470, 0, 170, 180},
      // Step 11: 300 / 12 = 25 from the centre at 11 x 255 / 12 = 233; the
      // leaving page 11 x 300 / 12 = 275 to the left at 180 / 12 = 15.
      {2, 11, 195, 233, -105, 15},
      {0, 0, 170, 180, 0, 0},
  };
  for (const Frame& fr : frames) {
    // The page log keeps growing over the frames, so this start index picks out the calls that
    // belong to the current one.
    size_t first = page_.calls().size();
    sb(kRowList + kSelFlash, uint32_t(fr.flash));
    sb(kRowList + kSelFlashCount, uint32_t(fr.step));
    EXPECT_EQ(guest_call(taos_8001dcb4, {kOt, 10, 4, 0x55, 180}).v0, 0u);
    size_t drawn = page_.calls().size() - first;
    ASSERT_EQ(drawn, fr.flash ? 2u : 1u) << fr.step;
    const auto& cur = page_.calls()[first];
    // The page under the cursor is drawn first and the one being left second, so the row numbers
    // arrive as 1 and then 0. The order matters to the indices used here.
    EXPECT_EQ(cur[0], 1u);
    EXPECT_EQ(cur[1], kOt);
    EXPECT_EQ(int32_t(cur[2]), fr.new_x) << fr.step;
    EXPECT_EQ(cur[3], 4u);  // the screen's y
    EXPECT_EQ(cur[4], 0x55u);
    EXPECT_EQ(cur[5], fr.new_b) << fr.step;
    if (fr.flash) {
      const auto& old = page_.calls()[first + 1];
      EXPECT_EQ(old[0], 0u);
      EXPECT_EQ(int32_t(old[2]), fr.old_x) << fr.step;
      EXPECT_EQ(old[5], fr.old_b) << fr.step;
    }
  }
  // The list's items into entry 2 around (170, 65); the backdrop behind all.
  EXPECT_EQ(item_.calls().back()[0], kOt + 8);
  EXPECT_EQ(item_.calls().back()[3], 65u);
  // One backdrop per frame, whether the list moves or rests. Its three colour parts are 180 / 2 =
  // 90.
  ASSERT_EQ(backdrop_.calls().size(), 3u);
  const auto& bd = backdrop_.calls()[0];
  EXPECT_EQ(bd[0], kOt + 16000);  // entry 4000
  EXPECT_EQ(bd[1], 10u);
  EXPECT_EQ(bd[2], 4u);
  EXPECT_EQ(bd[3], 90u);
  EXPECT_EQ(bd[4], 90u);
  EXPECT_EQ(bd[5], 90u);
  EXPECT_EQ(glyphs_, 0u);
}

TEST_F(OptionsScreenTest, InitLeavesRowZeroOnShowWithTheFlagClearAndTheMusicOn) {
  // The flag and the settings cell start out with wrong values on purpose: SetUp has already
  // filled the cell, so only after clearing it does the later check prove that the init handler
  // wrote it.
  sb(kPageOpen, 1);
  sw(kOptionSettingsCell, 0);
  EXPECT_EQ(guest_call(taos_8001dda8).v0, 0u);
  EXPECT_EQ(lbu(kPageOpen), 0u);
  EXPECT_EQ(lw(kOptionSettingsCell), 0x800817a8u);
  ASSERT_EQ(reset_.calls().size(), 1u);
  EXPECT_EQ(reset_.calls()[0][0], kRowList);
  ASSERT_EQ(music_.calls().size(), 1u);
  EXPECT_EQ(music_.calls()[0][0], 7u);
}

// ---------------------------------------------------------------------------
// Controller columns.

constexpr uint32_t kSetup = 0x80126000;
// These addresses lie in one run of 16-byte sprite descriptors starting at kIcons. kPictures is
// number 25, with one picture per class up to 27, and kMarker is number 32.
constexpr uint32_t kIcons = 0x8004ebd8, kPictures = 0x8004ed68, kMarker = 0x8004edd8;

class ColumnTest : public OptionsDrawTest {
 protected:
  void SetUp() override {
    OptionsDrawTest::SetUp();
    for (uint32_t i = 0; i < kSetupSize; ++i) sb(kSetup + i, 0);
    for (uint32_t s = 0; s < kClassSlots; ++s) {
      sb(kSetup + kSetupDigital + s, 0x10 + s);
      sb(kSetup + kSetupWheel + s, 0x20 + s);
      sb(kSetup + kSetupAnalog + s, 0x30 + s);
    }
    sb(kSetup + kSetupAnalog + kAnalogMode, 6);
  }
  // Sets the port's class first, since the column routine picks its slot block, picture and row
  // details by it. Both ports use the same setup block here, so only the port number makes their
  // layouts differ.
  void column(uint32_t port, uint32_t cls, uint32_t open, int cursor, uint32_t b = 200) {
    sb(kPortClasses + port, cls);
    guest_call(taos_80025e54, {kOt, 100, 10, b, kRows, kSetup, port, uint32_t(cursor), 0, open});
  }
};

class ColumnRowsTest : public ColumnTest {
 protected:
  // With the three row routines replaced, these tests see only what the column hands to them: the
  // slot code, row position, brightness and class. The routines themselves are run in the tests
  // based directly on ColumnTest.
  StandIn steer_{TA_SLOT(taos_80025450)};
  StandIn further_{TA_SLOT(taos_80025b9c)};
  StandIn second_{TA_SLOT(taos_80025a10)};
};

TEST_F(ColumnRowsTest, AClassThreePortGetsAnEmptyColumn) {
  // Blink, the open flag and a cursor are all set, so nothing but the class keeps the column
  // empty. The open flag is still stored in kColumnOpen before the column gives up.
  sb(kBlink, 1);
  column(1, kClassNone, 1, 4);
  EXPECT_TRUE(ops.empty());
  EXPECT_TRUE(steer_.calls().empty());
  EXPECT_TRUE(further_.calls().empty());
  EXPECT_TRUE(second_.calls().empty());
  EXPECT_EQ(lbu(kColumnOpen), 1u);
}

TEST_F(ColumnRowsTest, AnOpenClassOneColumnPulsesItsCursorRowAndBlinksItsSlotThreeArrows) {
  sb(kBlink, 1);
  column(0, kClassAnalog, 1, 5);
  // Arrows beside row 3 in palette (0, 200).
  ASSERT_EQ(of("left").size(), 1u);
  EXPECT_EQ(of("left")[0].x, 84);
  EXPECT_EQ(of("left")[0].y, ry(3) + 16);
  EXPECT_EQ(of("left")[0].colour, palette_of(0, 200));
  EXPECT_EQ(of("right")[0].x, 132);
  // Headers in font size 1 over row 2: HEAD0 is 30 pixels wide: 100 - 15 + 4.
  auto h = of("string");
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(h[0].s, "HEAD0");
  EXPECT_EQ(h[0].x, 89);
  EXPECT_EQ(h[0].y, ry(2) - 20);
  EXPECT_EQ(h[0].colour, grey_of(100));
  EXPECT_EQ(h[1].y, ry(2) - 12);
  EXPECT_EQ(h[0].font, 1u);
  // The steering row: class 1's slot 2, at full brightness, lines at B / 2.
  ASSERT_EQ(steer_.calls().size(), 1u);
  // The arguments after the row's y are the full brightness, the class, the half brightness and
  // the port. Both brightnesses are passed because the row draws its parts at different strengths.
  const auto& s = steer_.calls()[0];
  EXPECT_EQ(s[0], 0x32u);
  EXPECT_EQ(s[2], 100u);
  EXPECT_EQ(s[3], 10u);
  EXPECT_EQ(int32_t(s[4]), ry(2));
  EXPECT_EQ(s[5], 200u);
  EXPECT_EQ(s[6], kClassAnalog);
  EXPECT_EQ(s[7], 100u);
  EXPECT_EQ(s[8], 0u);
  // Rows 3..10: slots 3, 4, 5, 8, 6, 7, 0, 1; row 5 (the cursor) pulses;
  // only slot 4 takes the pair selector 1; the analog mode 6 goes to each.
  const uint32_t slots[8] = {3, 4, 5, 8, 6, 7, 0, 1};
  ASSERT_EQ(further_.calls().size(), 8u);
  for (uint32_t i = 0; i < 8; ++i) {
    const auto& c = further_.calls()[i];
    EXPECT_EQ(c[0], 0x30 + slots[i]) << i;
    EXPECT_EQ(int32_t(c[3]), ry(3 + i)) << i;
    // The cursor 5 is i = 2, as the list starts at row 3. Its brightness is 200 * 3 / 4 = 150,
    // while the other rows keep 200.
    EXPECT_EQ(c[4], i == 2 ? pulse_of(200) : 200u) << i;
    EXPECT_EQ(c[5], kClassAnalog);
    EXPECT_EQ(c[6], 6u);
    EXPECT_EQ(c[7], slots[i] == 4 ? 1u : 0u) << i;
  }
  ASSERT_EQ(second_.calls().size(), 1u);
  EXPECT_EQ(second_.calls()[0][0], 0x33u);
  EXPECT_EQ(int32_t(second_.calls()[0][4]), ry(3));
  EXPECT_EQ(second_.calls()[0][5], 100u);
  // The class-1 picture, port 0's place.
  auto p = of("sprite");
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].id, kPictures + 16);
  EXPECT_EQ(p[0].x, 48);
  EXPECT_EQ(p[0].y, 172);
  EXPECT_EQ(p[0].colour, 50u);
}

TEST_F(ColumnRowsTest, AClosedColumnHasNoHeadersArrowsOrPulseAndClassZeroDimsItsSteering) {
  sb(kBlink, 1);
  column(1, kClassDigital, 0, 2);
  EXPECT_TRUE(of("string").empty());
  EXPECT_TRUE(of("left").empty());
  ASSERT_EQ(steer_.calls().size(), 1u);
  EXPECT_EQ(steer_.calls()[0][0], 0x12u);
  // Class 0 halves its steering row. The cursor is on that row too, but a closed column does not
  // pulse, so the value is a plain 100.
  EXPECT_EQ(steer_.calls()[0][5], 100u);  // 200 / 2
  for (const auto& c : further_.calls()) {
    EXPECT_EQ(c[4], 200u);
    EXPECT_EQ(c[6], 0u);  // no analog mode outside class 1
  }
  auto p = of("sprite");
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].id, kPictures);
  EXPECT_EQ(p[0].x, 108);  // port 1: x + 8

  // Open, a cursor on the steering row: the pulse, then the halving.
  ops.clear();
  column(1, kClassDigital, 1, 2);
  // The order of the two steps is pulse first, then half: 200 gives 150 and then 75. The wheel
  // class below skips the halving and gets 150.
  EXPECT_EQ(steer_.calls()[1][5], pulse_of(200) / 2);
  EXPECT_TRUE(of("left").empty());  // no arrows outside class 1
  ops.clear();
  column(0, kClassWheel, 1, 2);
  EXPECT_EQ(steer_.calls()[2][0], 0x22u);
  EXPECT_EQ(steer_.calls()[2][5], pulse_of(200));
  EXPECT_EQ(of("sprite")[0].id, kPictures + 32);
}

// The steering row: what each class and code draws.
TEST_F(ColumnTest, TheSteeringRowDrawsByClassAndCode) {
  struct Case {
    uint32_t cls, code;
    bool label, arrows;
    uint32_t icon;  // 0: none
    int32_t end;    // callout's end x for port 0 (0: none)
  } cases[] = {
      {0, 7, true, false, 0, 0},         {0, 16, false, false, 0, 0},
      {1, 7, true, true, 0, 0},          {2, 7, true, true, 0, 0},
      {1, 16, false, true, 0x8004ece8, 88}, {1, 18, false, true, 0x8004ec88, 71},
      {1, 17, false, false, 0, 0},       {1, 19, false, false, 0, 0},
      {2, 16, false, true, 0x8004ed58, 0},  {2, 18, false, false, 0, 0},
  };
  // The row reads the open flag from memory, where the column routine normally leaves it. The row
  // is called directly here, so the test has to set it, or the arrows would not be drawn.
  sb(kColumnOpen, 1);
  sb(kBlink, 1);
  for (const Case& c : cases) {
    ops.clear();
    guest_call(taos_80025450, {c.code, kOt, 100, 10, 60, 180, c.cls, 90, 0});
    std::string what = std::to_string(c.cls) + "/" + std::to_string(c.code);
    auto label = texts("DPAD");
    EXPECT_EQ(label.size(), c.label ? 1u : 0u) << what;
    if (c.label) {
      // "DPAD" is 40 pixels in size 2: text at 100 - 20 + 12, icon at 100 - 20 - 4.
      EXPECT_EQ(label[0].x, 92);
      EXPECT_EQ(label[0].colour, grey_of(90));
      auto icon = of("sprite");
      ASSERT_EQ(icon.size(), 1u);
      EXPECT_EQ(icon[0].id, 0x8004ed48u);
      EXPECT_EQ(icon[0].x, 76);
      EXPECT_EQ(icon[0].colour, 90u);
    }
    auto left = of("left"), right = of("right");
    EXPECT_EQ(left.size(), c.arrows ? 1u : 0u) << what;
    if (c.arrows) {
      // Around the label the arrows follow its width: 100 - 20 - 12 = 68 and 100 + 20 + 28 = 148.
      // Beside an icon they keep fixed distances of 16 and 32 from x.
      EXPECT_EQ(left[0].x, c.code == 7 ? 68 : 84) << what;   // x - w/2 - 12, or x - 16
      EXPECT_EQ(right[0].x, c.code == 7 ? 148 : 132) << what;  // x + w/2 + 28, or x + 32
      EXPECT_EQ(left[0].y, 67);
      EXPECT_EQ(left[0].colour, palette_of(0, 255));
    }
    if (c.icon) {
      auto s = of("sprite");
      // At least one, not exactly one: on class 1 the callout adds its marker as a second sprite,
      // which the code below takes as index 1, so the icon must be drawn first.
      ASSERT_GE(s.size(), 1u) << what;
      EXPECT_EQ(s[0].id, c.icon) << what;
      EXPECT_EQ(s[0].x, 92);
      EXPECT_EQ(s[0].y, 60);
      EXPECT_EQ(s[0].colour, 90u);
    }
    auto lines = of("line");
    EXPECT_EQ(lines.size(), c.end ? 2u : 0u) << what;
    if (c.end) {
      auto marker = of("sprite")[1];
      EXPECT_EQ(marker.id, kMarker);
      // The marker sits four pixels left of and above the callout's end at (end, 196). Its
      // brightness is 180 / 4 = 45 before the pulse and 45 * 3 / 4 = 33 after it.
      EXPECT_EQ(marker.x, c.end - 4);
      EXPECT_EQ(marker.y, 192);
      EXPECT_EQ(marker.colour, pulse_of(45));  // 180 / 4
      EXPECT_EQ(lines[0].x, 84);
      EXPECT_EQ(lines[0].y, 67);
      EXPECT_EQ(lines[0].x1, 60);
      EXPECT_EQ(lines[1].x, 60);
      EXPECT_EQ(lines[1].x1, c.end);
      EXPECT_EQ(lines[1].y1, 196);
      EXPECT_EQ(lines[1].colour, palette_of(6, 90));
    }
  }
  // Port 1's callout runs out to the right; the arrows only blink.
  ops.clear();
  // With blink at 0 the arrows vanish but the callout stays. On port 1 it mirrors port 0: it
  // starts at 100 + 32, bends at 100 + 56 and ends at 100 + 48.
  sb(kBlink, 0);
  guest_call(taos_80025450, {16, kOt, 100, 10, 60, 180, 1, 90, 1});
  EXPECT_TRUE(of("left").empty());
  auto lines = of("line");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].x, 132);
  EXPECT_EQ(lines[0].x1, 156);
  EXPECT_EQ(lines[1].x1, 148);
}

TEST_F(ColumnTest, TheSecondCalloutFollowsSlotThreesChannelOnClassOneOnly) {
  // Codes 16 and 17 share one end point and 18 and 19 the other, while the corner depends only on
  // the port. Codes 15 and 20 lie just outside the range and draw nothing, as do classes 0 and 2
  // with codes that class 1 accepts.
  struct Case {
    uint32_t cls, code, port;
    int32_t end, corner;  // 0: nothing
  } cases[] = {
      {1, 16, 0, 88, 76}, {1, 17, 0, 88, 76}, {1, 18, 0, 71, 76}, {1, 19, 0, 71, 76},
      {1, 16, 1, 148, 140}, {1, 19, 1, 131, 140}, {1, 15, 0, 0, 0}, {1, 20, 0, 0, 0},
      {0, 16, 0, 0, 0}, {2, 17, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ops.clear();
    guest_call(taos_80025a10, {c.code, kOt, 100, 10, 60, 90, c.cls, c.port});
    auto lines = of("line");
    if (!c.end) {
      EXPECT_TRUE(ops.empty()) << c.cls << "/" << c.code;
      continue;
    }
    auto s = of("sprite");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].x, c.end - 4);
    // The brightness passed in is already halved, so the marker takes 90 / 2 = 45 before the
    // pulse, the same as the steering row's marker reaches from 180 / 4.
    EXPECT_EQ(s[0].colour, pulse_of(45));
    ASSERT_EQ(lines.size(), 2u);
    // The segments come in the reverse order of the steering callout: first from the corner down
    // to the marker, then from the row's side to the corner.
    EXPECT_EQ(lines[0].x, c.corner);
    EXPECT_EQ(lines[0].y, 76);
    EXPECT_EQ(lines[0].x1, c.end);
    EXPECT_EQ(lines[0].y1, 196);
    EXPECT_EQ(lines[1].x, c.port == 0 ? 84 : 132);
    EXPECT_EQ(lines[1].x1, c.corner);
    EXPECT_EQ(lines[1].colour, palette_of(6, 90));
  }
}

// The row-case tables: synthetic, the cases in the order the codes run.
class FurtherRowTest : public ColumnTest {
 protected:
  void SetUp() override {
    ColumnTest::SetUp();
    // Entry i belongs to code 4 + i, so the sixteen entries cover codes 4 to 19. The second table
    // is indexed alike, but its last four entries share one target, which makes codes 16 to 19
    // draw nothing on class 2.
    const uint32_t pad[16] = {0x80025c0c, 0x80025c14, 0x80025c1c, 0x80025c24, 0x80025c2c, 0x80025c34,
                              0x80025c3c, 0x80025c44, 0x80025c4c, 0x80025c58, 0x80025c64, 0x80025c70,
                              0x80025c7c, 0x80025ca0, 0x80025cc4, 0x80025ce8};
    const uint32_t wheel[16] = {0x80025d58, 0x80025d60, 0x80025d68, 0x80025d70, 0x80025d78, 0x80025d80,
                                0x80025db4, 0x80025dc4, 0x80025dd4, 0x80025de0, 0x80025dec, 0x80025df8,
                                0x80025e30, 0x80025e30, 0x80025e30, 0x80025e30};
    for (uint32_t i = 0; i < 16; ++i) {
      sw(0x8004c6e4 + 4 * i, pad[i]);
      sw(0x8004c724 + 4 * i, wheel[i]);
    }
  }
  // The icon drawn (or -1), with its x offset from the row's x.
  std::pair<int, int32_t> icon(uint32_t code, uint32_t cls, uint32_t mode, uint32_t sel) {
    ops.clear();
    guest_call(taos_80025b9c, {code, kOt, 100, 60, 180, cls, mode, sel});
    auto s = of("sprite");
    if (s.empty()) return {-1, 0};
    EXPECT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].y, 60);
    EXPECT_EQ(s[0].colour, 90u);
    EXPECT_EQ((s[0].id - kIcons) % 16, 0u);
    // Turns the descriptor address back into its number, so 0x8004ebd8 + 16 * 12 reads as icon 12,
    // and gives x relative to the 100 passed in. The check before it makes sure that the division
    // is exact.
    return {int(s[0].id - kIcons) / 16, s[0].x - 100};
  }
};

TEST_F(FurtherRowTest, PadClassesShowIconsWithPairsSwappedFromModeFive) {
  struct Case {
    // Codes up to 11 stand at the row's x and codes from 12 on eight pixels to its left. The icons
    // are not in code order: 12 and 13 give 30 and 31, but 14 and 15 give 28 and 29.
    uint32_t code;
    int plain, off;  // icon and x offset, analog mode 0 and selector 0
  } cases[] = {{4, 0, 0},   {7, 3, 0},   {8, 18, 0},  {11, 21, 0}, {12, 30, -8}, {13, 31, -8},
               {14, 28, -8}, {15, 29, -8}, {16, 12, -8}, {17, 14, -8}, {18, 6, -8}, {19, 8, -8}};
  for (const Case& c : cases) {
    for (uint32_t cls : {0u, 1u}) {
      auto [n, dx] = icon(c.code, cls, 0, 0);
      EXPECT_EQ(n, c.plain) << c.code;
      EXPECT_EQ(dx, c.off) << c.code;
    }
  }
  // The pairs: selector 1 takes the other icon; mode 5 and up swap both.
  struct Pair {
    // The second icon of a pair is shown when exactly one of two things holds: the selector is 1,
    // or the mode is 5 or more. For code 16, mode 4 with selector 1 gives 13, mode 5 with selector
    // 0 also gives 13, and mode 8 with selector 1 is back at 12.
    uint32_t code, mode, sel;
    int n;
  } pairs[] = {{16, 4, 1, 13}, {16, 5, 0, 13}, {16, 8, 1, 12}, {17, 0, 1, 15}, {17, 5, 0, 15},
               {18, 5, 1, 6},  {18, 4, 1, 7},  {19, 6, 0, 9},  {19, 6, 1, 8}};
  for (const Pair& p : pairs) EXPECT_EQ(icon(p.code, 1, p.mode, p.sel).first, p.n) << p.code << " mode " << p.mode;
  // Codes outside 4..19 draw nothing.
  for (uint32_t code : {0u, 3u, 20u, 255u}) EXPECT_EQ(icon(code, 1, 0, 0).first, -1) << code;
}

TEST_F(FurtherRowTest, ClassTwoShowsIconsOrShortTexts) {
  // The same code can mean another icon here than on the pad classes: code 4 is icon 4 on class 2
  // but icon 0 on classes 0 and 1.
  EXPECT_EQ(icon(4, 2, 0, 0), std::make_pair(4, 0));
  EXPECT_EQ(icon(5, 2, 0, 0), std::make_pair(5, 0));
  EXPECT_EQ(icon(9, 2, 0, 0), std::make_pair(21, 0));
  struct Case {
    uint32_t code;
    const char* text;
    uint32_t pal;
  } cases[] = {{10, "W0", 5}, {11, "W1", 5}, {12, "W2", 3}, {15, "W5", 3}};
  for (const Case& c : cases) {
    ops.clear();
    guest_call(taos_80025b9c, {c.code, kOt, 100, 60, 180, 2, 0, 0});
    // One operation in all means that the text replaces the icon. Codes 10 to 15 run along W0 to
    // W5, and the palette changes from 5 to 3 between codes 11 and 12.
    ASSERT_EQ(ops.size(), 1u) << c.code;
    EXPECT_EQ(ops[0].s, c.text);
    EXPECT_EQ(ops[0].x, 104);
    EXPECT_EQ(ops[0].y, 60);
    EXPECT_EQ(ops[0].font, 2u);
    EXPECT_EQ(ops[0].colour, palette_of(c.pal, 90));
  }
  ops.clear();
  // Code 16 is still inside the table, as entry 12, so this checks an entry that leads to no
  // drawing rather than the range check.
  guest_call(taos_80025b9c, {16, kOt, 100, 60, 180, 2, 0, 0});
  EXPECT_TRUE(ops.empty());
}

}  // namespace
