// taos's generic menu drawer on GenMenus the tests write: the window, its
// eight-frame scroll with the fading rows, the row kinds through a kind
// table, alignment, highlight, arrows and the MenuRowList. The kind table is
// synthetic (a plausible mapping onto the thirteen row handlers); the text,
// colour and drawing routines are stand-ins that record what they are given.
#include "game/common/menus/gen_menu.h"
#include "gen_menu_draw_test.routines.h"
#include "tests/game/common/lib_kit.h"
#include "tests/game/common/menus/menu_screens_kit.h"

#include <array>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kMenu = 0x80120000, kItems = 0x80120100, kRowList = 0x80121000;
constexpr uint32_t kLabels = 0x80122000, kDescs = 0x80123000, kOt = 0x80124000;
constexpr uint32_t kKindTable = 0x8004c61c, kBlink = 0x8004dd31;
constexpr uint32_t kRowListBytes = 146;

// Kinds of the synthetic table, by what their handler draws.
enum : uint32_t {
  kLabel2 = 0,
  kLabel3 = 1,
  kFrame = 2,
  kSprite = 3,
  kUnderlinedOwn = 4,
  kUnderlined = 5,
  kEmpty = 6,
  kGapLabel2 = 7,
  kGapLabel3 = 8,
  kGapUnderlined = 9,
  kGapFrame = 10,
  kGapSprite = 11,
  kGapEmpty = 12,
};
constexpr uint32_t kTable[15] = {0x800231f4, 0x80023264, 0x80022ff8, 0x80023090, 0x800230f0,
                                 0x80023114, 0x80022fe4, 0x800231e8, 0x80023258, 0x80023108,
                                 0x80022fec, 0x80023084, 0x80022fd8, 0x800231f4, 0x80023264};

constexpr uint32_t kPulseMark = 0x00500000;  // the pulse colour stand-in's answer, OR the grey

uint32_t grey(uint32_t g) { return g * 0x010101; }

struct Label {
  uint32_t x, y, text;
};

class TaosGenMenuDrawTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    for (uint32_t k = 0; k < 15; ++k) sw(kKindTable + 4 * k, kTable[k]);
    sb(kBlink, 0);
  }
  // A GenMenu of `count` label rows (kind 0) with a row step of 20.
  void menu(int count, int cursor, int prev, int rows, uint32_t style = 1, int gap = 0) {
    gen_.write(count, cursor, prev, rows, style, gap, 16, 4, kLabel2);
  }
  uint32_t label_of(uint32_t i) const { return gen_.label_of(i); }
  void item(uint32_t i, uint32_t kind, uint32_t value = 0, uint32_t label = 0) {
    gen_.item(i, kind, value, label);
  }
  static uint32_t descriptor(uint32_t n, uint32_t width, uint32_t height) {
    uint32_t d = kDescs + 16 * n;
    sh(d + kImageWidth, width);
    sh(d + kImageHeight, height);
    return d;
  }
  void draw(uint32_t x = 160, uint32_t y = 40, uint32_t bright = 255, bool fill = true) {
    mark_ = labels_.calls().size();
    colour_mark_ = colour_.calls().size();
    guest_call(taos_80022bcc, {kOt, kMenu, x, y, 0x1234, bright, fill ? 1u : 0u, kRowList});
  }
  // The labels and text colours of the last draw.
  std::vector<Label> labels() const {
    std::vector<Label> v;
    for (size_t i = mark_; i < labels_.calls().size(); ++i) {
      const auto& c = labels_.calls()[i];
      EXPECT_EQ(c[0], kOt + 4);
      v.push_back({c[1], c[2], c[3]});
    }
    return v;
  }
  std::vector<uint32_t> colours() const {
    std::vector<uint32_t> v;
    for (size_t i = colour_mark_; i < colour_.calls().size(); ++i)
      v.push_back(colour_.calls()[i][0]);
    return v;
  }
  std::vector<uint32_t> listed_rows() const { return rows_.listed_rows(); }
  uint32_t row_grey(uint32_t n) const { return rows_.grey(n); }
  int32_t row_x(uint32_t n) const { return rows_.x(n); }
  int32_t row_y(uint32_t n) const { return rows_.y(n); }
  int32_t list_shift() const { return rows_.shift(); }

  size_t mark_ = 0, colour_mark_ = 0;
  StandIn command_{TA_SLOT(taos_8002b554)};
  menu_kit::GenMenuAt gen_{kMenu, kItems, kLabels};
  menu_kit::RowLayoutAt rows_{kRowList};
  StandIn colour_{TA_SLOT(taos_8002b568)};
  StandIn size_{TA_SLOT(taos_8002b484)};
  // Ten pixels a character in size 2, fourteen in the others.
  StandIn width_{TA_SLOT(taos_8002b5f4), [](CPU* cpu) {
                   ret(cpu, uint32_t(get_str(cpu->a1()).size()) * (cpu->a0() == 2 ? 10 : 14));
                 }};
  StandIn labels_{TA_SLOT(taos_8002b704)};
  StandIn palette_{TA_SLOT(taos_80013cbc), [](CPU* cpu) { ret(cpu, cpu->a0() << 16 | cpu->a1()); }};
  StandIn pulse_colour_{TA_SLOT(taos_80013e60), [](CPU* cpu) { ret(cpu, kPulseMark | cpu->a0()); }};
  StandIn pulse_bright_{TA_SLOT(taos_80013f2c), [](CPU* cpu) { ret(cpu, cpu->a1() / 2); }};
  StandIn frame_{TA_SLOT(taos_8001e578)};
  StandIn sprite_{TA_SLOT(taos_8001e500)};
  // The corners are stack words: taken while the call is made.
  std::vector<std::array<uint32_t, 3>> fills_;
  StandIn fill_{TA_SLOT(taos_8002a074), [this](CPU* cpu) {
                  fills_.push_back({lw(cpu->a1()), lw(cpu->a1() + 4), cpu->a2()});
                }};
  StandIn up_{TA_SLOT(taos_8001ed70)};
  StandIn down_{TA_SLOT(taos_8001edb8)};
  StandIn mode_{TA_SLOT(taos_8002a030)};
};

uint32_t corner(int x, int y) { return uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF); }

TEST_F(TaosGenMenuDrawTest, ALeavingCursorGlidesTheWindowUpOverEightFrames) {
  // Ten items, four rows, a step of 16 + 4; the cursor moves from 2 to 3.
  menu(10, 3, 2, 4);
  draw();
  EXPECT_EQ(lbu(kMenu + kGenSlideDir), kGenSlideLater);
  EXPECT_EQ(lbu(kMenu + kGenSlideStep), 7u);
  // Rows 0..4 (the old top row still shown), up by 20 x 1 / 8 = 2.
  EXPECT_EQ(listed_rows(), (std::vector<uint32_t>{0, 1, 2, 3, 4, kRowsEnd}));
  for (uint32_t n = 0; n < 5; ++n) {
    EXPECT_EQ(row_y(n), int32_t(38 + 20 * n)) << n;
    EXPECT_EQ(row_x(n), 160) << n;
  }
  EXPECT_EQ(list_shift(), -18);  // 2 - 20
  // Leaving 255 x 7 / 8 = 223, entering 255 - 223 = 32; the rest 255; grey halves.
  const uint32_t greys[5] = {111, 127, 127, 127, 16};
  for (uint32_t n = 0; n < 5; ++n) EXPECT_EQ(row_grey(n), greys[n]) << n;
  EXPECT_EQ(colours(),
            (std::vector<uint32_t>{grey(111), grey(127), grey(127), kPulseMark | 127, grey(16)}));
  ASSERT_EQ(labels().size(), 5u);
  EXPECT_EQ(labels()[0].text, label_of(0));
  EXPECT_EQ(labels()[4].y, 118u);

  // The list input keeps the previous cursor from now on. Timer 6 .. 1: the
  // shift 20 x (8 - t) / 8 toward zero, the leaving row 255 x t / 8.
  sb(kMenu + kGenPrevCursor, 3);
  struct Frame {
    int shift;
    uint32_t leaving, entering;
  } frames[] = {{5, 95, 32}, {7, 79, 48}, {10, 63, 64}, {12, 47, 80}, {15, 31, 96}, {17, 15, 112}};
  for (const Frame& fr : frames) {
    draw();
    EXPECT_EQ(row_y(0), 40 - fr.shift);
    EXPECT_EQ(list_shift(), fr.shift - 20);
    EXPECT_EQ(row_grey(0), fr.leaving);
    EXPECT_EQ(row_grey(4), fr.entering);
  }
  // Call 8: still, rows 1..4 from y 40.
  draw();
  EXPECT_EQ(lbu(kMenu + kGenSlideDir), 0u);
  EXPECT_EQ(lbu(kMenu + kGenSlideStep), 0u);
  EXPECT_EQ(listed_rows(), (std::vector<uint32_t>{1, 2, 3, 4, kRowsEnd}));
  EXPECT_EQ(row_y(0), 40);
  EXPECT_EQ(list_shift(), 0);
  for (uint32_t n = 0; n < 4; ++n) EXPECT_EQ(row_grey(n), 127u);
}

