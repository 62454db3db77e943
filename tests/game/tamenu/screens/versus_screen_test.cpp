// The two-player garage screen, its start page and the race request, on a
// work record and save buffer at fixed guest addresses, with synthetic
// branch tables (their targets in another order than the states') and
// planted card answers; sound, pages, the card layer and the text layer
// stand in.
#include "versus_screen_test.routines.h"
#include "game/tamenu/tamenu_data.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <string>
#include <vector>

namespace {

using Calls = std::vector<SlotLog::Call>;

// The 22200-byte record ends at 0x801156B8, below the buffer, so a write within one cannot disturb
// the other.
constexpr uint32_t kWork = 0x80110000, kBuffer = 0x80118000;
// These cells hold pointers: the routines find the record and buffer through them, and a
// successful opening fills both in.
constexpr uint32_t kWorkCell = 0x80082014, kBufferCell = 0x80082010;
constexpr uint32_t kRequest = 0x800a24a4, kResult = 0x800a249c, kFlags = 0x80056cf8, kDay = 0x8009b8f8;
constexpr uint32_t kModeTable = 0x80054f84, kInputTable = 0x80053d5c, kDrawTable = 0x80053d24;
constexpr uint32_t kInput = 0x80108000;

// Per-column fields.
constexpr uint32_t kChoice = 2, kTop = 6, kLink = 10, kOption = 12, kCursor = 16, kServed = 20;
// kReqState is the halfword at +2 of the card request, which starts at kWork + 22. kFrames lies in
// the record's last four bytes. kLink, kServed, kReqState and kFrames exist once for both columns,
// so they are read with k = 0.
constexpr uint32_t kReqState = 24, kState = 28, kMessage = 32, kFrames = 22196;
// Each column's block is 11080 bytes and each car 96, so car_at(1, 4) is kWork + 452 + 11080 +
// 384. A hundred cars take 9600 bytes and still end before the next column's count.
uint32_t car_at(uint32_t k, uint32_t i) { return kWork + 452 + 11080 * k + 96 * i; }
uint32_t count_at(uint32_t k) { return kWork + 50 + 11080 * k; }

class VersusTest : public TamenuCareerTest {
 protected:
  bool watches_taos_cells() const override { return false; }  // tamenu's tables lie there
  void SetUp() override {
    TamenuCareerTest::SetUp();
    for (uint32_t b = 0; b < 22200; b += 4) sw(kWork + b, 0);
    sw(kWorkCell, kWork);
    sw(kBufferCell, kBuffer);
    // the synthetic input table: list, message, option, none, none, final
    const uint32_t inputs[6] = {0x800194bc, 0x800195c8, 0x80019684, 0x800197ec, 0x800197ec, 0x80019738};
    // The table is indexed by the column's state. States 3 and 4 share the target that does
    // nothing, which is why a column that is ready or quitting ignores its buttons.
    for (uint32_t s = 0; s < 6; ++s) sw(kInputTable + 4 * s, inputs[s]);
  }
  // The two columns' halfwords sit side by side, so column 1's cursor is at 16 + 2. The cast
  // restores the sign that the unsigned load drops.
  int32_t get(uint32_t field, uint32_t k = 0) const { return int16_t(lhu(kWork + field + 2 * k)); }
  void set(uint32_t field, uint32_t k, int32_t v) { sh(kWork + field + 2 * k, uint32_t(v)); }
  void cars(uint32_t k, int32_t n) { sh(count_at(k), uint32_t(n)); }
  // A button event of `kind` for column k.
  void press(uint32_t k, uint32_t buttons, uint32_t kind = 24) {
    // The event holds its kind at +0, the column at +4 and the buttons at +12. Kind 24 is a fresh
    // press and 26 a repeat. The log is cleared before the call, so sounds() and called()
    // afterwards speak of this press alone.
    sw(kInput, kind), sw(kInput + 4, k), sw(kInput + 12, buttons);
    SlotLog::log.clear(), SlotLog::args.clear();
    guest_call(tamenu_80019808, {kWork, kInput});
  }
  // Relies on log and args growing together: entry i of args belongs to the name at entry i of
  // log. Returns the sound numbers in the order they were played.
  std::vector<uint32_t> sounds() const {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < SlotLog::log.size(); ++i)
      if (SlotLog::log[i] == "sound") out.push_back(SlotLog::args[i][0]);
    return out;
  }
  bool called(const std::string& name) const {
    for (const std::string& s : SlotLog::log)
      if (s == name) return true;
    return false;
  }
  SlotLog calls_;
};

// --- The race request

// Action a's synthetic code address; the table names them out of order.
constexpr uint32_t action_at(uint32_t a) { return 0x80024740 + 0x24 * a; }
constexpr uint32_t kModeActions[8] = {3, 6, 4, 0, 7, 1, 2, 5};  // mode m's action at slot m + 1

// Plants the mode table for the request routine. The shuffled actions make a routine that used the
// mode itself as the action number fail.
class RaceRequestTest : public VersusTest {
 protected:
  void SetUp() override {
    VersusTest::SetUp();
    for (uint32_t i = 0; i < 8; ++i) sw(kModeTable + 4 * i, action_at(kModeActions[i]));
    calls_.add(TA_SLOT(tamenu_8004f860), "print");
  }
  // The request is 198 bytes: a 6-byte head and two cars of 96. Filling it with 0xEE makes a byte
  // the routine should have left alone show up in the comparison.
  void fill() {
    for (uint32_t b = 0; b < 198; ++b) sb(kRequest + b, 0xEE);
  }
  std::vector<uint32_t> notes() const {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < SlotLog::log.size(); ++i) out.push_back(SlotLog::args[i][0]);
    return out;
  }
};

