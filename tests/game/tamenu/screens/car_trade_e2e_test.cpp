// The car trade end to end through the real run time: tamenu as main hands
// it over with its interrupt manager and vertical blank, its heap, and the
// card layer on the run time's card service with a card in slot 1 only. The
// trade's own handler runs (the card poll, the dispatcher and the frame
// step), the test installs and sets the trade up as the career's install
// does, and each frame runs the real screen step on a pad
// script in the port data (its pad decode and map input send the presses).
// Tables, page names and the saves are synthetic; the page interpreter (it
// logs the page), the sound, the page's drawing area and the request finish
// (the real card wait, then the state made idle) stand in; the page's
// element drawing (its case table synthetic), the pointer layer and the
// link under the pointer are the game's. The second run stands the card
// layer in for slot 2: ready, and a load that fills the buffer with a save
// of three cars; the synthetic car world of career_cars_kit.h prices and
// names the car bought.
#include "car_trade_e2e_test.routines.h"
#include "game/common/sdk/clib/clib.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/cars/list_window.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/card_request.h"
#include "game/tamenu/screens/menu_font.h"
#include "game/tamenu/screens/navigation.h"
#include "game/tamenu/screens/trade_record.h"
#include "game/tamenu/tamenu_data.h"
#include "tests/game/tamenu/screens/car_trade_kit.h"
#include "tests/game/tamenu/card_layer_kit.h"
#include "tests/game/tamenu/career_cars_kit.h"
#include "tests/game/tamenu/page_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace career_cars_test;
using namespace trade_test;

constexpr uint32_t kT = kTradeRecord;
constexpr uint32_t kTradeHandler = 0x8001499c, kBefore = 0x8001fda4;
constexpr uint32_t kHeapAt = 0x801a0000, kHeapSize = 0x30000;
constexpr uint32_t kNames = 0x80160000, kRects = 0x80160200, kZeroRow = 0x80160400;
constexpr uint32_t kWindow = 0x80161000;
constexpr uint32_t kOt = 0x80109100, kPrims = 0x80120000;
constexpr uint32_t kCareer = kTamenuCareer;

constexpr uint32_t kDown = 0x40, kTriangle = 0x1000, kCross = 0x4000;

std::vector<std::string> g_pages;

