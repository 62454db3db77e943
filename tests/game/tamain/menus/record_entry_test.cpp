// The record name entry after a race event and the new-car screen, on
// synthetic memory with taos's menu cells poisoned. The keyboard's input is
// a stand-in answering as a test asks; names are copied by the game's own
// string copy. The storing-case table is plausible, not the disc's.
#include "game/common/menus/menu_work.h"
#include "game/common/sdk/pad/pad_input.h"
#include "record_entry_test.routines.h"
#include "runtime/services.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <string>
#include <vector>

namespace {

namespace ts = tamain_screen;

// Drives the name entry and the new-car screen as guest code and checks which records receive the
// name and which screen follows. For the entry, event() sets the race's kind, flags and rank, and
// answer_ decides what the keyboard reports. When the name is finished, the kind selects a storing
// case from a table of code addresses, and the next screen is pushed. The second fixture runs the
// new-car set-up and init itself, so its tests begin with a filled record and a counter at 0.
constexpr uint32_t kW = 0x801d300c, kName = kW + 0x30, kNewCar = kW + 0x130;
constexpr uint32_t kKeyboard = 0x800919b0, kLastName = 0x800cffb8;
constexpr uint32_t kStoreCases = 0x8008cb10;
constexpr uint32_t kK = 0x80033750, kL = 0x800337b8, kM = 0x80033824, kN = 0x800338a8, kP = 0x80033904;
constexpr uint32_t kFollowOn = 0x800921b4, kNewCarScreen = 0x8009228c, kNewCarCell = 0x800b533c;
constexpr uint32_t kRecordA = 0x80120000, kRecordB = 0x80120100, kTable = 0x80121000;
constexpr uint32_t kPressed = ts::kMW + kMenuPad1 + kPadPressed;
constexpr uint32_t kOt = 0x80124000;

class RecordEntryTest : public TamainScreenTest {
 protected:
  void SetUp() override {
    TamainScreenTest::SetUp();
    sw(ts::kCell, ts::kMW);
    // While this byte is 0 the entry does not read the keyboard, so the tests need it set before a
    // name can be finished.
    sb(ts::kMW + kMenuInputLive, 1);
    // The index is the race kind, 0 to 8. Kinds 0 and 2 take case K, 1 and 6 take M, 3 and 4 take
    // N, and 5, 7 and 8 take L.
    const uint32_t cases[9] = {kK, kM, kK, kN, kN, kL, kM, kL, kL};
    for (uint32_t i = 0; i < 9; ++i) sw(kStoreCases + 4 * i, cases[i]);
    sw(kW + 0x14, kRecordA);
    sw(kW + 0x18, kRecordB);
    put_str(kName, "ZED");
    put_str(kLastName, "OLDNAME");
    // Fills with full stops and no terminator, so any byte a store writes stands out. Record B
    // lies 0x100 behind record A and is covered by the same 0x300 bytes.
    for (uint32_t i = 0; i < 0x300; i += 4) sw(kRecordA + i, 0x2E2E2E2E), sw(kTable + i, 0x2E2E2E2E);
  }
  void event(int kind, uint32_t flags, int16_t rank, uint32_t bonus = 0) {
    sb(kW + 0x10, uint32_t(kind));
    sb(kW + 0x11, flags);
    sh(kW + 0x12, uint32_t(rank));
    sb(kW + 0x0f, bonus);
  }
  uint32_t answer_ = 0;  // the keyboard's result
  StandIn print_{TA_SLOT(tamain_8008b840)};
  StandIn keep_{TA_SLOT(tamain_8003a2cc)};
  StandIn effect_{TA_SLOT(tamain_80035740)};
  StandIn push_{TA_SLOT(tamain_800352a4)};
  // answer_ is read at the time of the call, so a test can change the keyboard's result between
  // two calls. 0 means a finished name, 0xFFFFFFFF one still being typed.
  StandIn keys_{TA_SLOT(tamain_8003c378), [this](CPU* cpu) { ret(cpu, answer_); }};
};

TEST_F(RecordEntryTest, ShortRecordKindsAndUnknownKindsTakeThreeBoxesTheOthersAnElevenLetterName) {
  StandIn setup(TA_SLOT(tamain_8003c2dc));
  StandIn start(TA_SLOT(tamain_8003c300));
  // Goes beyond the table's 0 to 8 on both sides. The kind is stored as a byte, so -2 becomes
  // 0xFE, and such values must fall back to the three boxes.
  for (int kind = -2; kind <= 10; ++kind) {
    const size_t before = setup.calls().size(), started = start.calls().size();
    event(kind, 0, -1);
    EXPECT_EQ(guest_call(tamain_800339e4).v0, 0u);
    ASSERT_EQ(setup.calls().size(), before + 1);
    const StandIn::Call& c = setup.calls().back();
    // These are the kinds whose storing cases, L and N, also keep the name. It is offered again
    // here: only the long form is started with the last name.
    const bool long_name = kind == 3 || kind == 4 || kind == 5 || kind == 7 || kind == 8;
    EXPECT_EQ(c[0], kKeyboard);
    EXPECT_EQ(c[1], long_name ? 11u : 3u) << kind;
    EXPECT_EQ(c[2], long_name ? 128u : 0u) << kind;
    EXPECT_EQ(c[3], kName);
    ASSERT_EQ(start.calls().size(), started + (long_name ? 1 : 0)) << kind;
    if (long_name) {
      EXPECT_EQ(start.calls().back()[0], kKeyboard);
      EXPECT_EQ(start.calls().back()[1], kLastName);
    }
  }
}

TEST_F(RecordEntryTest, CaseKWithBothFlagsWritesTheNameIntoBothRecordsAndKeepsNothing) {
  event(0, 3, -1);
  EXPECT_EQ(guest_call(tamain_800336a0).v0, 3u);
  EXPECT_EQ(get_str(kRecordA), "ZED");
  EXPECT_EQ(get_str(kRecordB), "ZED");
  EXPECT_EQ(lbu(kRecordA + 4), 0x2Eu);  // the time behind it untouched
  // Cases K and M belong to the three-letter form, and K must not replace the long name kept for
  // the other kinds.
  EXPECT_EQ(get_str(kLastName), "OLDNAME");
  ASSERT_EQ(print_.calls().size(), 2u);
  EXPECT_EQ(print_.calls()[0][0], 0x8008caa8u);
  EXPECT_EQ(print_.calls()[0][1], kRecordA);
  EXPECT_EQ(print_.calls()[1][0], 0x8008cab8u);
  EXPECT_EQ(print_.calls()[1][1], kRecordB);
  EXPECT_EQ(effect_.calls().back()[0], 4u);
  EXPECT_EQ(push_.calls().back()[0], kFollowOn);
  // One flag, one record.
  put_str(kRecordB, "OLD");
  put_str(kName, "AMY");
  event(0, 1, -1);
  guest_call(tamain_800336a0);
  EXPECT_EQ(get_str(kRecordA), "AMY");
  EXPECT_EQ(get_str(kRecordB), "OLD");
}

TEST_F(RecordEntryTest, CaseLStoresAsKAndKeepsTheName) {
  put_str(kName, "LONG NAME");
  // Flag 2 alone selects record B, so record A must keep its full stops while the name is still
  // kept for next time.
  event(5, 2, -1);
  guest_call(tamain_800336a0);
  EXPECT_EQ(get_str(kRecordB), "LONG NAME");
  EXPECT_EQ(get_str(kRecordA).substr(0, 2), "..");
  EXPECT_EQ(get_str(kLastName), "LONG NAME");
}

TEST_F(RecordEntryTest, CaseMWritesRecordAAndTheRankedTwentyByteEntry) {
  // For case M the second pointer names a table of 20-byte entries, and the rank picks one: rank 2
  // is at 2 * 20 = 40. Flag 1 selects record A independently of the rank, so both are written.
  sw(kW + 0x18, kTable);
  event(1, 1, 2);
  guest_call(tamain_800336a0);
  EXPECT_EQ(get_str(kRecordA), "ZED");
  EXPECT_EQ(get_str(kTable + 40), "ZED");
  EXPECT_EQ(lbu(kTable + 20), 0x2Eu);
  EXPECT_EQ(print_.calls()[0][0], 0x8008cac8u);
  EXPECT_EQ(print_.calls()[1][0], 0x8008cab8u);
  EXPECT_EQ(print_.calls()[1][1], kTable + 40);
}

TEST_F(RecordEntryTest, CaseNWritesTheRankedEntryAndWithoutARankStoresNothingButKeepsTheName) {
  // Case N finds its table through the first record pointer, and its entries are 28 bytes long:
  // rank 1 is at + 28.
  sw(kW + 0x14, kTable);
  put_str(kName, "SPEEDY");
  event(3, 0, 1);
  guest_call(tamain_800336a0);
  EXPECT_EQ(get_str(kTable + 28), "SPEEDY");
  EXPECT_EQ(get_str(kLastName), "SPEEDY");
  ASSERT_EQ(print_.calls().size(), 1u);
  EXPECT_EQ(print_.calls()[0][0], 0x8008cad8u);
  EXPECT_EQ(print_.calls()[0][1], 1u);
  EXPECT_EQ(print_.calls()[0][2], kName);
  EXPECT_EQ(print_.calls()[0][3], kTable + 28);
  put_str(kName, "NOBODY");
  // With rank -1 there is no entry to write, and an index made from it would land 28 bytes before
  // the table. The name is kept and the screen left all the same.
  event(4, 0, -1);
  const std::vector<uint8_t> table = get_bytes(kTable, 0x300);
  EXPECT_EQ(guest_call(tamain_800336a0).v0, 3u);
  EXPECT_EQ(get_bytes(kTable, 0x300), table);
  EXPECT_EQ(get_str(kLastName), "NOBODY");
}

TEST_F(RecordEntryTest, KindsOutsideTheTableStoreNothing) {
  // 9 is the first kind past the table's nine words, and -1 is stored as 0xFF. With both flags and
  // rank 0 set, any storing case reached by mistake would write something.
  for (int kind : {9, -1}) {
    event(kind, 3, 0);
    // 0x200 bytes take in both records, as B begins at + 0x100.
    const std::vector<uint8_t> a = get_bytes(kRecordA, 0x200);
    EXPECT_EQ(guest_call(tamain_800336a0).v0, 3u);
    EXPECT_EQ(get_bytes(kRecordA, 0x200), a);
    EXPECT_EQ(print_.calls().back()[0], 0x8008caf0u);
  }
}

TEST_F(RecordEntryTest, WhileInputIsDisabledOrTheNameUnfinishedNothingChanges) {
  event(0, 3, 0);
  sb(ts::kMW + kMenuInputLive, 0);
  EXPECT_EQ(guest_call(tamain_800336a0).v0, 0u);
  EXPECT_TRUE(keys_.calls().empty());
  EXPECT_EQ(keep_.calls().size(), 1u);  // the music is kept all the same
  sb(ts::kMW + kMenuInputLive, 1);
  // An unfinished name is silent, while the refused button below plays effect 6. Neither stores or
  // pushes anything, although both flags are set.
  answer_ = 0xFFFFFFFF;
  EXPECT_EQ(guest_call(tamain_800336a0).v0, 0u);
  EXPECT_TRUE(effect_.calls().empty());
  answer_ = 0xFFFFFFFE;  // the long form's refused button
  EXPECT_EQ(guest_call(tamain_800336a0).v0, 0u);
  ASSERT_EQ(effect_.calls().size(), 1u);
  EXPECT_EQ(effect_.calls()[0][0], 6u);
  EXPECT_EQ(keys_.calls()[0][0], kKeyboard);
  EXPECT_EQ(keys_.calls()[0][1], ts::kMW + kMenuPad1);
  EXPECT_EQ(get_str(kRecordA).substr(0, 2), "..");
  EXPECT_TRUE(push_.calls().empty());
}

TEST_F(RecordEntryTest, TheBonusFlagPutsTheNewCarScreenBetweenTheEntryAndTheFollowOn) {
  event(0, 1, -1, 1);
  EXPECT_EQ(guest_call(tamain_800336a0).v0, 3u);
  EXPECT_EQ(push_.calls().back()[0], kNewCarScreen);
  // The new-car screen finds its record through this cell. The entry places it inside the work
  // record, at + 0x130, and fills it before the push, with the follow-on screen as the one to come
  // after.
  EXPECT_EQ(lw(kNewCarCell), kNewCar);
  EXPECT_EQ(lbu(kNewCar + 1), 1u);
  EXPECT_EQ(lw(kNewCar + 4), kFollowOn);
  EXPECT_EQ(lbu(kNewCar + 9), 1u);
  EXPECT_EQ(lbu(kNewCarScreen + kScreenColour), 17u);
}

TEST_F(RecordEntryTest, BothNameEntryDrawsPlaceTheirOwnKeyboard) {
  StandIn draw(TA_SLOT(tamain_8003c958));
  EXPECT_EQ(guest_call(tamain_800339ac, {kOt, 10, 20, 0, 200}).v0, 0u);
  EXPECT_EQ(guest_call(tamain_80038878, {kOt, 10, 20, 0, 200}).v0, 0u);
  ASSERT_EQ(draw.calls().size(), 2u);
  // The two drawing routines differ in the keyboard they pass. Both add 32 and 56 to the screen's
  // position, so 10, 20 becomes 42, 76.
  const uint32_t keyboards[2] = {kKeyboard, 0x800920d0}, ras[2] = {0x800339d4, 0x800388a0};
  for (size_t i = 0; i < 2; ++i) {
    const StandIn::Call& c = draw.calls()[i];
    EXPECT_EQ(c[0], kOt);
    EXPECT_EQ(c[1], keyboards[i]);
    EXPECT_EQ(c[2], 42u);
    EXPECT_EQ(c[3], 76u);
    EXPECT_EQ(c[4], 200u);
    EXPECT_EQ(c.ra, ras[i]);
  }
}

// ---------------------------------------------------------------------------
// The new-car screen.

class NewCarTest : public TamainScreenTest {
 protected:
  static constexpr uint32_t kRecord = 0x80125000, kNext = 0x80092000;
  void SetUp() override {
    TamainScreenTest::SetUp();
    sw(ts::kCell, ts::kMW);
    sb(ts::kMW + kMenuInputLive, 1);
    // The arguments are the record, the flag that stops the music on leaving, the next screen, the
    // screen colour and the kind. The init that follows clears the counter and the phase, which
    // this call leaves alone, so both are needed for a known start.
    guest_call(tamain_8003cbec, {kRecord, 1, kNext, 17, 1});
    guest_call(tamain_8003ceac);
  }
  struct Line {
    int32_t x, y;
    uint32_t text;
  };
  std::vector<Line> lines_;
  StandIn print_{TA_SLOT(tamain_8008b840)};
  StandIn keep_{TA_SLOT(tamain_8003a2cc)};
  StandIn effect_{TA_SLOT(tamain_80035740)};
  StandIn push_{TA_SLOT(tamain_800352a4)};
  StandIn stop_{TA_SLOT(tamain_8003a2a4)};
  StandIn size_{TA_SLOT(tamain_8006c770)};
  StandIn command_{TA_SLOT(tamain_8006c840)};
  StandIn colour_{TA_SLOT(tamain_8006c854)};
  StandIn palette_{TA_SLOT(tamain_80035360), [](CPU* cpu) { ret(cpu, cpu->a0() << 16 | cpu->a1()); }};
  StandIn pulse_{TA_SLOT(tamain_80035504), [](CPU* cpu) { ret(cpu, 0xAB0000 | cpu->a0()); }};
  StandIn width_{TA_SLOT(tamain_8006c8e0), 50u};
  StandIn text_{TA_SLOT(tamain_8006c9f0), [this](CPU* cpu) {
                  lines_.push_back({int32_t(cpu->a1()), int32_t(cpu->a2()), cpu->a3()});
                }};
  void draw(uint32_t level = 255) { guest_call(tamain_8003cd18, {kOt, 0, 0, 0, level}); }
};

TEST_F(NewCarTest, TheSetUpNamesTheRecordAndFillsItsFiveFields) {
  const uint32_t other = 0x80125100;
  sb(other + 0, 0x77);
  sb(other + 8, 0x66);
  guest_call(tamain_8003cbec, {other, 0, 0x80093000, 18, 0x102});
  EXPECT_EQ(lw(kNewCarCell), other);
  EXPECT_EQ(lbu(other + 1), 0u);
  EXPECT_EQ(lw(other + 4), 0x80093000u);
  EXPECT_EQ(lbu(other + 9), 2u);  // the kind word's low byte
  EXPECT_EQ(lbu(kNewCarScreen + kScreenColour), 18u);
  EXPECT_EQ(lbu(other + 0), 0x77u);  // timer and phase are the init's
  EXPECT_EQ(lbu(other + 8), 0x66u);
  // The first log entry comes from the init that SetUp ran on kRecord, not from the set-up called
  // in this test.
  EXPECT_EQ(print_.calls()[0][0], 0x8008ce54u);
  EXPECT_EQ(print_.calls()[0].ra, 0x8003ceccu);
}

TEST_F(NewCarTest, TheCounterRunsOnlyWithInputEnabledAndStopsAtSixtyWhereAButtonLeaves) {
  sh(kPressed, 0x4000);  // held down from the start: not taken before 60
  sb(ts::kMW + kMenuInputLive, 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(guest_call(tamain_8003cc1c).v0, 0u);
  EXPECT_EQ(lbu(kRecord + 0), 0u);
  EXPECT_EQ(lbu(kRecord + 8), 0u);
  sb(ts::kMW + kMenuInputLive, 1);
  // The sixtieth call brings the counter to 60 but still returns 0, so a button can leave on the
  // call after it at the earliest.
  for (int i = 0; i < 60; ++i) EXPECT_EQ(guest_call(tamain_8003cc1c).v0, 0u) << i;
  EXPECT_EQ(lbu(kRecord + 0), 60u);
  EXPECT_EQ(lbu(kRecord + 8), 0u);  // toggled 60 times
  EXPECT_TRUE(push_.calls().empty());
  sh(kPressed, 0x00F0);  // directions alone never leave
  EXPECT_EQ(guest_call(tamain_8003cc1c).v0, 0u);
  // The counter stays at 60 instead of running on; it is a byte and would otherwise wrap and shut
  // the button out again.
  EXPECT_EQ(lbu(kRecord + 0), 60u);
  sh(kPressed, 0x0008);
  EXPECT_EQ(guest_call(tamain_8003cc1c).v0, 3u);
  ASSERT_EQ(push_.calls().size(), 1u);
  EXPECT_EQ(push_.calls()[0][0], kNext);
  EXPECT_EQ(push_.calls()[0].ra, 0x8003ccccu);
  EXPECT_EQ(effect_.calls()[0][0], 4u);
  EXPECT_EQ(effect_.calls()[0].ra, 0x8003ccb8u);
  ASSERT_EQ(stop_.calls().size(), 1u);
  EXPECT_EQ(stop_.calls()[0].ra, 0x8003ccecu);
  EXPECT_EQ(keep_.calls()[0].ra, 0x8003cc3cu);
  // Without the stop flag the music plays on.
  sb(kRecord + 1, 0);
  // Leaving doesn't change the record's counter, so the same record can leave a second time, now
  // with the stop flag clear.
  EXPECT_EQ(guest_call(tamain_8003cc1c).v0, 3u);
  EXPECT_EQ(stop_.calls().size(), 1u);
}

TEST_F(NewCarTest, OnlyKindOneShowsTheBonusTexts) {
  // -1 is stored as 0xFF, so the check is for exactly 1 and not for any nonzero kind.
  const std::pair<int, uint32_t> cases[] = {{0, 0x800bccde}, {1, 0x800bcaa8}, {2, 0x800bccde}, {-1, 0x800bccde}};
  for (const auto& c : cases) {
    lines_.clear();
    sb(kRecord + 9, uint32_t(c.first));
    draw();
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_EQ(lines_[0].text, c.second) << c.first;
    EXPECT_EQ(lines_[1].text, c.first == 1 ? 0x800bcac3u : 0x800bccfau);
  }
}

TEST_F(NewCarTest, TheLinesStandCentredTheSecondInGreyAndThePromptComesAtSixty) {
  // The phase indexes this byte table: phase 1 reads 9, which comes back in the upper half of the
  // first line's colour. 255 is halved to 127 in the lower half.
  const int8_t phases[2] = {4, 9};
  put_bytes(0x80092288, phases, 2);
  sb(kRecord + 8, 1);
  sb(kRecord + 0, 59);
  draw(255);
  ASSERT_EQ(lines_.size(), 2u);
  EXPECT_EQ(lines_[0].x, 160 - 25);
  EXPECT_EQ(lines_[0].y, 96);
  EXPECT_EQ(lines_[1].y, 124);
  ASSERT_EQ(colour_.calls().size(), 2u);
  EXPECT_EQ(colour_.calls()[0][0], 9u << 16 | 127);  // phase 1's palette at half
  EXPECT_EQ(colour_.calls()[1][0], 0x7F7F7Fu);
  EXPECT_EQ(size_.calls()[0][0], 3u);
  EXPECT_EQ(size_.calls()[0].ra, 0x8003cd80u);
  EXPECT_EQ(text_.calls()[0].ra, 0x8003cddcu);
  EXPECT_EQ(text_.calls()[1].ra, 0x8003ce1cu);
  lines_.clear();
  // One count earlier there were two lines. At 60 the prompt joins them, just when the step
  // routine begins to accept a button, and its pulse gets half the level: 100 becomes 50.
  sb(kRecord + 0, 60);
  draw(100);
  ASSERT_EQ(lines_.size(), 3u);
  EXPECT_EQ(lines_[2].text, 0x800bcc3cu);
  EXPECT_EQ(lines_[2].y, 204);
  EXPECT_EQ(colour_.calls().back()[0], 0xAB0000u | 50);
  EXPECT_EQ(text_.calls().back().ra, 0x8003ce80u);
}

TEST_F(NewCarTest, TheDrawingEntryRunsTheGamesDrawingInEveryMode) {
  // Whichever mode is set, the entry must draw the same two lines, with no prompt as the counter
  // is still 0. The global is put back to 0 afterwards because it outlives the test.
  for (int32_t mode : {0, 1, 2}) {
    g_original_game = mode;
    lines_.clear();
    draw();
    EXPECT_EQ(lines_.size(), 2u) << mode;
  }
  g_original_game = 0;
}

}  // namespace
