// The frame engine's display state, ordering tables, segments, prim buffers
// and image uploads on tamain's records. The mode table, the tables, the
// segments and the image blocks are synthetic; the graphics library's
// settings defaults run, its puts, sync and transfers are stand-ins.
#include "game/common/sdk/sys/display_state.h"
#include "game/common/sdk/gpu/gpu_lib.h"
#include "game/common/engine/order_table.h"
#include "game/common/engine/prim_buffer.h"
#include "game/common/sdk/gpu/vram_rect.h"
#include "frame_buffers_test.routines.h"
#include "runtime/services.h"
#include "tests/game/common/engine/frame_kit.h"
#include "settings/config.h"

#include <array>

namespace {

constexpr uint32_t kVideoModeWord = 0x800b38b8;

// Mode-table entry i: word 0x100 + i, areas 256 + 16 i wide and 240 - i
// high, buffer 1's area at x 512 + i, y 8 i.
void plant_mode_table() {
  // Eight entries, one for each value of the mode's low three bits. The values differ from entry
  // to entry, so reading the wrong one shows.
  for (uint32_t i = 0; i < 8; ++i) {
    uint32_t e = kModeTable + kModeEntrySize * i;
    sh(e + kModeWord, 0x100 + i);
    sh(e + kModeWidth, 256 + 16 * i);
    sh(e + kModeHeight, 240 - i);
    sh(e + kModeX1, 512 + i);
    sh(e + kModeY1, 8 * i);
    // The rest of each entry gets a value that no test expects, so a field read from the wrong
    // offset shows.
    for (uint32_t at = 10; at < kModeEntrySize; at += 2) sh(e + at, 0xBEEF);
  }
}

uint32_t disp(uint32_t i) { return kDisplay + kDisplayRecords + kDisplayRecordSize * i; }
uint32_t draw(uint32_t i) { return kDisplay + kDisplayDrawRecords + kDisplayDrawRecordSize * i; }

// The coordinates are sign-extended, so a negative position compares as a negative number.
std::array<int32_t, 4> halves(uint32_t at) {
  return {int16_t(lhu(at)), int16_t(lhu(at + 2)), int16_t(lhu(at + 4)), int16_t(lhu(at + 6))};
}

// The work buffer is the one the game fills, the drawn one the other. Tests set both, since the
// routines select by these two words.
void set_buffers(uint32_t work, uint32_t drawn) {
  sw(kDisplay + kDisplayWorkIndex, work);
  sw(kDisplay + kDisplayDrawnIndex, drawn);
}

using DisplayTest = FrameTest;

TEST_F(DisplayTest, TheScreenModeLaysBothBuffersOutFromItsEntry) {
  plant_mode_table();
  // Starts from the opposite of what the mode sets, as with the frame period of 3, so that the
  // reset to 0, 1 and 1 can be seen.
  set_buffers(1, 0);
  sw(kDisplay + kDisplayFramePeriod, 3);
  guest_call(tamain_8006ed7c, {2});
  EXPECT_EQ(lw(kDisplay + kDisplayModeIndex), 2u);
  EXPECT_EQ(lw(kDisplay + kDisplayModeWord), 0x102u);
  // Entry 2 gives 256 + 32 = 288 by 240 - 2 = 238. The table places only buffer 1, here at 514,
  // 16; buffer 0 lies at the origin.
  const std::array<int32_t, 4> area[2] = {std::array<int32_t, 4>{0, 0, 288, 238},
                                          std::array<int32_t, 4>{514, 16, 288, 238}};
  for (uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(halves(kDisplay + kDisplayAreas + kDisplayAreaSize * i), area[i]) << i;
    EXPECT_EQ(halves(disp(i) + kDispX), area[i]) << i;
    EXPECT_EQ(halves(draw(i) + kDrawX), area[i]) << i;
  }
  EXPECT_EQ(lw(kDisplay + kDisplayWorkIndex), 0u);
  EXPECT_EQ(lw(kDisplay + kDisplayDrawnIndex), 1u);
  EXPECT_EQ(lw(kDisplay + kDisplayFramePeriod), 1u);
}

TEST_F(DisplayTest, TheModesUpperBitsSetFlagsVideoModeAndKeepTheBuffers) {
  plant_mode_table();
  // The low three bits choose the entry. Above them 0x08 sets interlace, 0x10 true colour and 0x20
  // the video mode with a screen offset, and 0x40 keeps the buffer indices. So 0x27 is entry 7
  // with the video mode, and 0x47 is entry 7 with the indices kept.
  struct Case {
    uint32_t mode, entry, interlace, true_colour, screen_y, video;
    bool kept;
  } cases[] = {
      {0x47, 7, 0, 0, 0, 0, true},    {0x27, 7, 0, 0, 16, 1, false},
      {0x21, 1, 0, 0, 24, 1, false},  {0x0b, 3, 1, 0, 0, 0, false},
      {0x14, 4, 0, 1, 0, 0, false},   {0x85, 5, 0, 0, 0, 0, false},  // 0x80 is not read
  };
  for (const Case& c : cases) {
    // Put back for each case, so that a value left by the case before cannot pass for this one's.
    sw(kVideoModeWord, 0);
    set_buffers(1, 0);
    guest_call(tamain_8006ed7c, {c.mode});
    EXPECT_EQ(lw(kDisplay + kDisplayModeIndex), c.entry) << std::hex << c.mode;
    EXPECT_EQ(lh(kDisplay + kDisplayAreas + kDisplayAreaSize + kRectX), 512 + c.entry);
    for (uint32_t i = 0; i < 2; ++i) {
      EXPECT_EQ(lbu(disp(i) + kDispInterlace), c.interlace) << std::hex << c.mode;
      EXPECT_EQ(lbu(disp(i) + kDispTrueColour), c.true_colour) << std::hex << c.mode;
      EXPECT_EQ(lh(disp(i) + kDispScreenY), c.screen_y) << std::hex << c.mode;
    }
    EXPECT_EQ(lw(kVideoModeWord), c.video) << std::hex << c.mode;
    // The indices start at 1 and 0. A mode without 0x40 resets them to 0 and 1.
    EXPECT_EQ(lw(kDisplay + kDisplayWorkIndex), c.kept ? 1u : 0u) << std::hex << c.mode;
    EXPECT_EQ(lw(kDisplay + kDisplayDrawnIndex), c.kept ? 0u : 1u) << std::hex << c.mode;
  }
}

TEST_F(DisplayTest, ABackgroundSetBeforeTheModeIsClearedByIt) {
  plant_mode_table();
  guest_call(tamain_8006f0b0, {1, 10, 20, 30});
  // The mode rebuilds both draw records, so a background has to be set after it to last.
  guest_call(tamain_8006ed7c, {1});
  for (uint32_t i = 0; i < 2; ++i)
    for (uint32_t at = kDrawBackground; at < kDrawBackground + 4; ++at)
      EXPECT_EQ(lbu(draw(i) + at), 0u) << i << " +" << at;
  // Each argument is cut to a byte: 0x101 becomes 1 and 0x220 becomes 0x20.
  guest_call(tamain_8006f0b0, {0x101, 0x110, 0x220, 0x330});  // low bytes only
  for (uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(lbu(draw(i) + kDrawBackground), 1u);
    EXPECT_EQ(lbu(draw(i) + kDrawColour + 0), 0x10u);
    EXPECT_EQ(lbu(draw(i) + kDrawColour + 1), 0x20u);
    EXPECT_EQ(lbu(draw(i) + kDrawColour + 2), 0x30u);
  }
}

TEST_F(DisplayTest, TheDisplaySwitchKeepsItsValueAndTheFramePeriodAnyValue) {
  StandIn enable(TA_SLOT(tamain_80086ac4));
  // The record keeps the 5 as given, but the library is told 1, so it sees only on or off.
  guest_call(tamain_8006ef94, {5});
  EXPECT_EQ(lw(kDisplay + kDisplayOn), 5u);
  guest_call(tamain_8006ef94, {0});
  EXPECT_EQ(lw(kDisplay + kDisplayOn), 0u);
  ASSERT_EQ(enable.calls().size(), 2u);
  EXPECT_EQ(enable.calls()[0][0], 1u);
  EXPECT_EQ(enable.calls()[1][0], 0u);
  // The period is stored with no clamp or check, even for a value that is negative when signed.
  guest_call(tamain_8006f0a0, {0xFFFFFFFE});
  EXPECT_EQ(lw(kDisplay + kDisplayFramePeriod), 0xFFFFFFFEu);
}

TEST_F(DisplayTest, TheSwapWaitsAsAskedThenPutsTheNewBuffersSettings) {
  record(TA_SLOT(tamain_8007a1dc), 'W');
  record(TA_SLOT(tamain_80086b5c), 's');
  StandIn& apply = record(TA_SLOT(tamain_8007a348), 'a');
  StandIn& put = record(TA_SLOT(tamain_800871c0), 'P');
  StandIn& enable = record(TA_SLOT(tamain_80086ac4), 'e');
  // Whether the swap waits depends on a0 and the buffer about to become the work buffer, 1 - work.
  // With a0 0 and work 1 the new one is 0, so it waits; with a0 0 and work 0 the new one is 1, so
  // it does not. The 2 asks for a sync as well.
  struct Case {
    uint32_t a0, work;  // the work buffer before; the drawn one is the other
    uint32_t on;
    const char* seq;
  } cases[] = {
      {2, 0, 1, "sWaP"},  // to work buffer 1: sync, then the wait
      {1, 1, 1, "aP"},    // to buffer 0: a0 names neither
      {0, 1, 1, "WaP"},   // a0 names the new work buffer
      {0, 0, 1, "aP"},
      {1, 0, 1, "WaP"},
      {3, 0, 0, "aPe"},   // the display off: switched on
  };
  for (const Case& c : cases) {
    g_seq.clear();
    set_buffers(c.work, 1 - c.work);
    sw(kDisplay + kDisplayOn, c.on);
    size_t applies = apply.calls().size(), puts = put.calls().size();
    guest_call(tamain_80078ab8, {c.a0});
    EXPECT_EQ(g_seq, c.seq) << c.a0 << " " << c.work;
    EXPECT_EQ(lw(kDisplay + kDisplayWorkIndex), 1 - c.work);
    EXPECT_EQ(lw(kDisplay + kDisplayDrawnIndex), c.work);
    EXPECT_EQ(apply.calls()[applies][0], 0u);  // the work buffer's
    // The old work buffer is now the drawn one, and its draw record is the one put.
    EXPECT_EQ(put.calls()[puts][0], draw(c.work));
  }
  // Only the last case began with the display off. The switch gets 1, and the record is updated to
  // match, so the next swap does not switch it on again.
  EXPECT_EQ(enable.calls().back()[0], 1u);
  EXPECT_EQ(lw(kDisplay + kDisplayOn), 1u);
}

TEST_F(DisplayTest, TheDisplayStartResetsThenPutsBothSetupsAndASelectorPutsItsBuffers) {
  StandIn& reset = record(TA_SLOT(tamain_800867e0), 'r');
  StandIn& apply = record(TA_SLOT(tamain_8007a348), 'a');
  StandIn& put = record(TA_SLOT(tamain_800871c0), 'P');
  set_buffers(1, 0);
  // The indices stay as they were: the start puts the work and drawn setups without swapping them.
  guest_call(tamain_80078a90);
  EXPECT_EQ(g_seq, "raP");
  EXPECT_EQ(reset.calls()[0][0], 1u);
  EXPECT_EQ(apply.calls()[0][0], 0u);
  EXPECT_EQ(put.calls()[0][0], draw(0));
  guest_call(tamain_8006f7bc, {0});
  // Any bit makes the selector non-zero, even the top one alone, and then the drawn buffer's
  // record is put; 0 puts the work buffer's.
  guest_call(tamain_8006f7bc, {0x80000000});
  EXPECT_EQ(put.calls()[1][0], draw(1));
  EXPECT_EQ(put.calls()[2][0], draw(0));
}

// Ordering tables and segments.
constexpr uint32_t kT0 = 0x80130000, kT1 = 0x80131000;
constexpr uint32_t kSegs = 0x80140000;
uint32_t seg(int i) { return kSegs + kSegSize * uint32_t(i); }

void make_segment(int i, int32_t key, uint32_t count) {
  // The filler makes every link and pointer start out wrong, so the checks see only what the
  // routines wrote.
  for (uint32_t at = 0; at < kSegSize; at += 4) sw(seg(i) + at, 0xEEEEEEEE);
  sw(seg(i) + kSegKey, uint32_t(key));
  sw(seg(i) + kSegCount, count);
}

// Answers 1 when the segment was taken and 0 when the table has no room for its entries.
uint32_t add(int i) { return guest_call(tamain_8006f818, {seg(i)}).v0; }

// The tables and the game's own prim buffers: the whole track, which moves
// a frame's packets to the extension RAM, off.
class TableTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The setting outlives a single test, so the old value is kept here and put back in TearDown.
    saved_full_track_ = g_cfg.full_track;
    g_cfg.full_track = 0;
  }
  void TearDown() override {
    g_cfg.full_track = saved_full_track_;
    FrameTest::TearDown();
  }
  uint8_t saved_full_track_ = 0;
};