class CarTradeE2eTest : public TamenuMainTest {
 protected:
  bool watches_taos_cells() const override { return false; }  // tamenu's tables lie there
  void SetUp() override {
    TamenuMainTest::SetUp();
    start_clock();
    start_manager();
    guest_call(tamenu_8004522c, {kHeapAt, kHeapSize});
    g_pages.clear();
    TradeTables tables;
    tables.before[3] = kTo9;  // the card layer's time-out
    plant_trade_tables(kNames, kRects, tables);
    put_str(kTradePriceFormat, "%d");
    put_str(kTradeBannerText, "LOADING");
    put_str(kTradeMessageText, "NO SAVE");
    // The menu font: glyphs without pictures, no pair spacing.
    for (uint32_t w = 0; w < 16; ++w) sw(kZeroRow + 4 * w, 0);
    for (uint32_t s = 0; s < 2; ++s)
      for (uint32_t c = 0; c < 256; ++c) {
        sw(kMenuFontSizes[s].glyphs + 8 * c, 0);
        sw(kMenuFontSizes[s].glyphs + 8 * c + 4, 8u << 16);
        sw(kMenuFontSizes[s].spacing + 4 * c, kZeroRow);
      }
    sw(kMenuBrightness, 10);
    sw(kMenuFont + kTextColour, 0x64808080);
    guest_call(tamenu_8001ac3c, {0});
    sw(kScreenRecord + kScreenHandler, kBefore);
    sh(kPageId, 2);
    // The screen step's cells: both pad records reset.
    plant_screen_step(kOt, true);
    calls_.emplace_back(new StandIn(TA_SLOT(tamenu_8001bd48),
                                    [](CPU* cpu) { g_pages.push_back(get_str(cpu->a0())); }));
    calls_.emplace_back(
        new StandIn(TA_SLOT(tamenu_800123bc), [this](CPU* cpu) { sounds_.push_back(cpu->a0()); }));
    plant_element_cases();
    calls_.emplace_back(new StandIn(TA_SLOT(tamenu_8001b9bc)));
    calls_.emplace_back(new StandIn(TA_SLOT(tamenu_8001bc40), [](CPU* cpu) {
      const uint32_t request = cpu->a0();
      CALL_RA(tamenu_80040d64, kCallRa);
      sh(request + kRequestState, kRequestIdle);
    }));
  }
  void TearDown() override {
    calls_.clear();
    TamenuMainTest::TearDown();
  }
  // The card layer on the run time's card service: a card in slot 1 only.
  void start_cards() { start_card_layer("tamenu_trade_e2e"); }
  // What the career's install and set-up of the trade do.
  void install() {
    sw(kTradeSavedHandler, lw(kScreenRecord + kScreenHandler));
    sw(kScreenRecord + kScreenHandler, kTradeHandler);
    for (uint32_t a = kT; a < kT + kTradeBytes; a += 4) sw(a, 0);
    sh(kPagePrevious, lhu(kPageId));
    sh(kPageId, 7);
    sb(kListActive, 1);
    guest_call(tamenu_80014920, {0});
    sw(kTradeBufferCell, guest_call(tamenu_80045398, {kTradeBufferBytes}).v0);
  }
  // One frame of the run of screens: the pad's buttons of the frame (held
  // for this frame only) in the port data, the screen step (its pad decode
  // and map input send the press, then the frame message), the blank.
  void frame(uint32_t pressed = 0) {
    put_pad(pressed);
    sw(kOt, 0x00FFFFFF);
    sw(kTamenuPrimBuffer + 4, kPrims);
    guest_call(tamenu_80024488);
    run_vblanks(1);
  }
  // Frames until the page `name` opens (at most n); false when it did not.
  bool frames_until(const std::string& name, int n) {
    for (int i = 0; i < n; ++i) {
      if (!g_pages.empty() && g_pages.back() == name) return true;
      frame();
    }
    return !g_pages.empty() && g_pages.back() == name;
  }
  std::vector<std::unique_ptr<StandIn>> calls_;
  std::vector<uint32_t> sounds_;
};

TEST_F(CarTradeE2eTest, WithoutACardInSlot2TheTimeOutsPageOpensAndCancelLeavesAsBefore) {
  start_cards();
  const std::vector<TamenuHeapBlock> before = tamenu_heap();
  install();
  EXPECT_EQ(g_pages, std::vector<std::string>{"TRADE0"});
  ASSERT_NE(lw(kTradeBufferCell), 0u);
  for (int i = 0; i < 2; ++i) {  // the page's first 4 frames take no input
    frame(kCross);
    frame();
  }
  EXPECT_EQ(lhu(kT + kTradeKind), 0u);
  frame(kCross);
  EXPECT_EQ(lhu(kT + kTradeKind), 1u);
  EXPECT_EQ(lhu(kT + kTradeRequest + kRequestCard), 4u);
  EXPECT_EQ(g_pages.size(), 1u);
  ASSERT_TRUE(frames_until("TRADE9", 600)) << (g_pages.empty() ? "" : g_pages.back());
  EXPECT_EQ(lhu(kCardResultCode), 3u);  // the card layer's time-out
  EXPECT_EQ(lhu(kT + kTradeRequest + kRequestResult), 3u);
  EXPECT_EQ(lhu(kT + kTradeRequest + kRequestState), kRequestChecking);
  for (int i = 0; i < 4; ++i) frame();
  frame(kTriangle);
  EXPECT_EQ(g_pages.back(), "GARAGE");
  EXPECT_EQ(lhu(kPageId), 2u);
  EXPECT_EQ(lhu(kPagePrevious), 7u);
  EXPECT_EQ(lw(kScreenRecord + kScreenHandler), kBefore);
  EXPECT_EQ(lbu(kListActive), 0u);
  EXPECT_EQ(lhu(kT + kTradeRequest + kRequestState), kRequestIdle);
  EXPECT_EQ(tamenu_heap(), before);
  EXPECT_EQ(sounds_, (std::vector<uint32_t>{5, 3}));
}

