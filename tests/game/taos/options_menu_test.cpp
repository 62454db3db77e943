// taos's options menu input: the row list, the pages it opens and the two
// value pages, on a MenuWork, GenMenus and OptionSettings the tests write.
// The list inputs, the menu music and the volume apply are stand-ins; the
// jump tables, limits and the three-value table are synthetic (the row
// bodies in row order, made-up limits and values).
#include "options_menu_test.routines.h"
#include "game/taos/controller_setup.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/taos/option_settings.h"
#include "runtime/services.h"
#include "tests/game/common/lib_kit.h"

#include <vector>

namespace {

constexpr uint32_t kMenuWork = 0x80078640;
constexpr uint32_t kPad1 = kMenuWork + kMenuPad1, kPad2 = kMenuWork + kMenuPad2;
constexpr uint32_t kBuffer1 = 0x80120000, kBuffer2 = 0x80120040;
constexpr uint32_t kOptions = 0x800817a8;
constexpr uint32_t kRowList = 0x8004e81c, kPageOpen = 0x80076398, kFrameMark = 0x8004dd29;
constexpr uint32_t kPage0 = 0x8004e66c, kPage1 = 0x8004e6d0;
constexpr uint32_t kButtons1 = 0x8004e738, kButtons2 = 0x8004e748;
constexpr uint32_t kCalib1 = 0x8004e798, kCalib2 = 0x8004e7a8;

constexpr uint32_t kBack = 0xFFFFFFFE, kNothing = 0xFFFFFFFF, kMoved = 0xFFFFFFFD;

class OptionsMenuTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    g_original_game = 0;
    sw(kCurrentMenuWork, kMenuWork);
    sb(kMenuWork + kMenuInputLive, 1);
    sw(kMenuWork + kMenuBuffer1, kBuffer1);
    sw(kMenuWork + kMenuBuffer2, kBuffer2);
    sb(kBuffer1, 0), sb(kBuffer1 + 1, 0x41);  // digital pads in both ports
    sb(kBuffer2, 0), sb(kBuffer2 + 1, 0x41);
    sw(kOptionSettingsCell, kOptions);
    sb(kRowList + kSelCount, 5);
    const uint32_t pages[5] = {0x8001d0bc, 0x8001d0bc, 0x8001cfa0, 0x8001d140, 0x8001d1a8};
    for (uint32_t i = 0; i < 5; ++i) sw(0x8004c290 + 4 * i, pages[i]);
    const uint32_t rows[6] = {0x8001c9a0, 0x8001c9d8, 0x8001ca10, 0x8001ca48, 0x8001ca7c, 0x8001cab0};
    for (uint32_t i = 0; i < 6; ++i) sw(0x8004c278 + 4 * i, rows[i]);
    sw(0x8004e7b8, kPage0);
    sw(0x8004e7b8 + 4, kPage1);
    for (uint32_t i = 0; i < 6; ++i) sh(0x8004e630 + 2 * i, 256);
    const uint16_t limits1[4] = {4, 8, 16, 3};
    for (uint32_t i = 0; i < 4; ++i) sh(0x8004e6a8 + 2 * i, limits1[i]);
    const int16_t three[3] = {244, 214, 154};
    for (uint32_t i = 0; i < 3; ++i) sh(0x8004e6a0 + 2 * i, uint32_t(uint16_t(three[i])));
  }
  void TearDown() override {
    g_original_game = 0;
    LibTest::TearDown();
  }
  static void pad(uint32_t rec, uint32_t held, uint32_t pressed, uint32_t repeat = 0) {
    sh(rec + kPadDown, held);
    sh(rec + kPadPressed, pressed);
    sh(rec + kPadRepeat, repeat);
  }
  uint32_t frame() {
    uint32_t r = guest_call(taos_8001cca0).v0;
    pad(kPad1, 0, 0);
    pad(kPad2, 0, 0);
    return r;
  }
  std::vector<uint32_t> sounds(size_t from = 0) const {
    std::vector<uint32_t> v;
    for (size_t i = from; i < sound_.calls().size(); ++i) v.push_back(sound_.calls()[i][0]);
    return v;
  }
  uint32_t opt(uint32_t at) const { return lbu(kOptions + at); }

  StandIn sound_{TA_SLOT(taos_8001409c)};
  StandIn music_{TA_SLOT(taos_80017c1c)};
  StandIn row_list_{TA_SLOT(taos_80023da4), kNothing};
  StandIn list_{TA_SLOT(taos_80022af0), kNothing};
  StandIn reset_{TA_SLOT(taos_80022a18), [](CPU* cpu) {
                   sb(cpu->a0() + kGenCursor, 0);
                   sb(cpu->a0() + kGenPrevCursor, 0);
                 }};
  StandIn keep_{TA_SLOT(taos_80022ab8), [](CPU* cpu) { sb(cpu->a0() + kGenPrevCursor, lbu(cpu->a0() + kGenCursor)); }};
  StandIn volumes_{TA_SLOT(taos_8001017c)};
};

