// taos's copies of the name keyboard, the fixed-pitch and fixed-layout
// texts, the slot name's keyboard step and the card library's first file,
// on taos's own cells and call slots: the one-character strings and the
// first file's name copy and kept function in the run time's private RAM,
// the end label in the message block. The race executable's twins of those
// cells are filled with a pattern the copies must leave alone. Texts,
// layouts, the device table and the measured widths are synthetic (the
// width stand-in: ten pixels a character, or per letter where the test
// says).
#include "name_keyboard_taos_test.routines.h"
#include "game/common/sdk/card/card_dir.h"
#include "game/common/menus/name_keyboard.h"
#include "game/common/sdk/pad/pad_input.h"
#include "runtime/private_ram.h"
#include "tests/game/taos/taos_kit.h"

#include <array>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kKey = 0x8004e908, kName = 0x800763b4, kPad = 0x80121100, kSaved = 0x80121200;
constexpr uint32_t kEndLabel = 0x800775e2, kOt = 0x80124000;
constexpr uint32_t kFinish = 0x0008, kDown = 0x0040, kEnter = 0x2000, kCancel = 0x1000;
constexpr uint32_t kEditing = 0xFFFFFFFF, kCancelled = 0xFFFFFFFE;

// The race executable's cells of the same routines: its keyboard's and its
// text's one-character strings, its end label, its first file's name copy
// and kept function.
constexpr uint32_t kTamainCells[] = {0x80092284, 0x8008cdf0, 0x800bc992, 0x800b6110, 0x800b6118};

uint32_t point(int x, int y) { return uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF); }

class TaosKeyboardTest : public TaosLibTest {
 protected:
  void SetUp() override {
    TaosLibTest::SetUp();
    for (uint32_t a : kTamainCells) sw(a, 0xA5A5A5A5);
    put_str(kEndLabel, "END");
  }
  void TearDown() override {
    for (uint32_t a : kTamainCells) EXPECT_EQ(lw(a), 0xA5A5A5A5u) << std::hex << a;
    TaosLibTest::TearDown();
  }
  void setup(uint32_t chars, uint32_t width) { guest_call(taos_80028bfc, {kKey, chars, width, kName}); }
  uint32_t input(uint32_t pressed) {
    sh(kPad + kPadPressed, pressed);
    sh(kPad + kPadRepeat, 0);
    return guest_call(taos_80028c98, {kKey, kPad}).v0;
  }
  void cursor(int column, int row) {
    sb(kKey + kKeyColumn, uint32_t(column));
    sb(kKey + kKeyRow, uint32_t(row));
  }
  std::vector<uint32_t> sounds() {
    std::vector<uint32_t> v;
    for (const auto& c : effect_.calls()) v.push_back(c[0]);
    return v;
  }
  // Each measure: the string's address and its text.
  struct Measured {
    uint32_t at;
    std::string s;
  };
  std::vector<Measured> measured_;
  StandIn effect_{TA_SLOT(taos_8001409c)};
  StandIn width_{TA_SLOT(taos_8002b5f4), [this](CPU* cpu) {
                   measured_.push_back({cpu->a1(), get_str(cpu->a1())});
                   ret(cpu, 10 * uint32_t(get_str(cpu->a1()).size()));
                 }};
};

TEST_F(TaosKeyboardTest, EachEntryIsMeasuredThroughThePrivateStringAndTheWidthLimitHolds) {
  setup(17, 50);
  for (char c : std::string("TORV")) {
    cursor((c - 0x20) % 16, (c - 0x20) / 16);
    EXPECT_EQ(input(kEnter), kEditing);
  }
  EXPECT_EQ(get_str(kName), "TORV");
  // Each entry measured the name, then the character alone in the private
  // string, its second byte 0.
  ASSERT_EQ(measured_.size(), 8u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(measured_[2 * i].at, kName) << i;
    EXPECT_EQ(measured_[2 * i + 1].at, kPrivateKeyChar) << i;
    EXPECT_EQ(measured_[2 * i + 1].s, std::string(1, "TORV"[i])) << i;
  }
  EXPECT_EQ(lbu(kPrivateKeyChar + 1), 0u);
  // A fifth: 40 + 10 is not below the 50 pixels, refused.
  cursor(9, 2);  // 'I'
  EXPECT_EQ(input(kEnter), kEditing);
  EXPECT_EQ(get_str(kName), "TORV");
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{5, 5, 5, 5, 6}));
  // The end item finishes; the cancel button cancels in line mode.
  cursor(7, 6);
  EXPECT_EQ(input(kEnter), 0u);
  EXPECT_EQ(input(kCancel), kCancelled);
  EXPECT_EQ(input(kFinish | kDown), 0u);
}

