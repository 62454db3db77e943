// tamain's parts table and its row drawers on a primitive recorder: the
// text, font, colour, figure and colour-cycle services and the packets are
// stand-ins that record what they are given (text widths 6 pixels a
// character in font size 1, 8 in size 2; the colour cycle's red 200); one
// test runs the real packets over poisoned memory. Tables, rows and texts
// are synthetic.
#include "game/tamain/settings/parts_table.h"
#include "parts_table_test.routines.h"
#include "runtime/services.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/tamain/tamain_kit.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Spacing leaves room for 32 eight-byte row entries before kData and 56 data blocks of 64 bytes
// before kStrings; a larger layout has to move these apart or one region overwrites the next.
constexpr uint32_t kOt = 0x80124000, kTable = 0x80120000, kRowArray = 0x80120100, kData = 0x80120200;
constexpr uint32_t kStrings = 0x80121000;
constexpr uint32_t kPrimWriteCell = 0x800bfe7c, kPackets = 0x80130000;
constexpr int kX = 40, kY = 60;
constexpr uint32_t kPulseRed = 200;

// Spreads one level over three bytes, 100 giving 0x646464. Levels must stay within 255, or a byte
// carries into its neighbour.
uint32_t grey(uint32_t g) { return g * 0x010101; }
// Packs a corner as the packet routines receive it, y in the high half: (40, 60) is 0x003C0028.
// The mask keeps a negative x from spilling into y.
uint32_t point(int x, int y) { return uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF); }

// One recorded packet call. Comparing whole vectors of these checks the order of the calls as well
// as their contents.
struct Prim {
  char kind;  // 'F' fill, 'O' outline, 'M' draw mode
  // c0 and c1 are packed corners for a fill or an outline; a draw mode keeps its value in c0 and
  // zeros in the other two.
  uint32_t entry, c0, c1, colour;
  bool operator==(const Prim&) const = default;
};
Prim F(uint32_t e, int x0, int y0, int x1, int y1, uint32_t c) { return {'F', e, point(x0, y0), point(x1, y1), c}; }
Prim O(uint32_t e, int x0, int y0, int x1, int y1, uint32_t c) { return {'O', e, point(x0, y0), point(x1, y1), c}; }
// Lets a failed comparison print readable packets: in hex, the corner 3c0028 reads as y 60, x 40.
std::ostream& operator<<(std::ostream& os, const Prim& p) {
  return os << p.kind << " " << std::hex << p.entry << " " << p.c0 << "-" << p.c1 << " " << p.colour;
}

// Colour and size are not arguments of the text routines. They are copied from the latest colour
// and size calls, so a drawer that selects them too late fails the tests.
struct Text {
  char kind;  // 'B' the text routine, 'S' the small text
  uint32_t entry;
  int x, y;
  std::string s;
  uint32_t colour, size;
};
// Unlike a text, a figure gets its level and size as arguments, so nothing here depends on the
// colour or size selected earlier.
struct Figure {
  uint32_t entry;
  int x, y;
  int32_t value, decimals, unit;
  uint32_t level, size;
};

