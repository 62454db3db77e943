// What the HD race pages' files share: the career's race events, the
// course files by name, and the game's page text as lines and its items as
// cells of an HD layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/fe_cars.h"
#include "frontend/ta_page.h"

namespace ta_race {

// One race event of the career, by the page name of its event page.
struct Event {
  const char* name;
  const char* category;  // "TA LEAGUE", "SPECIAL EVENT" or "SPOT RACE"
  const char* title;
  int32_t races;         // 1 for a single race
  int32_t licence;       // class needed: -1 none, 0 B, 1 A, 2 international A
  const char* rule;      // who may enter
  const char* text;
  const char* course;    // a single race's course map; null for a series
  char icon;             // a series' icon letter; 0 for a single race
};
constexpr int kEventCount = 22;
extern const Event kEvents[kEventCount];

// The race pages' reading of the current career page, at most once a
// frame: the page, its kind (0 none; 1 MY HOME, 2 garage, 3 a garage car,
// 4 race menu, 5 TA LEAGUE, 6 and 7 special events, 8 spot races, 9 and 10
// time trials, 11 an event, 12 race information, 13 LOAD & SAVE, 14 a card
// or trade dialog) and the event of the last event page.
extern FeTaPage g_page;
extern uint64_t g_page_at;  // the frame read; all ones reads again
extern int g_kind;
extern const Event* g_last_event;
void refresh();
// The redrawn menus are on, as the screen choice reads them; with them off
// no HD page shows, so nothing of the race pages moves the game's cursor or
// takes the pad.
bool menus_on();
// The list position of the first item whose link is named `name`, or -1.
int link_button(const FeTaPage& page, const std::string& name);
// The list position of the rail's first button: the first item whose link
// is a round button in the column at the page's left edge; -1 for none.
int rail_item(const FeTaPage& page);
// Forgets every page, cursor and entry remembered, as at start (tests).
void reset();

// The car collection browser on MY HOME: every car of the game's car table
// by country group and maker, with how many the garage holds.
struct CollCar {
  int32_t car;    // catalogue index, 0 to 177
  int32_t group;  // 0 Japan, 1 United Kingdom, 2 United States
  FeTaCar info;
  int32_t owned;
};
struct Coll {
  bool open = false;          // shown, and owning the pad
  bool wait_release = false;  // the pad swallowed until every button is up
  int32_t cursor = 0;         // list index of the car under the cursor
  int32_t top = 0;            // first line of the scrolled view (the drawing's)
  uint16_t held = 0;          // the d-pad bits held at the last call
  uint64_t held_since = 0, last_move = 0;  // frames
};
extern Coll g_coll;
// The listed cars, rebuilt at most once a frame.
const std::vector<CollCar>& coll_list();
// Moves the cursor: 0 up, 1 right, 2 down, 3 left, 4 previous group, 5 next
// group; the menu sound on a change.
void coll_move(int how);
// Forgets the browser's state, list and pad, as at start (tests; reset() does too).
void coll_reset();

// The event whose page name is `page_name` exactly, or null.
const Event* event_of(const std::string& page_name);
// The event's name in the garage's entry rules ("CHAMP_CS"); "" for a spot race.
const char* entry_of(const Event& ev);
// The course file stem of a display name, a reverse mark ignored; null for none.
const char* course_file(const std::string& name);

// A line of the game's text of the last frame.
struct Row {
  float y;   // centre of its first run
  float x0;  // left of its first run
  float x1;  // right of its rightmost run
  std::string text;
};
// The captured text runs as lines, top to bottom, each left to right; runs
// below y 400 (the page's foot) are left out.
std::vector<Row> rows();

struct It {
  int32_t link;
  float cx, cy;
};
struct Placed {
  int32_t link;  // index into the page's links
  float x0, y0, x1, y1;
};
// The page's selectable items before its rail as a grid of equal cells in
// (x0, y0)-(x1, y1), the game's rows and their left-to-right order kept, each
// cell at most max_w x max_h, the block and each row centred.
std::vector<Placed> place(const FeTaPage& page, float x0, float y0, float x1, float y1, float max_w,
                          float max_h);

}  // namespace ta_race
