// The race-event loader and its ten openers, and the pieces the result
// screens share (music choice, turn, countdowns, row lookup, result row,
// sliding label), on synthetic memory with taos's menu cells poisoned. The
// callees are stand-ins that record their arguments and return addresses;
// tables, texts and records are synthetic.
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "race_event_openers_test.routines.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <string>
#include <vector>

namespace {

// Base of the work record in guest memory. The loader fills it, and the shared routines tested
// below read and write its cells at the offsets added to this address.
constexpr uint32_t kW = 0x801d300c;
// The cell where an opener leaves the address of its screen before it calls the loader. The screen
// is therefore not an argument and has to be read from memory.
constexpr uint32_t kRootCell = 0x800b5334;
// Four screen records 28 bytes apart, the name screen on the next line being the last.
constexpr uint32_t kLapScreen = 0x800919c0, kTwoCarScreen = 0x800919dc, kRankScreen = 0x800919f8;
constexpr uint32_t kNameScreen = 0x80091a14;
constexpr uint32_t kOt = 0x80124000;

class RaceEventOpenerTest : public TamainScreenTest {
 protected:
  // Held by the fixture, so every test built on it records these calls instead of running the
  // routine behind them.
  StandIn print_{TA_SLOT(tamain_8008b840)};
};

// What an opener hands the loader: a0-a3, the six stack words (lap list,
// count, value, kind, colour, bonus), the screen word and the return address.
struct Handed {
  uint32_t a[4], laps, count, value, kind, colour, bonus, screen, ra;
};

TEST_F(RaceEventOpenerTest, EachOpenerNamesItsScreenAndHandsItsArgumentsKindColourAndBonusOn) {
  std::vector<Handed> got;
  std::vector<uint32_t> lap_words;
  StandIn loader(TA_SLOT(tamain_80033a84), [&](CPU* cpu) {
    // The root cell is sampled here, inside the call, so an opener that stored its screen only
    // after the loader returned would fail the comparison.
    got.push_back({{cpu->a0(), cpu->a1(), cpu->a2(), cpu->a3()}, arg<4>(cpu), arg<5>(cpu), arg<6>(cpu), arg<7>(cpu),
                   arg<8>(cpu), arg<9>(cpu), lw(kRootCell), cpu->ra()});
    // The lap list may be a word in the opener's own frame, which is gone once the opener returns,
    // so it is followed during the call. An address not above the stack pointer, such as the null
    // list of the rank openers, is not followed and yields 0xDEAD.
    lap_words.push_back(arg<4>(cpu) > cpu->sp() ? lw(arg<4>(cpu)) : 0xDEAD);
    cpu->v0() = 0;
  });
  // The opener's arguments: a0-a3, then its caller's stack words [16] ... [32].
  const uint32_t A0 = 0x11, A1 = 0x22, A2 = 0x80120000, A3 = 0x80120100;
  // The numbers in these names are byte offsets in the caller's stack, where the fifth argument is
  // at 16.
  const uint32_t S16 = 0x80121000, S20 = 5, S24 = 61234, S28 = 1, S32 = 1;
  struct Case {
    NativeFn fn;
    Handed want;
  };
  // Each row gives the opener, then what the loader must receive in the order of Handed. The
  // mapping shifts between openers: the rank openers pass their a0 on as the value, with a null
  // lap list and a count of 1. A bonus is handed on in the kind 0 and kind 5 rows and is 0
  // elsewhere. The two kind 4 rows differ in nothing but the return address.
  const Case cases[] = {
      {tamain_80033cb4, {{A0, A1, A2, A3}, S16, S20, S24, 0, 12, S28, kLapScreen, 0x80033d38}},
      {tamain_80033d64, {{A0, A1, A2, A3}, S16, S20, S24, 1, 13, 0, kLapScreen, 0x80033de4}},
      {tamain_80033f44, {{A0, 0, A1, A1}, 0, 1, A2, 2, 14, 0, kTwoCarScreen, 0x80033fac}},
      {tamain_80034194, {{0, A1, A2, 0}, 0, 1, A0, 3, 22, 0, kRankScreen, 0x800341f8}},
      {tamain_8003409c, {{0, A1, A2, 0}, 0, 1, A0, 4, 22, 0, kRankScreen, 0x80034100}},
      {tamain_80034118, {{0, A1, A2, 0}, 0, 1, A0, 4, 22, 0, kRankScreen, 0x8003417c}},
      {tamain_80033fc0, {{A0, A1, S16, S16 + 28}, S20, S24, S28, 5, 23, S32, kLapScreen, 0x80034070}},
      {tamain_80033c0c, {{A0, A1, A2, A3}, S16, S20, S24, 6, 24, 0, kLapScreen, 0x80033c8c}},
      {tamain_80033e0c, {{A0, 0, A1, A2}, A3, S16, S20, 7, 4, 0, kLapScreen, 0x80033e84}},
      {tamain_80033ea8, {{A0, 0, A1, A2}, A3, S16, S20, 8, 24, 0, kLapScreen, 0x80033f20}},
  };
  for (const Case& c : cases) {
    got.clear();
    lap_words.clear();
    // Cleared for every case, since several openers share a screen and a value left by the
    // previous one would otherwise pass.
    sw(kRootCell, 0);
    // 80033fc0 reads a3 as its choice of second record: 0 here.
    const uint32_t a3 = c.fn == tamain_80033fc0 ? 0 : A3;
    EXPECT_EQ(guest_call(c.fn, {A0, A1, A2, a3, S16, S20, S24, S28, S32}).v0, 0u);
    ASSERT_EQ(got.size(), 1u);
    const Handed& h = got[0];
    const Handed& w = c.want;
    // The return address is different in every row, so it identifies the failing opener.
    SCOPED_TRACE(w.ra);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(h.a[i], w.a[i]) << i;
    if (w.kind == 2) {
      // The one-lap list is a word of the opener's own frame holding a2.
      EXPECT_EQ(lap_words[0], A2);
    } else {
      // The two-car row lists 0 for its laps, but that entry is never compared, because the real
      // value is a stack address.
      EXPECT_EQ(h.laps, w.laps);
    }
    EXPECT_EQ(h.count, w.count);
    EXPECT_EQ(h.value, w.value);
    EXPECT_EQ(h.kind, w.kind);
    EXPECT_EQ(h.colour, w.colour);
    EXPECT_EQ(h.bonus, w.bonus);
    EXPECT_EQ(h.screen, w.screen);
    EXPECT_EQ(h.ra, w.ra);
  }
}

TEST_F(RaceEventOpenerTest, ThePairOpenerTakesTheRecordAfterNextForANonZeroA3AndSaysSo) {
  std::vector<uint32_t> b;
  StandIn loader(TA_SLOT(tamain_80033a84), [&](CPU* cpu) { b.push_back(cpu->a3()); });
  const uint32_t table = 0x80121000;
  // Records are 28 bytes, so with the first at the table address, a3 of 1 selects table + 56 as
  // the second of the pair and a3 of 0 selects table + 28.
  guest_call(tamain_80033fc0, {1, 2, 0, 1, table, 0, 0, 0, 0});
  guest_call(tamain_80033fc0, {1, 2, 0, 0, table, 0, 0, 0, 0});
  EXPECT_EQ(b, (std::vector<uint32_t>{table + 56, table + 28}));
  ASSERT_EQ(print_.calls().size(), 2u);
  // Each choice prints its own message from its own call site, so the text and the return address
  // together show which branch ran.
  EXPECT_EQ(print_.calls()[0][0], 0x8008cb48u);
  EXPECT_EQ(print_.calls()[0].ra, 0x80034018u);
  EXPECT_EQ(print_.calls()[1][0], 0x8008cb50u);
  EXPECT_EQ(print_.calls()[1].ra, 0x80034030u);
}

TEST_F(RaceEventOpenerTest, TheLoaderLaysTheWorkRecordOutRunsTheScreensAndReturnsZero) {
  // The items and the header get different fill bytes. The 100 items of 8 bytes run from 0x7f0 up
  // to 0xb10, where the menu block starts, and their fill shows later which bytes the loader left
  // alone.
  for (uint32_t i = 0; i < 800; ++i) sb(kW + 0x7f0 + i, 0x5A);
  for (uint32_t i = 0; i < 0x7f0; ++i) sb(kW + i, 0x33);
  StandIn start(TA_SLOT(tamain_8003a604));
  StandIn locate(TA_SLOT(tamain_8006efbc));
  StandIn stop(TA_SLOT(tamain_800701c4));
  // What the screens see when the run starts.
  int32_t step = 99, kind = 99;
  uint32_t turn = 0;
  StandIn run(TA_SLOT(tamain_8003a6e8), [&](CPU* cpu) {
    // A copy taken at the moment the screens start: the record has to be complete by then, not
    // merely by the time the loader returns.
    step = int16_t(lhu(kW + 0x08)), kind = int8_t(lbu(kW + 0x10)), turn = lhu(kW + 0x0c);
    // A non-zero result from the run, so the loader's own return of 0 cannot be this value passed
    // through.
    cpu->v0() = 7;
  });
  const uint32_t v0 = guest_call(tamain_80033a84, {3, 0xFFFF, 0x80120000, 0x80120100, 0x80121000, 7, 99999, 6, 24, 1})
                          .v0;
  EXPECT_EQ(v0, 0u);
  EXPECT_EQ(lbu(kW + 0x11), 3u);
  // 0xFFFF is passed in a1 and read back as a signed halfword, -1, the value the music choice
  // treats as no rank.
  EXPECT_EQ(int16_t(lhu(kW + 0x12)), -1);
  EXPECT_EQ(lw(kW + 0x14), 0x80120000u);
  EXPECT_EQ(lw(kW + 0x18), 0x80120100u);
  EXPECT_EQ(lw(kW + 0x1c), 0x80121000u);
  EXPECT_EQ(lhu(kW + 0x24), 7u);
  // 99999 does not fit in 16 bits, so this also shows that the value is stored as a full word.
  EXPECT_EQ(lw(kW + 0x20), 99999u);
  EXPECT_EQ(lbu(kW + 0x0f), 1u);
  EXPECT_EQ(lbu(kW + 0x0e), 0u);
  EXPECT_EQ(int8_t(lbu(kW + 0x10)), 6);
  // Offsets 0x00 and 0x02 are the two countdowns. At -1 they are idle, since the countdown routine
  // leaves negative values as they are.
  for (uint32_t off : {0x00u, 0x02u, 0x04u}) EXPECT_EQ(int16_t(lhu(kW + off)), -1) << off;
  EXPECT_EQ(lhu(kW + 0x06), 0u);
  EXPECT_EQ(lhu(kW + 0x08), 0u);
  EXPECT_EQ(lhu(kW + 0x0c), 0x0e00u);
  // The 100 items: kind 8, their other bytes as they were.
  for (uint32_t i = 0; i < 100; ++i) {
    EXPECT_EQ(lbu(kW + 0x7f0 + 8 * i), 8u) << i;
    for (uint32_t b = 1; b < 8; ++b) ASSERT_EQ(lbu(kW + 0x7f0 + 8 * i + b), 0x5Au) << i << " " << b;
  }
  // The menu block sits straight after the items and points back to their start.
  EXPECT_EQ(lw(kW + 0xb10 + kGenItems), kW + 0x7f0);
  EXPECT_EQ(lbu(kW + 0xb10 + kGenStyle), 0u);
  EXPECT_EQ(lbu(kW + 0xb10 + kGenRowHeight), 13u);
  EXPECT_EQ(lbu(kW + 0xb10 + kGenRowGap), 2u);
  // The colour argument, 24, is written into the lap screen and the name screen alike.
  EXPECT_EQ(lbu(kLapScreen + kScreenColour), 24u);
  EXPECT_EQ(lbu(kNameScreen + kScreenColour), 24u);
  // The run saw the record laid out; the calls in their order and places.
  EXPECT_EQ(step, 0);
  EXPECT_EQ(kind, 6);
  EXPECT_EQ(turn, 0x0e00u);
  ASSERT_EQ(start.calls().size(), 1u);
  EXPECT_EQ(start.calls()[0][0], tamain_screen::kMW);
  EXPECT_EQ(start.calls()[0][1], tamain_screen::kLauncher);
  EXPECT_EQ(start.calls()[0].ra, 0x80033b78u);
  // The return addresses place the calls in the loader's code: start, locate, stop, run, then stop
  // again. The argument is checked for the first stop alone.
  ASSERT_EQ(stop.calls().size(), 2u);
  EXPECT_EQ(stop.calls()[0][0], 1u);
  EXPECT_EQ(stop.calls()[0].ra, 0x80033bc8u);
  EXPECT_EQ(stop.calls()[1].ra, 0x80033bd8u);
  EXPECT_EQ(locate.calls()[0].ra, 0x80033bc0u);
  EXPECT_EQ(run.calls()[0].ra, 0x80033bd0u);
  EXPECT_EQ(print_.calls()[0][0], 0x8008cb34u);
  EXPECT_EQ(print_.calls()[0].ra, 0x80033adcu);
}

// ---------------------------------------------------------------------------
// The shared pieces.

class RaceEventSharedTest : public TamainScreenTest {
 protected:
  struct Text {
    int32_t x, y;
    std::string s;
    uint32_t ra;
  };
  std::vector<Text> big_, blocks_;
  StandIn big_text_{TA_SLOT(tamain_8003a874), [this](CPU* cpu) {
                      // The string is copied out during the call, so later writes to the caller's
                      // buffer cannot alter what was recorded.
                      big_.push_back({int32_t(cpu->a1()), int32_t(cpu->a2()), get_str(cpu->a3()), cpu->ra()});
                    }};
  StandIn block_{TA_SLOT(tamain_8003ac2c), [this](CPU* cpu) {
                   blocks_.push_back({int32_t(cpu->a1()), int32_t(cpu->a2()), get_str(cpu->a3()), cpu->ra()});
                 }};
  StandIn colour_{TA_SLOT(tamain_8006c854)};
  // Packs palette number and level into one word, so the argument that reaches the colour routine
  // reveals both.
  StandIn palette_{TA_SLOT(tamain_80035360), [](CPU* cpu) { ret(cpu, cpu->a0() << 16 | cpu->a1()); }};
  // A fixed width of 40 pixels for any text, which makes the positions of the lap digits
  // predictable.
  StandIn width_{TA_SLOT(tamain_8003a8bc), 40u};
  // Writes the third argument in decimal and ignores the format string, so number texts do not
  // depend on the format stored in memory.
  StandIn format_{TA_SLOT(tamain_8007bf4c), [](CPU* cpu) { put_str(cpu->a0(), std::to_string(cpu->a2())); }};
  void SetUp() override {
    TamainScreenTest::SetUp();
    put_str(0x800bca5a, ">");
    put_str(0x800bca49, "LAP");
    put_str(0x80121000, "1'02\"345");
  }
  // Here k counts the slide steps still to go, from 6 down to 0 at rest. A number of -1 draws no
  // lap label, and a non-zero big sends the row's text through the big-text routine instead of the
  // block one.
  void row(int32_t x, int32_t y, uint32_t level, uint32_t k, uint32_t highlight, int32_t number, uint32_t big) {
    guest_call(tamain_80032168, {kOt, uint32_t(x), uint32_t(y), 0x80121000, level, k, highlight, uint32_t(number), big});
  }
};

TEST_F(RaceEventSharedTest, TheTurnAngleStepsByTenAndWrapsBelowAFullTurn) {
  // A full turn is 4096: 4090 + 10 = 4100 wraps to 4, while 4085 + 10 = 4095 is still below it and
  // stays.
  const std::pair<uint32_t, uint32_t> cases[] = {{4090, 4}, {4085, 4095}, {0, 10}, {0x0e00, 0x0e0a}};
  for (const auto& c : cases) {
    sh(kW + 0x0c, c.first);
    guest_call(tamain_8003212c);
    EXPECT_EQ(lhu(kW + 0x0c), c.second) << c.first;
  }
}

TEST_F(RaceEventSharedTest, CountdownsStopAtZeroAndTheCycleIsMaskedToFourFrames) {
  // Zero and negative countdowns stay put, while positive ones drop by one. The cycle is increased
  // and then masked with 3, so 3 gives 0, and so does an out-of-range 7, because 8 & 3 is 0.
  struct Case {
    int16_t lap, time;
    uint8_t cycle;
    int16_t lap_after, time_after;
    uint8_t cycle_after;
  } cases[] = {{6, 1, 0, 5, 0, 1}, {0, -1, 3, 0, -1, 0}, {-1, 0, 2, -1, 0, 3}, {1, 6, 7, 0, 5, 0}};
  for (const Case& c : cases) {
    sh(kW + 0x02, uint32_t(c.lap));
    sh(kW + 0x00, uint32_t(c.time));
    sb(kW + 0x0e, c.cycle);
    guest_call(tamain_80032428);
    EXPECT_EQ(int16_t(lhu(kW + 0x02)), c.lap_after);
    EXPECT_EQ(int16_t(lhu(kW + 0x00)), c.time_after);
    EXPECT_EQ(lbu(kW + 0x0e), c.cycle_after);
  }
}

TEST_F(RaceEventSharedTest, TheRowLookupFindsADrawnItemsYAndBrightnessAndMinus256Otherwise) {
  const uint32_t layout = 0x80122000, out = 0x80122200;
  // Rows 0-2 drew items 4, 5 and 6, then the end mark.
  const uint8_t items[4] = {4, 5, 6, 0xFF};
  put_bytes(layout + 2, items, 4);
  for (uint32_t k = 0; k < 3; ++k) {
    // The layout keeps parallel arrays indexed by row: item bytes from 0x02, brightness bytes from
    // 0x1a and signed y halfwords from 0x62. The rows here get y values of -20, -5 and 10.
    sb(layout + 0x1a + k, 30 + k);
    sh(layout + 0x62 + 2 * k, uint32_t(-20 + 15 * int32_t(k)));
  }
  sw(out, 0x1234);
  EXPECT_EQ(int32_t(guest_call(tamain_8003248c, {layout, 4, out}).v0), -20);
  EXPECT_EQ(lw(out), 30u);
  EXPECT_EQ(int32_t(guest_call(tamain_8003248c, {layout, 6, out}).v0), 10);
  EXPECT_EQ(lw(out), 32u);
  // A marker value, to show that a failed lookup leaves the brightness output unwritten.
  sw(out, 0x1234);
  EXPECT_EQ(int32_t(guest_call(tamain_8003248c, {layout, 7, out}).v0), -256);
  EXPECT_EQ(lw(out), 0x1234u);
  sb(layout + 2, 0x80);  // a negative first byte: nothing was drawn
  // Item 5 is still stored in row 1, so getting -256 for it shows that the search stops at the
  // negative first byte instead of skipping over it.
  for (uint32_t item : {0u, 4u, 5u}) EXPECT_EQ(int32_t(guest_call(tamain_8003248c, {layout, item, out}).v0), -256);
  EXPECT_EQ(lw(out), 0x1234u);
}

TEST_F(RaceEventSharedTest, AResultRowSlidesInFrom144PixelsRightAtBrightnessZeroToHalfTheLevel) {
  row(100, 50, 200, 6, 0, -1, 0);
  row(100, 50, 200, 3, 0, -1, 0);
  row(100, 50, 200, 0, 0, -1, 1);
  ASSERT_EQ(blocks_.size(), 2u);
  // The slide is 24 pixels per remaining step, so 6 steps give 144 and 3 give 72. The text itself
  // starts 8 pixels right of the row's x.
  EXPECT_EQ(blocks_[0].x, 100 + 144 + 8);
  EXPECT_EQ(blocks_[1].x, 100 + 72 + 8);
  EXPECT_EQ(blocks_[0].y, 50);
  EXPECT_EQ(blocks_[0].s, "1'02\"345");
  ASSERT_EQ(big_.size(), 1u);  // the big-text form
  EXPECT_EQ(big_[0].x, 108);
  EXPECT_EQ(big_[0].ra, 0x80032284u);
  // Greys: (200 - 200 x 6 / 6) >> 1 = 0; (200 - 100) >> 1 = 50; 200 >> 1.
  ASSERT_EQ(colour_.calls().size(), 3u);
  EXPECT_EQ(colour_.calls()[0][0], 0u);
  // An unhighlighted row is grey: one level repeated in three bytes, so 50 becomes 0x323232.
  EXPECT_EQ(colour_.calls()[1][0], 50u * 0x010101);
  EXPECT_EQ(colour_.calls()[2][0], 100u * 0x010101);
}

TEST_F(RaceEventSharedTest, AHighlightedRowCarriesTheMarkerAndTheCyclesPalettes) {
  const int8_t rows[4] = {10, 11, 12, 13}, markers[4] = {20, 21, 22, 23};
  put_bytes(0x80091990, rows, 4);
  put_bytes(0x80091994, markers, 4);
  // Cycle 2 picks the third entry of both tables, 12 for the row and 22 for the marker.
  sb(kW + 0x0e, 2);
  row(100, 50, 255, 0, 1, -1, 0);
  // With big at 0 the row's own text goes to the block routine, which leaves the marker as the
  // sole big text, 92 pixels right of the row's x.
  ASSERT_EQ(big_.size(), 1u);
  EXPECT_EQ(big_[0].s, ">");
  EXPECT_EQ(big_[0].x, 192);
  EXPECT_EQ(big_[0].y, 50);
  EXPECT_EQ(big_[0].ra, 0x80032234u);
  // The marker in palette 22, the row in palette 12, both at 127.
  ASSERT_EQ(colour_.calls().size(), 2u);
  EXPECT_EQ(colour_.calls()[0][0], 22u << 16 | 127);
  EXPECT_EQ(colour_.calls()[1][0], 12u << 16 | 127);
}

TEST_F(RaceEventSharedTest, LapTwelveWithAFortyPixelPrefixPutsItsDigitsTwentyAndTwelveLeftOfTheRow) {
  row(100, 50, 255, 0, 0, 12, 0);
  // The prefix at X - 63, then "1" at X + 40 - 60 and "2" 8 further.
  ASSERT_EQ(big_.size(), 3u);
  EXPECT_EQ(big_[0].s, "LAP");
  EXPECT_EQ(big_[0].x, 37);
  EXPECT_EQ(big_[0].ra, 0x800322c0u);
  EXPECT_EQ(big_[1].s, "1");
  EXPECT_EQ(big_[1].x, 80);
  EXPECT_EQ(big_[2].s, "2");
  EXPECT_EQ(big_[2].x, 88);
  for (int i = 1; i < 3; ++i) {
    // Both digits come from the same call site, one call per character, each 8 pixels on from the
    // last.
    EXPECT_EQ(big_[size_t(i)].ra, 0x80032328u);
    EXPECT_EQ(big_[size_t(i)].y, 50);
  }
  EXPECT_EQ(width_.calls()[0][0], 2u);
  EXPECT_EQ(get_str(width_.calls()[0][1]), "LAP");
  EXPECT_EQ(width_.calls()[0][2], 0u);
}

TEST_F(RaceEventSharedTest, ALabelSlidesInOverSixStepsInItsPalette) {
  put_str(0x80121100, "TIME");
  // Steps count up here, the reverse of the result row's k. The shift is 24 x (6 - steps), and the
  // level grows from 0 to half of 200. At 50 steps the label stays where it was at 6, so a counter
  // that runs on does no harm.
  const struct {
    uint32_t steps;
    int32_t x;
    uint32_t level;
  } cases[] = {{0, 40 + 144, 0}, {3, 40 + 72, (200 - 100) >> 1}, {6, 40, 100}, {50, 40, 100}};
  for (const auto& c : cases) {
    big_.clear();
    // The palette recorder keeps its calls across cases, so this index finds the one made by the
    // current case.
    size_t before = palette_.calls().size();
    guest_call(tamain_80032368, {kOt, 40, 70, 0x80121100, 200, c.steps, 3});
    ASSERT_EQ(big_.size(), 1u);
    EXPECT_EQ(big_[0].x, c.x) << c.steps;
    EXPECT_EQ(big_[0].y, 70);
    EXPECT_EQ(big_[0].ra, 0x8003240cu);
    EXPECT_EQ(palette_.calls()[before][0], 3u);
    EXPECT_EQ(palette_.calls()[before][1], c.level) << c.steps;
  }
}

TEST_F(RaceEventSharedTest, TheMusicIsSixteenOnlyWhenTheKindsCaseFindsNoRecordOrNoRank) {
  StandIn music(TA_SLOT(tamain_8003a244));
  // A table of code addresses indexed by kind. The routine reads a word from it and continues at
  // the case that word names.
  const uint32_t table = 0x8008c878;
  const uint32_t no_record = 0x800320e8, no_rank = 0x80032100, keep = 0x80032114;
  sw(table + 0, no_record);
  sw(table + 4, no_rank);
  sw(table + 8, keep);
  struct Case {
    uint32_t kind, flags;
    int16_t rank;
    uint32_t music;
  } cases[] = {{0, 0, 0, 16}, {0, 1, -1, 18}, {1, 0, -1, 16}, {1, 0, 0, 18}, {2, 0, -1, 18}, {9, 0, -1, 18},
               {0xFFFFFFFF, 0, -1, 18}};
  // Kind 0 looks at the byte at 0x11 and ignores the rank: a non-zero byte gives 18 even with rank
  // -1. Kind 1 does the opposite, giving 16 for rank -1 and 18 for rank 0 while that byte is 0.
  // Kinds 2, 9 and 0xFFFFFFFF give 18 with both conditions unmet.
  for (const Case& c : cases) {
    sb(kW + 0x11, c.flags);
    sh(kW + 0x12, uint32_t(c.rank));
    size_t before = music.calls().size();
    guest_call(tamain_800320b0, {c.kind});
    ASSERT_EQ(music.calls().size(), before + 1);
    EXPECT_EQ(music.calls().back()[0], c.music) << c.kind << " " << c.flags << " " << c.rank;
  }
  // A word naming no case goes on to the routine there.
  int jumped = 0;
  StandIn there(0x80005000, [&](CPU*) { ++jumped; });
  sw(table + 12, 0x80005000);
  size_t before = music.calls().size();
  guest_call(tamain_800320b0, {3});
  EXPECT_EQ(jumped, 1);
  // Control went to the routine named by the table and the music call was not made, so the count
  // has not moved.
  EXPECT_EQ(music.calls().size(), before);
}

}  // namespace
