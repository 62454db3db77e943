// taos's menu sound entry, and its menu and arcade music with their
// keep-alives. The effect player, the CD music routines and
// the stop stand in; the effect table is synthetic.
#include "game/common/menus/menu_work.h"
#include "menu_sound_test.routines.h"
#include "game/taos/menu_music.h"
#include "tests/game/common/lib_kit.h"

#include <vector>

namespace {

constexpr uint32_t kTaosEffectTableCell = 0x80075874;
constexpr uint32_t kMenuMusicFlag = 0x80076356;
constexpr uint32_t kEffectTable = 0x80130000;  // 20-byte entries

using TaosMenuSoundTest = LibTest;

TEST_F(TaosMenuSoundTest, TheMenuEffectPlaysAtFullLevelInTheCentre) {
  StandIn player(TA_SLOT(taos_80011010));
  for (uint32_t effect : {0u, 4u, 6u}) guest_call(taos_8001409c, {effect, 1, 2, 3});
  ASSERT_EQ(player.calls().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(player.calls()[i][0], (std::vector<uint32_t>{0, 4, 6}[i]));
    EXPECT_EQ(player.calls()[i][1], 0x4000u);  // level
    EXPECT_EQ(player.calls()[i][2], 0x40u);    // pan: the centre, not 0x4000
    EXPECT_EQ(player.calls()[i][3], 0u);
  }
}

TEST_F(TaosMenuSoundTest, TheEffectNeedsNoScreenRun) {
  // As the HD side's queued sounds call it: no MenuWork current.
  sw(kCurrentMenuWork, 0xFFFFFFFE);
  // The cell holds a pointer to the table, which the real player follows; in this test only the
  // routine beneath it is replaced.
  sw(kTaosEffectTableCell, kEffectTable);
  StandIn play(TA_SLOT(taos_8002992c));
  guest_call(taos_8001409c, {3});
  ASSERT_EQ(play.calls().size(), 1u);
  // Entries are 20 bytes each: 3 x 20 = 60.
  EXPECT_EQ(play.calls()[0][0], kEffectTable + 60);  // entry 3
  EXPECT_EQ(play.calls()[0][1], 0x4000u);
  EXPECT_EQ(play.calls()[0][2], 0x40u);
  EXPECT_EQ(play.calls()[0][3], 0u);
}

class TaosMenuMusicTest : public LibTest {
 protected:
  StandIn poll_{TA_SLOT(taos_8002c1f4)};
  StandIn restart_{TA_SLOT(taos_8002c214)};
  StandIn stop_{TA_SLOT(taos_8002baa8)};
  // The fixed answer 9 lets the start test see that the track comes from the look-up and is not
  // the entry number itself.
  StandIn lookup_{TA_SLOT(taos_8002c100), 9};
  StandIn start_{TA_SLOT(taos_8002c130)};
};

TEST_F(TaosMenuMusicTest, KeepAlivesRestartOnlyAnEndedTrackWhoseFlagIsOne) {
  struct Keeper {
    NativeFn keep;
    uint32_t flag;
  } keepers[] = {{taos_80017c1c, kMenuMusicFlag}, {taos_80019ac0, kArcadeMusicFlag}};
  struct Case {
    // The flag must be exactly 1 before the disc is polled at all, so 2 and 0xFF cause no poll.
    // With flag 1, a poll result of 1 leaves the track alone and 0 restarts it once.
    uint32_t flag, playing;
    size_t polls, restarts;
  } cases[] = {{0, 0, 0, 0}, {2, 0, 0, 0}, {0xFF, 0, 0, 0}, {1, 1, 1, 0}, {1, 0, 1, 1}};
  for (const Keeper& k : keepers)
    for (const Case& c : cases) {
      size_t p = poll_.calls().size(), r = restart_.calls().size();
      // Both flags are cleared and then only the keeper's own is set. A keep-alive that read the
      // other one would miss its polls.
      sb(kMenuMusicFlag, 0);
      sb(kArcadeMusicFlag, 0);
      sb(k.flag, c.flag);
      poll_.result = c.playing;
      guest_call(k.keep);
      EXPECT_EQ(poll_.calls().size() - p, c.polls) << std::hex << k.flag << " " << c.flag;
      EXPECT_EQ(restart_.calls().size() - r, c.restarts) << std::hex << k.flag << " " << c.flag;
    }
}

TEST_F(TaosMenuMusicTest, StartsAndStopsSetTheirOwnFlagOnly) {
  // Set beforehand, so that an arcade start which disturbed the menu flag would be noticed.
  sb(kMenuMusicFlag, 1);
  guest_call(taos_80019a48);
  EXPECT_EQ(lbu(kArcadeMusicFlag), 1u);
  EXPECT_EQ(lbu(kMenuMusicFlag), 1u);
  ASSERT_EQ(lookup_.calls().size(), 1u);
  EXPECT_EQ(lookup_.calls()[0][0], 23u);
  ASSERT_EQ(start_.calls().size(), 1u);
  EXPECT_EQ(start_.calls()[0][0], 9u);  // the entry's track, played once
  EXPECT_EQ(start_.calls()[0][1], 1u);
  // Starting issues no stop of its own.
  EXPECT_TRUE(stop_.calls().empty());

  guest_call(taos_80017bf4);
  EXPECT_EQ(lbu(kMenuMusicFlag), 0u);
  EXPECT_EQ(lbu(kArcadeMusicFlag), 1u);
  ASSERT_EQ(stop_.calls().size(), 1u);
  // The two stops differ in their argument: the menu's passes 1, the arcade's 0.
  EXPECT_EQ(stop_.calls()[0][0], 1u);

  guest_call(taos_80019a8c);
  EXPECT_EQ(lbu(kArcadeMusicFlag), 0u);
  ASSERT_EQ(stop_.calls().size(), 2u);
  EXPECT_EQ(stop_.calls()[1][0], 0u);
}

}  // namespace
