// tamain's generic menu on synthetic memory: the drawer shared with taos on
// tamain's record (taos's cells poisoned), its slide, arrows, row layout and
// drawing actions through a plausible kind table (synthetic, not the
// disc's), the centre-band clamp, the cursor set, a race entry's car view
// and the hooked entries. The text, colour and drawing routines the drawer
// calls are stand-ins that record what they are given.
#include "game/common/menus/gen_menu.h"
#include "frontend/ta_screens_state.h"
#include "gen_menu_tamain_test.routines.h"
#include "runtime/hooks.h"
#include "tests/fakes/fakes.h"
#include "tests/game/common/menus/menu_screens_kit.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <array>
#include <string>
#include <vector>

namespace {

using namespace tamain_screen;

constexpr uint32_t kMenu = 0x80120000, kItems = 0x80120100, kLayout = 0x80121000;
constexpr uint32_t kLabels = 0x80122000, kImages = 0x80123000, kOt = 0x80124000;
constexpr uint32_t kKinds = 0x8008ce10;
constexpr uint32_t kJumpTarget = 0x80006000;

// tamain's drawing actions.
constexpr uint32_t kGapEmpty = 0x8003be04, kEmpty = 0x8003be10, kGapScaled = 0x8003be18,
                   kScaled = 0x8003be24;
constexpr uint32_t kGapImage = 0x8003beb0, kImage = 0x8003bebc, kHeadingOwn = 0x8003bf1c;
constexpr uint32_t kGapHeading = 0x8003bf34, kHeading = 0x8003bf40, kGapLabel2 = 0x8003c014;
constexpr uint32_t kLabel2 = 0x8003c020, kGapLabel3 = 0x8003c084, kLabel3 = 0x8003c090;
// The synthetic kind table: kind k takes kTable[k]; 13 names the caller's
// return address, 14 code the drawer does not know.
constexpr uint32_t kTable[15] = {kLabel2,    kLabel3,   kScaled,    kImage,     kHeadingOwn,
                                 kHeading,   kEmpty,    kGapLabel2, kGapLabel3, kGapHeading,
                                 kGapScaled, kGapImage, kGapEmpty,  kKitRa,     kJumpTarget};
enum : uint32_t {
  kKLabel2,
  kKLabel3,
  kKScaled,
  kKImage,
  kKHeadingOwn,
  kKHeading,
  kKEmpty,
  kKGapLabel2,
  kKGapLabel3,
  kKGapHeading,
  kKGapScaled,
  kKGapImage,
  kKGapEmpty,
  kKOwnRa,
  kKJump
};

constexpr uint32_t kPulseMark = 0x00500000;  // the pulse colour stand-in's answer, OR the level

uint32_t grey(uint32_t g) { return g * 0x010101; }
uint32_t corner(int x, int y) { return uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF); }

class TamainGenMenuTest : public TamainScreenTest {
 protected:
  void SetUp() override {
    TamainScreenTest::SetUp();
    for (uint32_t k = 0; k < 15; ++k) sw(kKinds + 4 * k, kTable[k]);
    sb(kBlinkBit, 0);
    g_original_game = 1;
  }
  void TearDown() override {
    g_original_game = 0;
    TamainScreenTest::TearDown();
  }
  // A GenMenu of `count` size-2 labels, `rows` visible, row height 10 and
  // gap 5 (a pitch of 15), left-aligned.
  void menu(int count, int cursor, int prev, int rows, uint32_t style = 1, int extra = 0) {
    gen_.write(count, cursor, prev, rows, style, extra, 10, 5, kKLabel2);
  }
  uint32_t label_of(uint32_t i) const { return gen_.label_of(i); }
  void item(uint32_t i, uint32_t kind, uint32_t value = 0, uint32_t label = 0) {
    gen_.item(i, kind, value, label);
  }
  static uint32_t image(uint32_t n, uint32_t width) {
    uint32_t d = kImages + 16 * n;
    sh(d + kImageWidth, width);
    sh(d + kImageHeight, 20);
    return d;
  }
  void draw(uint32_t x = 160, uint32_t y = 100, uint32_t bright = 255) {
    guest_call(tamain_8003b9f8, {kOt, kMenu, x, y, 0, bright, 1, kLayout});
  }
  std::vector<uint32_t> listed_rows() const { return rows_.listed_rows(); }
  uint32_t row_grey(uint32_t n) const { return rows_.grey(n); }
  int32_t row_x(uint32_t n) const { return rows_.x(n); }
  int32_t row_y(uint32_t n) const { return rows_.y(n); }
  int32_t shift() const { return rows_.shift(); }