TEST_F(OptionsMenuTest, TheRowListOpensPagesAndBackLeavesTheMenu) {
  // Every frame: the music, both ports classified, the frame mark.
  frame();
  EXPECT_EQ(music_.calls().size(), 1u);
  EXPECT_EQ(lbu(kPortClasses), kClassDigital);
  EXPECT_EQ(lw(kPortBuffers + 4), kBuffer2);
  EXPECT_EQ(lbu(kFrameMark), 1u);
  EXPECT_EQ(lbu(kPage0 + kGenStyle) & kGenStyleNoHighlight, kGenStyleNoHighlight);
  EXPECT_EQ(row_list_.calls()[0][0], kRowList);
  EXPECT_EQ(row_list_.calls()[0][1], kPad1);

  row_list_.result = kMoved;
  EXPECT_EQ(frame(), 0u);
  row_list_.result = kBack;
  EXPECT_EQ(frame(), 1u);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{2}));

  // A confirm on row 1 resets the pages' lists and opens the page.
  row_list_.result = 1;
  sb(kRowList + kSelCursor, 1);
  sb(kButtons2 + kGenCursor, 5);
  EXPECT_EQ(frame(), 0u);
  EXPECT_EQ(lbu(kPageOpen), 1u);
  EXPECT_EQ(lbu(kRowList + kSelMode), kSelModePageOpen);
  EXPECT_EQ(reset_.calls().size(), 4u);
  EXPECT_EQ(lbu(kButtons2 + kGenCursor), 0u);
  EXPECT_EQ(sounds(1), (std::vector<uint32_t>{kSoundTaken}));
  // While the page is open the row list takes no input, and the pages are
  // drawn with their highlight.
  size_t lists = row_list_.calls().size();
  frame();
  EXPECT_EQ(row_list_.calls().size(), lists);
  EXPECT_EQ(lbu(kPage0 + kGenStyle) & kGenStyleNoHighlight, 0u);

  // Input is not live: classified, nothing else.
  sb(kMenuWork + kMenuInputLive, 0);
  sb(kFrameMark, 0);
  EXPECT_EQ(frame(), 0u);
  EXPECT_EQ(lbu(kFrameMark), 0u);
}

TEST_F(OptionsMenuTest, PortTwosConfirmOpensOnlyRowsTwoToFourAndNotWhileTheListFlashes) {
  struct Case {
    uint32_t cursor, flash, opens;
  } cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {4, 0, 0}, {2, 1, 0}};
  // Row 4 stays shut: port 2 holds a digital pad, refused with sound 6.
  for (const Case& c : cases) {
    sb(kPageOpen, 0);
    sb(kRowList + kSelCursor, c.cursor);
    sb(kRowList + kSelFlash, c.flash);
    size_t mark = sound_.calls().size();
    pad(kPad2, 0, kBtnCross);
    frame();
    EXPECT_EQ(lbu(kPageOpen), c.opens) << c.cursor;
    if (c.cursor == 4 && !c.flash) {
      EXPECT_EQ(sounds(mark), (std::vector<uint32_t>{kSoundRefused}));
    }
  }
}