TEST_F(TaosGenMenuDrawTest, AnEarlierWindowGlidesDownWithTheDownArrowInItsStillPlace) {
  sb(kBlink, 1);
  menu(10, 2, 3, 4);  // top 1 -> 0
  draw();
  EXPECT_EQ(lbu(kMenu + kGenSlideDir), kGenSlideEarlier);
  // Rows 0..4, the old bottom row 4 leaving: shift 20 x 7 / 8 = 17.
  EXPECT_EQ(listed_rows(), (std::vector<uint32_t>{0, 1, 2, 3, 4, kRowsEnd}));
  EXPECT_EQ(row_y(0), 23);
  EXPECT_EQ(list_shift(), -3);
  EXPECT_EQ(row_grey(0), 16u);   // entering
  EXPECT_EQ(row_grey(4), 111u);  // leaving
  // Below the last row: 23 + 5 x 20 - 3 + 9, where the still window puts it (40 + 80 + 9).
  ASSERT_EQ(down_.calls().size(), 1u);
  EXPECT_EQ(down_.calls()[0][2], 129u);
  EXPECT_TRUE(up_.calls().empty());
}

TEST_F(TaosGenMenuDrawTest, AMoveInsideTheWindowPulsesTheNewRowAtOnce) {
  menu(10, 2, 1, 4);  // top 0 both times
  draw();
  EXPECT_EQ(lbu(kMenu + kGenSlideDir), 0u);
  EXPECT_EQ(listed_rows(), (std::vector<uint32_t>{0, 1, 2, 3, kRowsEnd}));
  EXPECT_EQ(colours()[2], kPulseMark | 127);
  EXPECT_EQ(colours()[1], grey(127));
}

