// The event menu's opener, its wrappers and list opener, the menus' inits
// and the licence award step, on synthetic memory with taos's menu cells
// poisoned. The callees are stand-ins that record their arguments and
// return addresses; the menus' item bytes are synthetic.
#include "event_menu_openers_test.routines.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <vector>

namespace {

namespace ts = tamain_screen;

// Base of the event menu's work record. The tests below read permission at +0x00, the result at
// +0x01, the angle at +0x02, the menu at +0x04, the action codes at +0x08, the list flag at +0x0e,
// the kind at +0x0f and the starting course at +0x10.
constexpr uint32_t kW = 0x801f300c;
constexpr uint32_t kCourseSlot = 0x800b63ed;

class EventOpenerTest : public TamainScreenTest {
 protected:
  StandIn print_{TA_SLOT(tamain_8008b840)};
  StandIn start_{TA_SLOT(tamain_8003a604)};
  StandIn locate_{TA_SLOT(tamain_8006efbc)};
  StandIn cd_stop_{TA_SLOT(tamain_800701c4)};
  uint32_t result_ = 0;
  StandIn run_{TA_SLOT(tamain_8003a6e8), [this](CPU*) { sb(kW + 1, result_); }};
};

TEST_F(EventOpenerTest, TheOpenerFillsTheRecordNamesTheScreenAndRunsFromTheLauncher) {
  // Filling the record with 0xEE first makes a field the opener skips show up, as the check at
  // +0x0e relies on.
  for (uint32_t i = 0; i < 0x14; ++i) sb(kW + i, 0xEE);
  sb(kCourseSlot, 5);
  // The permission and kind are taken as their low bytes.
  guest_call(tamain_80037c90, {0x80091bd0, 0x301, 0x80091bc0, 0x80091bb8, 0x1203});
  EXPECT_EQ(lbu(kW + 0x00), 1u);
  // The car's starting angle: 0x0e00 is 3584 of the 4096 steps in a full turn, or 315 degrees.
  EXPECT_EQ(lhu(kW + 0x02), 0x0e00u);
  EXPECT_EQ(lw(kW + 0x04), 0x80091bc0u);
  EXPECT_EQ(lw(kW + 0x08), 0x80091bb8u);
  EXPECT_EQ(lbu(kW + 0x0c), 0u);
  EXPECT_EQ(lbu(kW + 0x0e), 0xEEu);  // the second-list flag is its wrapper's
  EXPECT_EQ(lbu(kW + 0x0f), 3u);
  EXPECT_EQ(lbu(kW + 0x10), 5u);
  EXPECT_EQ(lw(ts::kRootCell), 0x80091bd0u);
  ASSERT_EQ(start_.calls().size(), 1u);
  EXPECT_EQ(start_.calls()[0][0], ts::kMW);
  EXPECT_EQ(start_.calls()[0][1], ts::kLauncher);
  // A return address names the call site: on MIPS it is the call's own address plus 8, past the
  // delay slot, so this call sits at 0x80037cf4.
  EXPECT_EQ(start_.calls()[0].ra, 0x80037cfcu);
  EXPECT_EQ(locate_.calls().at(0).ra, 0x80037d04u);
  // The run returns to 0x80037d14, between the two stops' 0x80037d0c and 0x80037d1c, so in address
  // order one stop comes before the run and one after it.
  ASSERT_EQ(cd_stop_.calls().size(), 2u);
  EXPECT_EQ(cd_stop_.calls()[0][0], 1u);
  EXPECT_EQ(cd_stop_.calls()[0].ra, 0x80037d0cu);
  EXPECT_EQ(cd_stop_.calls()[1][0], 1u);
  EXPECT_EQ(cd_stop_.calls()[1].ra, 0x80037d1cu);
  EXPECT_EQ(run_.calls().at(0).ra, 0x80037d14u);
  ASSERT_EQ(print_.calls().size(), 1u);
  EXPECT_EQ(print_.calls()[0][0], 0x8008cc7cu);
  EXPECT_EQ(print_.calls()[0].ra, 0x80037d30u);
}

TEST_F(EventOpenerTest, TheOpenerReturnsTheResultByteSigned) {
  // 0xFF is the byte that backing out stores; it must come back as 0xFFFFFFFF, -1, and not as 255.
  for (uint32_t r : {0u, 1u, 0xFFu}) {
    result_ = r;
    EXPECT_EQ(guest_call(tamain_80037c90, {0x80091bd0, 1, 0x80091bc0, 0x80091bb8, 3}).v0,
              uint32_t(int32_t(int8_t(r))))
        << r;
    EXPECT_EQ(print_.calls().back()[1], uint32_t(int32_t(int8_t(r))));  // the debug line's value, signed
  }
}

TEST_F(EventOpenerTest, EachWrapperOpensItsVariant) {
  struct Handed {
    uint32_t screen, permission, menu, actions, kind, ra;
  };
  std::vector<Handed> got;
  // The opener is replaced here, so each wrapper is judged only by the arguments it hands on. The
  // -1 it returns must reach the wrapper's caller unchanged.
  StandIn opener(TA_SLOT(tamain_80037c90), [&](CPU* cpu) {
    got.push_back({cpu->a0(), cpu->a1(), cpu->a2(), cpu->a3(), arg<4>(cpu), cpu->ra()});
    cpu->v0() = 0xFFFFFFFF;
  });
  // A value other than 0 or 1 tells a forwarded permission from a constant; the two wrappers on
  // menu 0x80091c64 must pass 0 whatever they are given.
  constexpr uint32_t P = 0x21;  // the caller's permission
  struct Case {
    NativeFn fn;
    Handed want;
  };
  // Wrappers may share a menu and its codes and differ just in screen and kind, as kinds 8 and 9
  // do. Kind 6 passes no action codes because its init, 0x80037b94, picks the list and stores
  // them.
  const Case cases[] = {
      {tamain_80037d48, {0x80091ef4, P, 0x80091ec8, 0x80091ec0, 9, 0x80037d78}},
      {tamain_80037d88, {0x80091ed8, P, 0x80091ec8, 0x80091ec0, 8, 0x80037db8}},
      {tamain_80037dc8, {0x80091bd0, P, 0x80091bc0, 0x80091bb8, 3, 0x80037df8}},
      {tamain_80037e08, {0x80091cfc, P, 0x80091cec, 0x80091ce4, 4, 0x80037e38}},
      {tamain_80037e48, {0x80091c74, 0, 0x80091c64, 0x80091c60, 4, 0x80037e78}},
      {tamain_80037e88, {0x80091d18, P, 0x80091cec, 0x80091ce4, 7, 0x80037eb8}},
      {tamain_80037ec8, {0x80091c90, 0, 0x80091c64, 0x80091c60, 7, 0x80037ef8}},
      {tamain_80037f08, {0x80091da0, P, 0x80091d90, 0x80091d8c, 5, 0x80037f38}},
      {tamain_80037f48, {0x80091e7c, P, 0x80091e6c, 0, 6, 0x80037f80}},
  };
  for (const Case& c : cases) {
    got.clear();
    EXPECT_EQ(guest_call(c.fn, {P, 0x7F}).v0, 0xFFFFFFFFu);  // guest_call checks sp and ra came back
    ASSERT_EQ(got.size(), 1u);
    SCOPED_TRACE(c.want.ra);
    EXPECT_EQ(got[0].screen, c.want.screen);
    EXPECT_EQ(got[0].permission, c.want.permission);
    EXPECT_EQ(got[0].menu, c.want.menu);
    EXPECT_EQ(got[0].actions, c.want.actions);
    EXPECT_EQ(got[0].kind, c.want.kind);
    EXPECT_EQ(got[0].ra, c.want.ra);
  }
}

TEST_F(EventOpenerTest, TheThreeItemWrapperStoresItsListFlag) {
  StandIn opener(TA_SLOT(tamain_80037c90));
  sb(kW + 0x0e, 0);
  guest_call(tamain_80037f48, {1, 0x1FF});
  // The flag is kept as a byte, so 0x1FF leaves 0xFF, which the init still takes as set.
  EXPECT_EQ(lbu(kW + 0x0e), 0xFFu);
  guest_call(tamain_80037f48, {1, 0});
  EXPECT_EQ(lbu(kW + 0x0e), 0u);
}

TEST_F(EventOpenerTest, TheListOpenerWritesBothTitlesAndOpensTheListMenu) {
  struct Handed {
    uint32_t screen, permission, menu, actions, kind, ra, title_a, title_b;
  };
  std::vector<Handed> got;
  // Both title cells are read at the moment of the call, which proves that they are written before
  // the opener runs.
  StandIn opener(TA_SLOT(tamain_80037c90), [&](CPU* cpu) {
    got.push_back({cpu->a0(), cpu->a1(), cpu->a2(), cpu->a3(), arg<4>(cpu), cpu->ra(), lw(0x80091e00),
                   lw(0x80091e1c)});
    cpu->v0() = 1;
  });
  EXPECT_EQ(guest_call(tamain_80037f90, {3, 2, 0x80120000, 0x80120040}).v0, 1u);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].screen, 0x80091dfcu);
  EXPECT_EQ(got[0].permission, 3u);
  EXPECT_EQ(got[0].menu, 0x80091decu);
  EXPECT_EQ(got[0].actions, 0x80091de4u);
  EXPECT_EQ(got[0].kind, 2u);
  EXPECT_EQ(got[0].ra, 0x80037fd0u);
  EXPECT_EQ(got[0].title_a, 0x80120000u);
  EXPECT_EQ(got[0].title_b, 0x80120040u);

  // The list wrappers: their kinds and titles.
  struct Case {
    NativeFn fn;
    uint32_t kind, title_a, title_b, ra;
  };
  const Case cases[] = {{tamain_80037fe0, 0, 0x800bcd85, 0x800bcdc7, 0x80037ffc},
                        {tamain_8003800c, 1, 0x800bcd98, 0x800bcddc, 0x80038028},
                        {tamain_80038038, 2, 0x800bcdac, 0x800bcdf2, 0x80038054}};
  std::vector<uint32_t> list_ra;
  // This one records the return address and then runs the real list opener, which still ends in
  // the replaced opener above, so the wrappers are checked through both layers.
  StandIn list_opener(TA_SLOT(tamain_80037f90), [&](CPU* cpu) {
    list_ra.push_back(cpu->ra());
    tamain_80037f90(cpu);
  });
  for (const Case& c : cases) {
    got.clear();
    list_ra.clear();
    EXPECT_EQ(guest_call(c.fn, {7}).v0, 1u);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].permission, 7u);
    EXPECT_EQ(got[0].kind, c.kind);
    EXPECT_EQ(got[0].title_a, c.title_a);
    EXPECT_EQ(got[0].title_b, c.title_b);
    EXPECT_EQ(list_ra.at(0), c.ra);
  }
}

