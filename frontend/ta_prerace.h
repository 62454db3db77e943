// The pre-race screens' capture: what the race executable's pre-race and
// car-settings screens show, copied from the hooked menu, big-text, text,
// choice, parts-table and slider routines into per-frame records that the
// HD pre-race pages read. Each frame's record is filled while the game
// draws (pending) and becomes the one the pages read (shown) at the first
// capture of the next frame, so a page always shows one whole frame of the
// game. The capture only reads guest memory.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "frontend/ta_screens_state.h"

// A generic menu drawn from `return_address` (menu: its GenMenu record).
void ta_prerace_menu(uint32_t return_address, uint32_t menu);
// A big text drawn outside the card screens, keyed by its call site.
void ta_prerace_big(uint32_t caller, int32_t x, int32_t y, const std::string& text);
// A two-way choice drawn outside a card dialog (cursor 0 first, 1 second).
void ta_prerace_choice(const std::string& first, const std::string& second, int32_t cursor);
// The car being prepared, as the pre-race pages name it; empty when none is known.
std::string ta_prerace_car();
// (The text sink ta_prerace_text is declared with the other string sinks in
// frontend/career_text.h, ta_prerace_active with the screen predicates in
// frontend/ta_screens.h.)

namespace ta_prerace {

// One item of a generic menu.
struct Item {
  int32_t kind = 0;    // bits 0-5 of the item's type byte
  int32_t value = 0;   // its second byte
  uint8_t locked = 0;  // bit 6: not selectable
  std::string text;
};

// A line of the entry list and a line of a results column, by the y it was
// drawn at.
struct Entry {
  int32_t y = 0;
  std::string text;
};
struct YStr {
  int32_t y = 0;
  std::string text;
};

// One character drawn on its own.
struct Letter {
  int32_t x = 0;
  int32_t y = 0;
  char c = 0;
};

// One frame of a pre-race screen.
struct Pre {
  uint32_t menu_caller = 0;  // call site of the menu that filled items
  std::vector<Item> items;   // at most 16
  int32_t cursor = -1;
  std::string title, help, car, course, event, question;
  std::string choice_a, choice_b;
  int32_t choice = -1;          // the highlighted choice
  std::vector<Entry> entries;   // at most 16
  std::vector<Letter> letters;  // at most 600
  std::vector<YStr> rows_a, rows_b, rows_c;  // results columns, at most 32 each
  std::vector<Letter> times;    // time columns' characters, at most 400, one a place
};

// The parts screens' chooser list.
struct PChooser {
  std::string title;  // the page title as it was captured
  int32_t title_y = 0;
  int32_t cursor = -1;
  std::vector<Item> items;  // at most 16
};

// One row of a parts table; what its mode does not read is 0 or empty.
struct PRow {
  int32_t mode = 0;  // 0 two values, 1 one value, 2 options, 3 a text, others a label only
  uint8_t dim = 0;
  std::string label;
  std::string text;  // mode 3
  int32_t value_a = 0, value_b = 0;
  int32_t decimals = 0;  // modes 0 and 1 as the row has it; 3 for mode 2
  std::vector<std::pair<std::string, int32_t>> options;  // mode 2, at most 8
};

// One parts table: PARTS SETTINGS (which 0) or CHANGE PARTS (which 1).
struct PTable {
  int32_t which = 0;
  std::string title;    // the page title at capture
  std::string heading;  // empty: no table
  std::string column_a, column_b;
  std::vector<PRow> rows;               // at most 16
  std::vector<std::string> categories;  // at most 8
  int32_t cursor = -1;
  int32_t category = -1;
  int32_t title_y = 0;
  bool focus = false;  // the rows have the game's input
};

// One setting slider; pages show min, max and value less bias.
struct PSlider {
  std::string label;
  int32_t min = 0, max = 0, value = 0, bias = 0;
  int32_t decimals = 0;
  bool selected = false;
  uint32_t record = 0;  // the guest address of its record
};
struct PSliders {
  std::string title;
  int32_t title_y = 0;
  std::vector<PSlider> sliders;  // at most 8
};

extern Pre g_pending, g_shown;
extern PChooser g_chooser;
extern std::string g_title;  // the last page title drawn, whatever the screen
extern int32_t g_title_y;
extern int32_t g_menu_title_y;  // g_title_y at the last menu capture
extern std::map<std::string, std::string> g_help;  // help line by page title
extern std::string g_parts_car;
extern Stamp g_menu_seen, g_entry_seen, g_choice_seen, g_chooser_seen;
extern Stamp g_frame;  // the last roll-over

extern PTable g_table_pending, g_table;
extern PSliders g_sliders_pending, g_sliders;
extern Stamp g_table_seen, g_slider_seen;
extern Stamp g_parts_frame;

// The parts captures' roll-over, once a frame, before the first capture.
void parts_frame();
// The parts page in front: 0 none, 1 the parts table, 2 the sliders, 3 the
// chooser.
int parts_screen();
// A car name as the game writes it, with spaces set before a model year
// ("Skyline'97" is "Skyline '97") and before a capital after a digit that
// follows a letter three places back.
std::string car_name(const std::string& text);

// A text pointer the capture follows: one into 0x80000000-0x80ffffff.
bool text_pointer(uint32_t pointer);
// How far a title drawn at y lies from the top line, y = 1.
int64_t from_top(int32_t y);
// A guest text the capture reads: at most 64 characters of the game's own
// memory, empty for any other pointer.
std::string text_at(uint32_t pointer);
// A byte, a signed byte and a signed halfword of guest memory; 0 outside
// main RAM, extension RAM and the scratchpad (never a device register).
uint32_t byte_at(uint32_t addr);
int32_t s8_at(uint32_t addr);
int32_t s16_at(uint32_t addr);

// Every record and stamp back to its start.
void reset();

}  // namespace ta_prerace