TEST_F(RaceRequestTest, EachModeRunsTheActionItsTableWordNames) {
  constexpr uint32_t kCarA = 0x80130000, kCarB = 0x80130100;
  // Car A holds bytes 0x00 to 0x5F and car B 0x80 to 0xDF, so swapped or shifted copies are
  // noticed. The first halfwords are then replaced by values whose increment can be followed.
  for (uint32_t b = 0; b < 96; ++b) sb(kCarA + b, b), sb(kCarB + b, 0x80 + b);
  sh(kCarA, 0x2005), sh(kCarB, 0x30FF);
  // Indexed by action, not by mode, like the switch below.
  const uint32_t notes_of[8] = {0x80054f10, 0x80054f18, 0x80054f24, 0x80054f34,
                                0x80054f44, 0x80054f50, 0x80054f60, 0x80054f74};
  for (int32_t mode = -1; mode <= 6; ++mode) {
    const uint32_t action = kModeActions[mode + 1];
    fill();
    sw(kDay, 40);
    SlotLog::log.clear(), SlotLog::args.clear();
    // The distinct values 0x11 and 0x22 show which argument lands in which byte of the head. Mode
    // -1 is stored as 0xFF and uses table slot 0.
    guest_call(tamenu_800246cc, {uint32_t(mode), 0x11, kCarA, kCarB, 0x22});
    std::vector<uint8_t> want(198, 0xEE);
    want[0] = 2, want[1] = uint8_t(mode);
    switch (action) {
      case 1: want[4] = 0x11, want[5] = 0x22; break;
      case 2: want[4] = 0x11; break;
      case 3: case 5: case 6: want[2] = 0x22; break;
      // The one action that copies the cars: A goes to offset 6 and B to 6 + 96 = 102. Each copy's
      // first halfword is one higher than its source.
      case 4:
        want[2] = 0, want[4] = 0x22;
        for (uint32_t b = 0; b < 96; ++b) want[6 + b] = uint8_t(b), want[102 + b] = uint8_t(0x80 + b);
        want[6] = 0x06, want[7] = 0x20;    // 0x2005 + 1, little-endian
        want[102] = 0x00, want[103] = 0x31;  // 0x30FF + 1 carries into the colour bits
        break;
      case 7: want[2] = 0x11; break;
      default: break;
    }
    EXPECT_EQ(get_bytes(kRequest, 198), want) << "mode " << mode;
    // The day moves on only with the action that hands over cars. It is set back to 40 for each
    // mode, so one mode's step cannot hide in the next.
    EXPECT_EQ(lw(kDay), action == 4 ? 41u : 40u) << "mode " << mode;
    EXPECT_EQ(notes(), (std::vector<uint32_t>{0x80054f04, notes_of[action]})) << "mode " << mode;
    if (action == 5 || action == 6) { EXPECT_EQ(SlotLog::args[1][1], 0x22u); }  // F and G print w
  }
}

TEST_F(RaceRequestTest, ModesOutsideTheTableWriteOnlyKindAndMode) {
  // The table has slots 0 to 7 for modes -1 to 6. Mode 7 would be slot 8, the first past the end,
  // and 0xFFFFFFFE, which is -2, falls just before the start.
  for (uint32_t mode : {7u, 0xFFFFFFFEu, 200u}) {
    fill();
    SlotLog::log.clear(), SlotLog::args.clear();
    guest_call(tamenu_800246cc, {mode, 0x11, 0, 0, 0x22});
    std::vector<uint8_t> want(198, 0xEE);
    want[0] = 2, want[1] = uint8_t(mode);
    EXPECT_EQ(get_bytes(kRequest, 198), want) << mode;
    EXPECT_EQ(notes(), (std::vector<uint32_t>{0x80054f04}));
  }
}

TEST_F(RaceRequestTest, TheRedrawnGarageReachesItByAddress) {
  sw(kModeTable + 8, action_at(1));  // mode 1: action B (swapped with mode 3's)
  // Slot 5 held action 1 until now, so the exchange leaves each action in the table once.
  sw(kModeTable + 20, action_at(4));
  fill();
  // Goes through the guest address instead of the routine's name, so it also covers the lookup
  // that indirect callers depend on. The fifth argument, 9, must arrive in byte 5.
  guest_call_at(0x800246cc, {1, 0, 0, 0, 9});
  EXPECT_EQ(lbu(kRequest), 2u);
  EXPECT_EQ(lbu(kRequest + 1), 1u);
  EXPECT_EQ(lbu(kRequest + 4), 0u);
  EXPECT_EQ(lbu(kRequest + 5), 9u);
}

// --- The start page and the race start