// ---------------------------------------------------------------------------
// The inits.

class EventInitTest : public EventOpenerTest {
 protected:
  StandIn music_{TA_SLOT(tamain_8003a244)};
  StandIn reset_{TA_SLOT(tamain_8003b844)};
};

TEST_F(EventInitTest, WithoutPermissionTheItemsAreRefusedHoweverTheyWereMarkedWithItTheyAreFreed) {
  struct Case {
    NativeFn fn;
    uint32_t init;
    std::vector<uint32_t> items;
    uint32_t menu, reset_ra;
  };
  // The third init has no items to mark: its menu, 0x80091c64, is the one whose wrappers always
  // pass permission 0.
  const Case cases[] = {
      {tamain_80037910, 0x80037910, {0x80091e98, 0x80091eb0}, 0x80091ec8, 0x80037978},
      {tamain_80037988, 0x80037988, {0x80091b90, 0x80091ba8}, 0x80091bc0, 0x800379f0},
      {tamain_80037a00, 0x80037a00, {}, 0x80091c64, 0x80037a1c},
      {tamain_80037a2c, 0x80037a2c, {0x80091cac, 0x80091ccc}, 0x80091cec, 0x80037a94},
      {tamain_80037aa4, 0x80037aa4, {0x80091d6c, 0x80091d7c}, 0x80091d90, 0x80037b0c},
      {tamain_80037b1c, 0x80037b1c, {0x80091dbc, 0x80091dd4}, 0x80091dec, 0x80037b84},
  };
  // Kind bytes as the data may hold them: plain, refused, both high bits,
  // bit 7 alone.
  const uint8_t marks[] = {0x0C, 0x4C, 0xCC, 0x8C};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.init);
    // 0x80 shows that the whole permission byte counts, not just bit 0.
    for (uint32_t permission : {0u, 1u, 0x80u}) {
      for (uint8_t m : marks) {
        for (uint32_t at : c.items) sb(at, m);
        sb(kW, permission);
        const size_t before = music_.calls().size();
        EXPECT_EQ(guest_call(c.fn).v0, 0u);
        // The top two bits are replaced, not added to: 0xCC becomes 0x0C with permission, and 0x4C
        // without it.
        for (uint32_t at : c.items)
          EXPECT_EQ(lbu(at), permission == 0 ? 0x4Cu : 0x0Cu) << permission << " " << int(m);
        ASSERT_EQ(music_.calls().size(), before + 1);
        EXPECT_EQ(music_.calls().back()[0], 22u);
        EXPECT_EQ(music_.calls().back().ra, c.init + 0x10);
        EXPECT_EQ(reset_.calls().back()[0], c.menu);
        EXPECT_EQ(reset_.calls().back().ra, c.reset_ra);
      }
    }
  }
}