// The drawers run for real while each service they call is replaced by a member that records its
// arguments. googletest builds a new fixture for each test, so the lists start empty, but they
// keep growing across several draws within one test.
class TamainPartsTableTest : public TamainTest {
 protected:
  // Fills in what the tests share. The row count and cursor come from table() and the rows from
  // row(), so a test must lay out the rows it counts. The three colour bytes differ so that
  // swapped channels would show.
  void SetUp() override {
    TamainTest::SetUp();
    str_at_ = kStrings;
    sw(kTable + kPartsTableRowArray, kRowArray);
    sw(kTable + kPartsTableTitle, str("PARTS"));
    sw(kTable + kPartsTableHeader1, str("POWER"));
    sw(kTable + kPartsTableHeader2, str("GRIP"));
    sb(kTable + kPartsTableRed, 255);
    sb(kTable + kPartsTableGreen, 128);
    sb(kTable + kPartsTableBlue, 0);
  }
  // Hands out string addresses one after another and takes none back. Adding 4 before rounding
  // down always leaves room for the ending zero: "PARTS" takes 8 bytes, a four-letter text also 8,
  // an empty one 4.
  uint32_t str(const std::string& s) {
    const uint32_t at = str_at_;
    put_str(at, s);
    str_at_ += uint32_t(s.size() + 4) & ~3u;
    return at;
  }
  // Row i of the table: its byte and its data at kData + 64 i, label "Li".
  uint32_t row(uint32_t i, uint32_t byte) {
    const uint32_t d = kData + 64 * i;
    // The low bits of this byte choose the row's kind; bits 5 and 6 only dim its label.
    sb(kRowArray + 8 * i, byte);
    sw(kRowArray + 8 * i + 4, d);
    sw(d + kRowLabel, str("L" + std::to_string(i)));
    return d;
  }
  // Rows and cursor are signed here but stored as bytes, so -3 becomes 0xFD and tests whether the
  // drawer reads the sign back.
  void table(int rows, int cursor, uint32_t level, uint32_t flags) {
    sb(kTable + kPartsTableRows, uint32_t(rows));
    sb(kTable + kPartsTableCursor, uint32_t(cursor));
    // Calls the body directly, not through its entry. The fifth argument is a marker, 0xEEEE, on
    // which no expected value depends.
    guest_call(tamain_8004bd78_orig, {kOt, kTable, kX, kY, 0xEEEE, level, flags});
  }
  // The row drawers share one argument list, so any of them fits here. The result is the row's
  // height, the distance to the next row's top.
  uint32_t draw_row(NativeFn drawer, uint32_t data, uint32_t edge, uint32_t level) {
    return guest_call(drawer, {kOt, data, kX, kY, edge, level}).v0;
  }
  // Keeps the recorded order but renumbers: an index into this result is not an index into prims_.
  std::vector<Prim> of(char kind) const {
    std::vector<Prim> r;
    for (const Prim& p : prims_)
      if (p.kind == kind) r.push_back(p);
    return r;
  }

