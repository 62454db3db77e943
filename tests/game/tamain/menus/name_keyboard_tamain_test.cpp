// tamain's name keyboard on synthetic memory: the set-up and the starting
// name (a saved name too long for the buffer is cut), the grid cell, one
// frame of input at a time in box and line mode with the sounds it plays,
// the drawing of the grid, cursor, end item and both kinds of name, and the
// hooked drawing entry, with taos's menu cells poisoned. The end label is
// synthetic; the text width is a stand-in of ten pixels a character.
#include "game/common/menus/name_keyboard.h"
#include "frontend/ta_screens_state.h"
#include "game/common/sdk/pad/pad_input.h"
#include "name_keyboard_tamain_test.routines.h"
#include "runtime/hooks.h"
#include "tests/fakes/fakes.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <array>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kKey = 0x800919b0, kName = 0x80121000, kPad = 0x80121100, kSaved = 0x800cffb8;
constexpr uint32_t kEndLabel = 0x800bc992, kOneChar = 0x80092284, kOt = 0x80124000;
constexpr uint32_t kFinish = 0x0008, kUp = 0x0010, kRight = 0x0020, kDown = 0x0040, kLeft = 0x0080;
constexpr uint32_t kCaretLeft = 0x0400, kCaretRight = 0x0800, kCancel = 0x1000, kEnter = 0x2000;
constexpr uint32_t kDelete = 0x8000;
constexpr uint32_t kEditing = 0xFFFFFFFF, kCancelled = 0xFFFFFFFE;

uint32_t point(int x, int y) { return uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF); }

class TamainKeyboardTest : public TamainScreenTest {
 protected:
  void SetUp() override {
    TamainScreenTest::SetUp();
    put_str(kEndLabel, "END");
    sb(kOneChar + 1, 0);
    g_original_game = 1;
  }
  void TearDown() override {
    g_original_game = 0;
    TamainScreenTest::TearDown();
  }
  void setup(uint32_t chars, uint32_t width) { guest_call(tamain_8003c2dc, {kKey, chars, width, kName}); }
  uint32_t input(uint32_t pressed, uint32_t repeat = 0) {
    sh(kPad + kPadPressed, pressed);
    sh(kPad + kPadRepeat, repeat);
    return guest_call(tamain_8003c378, {kKey, kPad}).v0;
  }
  void cursor(int column, int row) {
    sb(kKey + kKeyColumn, uint32_t(column));
    sb(kKey + kKeyRow, uint32_t(row));
  }
  int column() const { return int8_t(lbu(kKey + kKeyColumn)); }
  int row() const { return int8_t(lbu(kKey + kKeyRow)); }
  int caret() const { return int8_t(lbu(kKey + kKeyCaret)); }
  int length() const { return int8_t(lbu(kKey + kKeyLength)); }
  std::vector<uint32_t> sounds() {
    std::vector<uint32_t> v;
    for (const auto& c : effect_.calls()) v.push_back(c[0]);
    return v;
  }
  StandIn effect_{TA_SLOT(tamain_80035740)};
  StandIn width_{TA_SLOT(tamain_8006c8e0), [](CPU* cpu) { ret(cpu, 10 * uint32_t(get_str(cpu->a1()).size())); }};
};

TEST_F(TamainKeyboardTest, TheSetUpEmptiesTheNameAndTheGridCellIsItsCharacter) {
  put_str(kName, "OLD");
  sb(kKey + kKeyCaret, 4), sb(kKey + kKeyColumn, 9), sb(kKey + kKeyRow, 3);
  setup(3, 120);
  EXPECT_EQ(lbu(kName), 0u);
  EXPECT_EQ(lw(kKey + kKeyName), kName);
  EXPECT_EQ(lhu(kKey + kKeyMaxChars), 3u);
  EXPECT_EQ(lhu(kKey + kKeyMaxWidth), 120u);
  EXPECT_EQ(caret() | length() | column() | row(), 0);
  struct Case {
    uint32_t column, row, ch;
  } cases[] = {{0, 0, 0x20}, {1, 2, 'A'}, {14, 5, 0x7E}, {0x103, 0x102, 'C'}, {0, 6, 0xFFFFFFFF}, {0xFF, 1, 0x2F}};
  for (const Case& c : cases) {
    EXPECT_EQ(guest_call(tamain_8003c344, {c.column, c.row}).v0, c.ch) << c.column << " " << c.row;
    EXPECT_EQ(guest_call(taos_80028c64, {c.column, c.row}).v0, c.ch);
  }
}

