// tamain's list input, cursor step and menu sound on its own record, with
// taos's menu cells poisoned; GenMenus and pad records written by the tests.
#include "game/common/menus/gen_menu.h"
#include "game/common/sdk/pad/pad_input.h"
#include "list_input_tamain_test.routines.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <vector>

namespace {

constexpr uint32_t kMenu = 0x80120000, kItems = 0x80120100, kPad = 0x80121000;
constexpr uint32_t kBack = 0x1000, kBack2 = 0x8000, kConfirm = 0x2000, kConfirm2 = 0x4000;
constexpr uint32_t kUp = 0x0010, kDown = 0x0040;

class TamainListInputTest : public TamainScreenTest {
 protected:
  // Kinds are zeroed for all count items, so a test that marks an item must do it after this call.
  // The previous cursor starts at 0x55, which no case uses as a cursor, so another value there
  // shows that the call wrote it.
  void menu(int count, int cursor, bool wrap) {
    sb(kMenu + kGenCount, uint32_t(count));
    sb(kMenu + kGenCursor, uint32_t(cursor));
    sb(kMenu + kGenPrevCursor, 0x55);
    sw(kMenu + kGenItems, kItems);
    sb(kMenu + kGenWrap, wrap ? 1 : 0);
    for (int i = 0; i < count; ++i) sb(kItems + kGenItemSize * uint32_t(i) + kGenItemKind, 0);
  }
  // Runs one call with the given pressed and repeat masks and returns v0: kListBack, kListNothing
  // or the confirmed cursor.
  uint32_t input(uint32_t pressed, uint32_t repeat = 0) {
    sh(kPad + kPadPressed, pressed);
    sh(kPad + kPadRepeat, repeat);
    return guest_call(tamain_8003b91c_orig, {kMenu, kPad}).v0;
  }
  // Read as signed, since an empty menu can leave 0xFF, which must compare as -1.
  int cursor() const { return int8_t(lbu(kMenu + kGenCursor)); }
  // Effect numbers of every call since the fixture was built; a loop has to compare sizes before
  // and after.
  std::vector<uint32_t> sounds() const {
    std::vector<uint32_t> v;
    for (const auto& c : player_.calls()) v.push_back(c[0]);
    return v;
  }
  // The sound driver's effect player, which the menu sound calls.
  StandIn player_{TA_SLOT(tamain_80031338)};
};

TEST_F(TamainListInputTest, BackBeatsConfirmAndConfirmGivesTheCursor) {
  menu(5, 2, false);
  EXPECT_EQ(input(kBack | kConfirm | kDown), kListBack);
  EXPECT_EQ(cursor(), 2);
  EXPECT_EQ(lbu(kMenu + kGenPrevCursor), 2u);  // kept before anything else
  EXPECT_EQ(input(kBack2), kListBack);
  EXPECT_EQ(input(kConfirm2 | kDown), 2u);
  EXPECT_EQ(cursor(), 2);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(TamainListInputTest, AnUnselectableConfirmSoundsSixAndTheCursorStillMoves) {
  menu(5, 2, false);
  sb(kItems + kGenItemSize * 2 + kGenItemKind, kItemUnselectable | 3);
  // Confirm on item 2 plays 6 but does not end the call: the down step then takes the cursor from
  // 2 to 3 and plays 0.
  EXPECT_EQ(input(kConfirm | kDown), kListNothing);
  EXPECT_EQ(cursor(), 3);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{6, 0}));
  // The menu sound: the effect at full level, centred.
  const auto& c = player_.calls()[0];
  EXPECT_EQ(c[1], 0x4000u);
  EXPECT_EQ(c[2], 0x40u);
  EXPECT_EQ(c[3], 0u);
}

TEST_F(TamainListInputTest, StepsStopAtTheEndsOrWrapWithTheStepSoundEachTime) {
  // The last case has no items: up from 0 wraps to count - 1, which is -1.
  struct Case {
    int count, from;
    bool wrap;
    uint32_t pressed, repeat;
    int to;
  } cases[] = {
      {5, 0, false, kUp, 0, 0},   {5, 4, false, kDown, 0, 4}, {5, 0, true, kUp, 0, 4},
      {5, 4, true, kDown, 0, 0},  {5, 2, false, 0, kDown, 3}, {5, 2, false, kUp | kDown, 0, 2},
      {0, 0, true, kUp, 0, -1},
  };
  for (const Case& c : cases) {
    menu(c.count, c.from, c.wrap);
    size_t before = sounds().size();
    EXPECT_EQ(input(c.pressed, c.repeat), kListNothing);
    EXPECT_EQ(cursor(), c.to) << c.count << " " << c.from << " " << c.wrap;
    // One sound for each direction set in either mask, whether or not the cursor moves: up at row
    // 0 without wrap still plays one, and up with down plays two.
    size_t steps = ((c.pressed | c.repeat) & kUp ? 1 : 0) + ((c.pressed | c.repeat) & kDown ? 1 : 0);
    EXPECT_EQ(sounds().size() - before, steps);
  }
}

TEST_F(TamainListInputTest, TheCursorStepPlaysItsOwnSoundOrNoneAndTestsBothDirections) {
  StandIn effect(TA_SLOT(tamain_80035740));
  // Back on 0x400, forward on 0x800, sound 9, no wrap: both pressed leaves 3.
  EXPECT_EQ(guest_call(tamain_80035670, {0xC00, 3, 6, 0x400, 0x800, 9, 0}).v0, 3u);
  ASSERT_EQ(effect.calls().size(), 2u);
  EXPECT_EQ(effect.calls()[0][0], 9u);
  // 5 is the last of 6, so forward wraps to 0. Sound 0xFFFFFFFF plays nothing, so the count stays
  // at the two earlier calls.
  EXPECT_EQ(guest_call(tamain_80035670, {0x800, 5, 6, 0x400, 0x800, 0xFFFFFFFF, 1}).v0, 0u);
  EXPECT_EQ(effect.calls().size(), 2u);
}

}  // namespace