  uint32_t str_at_ = 0;
  // These persist between calls, so a test can preset them to find out whether a drawer selects
  // its own size or colour or leaves the current one.
  uint32_t size_now_ = 0, colour_now_ = 0;
  std::vector<Prim> prims_;
  std::vector<Text> texts_;
  std::vector<Figure> figures_;
  std::vector<uint32_t> sizes_;
  StandIn fill_{TA_SLOT(tamain_8006f4d0), [this](CPU* cpu) {
                  prims_.push_back({'F', cpu->a0(), lw(cpu->a1()), lw(cpu->a1() + 4), cpu->a2()});
                }};
  StandIn outline_{TA_SLOT(tamain_8006f604), [this](CPU* cpu) {
                     prims_.push_back({'O', cpu->a0(), lw(cpu->a1()), lw(cpu->a1() + 4), cpu->a2()});
                   }};
  StandIn mode_{TA_SLOT(tamain_8006f570), [this](CPU* cpu) { prims_.push_back({'M', cpu->a0(), cpu->a1(), 0, 0}); }};
  StandIn size_{TA_SLOT(tamain_8006c770), [this](CPU* cpu) {
                  size_now_ = cpu->a0();
                  sizes_.push_back(cpu->a0());
                }};
  StandIn colour_{TA_SLOT(tamain_8006c854), [this](CPU* cpu) { colour_now_ = cpu->a0(); }};
  // Does nothing when called, but its calls are still kept, and the empty-table test reads their
  // count and argument.
  StandIn code_{TA_SLOT(tamain_8006c840)};
  StandIn text_{TA_SLOT(tamain_8003a874), [this](CPU* cpu) {
                  EXPECT_EQ(arg<4>(cpu), 0u);  // no extra letter spacing
                  texts_.push_back({'B', cpu->a0(), int32_t(cpu->a1()), int32_t(cpu->a2()), get_str(cpu->a3()),
                                    colour_now_, size_now_});
                }};
  StandIn small_{TA_SLOT(tamain_8006c700), [this](CPU* cpu) {
                   texts_.push_back({'S', cpu->a0(), int32_t(cpu->a1()), int32_t(cpu->a2()), get_str(cpu->a3()),
                                     colour_now_, size_now_});
                 }};
  // Size 2 counts 8 pixels a character and any other size 6, so "TURBO" is 40 wide in size 2 and
  // "POWER" 30 in size 1.
  StandIn width_{TA_SLOT(tamain_8003a8bc), [](CPU* cpu) {
                   EXPECT_EQ(cpu->a2(), 0u);
                   ret(cpu, uint32_t(get_str(cpu->a1()).size()) * (cpu->a0() == 2 ? 8 : 6));
                 }};
  // Value, decimals and unit are taken as signed, so a negative figure or a decimals byte of 0xFF
  // must arrive already sign-extended.
  StandIn figure_{TA_SLOT(tamain_80043c78), [this](CPU* cpu) {
                    figures_.push_back({cpu->a0(), int32_t(cpu->a1()), int32_t(cpu->a2()), int32_t(cpu->a3()),
                                        int32_t(arg<4>(cpu)), int32_t(arg<5>(cpu)), arg<6>(cpu), arg<7>(cpu)});
                  }};
  // Accepts the red channel alone, so the highlight must scale all three table colours by this one
  // result. It multiplies before dividing: level 100 gives 20000 / 255 = 78.
  StandIn pulse_{TA_SLOT(tamain_800355d0), [](CPU* cpu) {
                   EXPECT_EQ(cpu->a0(), 0u);  // red
                   ret(cpu, cpu->a1() * kPulseRed / 255);
                 }};
};

TEST_F(TamainPartsTableTest, EachRowKindHasItsHeight) {
  const uint32_t d = kData;
  EXPECT_EQ(draw_row(tamain_8004b7a8, d, 1, 255), 17u);
  EXPECT_EQ(draw_row(tamain_8004b97c, d, 1, 255), 16u);
  EXPECT_EQ(draw_row(tamain_8004bc4c, d, 1, 255), 17u);
  // The height is 8 pixels a sub-line plus 4: three lines give 28, and none still leaves 4.
  const std::pair<int, uint32_t> lines[] = {{0, 4}, {1, 12}, {3, 28}, {8, 68}};
  for (auto [n, h] : lines) {
    sb(d + kRowSubCount, uint32_t(n));
    EXPECT_EQ(draw_row(tamain_8004babc, d, 1, 255), h) << n;
  }
}

TEST_F(TamainPartsTableTest, ASubLineCountOutsideZeroToEightIsKeptInsideAndLogged) {
  const uint32_t d = row(0, 2);
  for (uint32_t j = 0; j < 8; ++j) sw(d + kRowSubTexts + 4 * j, str("s" + std::to_string(j)));
  // Taken before the draws, so that only lines logged from here on are counted.
  const size_t from = log_size();
  sb(d + kRowSubCount, 9);
  // Nine is cut to eight, hence 8 x 8 + 4 = 68, with one label and eight sub-line texts.
  EXPECT_EQ(draw_row(tamain_8004babc, d, 1, 255), 68u);
  EXPECT_EQ(texts_.size(), 1u + 8u);
  EXPECT_EQ(figures_.size(), 8u);
  sb(d + kRowSubCount, 0x80);  // -128
  EXPECT_EQ(draw_row(tamain_8004babc, d, 1, 255), 4u);
  // The list is not cleared between the two draws, so a total still at 8 means the second draw
  // added no figure.
  EXPECT_EQ(figures_.size(), 8u);
  EXPECT_EQ(log_lines_since(from, "parts table: a row of 9 sub-lines"), 1);
  EXPECT_EQ(log_lines_since(from, "parts table: a row of -128 sub-lines"), 1);
}