TEST_F(EventInitTest, TheThreeItemMenuShowsItsFirstListWhenTheFlagIsSetElseItsSecond) {
  constexpr uint32_t kMenu = 0x80091e6c;
  for (int32_t flag : {1, -1, 0}) {
    // Counts of 7 and 9 fit neither list, so the 3s checked below must come from the init.
    sb(kMenu + kGenCount, 7);
    sb(kMenu + kGenRows, 9);
    sb(kW + 0x0e, uint32_t(flag));
    sb(kW, 0);
    for (uint32_t at : {0x80091e34u, 0x80091e44u, 0x80091e50u, 0x80091e58u, 0x80091e3cu}) sb(at, 0x83);
    EXPECT_EQ(guest_call(tamain_80037b94).v0, 0u);
    if (flag != 0) {
      // The codes follow the list's three 8-byte items: 0x80091e34 + 0x18 is 0x80091e4c, and
      // likewise 0x80091e50 + 0x18 is 0x80091e68.
      EXPECT_EQ(lw(kMenu + kGenItems), 0x80091e34u);
      EXPECT_EQ(lw(kW + 0x08), 0x80091e4cu);
    } else {
      EXPECT_EQ(lw(kMenu + kGenItems), 0x80091e50u);
      EXPECT_EQ(lw(kW + 0x08), 0x80091e68u);
    }
    EXPECT_EQ(lbu(kMenu + kGenCount), 3u);
    EXPECT_EQ(lbu(kMenu + kGenRows), 3u);
    // Items 0 and 2 of list A, 0 and 1 of list B: refused without permission.
    for (uint32_t at : {0x80091e34u, 0x80091e44u, 0x80091e50u, 0x80091e58u}) EXPECT_EQ(lbu(at), 0x43u);
    EXPECT_EQ(lbu(0x80091e3c), 0x83u);  // list A's item 1 is left alone
    EXPECT_EQ(music_.calls().back()[0], 22u);
    EXPECT_EQ(music_.calls().back().ra, 0x80037ba4u);
    EXPECT_EQ(reset_.calls().back()[0], kMenu);
    EXPECT_EQ(reset_.calls().back().ra, 0x80037c80u);
  }
  // The items still hold 0x43 from the last pass, so this shows that permission lifts an earlier
  // refusal, in both lists and not just the one on show.
  sb(kW, 1);
  guest_call(tamain_80037b94);
  for (uint32_t at : {0x80091e34u, 0x80091e44u, 0x80091e50u, 0x80091e58u}) EXPECT_EQ(lbu(at), 0x03u);
}

