// taos's course screen: the unlock rule (and tamain's copy of it), the
// level tests, the bonus count, the screen's init and its input, and the
// preview movie's cells and steps. The list input, the movie stream, the
// archive loads and the screen push are stand-ins; the lists and tables
// are synthetic.
#include "course_screen_test.routines.h"
#include "game/taos/controller_setup.h"
#include "game/taos/course_choice.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "runtime/services.h"
#include "settings/config.h"
#include "tests/game/common/lib_kit.h"

#include <vector>

namespace {

constexpr uint32_t kMenuWork = 0x80078640;
constexpr uint32_t kBack = 0xFFFFFFFE, kNothing = 0xFFFFFFFF, kMoved = 0xFFFFFFFD;
// Item records are 12 bytes apart, and the tests look at the first byte of a record as its flags.
constexpr uint32_t kItems = 0x8004e264;

// Preview cells.
constexpr uint32_t kActive = 0x80079300, kShown = 0x80079301, kStartDelay = 0x80079308;
// kDisplay and kDecodePlace hold a place index, 0 or 1. The query taos_80018adc answers with the
// kDisplay value once a frame may be shown.
constexpr uint32_t kDisplay = 0x80076388, kDecodePlace = 0x8007638c, kFrames = 0x80079310;

class CourseScreenTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    // This is a global that outlives a test, so it is cleared here and again in TearDown.
    g_original_game = 0;
    sw(kCurrentMenuWork, kMenuWork);
    sb(kMenuWork + kMenuInputLive, 1);
    sw(kCourses.list + kSelItems, kItems);
    // The clip numbers encode list and cursor: 0x23 can come from the main list at cursor 3, and
    // 0x31 from the bonus list at cursor 1.
    for (uint32_t i = 0; i < 8; ++i) sb(kCourses.clips + i, 0x20 + i), sb(kBonusCourses.clips + i, 0x30 + i);
  }
  void TearDown() override {
    g_original_game = 0;
    LibTest::TearDown();
  }
  // Writes one course's 4-byte progress record. The fourth byte defaults to 0 because the rules
  // tested here do not depend on it.
  static void marks(uint32_t course, uint8_t a, uint8_t b, uint8_t c, uint8_t d = 0) {
    sb(kTaosProgress + 4 * course, a), sb(kTaosProgress + 4 * course + 1, b);
    sb(kTaosProgress + 4 * course + 2, c), sb(kTaosProgress + 4 * course + 3, d);
  }
  std::vector<uint32_t> sounds() const {
    std::vector<uint32_t> v;
    for (const auto& c : sound_.calls()) v.push_back(c[0]);
    return v;
  }
  StandIn sound_{TA_SLOT(taos_8001409c)};
  StandIn list_{TA_SLOT(taos_80023da4), kNothing};
  StandIn reset_{TA_SLOT(taos_80023d50)};
  StandIn push_{TA_SLOT(taos_80013c00)};
  StandIn seq_stop_{TA_SLOT(taos_800125ec)};
  StandIn item_{TA_SLOT(taos_8002bb54)};
  StandIn upload_{TA_SLOT(taos_8002b9e0)};
  StandIn clip_{TA_SLOT(taos_80029d44)};
  StandIn attach_{TA_SLOT(taos_8002a8c8)};
  StandIn stream_end_{TA_SLOT(taos_8002a988)};
  StandIn detach_{TA_SLOT(taos_8002a9b8)};
  // State 1 means wait, so by default a step past the delay neither decodes nor attaches again.
  StandIn state_{TA_SLOT(taos_8002a910), 1};
  StandIn decode_{TA_SLOT(taos_8002ab1c)};
  StandIn stream_setup_{TA_SLOT(taos_8002a7e0)};
  StandIn slots_{TA_SLOT(taos_8002a824)}, commands_{TA_SLOT(taos_8002a83c)}, slices_{TA_SLOT(taos_8002a854)};
};

