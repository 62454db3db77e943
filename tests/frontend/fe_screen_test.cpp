// The choice of HD screen from the resident executable, the game's menu and
// page cells, the hooks' stamps and the settings; the hold, keep and fade
// around it; the per-blank work. Guest records here are synthetic.
#include <gtest/gtest.h>

#include <string>

#include "frontend/fe_screen.h"
#include "frontend/pad_filters.h"
#include "game/common/menus/menu_work.h"
#include "game/taos/course_choice.h"
#include "game/tamenu/pages/page_pointer.h"
#include "settings/config.h"
#include "runtime/guest.h"
#include "runtime/renderer.h"
#include "tests/fakes/fakes.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"

namespace {

using namespace fe_kit;

// The frame most cases treat as the present. It is large enough that stamps taken from it, down to
// kNow - 100, stay positive and cannot be confused with -1, the value a forgotten loading stamp
// holds.
constexpr int64_t kNow = 1000;

// Moves only the clock; no event or blank work runs. The 7 extra cycles put the time inside the
// frame instead of on its edge, and dividing by kFrameCycles drops them again.
void at(int64_t frame) { g_cpu.cycles = uint64_t(frame) * kFrameCycles + 7; }

// Stamps the capture of the race executable's screen `id` (13 brief ... 24
// pre-race) as the career screens' hooks do, this frame.
void career_up(int id) {
  const Stamp now = Stamp(kNow);
  switch (id) {
    case 13: g_brief_seen = now, g_brief_shown.title = "LICENCE B", g_brief_shown.heading = "B-1"; break;
    case 14: g_result_seen = now; break;
    case 15: g_prize_seen = now; break;
    case 16: g_rprize_seen = now; break;
    case 17: g_rcar_seen = now; break;
    case 18: g_newcar_seen = now; break;
    // A stamp alone is not all this screen is given: it also gets one item and the shared
    // g_post_menu_seen, which screens 21 to 23 stamp as well. Screen 24 likewise gets one item,
    // and 13 its two texts.
    case 19: g_post_seen = g_post_menu_seen = now, g_post.items.resize(1); break;
    case 20: g_records_seen = now; break;
    case 21: g_card_seen = g_post_menu_seen = now; break;
    case 22: g_files_seen = g_post_menu_seen = now; break;
    case 23: g_kb_seen = g_post_menu_seen = now; break;
    case 24: ta_prerace::g_menu_seen = now, ta_prerace::g_shown.items.resize(1); break;
  }
}

// Both ends of a test clear the settings, the remembered screens and the last display, because all
// of them are globals that outlive the test. A 24-bit flag left over, for instance, would stretch
// a later hold from 30 frames to 1,200.
class ScreenTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    config_reset_for_tests();
    forget_screens();
    g_last_display = {};
  }
  void TearDown() override {
    forget_screens();
    config_reset_for_tests();
    g_last_display = {};
  }

 public:
  // Public because the lambdas in the case table call it through a plain ScreenTest&, which a
  // test's derived class may not do with a protected member.
  void taos(uint32_t descriptor, uint32_t mode = 0) {
    make_resident("taos", taos_sig);
    plant_top(descriptor);
    sb(kArcadeMode, mode);
  }
  // The career home page with its 16 items, its map hook run at `map`.
  void home(int64_t map, uint32_t cursor = 0) {
    // Together these values are what screen 9 needs. The table below spoils them one at a time (an
    // old map stamp, 15 items, another page, a list at 0) and gets 0 each time. The cursor matters
    // only on leaving: place 1 starts a hold, place 3 the shorter keep.
    make_resident("tamenu", tamenu_sig);
    g_ta_map_vblank = map;
    sw(kPointerItemCount, 16);
    sw(kPageId, 0x30001);
    sw(kPointerItems, 0x80120000);
    sw(kPointerCurrent, cursor);
  }
};