TEST_F(RaceRequestTest, TheRaceStartHandsOverBothCarsWithTheirOptions) {
  // The race start passes mode 2, which reads slot 3, at offset 12. Without the exchange that slot
  // names action 0, which copies no cars.
  sw(kModeTable + 12, action_at(4));  // mode 2: action E (swapped with mode 1's)
  sw(kModeTable + 8, action_at(0));
  calls_.add(TA_SLOT(tamenu_8001bc40), "end request");
  calls_.add(TA_SLOT(tamenu_8004530c), "free");
  cars(0, 3), cars(1, 5);
  sh(car_at(0, 2), 0x1010), sh(car_at(1, 4), 0x0033);
  // Byte 93 of each car gets a 7 that neither option can have. The request must show the columns'
  // options there, 1 and 0, so a plain copy of the car would fail.
  sb(car_at(0, 2) + 93, 7), sb(car_at(1, 4) + 93, 7);
  set(kCursor, 0, 2), set(kCursor, 1, 4), set(kOption, 0, 1), set(kOption, 1, 0), set(kLink, 0, 6);
  sw(kFlags, 0x10);
  sw(kDay, 3);
  guest_call(tamenu_80019b34);
  EXPECT_EQ(lbu(kRequest + 1), 2u);
  EXPECT_EQ(lbu(kRequest + 4), 6u);  // the link index
  EXPECT_EQ(lhu(kRequest + 6), 0x1011u);
  EXPECT_EQ(lhu(kRequest + 102), 0x0034u);
  EXPECT_EQ(lbu(kRequest + 6 + 93), 1u);
  EXPECT_EQ(lbu(kRequest + 102 + 93), 0u);
  EXPECT_EQ(lhu(kResult), 5u);
  // Bits 31 and 1 are added and bit 4, set beforehand, survives: the flags are merged, not
  // overwritten.
  EXPECT_EQ(lw(kFlags), 0x80000012u);
  EXPECT_EQ(lw(kDay), 4u);
  std::vector<uint32_t> freed;
  for (size_t i = 0; i < SlotLog::log.size(); ++i)
    if (SlotLog::log[i] == "free") freed.push_back(SlotLog::args[i][0]);
  EXPECT_EQ(freed, (std::vector<uint32_t>{kWork, kBuffer}));
  // The card request lives inside the record at offset 22, so it has to be ended while the record
  // is still valid.
  EXPECT_EQ(calls_.first("end request")[0], kWork + 22);
}

// The chosen link is a pointer to a name, looked up among ten names reached through a pointer
// table. The result is the index of the match, or 10 when none matches.
TEST_F(VersusTest, TheStartLinkIndex) {
  calls_.add(TA_SLOT(tamenu_8004f860), "print");
  for (uint32_t i = 0; i < 10; ++i) {
    put_str(0x80131000 + 16 * i, "RACE" + std::to_string(i));
    sw(0x800584b4 + 4 * i, 0x80131000 + 16 * i);
  }
  sw(0x800a7aec, 0);
  guest_call(tamenu_80019854);
  EXPECT_EQ(get(kLink), 0);  // no link chosen: kept
  // The planted name is RACE7, so a match here means letter case is ignored.
  put_str(0x80132000, "race7");
  sw(0x800a7aec, 0x80132000);
  guest_call(tamenu_80019854);
  EXPECT_EQ(get(kLink), 7);
  // RACE1 is a prefix of this name. The answer 10 instead of 1 shows that whole names are
  // compared.
  put_str(0x80132000, "RACE10");
  guest_call(tamenu_80019854);
  EXPECT_EQ(get(kLink), 10);  // none of them
}

// --- The card logic

class VersusCardTest : public VersusTest {
 protected:
  // The card layer is replaced by answers each test sets in advance. Both columns begin in state
  // 6, where a card is to be asked for.
  void SetUp() override {
    VersusTest::SetUp();
    calls_.add(TA_SLOT(tamenu_8001ba2c), "poll", 0, [this](CPU* cpu) { cpu->v0() = answer_; });
    calls_.add(TA_SLOT(tamenu_8001ba1c), "ask", 0, [](CPU* cpu) { sh(cpu->a0() + 2, 1); });
    calls_.add(TA_SLOT(tamenu_8001baec), "read", 0, [this](CPU* cpu) { cpu->v0() = start_; });
    calls_.add(TA_SLOT(tamenu_8001bc6c), "check", 0, [this](CPU* cpu) { cpu->v0() = check_; });
    calls_.add(TA_SLOT(tamenu_8001274c), "convert");
    calls_.add(TA_SLOT(tamenu_8001bc40), "end", 0, [](CPU* cpu) { sh(cpu->a0() + 2, 0); });
    calls_.add(TA_SLOT(tamenu_80019c18), "leave");
    calls_.add(TA_SLOT(tamenu_800123bc), "sound");
    calls_.add(TA_SLOT(tamenu_80019ac4), "start page");
    set(kState, 0, 6), set(kState, 1, 6);
  }
  // Runs one pass of the card logic with a fresh log. The result is 1 when the screen was left
  // during the pass and 0 otherwise.
  uint32_t logic() {
    SlotLog::log.clear(), SlotLog::args.clear();
    return guest_call(tamenu_80019330, {kWork}).v0;
  }
  // A save of `count` cars in the buffer, its first car's word `first`.
  void save(int32_t count, uint16_t first = 0x0102) {
    // The count and the first car are both counted from byte 512 of the buffer, which is where the
    // saved data starts.
    sh(kBuffer + 512 + 26, uint32_t(count));
    sh(kBuffer + 512 + 428, first);
  }
  // The defaults describe a good card: the poll says ready, the read starts, and the check value
  // matches.
  uint32_t answer_ = 1, start_ = 0, check_ = 1;
};