// ---------------------------------------------------------------------------
// The licence award step.

TEST_F(EventOpenerTest, TheAwardStepLowersTheSlideToZeroAndFlipsTheBlinkPhase) {
  constexpr uint32_t kBlink = 0x801f3038, kSlide = 0x801f303a;
  struct Case {
    int16_t slide;
    uint8_t blink;
    int16_t slide_after;
    uint32_t phase;
  };
  // The phase is bit 0 of the word, inverted: 2 gives 1, 3 gives 0; the
  // byte keeps no other bit.
  const Case cases[] = {{0, 2, 0, 1}, {0, 3, 0, 0}, {5, 0, 4, 1}, {1, 1, 0, 0}, {-3, 0xFE, -3, 1}};
  // The slide counts down by one and stops at zero: 5 gives 4, 1 gives 0, and a negative -3 is
  // left alone.
  for (const Case& c : cases) {
    sh(kSlide, uint32_t(uint16_t(c.slide)));
    sb(kBlink, c.blink);
    // A marker in the next byte shows that the phase is stored as a single byte.
    sb(kBlink + 1, 0x55);
    EXPECT_EQ(guest_call(tamain_80038074).v0, c.phase) << c.slide << " " << int(c.blink);
    EXPECT_EQ(lbu(kBlink), c.phase);
    EXPECT_EQ(int16_t(lhu(kSlide)), c.slide_after);
    EXPECT_EQ(lbu(kBlink + 1), 0x55u);
  }
}

}  // namespace