// Segments share one table, laid end to end in key order. Adding a segment in front of others
// moves their entries, so pointers into a segment hold only until the next one is registered.
TEST_F(TableTest, SegmentsRunInKeyOrderEqualKeysInRegistrationOrder) {
  guest_call(tamain_80078a70, {kT0, kT1, 10});
  make_segment(0, 5, 2);
  make_segment(1, 1, 3);
  make_segment(2, 5, 1);
  make_segment(3, -2, 1);  // keys are signed
  for (int i = 0; i < 4; ++i) EXPECT_EQ(add(i), 1u);
  EXPECT_EQ(lw(kTableSet + kTablesUsed), 7u);
  const int order[] = {3, 1, 0, 2};
  // The counts in list order are 1, 3, 2 and 1, so the starts are 0, 1, 4 and 6, and 7 of the 10
  // entries are used. Segment 0 thus begins at kT0 + 16.
  const uint32_t first[] = {0, 1, 4, 6};  // entries before each, in list order
  EXPECT_EQ(lw(kTableSet + kTablesSegments), seg(3));
  for (int k = 0; k < 4; ++k) {
    uint32_t s = seg(order[k]);
    EXPECT_EQ(lw(s + kSegPrev), k == 0 ? 0 : seg(order[k - 1])) << k;
    EXPECT_EQ(lw(s + kSegNext), k == 3 ? 0 : seg(order[k + 1])) << k;
    EXPECT_EQ(lw(s + kSegEntries), kT0 + 4 * first[k]) << k;
    // A segment holds one start for each of the two tables, at the same offset in both.
    EXPECT_EQ(lw(s + kSegEntries + 4), kT1 + 4 * first[k]) << k;
    EXPECT_EQ(lw(s + kSegCurrent), kT0 + 4 * first[k]) << k;
  }
}