TEST_F(VersusCardTest, ACardIsAskedForReadVerifiedAndListed) {
  save(3);
  logic();  // state 6: the request for slot 0 (port 0)
  EXPECT_EQ(calls_.first("ask"), (std::array<uint32_t, 4>{kWork + 22, 0, 0, 0}));
  EXPECT_EQ(get(kState, 0), 7);
  logic();  // ready: the read starts
  EXPECT_EQ(get(kState, 0), 8);
  logic();  // ready: verified, copied
  EXPECT_EQ(get(kState, 0), 0);
  EXPECT_EQ(lhu(count_at(0)), 3u);
  EXPECT_EQ(lhu(car_at(0, 0)), 0x0102u);
  EXPECT_EQ(get(kServed), 1);  // then the other slot, port 4
  logic();
  // The second argument of the ask is the port: 0 for column 0 and 4 for column 1.
  EXPECT_EQ(SlotLog::args[1][1], 4u);
  EXPECT_EQ(get(kState, 1), 7);
}

TEST_F(VersusCardTest, AnswersZeroAndFourWait) {
  set(kState, 0, 7);
  set(kReqState, 0, 1);
  // Nothing may change on these answers: the request stays open and the column stays in state 7,
  // so the next pass simply polls again.
  for (uint32_t a : {0u, 4u, 9u}) {
    answer_ = a;
    logic();
    EXPECT_FALSE(called("read")) << a;
    EXPECT_EQ(get(kState, 0), 7) << a;
    EXPECT_EQ(get(kReqState), 1) << a;
  }
}

TEST_F(VersusCardTest, CardFailuresBecomeMessages) {
  // Each row is the poll's answer, the column's state and the message expected. The state matters:
  // answer 2 gives message 2 while waiting for the card but message 4 once the read is running.
  const uint32_t cases[][3] = {{2, 7, 2}, {3, 7, 1}, {5, 7, 3}, {2, 8, 4}, {5, 8, 4}};
  for (const auto& c : cases) {
    set(kState, 0, int32_t(c[1])), set(kReqState, 0, 1), set(kServed, 0, 0);
    answer_ = c[0];
    logic();
    EXPECT_EQ(get(kState, 0), 1) << c[0];
    EXPECT_EQ(get(kMessage, 0), int32_t(c[2])) << c[0];
    EXPECT_TRUE(called("end")) << c[0];
  }
  // a column past its card keeps its state
  set(kState, 0, 0), set(kReqState, 0, 1), set(kServed, 0, 0), set(kMessage, 0, 0);
  answer_ = 3;
  logic();
  EXPECT_EQ(get(kState, 0), 0);
}

TEST_F(VersusCardTest, TheReadsFailuresAndTheSavesFaults) {
  struct Case {
    uint32_t start, check;
    int32_t count;
    int32_t state, message;
    uint32_t listed;
  } cases[] = {
      {1, 1, 3, 1, 6, 0},   // the file does not open
      {2, 1, 3, 1, 4, 0},   // the card is not ready
      {0, 0, 3, 1, 5, 0},   // wrong check value: nothing copied
      {0, 1, 0, 1, 7, 0},   // no cars
      {0, 1, -4, 1, 7, 0},  // a negative count is none
      {0, 1, 32767, 0, 0, 100},  // a crafted count lists the garage's 100 cars
  };
  for (const Case& c : cases) {
    set(kState, 0, 7), set(kMessage, 0, 0), set(kServed, 0, 0), set(kReqState, 0, 1);
    // The marker in the count shows whether the save was copied. After a wrong check value it must
    // still be 0xAAAA.
    sh(count_at(0), 0xAAAA);
    start_ = c.start, check_ = c.check;
    save(c.count);
    logic();
    // Only a read that started reaches state 8, and checking the save takes a second pass. A
    // failed start has already turned into a message in the first.
    if (get(kState, 0) == 8) logic();
    EXPECT_EQ(get(kState, 0), c.state) << c.count;
    EXPECT_EQ(get(kMessage, 0), c.message) << c.count;
    if (c.check == 0) {
      EXPECT_EQ(lhu(count_at(0)), 0xAAAAu);
      EXPECT_NE(last_log_line().find("check value"), std::string::npos);
    }
    if (c.listed == 100) { EXPECT_NE(last_log_line().find("32767"), std::string::npos); }
  }
  // the crafted count bounds the cursor's moves
  set(kState, 0, 0), set(kCursor, 0, 99), set(kTop, 0, 91);
  // Cursor 99 is the last of 100 cars. If the raw 32767 were the limit, this press would move on
  // to a car outside the column's block.
  press(0, 0x40);
  EXPECT_EQ(get(kCursor, 0), 99);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{6}));
}

TEST_F(VersusCardTest, BothReadyGoToTheFinalChoiceInOneCall) {
  set(kState, 0, 3), set(kState, 1, 2), set(kChoice, 0, 1);
  // Column 0 is ready but column 1 is still at its option, so nothing moves. Once both are in
  // state 3, a single pass takes both to 5 and clears the choice, so the final question starts on
  // its first answer.
  logic();
  EXPECT_EQ(get(kState, 0), 3);
  set(kState, 1, 3);
  logic();
  EXPECT_EQ(get(kState, 0), 5);
  EXPECT_EQ(get(kState, 1), 5);
  EXPECT_EQ(get(kChoice, 0), 0);
}

TEST_F(VersusCardTest, AQuitWaitsForTheOtherCard) {
  set(kState, 0, 4), set(kState, 1, 7), set(kServed, 0, 1), set(kReqState, 0, 1);
  // Answer 0 keeps column 1's card request pending. The quit is held back until that column is out
  // of its card states, and only then does the pass return 1.
  answer_ = 0;
  EXPECT_EQ(logic(), 0u);
  EXPECT_FALSE(called("leave"));
  press(0, 0x6000);  // the quitting column takes no input
  EXPECT_TRUE(SlotLog::log.empty());
  set(kState, 1, 0);
  EXPECT_EQ(logic(), 1u);
  EXPECT_TRUE(called("leave"));
}