class TaosKeyboardDrawTest : public TaosKeyboardTest {
 protected:
  struct Drawn {
    int32_t x, y;
    uint32_t at;
    std::string s;
  };
  std::vector<Drawn> drawn_;
  StandIn draw_{TA_SLOT(taos_8002b704), [this](CPU* cpu) {
                  drawn_.push_back({int32_t(cpu->a1()), int32_t(cpu->a2()), cpu->a3(), get_str(cpu->a3())});
                }};
  std::vector<std::array<uint32_t, 3>> fills_;
  StandIn fill_{TA_SLOT(taos_8002a074), [this](CPU* cpu) {
                  fills_.push_back({lw(cpu->a1()), lw(cpu->a1() + 4), cpu->a2()});
                }};
  StandIn line_{TA_SLOT(taos_8002cb24)};
  StandIn pulse_{TA_SLOT(taos_80013f2c), [](CPU* cpu) { ret(cpu, 0x300 | cpu->a1()); }};
  StandIn colour_{TA_SLOT(taos_8002b568)};
  StandIn command_{TA_SLOT(taos_8002b554)};
  StandIn size_{TA_SLOT(taos_8002b484)};
  StandIn mode_{TA_SLOT(taos_8002a030)};
  StandIn up_{TA_SLOT(taos_8001ed70)};
  StandIn down_{TA_SLOT(taos_8001edb8)};
};

TEST_F(TaosKeyboardDrawTest, TheGridIsDrawnFromThePrivateStringAndTheEndLabelFromTheMessageBlock) {
  setup(3, 0);
  cursor(3, 2);
  guest_call(taos_80029278, {kOt, kKey, 20, 30, 200});
  // The empty name's boxes draw no character: the 95 of the grid, then the
  // end label.
  ASSERT_EQ(drawn_.size(), 96u);
  EXPECT_EQ(colour_.calls().at(0)[0], 100u * 0x010101);
  EXPECT_EQ(command_.calls().at(0)[0], 0u);
  struct Cell {
    size_t i;
    const char* s;
    int x, y;
  } cells[] = {
      {0, " ", 20 + 4 - 5, 30 + 36},            // row 0, column 0: centred on X + 4
      {33, "A", 20 + 4 + 16 - 5, 30 + 36 + 34},  // row 2, column 1
      {79, "o", 20 + 4 + 240 - 5, 30 + 36 + 68}, // row 4, column 15
      {94, "~", 20 + 4 + 224 - 5, 30 + 36 + 85}, // row 5, column 14: the last
  };
  for (const Cell& c : cells) {
    EXPECT_EQ(drawn_[c.i].s, c.s) << c.i;
    EXPECT_EQ(drawn_[c.i].x, c.x) << c.i;
    EXPECT_EQ(drawn_[c.i].y, c.y) << c.i;
    EXPECT_EQ(drawn_[c.i].at, kPrivateKeyChar) << c.i;
  }
  // The end label, 30 wide, centred on X + 128 at Y + 141.
  EXPECT_EQ(drawn_[95].at, kEndLabel);
  EXPECT_EQ(drawn_[95].x, 20 + 128 - 15);
  EXPECT_EQ(drawn_[95].y, 30 + 141);
  EXPECT_EQ(measured_.at(0).at, kEndLabel);
  // The cursor box round (3, 2), semi-transparent, its red the pulse's low byte.
  ASSERT_EQ(fills_.size(), 1u);
  EXPECT_EQ(fills_[0], (std::array<uint32_t, 3>{point(20 + 44, 30 + 70), point(20 + 62, 30 + 88), 0x030000C8u}));
  ASSERT_EQ(mode_.calls().size(), 1u);
  EXPECT_EQ(mode_.calls()[0][1], 0x220u);
  // On the end item the box is round the label: (ex - 2, ey) to (ex + 31, ey + 18).
  fills_.clear();
  cursor(7, 6);
  guest_call(taos_80029278, {kOt, kKey, 20, 30, 200});
  EXPECT_EQ(fills_.at(0), (std::array<uint32_t, 3>{point(131, 171), point(164, 189), 0x030000C8u}));
}