TEST_F(CourseScreenTest, TheUnlockRuleReadsThreeMarksOfTheCourseFourBefore) {
  // 0..3 (and negative indices) open without a read: the table is poisoned
  // only where they would look.
  for (int32_t n : {-1, 0, 1, 2, 3}) EXPECT_EQ(guest_call(taos_80023c0c, {uint32_t(n)}).v0, 1u) << n;
  // Index 4 reads course 0. One zero among the first three marks closes it, while larger values
  // gain nothing. The fourth byte is ignored: 7 there does not open {0, 7, 7}, and 0 does not
  // close {1, 2, 4}.
  struct Case {
    uint8_t a, b, c, d;
    uint32_t open;
  } cases[] = {{1, 2, 4, 0, 1}, {1, 0, 4, 0, 0}, {0, 7, 7, 7, 0}, {7, 7, 0, 7, 0}, {1, 1, 1, 0, 1}, {7, 7, 7, 0xFF, 1}};
  for (const Case& c : cases) {
    marks(0, c.a, c.b, c.c, c.d);
    EXPECT_EQ(guest_call(taos_80023c0c, {4}).v0, c.open) << int(c.a) << int(c.b) << int(c.c);
    EXPECT_EQ(guest_call(taos_80023c0c_orig, {4}).v0, c.open);
  }
  // Index 8 reads course 4; index 5 course 1.
  marks(0, 0, 0, 0);
  marks(4, 1, 1, 1);
  EXPECT_EQ(guest_call(taos_80023c0c, {8}).v0, 1u);
  EXPECT_EQ(guest_call(taos_80023c0c, {5}).v0, 0u);
  // tamain's copy reads its own record: 0x800cb768 - 16 + 4 n.
  for (uint32_t k = 0; k < 3; ++k) sb(0x800cb768 + 4 * 1 + k, 2);
  // For n = 5 the address is 0x800cb768 + 4, the record just filled with 2s, while n = 4 lands on
  // the unwritten record before it. The taos table gave 0 for index 5 above, so a 1 here cannot
  // come from that table.
  EXPECT_EQ(guest_call(tamain_80035100, {5}).v0, 1u);
  EXPECT_EQ(guest_call(tamain_80035100, {4}).v0, 0u);
}

TEST_F(CourseScreenTest, LevelTestsAndTheBonusCount) {
  // Marks of 3 pass the first level test and fail the second; further down, marks of 4 and more
  // pass the second.
  for (uint32_t g = 0; g < 8; ++g) marks(g, 3, 3, 3, 0);
  EXPECT_EQ(guest_call(taos_80023ca8).v0, 1u);
  EXPECT_EQ(guest_call(taos_80023cfc).v0, 0u);
  // A single low mark in the last of the eight courses must fail the test, which catches a scan
  // that stops early.
  marks(7, 3, 1, 3);
  EXPECT_EQ(guest_call(taos_80023ca8).v0, 0u);
  for (uint32_t g = 0; g < 8; ++g) marks(g, 4, 5, 7, 0);
  EXPECT_EQ(guest_call(taos_80023cfc).v0, 1u);
  EXPECT_EQ(guest_call(tamain_8003519c).v0, 0u);  // tamain's table is empty

  for (uint32_t g = 0; g < 8; ++g) marks(g, 0, 0, 0);
  EXPECT_EQ(guest_call(taos_80023c60).v0, 0u);
  marks(4, 1, 1, 1);
  marks(6, 1, 1, 1);
  marks(7, 1, 0, 1);
  // Courses 4 and 6 have three nonzero marks and count. Course 7 has a zero in the middle and does
  // not.
  EXPECT_EQ(guest_call(taos_80023c60).v0, 2u);
}

TEST_F(CourseScreenTest, TheInitOpensAndClosesCourses4To7AndStartsTheFirstPreview) {
  sb(kItems + 12 * 0, 0x40);  // courses 0-3 are not touched
  sb(kItems + 12 * 4, 0xC1);  // reopened: loses 0x40 and 0x80
  sb(kItems + 12 * 5, 0x01);  // closed: gains 0x40
  marks(0, 1, 1, 1);
  // With the extra arcade courses the main list's items are read from their
  // extended copy (whose length words overlay the game's first items).
  const uint8_t extras = g_cfg.arcade_extra_courses;
  // The flags are not reset between passes, so where both use kItems, the second starts from 0x01
  // and 0x41 and must find them unchanged.
  for (uint8_t mode : {uint8_t(0), kModeBonus}) {
    sb(kArcadeMode, mode);
    // Declared inside the loop, these logs start empty on each pass, so calls()[0] belongs to the
    // current mode. They are not fixture members because other tests run the real routines.
    StandIn picture_{TA_SLOT(taos_80019758)}, start_{TA_SLOT(taos_80018b3c)};
    EXPECT_EQ(guest_call(taos_8001b344).v0, 0u);
    const uint32_t items = extras && mode != kModeBonus ? 0x809f0000 : kItems;
    EXPECT_EQ(lbu(items), 0x40u);
    EXPECT_EQ(lbu(items + 12 * 4), 0x01u);
    EXPECT_EQ(lbu(items + 12 * 5), 0x41u);
    const CourseList& l = mode == kModeBonus ? kBonusCourses : kCourses;
    EXPECT_EQ(reset_.calls().back()[0], l.list);
    EXPECT_EQ(picture_.calls()[0][0], l.picture_base);
    // No cursor is set in this test, so the first clip is expected: 0x20 for the main list and
    // 0x30 for the bonus list.
    EXPECT_EQ(start_.calls()[0][0], lbu(l.clips));
    EXPECT_EQ(stream_setup_.calls().back()[0], 0x800792a0u);
  }
}