// --- The column input

TEST_F(VersusCardTest, TheCarList) {
  set(kState, 0, 0);
  cars(0, 12);
  press(0, 0x10);  // above the first car
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{6}));
  // Nine rows are visible, so eight steps reach row 8 with the top row still at 0. The ninth step
  // gives cursor 9 and top 1.
  for (int i = 1; i <= 8; ++i) press(0, 0x40, 26);
  EXPECT_EQ(get(kCursor, 0), 8);
  EXPECT_EQ(get(kTop, 0), 0);
  press(0, 0x40);  // from row top + 8 the top row moves
  EXPECT_EQ(get(kCursor, 0), 9);
  EXPECT_EQ(get(kTop, 0), 1);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{0}));
  set(kCursor, 0, 11);
  press(0, 0x40);  // past the last car
  EXPECT_EQ(get(kCursor, 0), 11);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{6}));
  set(kCursor, 0, 1);
  // The top row is still 1 from the scroll above. Moving the cursor up to 0 must pull it along, or
  // the chosen car would be off the screen.
  press(0, 0x10);
  EXPECT_EQ(get(kTop, 0), 0);
  press(0, 0x6000, 26);  // confirm acts on a repeat too
  EXPECT_EQ(get(kState, 0), 2);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{5}));
}

TEST_F(VersusCardTest, TheOptionAndBack) {
  set(kState, 1, 2), set(kCursor, 1, 3);
  press(1, 0x20);
  EXPECT_EQ(get(kOption, 1), 1);
  // The option stops at 1 instead of wrapping round; the refused step plays sound 6, as a refused
  // move in the list does.
  press(1, 0x20);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{6}));
  press(1, 0x9000);  // back in state 2: silent
  EXPECT_EQ(get(kState, 1), 0);
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(get(kCursor, 1), 3);
  set(kState, 1, 2), set(kChoice, 1, 1);
  // The choice was 1 beforehand. Confirming clears it, so a value left from an earlier question
  // cannot preselect an answer in the next.
  press(1, 0x6000);
  EXPECT_EQ(get(kState, 1), 3);
  EXPECT_EQ(get(kChoice, 1), 0);
}

TEST_F(VersusCardTest, TheMessageRetryAndQuit) {
  set(kState, 0, 1), set(kMessage, 0, 5), set(kCursor, 0, 4), set(kTop, 0, 2);
  // The choice is already 0, so a step to the left is refused.
  press(0, 0x80);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{6}));
  press(0, 0x6000, 26);  // a repeat confirms nothing here
  EXPECT_EQ(get(kState, 0), 1);
  // Choice 0 is retry and leads back to state 6, while choice 1 further down is quit and leads to
  // state 4. The press changes only the state; the reset of the list comes with the next pass of
  // the logic.
  press(0, 0x6000);
  EXPECT_EQ(get(kState, 0), 6);
  set(kChoice, 0, 1);
  set(kServed, 0, 0);
  logic();  // retry: cursor, top row and choice reset, the card asked for again
  EXPECT_EQ(get(kCursor, 0), 0);
  EXPECT_EQ(get(kTop, 0), 0);
  EXPECT_EQ(get(kChoice, 0), 0);
  EXPECT_EQ(get(kState, 0), 7);
  set(kState, 0, 1), set(kChoice, 0, 1);
  press(0, 0x6000);
  EXPECT_EQ(get(kState, 0), 4);
}

TEST_F(VersusCardTest, OnlyTheFirstPlayerDecidesTheFinalChoice) {
  set(kState, 0, 5), set(kState, 1, 5);
  // The second column's buttons must not even make a sound here, hence the check for an empty log.
  press(1, 0x6000);
  press(1, 0x20);
  EXPECT_TRUE(SlotLog::log.empty());
  press(0, 0x20);
  EXPECT_EQ(get(kChoice, 0), 1);
  press(0, 0x6000);  // quit
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{5, 3}));
  EXPECT_EQ(get(kState, 0), 4);
  set(kState, 0, 5), set(kChoice, 0, 0);
  press(0, 0x6000);
  EXPECT_TRUE(called("start page"));
}

TEST_F(VersusCardTest, AnInputWordOfNoActionGoesToTheJumpDispatch) {
  uint32_t seen = 0;
  // Storing the column plus one tells "not called", which stays 0, from "called for column 0".
  // Column 1 therefore gives 2.
  StandIn other(0x80170000u, [&](CPU* cpu) { seen = cpu->a2() + 1; });
  sw(kInputTable + 12, 0x80170000);
  set(kState, 1, 3);
  press(1, 0x10);
  EXPECT_EQ(seen, 2u);
}

// --- Opening and leaving