// The other save: three cars (working form 3, 0, 5) on day 20; the second
// fitted with part 2 of section 15, part 3 of section 17 and part 1 of
// section 24 (15,002 + 17,003 + 24,001 = 56,006 hundredths) and bought for
// 3,000,000 hundredths.
constexpr uint32_t kSecondPurchase = 3000000;
std::vector<uint8_t> other_save() {
  std::vector<uint8_t> b(kTradeBufferBytes, 0);
  auto put16 = [&](uint32_t at, uint32_t v) { b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8); };
  auto put32 = [&](uint32_t at, uint32_t v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); };
  for (uint32_t i = 0; i < 512; ++i) b[i] = uint8_t(i * 7);  // the card file's own header
  const uint32_t c = kTradeCareer;
  put32(c + kCareerDay, 20);
  put32(c + kCareerMoney, 123456);
  put16(c + kCareerCarCount, 3);
  const uint32_t words[3] = {4, 1, 6}, values[3] = {1000000, kSecondPurchase, 2000000};
  for (uint32_t i = 0; i < 3; ++i) {
    put32(c + kCareerPurchases + 4 * i, values[i]);
    put16(c + kCareerGarage + 96 * i, words[i]);
    for (uint32_t k = 48; k < 96; ++k) b[c + kCareerGarage + 96 * i + k] = uint8_t(0x30 + i + k);
  }
  put16(c + kCareerGarage + 96 + 4, 2);
  put16(c + kCareerGarage + 96 + 8, 3);
  put16(c + kCareerGarage + 96 + 22, 1);
  put32(c + kCareerCheck, save_check_value(b.data() + c, kCareerCheck));
  return b;
}