TEST_F(TableTest, AnExactFillIsAcceptedAndOneEntryMoreRefusedWithNothingChanged) {
  guest_call(tamain_80078a70, {kT0, kT1, 6});
  make_segment(0, 0, 4);
  make_segment(1, 1, 2);
  // Its key would put it at the head of the list, so linking it before checking the room would
  // show in the list's first segment.
  make_segment(2, -1, 1);
  EXPECT_EQ(add(0), 1u);
  EXPECT_EQ(add(1), 1u);
  EXPECT_EQ(lw(kTableSet + kTablesUsed), 6u);
  // The copy covers all three segments, the refused one too: neither its links nor its neighbours'
  // may change.
  std::vector<uint8_t> before = get_bytes(kSegs, 3 * kSegSize);
  EXPECT_EQ(add(2), 0u);
  EXPECT_EQ(get_bytes(kSegs, 3 * kSegSize), before);
  EXPECT_EQ(lw(kTableSet + kTablesUsed), 6u);
  EXPECT_EQ(lw(kTableSet + kTablesSegments), seg(0));
  // The set-up forgets the segments; a layout without any changes nothing.
  guest_call(tamain_80078a70, {kT0, kT1, 6});
  EXPECT_EQ(lw(kTableSet + kTablesSegments), 0u);
  EXPECT_EQ(lw(kTableSet + kTablesUsed), 0u);
  // The old segments still lie in memory but are no longer in the list, so laying out again must
  // not reach them.
  guest_call(tamain_80078b80);
  EXPECT_EQ(get_bytes(kSegs, 3 * kSegSize), before);
}

