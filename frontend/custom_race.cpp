// The custom race's flow: the "Custom Race" item in the arcade menu, the pad
// driver that steers the arcade executable through its own menus while the
// HD panel is open and on into an ordinary arcade race, the hand-over of the
// player's choices to the race executable, and the settings file.
#include "frontend/custom_race.h"

#include "frontend/custom_race_cars.h"
#include "frontend/custom_race_panel.h"
#include "frontend/custom_race_showroom.h"
#include "frontend/exec_state.h"
#include "frontend/pad_filters.h"
#include "game/hooks/front_menus.h"
#include "game/taos/showroom.h"
#include "runtime/file_replace.h"
#include "runtime/guest.h"
#include "runtime/guest_text.h"
#include "runtime/hook_calls.h"
#include "runtime/mem.h"
#include "runtime/sched.h"
#include "runtime/spu.h"
#include "runtime/utf8_file.h"
#include "settings/config.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Runs the custom race as a small state machine laid over the game's own menus. The menu hooks add
// the extra item and translate the answers, and choosing it opens the panel. From then on the pad
// driver, called with the current frame, presses the game's buttons toward the goal in g_nav until
// the player starts or backs out. A change of executable moves a started race into Racing, where
// the choices are written into the race executable's memory. g_phase and g_nav tie these entry
// points together, and cycles and time-outs count from g_phase_vblank and g_nav_vblank, so a
// change of goal must restart its clock.
Phase g_phase = Phase::Idle;
Nav g_nav = Nav::NavNone;
CustomRaceSet g_set;
bool g_hush = false;
int64_t g_phase_vblank = 0;
int64_t g_nav_vblank = 0;
int64_t g_last_press = -1000000;  // never
bool g_enter_sent = false;
int32_t g_saved_colour = -1;
bool g_panel_fresh = false;