TEST_F(CarTradeE2eTest, FromTheCardInSlot2TheSecondCarIsBoughtForItsPrice) {
  plant_car_world();
  const std::vector<uint8_t> save = other_save();
  StandIn select(TA_SLOT(tamenu_80040aa8));
  StandIn poll(TA_SLOT(tamenu_80040d14), [](CPU*) { sh(kCardResultCode, kCardCodeReady); });
  StandIn wait(TA_SLOT(tamenu_80040d64), kCardCodeReady,
               [](CPU*) { sh(kCardResultCode, kCardCodeReady); });
  StandIn read(TA_SLOT(tamenu_80040ebc), 6, [&save](CPU* cpu) {
    const uint32_t bytes = cpu->a3() * 128;
    put_bytes(cpu->a1(), save.data(), std::min<size_t>(bytes, save.size()));
  });
  // The player: day 40, 50,000 credits, one car, no part owned.
  for (uint32_t a = kCareer; a < kCareer + kCareerSize; a += 4) sw(a, 0);
  sw(kCareer + kCareerDay, 40);
  sw(kCareer + kCareerMoney, 50000);
  sh(kCareer + kCareerCarCount, 1);
  sh(kCareer + kCareerGarage, 2);
  sw(kCareer + kCareerPurchases, 777);

  install();
  for (int i = 0; i < 4; ++i) frame();
  frame(kCross);
  ASSERT_TRUE(frames_until("TRADE3", 20));
  ASSERT_EQ(select.calls().size(), 1u);
  EXPECT_EQ(select.calls()[0][0], 4u);
  EXPECT_EQ((std::vector<std::string>(g_pages.begin(), g_pages.end())),
            (std::vector<std::string>{"TRADE0", "TRADE2", "TRADE3"}));
  ASSERT_EQ(read.calls().size(), 1u);
  EXPECT_EQ(read.calls()[0][1], lw(kTradeBufferCell));
  EXPECT_EQ(read.calls()[0][3], 5u * 64);
  // the save in the working form, listed
  const uint32_t buffer = lw(kTradeBufferCell);
  EXPECT_EQ(lhu(buffer + kTradeCareer + kCareerGarage + 96), 0u);
  ASSERT_EQ(lw(kCarList + kCarListCount), 3u);

  // The car-list page's window over the list, as its list link makes it.
  for (uint32_t a = kWindow; a < kWindow + kWindowBytes; a += 4) sw(a, 0);
  sw(kWindow + kWindowList, kCarList);
  sw(kListSlot0, kWindow);
  for (int i = 0; i < 4; ++i) frame();
  frame(kDown);
  EXPECT_EQ(lhu(kT + kTradeCursor), 1u);
  frame(kCross);
  EXPECT_EQ(g_pages.back(), "TRADE4");
  EXPECT_EQ(get_str(kT + kTradeCarName), "Car0 GT");
  EXPECT_EQ(guest_words(kT + kTradePartsValue, 4),
            (std::vector<uint32_t>{56006, 0, kSecondPurchase, 0}));
  for (int i = 0; i < 4; ++i) frame();  // the buy question with its price drawn
  frame(kCross);
  EXPECT_EQ(g_pages.back(), "TRADE5");

  // 50,000 x 100 - (56,006 + 3,000,000) = 1,943,994 hundredths: 19,439 credits
  EXPECT_EQ(lw(kCareer + kCareerMoney), 19439u);
  EXPECT_EQ(lhu(kCareer + kCareerCarCount), 2u);
  EXPECT_EQ(lw(kCareer + kCareerPurchases + 4), kSecondPurchase);
  EXPECT_EQ(lw(kCareer + kCareerPurchases), 777u);
  EXPECT_EQ(get_bytes(kCareer + kCareerGarage + 96, 96),
            get_bytes(buffer + kTradeCareer + kCareerGarage + 96, 96));
  EXPECT_EQ(lhu(kCareer + kCareerGarage + 96), 0u);  // catalogue car 0
  // sections 15 and 24 owned; section 17 is not marked
  EXPECT_EQ(owned_parts(), (std::vector<std::pair<uint32_t, uint32_t>>{{15, 2}, {24, 1}}));

  for (int i = 0; i < 4; ++i) frame();
  sh(kT + kTradeCursor, 1);
  frame(kCross);  // the result page's second button leaves
  EXPECT_EQ(g_pages.back(), "GARAGE");
  EXPECT_EQ(lw(kScreenRecord + kScreenHandler), kBefore);
  EXPECT_EQ(lhu(kPageId), 2u);
}

// Guest RAM below 1 MB that neither the trade nor the layers under it write:
// everything but the kernel's, the card, interrupt and pad cells, the car
// lists, the trade record, the screen's and fonts' cells, the screen step's
// cells, messages and pad records, the primitive buffer's pointer, the frame
// counters, the overlays' cells and the byte the set-up sets; and what the
// page's drawing and pointer layer write: the pointer targets (the page
// pointer's item list, the list in force and the page's own), the page
// overlays' blink counter and the library's print position their formatted
// print moves.
constexpr std::pair<uint32_t, uint32_t> kWritten[] = {
    {0x80000000, 0x80040000}, {0x80056d94, 0x80056d9c}, {0x800584e9, 0x800584ea},
    {0x80058ba0, 0x80058ba4}, {0x800992e4, 0x80099484}, {0x8009b6e4, 0x8009b6e8}, {0x800a75ec, 0x800a7608},
    {0x80058d0c, 0x80058d30}, {0x8009ab54, 0x8009ad30}, {0x8007b580, 0x8007b700},
    {0x8007c000, 0x8007d300}, {0x8007dae0, 0x8007db18}, {0x80080600, 0x80080684},
    {0x800a7800, 0x800a7c40}, {0x800a84c0, 0x800a84d0}, {0x800a8700, 0x800a8900},
};
std::vector<uint32_t> changed(const std::vector<uint8_t>& before) {
  std::vector<uint32_t> out;
  const std::vector<uint8_t> now = get_bytes(0x80000000, before.size());
  for (uint32_t i = 0; i < now.size() && out.size() < 8; ++i) {
    const uint32_t a = 0x80000000 + i;
    bool allowed = false;
    for (const auto& r : kWritten) allowed = allowed || (a >= r.first && a < r.second);
    if (!allowed && now[i] != before[i]) out.push_back(a);
  }
  return out;
}