TEST_F(TableTest, PreparingABufferClearsItsTableAndMovesTheSegmentsIntoIt) {
  StandIn& clear = record(TA_SLOT(tamain_80087048), 'c');
  guest_call(tamain_80078a70, {kT0, kT1, 8});
  make_segment(0, 0, 3);
  make_segment(1, 1, 5);
  add(0);
  add(1);
  // The work buffer is 1, so selector 0 must clear kT1; taking the selector for a table number
  // would clear kT0.
  set_buffers(1, 0);
  struct Case {
    uint32_t a0;
    std::vector<uint32_t> cleared;
    uint32_t current_base;  // where the segments point afterwards
  } cases[] = {
      {0, {kT1}, kT1},  // the work buffer
      {1, {kT0}, kT0},  // the drawn buffer
      {2, {kT0, kT1}, kT1},
      {3, {}, kT1},     // nothing: left as the last case did
      {0xFFFFFFFF, {}, kT1},
  };
  // The cases build on each other: the selectors that do nothing must leave the segments where
  // selector 2 put them.
  for (const Case& c : cases) {
    size_t n = clear.calls().size();
    guest_call(tamain_8006c3f0, {c.a0});
    ASSERT_EQ(clear.calls().size() - n, c.cleared.size()) << int32_t(c.a0);
    for (size_t k = 0; k < c.cleared.size(); ++k) {
      EXPECT_EQ(clear.calls()[n + k][0], c.cleared[k]);
      // The length is passed in entries, not bytes.
      EXPECT_EQ(clear.calls()[n + k][1], 8u);
    }
    EXPECT_EQ(lw(seg(0) + kSegCurrent), c.current_base) << int32_t(c.a0);
    // Segment 0 has three entries before it of four bytes each, so segment 1 begins 12 bytes into
    // whichever table is current.
    EXPECT_EQ(lw(seg(1) + kSegCurrent), c.current_base + 12) << int32_t(c.a0);
  }
  // The reset sets the tables up and clears both.
  size_t n = clear.calls().size();
  // The tables are given in the opposite order with another length, so both the addresses and the
  // 4 must come from this call.
  guest_call(tamain_8006f058, {kT1, kT0, 4});
  ASSERT_EQ(clear.calls().size() - n, 2u);
  EXPECT_EQ(clear.calls()[n][0], kT1);
  EXPECT_EQ(clear.calls()[n + 1][0], kT0);
  EXPECT_EQ(clear.calls()[n + 1][1], 4u);
  EXPECT_EQ(lw(kTableSet + kTablesSegments), 0u);
}