TEST_F(ScreenTest, EachScreenFromItsGuestStateAndStamps) {
  struct Case {
    const char* what;
    int want;
    // A plain function pointer, so the lambdas capture nothing and reach the fixture through their
    // argument.
    void (*plant)(ScreenTest&);
  } cases[] = {
      {"nothing resident", 0, [](ScreenTest&) {}},
      {"arcade menu", 1, [](ScreenTest& t) { t.taos(0x8004e3f4); }},
      {"arcade menu, battle", 1, [](ScreenTest& t) { t.taos(0x8004e3f4, 2); }},
      {"difficulty", 2, [](ScreenTest& t) { t.taos(0x8004e410, 1); }},
      {"difficulty, battle", 0, [](ScreenTest& t) { t.taos(0x8004e410, 2); }},
      {"maker", 3, [](ScreenTest& t) { t.taos(0x8004e42c); }},
      {"car", 4, [](ScreenTest& t) { t.taos(0x8004e448, 1); }},
      {"car, mode 6", 0, [](ScreenTest& t) { t.taos(0x8004e448, 6); }},
      {"course", 5, [](ScreenTest& t) { t.taos(0x8004e464); }},
      {"course, battle", 5, [](ScreenTest& t) { t.taos(0x8004e464, 2); }},
      {"course, mode 6", 0, [](ScreenTest& t) { t.taos(0x8004e464, 6); }},
      {"memory card", 11, [](ScreenTest& t) { t.taos(0x8004dd3c); }},
      {"two-player cars, mode 6", 11, [](ScreenTest& t) { t.taos(0x8004e480, 6); }},
      {"options, battle", 11, [](ScreenTest& t) { t.taos(0x8004e82c, 2); }},
      {"second-branch menu", 11, [](ScreenTest& t) { t.taos(0x8004e894); }},
      {"unknown descriptor", 0, [](ScreenTest& t) { t.taos(0x8004ddfc); }},
      {"custom race panel", 6, [](ScreenTest& t) { t.taos(0x8004e3f4), g_phase = Phase::StartPressing; }},
      {"load text now", 7, [](ScreenTest&) { make_resident("tamain", tamain_sig), g_load_vblank = kNow; }},
      {"load text 6 ago", 7, [](ScreenTest&) { make_resident("tamain", tamain_sig), g_load_vblank = kNow - 6; }},
      {"load text 7 ago", 0, [](ScreenTest&) { make_resident("tamain", tamain_sig), g_load_vblank = kNow - 7; }},
      {"load text ahead", 0, [](ScreenTest&) { make_resident("tamain", tamain_sig), g_load_vblank = kNow + 1; }},
      {"custom race loading", 7, [](ScreenTest&) {
         // The phase alone is enough here: no loading stamp is planted, yet the answer is 7.
         make_resident("tamain", tamain_sig), g_phase = Phase::Racing;
       }},
      {"title stamp 8 ago", 8, [](ScreenTest&) { make_resident("taos", taos_sig), g_title_items_vblank = kNow - 8; }},
      {"title stamp 9 ago", 0, [](ScreenTest&) { make_resident("taos", taos_sig), g_title_items_vblank = kNow - 9; }},
      {"title over the menu", 8, [](ScreenTest& t) { t.taos(0x8004e3f4), g_title_items_vblank = kNow; }},
      {"title stamp, tamenu", 0, [](ScreenTest&) { make_resident("tamenu", tamenu_sig), g_title_items_vblank = kNow; }},
      {"home", 9, [](ScreenTest& t) { t.home(kNow - 4); }},
      {"home, map 5 ago", 0, [](ScreenTest& t) { t.home(kNow - 5); }},
      {"home, 15 items", 0, [](ScreenTest& t) { t.home(kNow), sw(kPointerItemCount, 15); }},
      {"home, page 2", 0, [](ScreenTest& t) { t.home(kNow), sw(kPageId, 0x10002); }},
      {"home, list at 0", 0, [](ScreenTest& t) { t.home(kNow), sw(kPointerItems, 0); }},
      {"career page", 12, [](ScreenTest&) {
         make_resident("tamenu", tamenu_sig), sw(kPageId, kRedrawnPage);
       }},
      // A page code in the word's high half leaves the page what it is.
      {"car wash, page code 4", 12, [](ScreenTest&) {
         make_resident("tamenu", tamenu_sig), sw(kPageId, 0x40000 | kCarWash);
       }},
      {"licence centre, page code 1", 12, [](ScreenTest&) {
         make_resident("tamenu", tamenu_sig), sw(kPageId, 0x10008);
       }},
      {"machine test, page code 2", 12, [](ScreenTest&) {
         make_resident("tamenu", tamenu_sig), sw(kPageId, 0x20028);
       }},
      {"game page, page code 1", 0, [](ScreenTest&) {
         make_resident("tamenu", tamenu_sig), sw(kPageId, 0x10000 | kGamePage);
       }},
  };
  for (const Case& c : cases) {
    // Every case runs in the same frame, and a choice once made stands for its whole frame.
    // Without forgetting it, the first case's 0 would answer for all the later ones; the guest
    // reset likewise removes the previous case's executable and cells.
    guest_reset();
    forget_screens();
    at(kNow);
    c.plant(*this);
    EXPECT_EQ(fe_screen(), c.want) << c.what;
  }
  // The race executable's screens, in their order of precedence.
  for (int id = 13; id <= 24; ++id) {
    guest_reset();
    forget_screens();
    at(kNow);
    make_resident("tamain", tamain_sig);
    career_up(id);
    // A loading text 100 frames old and still held is well inside its 1,800-frame limit, so it
    // competes with the career screen. The career screen must win, and choosing it must also drop
    // the hold, or the loading card could return once that screen closes.
    g_load_hold = true;
    g_load_vblank = kNow - 100;
    EXPECT_EQ(fe_screen(), id);
    EXPECT_FALSE(g_load_hold) << id;
  }
}