TEST_F(TaosGenMenuDrawTest, EachKindDrawsItsRowCentredOnTheAnchor) {
  menu(7, 5, 5, 7, kGenAlignCentre, 5);
  put_str(label_of(0), "ABCD");  // 40 wide in size 2
  put_str(label_of(1), "AB");    // 28 wide in size 3
  item(1, kLabel3, 0, label_of(1));
  uint32_t frame = descriptor(0, 50, 30), sprite = descriptor(1, 30, 20);
  item(2, kFrame, 64, frame);
  item(3, kSprite, 0, sprite);
  put_str(label_of(4), "ABC");
  item(4, kUnderlined, 7, label_of(4));
  put_str(label_of(5), "ABCDEF");
  item(5, kUnderlinedOwn, 9, label_of(5));  // the cursor row
  item(6, kGapEmpty);
  draw();

  std::vector<Label> l = labels();
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[0].x, 140u);  // 160 - 40 / 2
  EXPECT_EQ(l[0].y, 40u);
  EXPECT_EQ(l[1].x, 146u);  // 160 - 28 / 2
  EXPECT_EQ(l[1].y, 60u);
  EXPECT_EQ(size_.calls()[1][0], 3u);
  // The frame at its scaled width 50 x 64 / 128 = 25: 160 - 12.
  ASSERT_EQ(frame_.calls().size(), 1u);
  const auto& fr = frame_.calls()[0];
  EXPECT_EQ(fr[0], frame);
  EXPECT_EQ(fr[1], kOt + 4);
  EXPECT_EQ(fr[2], 148u);
  EXPECT_EQ(fr[3], 80u);
  EXPECT_EQ(fr[4], 127u);
  EXPECT_EQ(fr[5], 64u);
  ASSERT_EQ(sprite_.calls().size(), 1u);
  EXPECT_EQ(sprite_.calls()[0][0], sprite);
  EXPECT_EQ(sprite_.calls()[0][2], 145u);  // 160 - 30 / 2
  EXPECT_EQ(sprite_.calls()[0][3], 100u);
  EXPECT_EQ(sprite_.calls()[0][4], 127u);
  // The underlined rows: the line and the marker from the anchor, the label
  // centred; a 320-pixel line, then one as long as the label (60).
  ASSERT_EQ(fills_.size(), 4u);
  EXPECT_EQ(fills_[0],
            (std::array<uint32_t, 3>{corner(160, 137), corner(479, 137), 0x02070000u | 255}));
  EXPECT_EQ(fills_[1],
            (std::array<uint32_t, 3>{corner(140, 123), corner(150, 133), 0x00070000u | 255}));
  EXPECT_EQ(l[2].x, 145u);  // 160 - 30 / 2
  EXPECT_EQ(l[2].y, 120u);
  EXPECT_EQ(fills_[2],
            (std::array<uint32_t, 3>{corner(160, 157), corner(219, 157), 0x02090000u | 255}));
  EXPECT_EQ(fills_[3],
            (std::array<uint32_t, 3>{corner(140, 143), corner(150, 153), 0x00090000u | 255}));
  EXPECT_EQ(l[3].x, 130u);
  // The graphic rows set no colour; the cursor row of a text kind pulses.
  EXPECT_EQ(colours(),
            (std::vector<uint32_t>{grey(127), grey(127), grey(127), kPulseMark | 127, grey(127)}));
  // The empty gap row moves down by the gap and reports the anchor.
  EXPECT_EQ(row_y(6), 165);
  EXPECT_EQ(row_x(6), 160);
  const int32_t xs[6] = {140, 146, 148, 145, 145, 130};
  for (uint32_t n = 0; n < 6; ++n) EXPECT_EQ(row_x(n), xs[n]) << n;
  EXPECT_EQ(command_.calls()[0][0], 0u);
}

TEST_F(TaosGenMenuDrawTest, AlignmentPlacesLabelsSpritesAndFrames) {
  struct Case {
    uint32_t style;
    uint32_t label_x, sprite_x, frame_x;
  } cases[] = {
      {0x00, 140, 145, 148},                         // centred
      {0x02, 120, 130, 135},                         // right edge: 160 - 40, 160 - 30, 160 - 25
      {0x01, 160, 160, 160},                         // left edge
      {0x1F, 160, 160, 160}, {0x22, 120, 130, 135},  // bit 5 is not alignment
  };
  for (const Case& c : cases) {
    menu(3, 0, 0, 3, c.style);
    put_str(label_of(0), "ABCD");
    item(1, kSprite, 0, descriptor(1, 30, 20));
    item(2, kFrame, 64, descriptor(0, 50, 30));
    size_t s = sprite_.calls().size(), f = frame_.calls().size();
    draw();
    EXPECT_EQ(labels()[0].x, c.label_x) << c.style;
    EXPECT_EQ(sprite_.calls()[s][2], c.sprite_x) << c.style;
    EXPECT_EQ(frame_.calls()[f][2], c.frame_x) << c.style;
  }
}