  menu_kit::GenMenuAt gen_{kMenu, kItems, kLabels};
  menu_kit::RowLayoutAt rows_{kLayout};

  StandIn colour_{TA_SLOT(tamain_8006c854)};
  StandIn size_{TA_SLOT(tamain_8006c770)};
  // Ten pixels a character in size 2, fourteen in the others.
  StandIn width_{TA_SLOT(tamain_8006c8e0), [](CPU* cpu) {
                   ret(cpu, uint32_t(get_str(cpu->a1()).size()) * (cpu->a0() == 2 ? 10 : 14));
                 }};
  StandIn labels_{TA_SLOT(tamain_8006c9f0)};
  StandIn palette_{TA_SLOT(tamain_80035360),
                   [](CPU* cpu) { ret(cpu, cpu->a0() << 16 | cpu->a1()); }};
  StandIn pulse_colour_{TA_SLOT(tamain_80035504),
                        [](CPU* cpu) { ret(cpu, kPulseMark | cpu->a0()); }};
  StandIn pulse_level_{TA_SLOT(tamain_800355d0), [](CPU* cpu) { ret(cpu, cpu->a1() / 2); }};
  StandIn scaled_{TA_SLOT(tamain_8003ad88)};
  StandIn image_{TA_SLOT(tamain_8003ad10)};
  std::vector<std::array<uint32_t, 3>> fills_;
  StandIn fill_{TA_SLOT(tamain_8006f4d0), [this](CPU* cpu) {
                  fills_.push_back({lw(cpu->a1()), lw(cpu->a1() + 4), cpu->a2()});
                }};
  StandIn up_{TA_SLOT(tamain_8003b580)};
  StandIn down_{TA_SLOT(tamain_8003b5c8)};
  StandIn mode_{TA_SLOT(tamain_8006f570)};
};

TEST_F(TamainGenMenuTest, FiveRowsOfTenSlideOverSevenDrawsAfterTheCursorLeavesTheWindow) {
  menu(10, 3, 2, 5);  // the cursor moved from 2 to 3: the window's top from 0 to 1
  // Step counter 7 .. 1: shifted up 15 x (8 - n) / 8, the leaving row 0 at
  // 255 x n / 8, the arriving row 5 at 255 - 255 x n / 8.
  const int shifts[7] = {1, 3, 5, 7, 9, 11, 13};
  const uint32_t leaving[7] = {223, 191, 159, 127, 95, 63, 31};
  const uint32_t arriving[7] = {32, 64, 96, 128, 160, 192, 224};
  for (int d = 0; d < 7; ++d) {
    draw();
    if (d == 0) sb(kMenu + kGenPrevCursor, 3);  // the list input keeps it from now on
    EXPECT_EQ(lbu(kMenu + kGenSlideDir), kGenSlideLater) << d;
    EXPECT_EQ(lbu(kMenu + kGenSlideStep), uint32_t(7 - d)) << d;
    EXPECT_EQ(listed_rows(), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, kRowsEnd})) << d;
    for (uint32_t n = 0; n < 6; ++n)
      EXPECT_EQ(row_y(n), int32_t(100 - shifts[d] + 15 * n)) << d << " " << n;
    EXPECT_EQ(shift(), shifts[d] - 15) << d;
    EXPECT_EQ(row_grey(0), leaving[d] >> 1) << d;
    EXPECT_EQ(row_grey(5), arriving[d] >> 1) << d;
    EXPECT_EQ(row_grey(2), 127u) << d;
  }
  draw();
  EXPECT_EQ(lbu(kMenu + kGenSlideDir), 0u);
  EXPECT_EQ(lbu(kMenu + kGenSlideStep), 0u);
  EXPECT_EQ(listed_rows(), (std::vector<uint32_t>{1, 2, 3, 4, 5, kRowsEnd}));
  for (uint32_t n = 0; n < 5; ++n) EXPECT_EQ(row_y(n), int32_t(100 + 15 * n)) << n;
  EXPECT_EQ(shift(), 0);
  // The cursor row pulses, the others are grey.
  std::vector<uint32_t> last(colour_.calls().size() >= 5 ? 5 : 0);
  for (size_t i = 0; i < last.size(); ++i)
    last[i] = colour_.calls()[colour_.calls().size() - 5 + i][0];
  EXPECT_EQ(last,
            (std::vector<uint32_t>{grey(127), grey(127), kPulseMark | 127, grey(127), grey(127)}));
}