// Other tests depend on this rule: after changing guest state they must move the clock or call
// forget_screens() before asking again.
TEST_F(ScreenTest, OneDecisionAFrame) {
  at(kNow);
  taos(0x8004e42c);
  EXPECT_EQ(fe_screen(), 3);
  plant_top(0x8004e448);
  EXPECT_EQ(fe_screen(), 3);  // same frame: the guest change waits
  at(kNow + 1);
  EXPECT_EQ(fe_screen(), 4);
}

TEST_F(ScreenTest, BadMenuWorkGivesNoArcadeScreen) {
  struct Case {
    // The first three rows pair a good stack top with an unusable work pointer; 0x80200000 is the
    // first address past the console's 2 MB of main RAM. The other rows pair a good pointer with a
    // top outside 1 to 15.
    uint32_t work;
    int top;
  } cases[] = {{0, 1}, {0xffffffff, 1}, {0x80200000, 1}, {kTestMenuWork, 0}, {kTestMenuWork, 16},
               {kTestMenuWork, 0x7f}, {kTestMenuWork, -1}};
  for (const Case& c : cases) {
    forget_screens();
    at(kNow);
    taos(0x8004e3f4);
    sb(kTestMenuWork + kMenuTop, uint32_t(c.top));
    // A valid arcade descriptor goes where the top's low four bits point: 16 gives slot 0, 0x7f
    // and -1 give slot 15. Code that merely masked the top would find it and answer 1, so the 0
    // has to come from rejecting the top itself.
    sw(kTestMenuWork + kMenuStack + 4 * uint32_t(c.top & 15), 0x8004e3f4);
    sw(kCurrentMenuWork, c.work);
    EXPECT_EQ(fe_screen(), 0) << std::hex << c.work << " " << c.top;
  }
}