TEST_F(VersusTest, WithoutRoomTheScreenIsNotOpened) {
  calls_.add(TA_SLOT(tamenu_800123bc), "sound");
  calls_.add(TA_SLOT(tamenu_8001bd48), "page");
  calls_.add(TA_SLOT(tamenu_8004530c), "free");
  uint32_t given = 0;
  calls_.add(TA_SLOT(tamenu_80045398), "alloc", 0, [&given](CPU* cpu) {
    // Only the request for 22200 bytes, the record, succeeds. The opening is left holding one
    // block of two, the case where a block could leak.
    cpu->v0() = cpu->a0() == 22200 ? 0x80140000 : 0;  // the buffer does not fit
    given += cpu->a0() == 22200;
  });
  sw(0x800a7844, 0x8001fda4);
  sh(0x800a7854, 30);
  sb(0x80058d18, 0), sb(0x800584e9, 0);
  // Markers stand in the pointer cells, so a failed opening that stored its record anyway would be
  // seen.
  sw(kWorkCell, 0x11), sw(kBufferCell, 0x22);
  guest_call(tamenu_80019c84);
  EXPECT_EQ(lw(0x800a7844), 0x8001fda4u);
  EXPECT_EQ(lhu(0x800a7854), 30u);
  EXPECT_EQ(lbu(0x80058d18), 0u);
  EXPECT_EQ(lbu(0x800584e9), 0u);
  EXPECT_EQ(lw(kWorkCell), 0x11u);
  EXPECT_EQ(calls_.first("sound")[0], 6u);
  EXPECT_EQ(calls_.first("free")[0], 0x80140000u);  // the record it got is given back
  EXPECT_FALSE(called("page"));
  EXPECT_NE(last_log_line().find("not opened"), std::string::npos);
}

TEST_F(VersusTest, OpeningStartsBothColumnsOnTheirCards) {
  calls_.add(TA_SLOT(tamenu_8001bd48), "page");
  calls_.add(TA_SLOT(tamenu_80045398), "alloc", 0,
             [](CPU* cpu) { cpu->v0() = cpu->a0() == 22200 ? kWork : kBuffer; });
  // The fresh block is filled with a pattern, so a field that reads as 0 or 6 afterwards was set
  // by the opening itself.
  for (uint32_t b = 0; b < 22200; b += 4) sw(kWork + b, 0x5A5A5A5A);
  sw(0x800a7844, 0x8001fda4);
  sh(0x800a7854, 30);
  guest_call(tamenu_80019c84);
  EXPECT_EQ(lw(0x800a7844), 0x800198d4u);
  // The former handler is kept in this cell, and leaving the screen puts it back.
  EXPECT_EQ(lw(0x80082018), 0x8001fda4u);
  EXPECT_EQ(lbu(0x80058d18), 1u);
  EXPECT_EQ(lbu(0x800584e9), 1u);
  EXPECT_EQ(get(kState, 0), 6);
  EXPECT_EQ(get(kState, 1), 6);
  EXPECT_EQ(get(kServed), 0);
  EXPECT_EQ(get_bytes(kWork + 22, 6), std::vector<uint8_t>(6, 0));
  EXPECT_EQ(lhu(0x800a7850), 30u);
  // 0x800a7854 holds the current page and 0x800a7850 the one before it, so opening moves 30 across
  // and writes 46.
  EXPECT_EQ(lhu(0x800a7854), 46u);
  EXPECT_EQ(calls_.first("page")[0], 0x80053dccu);
  EXPECT_EQ(lw(kBufferCell), kBuffer);
}

// --- The drawing of the columns

class VersusDrawTest : public VersusTest {
 protected:
  // Both columns start in state 9, one past the nine-entry drawing table, so a test sees output
  // only from the columns it puts in another state.
  void SetUp() override {
    VersusTest::SetUp();
    // synthetic drawing table: list, message, option, steady, status, final, status x 3
    const uint32_t draws[9] = {0x80018f10, 0x80018f44, 0x80018efc, 0x80018ef8, 0x80018f60,
                               0x80018ee8, 0x80018f60, 0x80018f60, 0x80018f60};
    for (uint32_t s = 0; s < 9; ++s) sw(kDrawTable + 4 * s, draws[s]);
    const int16_t columns[2][4] = {{20, 100, 300, 400}, {340, 100, 620, 400}};
    for (uint32_t k = 0; k < 2; ++k)
      for (uint32_t i = 0; i < 4; ++i) sh(0x80058428 + 8 * k + 2 * i, uint32_t(int32_t(columns[k][i])));
    // Twenty pointers in a row serve three lists: titles from T0, state texts from T2 and message
    // texts from T11. State 6 therefore prints T8.
    for (uint32_t i = 0; i < 20; ++i) {
      put_str(0x80133000 + 16 * i, "T" + std::to_string(i));
      sw(0x80058438 + 4 * i, 0x80133000 + 16 * i);  // titles, state and message texts
    }
    calls_.add(TA_SLOT(tamenu_8001ac3c), "size");
    calls_.add(TA_SLOT(tamenu_8001ad54), "colour");
    calls_.add(TA_SLOT(tamenu_8001b074), "width", 40);
    calls_.add(TA_SLOT(tamenu_8001b280), "text", 0, [this](CPU* cpu) {
      texts_.push_back(get_str(cpu->a3()));
      xs_.push_back(cpu->a1()), ys_.push_back(cpu->a2());
    });
    calls_.add(TA_SLOT(tamenu_800186dc), "label");
    calls_.add(TA_SLOT(tamenu_80032458), "outline");
    calls_.add(TA_SLOT(tamenu_80031edc), "fill", 0, [this](CPU* cpu) {
      // Each entry is the left, top, right and bottom of the filled box, then its colour.
      fills_.push_back({lhu(cpu->a1()), lhu(cpu->a1() + 2), lhu(cpu->a1() + 4), lhu(cpu->a1() + 6), cpu->a2()});
    });
    calls_.add(TA_SLOT(tamenu_80018aa0), "name", 0, [](CPU* cpu) {
      // Recovers the car's index from its address. The remainder by 11080 removes the column, so
      // car 3 is CAR3 in both.
      put_str(cpu->a1(), "CAR" + std::to_string((cpu->a0() - kWork - 452) % 11080 / 96));
    });
    set(kState, 0, 9), set(kState, 1, 9);
  }
  void draw() {
    SlotLog::log.clear(), SlotLog::args.clear(), SlotLog::stack.clear();
    fills_.clear(), texts_.clear(), xs_.clear(), ys_.clear();
    guest_call(tamenu_80018ff8, {kWork, 0x800a9000});
  }
  std::vector<std::string> texts() const { return texts_; }
  std::vector<std::array<uint32_t, 5>> fills_;
  std::vector<std::string> texts_;
  std::vector<uint32_t> xs_, ys_;
};

