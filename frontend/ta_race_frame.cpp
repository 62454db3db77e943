// The race pages' state: the current career page read and classified at
// most once a frame, the questions of the screen choice and the map input,
// MY HOME's d-pad moves, the load/save button kept from the cursor and the
// TA LEAGUE list's cursor put back where the player left it.
#include <cstring>
#include <string>

#include "frontend/fe_screen.h"
#include "frontend/ta_race.h"
#include "frontend/ta_race_pages.h"
#include "frontend/ta_screens.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/program/screens.h"
#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "runtime/sched.h"
#include "settings/config.h"

namespace ta_race {

// The page last read by refresh(). It keeps its old contents when another program is resident, so
// callers must test g_kind before they trust it.
FeTaPage g_page;
// Frame of the last reading. All ones matches no real frame, so the first refresh() reads, and
// ta_race_frame() stores the same value to force a second reading within one frame.
uint64_t g_page_at = ~uint64_t(0);
// 0 stands for "not a race page" and also for a race page whose read was incomplete or whose item
// count did not fit.
int g_kind = 0;
// Outlives its page on purpose: a notice can come up after the event page is gone, and
// ta_race_licence_needed() still takes the licence from here.
const Event* g_last_event = nullptr;

namespace {

constexpr const char* kKeep = "Please do not remove the memory card.";
constexpr const char* kInsert = "Please insert a memory card.";
constexpr const char* kAgain2 = "Do you want to insert another memory card and try reading again?";

}  // namespace

// The first column is the key. card_page() compares it whole, so "TRADE" does not catch
// "TRADE-FULL" and the order of the rows does not matter.
const CardPage kCardPages[kCardPageCount] = {
    {"SAVE", 'S', 'c', 'C', "Choose the memory card to save to.", nullptr, nullptr, nullptr},
    {"SAVE-CONFIRM", 'S', 'c', 'Y', "Do you want to save?",
     "Your garage, credits and licenses are saved to the memory card.", nullptr, nullptr},
    {"SAVE-OVERWRITE", 'S', 'c', 'L', "This will overwrite the existing data.", "Is this OK?", "Overwrite", "Cancel"},
    {"SAVE-SAVING", 'S', 'b', 0, "Saving...", kKeep, nullptr, nullptr},
    {"SAVE-COMPLETE", 'S', 'k', 'L', "Save completed successfully.", nullptr, "OK", nullptr},
    {"SAVEDONE", 'S', 'k', 'L', "Save completed successfully.", nullptr, "OK", nullptr},
    {"SAVE-ERROR", 'S', 'x', 'Y', "An error occurred while saving to the memory card.", "Do you want to try again?",
     nullptr, nullptr},
    {"SAVE-CARDBREAK", 'S', 'x', 'Y', "This memory card is faulty.",
     "Do you want to try saving on another memory card?", nullptr, nullptr},
    {"SAVE-FORMAT", 'S', 'u', 'L', "The memory card has not been formatted.", "Do you want to format it?", "Format",
     "Cancel"},
    {"SAVE-FORMATTING", 'S', 'b', 0, "Formatting...", kKeep, nullptr, nullptr},
    {"SAVE-FORMATERROR", 'S', 'u', 0, "Format error.", nullptr, nullptr, nullptr},
    {"SAVE-FULL", 'S', 'f', 0, "Not enough space on the memory card.",
     "Please insert another memory card, or use the console's memory card manager to delete data you do not need.",
     nullptr, nullptr},
    {"SAVE-NOCARD", 'S', 'n', 0, "No memory card detected.", kInsert, nullptr, nullptr},
    {"SAVE-UNFORMAT", 'S', 'u', 0, "Memory card not formatted.", nullptr, nullptr, nullptr},
    {"LOAD", 'L', 'c', 'C', "Choose the memory card to load from.", nullptr, nullptr, nullptr},
    {"LOAD-CONFIRM", 'L', 'c', 'Y', "Do you want to load?", "Anything not saved since your last save will be lost.",
     nullptr, nullptr},
    {"LOAD-LOADING", 'L', 'b', 0, "Loading...", kKeep, nullptr, nullptr},
    {"LOAD-NOTFOUND", 'L', 'q', 0, "No game data was found.", nullptr, nullptr, nullptr},
    {"LOAD-ERROR", 'L', 'x', 'Y', "There has been an error in reading the data.", "Do you want to reload?", nullptr,
     nullptr},
    {"LOAD-CARDBREAK", 'L', 'x', 'Y', "The data on the memory card is corrupt.", "Load data from another memory card?",
     nullptr, nullptr},
    {"LOAD-FORMAT", 'L', 'u', 'Y', "The memory card is not formatted.", "Do you want to choose another memory card?",
     nullptr, nullptr},
    {"LOAD-INCORRECTDATA", 'L', 'x', 'Y', "The game data is incorrect.",
     "Do you want to load from another memory card?", nullptr, nullptr},
    {"LOAD-NOCARD", 'L', 'n', 0, "No memory card detected.", kInsert, nullptr, nullptr},
    {"TRADE", 'T', 't', 'L',
     "Please insert the memory card of the garage you are trading with into memory card slot 2.",
     "This trades cars from a memory card.", "Yes", "No"},
    {"TRADE-NOCARD", 'T', 'n', 'L', "No memory card is inserted in memory card slot 2.", nullptr, "Exit", nullptr},
    {"TRADE-LOADING", 'T', 'b', 0, "Reading garage data from memory card 2...", nullptr, nullptr, nullptr},
    {"TRADE-ERROR", 'T', 'x', 'L', "Reading of garage data from memory card 2 failed.", "Do you want to retry?", "Yes",
     "No"},
    {"TRADE-CARDBREAK", 'T', 'x', 'Y', "Memory card 2: this memory card is faulty.",
     "Do you wish to insert another memory card and try reading again?", nullptr, nullptr},
    {"TRADE-INCORRECTDATA", 'T', 'x', 'L', "The game data on memory card 2 is incorrect.", kAgain2, "Yes", "No"},
    {"TRADE-NODATA", 'T', 'q', 'L', "There is no game data on memory card 2.", kAgain2, "Yes", "No"},
    {"TRADE-NOCAR", 'T', 'g', 'L', "There is no car in the garage on memory card 2.", kAgain2, "Yes", "No"},
    {"TRADE-UNFORMAT", 'T', 'u', 'L', "Memory card 2 has not been formatted.", kAgain2, "Yes", "No"},
    {"TRADE-MONEY", 'T', 'm', 'L', "You don't have enough money.", nullptr, "OK", "Cancel"},
    {"TRADE-FULL", 'T', 'g', 'L', "The garage is full.", nullptr, "OK", nullptr},
};

// The result points into the static table, so it stays valid. Null tells refresh() to go on to the
// other kinds of page.
const CardPage* card_page(const std::string& name) {
  for (const CardPage& p : kCardPages)
    if (name == p.name) return &p;
  return nullptr;
}

namespace {

constexpr uint64_t kNever = ~uint64_t(0);

// The kinds named by the page alone, with the item count each must have.
struct Named {
  const char* name;
  int kind;
  size_t items;
};
// GARAGE-CAR's count is not consulted: items_fit() settles that kind earlier, with "at least 4".
constexpr Named kNamed[] = {{"GARAGE", 2, 6},   {"GARAGE-CAR", 3, 4}, {"TAF", 4, 10},     {"TAF-TA", 5, 9},
                            {"TAF-SPECIAL", 6, 13}, {"TAF-SPECIAL2", 7, 12}, {"TAF-SPOT", 8, 10}, {"TAF-TT", 9, 17},
                            {"TAF-TT2", 10, 16}, {"RACE-INFO", 12, 5}};
// kGarageCar and kLeague repeat numbers from kNamed and must change with it. The others have no
// row there, so refresh() picks them by its own tests.
constexpr int kHome = 1, kGarageCar = 3, kLeague = 5, kEvent = 11, kLoadSave = 13, kCard = 14;
constexpr size_t kHomeItems = 8, kLoadSaveItems = 7;


// The licence classes notices 14 to 17 and 23 to 29 ask for.
constexpr int kCup[] = {0, 1, 1, 2};
// Indexed by notice - 23: notices 23 to 26 give 0, and 27 to 29 give 1.
constexpr int kSpecial[] = {0, 0, 0, 0, 1, 1, 1};

// The load/save button's own reading of the page, once a frame.
FeTaPage g_save_page;
// Kept apart from g_page_at because ta_save_button() also has to answer on pages that refresh()
// leaves at kind 0.
uint64_t g_save_at = kNever;
bool g_save_complete = false;

// MY HOME's last tile (GARAGE or TRADE) and rail button.
int g_last_tile = -1, g_last_rail = -1;

// The TA LEAGUE entry last looked at, and the last frame on its list.
std::string g_league_last = "TAF-TA-S";
// ta_race_frame() tells a fresh arrival on the list from a continued stay by the gap since this
// frame.
uint64_t g_league_at = kNever;

uint64_t frame_now() { return frame_number(g_cpu.cycles); }
bool tamenu() { return std::strcmp(fe_resident(), "tamenu") == 0; }
bool starts(const std::string& s, const char* head) { return s.compare(0, std::strlen(head), head) == 0; }
// Without a '.' find() gives npos and the whole name is returned, so "TAF-TA-S.HTM" and "TAF-TA-S"
// compare equal.
std::string stem(const std::string& name) { return name.substr(0, name.find('.')); }

// The link of list position `item`, or null.
const FeTaLink* item_link(const FeTaPage& page, int item) {
  // The negative test must come before the cast, which would turn -1 into a huge index. The link
  // number found in the order list is checked in the same way.
  if (item < 0 || size_t(item) >= page.order.size()) return nullptr;
  const int link = page.order[size_t(item)];
  return link >= 0 && size_t(link) < page.links.size() ? &page.links[size_t(link)] : nullptr;
}

// The list position of the first item whose link name, cut at its '.', is `s`.
int item_of_stem(const FeTaPage& page, const std::string& s) {
  for (size_t i = 0; i < page.order.size(); ++i)
    if (const FeTaLink* l = item_link(page, int(i)); l && stem(l->name) == s) return int(i);
  return -1;
}

// A page with the right name but another number of items is refused, since the code that draws and
// moves on it counts on certain items being there.
bool items_fit(int kind, size_t items) {
  if (kind == kHome) return items == kHomeItems;
  if (kind == kLoadSave) return items == kLoadSaveItems;
  if (kind == kEvent) return items == 2 || items == 3;
  if (kind == kGarageCar) return items >= 4;
  for (const Named& n : kNamed)
    if (n.kind == kind) return items == n.items;
  // A kind without a rule above is refused, so a new kind needs a row in kNamed or a test here.
  return false;
}

}  // namespace

void refresh() {
  const uint64_t frame = frame_now();
  if (frame == g_page_at) return;
  // Stamped before anything can fail, so a failed reading is not tried again until the next frame.
  // Each early return below leaves the kind at 0 unless it has set one.
  g_page_at = frame;
  g_kind = 0;
  if (!tamenu()) return;
  // Cleared first so that a read which fills in no name cannot be classified by the previous
  // page's name.
  g_page.name.clear();
  const bool complete = fe_ta_page(g_page);
  const std::string& n = g_page.name;
  int kind = 0;
  const Event* ev = nullptr;
  if (n == "LOADSAVE") {
    kind = kLoadSave;
  } else if (n == "HOME") {
    kind = kHome;
  } else {
    if (card_page(n)) {
      // Dialogs are drawn whatever their items: without a complete read, none.
      g_kind = kCard;
      // With an empty order list item_link() gives null for any position, so no half-read item can
      // be drawn or selected.
      if (!complete) g_page.order.clear(), g_page.current = -1;
      return;
    }
    for (const Named& named : kNamed)
      if (n == named.name) kind = named.kind;
    // event_of() is asked only when no fixed name matched, so a name in kNamed wins over an event.
    if (kind == 0 && (ev = event_of(n))) kind = kEvent;
  }
  if (kind == 0 || !complete || !items_fit(kind, g_page.order.size())) return;
  g_kind = kind;
  // Set only after the checks have passed; a page that is not an event leaves the previous one in
  // place.
  if (kind == kEvent) g_last_event = ev;
}

bool menus_on() { return config_int("video.front_end", 1) != 0 && config_int("video.menu_art", 1) != 0; }

// Compares the whole name, extension included, unlike item_of_stem(). The result is a position in
// the order list, the same numbering as the cursor, and not an index into the links.
int link_button(const FeTaPage& page, const std::string& name) {
  for (size_t i = 0; i < page.order.size(); ++i)
    if (const FeTaLink* l = item_link(page, int(i)); l && l->name == name) return int(i);
  return -1;
}

// Finds the rail by shape and place: the first round link at the left edge with its top between 60
// and 90. ta_race_nav() takes it and the three items after it as the rail.
int rail_item(const FeTaPage& page) {
  for (size_t i = 0; i < page.order.size(); ++i)
    if (const FeTaLink* l = item_link(page, int(i)); l && l->circle && l->x0 < 30 && l->y0 > 60 && l->y0 < 90)
      return int(i);
  return -1;
}

// Brings all of this state back to its starting values, the remembered cursors included, and
// resets the collection as well.
void reset() {
  g_page = FeTaPage{};
  g_page_at = kNever;
  g_kind = 0;
  g_last_event = nullptr;
  g_save_page = FeTaPage{};
  g_save_at = kNever;
  g_save_complete = false;
  g_last_tile = g_last_rail = -1;
  g_league_last = "TAF-TA-S";
  g_league_at = kNever;
  coll_reset();
}

}  // namespace ta_race