TEST_F(TableTest, DrawingStartsAtTheLastEntryOfTheSelectedTable) {
  set_buffers(0, 1);
  guest_call(tamain_80078a70, {kT0, kT1, 8});
  // Eight entries of four bytes put the last at 7 * 4 = 28.
  EXPECT_EQ(guest_call(tamain_8006f018, {0}).v0, kT0 + 28);
  EXPECT_EQ(guest_call(tamain_8006f018, {5}).v0, kT1 + 28);  // any non-zero: the drawn buffer
  EXPECT_EQ(guest_call(tamain_80078a48, {1}).v0, kT1 + 28);

  StandIn list(TA_SLOT(tamain_80087150), 0x4321);
  EXPECT_EQ(guest_call(tamain_800702d8, {0}).v0, 0x4321u);
  guest_call(tamain_80078b40, {0});
  guest_call(tamain_80078b40, {2});
  // In a table of one entry the last is also the first, so the offset is 0.
  guest_call(tamain_80078a70, {kT0, kT1, 1});
  EXPECT_EQ(guest_call(tamain_8006f018, {0}).v0, kT0);
  guest_call(tamain_800702d8, {1});
  const uint32_t expected[] = {kT0 + 28, kT0 + 28, kT1 + 28, kT1};
  ASSERT_EQ(list.calls().size(), 4u);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(list.calls()[k][0], expected[k]) << k;
}