TEST_F(TamainPartsTableTest, TheTwoFigureRowDrawsItsLabelFiguresAndThreeCells) {
  const uint32_t d = row(0, 0);
  // The halfword 0xFB1E has to come back as -1250, which checks that the value is loaded with its
  // sign.
  sh(d + kRowFirstValue, uint32_t(-1250) & 0xFFFF);
  sh(d + kRowSecondValue, 300);
  sb(d + kRowPairDecimals, 0xFF);  // -1
  sb(d + kRowPairUnit, 4);
  // The odd level shows that halving rounds down, 201 to 100. The edge colour has three different
  // bytes and must reach the outlines unchanged.
  draw_row(tamain_8004b7a8, d, 0x00112233, 201);
  ASSERT_EQ(texts_.size(), 1u);
  EXPECT_EQ(texts_[0].entry, kOt);
  EXPECT_EQ(texts_[0].x, kX + 3);
  EXPECT_EQ(texts_[0].y, kY + 4);
  EXPECT_EQ(texts_[0].s, "L0");
  EXPECT_EQ(texts_[0].size, 1u);
  ASSERT_EQ(figures_.size(), 2u);
  // The label goes into the first entry and the figures into the second. Each figure starts 36
  // pixels into its cell: 148 is 112 + 36, 212 is 176 + 36.
  const Figure want[2] = {{kOt + 4, kX + 148, kY, -1250, -1, 4, 100, 2}, {kOt + 4, kX + 212, kY, 300, -1, 4, 100, 2}};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(figures_[i].entry, want[i].entry);
    EXPECT_EQ(figures_[i].x, want[i].x);
    EXPECT_EQ(figures_[i].y, want[i].y);
    EXPECT_EQ(figures_[i].value, want[i].value);
    EXPECT_EQ(figures_[i].decimals, want[i].decimals);
    EXPECT_EQ(figures_[i].unit, want[i].unit);
    EXPECT_EQ(figures_[i].level, want[i].level);  // 201 / 2
    EXPECT_EQ(figures_[i].size, want[i].size);
  }
  EXPECT_EQ(colour_now_, grey(100));
  // Neighbouring cells share an edge, at 112 and at 176. The bottom edge lies at the returned
  // height, which is where the next row's top edge goes.
  EXPECT_EQ(prims_, (std::vector<Prim>{O(kOt, kX, kY, kX + 112, kY + 17, 0x00112233),
                                       O(kOt, kX + 112, kY, kX + 176, kY + 17, 0x00112233),
                                       O(kOt, kX + 176, kY, kX + 239, kY + 17, 0x00112233)}));
}

TEST_F(TamainPartsTableTest, TheOneFigureRowDrawsInTheLabelsFontSize) {
  const uint32_t d = row(0, 1);
  sh(d + kRowValue, 77);
  sb(d + kRowDecimals, 2);
  sb(d + kRowUnit, 5);
  size_now_ = 3;  // what the label colour would have selected: left as it is
  draw_row(tamain_8004b97c, d, 9, 100);
  ASSERT_EQ(texts_.size(), 1u);
  EXPECT_EQ(texts_[0].x, kX + 2);
  EXPECT_EQ(texts_[0].y, kY + 4);
  // The preset 3 survives, so this drawer selects no size for its label and relies on the label
  // colour routine having run before it.
  EXPECT_EQ(texts_[0].size, 3u);
  ASSERT_EQ(figures_.size(), 1u);
  EXPECT_EQ(figures_[0].entry, kOt + 4);
  EXPECT_EQ(figures_[0].x, kX + 200);
  EXPECT_EQ(figures_[0].value, 77);
  EXPECT_EQ(figures_[0].decimals, 2);
  EXPECT_EQ(figures_[0].unit, 5);
  EXPECT_EQ(figures_[0].level, 50u);
  EXPECT_EQ(figures_[0].size, 2u);
  EXPECT_EQ(prims_, (std::vector<Prim>{O(kOt, kX, kY, kX + 112, kY + 16, 9), O(kOt, kX + 112, kY, kX + 239, kY + 16, 9)}));
}

