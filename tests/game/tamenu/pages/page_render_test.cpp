// The page's rule, inline and table-frame renderers, the pointer's hit
// tests, the cell measures and the page glyph: packets read back from the
// primitive buffer, the pen and flags from the page context, the drawing
// routines under them in stand-ins that note what they were handed. The end
// records' table, the glyph cache and its font are synthetic.
#include "game/tamenu/library/glyph_cache.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_elements.h"
#include "game/tamenu/pages/page_links.h"
#include "page_render_test.routines.h"
#include "tests/game/tamenu/pages/page_element_kit.h"

#include <array>
#include <string>
#include <vector>

namespace {

// The tests write these elements field by field at fixed addresses in guest memory. Only the
// fields a test sets can be relied on.
constexpr uint32_t kEl = 0x80113000;                           // the element under test
constexpr uint32_t kPicture = 0x80113100, kText = 0x80113140;  // elements drawn before it

// The halfword loads zero-extend, so a pen position below zero would read back as a large unsigned
// value, such as 0xFFFF for -1.
uint32_t pen_x() { return lhu(kPageContext + kPcPenX); }
uint32_t pen_y() { return lhu(kPageContext + kPcPenY); }
void pen(uint32_t x, uint32_t y) {
  sh(kPageContext + kPcPenX, x);
  sh(kPageContext + kPcPenY, y);
}
uint32_t flags() { return lw(kPageContext + kPcFlags); }

// --- Rule

using PageRule = PageElementTest;

// The rule sits 4 below the pen, and the pen ends 4 below the rule. At the margin, with pen y 100
// and height 2, that gives y 104 and a new pen y of 110. An indented pen first drops one character
// height of 16. The element's bit 31 is what limits drawing to once.
TEST_F(PageRule, ARuleIsCentredOnALineOfItsOwnOnce) {
  const struct {
    uint32_t flags, pen_x, pen_y, colour, y, pen_after;
  } cases[] = {
      {0, 10, 100, 0x808080, 104, 100 + 4 + 2 + 4},         // at the margin
      {0, 50, 100, 0x808080, 120, 100 + 16 + 4 + 2 + 4},    // indented: a character height down first
      {0x1000000, 10, 100, 0x000000, 104, 110},             // black
  };
  for (const auto& c : cases) {
    // Each case starts with the primitive buffer rewound and the draw entry ending its chain.
    // Without both, the packet would not lie at kElPrims and its link would not be the plain
    // 0xFFFFFF checked below.
    sw(0x800a84c4, kElPrims);
    sw(kElEntry, 0x00FFFFFF);
    sw(kEl + kElemKind, kElemRule);
    sw(kEl + kElemFlags, c.flags);
    sh(kEl + kRuleWidth, 300);
    sh(kEl + kRuleSize, 2);
    pen(c.pen_x, c.pen_y);
    guest_call(tamenu_80029c28, {kElEntry, kEl});
    // Sixteen bytes are the packet's tag and three words: colour with command, position, and size.
    // The tag's top byte holds that length of 3.
    EXPECT_EQ(lw(0x800a84c4), kElPrims + 16);
    // The packet is linked in at the head: the entry now points to it, and its tag takes over the
    // entry's earlier value.
    EXPECT_EQ(lw(kElEntry) & 0xFFFFFF, kElPrims & 0xFFFFFF);
    EXPECT_EQ(lw(kElPrims), 3u << 24 | 0xFFFFFF);
    EXPECT_EQ(lw(kElPrims + 4), 0x62000000u | c.colour);
    EXPECT_EQ(lw(kElPrims + 8), 170u | c.y << 16);  // 10 + (620 - 300) / 2
    EXPECT_EQ(lw(kElPrims + 12), 300u | 2u << 16);
    EXPECT_EQ(pen_x(), 10u);
    EXPECT_EQ(pen_y(), c.pen_after);
    // Drawing adds bit 31 and keeps the flags already there, so the bit that makes the rule black
    // survives the call.
    EXPECT_EQ(lw(kEl + kElemFlags), c.flags | 0x80000000u);
    // the next frame: nothing
    guest_call(tamenu_80029c28, {kElEntry, kEl});
    EXPECT_EQ(lw(0x800a84c4), kElPrims + 16);
    EXPECT_EQ(pen_y(), c.pen_after);
  }
}

// The rule is wider than the page: 100 - 10 - 111 is -21. Division toward zero gives -10 and x =
// 0. An arithmetic shift would give -11, so x would be -1 and read back here as 0xFFFF.
TEST_F(PageRule, AnOddSpaceIsHalvedTowardZero) {
  sh(kPageContext + kPcRight, 100);
  sw(kEl + kElemFlags, 0);
  sh(kEl + kRuleWidth, 111);  // room -21: x = 10 - 10
  sh(kEl + kRuleSize, 1);
  pen(10, 0);
  guest_call(tamenu_80029c28, {kElEntry, kEl});
  EXPECT_EQ(lhu(kElPrims + 8), 0u);
}

// --- Inline elements

class PageInline : public PageElementTest {
 protected:
  void SetUp() override {
    PageElementTest::SetUp();
    // The end table has one word per opcode and opcode 1 comes first, hence op - 1. Opcodes 0 and
    // 75 have no entry, and the cases below check that they do nothing.
    for (uint32_t op = 1; op <= 74; ++op) sw(kInlineEndTable + 4 * (op - 1), kInlineEndNothing);
    const std::pair<uint32_t, uint32_t> ends[] = {
        {10, kInlineEndLink}, {11, kInlineEndMap}, {7, kInlineEndStyleA}, {2, kInlineEndSlant},
        {72, kInlineEndStyleB}, {12, kInlineEndTableOpen}, {16, kInlineEndLine}, {31, kInlineEndCharSize}};
    for (const auto& [op, at] : ends) sw(kInlineEndTable + 4 * (op - 1), at);
    // The earlier elements need no more than a kind here, because the records under test only have
    // to tell a picture from anything else.
    sw(kPicture + kElemKind, kElemPicture);
    sw(kText + kElemKind, kElemText);
    sh(kPageContext + kPcPictureBottom, 200);
    for (uint32_t i = 0; i < 7; ++i) {  // (8, 9), (10, 11) ... from 0x800a7630
      sh(kLayoutCharSizes + 4 * i, 8 + 2 * i);
      sh(kLayoutCharSizes + 4 * i + 2, 9 + 2 * i);
    }
    sh(kSavedCharSize, 12);
    sh(kSavedCharSize + 2, 13);
  }
};

// Each row is one record with a starting pen and flags. An opening record sets a flag or moves the
// pen; an end record goes through the end table. Starting the end cases from 0x773ff shows which
// single bit each one clears: end 10 takes 0x100, end 11 takes 0x1000, end 12 takes 0x200.
TEST_F(PageInline, EveryRecordMovesThePenAndFlagsAsItsRowSays) {
  // S = 16 + 3, L = 10, W = 16, the last picture's bottom at 200.
  enum Prev { kNone, kPic, kTxt };
  struct Case {
    const char* what;
    uint32_t code;  // the opcode byte, bit 7 an end record
    Prev prev;
    uint32_t x, y, flags;
    uint32_t want_x, want_y, want_flags;
    int b41c_calls;
  };
  // Opcode 14 steps down one line of 19 whether indented or not, giving 119. Opcode 53 steps once
  // at the margin but twice when indented, 100 + 19 + 19 = 138. After a picture both go straight
  // to its bottom at 200, with no line step added. Opcode 20 also indents by six characters, 10 +
  // 96 = 106.
  const Case cases[] = {
      {"16", 16, kNone, 50, 100, 0, 50, 100, 0x1, 0},
      {"7", 7, kNone, 50, 100, 0, 50, 100, 0x10000, 0},
      {"17", 17, kNone, 50, 100, 0, 50, 100, 0x10000, 0},
      {"61", 61, kNone, 50, 100, 0, 50, 100, 0x10000, 0},
      {"2", 2, kNone, 50, 100, 0, 50, 100, 0x20000, 0},
      {"3", 3, kNone, 50, 100, 0, 50, 100, 0x20000, 0},
      {"4", 4, kNone, 50, 100, 0, 50, 100, 0x20000, 0},
      {"6", 6, kNone, 50, 100, 0, 50, 100, 0x20000, 0},
      {"40", 40, kNone, 50, 100, 0, 50, 100, 0x20000, 0},
      {"54", 54, kNone, 50, 100, 0, 50, 100, 0x20000, 0},
      {"74", 74, kNone, 50, 100, 0, 50, 100, 0x20000, 0},
      {"72", 72, kNone, 50, 100, 0, 50, 100, 0x40000, 0},
      {"14 indented", 14, kTxt, 50, 100, 0, 10, 119, 0, 1},
      {"14 at the margin", 14, kNone, 10, 100, 0, 10, 119, 0, 1},
      {"14 after a picture", 14, kPic, 50, 100, 0, 10, 200, 0, 1},
      {"53 after a picture", 53, kPic, 50, 100, 0, 10, 200, 0, 1},
      {"53 at the margin", 53, kTxt, 10, 100, 0, 10, 119, 0, 1},
      {"53 indented", 53, kNone, 50, 100, 0, 10, 138, 0, 1},
      {"25 below the picture, indented", 25, kNone, 50, 250, 0, 10, 269, 0, 0},
      {"25 below the picture, at the margin", 25, kNone, 10, 250, 0, 10, 250, 0, 0},
      {"20 below the picture", 20, kNone, 50, 250, 0, 10 + 96, 269, 0, 0},
      {"1 does nothing", 1, kNone, 50, 100, 0x5, 50, 100, 0x5, 0},
      {"99 does nothing", 99, kNone, 50, 100, 0x5, 50, 100, 0x5, 0},
      {"end 10", 0x80 | 10, kNone, 50, 100, 0x773ff, 50, 100, 0x772ff, 0},
      {"end 11", 0x80 | 11, kNone, 50, 100, 0x773ff, 50, 100, 0x763ff, 0},
      {"end 7", 0x80 | 7, kNone, 50, 100, 0x773ff, 50, 100, 0x673ff, 0},
      {"end 2", 0x80 | 2, kNone, 50, 100, 0x773ff, 50, 100, 0x573ff, 0},
      {"end 72", 0x80 | 72, kNone, 50, 100, 0x773ff, 50, 100, 0x373ff, 0},
      {"end 12", 0x80 | 12, kNone, 50, 100, 0x773ff, 50, 100, 0x771ff, 0},
      {"end 16 indented", 0x80 | 16, kTxt, 50, 100, 0x773ff, 10, 119, 0x773fe, 0},
      {"end 16 after a picture", 0x80 | 16, kPic, 50, 100, 0x1, 10, 200, 0, 0},
      {"end 16 at the margin", 0x80 | 16, kNone, 10, 100, 0x1, 10, 100, 0, 0},
      {"end 5 does nothing", 0x80 | 5, kNone, 50, 100, 0x773ff, 50, 100, 0x773ff, 0},
      {"end 0 is outside the table", 0x80, kNone, 50, 100, 0x773ff, 50, 100, 0x773ff, 0},
      {"end 75 is outside the table", 0x80 | 75, kNone, 50, 100, 0x773ff, 50, 100, 0x773ff, 0},
  };
  for (const Case& c : cases) {
    StandIn b41c(TA_SLOT(tamenu_8002b41c));
    sw(kEl + kElemKind, (kElemChar + c.code) & 0xFFFF);
    sw(kEl + kElemFlags, 0);
    // Zero stands for no previous element, as at the start of a page.
    sw(kPageContext + kPcPrevElement, c.prev == kPic ? kPicture : c.prev == kTxt ? kText : 0);
    sw(kPageContext + kPcFlags, c.flags);
    pen(c.x, c.y);
    guest_call(tamenu_80029d74, {kEl});
    EXPECT_EQ(pen_x(), c.want_x) << c.what;
    EXPECT_EQ(pen_y(), c.want_y) << c.what;
    EXPECT_EQ(flags(), c.want_flags) << c.what;
    EXPECT_EQ(int(b41c.calls().size()), c.b41c_calls) << c.what;
    EXPECT_EQ(lw(kEl + kElemFlags), 0x80000000u) << c.what;
    // drawn once: the next frame leaves everything
    pen(c.x, c.y);
    // The pen is back at its start but the element's flags are not reset. Bit 31 from the first
    // call therefore has to stop this one before it moves the pen.
    guest_call(tamenu_80029d74, {kEl});
    EXPECT_EQ(pen_y(), c.y) << c.what;
  }
}

// The opcodes do not follow the table's order. Opcode 31 takes the third pair (12, 13), each later
// one takes the next pair, up to (20, 21) for 35, and 36 goes back to the first pair (8, 9). The
// second pair is not used by this range.
TEST_F(PageInline, TheSizeRecordsSaveTheSizeAndLoadTheirPair) {
  const uint32_t pairs[] = {0x800a7638, 0x800a763c, 0x800a7640, 0x800a7644, 0x800a7648, 0x800a7630};
  for (uint32_t op = 31; op <= 36; ++op) {
    // The size is put back on each pass because the previous record replaced it. Otherwise the
    // saved pair would be the one loaded last, not 16 and 17.
    sh(kPageContext + kPcAdvance, 16);
    sh(kPageContext + kPcCharHeight, 17);
    sw(kEl + kElemKind, kElemChar + op);
    sw(kEl + kElemFlags, 0);
    guest_call(tamenu_80029d74, {kEl});
    EXPECT_EQ(lhu(kPageContext + kPcAdvance), lhu(pairs[op - 31])) << op;
    EXPECT_EQ(lhu(kPageContext + kPcCharHeight), lhu(pairs[op - 31] + 2)) << op;
    EXPECT_EQ(lhu(kSavedCharSize), 16u);
    EXPECT_EQ(lhu(kSavedCharSize + 2), 17u);
  }
  // the end record brings the saved pair back
  sw(kEl + kElemKind, kElemChar + (0x80 | 31));
  sw(kEl + kElemFlags, 0);
  guest_call(tamenu_80029d74, {kEl});
  // Opcode 36 left 8 and 9 as the current size, so 16 and 17 can come only from the saved pair.
  EXPECT_EQ(lhu(kPageContext + kPcAdvance), 16u);
  EXPECT_EQ(lhu(kPageContext + kPcCharHeight), 17u);
}

// The margins start narrowed to 300 and 500, as beside a floating picture, and the pen at y 120 is
// still above the picture's bottom. The break moves the pen to 200 exactly, without a line step,
// and restores the full margins of 10 and 630. Opcode 20 then indents from the restored left
// margin.
TEST_F(PageInline, ABreakAtOrAboveThePictureClearsTheFloat) {
  for (uint32_t op : {25u, 20u}) {
    sh(kPageContext + kPcLeft, 300);
    sh(kPageContext + kPcRight, 500);
    sw(kEl + kElemKind, kElemChar + op);
    sw(kEl + kElemFlags, 0);
    pen(350, 120);
    guest_call(tamenu_80029d74, {kEl});
    EXPECT_EQ(pen_y(), 200u) << op;
    EXPECT_EQ(lhu(kPageContext + kPcLeft), 10u) << op;
    EXPECT_EQ(lhu(kPageContext + kPcRight), 630u) << op;
    EXPECT_EQ(pen_x(), op == 25 ? 10u : 10u + 6 * 16) << op;
  }
}

TEST_F(PageInline, Opcode70TakesTheLastPicturesWordAsTheLeftMargin) {
  // The margin comes from the halfword at offset 8 of the element that kPcLastPicture points to,
  // not from the previous element.
  sh(kPicture + 8, 222);
  sw(kPageContext + kPcLastPicture, kPicture);
  sw(kEl + kElemKind, kElemChar + 70);
  sw(kEl + kElemFlags, 0);
  guest_call(tamenu_80029d74, {kEl});
  EXPECT_EQ(lhu(kPageContext + kPcLeft), 222u);
}

// The flag is at namespace scope because the planted handler is a plain function and cannot
// capture a local. A test must clear it before the call.
bool g_jumped = false;
void end_elsewhere(CPU*) { g_jumped = true; }

// The end table holds code addresses. One that matches no built-in action is still jumped to, so a
// handler planted at that address must run.
TEST_F(PageInline, AnEndWordOfNoKnownActionGoesToTheRunTimesJump) {
  plant(0x80029f80, end_elsewhere);
  sw(kInlineEndTable + 4 * (40 - 1), 0x80029f80);
  sw(kEl + kElemKind, kElemChar + (0x80 | 40));
  sw(kEl + kElemFlags, 0);
  g_jumped = false;
  guest_call(tamenu_80029d74, {kEl});
  EXPECT_TRUE(g_jumped);
}

// --- Table frame

struct Drawn {
  std::vector<std::array<uint32_t, 4>> quads;  // four point words each
  std::vector<std::array<int, 4>> bars;        // x0, y0, x1, y1
};

class PageFrame : public PageElementTest {
 protected:
  // Columns may be at most 2 and rows at most 1, the lengths of the local size arrays; larger
  // counts would read past them. To test a larger count, write the count field afterwards.
  void table(uint32_t columns, uint32_t rows) {
    for (uint32_t i = 0; i < kTableBytes; i += 4) sw(kEl + i, 0);
    sw(kEl + kElemKind, kElemTable);
    sh(kEl + kTableFrame, 3);
    sh(kEl + kTableInset, 2);
    sh(kEl + kTableBar, 1);
    sh(kEl + kTableWidth, 200);
    sh(kEl + kTableHeight, 100);
    sh(kEl + kTableColumns, columns);
    sh(kEl + kTableRows, rows);
    const uint16_t widths[] = {40, 60}, heights[] = {30};
    // Widths and heights are interleaved: entry i holds column i's width, then row i's height two
    // bytes later. The two counts are independent, so an entry may have only one half filled.
    for (uint32_t i = 0; i < columns; ++i) sh(kEl + kTableSizes + 4 * i, widths[i]);
    for (uint32_t i = 0; i < rows; ++i) sh(kEl + kTableSizes + 2 + 4 * i, heights[i]);
    sw(kElScratch, kEl);  // the node
    sh(kPageContext + kPcRowX, 100);
    sh(kPageContext + kPcRowY, 50);
  }
  Drawn draw() {
    Drawn d;
    StandIn poly(TA_SLOT(tamenu_80035340), [&](CPU* cpu) {
      EXPECT_EQ(cpu->a0(), kElEntry);
      EXPECT_EQ(cpu->a2(), 4u);
      EXPECT_EQ(cpu->a3(), 0u);
      d.quads.push_back({lw(cpu->a1()), lw(cpu->a1() + 4), lw(cpu->a1() + 8), lw(cpu->a1() + 12)});
    });
    StandIn rect(TA_SLOT(tamenu_80031edc), [&](CPU* cpu) {
      EXPECT_EQ(cpu->a0(), kElEntry);
      EXPECT_EQ(cpu->a2(), 0u);
      // Bar coordinates are read as signed halfwords, so a table partly off the left or top edge
      // would show negative values.
      d.bars.push_back({int16_t(lhu(cpu->a1())), int16_t(lhu(cpu->a1() + 2)), int16_t(lhu(cpu->a1() + 4)),
                        int16_t(lhu(cpu->a1() + 6))});
    });
    guest_call(tamenu_8002c3bc, {kElEntry, kElScratch});
    return d;
  }
};

// The y half is shifted into place but x is not masked, so x must fit in 16 bits or it spills into
// y.
uint32_t pt(uint32_t x, uint32_t y) { return x | y << 16; }

// The origin (100, 50) plus the inset of 2 gives the outer corner (102, 52), and the border of 3
// gives the inner corner (105, 55). The quads are slanted at their ends: each joins an outer edge
// to the matching inner one, so neighbours meet along a diagonal without overlapping. The order is
// top, left, bottom, right.
TEST_F(PageFrame, TheFrameIsFourQuadsAndTheGridABarMoreThanItsColumnsAndRows) {
  table(2, 1);
  const Drawn d = draw();
  // x0 102, y0 52, x1 301, y1 151, border 3
  const std::vector<std::array<uint32_t, 4>> quads = {
      {pt(102, 52), pt(304, 52), pt(301, 55), pt(105, 55)},
      {pt(102, 52), pt(105, 55), pt(105, 151), pt(102, 154)},
      {pt(105, 151), pt(301, 151), pt(304, 154), pt(102, 154)},
      {pt(301, 55), pt(304, 52), pt(304, 154), pt(301, 151)},
  };
  EXPECT_EQ(d.quads, quads);
  // Vertical bars come first, then horizontal ones. Each starts one cell size plus the bar's
  // thickness after the last, and runs the full inner length whatever the cell sizes add up to.
  const std::vector<std::array<int, 4>> bars = {
      {105, 55, 106, 151}, {146, 55, 147, 151}, {207, 55, 208, 151},  // 105, + 40 + 1, + 60 + 1
      {105, 55, 301, 56},  {105, 86, 301, 87},                        // 55, + 30 + 1
  };
  EXPECT_EQ(d.bars, bars);
}

TEST_F(PageFrame, ATableOfNoColumnsOrRowsStillHasOneBarEachWay) {
  table(0, 0);
  const Drawn d = draw();
  EXPECT_EQ(d.quads.size(), 4u);
  const std::vector<std::array<int, 4>> bars = {{105, 55, 106, 151}, {105, 55, 301, 56}};
  EXPECT_EQ(d.bars, bars);
}

// The count is overwritten after the table is built, since the helper has no sizes for so many
// columns. Twenty columns give 21 vertical bars, and no rows give the single horizontal one.
TEST_F(PageFrame, ACountPastTwentyIsFramedAsTwenty) {
  table(0, 0);
  sh(kEl + kTableColumns, 3000);
  const Drawn d = draw();
  EXPECT_EQ(d.bars.size(), 21u + 1u);
}

// --- Hit tests and measures

using PageHits = PageElementTest;

// The box at (100, 50) of size 20 by 10 covers x 100 to 119 and y 50 to 59. The last check uses
// halves of 0xFFF6, which is -10: read as signed, the box covers -10 to 9 and holds (-1, -10).
TEST_F(PageHits, ABoxHoldsItsLeftAndTopEdgesNotItsRightAndBottom) {
  const struct {
    int x, y;
    uint32_t hit;
  } cases[] = {{100, 50, 1}, {119, 59, 1}, {120, 55, 0}, {110, 60, 0}, {99, 55, 0}, {110, 49, 0}, {-5, -5, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(guest_call(tamenu_8002c7fc, {pt(100, 50), pt(20, 10), uint32_t(c.x), uint32_t(c.y)}).v0, c.hit)
        << c.x << "," << c.y;
    // The routine stores its first two arguments in the stack slots that the MIPS calling
    // convention reserves in the caller's frame. Those writes are part of the guest memory it
    // leaves behind, so they are checked too.
    EXPECT_EQ(lw(kKitSp), pt(100, 50));  // the words in the caller's argument area
    EXPECT_EQ(lw(kKitSp + 4), pt(20, 10));
  }
  // negative halves compare signed
  EXPECT_EQ(guest_call(tamenu_8002c7fc, {0xFFF6FFF6u, pt(20, 20), uint32_t(-1), uint32_t(-10)}).v0, 1u);
}

// For a circle, g0 is the radius and g1 the centre; for a rectangle they are two opposite corners.
// The circle includes its edge: (160, 261) is 10 and 1 from the centre (150, 260), and 101 is over
// 100, so it misses. The rectangle leaves out its right and bottom edges. Shapes 0 and 3 miss even
// at points the other shapes would hit.
TEST_F(PageHits, AnAreaHitsByItsShapeMovedByTheMapsOrigin) {
  const uint32_t area = kEl;
  const struct {
    uint32_t shape, g0, g1;
    int x, y;
    uint32_t hit;
  } cases[] = {
      // circle radius 10 at (50, 60), origin (100, 200)
      {2, 10, pt(50, 60), 160, 260, 1},   // on the radius
      {2, 10, pt(50, 60), 160, 261, 0},
      {2, 10, pt(50, 60), 152, 268, 1},   // 2 * 2 + 8 * 8 = 68
      {2, 10, pt(50, 60), 140, 260, 1},
      {2, 10, pt(50, 60), 139, 260, 0},
      // rectangle (10, 20) - (30, 40), origin (100, 200)
      {1, pt(10, 20), pt(30, 40), 110, 220, 1},
      {1, pt(10, 20), pt(30, 40), 129, 239, 1},
      {1, pt(10, 20), pt(30, 40), 130, 230, 0},
      {1, pt(10, 20), pt(30, 40), 120, 240, 0},
      {1, pt(10, 20), pt(30, 40), 109, 230, 0},
      {0, pt(10, 20), pt(30, 40), 110, 220, 0},
      {3, pt(10, 20), pt(30, 40), 110, 220, 0},
      {3, 10, pt(50, 60), 150, 260, 0},
  };
  for (const auto& c : cases) {
    sw(area + kAreaShape, c.shape);
    sw(area + kAreaValues, c.g0);
    sw(area + kAreaValues + 4, c.g1);
    EXPECT_EQ(guest_call(tamenu_8002c860, {area, pt(100, 200), uint32_t(c.x), uint32_t(c.y)}).v0, c.hit)
        << c.shape << " " << c.x << "," << c.y;
  }
}

class PageMeasure : public PageElementTest {
 protected:
  // A list of texts (kind 0x8000) and inline elements (an opcode byte) in
  // scratch memory; the address of its first node.
  uint32_t list(const std::vector<std::pair<std::string, uint32_t>>& items) {
    // Each item takes 64 bytes: the node, its element at 8 and its text at 24. A text may
    // therefore have at most 39 bytes before its terminator, and a list at most 60 items before it
    // reaches the result word at 0xF00.
    uint32_t at = kElScratch, first = 0, prev = 0;
    for (const auto& [text, code] : items) {
      const uint32_t node = at, e = at + 8, s = at + 24;
      at += 64;
      sw(node + kNodeElement, e);
      sw(node + kNodeNext, 0);
      if (prev) sw(prev + kNodeNext, node);
      if (!first) first = node;
      prev = node;
      // An empty string selects the inline element, so this helper cannot build a text element
      // with no characters.
      if (!text.empty()) {
        sw(e + kElemKind, kElemText);
        sw(e + kTextAddress, s);
        put_bytes(s, text.data(), text.size());
        sb(s + uint32_t(text.size()), 0);
      } else {
        sw(e + kElemKind, (kElemChar + code) & 0xFFFF);
      }
    }
    return first;
  }
  // The result word is filled with a marker first, so that a list measuring 0 proves the routine
  // wrote the word. The routine must also return that word's address.
  uint32_t measure(uint32_t first) {
    sw(kElScratch + 0xF00, 0xDEADBEEF);
    EXPECT_EQ(guest_call(tamenu_8002cbdc, {kElScratch + 0xF00, first}).v0, kElScratch + 0xF00);
    return lw(kElScratch + 0xF00);
  }
};

// The low half is the furthest x reached and the high half the total height. Each text adds a line
// step of 19 even when it carries on along the same line. With opcode 14 between them, "abc"
// reaches 48 and "de" only 32, so the width stays 48.
TEST_F(PageMeasure, TextsAndLineRecordsMoveThePosition) {
  // width 16, height 16, gap 3: a line step of 19
  EXPECT_EQ(measure(0), 0u);
  EXPECT_EQ(measure(list({{"abc", 0}})), 48u | 19u << 16);
  EXPECT_EQ(measure(list({{"abc", 0}, {"de", 0}})), 80u | 38u << 16);  // no break: on along the line
  EXPECT_EQ(measure(list({{"abc", 0}, {"", 14}, {"de", 0}})), 48u | 38u << 16);
  EXPECT_EQ(measure(list({{"abc", 0}, {"", 53}, {"de", 0}})), 48u | 38u << 16);
  // Each break at x 0 adds 19, and the text adds the third 19, which makes 57.
  EXPECT_EQ(measure(list({{"", 53}, {"", 53}, {"a", 0}})), 16u | 57u << 16);  // at x 0: a line each
  EXPECT_EQ(measure(list({{"abc", 0}, {"", 0x80 | 14}, {"de", 0}})), 80u | 38u << 16);  // end records: nothing
  EXPECT_EQ(measure(list({{"abc", 0}, {"", 7}, {"d", 0}})), 64u | 38u << 16);
}

// Two 2-byte characters and one single byte make three widths of 16, or 48. In the second text the
// terminator is at offset 3 and the extra letters start at offset 4. If the lead byte took the
// terminator as its second half, those letters would be counted as well.
TEST_F(PageMeasure, ATwoByteCharacterIsOneWidthAndALeadByteAtTheEndStops) {
  const std::string kanji = "\x82\xa0\x82\xa2";
  EXPECT_EQ(measure(list({{kanji + "a", 0}})), 48u | 19u << 16);
  // a lead byte just before the terminator: one character, and what lies
  // after the terminator is not read as text
  const uint32_t first = list({{std::string("ab\x82"), 0}});
  const uint32_t text = lw(lw(first + kNodeElement) + kTextAddress);
  put_str(text + 4, "zzzz");
  EXPECT_EQ(measure(first), 48u | 19u << 16);
}

// The two steps that measuring uses, called directly with a packed position. The text step has
// already added the line height, so a break after text only returns x to 0. Opcode 53 adds 19 only
// when x is 0 already, taking (0, 7) to (0, 26).
TEST_F(PageMeasure, TheStepsStoreAtTheirResultWord) {
  const uint32_t out = kElScratch + 0xF10;
  put_str(kElScratch + 0xF20, "xy");
  guest_call(tamenu_8002ccd8, {out, pt(5, 7), kElScratch + 0xF20});
  EXPECT_EQ(lw(out), pt(5 + 32, 7 + 19));
  const struct {
    uint32_t code, from, to;
  } steps[] = {{14, pt(40, 7), pt(0, 7)}, {53, pt(40, 7), pt(0, 7)},  {53, pt(0, 7), pt(0, 26)},
               {0x80 | 53, pt(40, 7), pt(40, 7)}, {3, pt(40, 7), pt(40, 7)}};
  for (const auto& s : steps) {
    guest_call(tamenu_8002cd7c, {out, s.from, s.code});
    EXPECT_EQ(lw(out), s.to) << s.code;
  }
}

// --- Page glyph

class PageGlyph : public PageElementTest {
 protected:
  static constexpr uint32_t kImage = 0x80114000, kNodes = 0x80115000, kBitmap = 0x80116000;
  // The 32 by 32 cache holds four 16 by 16 cells. Starting at (240, 240) puts each cell on a
  // different 256 by 256 texture page, so the tests cover crossing a page boundary both across and
  // down.
  void SetUp() override {
    PageElementTest::SetUp();
    for (uint32_t i = 0; i < 48; i += 4) sw(kPageFont + i, 0);
    sw(kPageFont + kCacheImage, kImage);
    sw(kPageFont + kCacheNodeStore, kNodes);
    sh(kPageFont + kCacheArea, 60);  // first column 240
    sb(kPageFont + kCacheFirstRow, 240);
    sh(kPageFont + kCacheWidth, 32);
    sh(kPageFont + kCacheHeight, 32);
    sh(kPageFont + kCachePitch, 8);
    // The high half is the texture page and the low half the palette. They end up in the upper
    // halves of the quad's second and first texture coordinate words.
    sw(kPageFont + kCacheQuadFields, 0x0070u << 16 | 0x7C40);
    sw(kPageFont + kCacheInk, 0x000F0001);
    sw(kPageContext + kPcCurrentColour, 0x00336699);
  }
  // Draws code at (x, y), 16 x 16, blend b; the quad's ten words.
  std::vector<uint32_t> glyph(uint32_t code, uint32_t x, uint32_t y, uint32_t b) {
    // The buffer pointer is read before the call, since one test may draw several glyphs in a row.
    // A quad is 40 bytes: a tag and nine words. The result leaves out the tag, so w[0] is command
    // and colour, odd indices up to 7 are corners, and even indices from 2 are texture
    // coordinates.
    const uint32_t p = lw(0x800a84c4);
    guest_call(tamenu_8002c96c, {code, kElEntry, pt(x, y), pt(16, 16), b});
    EXPECT_EQ(lw(0x800a84c4), p + 40);
    EXPECT_EQ(lw(kElEntry) & 0xFFFFFF, p & 0xFFFFFF);
    EXPECT_EQ(lw(p) >> 24, 9u);
    std::vector<uint32_t> w;
    for (uint32_t i = 1; i < 10; ++i) w.push_back(lw(p + 4 * i));
    return w;
  }
};

// Each coordinate must fit in a byte. The largest used is 240 + 15 = 255, so u does not carry into
// v.
uint32_t uv(uint32_t u, uint32_t v) { return u | v << 8; }

// Cells are handed out left to right, then down. The second starts at column 256, which becomes u
// 0 on the next page; the third starts at row 256, which becomes v 0 with 0x10 added to the page.
// Once all four are taken, a new code is drawn from the first cell without replacing it, and codes
// already stored are still found.
TEST_F(PageGlyph, ACachedCharacterIsNotExpandedAgainAndAFullCacheGivesTheFallbackCell) {
  StandIn kanji(TA_SLOT(tamenu_8004da10), kBitmap);
  StandIn expand(TA_SLOT(tamenu_800355ac));
  // four cells: (240, 240) (256, 240) (240, 256) (256, 256); texture page 0x70
  const struct {
    uint32_t code;
    bool expanded;
    uint32_t u, v, page;
  } cases[] = {
      {0x8250, true, 240, 240, 0x70},
      {0x8250, false, 240, 240, 0x70},
      {0x8251, true, 0, 240, 0x71},         // page x index 1
      {0x8252, true, 240, 0, 0x70 + 0x10},  // the lower half
      {0x8253, true, 0, 0, 0x71 + 0x10},
      {0x8254, false, 240, 240, 0x70},      // full: the first cell
      {0x8251, false, 0, 240, 0x71},
  };
  size_t expansions = 0;
  for (const auto& c : cases) {
    const std::vector<uint32_t> w = glyph(c.code, 100, 200, 0);
    if (c.expanded) {
      ++expansions;
      // This stops the test on a wrong count, so that back() is not called on an empty list.
      ASSERT_EQ(expand.calls().size(), expansions) << std::hex << c.code;
      EXPECT_EQ(kanji.calls().back()[0], c.code);
      EXPECT_EQ(expand.calls().back()[1], kBitmap);
      EXPECT_EQ(expand.calls().back()[2], 0x000F0001u);
      EXPECT_EQ(expand.calls().back()[3], 8u);
    }
    EXPECT_EQ(expand.calls().size(), expansions) << std::hex << c.code;
    // Corners run top left, top right, bottom left, bottom right. The far edges lie at size - 1,
    // so a 16-wide glyph at 100 ends at 115, and the texture coordinates span 15 in the same way.
    const std::vector<uint32_t> want = {0x2C000000u | 0x336699, pt(100, 200), 0x7C40u << 16 | uv(c.u, c.v),
                                        pt(115, 200),           c.page << 16 | uv(c.u + 15, c.v),
                                        pt(100, 215),           uv(c.u, c.v + 15),
                                        pt(115, 215),           uv(c.u + 15, c.v + 15)};
    EXPECT_EQ(w, want) << std::hex << c.code;
  }
  // The bitmap lookup ran only for the four codes that got a cell, not for the repeats or the code
  // that found the cache full.
  EXPECT_EQ(kanji.calls().size(), 4u);
}

TEST_F(PageGlyph, TheSlantMovesTheTopEdgeOnly) {
  StandIn kanji(TA_SLOT(tamenu_8004da10), kBitmap);
  StandIn expand(TA_SLOT(tamenu_800355ac));
  // A slant amount alone changes nothing; the slanted flag in the page context has to be set as
  // well. With both, 5 is added to the x of the two top corners.
  sw(kPageContext + kPcSlant, 5);
  std::vector<uint32_t> w = glyph(0x41, 100, 200, 0);  // slant off: a rectangle
  EXPECT_EQ(w[1], pt(100, 200));
  EXPECT_EQ(w[3], pt(115, 200));
  sw(kPageContext + kPcFlags, kPageSlanted);
  w = glyph(0x41, 100, 200, 0);
  EXPECT_EQ(w[1], pt(105, 200));
  EXPECT_EQ(w[3], pt(120, 200));
  EXPECT_EQ(w[5], pt(100, 215));
  EXPECT_EQ(w[7], pt(115, 215));
}

// Blend 1 sets the semi-transparency bit, turning 0x2C into 0x2E, and clears bits 5 and 6 of the
// texture page, so 0x70 becomes 0x10. Blend 2 draws opaque like blend 0 and keeps the page bits.
TEST_F(PageGlyph, BlendOneIsHalfTransparentInTheAverageMode) {
  StandIn kanji(TA_SLOT(tamenu_8004da10), kBitmap);
  StandIn expand(TA_SLOT(tamenu_800355ac));
  std::vector<uint32_t> w = glyph(0x41, 0, 0, 1);
  EXPECT_EQ(w[0] >> 24, 0x2Eu);
  EXPECT_EQ(w[4] >> 16, 0x70u & ~0x60u);  // blend mode bits cleared
  w = glyph(0x41, 0, 0, 2);
  EXPECT_EQ(w[0] >> 24, 0x2Cu);
  EXPECT_EQ(w[4] >> 16, 0x70u);
  sw(kPageFont + kCacheCommandBits, 0x01000000);  // the font's own command bits
  w = glyph(0x41, 0, 0, 0);
  EXPECT_EQ(w[0] >> 24, 0x2Du);
  // The blend bits are cleared only in the packet's copy. The font's own field must keep its
  // value, or later glyphs would be drawn with the altered page.
  EXPECT_EQ(lw(kPageFont + kCacheQuadFields), 0x0070u << 16 | 0x7C40);
}

}  // namespace
