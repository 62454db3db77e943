// Makes one of the game's executables resident without the game (its
// signature in memory and a one-routine table, so the dispatcher names it),
// and plants the guest state that brings an HD screen up.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontend/custom_race_panel.h"
#include "frontend/fe_build.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_dealer_frame.h"
#include "frontend/ta_dealer_model.h"
#include "frontend/ta_garage.h"
#include "frontend/ta_prerace.h"
#include "frontend/ta_race_pages.h"
#include "frontend/ta_screens_state.h"
#include "game/common/menus/menu_work.h"
#include "game/taos/course_choice.h"
#include "game/tamenu/program/screens.h"
#include "launcher/options_state.h"
#include "runtime/guest.h"
#include "tests/fakes/fakes.h"
#include "tests/kit/ta_page_kit.h"

namespace fe_kit {

inline void nothing_routine(CPU*) {}

// sig: one of taos_sig, tamenu_sig, tamain_sig; null: none resident.
inline void make_resident(const char* name, const uint8_t* sig) {
  static const FuncEntry one[] = {{0x80010000, &nothing_routine}};
  for (const char* n : {"taos", "tamenu", "tamain"}) dispatch_install(n, nullptr, 0);
  std::memset(g_ram + 0x11000, 0, 16);
  if (sig) {
    std::memcpy(g_ram + 0x11000, sig, 16);
    dispatch_install(name, one, 1);
  }
  dispatch_select();
}

// The start of the next frame, where the screen is decided again.
inline void next_frame() { g_cpu.cycles = (g_cpu.cycles / kFrameCycles + 1) * kFrameCycles; }

// A synthetic taos menu work record with `descriptor` on top of its stack.
constexpr uint32_t kTestMenuWork = 0x80100000;
inline void plant_top(uint32_t descriptor, int top = 1) {
  sw(kCurrentMenuWork, kTestMenuWork);
  sb(kTestMenuWork + kMenuTop, uint32_t(top));
  sw(kTestMenuWork + kMenuStack + 4 * uint32_t(top), descriptor);
}

// A career page the HD pages redraw (the car wash) and one they leave to the
// game.
constexpr uint32_t kRedrawnPage = kCarWash, kGamePage = 2;

// From the next frame on, screen `id` (0; the arcade screens 1 to 5 in single
// race mode; the text screen 11; a career page 12) is up.
inline void show_screen(int id) {
  static const uint32_t kDescriptors[] = {0, 0x8004e3f4, 0x8004e410, 0x8004e42c, 0x8004e448, 0x8004e464};
  next_frame();
  if (id == 0) {
    make_resident("", nullptr);
  } else if (id == 12) {
    make_resident("tamenu", tamenu_sig);
    sw(kPageId, kRedrawnPage);
  } else if ((id >= 1 && id <= 5) || id == 11) {
    make_resident("taos", taos_sig);
    plant_top(id == 11 ? 0x8004e480 : kDescriptors[id]);
    sb(kArcadeMode, 0);
  } else {
    ADD_FAILURE() << "no planted state brings screen " << id << " up";
  }
  EXPECT_EQ(fe_screen(), id);
}

// A career page the dealer pages redraw, the cursor on the rail's first
// button: NISSAN's own tuning shop hub; or with `part`, that shop's page of
// the part `part` ("OTHERS1", the racing modification, shows the game's own
// picture of it: a picture operation among the layers and images).
inline void career_page(const std::string& part = "") {
  ta_page_test::plant_page(part.empty() ? "NISSAN-TUNEUP.HTM" : "NISSAN-" + part + ".HTM",
                           {"EXIT.HTM", "MAP.HTM", "RACE.HTM", "HOME.HTM", "HELP.HTM"});
}

// From the next frame on, a screen whose redraw has nothing to show: the
// arcade menu's fade to the game with no menu of ours kept, which leaves
// the frame to the game's own picture.
inline void no_redraw_to_show() {
  show_screen(1);
  sb(kTestMenuWork + kMenuTop, 0);
  next_frame();
  EXPECT_EQ(fe_screen(), 26);
}

// Back to the start: nothing resident, no stamps, no decision.
inline void forget_screens() {
  make_resident("", nullptr);
  ta_screens_reset();
  ta_dealer::reset();
  ta_dealer::nav_reset();
  ta_race::reset();
  ta_prerace::reset();
  ta_garage::reset();
  custom_race_reset();
  custom_race_panel_reset();
  options_pages_reset();
  fe_screen_reset();
  fe_build_reset();
}

}  // namespace fe_kit