TEST_F(TamainPartsTableTest, TheSubLineRowStepsEightPixelsALine) {
  const uint32_t d = row(0, 2);
  sb(d + kRowSubCount, 3);
  for (uint32_t j = 0; j < 3; ++j) {
    sw(d + kRowSubTexts + 4 * j, str("s" + std::to_string(j)));
    sh(d + kRowSubValues + 2 * j, 1000 + j);
  }
  draw_row(tamain_8004babc, d, 9, 255);
  ASSERT_EQ(texts_.size(), 4u);
  EXPECT_EQ(texts_[0].kind, 'B');
  EXPECT_EQ(texts_[0].x, kX + 2);
  for (uint32_t j = 0; j < 3; ++j) {
    EXPECT_EQ(texts_[1 + j].kind, 'S');
    EXPECT_EQ(texts_[1 + j].entry, kOt);
    EXPECT_EQ(texts_[1 + j].x, kX + 120);
    EXPECT_EQ(texts_[1 + j].y, kY + 2 + 8 * int(j));
    EXPECT_EQ(texts_[1 + j].s, "s" + std::to_string(j));
    EXPECT_EQ(texts_[1 + j].colour, grey(127));
    // Sub-line figures go into the first entry with their texts, whereas the one- and two-figure
    // rows put theirs into the second.
    EXPECT_EQ(figures_[j].entry, kOt);
    EXPECT_EQ(figures_[j].x, kX + 168);
    EXPECT_EQ(figures_[j].y, kY + 2 + 8 * int(j));
    EXPECT_EQ(figures_[j].value, int32_t(1000 + j));
    // The row data supplies only the values here; three decimals, no unit and size 1 come from the
    // drawer.
    EXPECT_EQ(figures_[j].decimals, 3);
    EXPECT_EQ(figures_[j].unit, 0);
    EXPECT_EQ(figures_[j].level, 127u);
    EXPECT_EQ(figures_[j].size, 1u);
  }
  EXPECT_EQ(prims_, (std::vector<Prim>{O(kOt, kX, kY, kX + 112, kY + 28, 9), O(kOt, kX + 112, kY, kX + 239, kY + 28, 9)}));
}

TEST_F(TamainPartsTableTest, TheTextRowCentresItsTextOnTheFiguresCells) {
  const uint32_t d = row(0, 3);
  sw(d + kRowValueText, str("TURBO"));  // 40 pixels in size 2
  colour_now_ = 0x00445566;
  draw_row(tamain_8004bc4c, d, 9, 255);
  ASSERT_EQ(texts_.size(), 2u);
  EXPECT_EQ(texts_[0].size, 1u);
  EXPECT_EQ(texts_[0].x, kX + 2);
  EXPECT_EQ(texts_[1].entry, kOt + 4);
  // The two figure cells span 128 pixels from 112, so their middle is 176; half of the 40-pixel
  // text is taken off, giving x + 156.
  EXPECT_EQ(texts_[1].x, kX + 176 - 20);
  EXPECT_EQ(texts_[1].y, kY);
  EXPECT_EQ(texts_[1].size, 2u);
  EXPECT_EQ(texts_[1].colour, 0x00445566u);  // the label's
  EXPECT_TRUE(figures_.empty());
}

TEST_F(TamainPartsTableTest, TheLabelColourHalvesForBit5AndQuartersForBit6) {
  // Bit 6 wins when both bits are set: 0x63 gives 25, a quarter, not an eighth. Bit 7 changes
  // nothing.
  const std::pair<uint32_t, uint32_t> cases[] = {{0x03, 100}, {0x23, 50}, {0x43, 25}, {0x63, 25}, {0x80, 100}};
  for (auto [byte, g] : cases) {
    guest_call(tamain_8004b740, {byte, 100});
    EXPECT_EQ(colour_now_, grey(g)) << byte;
    EXPECT_EQ(size_now_, 1u);
  }
}

