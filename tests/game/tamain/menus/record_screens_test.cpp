// The event menu's record screens on synthetic memory with taos's menu
// cells poisoned: the best-times, course-best and ranking screens' set-ups,
// inputs, drawing and columns, the titled record line and the backdrop,
// with the course progress checks they rely on run from tamain's entries.
// The callees are stand-ins that record their arguments and return
// addresses, apart from the progress check; records, name tables and texts
// are synthetic.
#include "record_screens_test.routines.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/common/sdk/pad/pad_input.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <array>
#include <string>
#include <vector>

namespace {

namespace ts = tamain_screen;

constexpr uint32_t kEm = 0x801f300c, kKind = kEm + 0x0f, kCurrent = kEm + 0x10;
// The screens' shared work area, as the tests below read it: +0 the ranking's row count, +4 the
// address of the record table, from +8 the row items of 8 bytes, from +0x208 the course items of
// 12 bytes. So 0x801d3014 and 0x801d3214 in the set-up tests are its two item arrays.
constexpr uint32_t kW = 0x801d300c;
constexpr uint32_t kRowMenu = 0x80092358, kList = 0x80092368, kRowLabel = 0x80092218;
constexpr uint32_t kProgress = 0x800cb768;
constexpr uint32_t kOt = 0x80124000;

// The base for the record screens: it replaces the list, sound and reset routines but not the
// progress checks, so a set-up that asks whether a course is open runs the real check on the bytes
// marks() wrote.
class RecordScreenTest : public TamainScreenTest {
 protected:
  void SetUp() override {
    TamainScreenTest::SetUp();
    sw(ts::kCell, ts::kMW);
    sb(ts::kMW + kMenuInputLive, 1);
    // Filling the work area with 0xEE lets a test tell a byte the set-up wrote from one it left
    // alone, such as the fourth course item in kind 8.
    for (uint32_t i = 0; i < 0x300; ++i) sb(kW + i, 0xEE);
  }
  // Writes one four-byte progress group. The index is the group's, not the course's: groups 0 to 3
  // belong to courses 4 to 7.
  void marks(uint32_t course, uint8_t a, uint8_t b, uint8_t c, uint8_t d = 0) {
    const uint8_t m[4] = {a, b, c, d};
    put_bytes(kProgress + 4 * course, m, 4);
  }
  // The first argument of each sound call so far, oldest first. The history runs over the whole
  // test, so a test that checks one step must look at the end or cut off what came before.
  std::vector<uint32_t> sounds() const {
    std::vector<uint32_t> v;
    for (const auto& c : effect_.calls()) v.push_back(c[0]);
    return v;
  }
  uint32_t chosen_ = 0xFFFFFFFF;
  StandIn keep_{TA_SLOT(tamain_8003a2cc)};
  StandIn effect_{TA_SLOT(tamain_80035740)};
  StandIn reset_{TA_SLOT(tamain_8003b844)};
  // Unlike the plain recorders this one changes the list, clearing bytes 1, 13 and 14, so that
  // values a set-up is to leave in them must be written after the reset.
  StandIn list_reset_{TA_SLOT(tamain_80040e8c), [](CPU* cpu) {
                        sb(cpu->a0() + 1, 0);
                        sb(cpu->a0() + 13, 0);
                        sb(cpu->a0() + 14, 0);
                      }};
  StandIn course_input_{TA_SLOT(tamain_80040ee0)};
  StandIn list_input_{TA_SLOT(tamain_8003b91c), [this](CPU* cpu) { cpu->v0() = chosen_; }};
  StandIn clamp_{TA_SLOT(tamain_8003b854)};
};

// ---------------------------------------------------------------------------
// The progress checks from tamain's entries.

TEST_F(RecordScreenTest, TamainsProgressChecksReadTheHandOverTableAtItsPlace) {
  // Courses below 4, negative ones included, count as complete before any progress has been
  // written.
  for (int32_t c : {-5, 0, 3}) EXPECT_EQ(guest_call(tamain_80035100, {uint32_t(c)}).v0, 1u) << c;
  marks(0, 1, 2, 4);
  // The zero second byte alone fails course 7; the 9 in the fourth byte does not make up for it.
  // Once the second byte is 1 the same course passes, even with a fourth byte of 0.
  marks(3, 1, 0, 1, 9);
  EXPECT_EQ(guest_call(tamain_80035100, {4}).v0, 1u);  // course 0's group at 0x800cb758 + 16
  EXPECT_EQ(guest_call(tamain_80035100, {7}).v0, 0u);  // course 3's group at 0x800cb774
  marks(3, 1, 1, 1, 0);
  EXPECT_EQ(guest_call(tamain_80035100, {7}).v0, 1u);
  // The two checks over all eight groups differ in what they ask of the bytes: 3 everywhere
  // satisfies the first only, while 4, 5 and 7 satisfy both. A single 1 in group 6 then fails
  // both, so one byte is enough to spoil the whole table.
  for (uint32_t g = 0; g < 8; ++g) marks(g, 3, 3, 3, 0);
  EXPECT_EQ(guest_call(tamain_8003519c).v0, 1u);
  EXPECT_EQ(guest_call(tamain_800351f0).v0, 0u);
  for (uint32_t g = 0; g < 8; ++g) marks(g, 4, 7, 5, 0);
  EXPECT_EQ(guest_call(tamain_8003519c).v0, 1u);
  EXPECT_EQ(guest_call(tamain_800351f0).v0, 1u);
  marks(6, 4, 1, 5, 0xFF);  // one byte of 1: neither; the fourth byte counts for nothing
  EXPECT_EQ(guest_call(tamain_8003519c).v0, 0u);
  EXPECT_EQ(guest_call(tamain_800351f0).v0, 0u);
}

// ---------------------------------------------------------------------------
// The set-ups.

TEST_F(RecordScreenTest, TheBestTimesInKind8ListThreeOpenCourses) {
  sb(kKind, 8);
  sb(kCurrent, 2);
  // The check would answer "locked" if it were asked, so three items of 3 and an empty call list
  // together show that kind 8 opens its courses without looking at progress.
  StandIn open(TA_SLOT(tamain_80035100), 0);
  EXPECT_EQ(guest_call(tamain_80036f8c).v0, 0u);
  EXPECT_TRUE(open.calls().empty());
  for (uint32_t c = 0; c < 3; ++c) EXPECT_EQ(lbu(kW + 0x208 + 12 * c), 3u) << c;
  EXPECT_EQ(lbu(kW + 0x208 + 12 * 3), 0xEEu);
  EXPECT_EQ(list_reset_.calls().at(0)[0], kList);
  EXPECT_EQ(lw(kList + kSelItems), 0x801d3214u);
  EXPECT_EQ(lbu(kList + kSelCount), 3u);
  // The cursor and the previous cursor both start on the current course, so the list opens on that
  // course and not on the first one.
  EXPECT_EQ(lbu(kList + kSelCursor), 2u);
  EXPECT_EQ(lbu(kList + kSelPrevCursor), 2u);
  for (uint32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(lbu(kW + 8 + 8 * i), 8u);
    EXPECT_EQ(lbu(kW + 8 + 8 * i + 1), 0xEEu);  // the value byte is not written
    EXPECT_EQ(lw(kW + 8 + 8 * i + 4), kRowLabel);
  }
  EXPECT_EQ(lbu(kRowMenu + kGenCount), 8u);
  EXPECT_EQ(lw(kRowMenu + kGenItems), 0x801d3014u);
  EXPECT_EQ(reset_.calls().at(0)[0], kRowMenu);
}

TEST_F(RecordScreenTest, OtherwiseCourses4To7AreLockedUntilTheirProgressIsComplete) {
  sb(kKind, 0);
  sb(kCurrent, 1);
  marks(0, 1, 1, 1);  // course 4 opens
  marks(1, 1, 0, 1);  // course 5 stays locked
  marks(2, 0, 0, 0);  // course 6 too
  marks(3, 2, 4, 8);  // course 7 opens
  // The old value 0xC7 already has bit 0x40, the one that marks a locked course. An open course
  // must come out as exactly 3 and a locked one as 0x43, so the set-up has to replace the stale
  // bits and not merely add the lock.
  for (uint32_t c = 0; c < 8; ++c) sb(kW + 0x208 + 12 * c, 0xC7);
  guest_call(tamain_80036f8c);
  const uint8_t want[8] = {3, 3, 3, 3, 3, 0x43, 0x43, 3};
  for (uint32_t c = 0; c < 8; ++c) EXPECT_EQ(lbu(kW + 0x208 + 12 * c), want[c]) << c;
  EXPECT_EQ(lbu(kList + kSelCount), 8u);
  EXPECT_EQ(lbu(kList + kSelCursor), 1u);
}

TEST_F(RecordScreenTest, TheCourseBestsListTwentyOneCoursesOrThreeInKind9) {
  for (uint32_t kind : {9u, 0u, 7u}) {
    sb(kKind, kind);
    sb(kCurrent, 4);
    EXPECT_EQ(guest_call(tamain_80037840).v0, 0u);
    const uint32_t n = kind == 9 ? 3 : 21;
    // The two tables lie end to end: 21 courses of 56 bytes are 0x498 bytes, and 0x800ca1f4 +
    // 0x498 = 0x800ca68c, where kind 9's three courses begin. A change to the record size or the
    // course count would move the second table.
    EXPECT_EQ(lw(kW + 4), kind == 9 ? 0x800ca68cu : 0x800ca1f4u);
    EXPECT_EQ(lbu(kList + kSelCount), n);
    EXPECT_EQ(lbu(kList + kSelCursor), 4u);
    EXPECT_EQ(lbu(kList + kSelPrevCursor), 4u);
    EXPECT_EQ(lw(kList + kSelItems), 0x801d3214u);
    for (uint32_t c = 0; c < n; ++c) EXPECT_EQ(lbu(kW + 0x208 + 12 * c), 3u);
  }
}

TEST_F(RecordScreenTest, TheRankingTableFollowsTheKindWithTwentyRows) {
  const struct {
    int32_t kind;
    uint32_t table;
  } cases[] = {{0, 0x800ca7dc}, {1, 0x800caa0c}, {2, 0x800cac3c}, {5, 0x800cac3c}, {-1, 0x800cac3c}};
  // Kinds 0 and 1 have their own tables and the others tried here share the third; -1 is stored in
  // a byte, as 0xFF. The tables are 0x230 bytes apart, which is 20 rows of 28 bytes.
  for (const auto& c : cases) {
    sb(kKind, uint32_t(c.kind));
    EXPECT_EQ(guest_call(tamain_800372e4).v0, 0u);
    EXPECT_EQ(lw(kW + 4), c.table) << c.kind;
    EXPECT_EQ(lbu(kW), 20u);
  }
  for (uint32_t i = 0; i < 20; ++i) {
    EXPECT_EQ(lbu(kW + 8 + 8 * i), 8u);
    EXPECT_EQ(lw(kW + 8 + 8 * i + 4), kRowLabel);
  }
  EXPECT_EQ(lbu(kRowMenu + kGenCount), 20u);
  EXPECT_EQ(lw(kRowMenu + kGenItems), 0x801d3014u);
  EXPECT_EQ(reset_.calls().back()[0], kRowMenu);
}

// ---------------------------------------------------------------------------
// The inputs.

TEST_F(RecordScreenTest, TheRowInputsReturnOneOnBackOrAChoice) {
  // One screen's input routine, the return address expected at its row list call, and whether it
  // also runs the course list's input.
  struct Case {
    NativeFn fn;
    uint32_t ra;
    bool course_list;
  };
  const Case screens[] = {{tamain_80036afc, 0x80036b54, true}, {tamain_800370f0, 0x80037134, false}};
  for (const Case& s : screens) {
    SCOPED_TRACE(s.ra);
    // The call records carry over from one screen to the next, so the course list's calls are
    // counted from here: three live calls for the first screen, none for the second.
    const size_t lists = course_input_.calls().size();
    chosen_ = 0xFFFFFFFF;
    EXPECT_EQ(guest_call(s.fn).v0, 0u);
    chosen_ = 0xFFFFFFFE;
    EXPECT_EQ(guest_call(s.fn).v0, 1u);
    EXPECT_EQ(sounds().back(), 2u);
    chosen_ = 5;
    EXPECT_EQ(guest_call(s.fn).v0, 1u);
    EXPECT_EQ(sounds().back(), 4u);
    EXPECT_EQ(list_input_.calls().back()[0], kRowMenu);
    EXPECT_EQ(list_input_.calls().back()[1], ts::kMW + kMenuPad1);
    EXPECT_EQ(list_input_.calls().back().ra, s.ra);
    EXPECT_EQ(clamp_.calls().back()[0], kRowMenu);
    EXPECT_EQ(course_input_.calls().size() - lists, s.course_list ? 3u : 0u);
    sb(ts::kMW + kMenuInputLive, 0);
    const size_t n = list_input_.calls().size();
    EXPECT_EQ(guest_call(s.fn).v0, 0u);
    EXPECT_EQ(list_input_.calls().size(), n);
    sb(ts::kMW + kMenuInputLive, 1);
  }
  // The second screen never calls the course list, so the last call on record is still the first
  // screen's.
  EXPECT_EQ(course_input_.calls().back()[0], kList);
}

// Buttons 0x2000 and 0x4000 confirm with sound 4, and 0x1000 and 0x8000 go back with sound 2. The
// two tests are independent: 0x3000 holds one of each, so it plays 4 and then 2 but still returns
// 1.
TEST_F(RecordScreenTest, TheCourseBestInputTakesConfirmAndBackButtonsBothSoundsTogether) {
  const struct {
    uint32_t buttons, result;
    std::vector<uint32_t> sounds;
  } cases[] = {{0x0000, 0, {}},     {0x2000, 1, {4}},    {0x4000, 1, {4}},    {0x1000, 1, {2}},
               {0x8000, 1, {2}},    {0x3000, 1, {4, 2}}, {0x0040, 0, {}},    {0xC000, 1, {4, 2}}};
  for (const auto& c : cases) {
    const size_t before = effect_.calls().size();
    sh(ts::kMW + kMenuPad1 + kPadPressed, c.buttons);
    EXPECT_EQ(guest_call(tamain_8003739c).v0, c.result) << c.buttons;
    const std::vector<uint32_t> all = sounds();
    // Only the sounds made by this case: the history is cut at the number of calls counted before
    // the input ran.
    std::vector<uint32_t> s(all.begin() + long(before), all.end());
    EXPECT_EQ(s, c.sounds) << c.buttons;
  }
  EXPECT_EQ(course_input_.calls().back()[0], kList);
  EXPECT_EQ(course_input_.calls().back()[1], ts::kMW + kMenuPad1);
}

// ---------------------------------------------------------------------------
// The drawing.

class RecordDrawTest : public RecordScreenTest {
 protected:
  // The course list's slots: slot 0 course c0 at x0, level l0; slot 1 c1.
  int32_t c0_ = 1, c1_ = -1;
  // The two slots get different positions and levels, so each recorded call shows which slot it
  // was drawn for.
  int32_t x0_ = 150, x1_ = 400;
  uint32_t l0_ = 200, l1_ = 100;
  // Stands in for the sliding list's drawer, which hands its result back through the slots at its
  // first argument. A leaving course of -1 is stored as 0xFF and means that nothing slides, so
  // slot 1 is not drawn.
  StandIn slots_{TA_SLOT(tamain_800412b8), [this](CPU* cpu) {
                   const uint32_t s = cpu->a0();
                   sb(s + kSlideCurrent, uint32_t(c0_));
                   sb(s + kSlideLeaving, uint32_t(c1_));
                   sh(s + kSlideCurX, uint32_t(x0_));
                   sh(s + kSlideOldX, uint32_t(x1_));
                   sb(s + kSlideCurLevel, l0_);
                   sb(s + kSlideOldLevel, l1_);
                 }};
  StandIn gen_menu_{TA_SLOT(tamain_8003b9f8)};
  // The two corner words are read during the call, so the record holds even if the caller reuses
  // their memory afterwards.
  StandIn fill_{TA_SLOT(tamain_8006f4d0), [this](CPU* cpu) {
                  fills_.push_back({lw(cpu->a1()), lw(cpu->a1() + 4), cpu->a2()});
                }};
  // Packs the palette number above the level in place of a real colour, so an expected value such
  // as 5 << 16 | 90 names both.
  StandIn palette_{TA_SLOT(tamain_80035360), [](CPU* cpu) { cpu->v0() = cpu->a0() << 16 | cpu->a1(); }};
  StandIn backdrop_{TA_SLOT(tamain_80036aa8)};
  std::vector<std::array<uint32_t, 3>> fills_;
};

TEST_F(RecordDrawTest, TheBestTimesDrawSlotOneBeforeSlotZeroFromTheKindsTables) {
  StandIn column(TA_SLOT(tamain_80036ba0));
  sb(kCurrent, 2);
  for (uint32_t kind : {8u, 0u}) {
    sb(kKind, kind);
    c0_ = 2, c1_ = 1;
    // Both kinds append to the same call records, so these starting counts mark where this kind's
    // calls begin.
    const size_t g0 = gen_menu_.calls().size(), k0 = column.calls().size();
    EXPECT_EQ(guest_call(tamain_80036d3c, {kOt, 10, 20, 240, 180}).v0, 0u);
    const StandIn::Call& s = slots_.calls().back();
    EXPECT_EQ(s[1], kOt);
    EXPECT_EQ(s[2], kList);
    // The list is centred on the 320-pixel screen moved by the given offset: 10 + 160 = 170
    // across, and 20 + 56 = 76 down.
    EXPECT_EQ(s[3], 170u);
    EXPECT_EQ(s[4], 76u);
    EXPECT_EQ(s[5], 180u);
    EXPECT_EQ(s[6], 1u);
    ASSERT_EQ(gen_menu_.calls().size() - g0, 2u);
    ASSERT_EQ(column.calls().size() - k0, 2u);
    // Kind 0's table holds eight courses of 180 bytes, 0x5a0 in all, and 0x800cafac + 0x5a0 =
    // 0x800cb54c, where kind 8's table starts.
    const uint32_t table = kind == 8 ? 0x800cb54c : 0x800cafac, names = kind == 8 ? 0x80091aac : 0x80091a88;
    // Slot 1 (course 1 at 400, level 100), then slot 0 (course 2, current).
    const StandIn::Call& m1 = gen_menu_.calls()[g0];
    const StandIn::Call& m0 = gen_menu_.calls()[g0 + 1];
    EXPECT_EQ(m1.ra, 0x80036e1cu);
    EXPECT_EQ(m0.ra, 0x80036ea4u);
    EXPECT_EQ(m1[1], kRowMenu);
    EXPECT_EQ(m1[2], 400u);
    EXPECT_EQ(m1[3], 96u);
    EXPECT_EQ(m1[4], 240u);
    EXPECT_EQ(m1[5], 100u);
    EXPECT_EQ(m0[2], 150u);
    EXPECT_EQ(m0[5], 200u);
    EXPECT_EQ(m0[6], 1u);
    // Both slots share one row layout, so a slot's column has to be drawn before the next menu
    // call fills the layout again.
    EXPECT_EQ(m0[7], m1[7]);
    const StandIn::Call& k1 = column.calls()[k0];
    const StandIn::Call& k2 = column.calls()[k0 + 1];
    EXPECT_EQ(k1[1], 400u);
    EXPECT_EQ(k1[2], 20u);
    EXPECT_EQ(k1[3], 100u);
    EXPECT_EQ(k1[4], 1u);
    EXPECT_EQ(k1[5], m1[7]);
    // A course's block is 180 bytes: 20 bytes come before the records, then eight records of 20
    // bytes. Course 1's records therefore start at table + 200.
    EXPECT_EQ(k1[6], table + 180 * 1 + 20);
    EXPECT_EQ(k1[7], names);
    EXPECT_EQ(k1[8], 0u);
    EXPECT_EQ(k2[4], 2u);
    EXPECT_EQ(k2[6], table + 180 * 2 + 20);
    EXPECT_EQ(k2[8], 1u);  // the current course
    // The band, then the backdrop.
    ASSERT_FALSE(fills_.empty());
    // Corners are packed as y << 16 | x. With the offset (10, 20) the band runs from x 10 to 329
    // and y 68 to 84, in palette 5 at half the level: 180 >> 1 = 90.
    EXPECT_EQ(fills_.back()[0], uint32_t(68 << 16 | 10));
    EXPECT_EQ(fills_.back()[1], uint32_t(84 << 16 | 329));
    EXPECT_EQ(fills_.back()[2], uint32_t(5 << 16 | 90));
    const StandIn::Call& b = backdrop_.calls().back();
    EXPECT_EQ(b[0], kOt);
    EXPECT_EQ(b[1], 10u);
    EXPECT_EQ(b[2], 20u);
    EXPECT_EQ(b[3], 180u);
  }
  // A standing list: slot 0 alone.
  c1_ = -1;
  const size_t g0 = gen_menu_.calls().size();
  guest_call(tamain_80036d3c, {kOt, 10, 20, 240, 180});
  ASSERT_EQ(gen_menu_.calls().size() - g0, 1u);
  EXPECT_EQ(gen_menu_.calls().back().ra, 0x80036ea4u);
}

TEST_F(RecordDrawTest, TheCourseBestsDrawSlotOneBeforeSlotZero) {
  StandIn column(TA_SLOT(tamain_80037554));
  // The drawer takes the record table from the work area, where the set-up left it, so the set-up
  // has to run first; here the test plays that part.
  sw(kW + 4, 0x800ca1f4);
  sb(kCurrent, 1);
  c0_ = 1, c1_ = 0;
  guest_call(tamain_800376f0, {kOt, 10, 20, 240, 180});
  ASSERT_EQ(column.calls().size(), 2u);
  const StandIn::Call& k1 = column.calls()[0];
  const StandIn::Call& k0 = column.calls()[1];
  EXPECT_EQ(k1.ra, 0x8003778cu);
  EXPECT_EQ(k0.ra, 0x800377c0u);
  EXPECT_EQ(k1[1], 400u);
  EXPECT_EQ(k1[3], 100u);
  EXPECT_EQ(k1[4], 0u);
  // The column gets the table's start and the course number and finds the course's block itself,
  // unlike the best-times column, which is handed the address of its records.
  EXPECT_EQ(k1[5], 0x800ca1f4u);
  EXPECT_EQ(k1[6], 0u);
  EXPECT_EQ(k0[1], 150u);
  EXPECT_EQ(k0[4], 1u);
  EXPECT_EQ(k0[6], 1u);
  EXPECT_EQ(fills_.back()[0], uint32_t(68 << 16 | 10));
  EXPECT_EQ(backdrop_.calls().size(), 1u);
}

TEST_F(RecordDrawTest, TheRankingRowsTakeTheRowCountByteAndStyle5InKind2) {
  StandIn row(TA_SLOT(tamain_80040b84));
  StandIn spacing(TA_SLOT(tamain_8006c840));
  // Takes over from the class's plain recorder for this test, since the row loop reads what the
  // menu leaves in the layout: item numbers, greys and heights, closed by the end mark. Without
  // that mark the loop would not know to stop after three rows.
  StandIn menu(TA_SLOT(tamain_8003b9f8), [](CPU* cpu) {
    const uint32_t layout = arg<7>(cpu);
    const uint8_t items[3] = {4, 5, 6};
    for (uint32_t i = 0; i < 3; ++i) {
      sb(layout + kRowsIndex + i, items[i]);
      sb(layout + kRowsGrey + i, 60 + i);
      sh(layout + kRowsY + 2 * i, 80 + 18 * i);
    }
    sb(layout + kRowsIndex + 3, kRowsEnd);
  });
  constexpr uint32_t kTable = 0x800caa0c;
  for (uint32_t n = 0; n < 20; ++n) {
    sw(kTable + 28 * n + 12, 1000 + n);
    sh(kTable + 28 * n + 16, 40 + n);
  }
  sw(kW + 4, kTable);
  // 13 is neither the 20 rows of the table nor the 3 rows on show, so finding it in the row calls
  // proves that the count comes from this byte.
  sb(kW, 13);  // read, whatever the row
  for (uint32_t kind : {2u, 1u}) {
    sb(kKind, kind);
    const size_t r0 = row.calls().size();
    guest_call(tamain_80037180, {kOt, 10, 20, 240, 180});
    const StandIn::Call& m = menu.calls().back();
    EXPECT_EQ(m.ra, 0x80037210u);
    EXPECT_EQ(m[1], kRowMenu);
    EXPECT_EQ(m[2], 170u);
    EXPECT_EQ(m[3], 92u);
    EXPECT_EQ(m[6], 1u);
    ASSERT_EQ(row.calls().size() - r0, 3u);
    for (uint32_t i = 0; i < 3; ++i) {
      const StandIn::Call& c = row.calls()[r0 + i];
      const uint32_t n = 4 + i;
      EXPECT_EQ(c.ra, 0x8003728cu);
      EXPECT_EQ(c[1], n);
      EXPECT_EQ(c[2], 13u);
      EXPECT_EQ(c[3], 48u);
      EXPECT_EQ(c[4], 80u + 18 * i);
      EXPECT_EQ(c[5], 60u + i);
      EXPECT_EQ(c[6], kTable + 28 * n);
      EXPECT_EQ(c[7], 1000u + n);
      EXPECT_EQ(c[8], 40u + n);
      // Flag 4 makes the row show its value as a count, so kind 2's 5 is a count and kind 1's 1 is
      // a time.
      EXPECT_EQ(c[9], kind == 2 ? 5u : 1u);
      EXPECT_EQ(c[10], 1u);
    }
  }
  EXPECT_EQ(spacing.calls().back()[0], 2u);
  EXPECT_EQ(backdrop_.calls().size(), 2u);
}

TEST_F(RecordDrawTest, TheBackdropIsTheFullScreenGradientBehindTheScreen) {
  StandIn gradient(TA_SLOT(tamain_8003b74c));
  guest_call(tamain_80036aa8, {kOt, 10, 20, 180});
  ASSERT_EQ(gradient.calls().size(), 1u);
  const StandIn::Call& g = gradient.calls()[0];
  // 16000 bytes are 4000 entries further into the ordering table, which puts the gradient behind
  // what is linked near its start. The offset and the level are passed through unchanged.
  const uint32_t want[12] = {kOt + 16000, 10, 20, 320, 240, 180, 0, 32, 64, 32, 16, 16};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(g[size_t(i)], want[i]) << i;
}

// ---------------------------------------------------------------------------
// The columns.

class RecordColumnTest : public RecordDrawTest {
 protected:
  void SetUp() override {
    RecordDrawTest::SetUp();
    // The columns check their course against this count before reading a name, so with 0 here no
    // name would be drawn.
    sb(kList + kSelCount, 8);
    put_str(0x80121000, "COURSE:RING");
    // The row layout: items 0, 2 and 7 at y 100, 120, 140, levels 50 ...
    const uint8_t items[3] = {0, 2, 7};
    for (uint32_t i = 0; i < 3; ++i) {
      sb(kLayout + kRowsIndex + i, items[i]);
      sb(kLayout + kRowsGrey + i, 50 + i);
      sh(kLayout + kRowsY + 2 * i, 100 + 20 * i);
    }
    sb(kLayout + kRowsIndex + 3, kRowsEnd);
  }
  static constexpr uint32_t kLayout = 0x80125000, kNames = 0x80126000, kRecords = 0x80127000;
  // The index the name search returns; -1 stands for a name that is not listed.
  int32_t found_ = 3;
  StandIn search_{TA_SLOT(tamain_8006e93c), [this](CPU* cpu) { cpu->v0() = uint32_t(found_); }};
  StandIn long_name_{TA_SLOT(tamain_8006ea9c), 0x80121000};
  // Skips the seven characters of "COURSE:", so the text drawn starts at 0x80121007, on "RING".
  StandIn prefix_{TA_SLOT(tamain_80035264), [](CPU* cpu) { cpu->v0() = cpu->a0() + 7; }};
  StandIn width_{TA_SLOT(tamain_8003a8bc), 40};
  StandIn big_text_{TA_SLOT(tamain_8003a874)};
  StandIn colour_{TA_SLOT(tamain_8006c854)};
  StandIn size_{TA_SLOT(tamain_8006c770)};
  StandIn spacing_{TA_SLOT(tamain_8006c840)};
  // A pulse level of 77 cannot be mistaken for the steady 90, so the colour shows which of the two
  // was used.
  StandIn pulse_{TA_SLOT(tamain_800355d0), 77};
  StandIn row_{TA_SLOT(tamain_80040b84)};
  std::vector<std::array<uint32_t, 3>> lines_;
  StandIn rule_{TA_SLOT(tamain_8006f604), [this](CPU* cpu) {
                  lines_.push_back({lw(cpu->a1()), lw(cpu->a1() + 4), cpu->a2()});
                }};
};

TEST_F(RecordColumnTest, ABestTimesColumnNamesItsCourseAndDrawsEachRowsRecord) {
  for (uint32_t n = 0; n < 8; ++n) {
    sw(kRecords + 20 * n + 4, 60000 + n);
    sh(kRecords + 20 * n + 8, 30 + n);
  }
  sw(kNames + 4 * 5, 0x80128000);
  guest_call(tamain_80036ba0, {kOt, 200, 20, 180, 5, kLayout, kRecords, kNames, 0});
  EXPECT_EQ(search_.calls().at(0)[0], 0x80128000u);
  EXPECT_EQ(long_name_.calls().at(0)[0], 3u);
  ASSERT_EQ(big_text_.calls().size(), 1u);
  EXPECT_EQ(big_text_.calls()[0].ra, 0x80036c94u);
  EXPECT_EQ(big_text_.calls()[0][1], 180u);  // 200 - 40 / 2
  EXPECT_EQ(big_text_.calls()[0][2], 68u);
  EXPECT_EQ(big_text_.calls()[0][3], 0x80121007u);
  EXPECT_EQ(colour_.calls().at(0)[0], uint32_t(3 << 16 | 90));  // palette 3 at 180 >> 1
  ASSERT_EQ(row_.calls().size(), 3u);
  const uint32_t items[3] = {0, 2, 7};
  for (uint32_t i = 0; i < 3; ++i) {
    const StandIn::Call& c = row_.calls()[i];
    const uint32_t n = items[i];
    EXPECT_EQ(c.ra, 0x80036cfcu);
    EXPECT_EQ(c[1], n);
    EXPECT_EQ(c[2], 8u);
    EXPECT_EQ(c[3], 78u);
    EXPECT_EQ(c[4], 100u + 20 * i);
    // The rows take their brightness from the layout's greys and not from the column's level of
    // 180, which only the name uses.
    EXPECT_EQ(c[5], 50u + i);
    EXPECT_EQ(c[6], kRecords + 20 * n);
    EXPECT_EQ(c[7], 60000u + n);  // the time at +4
    EXPECT_EQ(c[8], 30u + n);     // the car number at +8
    EXPECT_EQ(c[9], 0u);
    EXPECT_EQ(c[10], 1u);
  }
  // The current course's name pulses in palette 6.
  guest_call(tamain_80036ba0, {kOt, 200, 20, 180, 5, kLayout, kRecords, kNames, 1});
  EXPECT_EQ(pulse_.calls().back()[1], 90u);
  EXPECT_EQ(colour_.calls().back()[0], uint32_t(6 << 16 | 77));
}

TEST_F(RecordColumnTest, ACourseBestColumnNamesItsCourseAndTitlesItsTwoRecords) {
  StandIn line(TA_SLOT(tamain_80037428));
  constexpr uint32_t kTable = 0x800ca1f4;
  for (uint32_t kind : {9u, 0u}) {
    sb(kKind, kind);
    // Each kind has its own name table, and the planted address differs by kind, so the search's
    // argument shows which table was read.
    sw((kind == 9 ? 0x8008f880 : 0x8008f828) + 4 * 2, 0x80128000 + kind);
    guest_call(tamain_80037554, {kOt, 200, 20, 180, 2, kTable, 0});
    EXPECT_EQ(search_.calls().back()[0], 0x80128000u + kind);
    EXPECT_EQ(big_text_.calls().back().ra, 0x80037658u);
    ASSERT_GE(line.calls().size(), 2u);
    const StandIn::Call& lap = line.calls()[line.calls().size() - 2];
    const StandIn::Call& race = line.calls().back();
    EXPECT_EQ(lap.ra, 0x8003769cu);
    EXPECT_EQ(lap[1], 200u);
    EXPECT_EQ(lap[2], 124u);
    EXPECT_EQ(lap[3], 180u);
    // A course's 56 bytes are two records of 28: the one titled first, at y 20 + 104, is the
    // second in memory, and the one below it, at y 20 + 176, is the first.
    EXPECT_EQ(lap[4], kTable + 56 * 2 + 28);
    EXPECT_EQ(lap[5], 0x800bca2bu);
    EXPECT_EQ(lap[6], 4u);
    EXPECT_EQ(race.ra, 0x800376c0u);
    EXPECT_EQ(race[2], 196u);
    EXPECT_EQ(race[4], kTable + 56 * 2);
    EXPECT_EQ(race[5], 0x800bca38u);
    EXPECT_EQ(race[6], 0u);
  }
}

TEST_F(RecordColumnTest, ATitledLineIsARuleATitleAndTheRecordsRow) {
  std::vector<std::array<uint32_t, 3>>& lines = lines_;
  constexpr uint32_t kRecord = 0x80127100;
  sw(kRecord + 12, 123456);
  sh(kRecord + 16, 17);
  guest_call(tamain_80037428, {kOt, 200, 124, 180, kRecord, 0x800bca2b, 4});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0][0], uint32_t(122 << 16 | 78));
  EXPECT_EQ(lines[0][1], uint32_t(122 << 16 | 397));
  // The 0x02 in the top byte is the GPU command's semi-transparency bit, added to the palette
  // colour. The rule keeps the full level of 180, while the title and the row use half of it.
  EXPECT_EQ(lines[0][2], uint32_t(4 << 16 | 180) | 0x02000000u);
  EXPECT_EQ(colour_.calls().back()[0], 90u * 0x010101);
  ASSERT_EQ(big_text_.calls().size(), 1u);
  EXPECT_EQ(big_text_.calls()[0].ra, 0x800374ecu);
  EXPECT_EQ(big_text_.calls()[0][1], 78u);
  EXPECT_EQ(big_text_.calls()[0][2], 106u);
  EXPECT_EQ(big_text_.calls()[0][3], 0x800bca2bu);
  ASSERT_EQ(row_.calls().size(), 1u);
  const StandIn::Call& c = row_.calls()[0];
  // Place -1 leaves out the place number. The row starts 130 pixels to the left of the centre, 200
  // - 130 = 70, and the value and car number come from +12 and +16 of the record.
  const uint32_t want[11] = {kOt, 0xFFFFFFFF, 1, 70, 124, 90, kRecord, 123456, 17, 1, 1};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(c[size_t(i)], want[i]) << i;
  EXPECT_EQ(c.ra, 0x80037528u);
  EXPECT_EQ(size_.calls().back()[0], 2u);
}

