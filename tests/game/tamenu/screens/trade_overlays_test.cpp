// The car trade's overlays on a synthetic overlay table (the labels its
// routine knows, given to the kinds as the tests choose), the trade record's
// buttons, name and values planted, the price format "%d" and a banner text
// of the tests' own. The text, box and primitive routines stand in and
// record what the overlays hand them; the price goes through the real
// formatted print and thousands separators.
#include "game/tamenu/screens/trade_record.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/screens/car_trade_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"
#include "trade_overlays_test.routines.h"

#include <string>
#include <vector>

namespace {

using namespace trade_test;
using Calls = std::vector<SlotLog::Call>;

constexpr uint32_t kT = kTradeRecord;
constexpr uint32_t kEntry = 0x80110000;
constexpr uint32_t kButton0 = kT + 12, kButton1 = kT + 20;

// Masking x to 16 bits keeps a negative one from setting bits in y's half: point(-1, 2) is
// 0x0002FFFF.
uint32_t point(int32_t x, int32_t y) { return uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF); }
// x has ten bits, so it must stay below 1024 or it would run into y: area(72, 216) is 216 * 1024 +
// 72 = 221256.
uint32_t area(uint32_t x, uint32_t y) { return y << 10 | x; }

class TradeOverlaysTest : public TamenuLibTest {
 protected:
  bool watches_taos_cells() const override { return false; }
  void SetUp() override {
    TamenuLibTest::SetUp();
    // Indexed by kind, 0 to 14. The tests rely on these places: 0 and 5 buttons, 1 and 2 banner, 3
    // nothing, 4 panel, 13 message line; moving a label here breaks them.
    const uint32_t table[15] = {kButtons, kBanner,  kBanner,  kNothing, kPanel,
                                kButtons, kButtons, kLine,    kButtons, kButtons,
                                kButtons, kButtons, kButtons, kLine,    kButtons};
    for (uint32_t k = 0; k < 15; ++k) sw(kTradeOverlayTable + 4 * k, table[k]);
    put_str(kTradePriceFormat, "%d");
    put_str(kTradeBannerText, "TRADE");
    for (uint32_t a = kT; a < kT + kTradeBytes; a += 4) sw(a, 0);
    put_str(kT + kTradeCarName, "Car2 Type S");
    sw(kTradePulse, 0x12345678);
    sw(kTradeBannerScroll, 0);
    calls_.add(TA_SLOT(tamenu_8001ad54), "colour");
    calls_.add(TA_SLOT(tamenu_8001ac3c), "font");
    calls_.add(TA_SLOT(tamenu_8001b074), "width", 100);
    // The string is copied during the call, since the logged argument is only its address and
    // guest memory there can be rewritten before the test looks.
    calls_.add(TA_SLOT(tamenu_8001b280), "text", 0,
               [this](CPU* cpu) { texts_.push_back(get_str(cpu->a3())); });
    calls_.add(TA_SLOT(tamenu_80031edc), "rect", 0, [this](CPU* cpu) {
      rects_.push_back({lw(cpu->a1()), lw(cpu->a1() + 4)});
    });
    calls_.add(TA_SLOT(tamenu_8001b85c), "pulse");
    calls_.add(TA_SLOT(tamenu_8001b810), "shade");
    calls_.add(TA_SLOT(tamenu_800186dc), "line", 0, [this](CPU* cpu) {
      line_box_ = {lhu(cpu->a1()), lhu(cpu->a1() + 2), lhu(cpu->a1() + 4), lhu(cpu->a1() + 6)};
    });
    calls_.add(TA_SLOT(tamenu_80031f7c), "area");
  }
  // Runs the routine once for a kind. Clearing first makes the records describe this run alone,
  // apart from line_box_, which keeps its last value.
  void overlay(uint32_t kind, uint32_t cursor = 0) {
    sh(kT + kTradeKind, kind);
    sh(kT + kTradeCursor, cursor);
    clear();
    guest_call(tamenu_800142a0, {kEntry});
  }
  void clear() {
    SlotLog::log.clear();
    SlotLog::args.clear();
    SlotLog::a0s.clear();
    texts_.clear();
    rects_.clear();
  }
  // log and args run in parallel, one element per call, so index i names the same call in both;
  // the result keeps the order of the calls.
  std::vector<std::array<uint32_t, 4>> args_of(const std::string& name) const {
    std::vector<std::array<uint32_t, 4>> out;
    for (size_t i = 0; i < SlotLog::log.size(); ++i)
      if (SlotLog::log[i] == name) out.push_back(SlotLog::args[i]);
    return out;
  }
  SlotLog calls_;
  std::vector<std::string> texts_;
  std::vector<std::array<uint32_t, 2>> rects_;
  std::array<uint32_t, 4> line_box_{};
};