TEST_F(TamainGenMenuTest, ArrowsAndTheirDrawModeOnlyOnBlinkFramesWhileRowsLieOutside) {
  menu(10, 5, 5, 5);  // rows 3..7: items above and below
  draw();
  EXPECT_TRUE(up_.calls().empty());
  EXPECT_TRUE(down_.calls().empty());
  EXPECT_TRUE(mode_.calls().empty());
  sb(kBlinkBit, 1);
  draw(160, 0x00010064);  // y 100; the up arrow takes the whole word
  ASSERT_EQ(up_.calls().size(), 1u);
  EXPECT_EQ(up_.calls()[0][0], kOt);
  EXPECT_EQ(up_.calls()[0][2], 0x0001005Cu);
  EXPECT_EQ(up_.calls()[0][3], 255u);  // palette entry 0 at the brightness
  ASSERT_EQ(down_.calls().size(), 1u);
  EXPECT_EQ(down_.calls()[0][2], 100u + 5 * 15 + 9);
  ASSERT_EQ(mode_.calls().size(), 1u);
  EXPECT_EQ(mode_.calls()[0][0], kOt);
  EXPECT_EQ(mode_.calls()[0][1], 0x220u);
  // A menu whose rows show every item: no arrows.
  menu(5, 4, 4, 5);
  draw();
  EXPECT_EQ(up_.calls().size(), 1u);
  EXPECT_EQ(down_.calls().size(), 1u);
  EXPECT_EQ(listed_rows(), (std::vector<uint32_t>{0, 1, 2, 3, 4, kRowsEnd}));
}