TEST_F(TamainPartsTableTest, ATableOfNoRowsDrawsHeadersBandTitleFrameAndAnEmptyBackground) {
  table(0, 0, 200, 1);
  // Headers centred on 64-pixel cells from x + 112 and x + 176, in grey 100.
  ASSERT_EQ(texts_.size(), 3u);
  EXPECT_EQ(texts_[0].s, "POWER");
  // 34 pixels remain beside the 30-pixel text, so it starts 17 into the cell, at x + 129.
  EXPECT_EQ(texts_[0].x, kX + 112 + (64 - 30) / 2);
  EXPECT_EQ(texts_[0].y, kY);
  EXPECT_EQ(texts_[0].colour, grey(100));
  EXPECT_EQ(texts_[1].s, "GRIP");
  EXPECT_EQ(texts_[1].x, kX + 176 + (64 - 24) / 2);
  // The title in the table colour at half the level: 255, 128, 0 x 100 >> 8.
  EXPECT_EQ(texts_[2].s, "PARTS");
  EXPECT_EQ(texts_[2].x, kX);
  EXPECT_EQ(texts_[2].y, kY - 5);
  EXPECT_EQ(texts_[2].colour, 99u | 50u << 8);
  EXPECT_EQ(texts_[2].size, 1u);
  for (const Text& t : texts_) EXPECT_EQ(t.entry, kOt);
  // Rectangles of the frame and band use a quarter of the level, 200 to 50, while the headers use
  // half.
  const uint32_t d = grey(50);
  // The running offset below y: 8 for the header, to which each row's height is added. With no
  // rows the frame's bottom starts right there.
  const int o = 8;
  // The GPU takes an entry's packets from the last linked, so the draw mode, recorded after the
  // background, takes effect before it. Without rows the background's bottom, y + 7, lies one
  // above its top, y + 8.
  EXPECT_EQ(prims_, (std::vector<Prim>{
                        F(kOt, kX + 112, kY, kX + 239, kY + 7, d),                   // header band
                        F(kOt, kX - 3, kY + o, kX + 242, kY + o + 2, d),             // bottom
                        F(kOt, kX - 3, kY + 5, kX - 1, kY + o + 2, d),               // left
                        F(kOt, kX + 240, kY - 3, kX + 242, kY + o + 2, d),           // right
                        F(kOt, kX - 3, kY + 5, kX + 111, kY + 7, d),                 // top left
                        F(kOt, kX + 109, kY - 3, kX + 242, kY - 1, d),               // top right
                        F(kOt, kX + 109, kY - 3, kX + 111, kY + 7, d),               // the joint
                        F(kOt + 4, kX, kY + 8, kX + 239, kY + o - 1, grey(200 >> 4)),  // background
                        {'M', kOt + 4, 0x200, 0, 0}}));
  EXPECT_EQ(code_.calls().size(), 1u);
  EXPECT_EQ(code_.calls()[0][0], 0u);
}

TEST_F(TamainPartsTableTest, ANegativeRowCountIsNoRows) {
  // Read as unsigned, the stored byte 0xFD would be 253 rows; the result must match a table of
  // none.
  table(-3, 0, 200, 1);
  EXPECT_EQ(texts_.size(), 3u);
  EXPECT_EQ(prims_.back(), (Prim{'M', kOt + 4, 0x200, 0, 0}));
  EXPECT_EQ(prims_[prims_.size() - 2], F(kOt + 4, kX, kY + 8, kX + 239, kY + 7, grey(12)));
}