TEST_F(TradeOverlaysTest, AKindPastTheTableDrawsNothingButSetsTheColourAndFont0) {
  // 15 is the first kind beyond the fifteen table entries, and 0xFFFF the largest the halfword can
  // hold.
  for (uint32_t kind : {15u, 0xFFFFu, 3u}) {  // 3: the label that draws nothing
    const uint32_t write = lw(0x800a84c4);
    overlay(kind);
    EXPECT_EQ(SlotLog::calls(),
              (Calls{{"colour", 0x808080, SlotLog::args[0][1]}, {"font", 0, SlotLog::args[1][1]}}))
        << kind;
    EXPECT_EQ(lw(0x800a84c4), write);
  }
}

TEST_F(TradeOverlaysTest, TheBannerScrollsFrom0To159AndItsCopiesStand160Apart) {
  sh(kT + kTradeKind, 1);
  std::vector<int32_t> scrolls;
  // The scroll steps before the texts are placed: the first call leaves 1 and puts the copies at
  // 71, 231 and 391. Call 159 reaches 159, call 160 wraps to 0, and call 161 shows that the count
  // goes on from there.
  for (int i = 0; i < 161; ++i) {
    clear();
    guest_call(tamenu_800142a0, {kEntry});
    const int32_t s = int16_t(lhu(kTradeBannerScroll));
    scrolls.push_back(s);
    const auto text = args_of("text");
    ASSERT_EQ(text.size(), 3u);
    for (uint32_t k = 0; k < 3; ++k) {
      EXPECT_EQ(int32_t(text[k][1]), 72 + 160 * int32_t(k) - s);
      EXPECT_EQ(text[k][2], 272u);
      EXPECT_EQ(text[k][0], kEntry);
    }
  }
  std::vector<int32_t> want;
  for (int i = 1; i < 160; ++i) want.push_back(i);
  want.push_back(0);
  want.push_back(1);
  EXPECT_EQ(scrolls, want);
  EXPECT_EQ(texts_, (std::vector<std::string>{"TRADE", "TRADE", "TRADE"}));
  // the full screen first, the clip last (so the GPU meets the clip first)
  const auto areas = args_of("area");
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0], (std::array<uint32_t, 4>{kEntry, 0, area(0, 0), area(639, 479)}));
  EXPECT_EQ(areas[1], (std::array<uint32_t, 4>{kEntry, 0, area(72, 216), area(349, 336)}));
  EXPECT_EQ(args_of("font").back()[0], 1u);
}

// The shift rounds towards minus infinity, so the two halves are not mirror images: phase 0 gives
// d = 255 and level 127, while phase 511 gives d = -256 and level 128. Phase 504 gives d = -249
// and level 125, not 124.
TEST_F(TradeOverlaysTest, TheBannersLevelRisesAndFallsWithItsPhase) {
  struct Case {
    uint32_t phase, level;
  };
  // d = 255 - (phase & 511); level = |d >> 1|
  const Case cases[] = {{0, 127}, {256, 1},   {504, 125},    {128, 63},
                        {255, 0}, {511, 128}, {512 + 256, 1}};
  for (const Case& c : cases) {
    // For phase 0 this plants 0xFFF8, so the step of 8 also has to wrap within the halfword.
    sh(kTradeBannerPhase, (c.phase - 8) & 0xFFFF);  // the step comes first
    overlay(2);
    EXPECT_EQ(lhu(kTradeBannerPhase), c.phase & 0xFFFF);
    // Multiplying by 0x101 puts the level in both low bytes while the top one stays 0x80: level
    // 127 gives 0x807f7f.
    EXPECT_EQ(args_of("colour").back()[0], 0x800000u + c.level * 0x101u) << c.phase;
  }
}