TEST_F(TamainKeyboardTest, ASavedNameLongerThanTheKeyboardIsCutAndTerminatedInsideTheBuffer) {
  // The buffer holds 11 characters and the terminator; what follows it is not the keyboard's.
  setup(11, 0);
  std::vector<uint8_t> behind(16, 0xA5);
  put_bytes(kName + 12, behind.data(), behind.size());
  const std::string saved = "ABCDEFGHIJKLMNOPQRST";  // 20 characters, no terminator
  put_bytes(kSaved, saved.data(), saved.size());
  put_bytes(kSaved + 20, "xyzw", 4);
  EXPECT_EQ(guest_call(tamain_8003c300, {kKey, kSaved}).v0, 11u);
  EXPECT_EQ(get_str(kName), "ABCDEFGHIJK");
  EXPECT_EQ(get_bytes(kName + 12, 16), behind);
  EXPECT_EQ(caret(), 11);
  EXPECT_EQ(length(), 11);
  // A name that fits is copied whole, the caret at its end.
  put_str(kSaved, "TORVI");
  EXPECT_EQ(guest_call(tamain_8003c300, {kKey, kSaved}).v0, 5u);
  EXPECT_EQ(get_str(kName), "TORVI");
  EXPECT_EQ(caret(), 5);
  put_str(kSaved, "ABCDEFGHIJK");  // exactly the maximum
  EXPECT_EQ(guest_call(tamain_8003c300, {kKey, kSaved}).v0, 11u);
  EXPECT_EQ(get_bytes(kName + 12, 16), behind);
}

TEST_F(TamainKeyboardTest, RowFiveHasNoFifteenthColumnComingDownOrUp) {
  setup(3, 0);
  cursor(15, 4);
  EXPECT_EQ(input(kDown), kEditing);
  EXPECT_EQ(column(), 14);
  EXPECT_EQ(row(), 5);
  cursor(15, 6);
  input(kUp);
  EXPECT_EQ(column(), 14);
  EXPECT_EQ(row(), 5);
  // On the end item left and right do nothing; up and down wrap.
  cursor(7, 6);
  input(kLeft | kRight);
  EXPECT_EQ(column(), 7);
  input(kDown);
  EXPECT_EQ(row(), 0);
  input(kUp);
  EXPECT_EQ(row(), 6);
  // Columns wrap: 16 on the grid's rows, 15 on row 5.
  cursor(0, 1);
  input(kLeft);
  EXPECT_EQ(column(), 15);
  cursor(0, 5);
  input(0, kLeft);  // an auto-repeat pulse moves it too
  EXPECT_EQ(column(), 14);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>(sounds().size(), 0)));
}

TEST_F(TamainKeyboardTest, ThreeBoxesFilledJumpToTheEndItemAndAFourthEntryIsRefused) {
  setup(3, 0);
  cursor(1, 2);  // 'A'
  for (int i = 0; i < 3; ++i) EXPECT_EQ(input(kEnter), kEditing);
  EXPECT_EQ(get_str(kName), "AAA");
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{5, 5, 5}));
  EXPECT_EQ(row(), 6);
  EXPECT_EQ(column(), 7);
  input(kUp);  // back onto the grid at the kept column: 'w'
  EXPECT_EQ(row(), 5);
  EXPECT_EQ(input(kEnter), kEditing);
  EXPECT_EQ(get_str(kName), "AAA");
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{5, 5, 5, 0, 6}));
  // The end item finishes, after the delete of the same frame.
  cursor(7, 6);
  EXPECT_EQ(input(kEnter | kDelete), 0u);
  EXPECT_EQ(get_str(kName), "AA");
  // The cancel button means nothing in box mode.
  EXPECT_EQ(input(kCancel), kEditing);
}

TEST_F(TamainKeyboardTest, TheFinishButtonEndsAtOnceEvenOnAnEmptyName) {
  setup(3, 0);
  cursor(1, 2);
  EXPECT_EQ(input(kFinish | kEnter | kDown), 0u);
  EXPECT_EQ(get_str(kName), "");
  EXPECT_EQ(row(), 3);  // the steps came first
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{0}));
}