using namespace ta_race;

bool ta_race_page() {
  refresh();
  return g_kind != 0;
}

bool ta_race_showroom() {
  refresh();
  return g_kind == kGarageCar;
}

// A code outside the listed ranges, such as 22, gives -1 before the event is looked at, so an
// event cannot turn another notice into a licence notice.
int ta_race_licence_needed(uint32_t notice) {
  int needed;
  if (notice >= 14 && notice <= 17) needed = kCup[notice - 14];
  else if (notice >= 23 && notice <= 29) needed = kSpecial[notice - 23];
  else if (notice == 20) needed = 1;
  else if (notice == 21 || (notice >= 30 && notice <= 32)) needed = 2;
  else return -1;
  // The event's own licence goes before the table: notice 23 gives 0 by the table, but 2 if the
  // last event asks for 2. A negative licence falls back to the table.
  return g_last_event && g_last_event->licence >= 0 ? g_last_event->licence : needed;
}

// Returns the list position to move to, or -1 when this layout does not apply. Directions 0 and 2
// step back and forward along the rail, 1 goes from the rail to the tiles and from GARAGE to
// TRADE, and 3 goes the opposite way.
int ta_race_nav(int direction) {
  refresh();
  if (g_kind != kHome || !menus_on()) return -1;
  const int g = link_button(g_page, "GARAGE.HTM"), t = link_button(g_page, "TRADE.HTM");
  const int r = rail_item(g_page);
  // All four rail items must exist, because the code below returns positions up to r + 3 without
  // another check.
  if (g < 0 || t < 0 || r < 0 || size_t(r + 3) >= g_page.order.size()) return -1;
  // A remembered position may be unset or belong to another layout, so it is kept only if it still
  // names a tile; the rail's memory is checked likewise.
  if (g_last_tile != g && g_last_tile != t) g_last_tile = g;
  if (g_last_rail < r || g_last_rail > r + 3) g_last_rail = r;
  const int k = int32_t(lw(kPointerCurrent));
  if (k >= r && k <= r + 3) {
    g_last_rail = k;
    switch (direction) {
      // Both ends hold instead of wrapping: with the rail at 4 to 7, a step back from 4 stays at 4
      // and a step forward from 7 stays at 7.
      case 0: return k - 1 > r ? k - 1 : r;
      case 2: return k + 1 < r + 3 ? k + 1 : r + 3;
      case 1: return g_last_tile;
      default: return k;
    }
  }
  // Directions 0 and 2 leave the cursor on its tile. Direction 3 returns to the rail button last
  // used, not to the first one.
  if (k == g) {
    g_last_tile = g;
    return direction == 3 ? g_last_rail : direction == 1 ? t : g;
  }
  if (k == t) {
    g_last_tile = t;
    return direction == 3 ? g : t;
  }
  // From anywhere else, an unset cursor included, any direction leads to GARAGE.
  return g;
}