TEST_F(TradeOverlaysTest, TheNameSits14LowerOnTheBuyQuestionWithThePriceBandBelow) {
  sh(kButton0, 1);
  overlay(5, 1);  // a buttons kind: no panel
  EXPECT_TRUE(texts_.empty());
  // Kind 5 gets the panel label only now, which shows that the label decides whether the name is
  // drawn, while the kind decides its height: 158 here against 172 for kind 4.
  sw(kTradeOverlayTable + 4 * 5, kPanel);
  overlay(5, 1);
  EXPECT_EQ(texts_, std::vector<std::string>{"Car2 Type S"});
  EXPECT_EQ(args_of("text")[0],
            (std::array<uint32_t, 4>{kEntry, 270, 158, kT + 32}));  // (640 - 100) / 2
  EXPECT_EQ(rects_, (std::vector<std::array<uint32_t, 2>>{{point(0, 158), point(638, 181)}}));
  EXPECT_EQ(args_of("colour").back()[0], 0x7f7f7fu);
  EXPECT_EQ(args_of("width")[0][0], 0u);
  EXPECT_EQ(args_of("pulse")[0][1], kButton1);  // then the buttons with the cursor

  // 456,700 + 123,000,000 = 123,456,700 hundredths: 1,234,567 credits
  sw(kT + 96, 456700), sw(kT + 104, 123000000);
  SlotLog::entries[2].result = 101;  // an odd width: (640 - 101) / 2 = 269
  overlay(4);
  EXPECT_EQ(texts_, (std::vector<std::string>{"Car2 Type S", "1,234,567"}));
  const auto text = args_of("text");
  EXPECT_EQ(text[0], (std::array<uint32_t, 4>{kEntry, 269, 172, kT + 32}));
  EXPECT_EQ(text[1][1], 320u);
  EXPECT_EQ(text[1][2], 205u);
  EXPECT_EQ(args_of("font").back()[0], 1u);
  EXPECT_EQ(rects_, (std::vector<std::array<uint32_t, 2>>{{point(0, 172), point(638, 195)},
                                                          {point(314, 195), point(470, 231)}}));
  for (const auto& r : args_of("rect")) EXPECT_EQ(r[2], 0u);  // black
  // a negative parts value with its sign word: -700 + 123,456,700 = 123,456,000
  sw(kT + 96, uint32_t(-700)), sw(kT + 100, 0xFFFFFFFF), sw(kT + 104, 123456700);
  SlotLog::entries[2].result = 700;  // wider than the screen: (640 - 700) / 2 = -30
  overlay(4);
  EXPECT_EQ(texts_.back(), "1,234,560");
  EXPECT_EQ(int32_t(args_of("text")[0][1]), -30);
}

TEST_F(TradeOverlaysTest, TheChosenButtonPulsesAndTheOtherIsShadedAt128) {
  overlay(0, 1);
  EXPECT_EQ(
      args_of("pulse"),
      (std::vector<std::array<uint32_t, 4>>{{kEntry, kButton1, kTradePulse, SlotLog::args[2][3]}}));
  EXPECT_EQ(args_of("shade")[0][0], kEntry);
  EXPECT_EQ(args_of("shade")[0][1], kButton0);
  EXPECT_EQ(args_of("shade")[0][2], 128u);
  overlay(0, 0);
  EXPECT_EQ(args_of("pulse")[0][1], kButton0);
  EXPECT_EQ(args_of("shade")[0][1], kButton1);
  EXPECT_EQ(SlotLog::log, (std::vector<std::string>{"colour", "font", "pulse", "shade"}));
}

TEST_F(TradeOverlaysTest, TheMessageLineIsCentredInItsBandOverTwoPlainButtons) {
  overlay(13);
  EXPECT_EQ(SlotLog::log, (std::vector<std::string>{"colour", "font", "line", "shade", "shade"}));
  const auto line = args_of("line");
  EXPECT_EQ(line[0][0], kEntry);
  EXPECT_EQ(line[0][2], 0x707070u);
  EXPECT_EQ(line[0][3], 0x800a6d04u);
  EXPECT_EQ(line_box_, (std::array<uint32_t, 4>{0, 350, 640, 366}));
  // Neither button pulses, and both are shaded at 255, where the unchosen one of a buttons kind
  // gets 128, so no choice shows under the message.
  const auto shade = args_of("shade");
  EXPECT_EQ(shade[0], (std::array<uint32_t, 4>{kEntry, kButton0, 255, shade[0][3]}));
  EXPECT_EQ(shade[1], (std::array<uint32_t, 4>{kEntry, kButton1, 255, shade[1][3]}));
}

TEST_F(TradeOverlaysTest, AnOverlayWordNamingNoLabelGoesOnToTheRoutineThere) {
  std::vector<uint32_t> seen;
  // 0x80170040 equals no label in the table, so the word is taken as the address of a routine to
  // run; a single recorded value means it ran once, with the entry in a0.
  StandIn other(0x80170040u, [&](CPU* cpu) { seen.push_back(cpu->a0()); });
  sw(kTradeOverlayTable + 4 * 6, 0x80170040);
  overlay(6);
  EXPECT_EQ(seen, std::vector<uint32_t>{kEntry});
}

}  // namespace