TEST_F(TamainGenMenuTest, EachActionOfTheKindTableDrawsItsRowAndTheGapsMoveTheRest) {
  menu(13, 0, 0, 13, 0, 4);  // centred, extra gap 4
  put_str(label_of(0), "ABCD");
  uint32_t img = image(0, 30), wide = image(1, 50);
  item(2, kKScaled, 64, wide);
  item(3, kKImage, 0, img);
  item(4, kKHeadingOwn, 7);
  item(5, kKHeading, 9);
  item(6, kKEmpty);
  item(7, kKGapLabel2);
  item(8, kKGapLabel3);
  item(9, kKGapHeading, 3);
  item(10, kKGapScaled, 128, wide);
  item(11, kKGapImage, 0, img);
  item(12, kKGapEmpty);
  item(1, kKLabel3);
  draw();
  // Rows from y 100 at a pitch of 15; rows 7 .. 12 each 4 lower again.
  const int32_t ys[13] = {100, 115, 130, 145, 160, 175, 190, 209, 228, 247, 266, 285, 304};
  const int32_t xs[13] = {140, 146, 148, 145, 150, 150, 160, 150, 146, 150, 135, 145, 160};
  for (uint32_t n = 0; n < 13; ++n) {
    EXPECT_EQ(row_y(n), ys[n]) << n;
    EXPECT_EQ(row_x(n), xs[n]) << n;
  }
  // Labels: 0 (size 2), 1 (size 3), 4, 5, 7, 8, 9.
  ASSERT_EQ(labels_.calls().size(), 7u);
  const uint32_t labelled[7] = {0, 1, 4, 5, 7, 8, 9};
  for (uint32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(labels_.calls()[i][0], kOt + 4);
    EXPECT_EQ(labels_.calls()[i][3], label_of(labelled[i])) << i;
    EXPECT_EQ(int32_t(labels_.calls()[i][2]), ys[labelled[i]]) << i;
  }
  // Images: the scaled one at 50 x 64 / 128 = 25 wide, then at natural size.
  ASSERT_EQ(scaled_.calls().size(), 2u);
  EXPECT_EQ(scaled_.calls()[0][0], wide);
  EXPECT_EQ(scaled_.calls()[0][1], kOt + 4);
  EXPECT_EQ(scaled_.calls()[0][2], 148u);
  EXPECT_EQ(scaled_.calls()[0][4], 127u);
  EXPECT_EQ(scaled_.calls()[0][5], 64u);
  EXPECT_EQ(scaled_.calls()[1][2], 135u);
  ASSERT_EQ(image_.calls().size(), 2u);
  EXPECT_EQ(image_.calls()[0][2], 145u);
  EXPECT_EQ(image_.calls()[1][3], 285u);
  // Headings: a line as long as the label (20) or 320 pixels, semi-transparent,
  // and the square, both in the value's palette colour, from the anchor.
  ASSERT_EQ(fills_.size(), 6u);
  EXPECT_EQ(fills_[0],
            (std::array<uint32_t, 3>{corner(160, 177), corner(179, 177), 0x02070000u | 255}));
  EXPECT_EQ(fills_[1],
            (std::array<uint32_t, 3>{corner(140, 163), corner(150, 173), 0x00070000u | 255}));
  EXPECT_EQ(fills_[2],
            (std::array<uint32_t, 3>{corner(160, 192), corner(479, 192), 0x02090000u | 255}));
  EXPECT_EQ(fills_[4],
            (std::array<uint32_t, 3>{corner(160, 264), corner(479, 264), 0x02030000u | 255}));
  // Sizes: 2, 3, 2 (heading), 2 (heading), 2, 3, 2 (heading).
  std::vector<uint32_t> sizes;
  for (const auto& c : size_.calls()) sizes.push_back(c[0]);
  EXPECT_EQ(sizes, (std::vector<uint32_t>{2, 3, 2, 2, 2, 3, 2}));
  // The image rows set no text colour: 13 rows, 4 of them images.
  EXPECT_EQ(colour_.calls().size(), 9u);
  EXPECT_EQ(colour_.calls()[0][0], kPulseMark | 127);
}

TEST_F(TamainGenMenuTest, TheCallersReturnAddressEndsTheDrawQuietlyAndOtherCodeIsJumpedTo) {
  int jumped = 0;
  StandIn target(kJumpTarget, [&](CPU*) { ++jumped; });
  sb(kBlinkBit, 1);
  for (uint32_t kind : {kKOwnRa, kKJump}) {
    menu(10, 0, 0, 3);
    item(1, kind);
    size_t labels = labels_.calls().size();
    CallResult r = guest_call(tamain_8003b9f8_orig, {kOt, kMenu, 160, 100, 0, 255, 1, kLayout});
    (void)r;
    // Row 0 drawn, then the end: no further row, no arrows, no layout end.
    EXPECT_EQ(labels_.calls().size(), labels + 1) << kind;
    EXPECT_TRUE(down_.calls().empty()) << kind;
    EXPECT_EQ(lbu(kLayout + kRowsIndex + 1), 1u) << kind;
  }
  EXPECT_EQ(jumped, 1);
}