// Prim buffers.
constexpr uint32_t kP0 = 0x80170000, kP1 = 0x80172000;

TEST_F(TableTest, EverySwitchSetsTheWritePointerBackToItsBufferInEveryMode) {
  int32_t saved = g_original_game;
  // The game mode must make no difference to the rewind, so each mode runs the same steps.
  for (int mode : {0, 1, 2}) {
    g_original_game = mode;
    guest_call(tamain_8006f080, {kP0, kP1, 0x1800});
    EXPECT_EQ(lw(kPrims + kPrimSize), 0x1800u);
    EXPECT_EQ(guest_call(tamain_8007029c, {1}).v0, kP1 + 0x1800) << mode;
    EXPECT_EQ(lw(kPrims + kPrimIndex), 1u);
    EXPECT_EQ(lw(kPrims + kPrimWrite), kP1);
    // Stands for packets written during a frame. The next switch names the same buffer, so a
    // switch that did nothing for an unchanged index would leave the pointer here.
    sw(kPrims + kPrimWrite, kP1 + 0x240);  // the frame's packets
    guest_call(tamain_8007029c, {1});
    EXPECT_EQ(lw(kPrims + kPrimWrite), kP1) << mode;
    EXPECT_EQ(lw(kPrims + kPrimEnd), kP1 + 0x1800) << mode;
    guest_call(tamain_8007029c, {0});
    EXPECT_EQ(lw(kPrims + kPrimIndex), 0u);
    EXPECT_EQ(lw(kPrims + kPrimWrite), kP0);
    EXPECT_EQ(lw(kPrims + kPrimStarts + 4), kP1);
  }
  // EXPECT checks do not leave the test when they fail, so the mode shared with other tests is put
  // back even then.
  g_original_game = saved;
}

TEST_F(TableTest, TheFramePreparationClearsTheSelectedTableAndSwitchesItsPrimBuffer) {
  StandIn& clear = record(TA_SLOT(tamain_80087048), 'c');
  guest_call(tamain_80078a70, {kT0, kT1, 8});
  guest_call(tamain_8006f080, {kP0, kP1, 0x1000});
  set_buffers(1, 0);
  // Selector 0 means the work buffer, here 1: its table is cleared and its prim buffer is the one
  // written next.
  guest_call(tamain_8006f8e0, {0});
  EXPECT_EQ(clear.calls().back()[0], kT1);
  EXPECT_EQ(lw(kPrims + kPrimIndex), 1u);
  EXPECT_EQ(lw(kPrims + kPrimWrite), kP1);
  // Any other selector switches to the drawn buffer, but the preparation
  // clears only for 0, 1 and 2.
  guest_call(tamain_8006f8e0, {9});
  // The count is still one, so selector 9 cleared nothing although it changed the prim buffer.
  EXPECT_EQ(clear.calls().size(), 1u);
  EXPECT_EQ(lw(kPrims + kPrimWrite), kP0);
  guest_call(tamain_8006f8e0, {1});
  EXPECT_EQ(clear.calls().back()[0], kT0);
  EXPECT_EQ(lw(kPrims + kPrimIndex), 0u);
}