TEST_F(ScreenTest, WithoutMenuArtOnlyTheCustomRaceAndLoadingScreens) {
  config_set_mem("video.menu_art", "0");
  at(kNow);
  taos(0x8004e3f4);
  EXPECT_EQ(fe_screen(), 0);
  // The stamp is made fresh for the next frame, so the 0 is due to the setting and not to the
  // stamp's age.
  g_title_items_vblank = kNow + 1;
  at(kNow + 1);
  EXPECT_EQ(fe_screen(), 0);
  make_resident("tamain", tamain_sig);
  g_load_vblank = kNow + 2;
  at(kNow + 2);
  EXPECT_EQ(fe_screen(), 0);  // a game load is only redrawn for a custom race
  g_phase = Phase::Racing;
  at(kNow + 3);
  EXPECT_EQ(fe_screen(), 7);
  // The race executable is still resident and its loading stamp is only two frames old, yet the
  // panel comes first.
  g_phase = Phase::StartPressing;
  at(kNow + 4);
  EXPECT_EQ(fe_screen(), 6);
}

TEST_F(ScreenTest, LeavingTheArcadeMenuFadesFor180Frames) {
  at(kNow);
  taos(0x8004e3f4);
  EXPECT_EQ(fe_screen(), 1);
  sb(kTestMenuWork + kMenuTop, 0);  // the stack empties
  for (int t = 0; t <= 181; ++t) {
    at(kNow + 1 + t);
    // The first frame without the menu is t = 0, so the fade covers t = 0 to 179 and two further
    // frames confirm that it does not start again.
    const int want = t <= 179 ? 26 : 0;
    ASSERT_EQ(fe_screen(), want) << t;
    if (want == 26) {
      ASSERT_EQ(g_fade_t, t);
    }
  }
  // Another screen ends the fade at once.
  at(kNow + 300);
  plant_top(0x8004e3f4);
  EXPECT_EQ(fe_screen(), 1);
  sb(kTestMenuWork + kMenuTop, 0);
  at(kNow + 301);
  EXPECT_EQ(fe_screen(), 26);
  plant_top(0x8004e42c);
  at(kNow + 302);
  EXPECT_EQ(fe_screen(), 3);
  sb(kTestMenuWork + kMenuTop, 0);
  at(kNow + 303);
  EXPECT_EQ(fe_screen(), 0);  // the maker screen left: no fade
}

TEST_F(ScreenTest, LeavingTheTitleForSimulationHolds) {
  struct Case {
    bool deep;
    int64_t last;  // last frame of the hold
  } cases[] = {{false, 29}, {true, 1199}};
  // The title's stamp holds for 8 frames, so kNow + 9 is the first frame without it and counts as
  // t = 0 of the hold. The hold then lasts 30 frames, or 1,200 while the display is in 24-bit
  // colour.
  for (const Case& c : cases) {
    forget_screens();
    at(kNow);
    make_resident("taos", taos_sig);
    g_title_items_vblank = kNow;
    // 6 is 2 with one higher bit set; the next test plants the plain 2 and gets the same hold.
    sb(0x8004dacc, 0x06);  // Simulation Mode, high bits ignored
    EXPECT_EQ(fe_screen(), 8);
    g_last_display.is_24bit = c.deep;
    for (int64_t t = 0; t <= c.last + 1; ++t) {
      at(kNow + 9 + t);
      ASSERT_EQ(fe_screen(), t <= c.last ? 10 : 0) << t << " deep " << c.deep;
    }
    EXPECT_EQ(g_hold, 0);
  }
  // Any other title entry starts no hold.
  forget_screens();
  at(kNow);
  make_resident("taos", taos_sig);
  g_title_items_vblank = kNow;
  sb(0x8004dacc, 1);
  EXPECT_EQ(fe_screen(), 8);
  at(kNow + 9);
  EXPECT_EQ(fe_screen(), 0);
}