TEST_F(CarTradeE2eTest, ACraftedSaveOpensItsPageOrListsAHundredCarsAndWritesNothingElse) {
  plant_car_world();
  std::vector<uint8_t> save;
  StandIn select(TA_SLOT(tamenu_80040aa8));
  StandIn poll(TA_SLOT(tamenu_80040d14), [](CPU*) { sh(kCardResultCode, kCardCodeReady); });
  StandIn wait(TA_SLOT(tamenu_80040d64), kCardCodeReady,
               [](CPU*) { sh(kCardResultCode, kCardCodeReady); });
  StandIn read(TA_SLOT(tamenu_80040ebc), 6, [&save](CPU* cpu) {
    put_bytes(cpu->a1(), save.data(), std::min<size_t>(cpu->a3() * 128, save.size()));
  });
  struct Case {
    const char* what;
    uint32_t at, value, bytes;
    bool sealed;
    const char* page;
    const char* log;
  };
  const uint32_t c = kTradeCareer;
  const Case cases[] = {
      {"bad check value", c + kCareerCheck, 0x12345678, 4, false, "TRADE12",
       "fails its check value"},
      {"day 0", c + kCareerDay, 0, 4, true, "TRADE14", "no career"},
      {"no car", c + kCareerCarCount, 0, 2, true, "TRADE14", "no car"},
      {"32,767 cars", c + kCareerCarCount, 32767, 2, true, "TRADE3",
       "car count 32767, taken as 100"},
  };
  for (const Case& k : cases) {
    save = other_save();
    for (uint32_t i = 0; i < k.bytes; ++i) save[k.at + i] = uint8_t(k.value >> (8 * i));
    if (k.sealed) {
      const uint32_t v = save_check_value(save.data() + c, kCareerCheck);
      for (uint32_t i = 0; i < 4; ++i) save[c + kCareerCheck + i] = uint8_t(v >> (8 * i));
    }
    g_pages.clear();
    sw(kScreenRecord + kScreenHandler, kBefore);
    for (uint32_t a = kCareer; a < kCareer + kCareerSize; a += 4) sw(a, 0);
    sw(kCareer + kCareerDay, 40);
    const std::vector<uint8_t> before = get_bytes(0x80000000, 0x100000);
    install();
    for (int i = 0; i < 4; ++i) frame();
    frame(kCross);
    ASSERT_TRUE(frames_until(k.page, 20)) << k.what << ": " << g_pages.back();
    EXPECT_NE(last_log_line().find(k.log), std::string::npos) << k.what << ": " << last_log_line();
    if (std::string(k.page) == "TRADE3") {
      EXPECT_EQ(lw(kCarList + kCarListCount), 100u);
      // the 100 converted records, the 101st left in the saved form
      EXPECT_EQ(lhu(lw(kTradeBufferCell) + c + kCareerGarage + 96 * 100), 0u);
    }
    EXPECT_EQ(changed(before), std::vector<uint32_t>{}) << k.what;
    for (int i = 0; i < 4; ++i) frame();
    frame(kTriangle);  // each of these pages leaves on a cancel
    EXPECT_EQ(g_pages.back(), "GARAGE") << k.what;
    EXPECT_EQ(lw(kScreenRecord + kScreenHandler), kBefore) << k.what;
  }
}

}  // namespace