// The other executables' copies work on their own records.
TEST_F(TableTest, EachExecutablesCopiesUseItsOwnTablesAndPrimBuffers) {
  // Each row ties an executable's routines to the addresses of its own records, so a copy that
  // works on another's records fails its checks.
  struct Copy {
    const char* exe;
    NativeFn table_setup, prim_setup, prim_switch;
    uint32_t tables, prims;
  } copies[] = {
      {"taos", taos_8002f2fc, taos_8002a13c, taos_8003a45c, 0x8007a200, 0x8007a0d0},
      {"tamenu", tamenu_80036a84, tamenu_800328b8, tamenu_80040438, 0x800a8620, 0x800a84c0},
      {"taend", taend_800140a0, taend_8001261c, taend_800157a0, 0x8006a130, 0x80069f08},
      {"boot", boot_80011c00, boot_80011204, boot_80012e34, 0x800a3880, 0x800a3748},
  };
  for (const Copy& c : copies) {
    // The table set-up has to overwrite this with 0, which proves that it reached these records.
    sw(c.tables + kTablesSegments, 0xEEEEEEEE);
    guest_call(c.table_setup, {kT0, kT1, 16});
    EXPECT_EQ(lw(c.tables + kTablesSegments), 0u) << c.exe;
    EXPECT_EQ(lw(c.tables + kTablesBase + 4), kT1) << c.exe;
    EXPECT_EQ(lw(c.tables + kTablesLength), 16u) << c.exe;
    guest_call(c.prim_setup, {kP0, kP1, 0x800});
    EXPECT_EQ(guest_call(c.prim_switch, {1}).v0, kP1 + 0x800) << c.exe;
    EXPECT_EQ(lw(c.prims + kPrimWrite), kP1) << c.exe;
    EXPECT_EQ(lw(c.prims + kPrimIndex), 1u) << c.exe;
  }
  EXPECT_EQ(lw(kTableSet + kTablesLength), 0u);  // tamain's untouched
  StandIn list(TA_SLOT(boot_8001aafc));
  guest_call(boot_80012c04, {1});
  ASSERT_EQ(list.calls().size(), 1u);
  // The last of 16 entries lies at 15 * 4 = 60.
  EXPECT_EQ(list.calls()[0][0], kT1 + 60);
}

// Image uploads.
struct Upload {
  std::array<int32_t, 4> rect;
  uint32_t source;
};
// Uploads in the order they were made; emptied for each test and again between the calls inside
// one.
std::vector<Upload> g_uploads;

class UploadTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    g_uploads.clear();
    record(TA_SLOT(tamain_80086b5c), 's');
    upload_ = &record(TA_SLOT(tamain_80086e08), 'u');
    // The rectangle is read during the call, because the argument is only a pointer and its memory
    // may hold something else later. This action replaces the recorder's own, so it adds the
    // letter itself.
    upload_->act = [](CPU* cpu) {
      g_seq += 'u';
      g_uploads.push_back({halves(cpu->a0()), cpu->a1()});
    };
  }
  StandIn* upload_ = nullptr;
};

constexpr uint32_t kBlock = 0x80150000, kImage = 0x80160000;

// A part with its stored rectangle at `at`.
void make_part(uint32_t at, uint32_t length, uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
  // The length counts the 12 bytes of this header as well as the data behind it, so the next part
  // starts at the address plus the length.
  sw(at + 0, length);
  sh(at + 4, x);
  sh(at + 6, y);
  sh(at + 8, w);
  sh(at + 10, h);
}

TEST_F(UploadTest, APartGoesToItsStoredRectangleOrWhereTheCallerSaysBetweenTwoSyncs) {
  make_part(kBlock, 12 + 16, 100, 200, 4, 2);
  // Positions and sizes are packed with y or the height in the upper half: 0x007C01A0 is x 416, y
  // 124, and 0x00030010 is 16 by 3. All bits set keeps the stored value. The answer is the
  // position used, packed the same way.
  struct Case {
    uint32_t pos, size;
    std::array<int32_t, 4> rect;
    uint32_t v0;
  } cases[] = {
      {0xFFFFFFFF, 0xFFFFFFFF, {100, 200, 4, 2}, 0x00C80064},
      {0x007C01A0, 0xFFFFFFFF, {416, 124, 4, 2}, 0x007C01A0},
      {0xFFFFFFFF, 0x00030010, {100, 200, 16, 3}, 0x00C80064},
  };
  for (const Case& c : cases) {
    g_seq.clear();
    g_uploads.clear();
    EXPECT_EQ(guest_call(tamain_800704e0, {kBlock, c.pos, c.size}).v0, c.v0);
    // The first sync lets earlier drawing finish, and the second holds the caller until the data
    // has been taken, so the source may be reused on return.
    EXPECT_EQ(g_seq, "sus");
    ASSERT_EQ(g_uploads.size(), 1u);
    EXPECT_EQ(g_uploads[0].rect, c.rect);
    EXPECT_EQ(g_uploads[0].source, kBlock + 12);
  }
}