TEST_F(ScreenTest, TheHoldFollowsTheSwitchToTheCareerExecutable) {
  at(kNow);
  make_resident("taos", taos_sig);
  g_title_items_vblank = kNow;
  sb(0x8004dacc, 2);
  EXPECT_EQ(fe_screen(), 8);
  at(kNow + 9);  // hold 1 starts here
  EXPECT_EQ(fe_screen(), 10);
  make_resident("tamenu", tamenu_sig);
  // The count restarts at the frame where fe_screen() first sees the new executable, so this call
  // is needed. 400 frames from kNow + 20 end with kNow + 419, whereas the original 30 would have
  // ended with kNow + 38.
  at(kNow + 20);  // the name changes here: 400 frames from now
  EXPECT_EQ(fe_screen(), 10);
  at(kNow + 419);
  EXPECT_EQ(fe_screen(), 10);
  at(kNow + 420);
  EXPECT_EQ(fe_screen(), 0);
}

TEST_F(ScreenTest, StampsOpenScreensForAFewFrames) {
  struct Case {
    int screen;
    int64_t last;
  } cases[] = {{8, 8}, {9, 4}};
  for (const Case& c : cases) {
    for (int64_t d = -1; d <= c.last + 1; ++d) {
      // Each distance starts with nothing remembered. Otherwise, once the stamp ran out, the title
      // could pass into its hold or the home page into its keep, and the answer would be 10 or 25
      // instead of 0.
      forget_screens();
      if (c.screen == 8) {
        make_resident("taos", taos_sig);
        g_title_items_vblank = kNow;
      } else {
        home(kNow);
      }
      at(kNow + d);
      EXPECT_EQ(fe_screen(), d >= 0 && d <= c.last ? c.screen : 0) << c.screen << " at " << d;
    }
  }
}

TEST_F(ScreenTest, TheCareerPagesAreKeptFor30Frames) {
  at(kNow);
  home(kNow, 3);
  EXPECT_EQ(fe_screen(), 9);
  // Removing the stamp closes the page at once; left alone it would keep screen 9 open until kNow
  // + 4. The next call jumps straight to the last kept frame, which shows that the keep is
  // measured by frame number and not by calls.
  g_ta_map_vblank = -1;
  at(kNow + 30);
  EXPECT_EQ(fe_screen(), 25);
  at(kNow + 31);
  EXPECT_EQ(fe_screen(), 0);
  // Home left by its exit place (cursor 1): hold 2 rather than the keep.
  forget_screens();
  at(kNow);
  home(kNow, 1);
  EXPECT_EQ(fe_screen(), 9);
  g_ta_map_vblank = -1;
  at(kNow + 1);  // hold 2 starts here
  EXPECT_EQ(fe_screen(), 10);
  // 1,200 frames counted from kNow + 1 end here.
  at(kNow + 1200);
  EXPECT_EQ(fe_screen(), 10);
  at(kNow + 1201);
  EXPECT_EQ(fe_screen(), 0);
}

TEST_F(ScreenTest, TheRaceLoadingScreenIsHeldUntilTheCourseShows) {
  make_resident("tamain", tamain_sig);
  at(kNow);
  fe_vblank();  // the switch: 90 frames with no course drawn
  at(kNow + 1);
  EXPECT_EQ(fe_screen(), 7);
  at(kNow + 89);
  EXPECT_TRUE(loading_held());
  at(kNow + 90);
  EXPECT_FALSE(loading_held());
  // A held loading text: up to 1,800 frames after it while no course is drawn.
  g_load_vblank = kNow + 100;
  g_load_hold = true;
  at(kNow + 1900);
  EXPECT_TRUE(loading_held());
  at(kNow + 1901);
  EXPECT_FALSE(loading_held());
  // The hold is dropped by the loading_held() call that finds it expired, so asking the question
  // also changes state.
  EXPECT_FALSE(g_load_hold);
  make_resident("taos", taos_sig);
  g_load_hold = true;
  // Only two frames after the stamp the time limit cannot be the reason; the hold is refused
  // because another executable is resident.
  at(kNow + 102);
  EXPECT_FALSE(loading_held());
}

