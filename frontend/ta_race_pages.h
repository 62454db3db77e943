// What the HD race pages' files share: the career's race events, the
// course files by name, and the game's page text as lines and its items as
// cells of an HD layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/fe_canvas.h"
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
// The long name of a shown course name's course ("GRAND VALLEY SPEEDWAY"),
// or the shown name upper-cased for a course without a file.
std::string course_name(const std::string& shown);

// A memory-card or trade dialog page of the career, by its page name.
struct CardPage {
  const char* name;
  char section;  // 'S' save, 'L' load, 'T' trade
  // The picture: 'c' choose a card, 'b' busy, 'k' done, 'x' error, 'u' not
  // formatted, 'f' full, 'n' no card, 'q' no data, 't' trade offer, 'g' a
  // garage problem, 'm' not enough money.
  char kind;
  char style;  // the choice: 'C' card slot, 'Y' yes or no, 'L' the page's links, 0 none
  const char* message;
  const char* note;     // null: none
  const char* button1;  // 'L' labels; null: "OK" and "Cancel"
  const char* button2;
};
constexpr int kCardPageCount = 34;
extern const CardPage kCardPages[kCardPageCount];
// The dialog page named `name` exactly, or null.
const CardPage* card_page(const std::string& name);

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

// --- Drawing: canvas pixels (s the canvas scale) in the kit, design units
// (L + X s, Y s) in the page builders.

// The colours every race page shares.
constexpr uint32_t kPanel = 0xd616100eu, kPanel2 = 0xe40a0706u;
constexpr uint32_t kBlue = 0xffff6e28u, kBlue2 = 0xffaa3c14u;  // MY HOME's side
constexpr uint32_t kRed = 0xff2824e2u, kRed2 = 0xff14108cu;    // the race side
constexpr uint32_t kOrange = 0xff1c70ffu, kOrange2 = 0xff0a40d6u;
constexpr uint32_t kWhite = 0xffffffffu, kTitleEnd = 0xffeadad2u, kLight = 0xffe8dcd6u, kGrey = 0xffae9e96u;
constexpr uint32_t kInk = 0xff181210u;
constexpr uint32_t kCaption = 0xff1c70ffu, kCaption2 = 0xff5096ffu;

// A rounded selectable tile: glowing and framed in orange when selected,
// `band` to `band2` along its top.
void tile(FeCanvas& c, float x0, float y0, float x1, float y1, bool selected, uint32_t band, uint32_t band2);
// A collection car's picture, 560:264, centred and standing on y1: its HD
// picture when owned, the covered car otherwise.
void car_picture(FeCanvas& c, const CollCar& car, float x0, float y0, float x1, float y1);
// The panel of the car in use: its logo, name, weight and the garage count.
void car_banner(FeCanvas& c, float x0, float y0, float x1, float y1);
void garage_icon(FeCanvas& c, float cx, float cy, float size, uint32_t colour);
// `text` wrapped to `width`, a line every size x line_factor; gives the y below the last.
float para(FeCanvas& c, const std::string& text, float x, float y, float size, float width, uint32_t colour,
           float line_factor);
// An event's panel: category, title, races, licence, rule and text.
void event_panel(FeCanvas& c, const Event& ev, float x0, float y0, float x1, float y1, bool large);
// A memory card with the mark of its state: 'q' no data, 'n' no card, 'f'
// full, 'x' error, 'u' not formatted, 'k' done; any other the slot alone.
void mem_card(FeCanvas& c, float cx, float cy, float size, char slot, char state, bool selected, bool dimmed);
// Cards 280 s wide and 40 s apart, centred on cx.
void choice_row(FeCanvas& c, const std::vector<std::string>& labels, int selected, float cx, float y0, float y1);

// The pictogram of an event's icon letter; nothing for a single race's 0.
void event_icon(FeCanvas& c, const Event& ev, float cx, float cy, float size, bool selected);
// 'J' Japan, 'U' the United States, any other the United Kingdom.
void flag(FeCanvas& c, char country, float x0, float y0, float x1, float y1);
// A car from above, front at the top, its driven wheels marked: 'F', 'R',
// '4' by the driven axles; 'L' lightweight, 'N' normal, 'T' hard-tuned.
void drivetrain(FeCanvas& c, char kind, float cx, float cy, float size, bool selected);

// --- The race-page builder's vocabulary.

// Whether the page's current link is named `name` exactly.
bool selected_link(const FeTaPage& page, const std::string& name);
// The rail of round buttons, when the page has one.
void page_rail(FeCanvas& c, const FeTaPage& page);
// A side panel (pixels) with its accent bar over the top edge.
void side_panel(FeCanvas& c, float x0, float y0, float x1, float y1, uint32_t accent, uint32_t accent2);
// `size`, shrunk in proportion when the text is wider than `room` (pixels).
float fit(const FeCanvas& c, const std::string& text, float size, float room, int font);

// The page builders, one per page group: MY HOME and its garage car
// (ta_race_home.cpp), the race menu, event lists, course lists, event,
// race information, LOAD & SAVE and card dialogs (ta_race_lists.cpp). The
// event page and the card dialogs answer false, drawing nothing, for a page
// their tables do not know.
void home(FeCanvas& c, const FeTaPage& page);
void collection(FeCanvas& c);
void garage_car(FeCanvas& c, const FeTaPage& page);
void taf(FeCanvas& c, const FeTaPage& page);
void event_list(FeCanvas& c, const FeTaPage& page, int kind);
void course_list(FeCanvas& c, const FeTaPage& page, int kind);
bool event_entry(FeCanvas& c, const FeTaPage& page);
void race_info(FeCanvas& c, const FeTaPage& page);
void load_save(FeCanvas& c, const FeTaPage& page);
bool card_dialog(FeCanvas& c, const FeTaPage& page);

}  // namespace ta_race
