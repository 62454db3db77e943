// The garage list inside the garage's files: the garage cars as the HD lists
// see them, the seven sort orders, the cursors of the garage list and of the
// event car pick, and the drawing both lists share. The garage list's pad
// filter is ta_garage_pad (pad_filters.h), its hook on the game's list pick
// hook_ta_list_pick (game/hooks/career.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/fe_canvas.h"
#include "frontend/fe_cars.h"
#include "frontend/ta_page.h"

namespace ta_garage {

// One garage car: its slot, its record's first halfword (catalogue number
// in bits 0-11, colour above), the catalogue's car and its place in the
// recent list (kNotRecent when absent).
struct GCar {
  int index = 0;
  uint16_t raw = 0;
  FeTaCar car;
  int recent = 0;

  friend bool operator==(const GCar&, const GCar&) = default;
};
constexpr int kNotRecent = 0x100000;

// A scrolling list's cursor: its row, the first row shown (the drawing's),
// the up/down bits held at the last step, and the frames they were pressed
// and last stepped.
struct List {
  int cur = 0;
  int top = 0;
  uint16_t held = 0;
  uint64_t since = 0;
  uint64_t last = 0;
};

// The event car pick over an event page: open, the entry link and page it
// was opened on, its cursor.
struct Pick {
  bool open = false;
  std::string link;
  std::string page;
  List list;
};

extern Pick g_pick;
extern int g_sort;             // 0-6, shared by the garage list and the pick
extern List g_glist;           // the garage list's cursor
extern int g_glist_pick;       // the slot under the garage list's cursor; -1 none
extern uint64_t g_glist_seen;  // frame the garage list was last drawn or handled
extern bool g_swallow;         // the pad swallowed until every button is up

constexpr int kSortModes = 7;
constexpr const char* kSortName[kSortModes] = {"RECENTLY USED", "LAST ACQUIRED", "MANUFACTURER", "COUNTRY",
                                               "POWER", "POWERTRAIN", "WEIGHT"};
// The makers by the first letter of the car code, a to v.
constexpr const char* kMaker[22] = {"Mazda", "", "Chevrolet", "Dodge", "", "", "", "Honda", "", "", "",
                                    "Aston Martin", "Mitsubishi", "Nissan", "", "", "", "", "Subaru", "Toyota",
                                    "", "TVR"};
constexpr const char* kCountry[3] = {"Japan", "USA", "UK"};
constexpr int kOrder[3] = {0, 2, 1};  // Japan, the UK, the USA
constexpr const char* kDrive[4] = {"FR", "FF", "4WD", "MR"};
constexpr int kDriveRank[4] = {1, 0, 3, 2};  // FF, FR, MR, 4WD

// The maker's name of a car code; "" for a letter of no maker.
const char* maker_of(const std::string& code);
// The country of a car code: 0 Japan, 1 the USA (c, d), 2 the UK (l, v).
int country_of(const std::string& code);
// A powertrain's name; "" above 3.
const char* drive_name(int drive);

// The garage's cars, in slot order, read at most once a frame.
const std::vector<GCar>& garage();
// The current career page, read at most once a frame; with an item that
// does not match, no items and no current link.
const FeTaPage& page();
// The garage in sort mode `mode`; with a link, only the cars it lets enter.
// Kept until the next call of the same kind (with a link or without).
const std::vector<GCar>& sorted(int mode, const std::string* link);
// The link under the game's cursor on page(); null for none.
const std::string* sel_link();
// page() is an event page with an entry link.
bool event_page();
// page()'s first link, in link order, that enters an event; "" for none.
std::string entry_link();
// The step of a list's cursor for the held buttons: -1, 0 or +1.
int list_step(List& list, uint16_t held);

// --- Drawing, in canvas pixels.

// The visible rows of a car list in (x0, y0)-(x1, y1); clamps and scrolls `list`.
void draw_rows(FeCanvas& c, const std::vector<GCar>& v, List& list, float x0, float y0, float x1, float y1,
               bool focused);
// The sort label and the chip of the mode; the sort glyph at `right`.
void sort_bar(FeCanvas& c, float x, float right, float y);
// The car's picture and specification; with none, the empty panel.
void car_panel(FeCanvas& c, const GCar* car, float x0, float y0, float x1, float y1, bool bright);
// n with a comma between groups of three digits; "0" for n <= 0.
std::string thousands(int n);
// What the rows show at the right in sort mode `mode` ("" in mode 0).
std::string mode_value(const GCar& car, int mode);

// Tests: the lists, the pick, the caches and the pad as at start.
void list_reset();
void draw_reset();

}  // namespace ta_garage