TEST_F(CourseScreenTest, InputMovesPicksAndLeaves) {
  sb(kArcadeMode, 0);
  StandIn picture_{TA_SLOT(taos_80019758)}, start_{TA_SLOT(taos_80018b3c)};
  // The cursor moved to 3: picture 36 + 3, the preview ended and restarted.
  sb(kCourses.list + kSelCursor, 3);
  list_.result = kMoved;
  EXPECT_EQ(guest_call(taos_8001ab80).v0, 0u);
  EXPECT_EQ(list_.calls()[0][0], kCourses.list);
  EXPECT_EQ(list_.calls()[0][1], kMenuWork + kMenuPad1);
  EXPECT_EQ(picture_.calls()[0][0], 39u);
  EXPECT_EQ(stream_end_.calls().size(), 1u);
  EXPECT_EQ(start_.calls()[0][0], 0x23u);
  EXPECT_TRUE(push_.calls().empty());

  list_.result = kNothing;
  EXPECT_EQ(guest_call(taos_8001ab80).v0, 0u);
  // The count is still 1, so an idle frame leaves the running preview alone.
  EXPECT_EQ(stream_end_.calls().size(), 1u);

  // A choice: item stored, outcome 1, closing screen pushed, sequence stopped.
  list_.result = 2;
  // The return value tells the caller what happened: 0 stays on the screen, 3 is a choice and 1 is
  // leaving.
  EXPECT_EQ(guest_call(taos_8001ab80).v0, 3u);
  EXPECT_EQ(lbu(kChoiceCourse), 2u);
  EXPECT_EQ(lbu(kOutcome), 1u);
  ASSERT_EQ(push_.calls().size(), 1u);
  EXPECT_EQ(push_.calls()[0][0], kClosingScreen);
  EXPECT_EQ(seq_stop_.calls().size(), 1u);
  EXPECT_EQ(detach_.calls().size(), 1u);
  // The whole log is compared, which also proves that the move and the idle frame before it made
  // no sound through this routine.
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{kFeConfirm}));

  list_.result = kBack;
  EXPECT_EQ(guest_call(taos_8001ab80).v0, 1u);
  EXPECT_EQ(detach_.calls().size(), 2u);
  EXPECT_EQ(sounds().back(), kFeBack);

  // Mode 6 takes its own list and tables.
  sb(kArcadeMode, kModeBonus);
  sb(kBonusCourses.list + kSelCursor, 1);
  list_.result = kMoved;
  guest_call(taos_8001ab80);
  EXPECT_EQ(list_.calls().back()[0], kBonusCourses.list);
  // The picture is the list's base plus the cursor, here 44 + 1.
  EXPECT_EQ(picture_.calls().back()[0], 45u);
  EXPECT_EQ(start_.calls().back()[0], 0x31u);
}

TEST_F(CourseScreenTest, ThePreviewStepsWhileInputIsNotLive) {
  guest_call(taos_80018b3c, {0x105});
  EXPECT_EQ(clip_.calls()[0][0], 5u);  // the low byte
  // With input off the list must not be polled, yet the same routine has to keep stepping the
  // preview.
  sb(kMenuWork + kMenuInputLive, 0);
  size_t lists = list_.calls().size();
  for (int i = 0; i < 15; ++i) EXPECT_EQ(guest_call(taos_8001ab80).v0, 0u);
  EXPECT_EQ(list_.calls().size(), lists);
  EXPECT_EQ(attach_.calls().size(), 1u);  // the delay ran out on the 15th frame
}