TEST_F(RecordColumnTest, ANameTheGameDataDoesNotListIsNotDrawnAndTheListIsNotWalked) {
  found_ = -1;
  // The course and its name's address are both in range, so it is the failed search alone that
  // keeps the name from being drawn.
  sw(kNames + 4 * 1, 0x80128000);
  guest_call(tamain_80036ba0, {kOt, 200, 20, 180, 1, kLayout, kRecords, kNames, 0});
  EXPECT_TRUE(long_name_.calls().empty());
  EXPECT_TRUE(big_text_.calls().empty());
  EXPECT_EQ(row_.calls().size(), 3u);  // the rows still show
  EXPECT_NE(last_log_line().find("lists no course"), std::string::npos) << last_log_line();
}

TEST_F(RecordColumnTest, ACurrentCourseOf0xFFReadsNoNameFromBeforeTheTable) {
  // The current course 0xFF puts the list's cursor, and so slot 0, on -1;
  // the word before the name table would be taken as a name's address.
  sw(kNames - 4, 0xFFFFFFF0);
  guest_call(tamain_80036ba0, {kOt, 200, 20, 180, 0xFFFFFFFF, kLayout, kRecords, kNames, 0});
  EXPECT_TRUE(search_.calls().empty());
  EXPECT_TRUE(big_text_.calls().empty());
  EXPECT_NE(last_log_line().find("course -1"), std::string::npos) << last_log_line();
  sb(kKind, 9);
  // The course-best column keeps the same rule with its own name table, chosen by kind 9.
  guest_call(tamain_80037554, {kOt, 200, 20, 180, 0xFFFFFFFF, 0x800ca68c, 0});
  EXPECT_TRUE(search_.calls().empty());
  // A course past the list's count alike.
  guest_call(tamain_80036ba0, {kOt, 200, 20, 180, 8, kLayout, kRecords, kNames, 0});
  EXPECT_TRUE(search_.calls().empty());
}

}  // namespace