TEST_F(TamainPartsTableTest, RowsStackDownAndARowOfNoKindTakesNoRoom) {
  row(0, 3);
  row(1, 5);  // kind 5: no drawer
  row(2, 1);
  row(3, 0x1F);
  row(4, 0x22);  // kind 2 with no sub-lines, half grey
  table(5, 0, 255, 0);
  const std::vector<Prim> outlines = of('O');
  // Three of the five rows have a drawer and each makes two outlines, so the even indices are the
  // left cells.
  ASSERT_EQ(outlines.size(), 6u);
  EXPECT_EQ(outlines[0], O(kOt, kX, kY + 8, kX + 112, kY + 8 + 17, grey(63)));
  EXPECT_EQ(outlines[2], O(kOt, kX, kY + 25, kX + 112, kY + 25 + 16, grey(63)));
  // Offsets run 8, 25, 41 and 45. The two rows without a drawer add nothing between them.
  EXPECT_EQ(outlines[4], O(kOt, kX, kY + 41, kX + 112, kY + 41 + 4, grey(63)));
  // 8 + 17 + 16 + 4: the frame's bottom and the background follow.
  const std::vector<Prim> fills = of('F');
  // Index 0 is the header band, and flags of 0 rule out a highlight, so index 1 is the frame's
  // bottom.
  EXPECT_EQ(fills[1], F(kOt, kX - 3, kY + 45, kX + 242, kY + 47, grey(63)));
  EXPECT_EQ(fills.back(), F(kOt + 4, kX, kY + 8, kX + 239, kY + 44, grey(15)));
  // Every row's label colour from its byte at half the level (127): the
  // fifth row's halved.
  std::vector<std::string> labels;
  for (const Text& t : texts_)
    if (t.s[0] == 'L') labels.push_back(t.s + "@" + std::to_string(t.colour & 0xFF));
  EXPECT_EQ(labels, (std::vector<std::string>{"L0@127", "L2@127", "L4@63"}));
}

TEST_F(TamainPartsTableTest, TheCursorRowIsHighlightedOnlyWithFlagBit0AndACursorInRange) {
  row(0, 3);
  row(1, 1);
  // c = 200 x 100 / 255 = 78: (255 x 78) >> 8 = 77, (128 x 78) >> 8 = 39, 0.
  const Prim lit = F(kOt, kX, kY + 8 + 17, kX + 111, kY + 8 + 17 + 15, 77u | 39u << 8);
  table(2, 1, 200, 1);
  std::vector<Prim> fills = of('F');
  // One header band, one highlight, then six frame pieces and the background.
  ASSERT_EQ(fills.size(), 1u + 1 + 7);
  EXPECT_EQ(fills[1], lit);
  EXPECT_EQ(pulse_.calls().size(), 1u);
  EXPECT_EQ(pulse_.calls()[0][1], 100u);
  // The fill follows its row's outlines.
  EXPECT_EQ(prims_[5], lit);
  EXPECT_EQ(prims_[4].kind, 'O');

  // In turn: no flag, a flag other than bit 0, a cursor equal to the row count, a negative one,
  // and one far past the end with all flags set.
  const std::pair<int, uint32_t> dark[] = {{1, 0}, {1, 2}, {2, 1}, {-1, 1}, {5, 0xFF}};
  for (auto [cursor, flags] : dark) {
    prims_.clear();
    table(2, cursor, 200, flags);
    EXPECT_EQ(of('F').size(), 8u) << cursor << " " << flags;
  }
  // Only prims_ is cleared in the loop, so a count still at 1 shows that the unlit tables never
  // ask for the cycle.
  EXPECT_EQ(pulse_.calls().size(), 1u);
}

TEST_F(TamainPartsTableTest, AtLevelZeroEverythingIsBlackAndStillDrawn) {
  row(0, 3);
  table(1, 0, 0, 1);
  // Band, two outlines, highlight, six frame pieces, then background and draw mode: a zero level
  // skips none of them.
  ASSERT_EQ(prims_.size(), 1u + 2 + 1 + 6 + 2);
  for (const Prim& p : prims_)
    if (p.kind != 'M') {
      EXPECT_EQ(p.colour, 0u);
    }
  for (const Text& t : texts_) EXPECT_EQ(t.colour, 0u);
}