TEST_F(VersusDrawTest, TheCursorBarPulses) {
  set(kState, 0, 0);
  cars(0, 3);
  set(kCursor, 0, 1);
  // P(n): e = (n & 63) * 8; 255 - e below 256, else e - 255
  const uint32_t cases[][2] = {{0, 255}, {31, 7}, {32, 1}, {63, 249}, {64, 255}};
  for (const auto& c : cases) {
    set(kFrames, 0, int32_t(c[0]));
    draw();
    ASSERT_EQ(fills_.size(), 1u);
    // The cursor is on row 1, so the bar runs from y = 100 + 16 to 132 and spans the column from
    // 20 to 300.
    EXPECT_EQ(fills_[0], (std::array<uint32_t, 5>{20, 116, 300, 132, c[1]})) << c[0];
    EXPECT_EQ(get(kFrames), int32_t(c[0]) + 1);
  }
}

TEST_F(VersusDrawTest, TheListShowsNineRowsAsFarAsTheCars) {
  set(kState, 1, 0);
  cars(1, 3);
  draw();
  EXPECT_EQ(texts(), (std::vector<std::string>{"CAR0", "CAR1", "CAR2"}));
  cars(1, 20);
  set(kTop, 1, 11), set(kCursor, 1, 12);
  draw();
  std::vector<std::string> want;
  // Top row 11 and nine rows end at car 19, the last of 20.
  for (int i = 11; i <= 19; ++i) want.push_back("CAR" + std::to_string(i));
  EXPECT_EQ(texts(), want);
  // row i at (left + 2, top + 16 i)
  for (size_t row = 0; row < xs_.size(); ++row) {
    EXPECT_EQ(xs_[row], 342u);
    EXPECT_EQ(ys_[row], 100u + 16 * uint32_t(row));
  }
  cars(1, 32767);  // a crafted count: no row past the garage
  set(kTop, 1, 95), set(kCursor, 1, 99);
  draw();
  // From top row 95 only cars 95 to 99 remain, so five names are drawn and not nine.
  EXPECT_EQ(texts().size(), 5u);
}

TEST_F(VersusDrawTest, TheServedColumnsTitlePulses) {
  set(kState, 0, 6), set(kState, 1, 7), set(kServed, 0, 1), set(kFrames, 0, 31);
  draw();
  std::vector<uint32_t> colours;
  for (size_t i = 0; i < SlotLog::log.size(); ++i)
    if (SlotLog::log[i] == "colour") colours.push_back(SlotLog::args[i][0]);
  // grey first, then per column the title and the state text
  EXPECT_EQ(colours, (std::vector<uint32_t>{0x808080, 0x808000, 0x808080, 0x800700, 0x808080}));
  EXPECT_EQ(texts(), (std::vector<std::string>{"T0", "T8", "T1", "T9"}));  // titles, state texts 6 and 7
  // centred: 20 + (280 - 40) / 2
  EXPECT_EQ(xs_[0], 140u);
  EXPECT_EQ(ys_[0], 116u);  // the title at y + 16, the state text at y + 64
  EXPECT_EQ(ys_[1], 164u);
}

TEST_F(VersusDrawTest, AStateOfNoDrawingDrawsNothing) {
  set(kFrames, 0, 7);
  draw();
  for (const std::string& s : SlotLog::log) EXPECT_TRUE(s == "colour" || s == "size") << s;
  // The frame counter advances even when neither column draws, so the pulse does not depend on the
  // states.
  EXPECT_EQ(get(kFrames), 8);
}

TEST_F(VersusDrawTest, TheFinalPairFillsBeforeOutlinesBeforeLabels) {
  set(kState, 0, 5), set(kState, 1, 5), set(kChoice, 0, 1);
  cars(0, 1), cars(1, 1);
  // The first two of these halfwords replace the last of the twenty text pointers, so T19 cannot
  // be used in a test that plants the boxes.
  for (uint32_t i = 0; i < 16; ++i) sh(0x80058484 + 2 * i, 10 * i);
  set(kFrames, 0, 32);
  draw();
  // the GPU meets packets linked later first: labels are linked first
  std::vector<std::string> order;
  for (const std::string& s : SlotLog::log)
    if (s == "label" || s == "outline" || s == "fill")
      if (order.empty() || order.back() != s) order.push_back(s);
  // (runs of one kind counted once: the cursor bar's fill follows each option pair's)
  // column 0: final pair, option pair; column 1 has no final pair
  EXPECT_EQ(order, (std::vector<std::string>{"label", "outline", "fill", "label", "outline", "fill", "label",
                                             "outline", "fill"}));
  // the final pair: the second box lit by P(32) = 1, the first black
  EXPECT_EQ(fills_[0][4], 0u);
  // The brightness is repeated in two bytes: 1 becomes 0x0101, and the steady 255 becomes 0xFFFF.
  EXPECT_EQ(fills_[1][4], 0x0101u);
  EXPECT_EQ(fills_[1][0], 40u);  // the box at 0x8005848c, the fifth of the planted values
  // the option pair steady: option 0 lit at full brightness
  EXPECT_EQ(fills_[2][4], 0xFFFFu);
}