bool ta_save_button(int item) {
  // Several items may be asked about in one frame; only the first question reads the page.
  if (const uint64_t frame = frame_now(); frame != g_save_at) {
    g_save_at = frame;
    g_save_page.name.clear();
    g_save_complete = tamenu() && fe_ta_page(g_save_page);
  }
  if (g_save_complete) {
    const FeTaLink* l = item_link(g_save_page, item);
    return l && (starts(l->name, "LOADSAVE") || l->name == "VS");
  }
  // Without a page to read: item 7 of the map pages 8 and 40.
  return item == 7 && (lw(kPageId) & 0xffdf) == 8;
}

void ta_race_frame() {
  int k = int32_t(lw(kPointerCurrent));
  refresh();
  if (!menus_on()) return;
  if (g_kind == kLeague) {
    const uint64_t frame = frame_now(), prev = g_league_at;
    g_league_at = frame;
    // This runs on each step spent on the list, so a gap of 3 frames or more means the player was
    // elsewhere. Last seen at frame 100, a step at 102 continues the stay and one at 103 counts as
    // a return.
    if (prev == kNever || frame - prev >= 3) {
      int i = item_of_stem(g_page, g_league_last);
      // If neither entry is on this list the cursor stays where the page put it.
      if (i < 0) i = item_of_stem(g_page, "TAF-TA-S");
      if (i >= 0 && i != k) {
        ta_put_pointer(i);
        // The save button test below must judge the new position, not the one read at the start.
        k = i;
        g_page_at = kNever;  // the next reading sees the cursor moved
      }
    } else if (const FeTaLink* l = item_link(g_page, k); l && starts(l->name, "TAF-TA-")) {
      // Not reached on the step of arrival, so the page's own starting cursor cannot overwrite the
      // remembered entry.
      g_league_last = stem(l->name);
    }
  }
  // The cursor is pushed off the button to GARAGE on MY HOME and to item 0 elsewhere. If GARAGE is
  // missing, or the target is the button itself, it stays.
  if (ta_save_button(k)) {
    // Costs nothing unless the league step above marked the page as unread; then it is read again
    // with the moved cursor.
    refresh();
    const int target = g_kind == kHome ? link_button(g_page, "GARAGE.HTM") : 0;
    if (target >= 0 && target != k) ta_put_pointer(target);
  }
}