TEST_F(TaosGenMenuDrawTest, GapKindsMoveTheirRowAndEveryLaterRow) {
  menu(5, 0, 0, 5, 1, 6);
  item(1, kGapLabel2);
  item(3, kGapLabel3);
  draw();
  const int32_t ys[5] = {40, 66, 86, 112, 132};  // +6 from row 1, +12 from row 3
  for (uint32_t n = 0; n < 5; ++n) {
    EXPECT_EQ(row_y(n), ys[n]) << n;
    EXPECT_EQ(labels()[n].y, uint32_t(ys[n])) << n;
  }
  EXPECT_EQ(size_.calls()[3][0], 3u);
}

TEST_F(TaosGenMenuDrawTest, KindsAboveFourteenAreSizeThreeLabels) {
  for (uint32_t kind : {15u, 40u, 63u}) {
    menu(1, 0, 0, 1);
    item(0, kind);
    size_t s = size_.calls().size();
    draw();
    ASSERT_EQ(size_.calls().size(), s + 1) << kind;
    EXPECT_EQ(size_.calls()[s][0], 3u) << kind;
    ASSERT_EQ(labels().size(), 1u);
    EXPECT_EQ(labels()[0].text, label_of(0));
  }
}

TEST_F(TaosGenMenuDrawTest, HalfBrightItemsAndTheStyleWithoutHighlight) {
  uint32_t frame = descriptor(0, 20, 20);
  // Not selectable: half brightness, on the cursor row too.
  menu(2, 0, 0, 2);
  item(0, kLabel2 | kItemUnselectable);
  item(1, kFrame | kItemUnselectable, 128, frame);
  draw();
  EXPECT_EQ(colours()[0], kPulseMark | 63);  // the pulse of 127 / 2
  EXPECT_EQ(row_grey(0), 63u);
  EXPECT_EQ(row_grey(1), 63u);
  // A graphic kind on the cursor row takes the pulse brightness.
  sb(kMenu + kGenCursor, 1), sb(kMenu + kGenPrevCursor, 1);
  draw();
  ASSERT_EQ(pulse_bright_.calls().size(), 1u);
  EXPECT_EQ(pulse_bright_.calls()[0][0], 0u);
  EXPECT_EQ(pulse_bright_.calls()[0][1], 127u);
  EXPECT_EQ(row_grey(1), 31u);  // (127 / 2) / 2
  EXPECT_EQ(frame_.calls().back()[4], 31u);
  // Style bit 5: no row pulses.
  sb(kMenu + kGenStyle, 0x21);
  draw();
  EXPECT_EQ(pulse_bright_.calls().size(), 1u);
  EXPECT_EQ(colours(), (std::vector<uint32_t>{grey(63)}));
  EXPECT_EQ(row_grey(1), 63u);
}

TEST_F(TaosGenMenuDrawTest, ArrowsShowOnBlinkFramesWhileRowsLieOutsideTheWindow) {
  struct Case {
    int cursor;
    uint32_t blink;
    bool up, down;
  } cases[] = {
      {0, 1, false, true},
      {5, 1, true, true},
      {9, 1, true, false},
      {5, 0, false, false},
  };
  for (const Case& c : cases) {
    size_t u = up_.calls().size(), d = down_.calls().size(), m = mode_.calls().size();
    sb(kBlink, c.blink);
    menu(10, c.cursor, c.cursor, 4);
    draw(160, 0x00010028);  // y 40; the up arrow takes the whole word
    EXPECT_EQ(up_.calls().size(), u + c.up) << c.cursor;
    EXPECT_EQ(down_.calls().size(), d + c.down) << c.cursor;
    EXPECT_EQ(mode_.calls().size(), m + (c.blink ? 1 : 0)) << c.cursor;
    if (c.up) {
      const auto& a = up_.calls().back();
      EXPECT_EQ(a[0], kOt);
      EXPECT_EQ(a[1], 160u);
      EXPECT_EQ(a[2], 0x00010020u);
      EXPECT_EQ(a[3], 255u);  // palette entry 0 at the brightness
    }
    if (c.down) {
      EXPECT_EQ(down_.calls().back()[0], kOt);
      EXPECT_EQ(down_.calls().back()[2], 129u);  // 40 + 4 x 20 + 9
    }
    if (c.blink) {
      EXPECT_EQ(mode_.calls().back()[0], kOt);
      EXPECT_EQ(mode_.calls().back()[1], 0x220u);
    }
  }
}

