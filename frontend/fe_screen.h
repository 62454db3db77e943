// What the renderer, the capture, the pad filters and the screens ask of the
// HD front end about the current screen, and the stamps its hooks leave.
//
// Frame numbers are the cycle counter / 565,976; -1 is never.
#pragma once
#include <cstdint>

// The current HD screen shows the game's 3D car showroom.
bool fe_showroom_screen();
// The HD front-end screen that replaces the game's picture this frame (0:
// none, up to 26), decided once a frame.
int fe_screen();
// The Circle button means "back" on this screen: the game's screen reads it
// as Triangle.
bool fe_circle_is_back();
// The race executable's loading screen is still to be shown.
bool loading_held();
// The front end's work at each vertical blank.
void fe_vblank();
// Told of every video-memory upload's size.
void fe_note_upload(int w, int h);
// The frame the game drew has ended: its reports become what the screens read.
void fe_frame_done();

// The frame number (`frame_number` of the cycle count) at which the title screen's 336 x 40
// menu image was last uploaded; -1 until then.
extern int64_t g_title_items_vblank;
// The race executable's last loading-text draw, and whether that loading
// screen may be held until the course shows (both set by the loading text hook).
extern int64_t g_load_vblank;
extern bool g_load_hold;
// 0 none; 1 the title was left for Simulation Mode; 2 the simulation home was
// left by its exit place: the hold screen covers the executable switch.
extern int g_hold;
// The last run of the career home page's map input hook.
extern int64_t g_ta_map_vblank;
// Frames since the arcade menu's stack emptied, for the fade to black.
extern int g_fade_t;

// The resident executable's name ("taos", "tamain", "tamenu", ...; "" for none).
const char* fe_resident();
// A guest address a redraw may follow: main RAM from 0x80010000 or extension RAM.
inline bool fe_guest_address_valid(uint32_t a) {
  return (a >= 0x80010000 && a <= 0x801fffff) || (a >= 0x80800000 && a <= 0x80ffffff);
}
// n bytes from `a` lie whole in one of those (the two lie far apart, so both
// ends in range is enough).
inline bool fe_guest_span_valid(uint32_t a, uint32_t n) {
  return n > 0 && fe_guest_address_valid(a) && fe_guest_address_valid(a + n - 1);
}
// taos's top screen descriptor, 0 while the menu work or its top index is not valid.
uint32_t fe_top_descriptor();

// Tests: forgets every decision, stamp and setting read, as at start.
void fe_screen_reset();