// An image with a colour table whose rectangle (256 x 1) does not match its
// stored length (a 16-unit table): the pixels follow the length.
void make_image_with_table(uint32_t flags) {
  sw(kImage, 0x10);
  sw(kImage + 4, flags);
  // 12 + 16 units of two bytes is 44, where 256 units would need 512 bytes. A pixel part looked
  // for by the rectangle would be far past the real one.
  make_part(kImage + 8, 44, 0, 480, 256, 1);
  make_part(kImage + 8 + 44, 12 + 64, 320, 0, 8, 4);
}

TEST_F(UploadTest, AnImageUploadsItsColourTableAndPixelsInTheOrderAsked) {
  make_image_with_table(0x9);
  const uint32_t table_src = kImage + 8 + 12, pixel_src = kImage + 8 + 44 + 12;
  // With the last argument 0 the colour table goes first and the pixels second. The answer belongs
  // to the second upload: y 0 and x 320 pack to 320.
  EXPECT_EQ(guest_call(tamain_800705d4, {kImage, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0})
                .v0,
            320u);  // the pixels' position, uploaded last
  ASSERT_EQ(g_uploads.size(), 2u);
  EXPECT_EQ(g_uploads[0].rect, (std::array<int32_t, 4>{0, 480, 256, 1}));
  EXPECT_EQ(g_uploads[0].source, table_src);
  EXPECT_EQ(g_uploads[1].rect, (std::array<int32_t, 4>{320, 0, 8, 4}));
  EXPECT_EQ(g_uploads[1].source, pixel_src);

  g_uploads.clear();
  // The table moves to 16, 480 and keeps its size, while the pixels go to 512, 0 cut to 4 by 2.
  // The last argument reverses the order, so the answer is now the table's position.
  EXPECT_EQ(guest_call(tamain_800705d4, {kImage, 0x01E00010, 0xFFFFFFFF, 0x00000200, 0x00020004, 1})
                .v0,
            0x01E00010u);  // the colour table's, uploaded last
  ASSERT_EQ(g_uploads.size(), 2u);
  EXPECT_EQ(g_uploads[0].rect, (std::array<int32_t, 4>{512, 0, 4, 2}));
  EXPECT_EQ(g_uploads[0].source, pixel_src);
  EXPECT_EQ(g_uploads[1].rect, (std::array<int32_t, 4>{16, 480, 256, 1}));
  EXPECT_EQ(g_uploads[1].source, table_src);
}

TEST_F(UploadTest, AnImageWithoutAColourTableIgnoresTheTablesArgumentsSizeAndOrder) {
  sw(kImage, 0x10);
  sw(kImage + 4, 0x7);  // bit 3 clear
  make_part(kImage + 8, 12 + 64, 320, 0, 8, 4);
  // Of the arguments after the image only the pixel position counts: 0x00100020 is x 32, y 16. The
  // size 5 by 5 is passed over for the stored 8 by 4.
  EXPECT_EQ(guest_call(tamain_800705d4, {kImage, 0x11111111, 0x22222222, 0x00100020, 0x00050005, 1})
                .v0,
            0x00100020u);
  EXPECT_EQ(g_seq, "sus");
  ASSERT_EQ(g_uploads.size(), 1u);
  EXPECT_EQ(g_uploads[0].rect, (std::array<int32_t, 4>{32, 16, 8, 4}));
  EXPECT_EQ(g_uploads[0].source, kImage + 8 + 12);
}

}  // namespace