TEST_F(VersusDrawTest, TheMessageColumn) {
  set(kState, 1, 1), set(kMessage, 1, 7), set(kChoice, 1, 0), set(kFrames, 0, 0);
  draw();
  EXPECT_EQ(texts()[1], "T18");  // message text 7: 0x80058464 + 28 is the 19th planted word
  ASSERT_EQ(fills_.size(), 2u);
  // the retry box (cx - 96, y + 108) - (cx, y + 132), cx = 480
  EXPECT_EQ(fills_[0], (std::array<uint32_t, 5>{384, 208, 480, 232, 0xFFFF}));
  // Choice 0 lights the retry box, so the quit box beside it, from 480 to 576, stays black.
  EXPECT_EQ(fills_[1], (std::array<uint32_t, 5>{480, 208, 576, 232, 0}));
}

}  // namespace

namespace {

class VersusPagesTest : public VersusTest {
 protected:
  void SetUp() override {
    VersusTest::SetUp();
    calls_.add(TA_SLOT(tamenu_800123bc), "sound");
    calls_.add(TA_SLOT(tamenu_8001bd48), "page");
    calls_.add(TA_SLOT(tamenu_8001b93c), "frame step");
    calls_.add(TA_SLOT(tamenu_8001bc40), "end");
    calls_.add(TA_SLOT(tamenu_8004530c), "free");
    calls_.add(TA_SLOT(tamenu_80019854), "link");
    calls_.add(TA_SLOT(tamenu_80019b34), "race");
    sw(0x80082018, 0x8001fda4);
    sh(0x800a7854, 46);
    sb(0x80058d18, 1), sb(0x800584e9, 1);
  }
  void event(uint32_t kind, uint32_t buttons) {
    // For these handlers the word at +4 is the address passed on to the frame step, not a column
    // number as in press().
    sw(kInput, kind), sw(kInput + 4, 0x800a9000), sw(kInput + 12, buttons);
    SlotLog::log.clear(), SlotLog::args.clear();
    guest_call(tamenu_80019924, {kInput});
  }
};

TEST_F(VersusPagesTest, TheStartPageOpensWithOneController) {
  guest_call(tamenu_80019ac4);
  EXPECT_EQ(lw(0x800a7844), 0x80019924u);
  EXPECT_EQ(lbu(0x80058d18), 0u);
  EXPECT_EQ(lbu(0x800584e9), 0u);
  EXPECT_EQ(lhu(0x800a7850), 46u);
  EXPECT_EQ(lhu(0x800a7854), 662u);
  EXPECT_EQ(calls_.first("page")[0], 0x80053dd4u);
}

TEST_F(VersusPagesTest, TheStartPagesHandler) {
  event(3, 0);
  EXPECT_EQ(SlotLog::calls(), (Calls{{"frame step", 0x800a9000, 0}}));
  event(24, 0x6000);
  // The link must be looked up before the race start, which copies its index into the request.
  EXPECT_EQ(SlotLog::log, (std::vector<std::string>{"sound", "link", "race"}));
  EXPECT_EQ(SlotLog::args[0][0], 5u);
  event(26, 0x6000);  // a repeat starts nothing
  EXPECT_TRUE(SlotLog::log.empty());
  sh(0x800a7854, 662);
  event(24, 0x9000 | 0x6000);  // back before confirm: the screen is left for page 12
  EXPECT_EQ(SlotLog::args[0][0], 3u);
  EXPECT_EQ(lw(0x800a7844), 0x8001fda4u);
  EXPECT_EQ(lhu(0x800a7850), 662u);
  EXPECT_EQ(lhu(0x800a7854), 12u);
  EXPECT_EQ(calls_.first("page")[0], 0x80053de4u);
  EXPECT_EQ(calls_.first("end")[0], kWork + 22);
  EXPECT_EQ(lbu(0x80058d18), 0u);
  EXPECT_EQ(lbu(0x800584e9), 0u);
  for (const std::string& s : SlotLog::log) EXPECT_NE(s, "race");
}

TEST_F(VersusPagesTest, LeavingInTheCardLogicSkipsTheDrawing) {
  calls_.add(TA_SLOT(tamenu_80018ff8), "columns");
  set(kState, 0, 4), set(kState, 1, 0);
  sw(kInput, 3), sw(kInput + 4, 0x800a9000);
  SlotLog::log.clear();
  // The routine that leaves the screen is not replaced in this fixture, so the page really changes
  // to 12. Drawing after that would use a record the screen has already given up.
  guest_call(tamenu_800198d4, {kInput});
  for (const std::string& s : SlotLog::log) EXPECT_NE(s, "columns");
  EXPECT_EQ(lhu(0x800a7854), 12u);
  set(kState, 0, 0);
  SlotLog::log.clear();
  // The free is only logged here, so the record is still intact and can serve a normal frame: the
  // columns first, then the frame step.
  guest_call(tamenu_800198d4, {kInput});
  EXPECT_EQ(SlotLog::log, (std::vector<std::string>{"columns", "frame step"}));
}

}  // namespace