TEST_F(ScreenTest, PreservationShowsTheGamesPicture) {
  for (int mode : {1, 2}) {
    forget_screens();
    config_original_game(mode);
    at(kNow);
    taos(0x8004e3f4);
    // Two screens are on offer, the arcade menu and the title, so the 0 cannot come from missing
    // guest state.
    g_title_items_vblank = kNow;
    EXPECT_EQ(fe_screen(), 0) << mode;
    sb(kTestMenuWork + kMenuTop, 0);
    at(kNow + 1);
    EXPECT_EQ(fe_screen(), 0) << mode;  // no fade either
    config_reset_for_tests();
  }
}

TEST_F(ScreenTest, CircleMeansBackOnTheGamesMenuScreens) {
  struct Case {
    uint32_t descriptor;
    bool back;
  } cases[] = {{0x8004e3f4, true}, {0x8004e42c, true}, {0x8004e464, true}, {0x8004dd3c, true}, {0x8004ddfc, false}};
  int64_t f = kNow;
  for (const Case& c : cases) {
    // A new frame for each row, because a choice made for one descriptor would otherwise stand for
    // the next.
    at(++f);
    taos(c.descriptor);
    EXPECT_EQ(fe_circle_is_back(), c.back) << std::hex << c.descriptor;
  }
  forget_screens();
  at(kNow);
  make_resident("taos", taos_sig);
  g_title_items_vblank = kNow;
  EXPECT_EQ(fe_screen(), 8);
  EXPECT_FALSE(fe_circle_is_back());  // the title has its own filter
}

TEST_F(ScreenTest, TheBlankUnlocksAllMakersAndTracksTheExecutable) {
  struct Case {
    int preservation;
    uint8_t unlock;
    uint32_t isolate;
    uint8_t count, want;
  } cases[] = {{0, 1, 0, 6, 10}, {0, 1, 0, 9, 10}, {0, 1, 0, 5, 5}, {0, 1, 0, 10, 10},
               {0, 0, 0, 6, 6},  {0, 1, 1, 6, 6},  {1, 1, 0, 6, 10}};
  for (const Case& c : cases) {
    config_reset_for_tests();
    if (c.preservation) config_original_game(c.preservation);
    g_cfg.unlock_all = c.unlock;
    make_resident("taos", taos_sig);
    sb(0x8004e204, c.count);
    g_isolate_cache = c.isolate;
    fe_vblank();
    g_isolate_cache = 0;
    EXPECT_EQ(lbu(0x8004e204), c.want) << int(c.count) << " unlock " << int(c.unlock);
  }
  config_reset_for_tests();
  // The career screens' blank work (remembering a licence test list's
  // cursor) only in the enhanced game.
  make_resident("tamenu", tamenu_sig);
  // The page's distance from kFirstTestList picks the slot, so this page's cursor lands in
  // g_lic_test[1].
  sw(kPageId, kFirstTestList + 1), sw(kPointerCurrent, 3), sw(kPointerItemCount, kTestListItems);
  fe_vblank();
  EXPECT_EQ(g_lic_test[1], 3);
  // Moving the cursor makes a write visible: if either preservation mode did the career work, the
  // remembered 3 would become 5.
  sw(kPointerCurrent, 5);
  for (int mode : {1, 2}) {
    config_original_game(mode);
    fe_vblank();
    config_reset_for_tests();
  }
  EXPECT_EQ(g_lic_test[1], 3);
  // A switch forgets the loading stamps.
  g_load_vblank = 5, g_load_hold = true;
  // The career executable was already resident at the last blank, so this one sees no switch and
  // the stamp stays. It proves that the clearing below comes from the change of executable and not
  // from the blank itself.
  fe_vblank();
  EXPECT_EQ(g_load_vblank, 5);
  make_resident("tamain", tamain_sig);
  fe_vblank();
  EXPECT_EQ(g_load_vblank, -1);
  EXPECT_FALSE(g_load_hold);
}

}  // namespace