TEST_F(TamainPartsTableTest, TheEntryRunsTheBodyInEitherMode) {
  for (uint32_t original : {0u, 1u}) {
    g_original_game = int32_t(original);
    prims_.clear();
    guest_call(tamain_8004bd78, {kOt, kTable, kX, kY, 0, 200, 0});
    // The count for a table without rows: band, six frame pieces, background and draw mode.
    EXPECT_EQ(prims_.size(), 9u) << original;
  }
  // The mode is a global that outlives the fixture, so it is put back for the tests that follow.
  g_original_game = 0;
}

// The real packets into a real primitive buffer: nothing but the stack
// below the caller's, the packets and the two entries changes.
class TamainPartsTableMemoryTest : public TamainTest {
 protected:
  // Only the text, figure and cycle services are replaced here; fills, outlines and draw modes run
  // for real and write their packets to memory.
  StandIn size_{TA_SLOT(tamain_8006c770)};
  StandIn colour_{TA_SLOT(tamain_8006c854)};
  StandIn code_{TA_SLOT(tamain_8006c840)};
  StandIn text_{TA_SLOT(tamain_8003a874)};
  StandIn small_{TA_SLOT(tamain_8006c700)};
  StandIn width_{TA_SLOT(tamain_8003a8bc), 30};
  StandIn figure_{TA_SLOT(tamain_80043c78)};
  StandIn pulse_{TA_SLOT(tamain_800355d0), 99};
};

TEST_F(TamainPartsTableMemoryTest, OnlyTheStackThePacketsAndTheEntriesChange) {
  // Poison all of RAM, then lay out the table over it.
  for (uint32_t a = 0x80020000; a < 0x80200000; a += 4) sw(a, 0xA5000000u ^ a);
  sb(kTable + kPartsTableRows, 5);
  sb(kTable + kPartsTableCursor, 2);
  sw(kTable + kPartsTableRowArray, kRowArray);
  for (uint32_t i = 0; i < 5; ++i) {
    sb(kRowArray + 8 * i, i);  // kinds 0 to 4
    sw(kRowArray + 8 * i + 4, kData + 64 * i);
  }
  // Eight is the most sub-lines a row may have, and this row is also the cursor's, so the longest
  // row and the highlight are both covered.
  sb(kData + 2 * 64 + kRowSubCount, 8);
  sw(kOt, 0x00FFFFFF);
  sw(kOt + 4, 0x00FFFFFF);
  sw(kPrimWriteCell, kPackets);
  // Copied after the table, entries and write pointer are set, so that any later difference comes
  // from the call.
  std::vector<uint8_t> before(g_ram, g_ram + 0x200000);
  g_original_game = 1;
  guest_call(tamain_8004bd78, {kOt, kTable, kX, kY, 0, 255, 1});
  g_original_game = 0;
  const uint32_t end = lw(kPrimWriteCell);
  EXPECT_GT(end, kPackets);
  // The frames below the caller's stack pointer, and the argument words
  // above it that the call itself writes.
  const uint32_t stack_low = kKitSp - 256, stack_high = kKitSp + 64;
  int changed = 0;
  for (uint32_t off = 0x20000; off < 0x200000; ++off) {
    const uint32_t a = 0x80000000 | off;
    // The write pointer moves on as packets are made, and both entries are relinked to them, so
    // these cells may change too.
    const bool may = (a >= kPackets && a < end) || (a >= stack_low && a < stack_high) ||
                     (a >= kPrimWriteCell && a < kPrimWriteCell + 4) || (a >= kOt && a < kOt + 8);
    // The counter rises only for a forbidden change. The first eight addresses are reported, while
    // the total still covers the rest.
    if (!may && g_ram[off] != before[off] && changed++ < 8) ADD_FAILURE() << std::hex << a;
  }
  EXPECT_EQ(changed, 0);
}

}  // namespace