TEST_F(TamainKeyboardTest, LineModeInsertsAtTheCaretDeletesBeforeItAndKeepsUnderTheWidth) {
  setup(20, 50);
  cursor(1, 2);
  for (char c : std::string("ABCD")) {
    cursor(c - 'A' + 1, 2);
    EXPECT_EQ(input(kEnter), kEditing);
  }
  EXPECT_EQ(get_str(kName), "ABCD");
  // A fifth would make it 50 wide: not below the maximum.
  EXPECT_EQ(input(kEnter), kEditing);
  EXPECT_EQ(get_str(kName), "ABCD");
  EXPECT_EQ(sounds().back(), 6u);
  input(kCaretLeft);
  input(0, kCaretLeft);
  EXPECT_EQ(caret(), 2);
  EXPECT_EQ(input(kDelete), kEditing);
  EXPECT_EQ(get_str(kName), "ACD");
  EXPECT_EQ(caret(), 1);
  EXPECT_EQ(sounds().back(), 3u);
  cursor(10, 3);  // 'Z'
  input(kEnter);
  EXPECT_EQ(get_str(kName), "AZCD");
  EXPECT_EQ(caret(), 2);
  EXPECT_EQ(length(), 4);
  // The caret stops at the ends with its sound all the same.
  size_t before = sounds().size();
  for (int i = 0; i < 6; ++i) input(kCaretRight);
  EXPECT_EQ(caret(), 4);
  EXPECT_EQ(sounds().size() - before, 6u);
  EXPECT_EQ(input(kCancel), kCancelled);
}

TEST_F(TamainKeyboardTest, ADeleteOnAnEmptyNameIsRefusedAndAHeldDeleteRepeats) {
  setup(8, 100);
  EXPECT_EQ(input(kDelete), kEditing);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{6}));
  put_str(kSaved, "ABC");
  guest_call(tamain_8003c300, {kKey, kSaved});
  input(0, kDelete);
  input(0, kDelete);
  EXPECT_EQ(get_str(kName), "A");
  EXPECT_EQ(caret(), 1);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{6, 3, 3}));
}

class TamainKeyboardDrawTest : public TamainKeyboardTest {
 protected:
  struct Drawn {
    int32_t x, y;
    std::string s;
  };
  std::vector<Drawn> drawn_;
  StandIn draw_{TA_SLOT(tamain_8006c9f0), [this](CPU* cpu) {
                  drawn_.push_back({int32_t(cpu->a1()), int32_t(cpu->a2()), get_str(cpu->a3())});
                }};
  std::vector<std::array<uint32_t, 3>> fills_, lines_;
  StandIn fill_{TA_SLOT(tamain_8006f4d0), [this](CPU* cpu) {
                  fills_.push_back({lw(cpu->a1()), lw(cpu->a1() + 4), cpu->a2()});
                }};
  StandIn line_{TA_SLOT(tamain_8006f604), [this](CPU* cpu) {
                  lines_.push_back({lw(cpu->a1()), lw(cpu->a1() + 4), cpu->a2()});
                }};
  StandIn pulse_{TA_SLOT(tamain_800355d0), [](CPU* cpu) { ret(cpu, 0x300 | cpu->a1()); }};
  StandIn colour_{TA_SLOT(tamain_8006c854)};
  StandIn size_{TA_SLOT(tamain_8006c770)};
  StandIn mode_{TA_SLOT(tamain_8006f570)};
  StandIn up_{TA_SLOT(tamain_8003b580)};
  StandIn down_{TA_SLOT(tamain_8003b5c8)};
  void draw(uint32_t b = 200) { guest_call(tamain_8003c958, {kOt, kKey, 20, 30, b}); }
};

