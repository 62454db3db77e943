// Fakes of the areas not built yet, linked into the test programs in place of
// their stand-ins (see cmake/sources.cmake). Each answers as its stand-in
// does until a test steers it; the product links none of them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "enhance/ta_race_view.h"
#include "frontend/fe_ops.h"
#include "render/draw_device.h"

// The race HUD capture: the answer every packet gets (false at start).
void ta_hud_fake_answer(bool hud);

// The race HUD capture's hooks: each runs its body as the stand-in does; the
// names of those entered since the last reset, in order.
const std::vector<std::string>& hud_hooks_fake_entered();
void hud_hooks_fake_reset();

// The front-end glyph capture: every packet is answered with this glyph
// while `found` is true (false at start).
void ta_front_glyph_fake_answer(bool found, char ch, float dy, float size);

// The race views: the sky view answered for the ordering-table entry
// `address` (view null: none for any entry, as at start); whether the in-car
// camera is answered as active (false at start) and the steering it gives.
void ta_sky_view_fake_entry(uint32_t address, const TaSkyView* view);
void ta_interior_fake_active(bool active, float steer);

// The race overlays: the sky stem answered (null: none).
void ta_sky_fake_stem(const char* stem);

// The career map input: what fe_showroom_screen answers (false at start).
void fe_showroom_fake_answer(bool showroom);

// The career HD screens: the one page id ta_screen_redrawn claims (-1, the
// start: none); every other query answers false.
void ta_screens_fake_redrawn(int32_t page);
// The one race-executable screen predicate that answers true, named by the
// screen id the screen choice gives it (13 brief ... 24 pre-race; 0: none),
// and the vertical blanks seen.
void ta_screens_fake_up(int screen);
int ta_screens_fake_vblanks();
// What the career page builder (screen 12) adds to its canvas's list.
void ta_screens_fake_build(const std::vector<FeOp>& ops);

// The custom race: what custom_race_starting and custom_race_active answer
// (false at start), and the vertical blanks it was told of.
void custom_race_fake_state(bool starting, bool active);
int custom_race_fake_vblanks();

// The custom race panel: whether it is open (false at start) and the list its
// frame build adds (empty: it answers false).
void custom_race_panel_fake(bool open, const std::vector<FeOp>& ops);

// The career briefs: what ta_brief_holding answers.
void ta_brief_fake_holding(bool holding);

// The preview videos: the frame every video answers, and the name asked for last.
void preview_video_fake_frame(HdImage frame);
std::string preview_video_fake_last_name();

// The car dynamics hook: runs the body as the stand-in does, counting its
// entries since the program started.
int car_dynamics_fake_hook_runs();

// The career state's hooks: each runs its body as the stand-in does; those
// entered since the last reset, in order, with the a0 each was entered with.
struct CareerHookEntry {
  std::string hook;
  uint32_t a0;
};
const std::vector<CareerHookEntry>& career_hooks_fake_entered();
void career_hooks_fake_reset();

// The pit settings hook: runs the body as the stand-in does, counting its
// entries since the program started.
int pit_settings_fake_hook_runs();

// The race entry hooks: each runs its body as the stand-in does; the names
// of those entered since the last reset, in order.
const std::vector<std::string>& race_entry_hooks_fake_entered();
void race_entry_hooks_fake_reset();

// The licence after-race screens' hooks: each runs its body as the
// stand-in does; the names of those entered since the last reset, in order.
const std::vector<std::string>& licence_hooks_fake_entered();
void licence_hooks_fake_reset();

// The HD screens' hooks on tamain's menus: each runs its body as the
// stand-in does; the names of those entered since the last reset, in order.
const std::vector<std::string>& hd_menu_hooks_fake_entered();
void hd_menu_hooks_fake_reset();

// The HD card screens' hooks on tamain's card widgets: each runs its body as
// the stand-in does; the names of those entered since the last reset, in
// order.
const std::vector<std::string>& hd_card_hooks_fake_entered();
void hd_card_hooks_fake_reset();

// The HD front end's executable-switch resets: each records its name (with
// the resident module for the custom race's) and the track frame mark it
// found, since the last reset.
struct ExecResetEntry {
  std::string reset;
  int64_t track_vblank;
};
const std::vector<ExecResetEntry>& fe_exec_fake_entered();
void fe_exec_fake_reset();

// The race view's hooks (scene, sky, sky fill, on-car camera): each runs its
// body as the stand-in does; those entered since the last reset, in order,
// with the return address each was entered with.
struct RaceViewHookEntry {
  std::string hook;
  uint32_t ra;
};
const std::vector<RaceViewHookEntry>& race_view_hooks_fake_entered();
void race_view_hooks_fake_reset();

// The career page hooks: each runs its body once, as the stand-in does; the
// hooks entered since the last reset ("page", "map_input"), in order.
const std::vector<std::string>& career_pages_fake_entered();
void career_pages_fake_reset();