TEST_F(TaosGenMenuDrawTest, MoreRowsThanItemsDrawEveryItemAndNothingBeforeThem) {
  // What lies before the array would be drawn if the window started at -2.
  put_str(kLabels + 0x400, "BAD");
  for (uint32_t i = 1; i <= 2; ++i) {
    sb(kItems - 8 * i + kGenItemKind, kLabel2);
    sw(kItems - 8 * i + kGenItemLabel, kLabels + 0x400);
  }
  sb(kBlink, 1);
  menu(4, 3, 3, 6);
  draw();
  EXPECT_EQ(listed_rows(), (std::vector<uint32_t>{0, 1, 2, 3, kRowsEnd}));
  std::vector<Label> l = labels();
  ASSERT_EQ(l.size(), 4u);
  for (uint32_t n = 0; n < 4; ++n) EXPECT_EQ(l[n].text, label_of(n));
  EXPECT_TRUE(up_.calls().empty());
  EXPECT_TRUE(down_.calls().empty());
}

TEST_F(TaosGenMenuDrawTest, AScrollGoingOnWhileTheCursorIsPutAtAnEndStaysInsideTheList) {
  // What lies on either side of the array would be drawn by a window one
  // row outside the list.
  put_str(kLabels + 0x400, "BAD");
  for (uint32_t at : {kItems - 8, kItems + 8 * 6}) {
    sb(at + kGenItemKind, kLabel2);
    sw(at + kGenItemLabel, kLabels + 0x400);
  }
  struct Case {
    int cursor;
    uint32_t dir;
    std::vector<uint32_t> rows;
  } cases[] = {{0, kGenSlideLater, {0, 1, 2, 3, kRowsEnd}},
               {5, kGenSlideEarlier, {2, 3, 4, 5, kRowsEnd}}};
  for (const Case& c : cases) {
    menu(6, c.cursor, c.cursor, 4);
    sb(kMenu + kGenSlideDir, c.dir);
    sb(kMenu + kGenSlideStep, 5);
    draw();
    EXPECT_EQ(listed_rows(), c.rows) << c.cursor;
    for (const Label& l : labels()) EXPECT_NE(l.text, kLabels + 0x400) << c.cursor;
  }
}

TEST_F(TaosGenMenuDrawTest, ARowListHoldsTwentyThreeRowsAndNoMore) {
  // 24 visible rows of 30, scrolling: 25 rows drawn, two more than the list
  // holds; the 25th would land beyond its 146 bytes.
  menu(30, 13, 12, 24);
  std::vector<uint8_t> tail(16, 0xA5);
  put_bytes(kRowList + kRowListBytes, tail.data(), tail.size());
  draw();
  EXPECT_EQ(labels().size(), 25u);
  std::vector<uint32_t> rows = listed_rows();
  ASSERT_EQ(rows.size(), 24u);
  for (uint32_t n = 0; n < 23; ++n) EXPECT_EQ(rows[n], n);
  EXPECT_EQ(rows[23], kRowsEnd);
  EXPECT_EQ(row_grey(0), 111u);  // not overwritten by a 25th index
  EXPECT_EQ(row_y(22), 38 + 20 * 22);
  EXPECT_EQ(get_bytes(kRowList + kRowListBytes, 16), tail);
}

TEST_F(TaosGenMenuDrawTest, WithoutTheFlagTheRowListIsNotTouched) {
  std::vector<uint8_t> fill(kRowListBytes, 0x5A);
  put_bytes(kRowList, fill.data(), fill.size());
  menu(10, 3, 2, 4);
  draw(160, 40, 255, false);
  EXPECT_EQ(get_bytes(kRowList, kRowListBytes), fill);
  EXPECT_EQ(labels().size(), 5u);
}

}  // namespace