TEST_F(TamainKeyboardDrawTest, TheGridTheCursorBoxAndTheEndItemAtTheirPlaces) {
  setup(3, 0);
  cursor(3, 2);
  draw();
  // The empty name's boxes draw no character: the 95 of the grid, then the end label.
  ASSERT_EQ(drawn_.size(), 96u);
  EXPECT_EQ(colour_.calls()[0][0], 100u * 0x010101);
  EXPECT_EQ(drawn_[0].s, " ");
  EXPECT_EQ(drawn_[0].x, 20 + 4 - 5);
  EXPECT_EQ(drawn_[0].y, 30 + 36);
  EXPECT_EQ(drawn_[33].s, "A");  // row 2, column 1
  EXPECT_EQ(drawn_[33].x, 20 + 4 + 16 - 5);
  EXPECT_EQ(drawn_[33].y, 30 + 36 + 34);
  EXPECT_EQ(drawn_[94].s, "~");  // row 5, column 14: the last
  EXPECT_EQ(drawn_[94].x, 20 + 4 + 224 - 5);
  EXPECT_EQ(drawn_[95].s, "END");
  EXPECT_EQ(drawn_[95].x, 20 + 128 - 15);
  EXPECT_EQ(drawn_[95].y, 30 + 141);
  // The cursor box round (3, 2), semi-transparent, its red the pulse's low byte.
  ASSERT_EQ(fills_.size(), 1u);
  EXPECT_EQ(fills_[0], (std::array<uint32_t, 3>{point(20 + 44, 30 + 70), point(20 + 62, 30 + 88), 0x030000C8u}));
  ASSERT_EQ(mode_.calls().size(), 1u);
  EXPECT_EQ(mode_.calls()[0][1], 0x220u);
  // On the end item the box is round its label.
  fills_.clear();
  drawn_.clear();
  cursor(7, 6);
  draw();
  EXPECT_EQ(fills_[0], (std::array<uint32_t, 3>{point(131, 171), point(164, 189), 0x030000C8u}));
}

TEST_F(TamainKeyboardDrawTest, BoxModeUnderlinesEachBoxAndCentresItsCharacter) {
  setup(3, 0);
  put_str(kSaved, "AB");
  guest_call(tamain_8003c300, {kKey, kSaved});
  draw();
  // Boxes 32 apart from 148 - (48 - 4) = 104, the caret's (box 2) pulsing.
  ASSERT_EQ(lines_.size(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    const int bx = 104 + 32 * int(i);
    EXPECT_EQ(lines_[i][0], point(bx, 56)) << i;
    EXPECT_EQ(lines_[i][1], point(bx + 23, 56)) << i;
    EXPECT_EQ(lines_[i][2], i == 2 ? 0xC8u : 50u * 0x010101) << i;
  }
  ASSERT_GE(drawn_.size(), 2u);
  EXPECT_EQ(drawn_[0].s, "A");
  EXPECT_EQ(drawn_[0].x, 104 + 7);  // (24 - 10) / 2
  EXPECT_EQ(drawn_[0].y, 30);
  EXPECT_EQ(drawn_[1].x, 136 + 7);
  EXPECT_EQ(size_.calls()[0][0], 3u);
}

TEST_F(TamainKeyboardDrawTest, LineModeMarksTheCaretUnderlinesTheFieldAndDrawsTheName) {
  setup(20, 100);
  put_str(kSaved, "ABCD");
  guest_call(tamain_8003c300, {kKey, kSaved});
  sb(kKey + kKeyCaret, 1);
  draw();
  // The field from 148 - 50; the caret after "A".
  ASSERT_EQ(up_.calls().size(), 1u);
  EXPECT_EQ(up_.calls()[0][1], 108u);
  EXPECT_EQ(up_.calls()[0][2], 57u);
  EXPECT_EQ(up_.calls()[0][3], 0xC8u);
  EXPECT_EQ(down_.calls()[0][1], 108u);
  EXPECT_EQ(down_.calls()[0][2], 38u);
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_EQ(lines_[0], (std::array<uint32_t, 3>{point(98, 56), point(197, 56), 50u * 0x010101}));
  EXPECT_EQ(drawn_[0].s, "ABCD");  // restored after the measure
  EXPECT_EQ(drawn_[0].x, 98);
  EXPECT_EQ(drawn_[0].y, 38);
}

TEST_F(TamainKeyboardDrawTest, TheDrawingEntryGoesThroughTheHookOnlyWithTheEnhancementsOn) {
  setup(3, 0);
  for (int original : {0, 1, 2}) {
    g_original_game = original;
    ta_screens_reset();
    drawn_.clear();
    draw();
    EXPECT_EQ(drawn_.size(), 96u) << original;
    EXPECT_EQ(g_kb_seen, original == 0 ? ta_now() : kNever) << original;
  }
}

}  // namespace
