// The garage's share of the career HD pages: the entry rules of the events,
// the test drive of a dealer's car with the walk back along the pages that
// led to it, the list of recently used garage cars, the menu sounds the HD
// pages ask for, and the garage list the race pages' garage page shows.
// Everything runs on the emulation thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/fe_canvas.h"
#include "frontend/ta_page.h"
#include "runtime/file_replace.h"

// --- Entry rules: the rule an event's entry link carries after "CHAMP_" or
// "SPECIAL_" ("SPOT_" and other links carry none).

// The rule's text as the event pages and the car pick show it; "" for none.
std::string ta_entry_rule(const std::string& link);
// The rule's short text, for the YOUR CAR box; "" for none.
std::string entry_rule_short(const std::string& link);
// Whether the car of garage slot `slot` may enter by the link's rule. A slot
// outside the garage never may ("No car in use"); a car the catalogue does
// not know always may. On a refusal `why`, when given, gets the long text.
bool ta_entry_ok(const std::string& link, int slot, std::string* why = nullptr);

// --- The test drive.

// The test-drive offer is open over a car's information page.
bool ta_testdrive_open();
// Draws the test-drive offer (its course choice and notices) over the page.
void ta_testdrive_draw(FeCanvas& c);
// The garage page's body: the sorted list of the player's cars and the car
// under its cursor; `focused` while the game's cursor is on the list.
void ta_garage_build(FeCanvas& c, bool focused);
// The garage slot of the car the game's garage-car page shows, or -1.
int ta_garage_car_index();

// --- The race pages' event car.

// The event page's YOUR CAR box for the event whose entry link is `link`,
// in (x0, y0)-(x1, y1) (canvas pixels).
void ta_event_car(FeCanvas& c, const std::string& link, float x0, float y0, float x1, float y1);
// The event car pick is open over the event page, which then leaves out
// its own prompt bar; ta_event_pick_draw draws it.
bool ta_event_pick_open();
void ta_event_pick_draw(FeCanvas& c);

// Once a page step, after the dealer and race pages': records the page path,
// walks it back after a test drive and moves the car in use to the front of
// the recent list.
void ta_garage_frame();

namespace ta_garage {

// One page of the path walked since the MAP page: the page left, the link
// under the game's cursor when it was left and, for a "LIST_" link, the
// list's row (-1 none).
struct Step {
  std::string page;
  std::string link;
  int row = -1;
  bool operator==(const Step&) const = default;
};

// The test drive: 0 idle, 1 offer open, 2 start requested, 3 driving,
// 4 walking the path back.
struct TestDrive {
  int state = 0;
  int course = 0;                // into kTdName, kTdFile, kTdCourse
  uint16_t car = 0;              // the dealer page's car value
  std::vector<uint8_t> saved;    // the CareerState as the trip found it
  int mode = 4;                  // the career's resume code for the trip
  bool left = false;             // another executable was seen while driving
  uint64_t back_since = 0;       // frame a readable page was first seen after it; 0 none
  std::vector<Step> path;        // the way back
  uint64_t pos = 0;              // the Step being walked
  bool waiting = false;          // its press is made, the page change awaited
  uint64_t last_change = 0;      // frame the page name last changed
  uint64_t press_until = 0;      // cross is held for the player below this frame
  uint64_t start = 0;            // frame the walk began
  std::string last_page;         // page name at the walk's last call
  bool press_pending = false;    // a press is made that no pad poll has carried yet
};
extern TestDrive g_td;

// The two courses of the offer.
constexpr const char* kTdName[2] = {"GRAND VALLEY EAST", "TEST COURSE"};
constexpr const char* kTdFile[2] = {"short", "speed"};  // course-map stems
constexpr int kTdCourse[2] = {2, 20};                   // the game's course numbers

// The frames cross is held for each press of the walk back.
constexpr uint64_t kTdPressFrames = 4;

// The path since the MAP page up to the page before the current one; the
// current page's name, the link under the cursor and its list row at the
// last call.
extern std::vector<Step> g_path;
extern std::string g_path_page;
extern std::string g_path_to;
extern int g_path_row;

// The menu sound queued for the next ta_garage_cpu call; -1 none.
extern int g_menu_se;

// Recently used garage cars as their records' first halfwords, most recent
// first, and whether garage_recent.txt was read.
extern std::vector<uint16_t> g_recent;
extern bool g_recent_loaded;

// Follows the page path while no test drive runs (a page of the path cuts it
// back, the MAP page clears it).
void track_path(const FeTaPage& page);
// Walks the path back after a test drive, a press a page; resets g_td when
// done or when the way is lost.
void replay(const FeTaPage& page);

// Reads garage_recent.txt once a run.
void recent_load();
// Moves a car to the front of the recent list and rewrites the file, on a
// thread of its own (a bump comes as the player picks a car, and the disk's
// flush would stall that frame); a write that failed is said in the log at
// the next bump, wait or reset.
void recent_bump(uint16_t raw);
// Until the last write of the file handed over has landed. Tests: how the
// file is replaced (nullptr: file_replace).
void recent_wait_written();
void recent_replace_for_tests(ReplaceResult (*replace)(const std::string& path, const void* data, size_t size));
// Where the list is kept: the saves folder's garage_recent.txt.
std::string recent_path();

// Tests: every piece of the garage's state as at the program's start (a
// write of the list under way landed first).
void reset();

}  // namespace ta_garage