TEST_F(OptionsMenuTest, TheCalibrationRowsOpenOnRowSevenForAWheelWithAnAnalogAssignment) {
  sb(kBuffer2 + 1, 0x23);  // a type-2 controller in port 2
  sb(kSetupPort2 + kSetupWheel + kSlotSteer, 16);
  sb(kCalib2 + kGenCursor, 3);
  row_list_.result = 4;
  sb(kRowList + kSelCursor, 4);
  frame();
  EXPECT_EQ(lbu(kPageOpen), 1u);
  EXPECT_EQ(lbu(kCalib2 + kGenCursor), kCalibCloseRow);
  EXPECT_EQ(lbu(kCalib2 + kGenPrevCursor), kCalibCloseRow);
  EXPECT_EQ(lb(kCalibrationState), kCalibFirst);
  EXPECT_EQ(keep_.calls().size(), 1u);
  // Row 3 for port 1's digital pad is refused.
  sb(kPageOpen, 0);
  sb(kRowList + kSelCursor, 3);
  row_list_.result = 3;
  size_t mark = sound_.calls().size();
  frame();
  EXPECT_EQ(lbu(kPageOpen), 0u);
  EXPECT_EQ(sounds(mark), (std::vector<uint32_t>{kSoundRefused}));

  // The open page of port 2: back in the capture state closes it with the
  // page's own sound and no other.
  sb(kPageOpen, 1);
  sb(kRowList + kSelCursor, 4);
  sb(kRowList + kSelMode, kSelModePageOpen);
  mark = sound_.calls().size();
  pad(kPad1, 0, kBtnTriangle);
  frame();
  EXPECT_EQ(lbu(kPageOpen), 0u);
  EXPECT_EQ(lbu(kRowList + kSelMode), 0u);
  EXPECT_EQ(sounds(mark), (std::vector<uint32_t>{kSoundBack}));
}

TEST_F(OptionsMenuTest, OnAValuePageBackReturnsToTheListAndNothingStepsTheValue) {
  sb(kPageOpen, 1);
  sb(kRowList + kSelCursor, 0);
  sb(kPage0 + kGenCursor, 3);
  sb(kOptions + kOptVolumeA, 240);
  pad(kPad1, 0, kBtnRight);
  frame();
  EXPECT_EQ(list_.calls().back()[0], kPage0);
  EXPECT_EQ(opt(kOptVolumeA), 255u);  // 240 + 16, held to the limit less one
  EXPECT_EQ(volumes_.calls().size(), 1u);
  frame();  // written and applied every frame
  EXPECT_EQ(volumes_.calls().size(), 2u);
  list_.result = kBack;
  size_t mark = sound_.calls().size();
  frame();
  EXPECT_EQ(lbu(kPageOpen), 0u);
  EXPECT_EQ(sounds(mark), (std::vector<uint32_t>{kSoundBack}));
  // A confirm on a value page closes it with sound 5.
  sb(kPageOpen, 1);
  list_.result = 2;
  mark = sound_.calls().size();
  frame();
  EXPECT_EQ(lbu(kPageOpen), 0u);
  EXPECT_EQ(sounds(mark), (std::vector<uint32_t>{kSoundTaken}));
}

TEST_F(OptionsMenuTest, PageZeroStepsItsRowsWithinTheirLimits) {
  struct Case {
    uint32_t row, field, before, buttons, after, copy;
  } cases[] = {
      {3, kOptVolumeA, 240, kBtnRight, 255, 0},
      {3, kOptVolumeA, 255, kBtnLeft, 239, 0},
      {4, kOptVolumeB, 15, kBtnLeft, 0, 0},
      {0, kOptPage0Row0, 7, kBtnRight, 8, kOptPage0Row0Copy},
      {1, kOptPage0Row1, 0, kBtnLeft, 0, kOptPage0Row1Copy},
      {2, kOptPage0Row2, 9, 0, 9, kOptPage0Row2Copy},
      {5, kOptPage0Row5, 100, kBtnLeft | kBtnRight, 100, 0},
  };
  for (const Case& c : cases) {
    sb(kPage0 + kGenCursor, c.row);
    sb(kOptions + c.field, c.before);
    if (c.copy) sb(kOptions + c.copy, 0xEE);
    pad(kPad1, 0, c.buttons);
    size_t mark = sound_.calls().size();
    guest_call(taos_8001c914, {kPad1});
    EXPECT_EQ(opt(c.field), c.after) << "row " << c.row;
    if (c.copy) {
      EXPECT_EQ(opt(c.copy), c.after) << "row " << c.row;  // also without a step
    }
    size_t steps = (c.buttons & kBtnLeft ? 1 : 0) + (c.buttons & kBtnRight ? 1 : 0);
    EXPECT_EQ(sounds(mark), std::vector<uint32_t>(steps, kSoundStep));
  }
  // A limit of 10: a stored 200 drops to 9 once its row is under the cursor.
  sh(0x8004e630 + 2 * 5, 10);
  sb(kPage0 + kGenCursor, 5);
  sb(kOptions + kOptPage0Row5, 200);
  pad(kPad1, 0, 0);
  guest_call(taos_8001c914, {kPad1});
  EXPECT_EQ(opt(kOptPage0Row5), 9u);
  // A cursor past the rows does nothing.
  sb(kPage0 + kGenCursor, 6);
  guest_call(taos_8001c914, {kPad1});
  EXPECT_EQ(opt(kOptPage0Row5), 9u);
}