namespace {

constexpr std::array<CustomCourse, kCourseCount> kCustomCourses = {{
    {"testline", "High Speed Ring"},
    {"rev_testline", "High Speed Ring II"},
    {"circuit", "Grand Valley Speedway"},
    {"rev_circuit", "Grand Valley Speedway II"},
    {"short", "Grand Valley East Section"},
    {"rev_short", "Grand Valley East Section II"},
    {"autumn", "Autumn Ring"},
    {"rev_autumn", "Autumn Ring II"},
    {"mini", "Autumn Ring Mini"},
    {"rev_mini", "Autumn Ring Mini II"},
    {"test_in2", "Deep Forest Raceway"},
    {"rev_test_in2", "Deep Forest Raceway II"},
    {"mountain", "Trial Mountain Circuit"},
    {"rev_mountain", "Trial Mountain Circuit II"},
    {"highway", "Special Stage Route 5"},
    {"rev_highway", "Special Stage Route 5 II"},
    {"shortway", "Clubman Stage Route 5"},
    {"rev_shortway", "Clubman Stage Route 5 II"},
    {"outbahn", "Special Stage Route 11"},
    {"rev_outbahn", "Special Stage Route 11 II"},
    {"end", "Sunset Coast Road"},
    {"speed", "Test Course"},
}};

// taos's arcade menu record: count byte, cursor byte, then the item array's address.
constexpr uint32_t kArcadeMenu = 0x8004e1a4;
constexpr uint32_t kArcadeCursor = kArcadeMenu + 1, kArcadeItemsAt = kArcadeMenu + 4;
constexpr uint32_t kGameItemCount = 6, kItemBytes = 8;
// Seven items of 8 bytes take 56 bytes, ending at 0x809e0238, short of the text at 0x809e0280. The
// car table's parameter block, 386 bytes from 0x809e0000, ends below this array.
constexpr uint32_t kItems = 0x809e0200;     // the relocated item array, up to seven items
constexpr uint32_t kItemText = 0x809e0280;  // "Custom Race"
constexpr char kCustomText[] = "Custom Race";
constexpr int32_t kCustomItem = -100, kCustomAt = 2;
constexpr size_t kItemTextMost = 24;

// Top screens of taos's menu work.
constexpr uint32_t kArcadeScreen = 0x8004e3f4, kDifficultyScreen = 0x8004e410;

// The race executable's copy of the hand-over record: its race settings.
constexpr uint32_t kRaceDifficulty = 0x800cb829, kRacePlayerCar = 0x800cb82a, kRaceColour = 0x800cb82c;
constexpr uint32_t kRaceTransmission = 0x800cb82e, kRaceCar = 0x800cb830;
constexpr uint32_t kRaceLaps = 0x800b637c;  // 16-bit: laps of the race

// The pad driver's buttons (active high) and its timing, in frames.
constexpr uint16_t kTriangle = 0x1000, kCross = 0x4000;
// A press is held for frames 12 to 19 of each 30, which leaves 22 frames released, so the game
// sees separate presses and a new screen gets a pause before the first one.
constexpr int64_t kNavCycle = 30, kNavPressFrom = 12, kNavPressTo = 19;
constexpr int64_t kStartCycle = 40, kStartPressFrom = 20, kStartPressTo = 27;
// 1201 % 30 and 3601 % 40 are both 1, so a time-out taken on its first frame falls between two
// presses.
constexpr int64_t kLeaveSettle = 21, kNavTimeOut = 1201, kStartTimeOut = 3601;
constexpr int64_t kHushAfterPress = 12;

// Maps a shown position to the game's own item number: position 3 gives 2, and position 2 gives
// kCustomItem.
std::array<int32_t, 7> g_item_of = {0, 1, kCustomItem, 2, 3, 4, 5};
int32_t g_shown_items = 7;
uint32_t g_game_items = 0;
bool g_settings_read = false;

bool starting_phase() { return g_phase == Phase::StartWaiting || g_phase == Phase::StartPressing; }

// The showroom patch ends: the game's load records and its colour byte back.
void end_showroom() {
  show_restore(true);
  // The address holds the colour byte only while taos is resident; under another executable the
  // store would hit unrelated memory. Setting -1 afterwards keeps a second call from writing it
  // again.
  if (g_saved_colour >= 0 && !g_isolate_cache && resident_is("taos")) sb(kShowColour, uint32_t(g_saved_colour));
  g_saved_colour = -1;
}

// The menu shows the game's six items with "Custom Race" third; returns the
// number shown, or the game's count when the record is not the game's own.
int32_t install_menu_item() {
  if (!resident_is("taos")) return g_shown_items;
  // A pointer other than kItems means the record holds the game's own array, as after a fresh load
  // of taos, so the takeover is done again. The range and count tests keep a record not yet filled
  // in from being copied.
  if (lw(kArcadeItemsAt) != kItems) {
    const uint32_t items = lw(kArcadeItemsAt);
    if (items < 0x80010000 || items > 0x801fffff || lbu(kArcadeMenu) != kGameItemCount)
      return int32_t(lbu(kArcadeMenu));
    g_game_items = items;
    if (!g_isolate_cache)
      for (uint32_t i = 0; i < sizeof kCustomText; ++i) sb(kItemText + i, uint8_t(kCustomText[i]));
    g_shown_items = 0;
    for (int32_t i = 0; i < int32_t(kGameItemCount); ++i) {
      // The extra item goes in ahead of the game's item 2, and game items from there on move down
      // one place. With unlock_all "Bonus Items" is left out: if it were item 5, the map would be
      // 0, 1, custom, 2, 3, 4 and the count 6.
      if (i == kCustomAt) g_item_of[size_t(g_shown_items++)] = kCustomItem;
      char text[kItemTextMost + 1];
      guest_text(lw(items + kItemBytes * uint32_t(i) + 4), text, sizeof text);
      if (g_cfg.unlock_all && std::strcmp(text, "Bonus Items") == 0) continue;
      g_item_of[size_t(g_shown_items++)] = i;
    }
    if (!g_isolate_cache) {
      sw(kArcadeItemsAt, kItems);
      sb(kArcadeMenu, uint32_t(g_shown_items));
      // The cursor may point past a list that has become shorter, so it goes back to the first
      // item.
      if (int32_t(lbu(kArcadeCursor)) >= g_shown_items) sb(kArcadeCursor, 0);
    }
  }
  // The copy is refreshed on each call, so changes the game makes to its own items still show. The
  // custom item has no original: max(-100, 0) lends it the first word of item 0, and its text
  // pointer is its own.
  if (!g_isolate_cache && g_game_items != 0)
    for (int32_t k = 0; k < g_shown_items; ++k) {
      const int32_t index = g_item_of[size_t(k)];
      const uint32_t item = kItems + kItemBytes * uint32_t(k);
      sw(item, lw(g_game_items + kItemBytes * uint32_t(std::max(index, 0))));
      sw(item + 4, index == kCustomItem ? kItemText : lw(g_game_items + kItemBytes * uint32_t(index) + 4));
    }
  return g_shown_items;
}

void open_panel() {
  // The file is read once per run; later openings keep the choices in memory. The limits must
  // follow the read, since the file may hold any number.
  if (!g_settings_read) {
    load_settings();
    custom_race_limit();
    g_settings_read = true;
  }
  load_table();
  // A car the table does not offer is replaced by the first offered one in name order. With no car
  // offered the number stays, so later users test car_offered before indexing g_cars.
  if (!car_offered(g_set.car)) {
    const std::vector<int32_t> offered = offered_cars();
    if (!offered.empty()) g_set.car = offered.front();
  }
  g_show_want = g_set.car;
  g_enter_sent = false;
  g_panel_fresh = true;
  // The patch has to end before g_nav is overwritten, because g_nav is the record that it is in
  // force.
  if (g_nav == Nav::NavInShowroom) end_showroom();
  g_nav = Nav::NavToShowroom;
  g_nav_vblank = custom_race_now();
  g_phase = Phase::PanelOpen;
}

// "%31[^=]=%d": a key of 1 to 31 characters, "=", then a number (saturated
// to the int range, where the game's scan would have been undefined).
bool scan_line(const std::string& line, std::string* key, int32_t* value) {
  // The key is taken as it stands, so "laps =5" yields "laps " and matches nothing, while text
  // after the number is ignored: "laps=5x" gives 5. Both outputs stay untouched on failure.
  const size_t eq = line.find('=');
  if (eq == 0 || eq == std::string::npos || eq > 31) return false;
  const char* from = line.c_str() + eq + 1;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(from, &end, 10);
  if (end == from) return false;
  *key = line.substr(0, eq);
  *value = int32_t(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
  return true;
}

}  // namespace

// An index out of range lands on the nearest row: -1 gives row 0 and 30 gives row 21.
const CustomCourse& custom_course(int32_t i) { return kCustomCourses[size_t(std::clamp(i, 0, kCourseCount - 1))]; }

int64_t custom_race_now() { return int64_t(frame_number(g_cpu.cycles)); }

std::string custom_race_ini_path() { return g_cfg.save_dir + "/custom_race.ini"; }

void save_settings() {
  char text[256];
  // snprintf returns the full length even when it cuts the text, so the buffer must hold the
  // longest case. Six keys with 11-character numbers come to 119 bytes, well within 256.
  const int n = std::snprintf(text, sizeof text, "car=%d\ncourse=%d\nlaps=%d\ndifficulty=%d\ntransmission=%d\ncolour=%d\n",
                              g_set.car, g_set.course, g_set.laps, g_set.difficulty, g_set.transmission, g_set.colour);
  file_replace(custom_race_ini_path(), text, size_t(n));  // unwritten: the choices are asked again next run
}

void load_settings() {
  std::FILE* f = rt_fopen(custom_race_ini_path(), "rb");
  if (!f) return;
  rt_skip_bom(f);
  // A line's first 255 characters are all a key and a number can use.
  constexpr size_t kLineMost = 255;
  std::string line, key;
  int32_t value = 0;
  auto take = [&] {
    if (!scan_line(line, &key, &value)) return;
    if (key == "car") g_set.car = value;
    else if (key == "course") g_set.course = value;
    else if (key == "laps") g_set.laps = value;
    else if (key == "difficulty") g_set.difficulty = value;
    else if (key == "transmission") g_set.transmission = value;
    else if (key == "colour") g_set.colour = value;
  };
  for (int c; (c = std::fgetc(f)) != EOF;) {
    if (c == '\n') {
      take();
      // Characters past the 255th are dropped up to the line break, so the tail of a long line is
      // not taken for a new key.
      line.clear();
    } else if (line.size() < kLineMost) {
      line.push_back(char(c));
    }
  }
  // The last line may lack a line break and would otherwise be lost.
  take();
  std::fclose(f);
}

void custom_race_limit() {
  // The car is not limited here, as that needs the car table; open_panel checks it. The colour's
  // upper bound of 63 is general, and custom_race_save_loaded cuts it to the car's own count.
  g_set.course = std::clamp(g_set.course, 0, kCourseCount - 1);
  g_set.laps = std::clamp(g_set.laps, 1, 50);
  g_set.difficulty = std::clamp(g_set.difficulty, 0, 2);
  g_set.transmission = g_set.transmission > 0 ? 1 : 0;
  g_set.colour = std::clamp(g_set.colour, 0, 63);
}

void set_nav(Nav n) {
  // The old goal is tested before it is replaced. Setting NavInShowroom again keeps the patch but
  // still restarts the clock.
  if (n != Nav::NavInShowroom && g_nav == Nav::NavInShowroom) end_showroom();
  g_nav = n;
  g_nav_vblank = custom_race_now();
}

void hook_menu_draw(CPU* cpu, NativeFn body) {
  play_queued_se(cpu);
  // The record is prepared before the body reads it, so the item is there in the same draw.
  if (cpu->a0() == kArcadeMenu) install_menu_item();
  body(cpu);
}

void hook_menu_input(CPU* cpu, NativeFn body) {
  play_queued_se(cpu);
  if (cpu->a0() != kArcadeMenu) return body(cpu);
  install_menu_item();
  // The start was asked for before the menu had been answered. Returning 0 picks the first item
  // without running the game's input, and the press cycle counts from this frame.
  if (g_phase == Phase::StartWaiting) {
    if (!g_isolate_cache) sb(kArcadeCursor, 0);
    cpu->v0() = 0;
    g_phase = Phase::StartPressing;
    g_phase_vblank = custom_race_now();
    return;
  }
  if (g_phase == Phase::PanelOpen) {
    // The first item is answered once per opening; after that -1, nothing chosen, holds the menu
    // still under the panel.
    if (g_nav == Nav::NavToShowroom && !g_enter_sent) {
      g_enter_sent = true;
      if (!g_isolate_cache) sb(kArcadeCursor, 0);
      cpu->v0() = 0;
    } else {
      cpu->v0() = uint32_t(-1);
    }
    return;
  }
  body(cpu);
  // The body answers with a shown position, which the game would misread after the insertion.
  // Position 3 is turned into item 2, a negative answer passes unchanged, and the custom item
  // becomes -1, so the game stays put while the panel opens.
  const int32_t k = int32_t(cpu->v0());
  if (k < 0) return;
  if (k < g_shown_items && g_item_of[size_t(k)] != kCustomItem) {
    cpu->v0() = uint32_t(g_item_of[size_t(k)]);
    return;
  }
  cpu->v0() = uint32_t(-1);
  open_panel();
}

bool custom_race_pad(uint16_t& word) {
  word = 0;
  const int64_t now = custom_race_now();
  bool driven = false, timed_out = false;
  if (g_phase == Phase::StartPressing) {
    const int64_t n = now - g_phase_vblank;
    // At n = 65 the remainder is 25, inside 20 to 27, so cross is held; at n = 70 it is 30 and the
    // button is up.
    if (n % kStartCycle >= kStartPressFrom && n % kStartCycle <= kStartPressTo) word = kCross;
    if (n >= kStartTimeOut) g_phase = Phase::Idle, timed_out = true;
    driven = true;
  } else if (g_phase == Phase::PanelOpen) {
    const uint32_t top = resident_is("taos") ? taos_top_screen() : 0;
    const int64_t t = now - g_nav_vblank;
    const bool window = t % kNavCycle >= kNavPressFrom && t % kNavCycle <= kNavPressTo;
    // The pad stays driven between presses too, with an empty word. StartWaiting is not driven,
    // since the menu hook does that step.
    driven = true;
    if (g_nav == Nav::NavLeaving) {
      if (top == 0 || top == kArcadeScreen) {
        // Both tests together first hold at t = 30: frames 21 to 29 fail the second one. The last
        // triangle window has then ended, so the press cannot reach the arcade menu.
        if (t >= kLeaveSettle && t % kNavCycle < kNavPressFrom) {
          // Closed with the cursor on "Custom Race", the sound as the game had it.
          if (!g_isolate_cache && resident_is("taos")) sb(kArcadeCursor, uint32_t(kCustomAt));
          g_phase = Phase::Idle;
          g_nav = Nav::NavNone;
          driven = false;
        }
      } else if (window) {
        word = kTriangle;
      }
      if (driven && t >= kNavTimeOut) g_phase = Phase::Idle, g_nav = Nav::NavNone, timed_out = true;
    } else if (g_nav == Nav::NavInShowroom) {
      if (top == kCarScreen && lbu(kShowPhase) != 1 && window) word = kTriangle;
    } else if (g_nav == Nav::NavToShowroom) {
      if (top == kCarScreen) {
        g_nav = Nav::NavInShowroom;
        g_nav_vblank = now;
        // The colour byte is kept before it is zeroed; end_showroom needs it to put the game's
        // value back.
        g_saved_colour = int32_t(lbu(kShowColour));
        if (!g_isolate_cache) sb(kShowColour, 0);
      } else if (g_enter_sent && (top == kDifficultyScreen || top == kMakerScreen)) {
        if (window) word = kCross;
      } else if (t >= kNavTimeOut) {
        // The car screen was not reached in time, so the driver backs out. set_nav restarts the
        // clock, giving the way back its own 1201 frames.
        set_nav(Nav::NavLeaving);
      }
    }
  }
  if (driven && word != 0) g_last_press = now;

  // The hush: on while the driver presses through the game's screens and
  // briefly after a press, so its steps make no sound.
  const bool recent = now - g_last_press < kHushAfterPress;
  bool hush = false;
  // In the showroom only the 12 frames from a press are hushed, so the car screen is otherwise
  // heard. A finished leave matches no case and lifts the hush at once.
  if (starting_phase()) hush = true;
  else if (g_phase == Phase::PanelOpen)
    hush = g_nav == Nav::NavToShowroom || g_nav == Nav::NavLeaving || recent;
  else if (timed_out) hush = recent;
  g_hush = hush;
  spu_hush(hush);
  spu_mute_voices(starting_phase());
  return driven;
}

void custom_race_start() {
  save_settings();
  // The phase is worked out while g_nav still tells whether the arcade menu has been answered.
  // g_nav is then cleared directly rather than through set_nav, so the showroom patch stays until
  // the executable changes.
  g_phase = g_nav == Nav::NavToShowroom && !g_enter_sent ? Phase::StartWaiting : Phase::StartPressing;
  g_phase_vblank = custom_race_now();
  g_nav = Nav::NavNone;
}

void custom_race_leave() {
  save_settings();
  // The phase remains PanelOpen; custom_race_pad sets Idle once the arcade menu is back or the
  // time runs out.
  set_nav(Nav::NavLeaving);
}

void custom_race_exec(const char* resident) {
  spu_hush(false);
  spu_mute_voices(false);
  show_restore(false);  // the executable that held the records is gone
  if (std::strcmp(resident, "tamain") == 0) {
    // Only a start under way becomes a race. The starting phases survive the loading of other
    // executables, while a race or an open panel ends there.
    if (starting_phase()) g_phase = Phase::Racing;
    else if (g_phase == Phase::PanelOpen) g_phase = Phase::Idle;
  } else if (g_phase == Phase::Racing || g_phase == Phase::PanelOpen) {
    g_phase = Phase::Idle;
  }
  g_nav = Nav::NavNone;
}

void custom_race_vblank() {
  // Written again at each blank, so a lap count the game stores itself does not last.
  if (g_phase == Phase::Racing && !g_isolate_cache && resident_is("tamain")) sh(kRaceLaps, uint32_t(g_set.laps));
}

void custom_race_save_loaded() {
  if (g_phase != Phase::Racing || !car_offered(g_set.car)) return;
  if (!g_isolate_cache) {
    sb(kRaceDifficulty, uint32_t(g_set.difficulty));
    sh(kRacePlayerCar, uint32_t(g_set.car));
  }
  const int32_t n = custom_race_colours(g_set.car);
  if (!g_isolate_cache) {
    // A colour past the car's last is cut to it: choice 9 with 4 colours gives 3. The outer max
    // keeps a count of 0 from storing -1.
    sb(kRaceColour, uint32_t(std::max(std::min(g_set.colour, n - 1), 0)));
    sb(kRaceTransmission, uint32_t(g_set.transmission));
    sh(kRaceCar, uint32_t(g_set.car));
  }
}

bool custom_race_panel_open() { return g_phase == Phase::PanelOpen; }
bool custom_race_starting() { return starting_phase(); }
bool custom_race_active() { return g_phase == Phase::Racing; }

const char* custom_race_course() {
  return g_phase == Phase::Racing ? custom_course(g_set.course).file : nullptr;
}

const char* custom_race_title() {
  static char title[40];
  if (g_phase != Phase::Racing) return nullptr;
  const char* name = custom_course(g_set.course).name;
  size_t i = 0;
  // The loop leaves room for the closing zero, so a title holds at most 39 characters. The cast
  // keeps toupper's argument from being negative.
  for (; name[i] && i + 1 < sizeof title; ++i) title[i] = char(std::toupper(uint8_t(name[i])));
  title[i] = '\0';
  return title;
}

std::string custom_race_subtitle() {
  // Unlike the title, this line is also given while the game is still being steered to the race.
  if (!starting_phase() && g_phase != Phase::Racing) return "";
  std::string laps = std::to_string(g_set.laps) + (g_set.laps == 1 ? " lap" : " laps");
  if (!car_offered(g_set.car)) return laps;
  return g_cars[size_t(g_set.car)].name + "   /   " + laps;
}

void custom_race_reset() {
  // These values must match the initial ones above. Guest memory is not written, so a kept colour
  // byte is forgotten here, not put back.
  g_phase = Phase::Idle;
  g_nav = Nav::NavNone;
  g_set = CustomRaceSet{};
  g_hush = false;
  g_phase_vblank = g_nav_vblank = 0;
  g_last_press = -1000000;
  g_enter_sent = false;
  g_saved_colour = -1;
  g_panel_fresh = false;
  g_item_of = {0, 1, kCustomItem, 2, 3, 4, 5};
  g_shown_items = 7;
  g_game_items = 0;
  g_settings_read = false;
}