TEST_F(TaosKeyboardDrawTest, TheSlotNamesPageDrawsItsLineModeName) {
  // The slot name's keyboard as the card code sets it up: 17 characters in
  // 256 pixels, the starting name "AB", the caret at its end.
  setup(17, 256);
  put_str(kSaved, "AB");
  EXPECT_EQ(guest_call(taos_80028c20, {kKey, kSaved}).v0, 2u);
  guest_call(taos_80020c24, {kOt, 10, 20, 0, 200});
  // The keyboard at (42, 68): the field centred on 42 + 128 = 170, from
  // 170 - 128 = 42; the caret after "AB" (20 pixels), the name at (42, 76).
  ASSERT_EQ(up_.calls().size(), 1u);
  EXPECT_EQ(up_.calls()[0][1], 62u);
  EXPECT_EQ(up_.calls()[0][2], 68u + 27);
  EXPECT_EQ(down_.calls()[0][2], 68u + 8);
  ASSERT_EQ(line_.calls().size(), 1u);
  ASSERT_GE(drawn_.size(), 97u);
  EXPECT_EQ(drawn_[0].s, "AB");
  EXPECT_EQ(drawn_[0].at, kName);
  EXPECT_EQ(drawn_[0].x, 42);
  EXPECT_EQ(drawn_[0].y, 76);
  EXPECT_EQ(drawn_[1].x, 42 + 4 - 5);
  EXPECT_EQ(drawn_[1].y, 68 + 36);
}

TEST_F(TaosKeyboardTest, TheSlotNameStepRunsTheSlotKeyboardAndPassesOnlyItsEnds) {
  uint32_t result = 0;
  StandIn keyboard(TA_SLOT(taos_80028c98), [&](CPU* cpu) { ret(cpu, result); });
  const std::pair<uint32_t, uint32_t> cases[] = {
      {0xFFFFFFFE, 0xFFFFFFFE}, {0, 0}, {0xFFFFFFFF, 0xFFFFFFFF}, {1, 0xFFFFFFFF}, {0xFFFFFFFD, 0xFFFFFFFF}};
  for (const auto& c : cases) {
    result = c.first;
    EXPECT_EQ(guest_call(taos_80020c5c, {kPad}).v0, c.second) << c.first;
    EXPECT_EQ(keyboard.calls().back()[0], kKey);
    EXPECT_EQ(keyboard.calls().back()[1], kPad);
  }
}

TEST_F(TaosKeyboardTest, TheFixedPitchTextCentresEachLetterInItsCellThroughThePrivateString) {
  // Letters measured 5, 6 and 7 wide ('A' - 60 and so on), cells of 12.
  StandIn width(TA_SLOT(taos_8002b5f4), [this](CPU* cpu) {
    measured_.push_back({cpu->a1(), get_str(cpu->a1())});
    EXPECT_EQ(cpu->a0(), 3u);
    ret(cpu, lbu(cpu->a1()) - 60);
  });
  std::vector<std::array<uint32_t, 3>> drawn;
  StandIn draw(TA_SLOT(taos_8002b704), [&](CPU* cpu) {
    drawn.push_back({cpu->a1(), cpu->a2(), cpu->a3()});
    EXPECT_EQ(get_str(cpu->a3()).size(), 1u);
  });
  put_str(kSaved, "ABC");
  guest_call(taos_8001e114, {kOt, 100, 40, kSaved, 12, 3});
  // x + (12 - w) >> 1 in each cell: 100 + 3, 112 + 3, 124 + 2.
  ASSERT_EQ(drawn.size(), 3u);
  const uint32_t xs[] = {103, 115, 126};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(drawn[i], (std::array<uint32_t, 3>{xs[i], 40, kPrivateOneChar})) << i;
    EXPECT_EQ(measured_[i].at, kPrivateOneChar);
  }
  EXPECT_EQ(get_str(kPrivateOneChar), "C");
}