TEST_F(CourseScreenTest, ThePreviewDecodesAfterItsDelayAlternatingFromPlace1) {
  sh(0x8004e3e0, 448), sh(0x8004e3e2, 0);
  // Each place is a pair of signed halfwords. The -128 must be sign-extended when loaded, as the
  // decode check below expects a full 32-bit -128.
  sh(0x8004e3e4, 448), sh(0x8004e3e6, uint16_t(-128));
  sw(0x8007930c, 0x80150000);
  sw(0x80079304, 0x80160000);
  guest_call(taos_80018a64);
  EXPECT_EQ(lbu(kActive), 0u);
  EXPECT_EQ(stream_setup_.calls()[0][0], 0x800792a0u);
  EXPECT_EQ(stream_setup_.calls()[0][1], 0u);
  EXPECT_EQ(slots_.calls()[0][0], 4u);
  EXPECT_EQ(slots_.calls()[0][1], 0x800792f0u);
  EXPECT_EQ(commands_.calls()[0][0], 0x80150000u);
  EXPECT_EQ(commands_.calls()[0][1], 0x80158000u);
  EXPECT_EQ(slices_.calls()[0][1], 0x80160000u + 2560);

  guest_call(taos_80018b3c_orig, {7});
  EXPECT_EQ(lbu(kActive), 1u);
  state_.result = 0;  // a frame is always there
  // A frame is available throughout, so the delay alone holds decoding back. The 15th step
  // attaches the stream but does not decode yet.
  for (int i = 0; i < 15; ++i) {
    guest_call(taos_80018bc4);
    EXPECT_EQ(int32_t(guest_call(taos_80018adc).v0), -1);
  }
  EXPECT_TRUE(decode_.calls().empty());
  EXPECT_EQ(attach_.calls().size(), 1u);
  EXPECT_EQ(lw(kDisplay), 0u);
  // Place 0 is the one on display after attaching, so decoding begins in the other.
  EXPECT_EQ(lw(kDecodePlace), 1u);
  EXPECT_EQ(lw(kFrames), 1u);
  guest_call(taos_80018bc4);
  guest_call(taos_80018bc4);
  ASSERT_EQ(decode_.calls().size(), 2u);
  EXPECT_EQ(decode_.calls()[0][1], uint32_t(-128));  // place 1 first
  EXPECT_EQ(decode_.calls()[1][1], 0u);
  // States 2 and 3 attach again; 1 waits.
  state_.result = 1;
  guest_call(taos_80018bc4);
  EXPECT_EQ(decode_.calls().size(), 2u);
  state_.result = 3;
  guest_call(taos_80018bc4);
  EXPECT_EQ(attach_.calls().size(), 2u);
  // Attaching again leaves the next decode at place 1, as after the first attach.
  EXPECT_EQ(lw(kDecodePlace), 1u);

  // The query: -1 until its third call after the first frame.
  EXPECT_EQ(int32_t(guest_call(taos_80018adc).v0), -1);
  guest_call(taos_80018a20);  // the first frame done
  EXPECT_EQ(lbu(kShown), 1u);
  EXPECT_EQ(lw(kDisplay), 1u);
  EXPECT_EQ(lw(kFrames), 2u);
  EXPECT_EQ(int32_t(guest_call(taos_80018adc).v0), -1);
  EXPECT_EQ(int32_t(guest_call(taos_80018adc).v0), -1);
  EXPECT_EQ(guest_call(taos_80018adc).v0, 1u);
  guest_call(taos_80018a20);
  // The wait applies to the first frame; after the next one the query follows the flipped display
  // index at once.
  EXPECT_EQ(guest_call(taos_80018adc).v0, 0u);

  guest_call(taos_80018cb4);
  EXPECT_EQ(lbu(kActive), 0u);
  EXPECT_EQ(stream_end_.calls().size(), 1u);
  EXPECT_EQ(int32_t(guest_call(taos_80018adc).v0), -1);
  size_t decodes = decode_.calls().size();
  // State 0 would trigger a decode in an active preview, so the unchanged count shows that the
  // active flag is tested.
  state_.result = 0;
  guest_call(taos_80018bc4);
  EXPECT_EQ(decode_.calls().size(), decodes);  // inactive: nothing
  EXPECT_EQ(lbu(kStartDelay), 0u);
}

TEST_F(CourseScreenTest, PicturesOfTheSameParityShareASlot) {
  sw(kPictureArchiveCell, 0x8009e82c);
  std::vector<uint32_t> pixels;
  // The arguments are checked during the call because the sixth one lies on the guest stack, at sp
  // + 20 under the MIPS convention, and may be overwritten once the routine returns.
  upload_.act = [&](CPU* cpu) {
    EXPECT_EQ(cpu->a0(), 0x8008d02cu);
    EXPECT_EQ(lw(cpu->sp() + 20), 1u);
    pixels.push_back(cpu->a3());
    pixels.push_back(cpu->a1());
  };
  // Entries 36 and 40 are even and share one pair of positions. Entry 37 is odd and goes 80 rows
  // lower, with its second position 16 further right.
  for (uint32_t e : {36u, 37u, 40u}) guest_call(taos_80019758, {e});
  EXPECT_EQ(item_.calls()[1][0], 0x8009e82cu);
  EXPECT_EQ(item_.calls()[1][1], 37u);
  // The item is loaded into the same buffer that the upload then reads as its first argument.
  EXPECT_EQ(item_.calls()[1][2], 0x8008d02cu);
  EXPECT_EQ(pixels, (std::vector<uint32_t>{vram_pos(640, 256), vram_pos(896, 503), vram_pos(640, 336),
                                           vram_pos(912, 503), vram_pos(640, 256), vram_pos(896, 503)}));
}

}  // namespace