TEST_F(OptionsMenuTest, PageOneStepsTheThreeValueSettingByItsIndex) {
  EXPECT_EQ(guest_call(taos_8001caf4, {154}).v0, 2u);
  EXPECT_EQ(guest_call(taos_8001caf4, {244}).v0, 0u);
  EXPECT_EQ(guest_call(taos_8001caf4, {214}).v0, 1u);
  EXPECT_EQ(guest_call(taos_8001caf4, {0x10000 + 154}).v0, 2u);  // a 16-bit value
  sb(kPage1 + kGenCursor, 3);
  sh(kOptions + kOptThreeValue, 200);  // not in the table: index 1
  pad(kPad1, 0, 0);
  guest_call(taos_8001cb14, {kPad1});
  EXPECT_EQ(int16_t(lh(kOptions + kOptThreeValue)), 214);
  pad(kPad1, 0, kBtnRight);
  guest_call(taos_8001cb14, {kPad1});
  EXPECT_EQ(int16_t(lh(kOptions + kOptThreeValue)), 154);
  pad(kPad1, 0, kBtnRight);
  guest_call(taos_8001cb14, {kPad1});
  EXPECT_EQ(int16_t(lh(kOptions + kOptThreeValue)), 154);  // held at index 2
  // Rows 0..2 are +5, +6 and +4.
  for (auto [row, field] : {std::pair{0u, kOptPage1Row0}, {1u, kOptPage1Row1}, {2u, kOptPage1Row2}}) {
    sb(kPage1 + kGenCursor, row);
    sb(kOptions + field, 2);
    pad(kPad1, 0, kBtnLeft);
    guest_call(taos_8001cb14, {kPad1});
    EXPECT_EQ(opt(field), 1u) << row;
  }
}

TEST_F(OptionsMenuTest, TheButtonPageClosesFromRowZeroAndStartHoldsThatPlayersList) {
  sb(kPageOpen, 1);
  sb(kRowList + kSelCursor, 2);
  sb(kButtons1 + kGenCursor, 5);
  sb(kButtons2 + kGenCursor, 0);
  // Back on port 1's row 5 does nothing; both players' frames run.
  StandIn player(TA_SLOT(taos_80025258));
  pad(kPad1, kBtnStart, kBtnSquare);
  frame();
  EXPECT_EQ(lbu(kPageOpen), 1u);
  ASSERT_EQ(list_.calls().size(), 1u);  // port 1 held start: only port 2's list moved
  EXPECT_EQ(list_.calls()[0][0], kButtons2);
  ASSERT_EQ(player.calls().size(), 2u);
  EXPECT_EQ(player.calls()[0][0], 5u);
  EXPECT_EQ(player.calls()[0][3], kSetupPort1);
  EXPECT_EQ(player.calls()[1][1], kPad2);
  EXPECT_EQ(player.calls()[1][2], 1u);
  EXPECT_EQ(player.calls()[1][3], kSetupPort2);
  // Back on port 2's row 0 closes the page before the players' frames.
  size_t mark = sound_.calls().size();
  pad(kPad2, 0, kBtnTriangle);
  frame();
  EXPECT_EQ(lbu(kPageOpen), 0u);
  EXPECT_EQ(player.calls().size(), 2u);
  EXPECT_EQ(sounds(mark), (std::vector<uint32_t>{kSoundBack}));
}

TEST_F(OptionsMenuTest, APreservationModeRunsTheGamesOwnInput) {
  for (int mode : {0, 1, 2}) {
    g_original_game = mode;
    row_list_.result = kBack;
    EXPECT_EQ(frame(), 1u) << mode;  // the stand-in hook runs the body too
  }
}

}  // namespace
