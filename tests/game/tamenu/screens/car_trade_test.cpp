// The car trade screen, its card requests and its overlays on synthetic
// executable data: a page table of 15 trade pages with names and button
// rectangles of the tests' own, the dispatcher's, the card reactions' and
// the overlay table filled with the labels their routines know (which kind
// takes which reaction is the tests' plausible choice), a trade buffer with
// a synthetic save. The page interpreter, the sound, the card layer, the car
// queries and the drawing stand in where a test is not about them.
#include "car_trade_test.routines.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/cars/list_window.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/card_request.h"
#include "game/tamenu/screens/navigation.h"
#include "game/tamenu/screens/trade_record.h"
#include "game/tamenu/tamenu_data.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/screens/car_trade_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <map>
#include <string>
#include <vector>

namespace {

using namespace trade_test;
using Calls = std::vector<SlotLog::Call>;

constexpr uint32_t kT = kTradeRecord;
// The trade buffer. Its first 512 bytes come before the career image, so career offsets below are
// taken from kBuf + 512: the car count at kBuf + 538 is byte 26 of the image.
constexpr uint32_t kBuf = 0x80150000;
// Names and rectangles are planted 16 bytes apart for 15 pages, 240 bytes each, so the names end
// at 0x801600F0, short of the rectangles at 0x80160200.
constexpr uint32_t kNames = 0x80160000, kRects = 0x80160200;
constexpr uint32_t kWindow = 0x80161000, kList = 0x80161100;
constexpr uint32_t kInput = 0x80108000, kSlot = 0x80109100;
constexpr uint32_t kCareer = kTamenuCareer;
constexpr uint32_t kRequest = kT + kTradeRequest;

// Buttons.
constexpr uint32_t kUp = 0x10, kRight = 0x20, kDown = 0x40, kLeft = 0x80;
// On the pages with two buttons, cross and circle confirm the one under the cursor, while triangle
// and square cancel whichever it is. Kind 7 makes no such difference.
constexpr uint32_t kTriangle = 0x1000, kCircle = 0x2000, kCross = 0x4000, kSquare = 0x8000;

// The save image's check value, as the checksum's rules give it.
void seal(uint32_t image) {
  // The value is taken over the bytes in front of its own word, so storing it does not alter what
  // it covers. Any later change to those bytes needs another seal, or the image fails its test.
  const std::vector<uint8_t> bytes = get_bytes(image, kCareerCheck);
  sw(image + kCareerCheck, save_check_value(bytes.data(), bytes.size()));
}

class CarTradeTest : public TamenuCareerTest {
 protected:
  bool watches_taos_cells() const override { return false; }  // tamenu's tables lie there
  void SetUp() override {
    TamenuCareerTest::SetUp();
    plant_trade_tables(kNames, kRects);
    // The whole record is cleared, so cursor, delay and card request begin at 0. The saved handler
    // is written after this loop, because it is a cell of the trade's state.
    for (uint32_t a = kT; a < kT + kTradeBytes; a += 4) sw(a, 0);
    sw(kTradeBufferCell, kBuf);
    sw(kTradeSavedHandler, 0x8001fda4);
    // The current handler differs from the saved one just planted, so the leaving test can tell
    // that the saved handler was put back. Page id 7 and the active list byte serve the same test:
    // 7 must turn up as the previous page, and the byte must fall to 0.
    sw(kScreenRecord + kScreenHandler, 0x8001499c);
    sh(kPageId, 7);
    sb(kListActive, 1);
    // The list page finds its rows through two pointers, from the slot to the window and from the
    // window to the list. The list test sets the row count at kList + 8 and reads the selected row
    // from the window.
    sw(kListSlot0, kWindow);
    sw(kWindow + kWindowList, kList);
  }
  // The usual stand-ins, logged by name; the page interpreter logs the page.
  void stand_in() {
    // The page name is read out of guest memory at the moment of the call, so pages_ holds text
    // such as TRADE4 that can be compared directly, in the order the pages were opened.
    calls_.add(TA_SLOT(tamenu_8001bd48), "page", 0,
               [this](CPU* cpu) { pages_.push_back(get_str(cpu->a0())); });
    calls_.add(TA_SLOT(tamenu_800123bc), "sound", 0,
               [this](CPU* cpu) { sounds_.push_back(cpu->a0()); });
    calls_.add(TA_SLOT(tamenu_8001bc40), "finish");
    calls_.add(TA_SLOT(tamenu_8004530c), "free");
    calls_.add(TA_SLOT(tamenu_800142a0), "overlay");
    calls_.add(TA_SLOT(tamenu_80024ae8), "elements");
    calls_.add(TA_SLOT(tamenu_8001b9bc), "area");
  }
  // Word 0 of a message is its kind, word 1 the entry to draw into and word 3 the buttons. Word 2
  // is left unwritten.
  void message(uint32_t kind, uint32_t buttons) {
    sw(kInput, kind);
    sw(kInput + 4, kSlot);
    sw(kInput + 12, buttons);
  }
  // Goes to the dispatcher, while frame() goes to the frame step. Only the frame step counts the
  // input delay down, so any number of presses without frames leaves the delay where it was.
  void press(uint32_t buttons, uint32_t kind = kInputPressed) {
    message(kind, buttons);
    guest_call(tamenu_80014808, {kInput});
  }
  void frame() {
    message(kInputFrame, 0);
    guest_call(tamenu_80014344, {kInput});
  }
  // Opens kind k and lets the input delay run out.
  void at_kind(uint32_t k, uint32_t cursor = 0) {
    guest_call(tamenu_80014920, {k});
    for (int i = 0; i < 4; ++i) frame();
    sh(kT + kTradeCursor, cursor);
    clear();
  }
  void clear() {
    pages_.clear();
    sounds_.clear();
    SlotLog::log.clear();
    SlotLog::args.clear();
  }
  bool called(const std::string& name) const {
    for (const std::string& n : SlotLog::log)
      if (n == name) return true;
    return false;
  }
  // True only if GARAGE is the single page opened since the last clear() and the card request was
  // finished. A trade page opened on the way out would make it false.
  bool left() const { return pages_ == std::vector<std::string>{"GARAGE"} && called("finish"); }
  uint32_t kind() const { return lhu(kT + kTradeKind); }
  SlotLog calls_;
  std::vector<std::string> pages_;
  std::vector<uint32_t> sounds_;
};

// --- Pages and the dispatcher

TEST_F(CarTradeTest, APageOpenTakesItsButtonsFromTheTableAndHoldsInputOff4Frames) {
  stand_in();
  // A cursor other than 0, so that the reset by the page open shows.
  sh(kT + kTradeCursor, 1);
  guest_call(tamenu_80014920, {4});
  EXPECT_EQ(kind(), 4u);
  // Kind 4 has its rectangles at 16 x 4 = 64 bytes into the table. The eight halfwords 400, 410
  // ... 470 are compared as four words.
  EXPECT_EQ(guest_words(kT + kTradeButtons, 4), guest_words(kRects + 64, 4));
  EXPECT_EQ(lhu(kT + kTradeCursor), 0u);
  EXPECT_EQ(lhu(kT + kTradeDelay), 4u);
  EXPECT_EQ(pages_, std::vector<std::string>{"TRADE4"});
}

TEST_F(CarTradeTest, For4FramesAfterAPageOpenPressesAndCardReactionsDoNothing) {
  stand_in();
  StandIn load(TA_SLOT(tamenu_8001baec));
  guest_call(tamenu_80014920, {0});
  // The delay is 4, 3, 2 and 1 as the passes begin, and each pass presses before its frame, so
  // every non-zero value is tried. If the pressed message sent to the frame step also counted, the
  // delay would be gone after two passes and the third pass's move would show.
  for (int i = 0; i < 4; ++i) {
    press(kRight);
    EXPECT_EQ(lhu(kT + kTradeCursor), 0u) << i;
    press(kCross);
    message(kInputPressed, kRight);
    guest_call(tamenu_80014344, {kInput});  // a pad message is not a frame
    frame();
  }
  EXPECT_TRUE(sounds_.empty());
  EXPECT_EQ(lhu(kT + kTradeDelay), 0u);
  press(kRight);
  EXPECT_EQ(lhu(kT + kTradeCursor), 1u);
  EXPECT_EQ(sounds_, std::vector<uint32_t>{0});

  // the card reaction of kind 1 waits out the delay too
  sh(kCardResultCode, 1);
  // Result code 1 is the one that starts a load, so the reaction would call the loader at the
  // first message if the delay did not hold it back. Messages without buttons are enough to run a
  // card reaction.
  guest_call(tamenu_80014920, {1});
  for (int i = 0; i < 4; ++i) {
    press(0);
    frame();
  }
  EXPECT_TRUE(load.calls().empty());
  press(0);
  EXPECT_EQ(load.calls().size(), 1u);
}

TEST_F(CarTradeTest, TheFrameStepDrawsTheOverlayThenThePageIntoTheFramesEntry) {
  stand_in();
  sh(kT + kTradeDelay, 0);
  frame();
  // The delay is an unsigned halfword: counting down from 0 would give 65535 and hold input off
  // for that many frames.
  EXPECT_EQ(lhu(kT + kTradeDelay), 0u);  // stays at 0
  EXPECT_EQ(SlotLog::log, (std::vector<std::string>{"overlay", "elements", "area"}));
  // The entry from the message's second word is handed on unchanged to all three drawing calls.
  EXPECT_EQ(SlotLog::a0s, (std::vector<uint32_t>{kSlot, kSlot, kSlot}));
  sh(kT + kTradeDelay, 3);
  frame();
  EXPECT_EQ(lhu(kT + kTradeDelay), 2u);
}

TEST_F(CarTradeTest, AMovePastAButtonBuzzesAndAMoveRestartsTheHighlightAt100) {
  stand_in();
  at_kind(0);
  sb(kTradePulseLevel, 40);
  // From button 0 a move left has nowhere to go: sound 6 is played and the highlight level keeps
  // its 40. An accepted move plays sound 0 and sets the level to 100.
  press(kLeft);
  EXPECT_EQ(sounds_, std::vector<uint32_t>{6});
  EXPECT_EQ(lbu(kTradePulseLevel), 40u);
  press(kRight);
  EXPECT_EQ(lhu(kT + kTradeCursor), 1u);
  EXPECT_EQ(lbu(kTradePulseLevel), 100u);
  sb(kTradePulseLevel, 7);
  // The cursor is already on button 1, so this is refused with sound 6. The next press holds both
  // directions and ends on button 0 with sound 0; had right won, it would have been refused again.
  press(kRight);
  press(kRight | kLeft);  // left wins
  EXPECT_EQ(sounds_, (std::vector<uint32_t>{6, 0, 6, 0}));
  EXPECT_EQ(lhu(kT + kTradeCursor), 0u);
  EXPECT_EQ(lbu(kTradePulseLevel), 100u);
  press(kRight, kInputRepeat);  // the buttons take only presses
  EXPECT_EQ(lhu(kT + kTradeCursor), 0u);
}

TEST_F(CarTradeTest, TheOpeningsFirstButtonAsksForCard4WithoutAPageTheSecondLeaves) {
  stand_in();
  at_kind(0, 0);
  press(kCross);
  EXPECT_EQ(sounds_, std::vector<uint32_t>{5});
  // The request is only noted here, with card 4 and state 1. The kind moves on to 1 without a page
  // being opened, so the opening page stays up while the card is looked at.
  EXPECT_EQ(lhu(kRequest + kRequestCard), 4u);
  EXPECT_EQ(lhu(kRequest + kRequestState), 1u);
  EXPECT_EQ(kind(), 1u);
  EXPECT_TRUE(pages_.empty());
  at_kind(0, 1);
  press(kCircle);
  EXPECT_TRUE(left());
  at_kind(0, 0);
  press(kSquare);
  EXPECT_EQ(sounds_, std::vector<uint32_t>{3});
  EXPECT_TRUE(left());
}

TEST_F(CarTradeTest, EachReactionsConfirmAndCancelOpenWhatTheirRoutinesSay) {
  stand_in();
  // The purchase's return value is itself the kind to open next, so an answer of 6 must lead to
  // TRADE6.
  StandIn buy(TA_SLOT(tamenu_80013b68), 6);
  // The page field has three meanings: nullptr expects the trade to be left, an empty string
  // expects that no page opens, and any other text is the one page that must open.
  struct Case {
    uint32_t kind, cursor, buttons;
    const char* page;  // nullptr: the trade is left
    std::vector<uint32_t> sounds;
  };
  const Case cases[] = {
      {4, 0, kCross, "TRADE6", {5}},     // buy: what the purchase returns
      {4, 1, kCircle, "TRADE3", {5}},    // back to the list
      {4, 0, kTriangle, "TRADE3", {3}},  // the buy question's cancel does not leave
      {4, 1, kSquare, "TRADE3", {3}},
      {5, 0, kCross, "TRADE3", {5}},
      {5, 1, kCross, nullptr, {5}},
      {6, 0, kTriangle, nullptr, {3}},
      {8, 0, kCross, "TRADE0", {5}},  // try again
      {8, 1, kCross, nullptr, {5}},
      {13, 0, kCross, nullptr, {5}},  // the message page's buttons both leave
      {13, 0, kTriangle, nullptr, {3}},
      {7, 0, kSquare, nullptr, {5}},  // any face button leaves, with the confirm sound
      {7, 0, kCircle, nullptr, {5}},
      {7, 0, kUp, "", {}},
      {13, 0, kLeft, "", {}},  // its buttons do not move
  };
  for (const Case& c : cases) {
    at_kind(c.kind, c.cursor);
    press(c.buttons);
    if (c.page == nullptr)
      EXPECT_TRUE(left()) << c.kind << " " << c.cursor << " " << c.buttons;
    else if (*c.page == 0)
      EXPECT_TRUE(pages_.empty()) << c.kind << " " << c.buttons;
    else
      EXPECT_EQ(pages_, std::vector<std::string>{c.page})
          << c.kind << " " << c.cursor << " " << c.buttons;
    EXPECT_EQ(sounds_, c.sounds) << c.kind << " " << c.cursor << " " << c.buttons;
  }
  // Of all the cases only the first, confirm on button 0 of kind 4, may reach the purchase.
  EXPECT_EQ(buy.calls().size(), 1u);
}

TEST_F(CarTradeTest, ATableWordNamingNoLabelGoesOnToTheRoutineThere) {
  stand_in();
  std::vector<uint32_t> seen;
  StandIn other(0x80170000u, [&](CPU* cpu) { seen.push_back(cpu->a0()); });
  at_kind(9);
  // The word is replaced after at_kind, in the table the dispatcher reads at each message. The
  // routine at that address must receive the same message pointer the dispatcher was given.
  sw(kTradeActionTable + 4 * 9, 0x80170000);
  press(kCross);
  EXPECT_EQ(seen, std::vector<uint32_t>{kInput});
  EXPECT_TRUE(sounds_.empty());
  sh(kT + kTradeKind, 15);  // no kind of the table: nothing
  press(kCross);
  // Read as a signed halfword this would be -1 and would pass a test against the upper bound
  // alone. It has to count as beyond kind 14.
  sh(kT + kTradeKind, 0xFFFF);
  press(kCross);
  EXPECT_EQ(seen.size(), 1u);
}

// --- The card

TEST_F(CarTradeTest, BeforeTheLoadAReadyCardStartsItAndTheResultOpensItsPage) {
  stand_in();
  StandIn load(TA_SLOT(tamenu_8001baec));
  struct Case {
    uint16_t code;
    uint32_t started;
    const char* page;
  };
  // The loader's answer matters only with code 1: 0 opens the page of the running load, 1 and 2
  // open kinds 13 and 11, and 3 opens nothing. Codes 0 and 3 wait by the table, while 6 and 0xFFFF
  // lie beyond its six entries.
  const Case cases[] = {
      {1, 0, "TRADE2"}, {1, 1, "TRADE13"}, {1, 2, "TRADE11"}, {1, 3, ""},
      {2, 0, "TRADE8"}, {4, 0, "TRADE9"},  {5, 0, "TRADE10"}, {0, 0, ""},
      {3, 0, ""},       {6, 0, ""},        {0xFFFF, 0, ""},
  };
  for (const Case& c : cases) {
    at_kind(1);
    sh(kCardResultCode, c.code);
    load.result = c.started;
    // The loader's log grows over all the cases, so each one compares against the count before its
    // own press.
    const size_t loads = load.calls().size();
    press(0);
    if (*c.page == 0)
      EXPECT_TRUE(pages_.empty()) << c.code << " " << c.started;
    else
      EXPECT_EQ(pages_, std::vector<std::string>{c.page}) << c.code << " " << c.started;
    EXPECT_EQ(load.calls().size(), loads + (c.code == 1 ? 1 : 0)) << c.code;
  }
  const StandIn::Call& call = load.calls()[0];
  EXPECT_EQ(call[0], kRequest);
  EXPECT_EQ(call[1], kTradeFileName);
  EXPECT_EQ(call[2], kBuf);
  EXPECT_EQ(call[3], 5u);
}

class CarTradeSaveTest : public CarTradeTest {
 protected:
  void SetUp() override {
    CarTradeTest::SetUp();
    stand_in();
    calls_.add(TA_SLOT(tamenu_8001274c), "convert");
    calls_.add(TA_SLOT(tamenu_80011c54), "list");
    make_save();
  }
  // A sound save of three cars on day 37, the load running.
  void make_save() {
    for (uint32_t a = kBuf; a < kBuf + kTradeBufferBytes; a += 4) sw(a, 0);
    sw(kBuf + 520, 37);
    sh(kBuf + 538, 3);
    // The car records are 96 bytes each, from byte 940 of the buffer, and get the car values 1, 3
    // and 5.
    for (uint32_t i = 0; i < 3; ++i) sh(kBuf + 940 + 96 * i, 2 * i + 1);  // saved form
    // Sealed after the last field is written, and before the page open, whose logs at_kind clears.
    // The result code comes last, so the next message finds the load finished.
    seal(kBuf + 512);
    at_kind(2);
    sh(kCardResultCode, 1);
  }
};

TEST_F(CarTradeSaveTest, ASoundSaveIsConvertedAtBufferPlus512ListedAndShown) {
  press(0);
  // Arguments filled in from the log itself are left open. What is fixed is the order of the three
  // calls, the image address given to the conversion, and the page name at kNames + 48, which is
  // 16 x 3, TRADE3.
  EXPECT_EQ(SlotLog::calls(), (Calls{{"convert", kBuf + 512, SlotLog::args[0][1]},
                                     {"list", SlotLog::args[1][0], SlotLog::args[1][1]},
                                     {"page", kNames + 48, SlotLog::args[2][1]}}));
  EXPECT_EQ(kind(), 3u);
}

TEST_F(CarTradeSaveTest, ABadCheckValueOpens12AndNoCareerOrNoCar14WithALogLine) {
  struct Case {
    uint32_t at, bytes, value;
    const char* page;
    const char* log;
  };
  const Case cases[] = {
      {kBuf + 512 + 27556, 4, 0, "TRADE12", "fails its check value"},
      {kBuf + 520, 4, 0, "TRADE14", "no career"},
      {kBuf + 538, 2, 0, "TRADE14", "no car"},
  };
  for (const Case& c : cases) {
    make_save();
    if (c.at == kBuf + 512 + 27556) {
      // Flipping one bit makes sure the stored value differs from the right one, whatever that is.
      sw(c.at, lw(c.at) ^ 0x00010000);
    } else {
      if (c.bytes == 4)
        sw(c.at, c.value);
      else
        sh(c.at, c.value);
      // Sealed again so that the changed image passes the check value and the career or car count
      // test behind it is reached.
      seal(kBuf + 512);
    }
    press(0);
    EXPECT_EQ(pages_, std::vector<std::string>{c.page}) << c.log;
    EXPECT_FALSE(called("convert")) << c.log;
    EXPECT_FALSE(called("list")) << c.log;
    EXPECT_NE(last_log_line().find(c.log), std::string::npos) << last_log_line();
  }
}

TEST_F(CarTradeSaveTest, AfterTheLoadOtherCodesOpen11OrWait) {
  for (uint16_t code : {2, 4, 5}) {
    at_kind(2);
    sh(kCardResultCode, code);
    press(0);
    EXPECT_EQ(pages_, std::vector<std::string>{"TRADE11"}) << code;
  }
  // 0 and 3 wait by the table's own entries. 6 and 100 are past its end and must also open
  // nothing.
  for (uint16_t code : {0, 3, 6, 100}) {
    at_kind(2);
    sh(kCardResultCode, code);
    press(0);
    EXPECT_TRUE(pages_.empty()) << code;
  }
}

// --- The list, the price, the purchase

TEST_F(CarTradeTest, TheListBuzzesAtBothEndsAndConfirmPricesTheRow) {
  stand_in();
  StandIn price(TA_SLOT(tamenu_80013ad4));
  at_kind(3);
  sw(kList + 8, 3);
  sh(kWindow + kWindowRow, 0);
  // With three rows, from row 0: up is refused (6), down goes to row 1 (0), the repeat to row 2
  // (0), and the next down is refused (6). The release adds no sound.
  press(kUp);
  press(kDown);
  press(kDown, kInputRepeat);
  press(kDown);
  press(kDown, kInputReleased);  // not a list message
  EXPECT_EQ(sounds_, (std::vector<uint32_t>{6, 0, 0, 6}));
  EXPECT_EQ(lhu(kWindow + kWindowRow), 2u);
  EXPECT_EQ(lhu(kT + kTradeCursor), 2u);
  // On row 2 down is refused, so the row stays and the following up ends on row 1. Had up won
  // here, the two presses would have ended on row 0.
  press(kUp | kDown);   // down wins
  press(kUp | kCross);  // a move, not a confirm
  EXPECT_EQ(lhu(kWindow + kWindowRow), 1u);
  EXPECT_TRUE(price.calls().empty());
  sounds_.clear();
  press(kCircle);
  EXPECT_EQ(sounds_, std::vector<uint32_t>{5});
  EXPECT_EQ(price.calls().size(), 1u);
  EXPECT_EQ(pages_, std::vector<std::string>{"TRADE4"});
  at_kind(3);
  press(kTriangle);
  EXPECT_EQ(sounds_, std::vector<uint32_t>{3});
  EXPECT_TRUE(left());
}

TEST_F(CarTradeTest, ThePriceKeepsTheRecordNameAndBothValuesAsWordPairs) {
  calls_.add(TA_SLOT(tamenu_80018aa0), "name");
  calls_.add(TA_SLOT(tamenu_80012f78), "parts", 0xFFFFFF00);  // -256
  sh(kT + kTradeCursor, 2);
  // The sellers' values are words from byte 540, one for each row, so row 2 has its own at 540 +
  // 8. Its top bit is set to show that it is widened without a sign, to a high word of 0, while
  // the parts value of -256 gets 0xFFFFFFFF.
  sw(kBuf + 540 + 8, 0x87654321);
  // A leftover in the high word, which the pricing must overwrite with 0.
  sw(kT + kTradePurchase + 4, 0x5555);
  guest_call(tamenu_80013ad4);
  const uint32_t record = kBuf + 940 + 2 * 96;
  EXPECT_EQ(lw(kT + kTradeCarRecord), record);
  EXPECT_EQ(SlotLog::calls(),
            (Calls{{"name", record, kT + 32}, {"parts", record, SlotLog::args[1][1]}}));
  EXPECT_EQ(guest_words(kT + 96, 4),
            (std::vector<uint32_t>{0xFFFFFF00, 0xFFFFFFFF, 0x87654321, 0}));
  sw(kBuf + 540 + 12, 777);
  EXPECT_EQ(guest_call(tamenu_8001406c, {3}).v0, 777u);
}

class CarTradeBuyTest : public CarTradeTest {
 protected:
  void SetUp() override {
    CarTradeTest::SetUp();
    calls_.add(TA_SLOT(tamenu_8001341c), "owned");
    sh(kCareer + kCareerCarCount, 2);
    // The bytes run from 0xA0 to 0xFF without wrapping, so all 96 differ and a shifted or
    // shortened copy would show.
    for (uint32_t i = 0; i < 96; ++i) sb(kBuf + 940 + 96 + i, uint8_t(0xA0 + i));
    sw(kT + kTradeCarRecord, kBuf + 940 + 96);
  }
  void price(int64_t parts, uint32_t purchase) {
    // Both amounts are 64-bit, low word first. The parts value carries its sign into the high
    // word; the purchase value is unsigned.
    sw(kT + 96, uint32_t(parts));
    sw(kT + 100, parts < 0 ? 0xFFFFFFFF : 0);
    sw(kT + 104, purchase);
    sw(kT + 108, 0);
  }
  uint32_t buy(int32_t credits) {
    sw(kCareer + kCareerMoney, uint32_t(credits));
    return guest_call(tamenu_80013b68).v0;
  }
};

TEST_F(CarTradeBuyTest, ThePriceIsPaidTheFractionDroppedAndTheSellersRecordAndValueKept) {
  // 1,000 credits = 100,000 hundredths; price 16 + 99,934 = 99,950: 50 left, 0 credits
  price(16, 99934);
  EXPECT_EQ(buy(1000), 5u);
  EXPECT_EQ(lw(kCareer + kCareerMoney), 0u);
  EXPECT_EQ(lhu(kCareer + kCareerCarCount), 3u);
  // Two cars were owned before, so the new one takes index 2: byte 8 of the purchase values and
  // byte 192 of the garage.
  EXPECT_EQ(lw(kCareer + kCareerPurchases + 8), 99934u);  // the seller's value, not the price
  EXPECT_EQ(get_bytes(kCareer + kCareerGarage + 2 * 96, 96), get_bytes(kBuf + 940 + 96, 96));
  EXPECT_EQ(SlotLog::calls(), (Calls{{"owned", kBuf + 940 + 96, SlotLog::args[0][1]}}));
  // a negative parts value counts with its sign: -50 + 100,050 = 100,000
  price(-50, 100050);
  // 123,400 - 100,000 leaves 23,400 hundredths, which is 234 credits. Without its sign the parts
  // value would be near 4.3 billion and the purchase would be refused.
  EXPECT_EQ(buy(1234), 5u);
  EXPECT_EQ(lw(kCareer + kCareerMoney), 234u);
  // the credits x 100 past 32 bits: 200,000,000,000 - 1 = 199,999,999,999, / 100
  price(0, 1);
  EXPECT_EQ(buy(2000000000), 5u);
  EXPECT_EQ(lw(kCareer + kCareerMoney), 1999999999u);
}

TEST_F(CarTradeBuyTest, ShortCreditsGive6AndAFullGarage7BeforeTheCreditsNothingChanged) {
  price(1, 100000);  // 100,001 > 100,000
  sw(kCareer + kCareerMoney, 1000);
  // The whole career is compared, so a refusal that had already changed the money, the count or a
  // record would be caught.
  const std::vector<uint8_t> before = get_bytes(kCareer, kCareerSize);
  EXPECT_EQ(guest_call(tamenu_80013b68).v0, 6u);
  EXPECT_EQ(get_bytes(kCareer, kCareerSize), before);
  price(0, 100000);
  sw(kCareer + kCareerMoney, 999);  // also short: the garage is tested first
  sh(kCareer + kCareerCarCount, 100);
  const std::vector<uint8_t> full = get_bytes(kCareer, kCareerSize);
  EXPECT_EQ(guest_call(tamenu_80013b68).v0, 7u);
  EXPECT_EQ(get_bytes(kCareer, kCareerSize), full);
  // With ample credits the full garage still answers 7, so that answer does not depend on the
  // money.
  EXPECT_EQ(buy(2000000000), 7u);
  EXPECT_EQ(lhu(kCareer + kCareerCarCount), 100u);
  EXPECT_TRUE(SlotLog::log.empty());
}

TEST_F(CarTradeTest, LeavingFinishesTheRequestFreesTheBufferAndRestoresTheHandler) {
  stand_in();
  guest_call(tamenu_80014a50);
  // The load reads into the trade buffer, so the request is finished before the buffer is freed.
  // The page opens last.
  EXPECT_EQ(SlotLog::calls(), (Calls{{"finish", kRequest, SlotLog::args[0][1]},
                                     {"free", kBuf, SlotLog::args[1][1]},
                                     {"page", kTradeLeavePage, SlotLog::args[2][1]}}));
  EXPECT_EQ(lbu(kListActive), 0u);
  EXPECT_EQ(lhu(kPagePrevious), 7u);
  EXPECT_EQ(lhu(kPageId), 2u);
  EXPECT_EQ(lw(kScreenRecord + kScreenHandler), 0x8001fda4u);
}

// --- The card requests

class CardRequestTest : public TamenuCareerTest {
 protected:
  bool watches_taos_cells() const override { return false; }
  void SetUp() override {
    TamenuCareerTest::SetUp();
    calls_.add(TA_SLOT(tamenu_80040aa8), "select");
    // 77 differs from every code put in the result cell, so a check that returned the poll's own
    // result would be noticed.
    calls_.add(TA_SLOT(tamenu_80040d14), "poll", 77);
    calls_.add(TA_SLOT(tamenu_80040d64), "wait", 1);
    calls_.add(TA_SLOT(tamenu_80040ebc), "read", 6);
    calls_.add(TA_SLOT(tamenu_80040f98), "write", 8);
    calls_.add(TA_SLOT(tamenu_8004115c), "create", 1);
    // The request is three halfwords: the card, the state and the last result.
    for (uint32_t i = 0; i < 6; i += 2) sh(kReq + i, 0);
    sh(kCardResultCode, 4);
  }
  void answer(const char* name, uint32_t result) {
    for (SlotLog::Entry& e : SlotLog::entries)
      if (std::string(e.name) == name) e.result = result;
  }
  std::vector<uint32_t> request() const { return {lhu(kReq), lhu(kReq + 2), lhu(kReq + 4)}; }
  static constexpr uint32_t kReq = 0x80108800, kName = 0x80108900, kData = 0x80150000;
  SlotLog calls_;
};

TEST_F(CardRequestTest, AnIdleCheckGives0Writes0AndLeavesTheCardLayerAlone) {
  for (uint16_t s : {0, 5, 0xFFFF}) {
    // The 9 is a leftover result that the idle check must replace with 0, while the state stays as
    // it was, even at values such as 5 and 0xFFFF.
    sh(kReq + 2, s), sh(kReq + 4, 9);
    EXPECT_EQ(guest_call(tamenu_8001ba2c, {kReq}).v0, 0u) << s;
    EXPECT_EQ(lhu(kReq + 2), s);
    EXPECT_EQ(lhu(kReq + 4), 0u);
  }
  EXPECT_TRUE(SlotLog::log.empty());
}

TEST_F(CardRequestTest, TheFirstCheckAfterASetSelectsThePortOnceLaterOnesOnlyPoll) {
  guest_call(tamenu_8001ba1c, {kReq, 4});
  EXPECT_EQ(request(), (std::vector<uint32_t>{4, 1, 0}));
  EXPECT_EQ(guest_call(tamenu_8001ba2c, {kReq}).v0, 4u);  // the cell, not the poll's own result
  EXPECT_EQ(request(), (std::vector<uint32_t>{4, 2, 4}));
  sh(kCardResultCode, 1);
  EXPECT_EQ(guest_call(tamenu_8001ba2c, {kReq}).v0, 1u);
  EXPECT_EQ(request(), (std::vector<uint32_t>{4, 2, 1}));
  EXPECT_EQ(SlotLog::calls(), (Calls{{"select", 4, SlotLog::args[0][1]},
                                     {"poll", SlotLog::args[1][0], SlotLog::args[1][1]},
                                     {"poll", SlotLog::args[2][0], SlotLog::args[2][1]}}));
  for (uint16_t s : {3, 4}) {
    sh(kReq + 2, s);
    guest_call(tamenu_8001ba2c, {kReq});
    EXPECT_EQ(lhu(kReq + 2), s);
  }
  // Two more polls on top of the three calls above and no second select: only state 1 selects.
  EXPECT_EQ(SlotLog::log.size(), 5u);
}

TEST_F(CardRequestTest, ALoadStartsWhenTheCardIsReadyAndKeepsTheStateOtherwise) {
  sh(kReq + 2, 2);
  answer("wait", 2);
  EXPECT_EQ(guest_call(tamenu_8001baec, {kReq, kName, kData, 5}).v0, 2u);
  EXPECT_EQ(request(), (std::vector<uint32_t>{0, 2, 2}));
  EXPECT_EQ(SlotLog::log, std::vector<std::string>{"wait"});
  // The card is ready but the read answers 0: the call returns 1 and the state stays 2, so the
  // same request can be tried again. Once the read starts, the call returns 0 and the state
  // becomes 3.
  answer("wait", 1);
  answer("read", 0);
  EXPECT_EQ(guest_call(tamenu_8001baec, {kReq, kName, kData, 5}).v0, 1u);  // missing file
  EXPECT_EQ(request(), (std::vector<uint32_t>{0, 2, 1}));
  answer("read", 6);
  EXPECT_EQ(guest_call(tamenu_8001baec, {kReq, kName, kData, 5}).v0, 0u);
  EXPECT_EQ(request(), (std::vector<uint32_t>{0, 3, 1}));
  EXPECT_EQ(SlotLog::args.back(), (std::array<uint32_t, 4>{kName, kData, 0, 5 * 64}));
}

TEST_F(CardRequestTest, ASaveCreatesAMissingFileWithTheBlockCountThenWrites) {
  sh(kReq + 2, 2);
  int writes = 0;
  SlotLog::entries[4].act = [&](CPU* cpu) { cpu->v0() = writes++ == 0 ? 0 : 8; };
  EXPECT_EQ(guest_call(tamenu_8001bb78, {kReq, kName, kData, 3}).v0, 0u);
  EXPECT_EQ(request(), (std::vector<uint32_t>{0, 4, 1}));
  EXPECT_EQ(SlotLog::log, (std::vector<std::string>{"wait", "write", "create", "write"}));
  EXPECT_EQ(SlotLog::args[1], (std::array<uint32_t, 4>{kName, kData, 0, 3 * 64}));
  EXPECT_EQ(SlotLog::args[2][0], kName);
  EXPECT_EQ(SlotLog::args[2][1], 3u);
  EXPECT_EQ(SlotLog::args[3], (std::array<uint32_t, 4>{kName, kData, 0, 3 * 64}));
}

TEST_F(CardRequestTest, ASaveThatCannotStartGivesItsCodeAndKeepsTheState) {
  struct Case {
    uint32_t wait, first_write, create, second_write, result, state;
  };
  // Return value 2 has two sources, a card that is not ready and a second write that does not
  // start, while 3 means only that the file was not created. The state becomes 4 only when a write
  // has started.
  const Case cases[] = {
      {2, 8, 1, 8, 2, 2},  // not ready
      {1, 8, 1, 8, 0, 4},  // written straight away
      {1, 0, 0, 8, 3, 2},  // not created
      {1, 0, 1, 0, 2, 2},  // created, the write not started
  };
  for (const Case& c : cases) {
    // Set anew for each case, because a successful save leaves 4 behind.
    sh(kReq + 2, 2);
    int writes = 0;
    SlotLog::entries[4].act = [&](CPU* cpu) {
      cpu->v0() = writes++ == 0 ? c.first_write : c.second_write;
    };
    answer("wait", c.wait);
    answer("create", c.create);
    EXPECT_EQ(guest_call(tamenu_8001bb78, {kReq, kName, kData, 5}).v0, c.result) << c.result;
    EXPECT_EQ(lhu(kReq + 2), c.state) << c.result;
    // The result field keeps the answer of the wait, not the returned code: the case that returns
    // 3 still stores 1.
    EXPECT_EQ(lhu(kReq + 4), c.wait) << c.result;
  }
}

TEST_F(CardRequestTest, OneFlippedBitOfTheCheckValueFailsTheImageTest) {
  // The product wraps at 32 bits and gives each word a different value, so the check value is
  // taken over varied data, not zeros.
  for (uint32_t i = 0; i < kCareerCheck; i += 4) sw(kData + i, i * 2654435761u);
  seal(kData);
  EXPECT_EQ(guest_call(tamenu_8001bc6c, {kData}).v0, 1u);
  for (uint32_t bit : {0u, 17u, 31u}) {
    sw(kData + kCareerCheck, lw(kData + kCareerCheck) ^ (1u << bit));
    EXPECT_EQ(guest_call(tamenu_8001bc6c, {kData}).v0, 0u) << bit;
    // The same flip again restores the value, so each bit is tried alone and the image is sound
    // again for the last test.
    sw(kData + kCareerCheck, lw(kData + kCareerCheck) ^ (1u << bit));
  }
  sb(kData + 100, lbu(kData + 100) ^ 0x04);  // and one of the image's
  EXPECT_EQ(guest_call(tamenu_8001bc6c, {kData}).v0, 0u);
}

}  // namespace