TEST_F(TamainGenMenuTest, TheCentreBandClampKeepsTheCursorWhereEveryStepMovesTheWindow) {
  menu(10, 0, 0, 5);
  for (int c = -3; c <= 12; ++c) {
    sb(kMenu + kGenCursor, uint32_t(c));
    guest_call(tamain_8003b854, {kMenu});
    EXPECT_EQ(int8_t(lbu(kMenu + kGenCursor)), c < 2 ? 2 : c > 7 ? 7 : c) << c;
  }
  // No rows at all, the cursor past the end: the last item.
  menu(4, 5, 5, 0);
  guest_call(tamain_8003b854, {kMenu});
  EXPECT_EQ(lbu(kMenu + kGenCursor), 3u);
}

TEST_F(TamainGenMenuTest, TheCursorSetHoldsToTheListAndGivesFfOnAnEmptyOne) {
  menu(6, 2, 0, 5);
  guest_call(tamain_8003b8b4, {kMenu, 9});
  EXPECT_EQ(lbu(kMenu + kGenCursor), 5u);
  EXPECT_EQ(lbu(kMenu + kGenPrevCursor), 2u);
  guest_call(tamain_8003b8b4, {kMenu, 0xFFFFFFFF});
  EXPECT_EQ(lbu(kMenu + kGenCursor), 0u);
  menu(0, 0, 0, 0);
  guest_call(tamain_8003b8b4, {kMenu, 0});
  EXPECT_EQ(lbu(kMenu + kGenCursor), 0xFFu);
  // The reset leaves the slide's step.
  sb(kMenu + kGenSlideDir, 3);
  sb(kMenu + kGenSlideStep, 5);
  guest_call(tamain_8003b844, {kMenu});
  EXPECT_EQ(lbu(kMenu + kGenCursor), 0u);
  EXPECT_EQ(lbu(kMenu + kGenSlideDir), 0u);
  EXPECT_EQ(lbu(kMenu + kGenSlideStep), 5u);
}

TEST_F(TamainGenMenuTest, ARaceEntrysCarGoesToTheCarViewWithItsModelPageAndPalette) {
  StandIn view(TA_SLOT(tamain_8003d31c));
  const uint32_t e = 0x800b66a0 + 76 * 2;
  sw(e + 8, 0x80155000);
  sh(e + 6, 0x8123);
  sh(e + 4, 0x0345);
  guest_call(tamain_8003c254, {kOt, 160, 120, 0x400, 630, 2, 3, 2});
  ASSERT_EQ(view.calls().size(), 1u);
  const auto& c = view.calls()[0];
  EXPECT_EQ(c.ra, 0x8003c2ccu);
  const uint32_t want[11] = {kOt, 160, 120, 0x400, 0x80155000, 0x8123, 0x0545, 6, 0x7fd3, 630, 3};
  for (uint32_t i = 0; i < 11; ++i) EXPECT_EQ(c[i], want[i]) << i;
}

TEST_F(TamainGenMenuTest, TheEntriesGoThroughTheirHooksOnlyWithTheEnhancementsOn) {
  menu(3, 0, 0, 3);
  const uint32_t pad = 0x80125000;
  sh(pad + 4, 0x4000);
  for (int original : {0, 1, 2}) {
    g_original_game = original;
    ta_screens_reset();
    size_t labels = labels_.calls().size();
    guest_call(tamain_8003b9f8, {kOt, kMenu, 160, 100, 0, 255, 0, 0});
    EXPECT_EQ(labels_.calls().size(), labels + 3) << original;
    // A menu of no screen the HD pages know: stamped as another menu's.
    EXPECT_EQ(g_other_menu_seen, original == 0 ? ta_now() : kNever) << original;
    EXPECT_EQ(g_post_menu_seen, kNever) << original;
    // The list input only acts over a held brief: the body's choice stands.
    g_brief_back = ta_now();
    EXPECT_EQ(guest_call(tamain_8003b91c, {kMenu, pad}).v0, 0u) << original;
  }
}

}  // namespace