TEST_F(TaosKeyboardTest, TheTimeTextLaysOutItsLettersThroughThePrivateString) {
  // Plausible layouts: advances of 6 a letter, or 9 after a digit and a
  // minus sign.
  for (uint32_t k = 0; k < 9; ++k) sb(0x8004e8b0 + k, 6), sb(0x8004e8bc + k, 9);
  std::vector<std::array<uint32_t, 3>> drawn;
  std::string letters;
  StandIn draw(TA_SLOT(taos_8002b704), [&](CPU* cpu) {
    drawn.push_back({cpu->a1(), cpu->a2(), cpu->a3()});
    letters += get_str(cpu->a3());
  });
  put_str(kSaved, "2-15");
  guest_call(taos_8001e338_orig, {kOt, 100, 40, kSaved});
  // 100, 109, 118 + 2 (a 1), 127.
  ASSERT_EQ(drawn.size(), 4u);
  const uint32_t xs[] = {100, 109, 120, 127};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(drawn[i], (std::array<uint32_t, 3>{xs[i], 40, kPrivateOneChar})) << i;
  EXPECT_EQ(letters, "2-15");
  EXPECT_EQ(lbu(kPrivateOneChar), 0u);  // the terminator written too
}

// The first file on the run time's device table (tty, cdrom, bu).
class TaosFirstFileTest : public TaosKeyboardTest {
 protected:
  bool as_main() const override { return true; }
  static constexpr uint32_t kBu = 0x800040A0;  // the third device entry
  static constexpr uint32_t kPath = 0x80121300, kEntry = 0x80121400;
};

TEST_F(TaosFirstFileTest, TheCardDeviceGetsTaosDirectoryRoutineAndTheHookPutsTheKeptOneBack) {
  ASSERT_EQ(get_str(lw(kBu)), "bu");
  sw(kBu + kDevFunction, kRecArgs);
  StandIn firstfile(TA_SLOT(taos_8004b1c8), kEntry);
  put_str(kPath, "bu00:*");
  EXPECT_EQ(guest_call(taos_8004ab08, {kPath, kEntry}).v0, kEntry);
  EXPECT_EQ(get_str(kPrivateCardDevName), "bu");
  EXPECT_EQ(lw(kPrivateCardDevKept), kRecArgs);
  EXPECT_EQ(lw(kBu + kDevFunction), 0x8004aca4u);
  ASSERT_EQ(firstfile.calls().size(), 1u);
  EXPECT_EQ(firstfile.calls()[0][0], kPath);
  EXPECT_EQ(firstfile.calls()[0][1], kEntry);
  // The device function as the kernel would call it: bu's own is put back
  // and run with the same arguments; a zero first word becomes 1.
  sw(kEntry, 0);
  EXPECT_EQ(guest_call(taos_8004aca4, {kEntry, 5, 6}).v0, 77u);
  EXPECT_EQ(g_out, "R" + std::to_string(kEntry) + ",5,6");
  EXPECT_EQ(lw(kEntry), 1u);
  EXPECT_EQ(lw(kBu + kDevFunction), kRecArgs);
  // A device no entry names: no BIOS call, 0.
  put_str(kPath, "xx00:*");
  EXPECT_EQ(guest_call(taos_8004ab08, {kPath, kEntry}).v0, 0u);
  EXPECT_EQ(get_str(kPrivateCardDevName), "xx");
  EXPECT_EQ(firstfile.calls().size(), 1u);
}

}  // namespace
