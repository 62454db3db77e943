// The custom race's state that its pieces share: the mode's phase, the
// steering goal while the panel is open, the player's choices and the sound
// hush the pad driver last set (internal to the custom race's files), and the
// mode as the screen choice and the vertical blank see it.
#pragma once
#include <cstdint>
#include <string>

// The mode's phase; stored and compared as the integers shown.
enum class Phase : int32_t {
  Idle = 0,           // no custom race
  PanelOpen = 1,      // the HD panel is open over the game's car screen
  StartWaiting = 2,   // start asked for on the arcade menu
  StartPressing = 3,  // pressing through the game's menus to the race
  Racing = 4,         // the race executable runs the custom race
};

// Where the pad driver steers the game while the panel is open.
enum class Nav : int32_t {
  NavNone = 0,
  NavToShowroom = 1,  // from the arcade menu to the car screen
  NavInShowroom = 2,  // the car screen shows the chosen car
  NavLeaving = 3,     // back to the arcade menu before the panel closes
};

// The player's choices.
struct CustomRaceSet {
  int32_t car = 0;           // car number of the car table
  int32_t course = 0;        // 0 to 21
  int32_t laps = 3;          // 1 to 50
  int32_t difficulty = 1;    // 0 easy, 1 matched, 2 hard
  int32_t transmission = 0;  // 0 automatic, 1 manual
  int32_t colour = 0;        // 0 to 63
};

extern Phase g_phase;
extern Nav g_nav;
extern CustomRaceSet g_set;
extern bool g_hush;
extern int64_t g_phase_vblank;  // frame the start was asked for or pressing began
extern int64_t g_nav_vblank;    // frame g_nav last changed
extern int64_t g_last_press;    // frame of the pad driver's last press
extern bool g_enter_sent;       // the arcade menu answered with its first item since opening
extern int32_t g_saved_colour;  // the car screen's colour byte from before the showroom, -1 none
extern bool g_panel_fresh;      // the panel opens on its first page at its next update

// The courses a custom race can run, by index: the file's stem and the name shown.
struct CustomCourse {
  const char* file;
  const char* name;
};
constexpr int32_t kCourseCount = 22;
// Row i of the table, limited to 0..kCourseCount - 1.
const CustomCourse& custom_course(int32_t i);

// Where the panel's choices are kept: the save folder's custom_race.ini.
std::string custom_race_ini_path();
// Writes the choices whole; a file that cannot be written is skipped.
void save_settings();
// Reads the choices the file holds over the current ones; keys it does not
// know, and a missing file, leave them as they are.
void load_settings();
// The choices limited to their ranges, as at the panel's first opening.
void custom_race_limit();
// Changes the steering goal, ending the showroom patch when leaving it.
void set_nav(Nav n);
// The panel's start: on to the race, from the arcade menu or the car screen.
void custom_race_start();
// The panel's back-out: the game is steered back to its arcade menu.
void custom_race_leave();
// Frame number of the emulated processor's cycle counter.
int64_t custom_race_now();
// As at the start of a run: idle, the initial choices, the file not yet read.
void custom_race_reset();

// The mode is steering the game toward its race.
bool custom_race_starting();
// A custom race is under way.
bool custom_race_active();
// Once a vertical blank, before the front end's own work.
void custom_race_vblank();
// The course's name in capitals while a custom race runs, else null. One
// static text that each call overwrites: callers copy it at once.
const char* custom_race_title();
// The stem of the custom race's course while it runs in the race
// executable, else null.
const char* custom_race_course();
// After every fetch of the race executable's hand-over record.
void custom_race_save_loaded();
// The car and laps line of the custom race's loading card; empty when idle.
std::string custom_race_subtitle();
